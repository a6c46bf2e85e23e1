/*
 * Runs a modal sheet on copies of an index's attributes and name, and hands them back to the index
 * on Save. The attributes are one dictionary: the style under "index-style" and the overrides
 * beside it. The panel reads and writes it through this class, which looks at the overrides first
 * and the style second. A change of the attributes builds a new dictionary and ends in adjust(),
 * which sets chooser, buttons and panel from it. The style buttons work on the style set at once,
 * between startModification and endModification, so Cancel does not take their work back.
 */
#include "window/index/VXIndexAttributesEditor.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/panels/VXModalGetterPanels.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "structures/indexes/VXIndex.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"

#include "pf/Format.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Menu.h"

namespace {

// The key that holds the style object itself; any other key counts as an override. hasOverrides()
// rests on this: a count of 1 is the style alone, a count of 3 is the style and two overrides.
const QString kIndexStyleKey = QStringLiteral("index-style");

// The characters of a name without its end of text.
QString nameText(const pf::AttributedString* name)
{
    // A null name gives an empty string. One U+0003 at most is cut, so "Names" followed by U+0003
    // shows as "Names"; the field's change handler puts the mark back.
    QString text = name ? name->string() : QString();
    if (text.endsWith(QChar(0x0003)))
        text.chop(1);
    return text;
}

} // namespace

// Missing arguments are filled in: null attributes become an empty dictionary, a null name a bare
// U+0003, a null direction left to right. The dictionary and the name are copied, so Cancel leaves
// the caller's objects as they were.
VXIndexAttributesEditor::VXIndexAttributesEditor(const pf::Dictionary* attributes, const pf::AttributedString* name,
                                                 VXStyleSet* styleSet, VXParagraphDirection* baseDirection)
    : attributes_(attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : pf::Dictionary::create()),
      name_(name ? pf::dynamicCast<pf::AttributedString>(name->copy()) : pf::AttributedString::create(QStringLiteral("\u0003"))),
      styleSet_(styleSet),
      baseDirection_(baseDirection ? baseDirection : VXParagraphDirection::leftToRight()),
      panel_(this)
{
    // Runs before there are any controls: the adjust() that a change of style calls returns at
    // once while the chooser is null. The controls made below then start from the settled style.
    settleStyle();

    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kWidth, kHeight), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Index Attributes"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for a right-to-left interface. A label at x 20 with width 60 then starts at
    // kWidth - 80, the same 20 from the other edge.
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kWidth - x - w : x, y, w, h); };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kWidth, kHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));

    content->addSubview(std::make_unique<VXLabelView>(place(20, kHeight - 40, 60, 20), VXLocalizedString("Name:"), 12, false));
    nameField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::make_unique<pf::ui::TextField>(place(90, kHeight - 42, 300, 24))));
    nameField_->setAccessibleName(VXLocalizedString("Name"));
    nameField_->setStringValue(nameText(name_.get()));
    nameField_->textDidChange = [this] {
        // The name keeps the attributes of its first character.
        pf::Dictionary* kept = name_->length() > 0 ? name_->attributesAtIndex(0, nullptr) : nullptr;
        // The attributes passed here still belong to the old name, which lives until the
        // assignment replaces it. An empty old name gives null attributes.
        name_ = pf::AttributedString::create(stringByAppendingEOT(nameField_->stringValue()), kept);
    };
    nameField_->action = [this] { save(); };

    content->addSubview(std::make_unique<VXLabelView>(place(20, kHeight - 76, 60, 20), VXLocalizedString("Style:"), 12, false));
    stylePopup_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(90, kHeight - 80, 220, 24))));
    stylePopup_->setAccessibleName(VXLocalizedString("Index Style"));
    stylePopup_->action = [this](pf::ui::PopUpButton& popup) {
        pf::ui::MenuItem* item = popup.selectedItem();
        if (auto* style = item ? pf::as<VXIndexStyle>(item->representedObject.get()) : nullptr)
            applyIndexStyle(style);
    };
    saveStyleButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(
        VXMakePanelButton(place(320, kHeight - 80, 100, 24), VXLocalizedString("Save Style"), false, [this] { saveStyle(); })));
    content->addSubview(VXMakePanelButton(place(425, kHeight - 80, 100, 24), VXLocalizedString("New Style…"), false, [this] { newStyle(); }));
    deleteStyleButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(
        VXMakePanelButton(place(530, kHeight - 80, 100, 24), VXLocalizedString("Delete Style"), false, [this] { deleteStyle(); })));

    std::unique_ptr<pf::ui::View> panel = panel_.makeView();
    panel->setFrame(place(20, 56, VXIndexDisplayAttributesPanel::kWidth, VXIndexDisplayAttributesPanel::kHeight));
    content->addSubview(std::move(panel));

    content->addSubview(VXMakePanelButton(place(kWidth - 130, 14, 110, 24), VXLocalizedString("Save"), true, [this] { save(); }));
    content->addSubview(VXMakePanelButton(place(kWidth - 250, 14, 110, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    VXAnswerReturnAndEscape(*window_, [this] { save(); }, [this] { cancel(); });
    // Comes last because adjust() takes the chooser as the sign that the controls exist and then
    // uses both style buttons without testing them.
    adjust();
}

VXIndexAttributesEditor::~VXIndexAttributesEditor() = default;

VXIndexStyle* VXIndexAttributesEditor::currentStyle() const
{
    return pf::as<VXIndexStyle>(attributes_->objectForKey(kIndexStyleKey));
}

void VXIndexAttributesEditor::settleStyle()
{
    // With no set, or an empty one, the attributes stay as they are, since there is no default
    // style to put in.
    VXStyleSetStyleArray* styles = styleSet_ ? styleSet_->indexStylesArray() : nullptr;
    if (!styles || styles->count() == 0)
        return;
    VXIndexStyle* style = currentStyle();
    if (style && styles->containsStyle(style))
        return;
    // The same style read anew is still the style.
    for (size_t i = 0; style && i < styles->count(); ++i)
        if (styles->styleAtIndex(i)->styleID() == style->styleID()) {
            // The ID matches but the object is another one. The set's own object is put in,
            // because adjust() compares styles by pointer and would otherwise find none in force.
            // Only the style's key is written, so overrides stay.
            pf::Ref<VXStyle> same(styles->styleAtIndex(i));
            wrapAttributeModification([&](pf::MutableDictionary* d) { d->setObjectForKey(same, kIndexStyleKey); });
            return;
        }
    pf::Ref<VXStyle> fallback(styles->defaultStyle());
    VXLog_imp(1, "%s the index style %@ is not in the style set; the set's default index style %@ takes its place",
              "-[VXIndexAttributesEditor settleStyle]", style ? style->styleName() : QStringLiteral("(none)"),
              fallback->styleName());
    wrapAttributeModification([&](pf::MutableDictionary* d) { d->setObjectForKey(fallback, kIndexStyleKey); });
}

void VXIndexAttributesEditor::wrapAttributeModification(const std::function<void(pf::MutableDictionary*)>& change)
{
    // The dictionary in use is not changed in place. Whoever took attributes() earlier keeps what
    // they took, and attributes_ moves on to the new copy.
    pf::Ref<pf::MutableDictionary> copy = attributes_->mutableCopy();
    change(copy.get());
    attributes_ = pf::dynamicCast<pf::Dictionary>(copy->copy());
    adjust();
}

pf::Ref<pf::Object> VXIndexAttributesEditor::indexDisplayAttributeForKey(const QString& key)
{
    // An override hides the style's value for the same key. With neither, the answer is null.
    if (pf::Object* own = attributes_->objectForKey(key))
        return pf::Ref<pf::Object>(own);
    VXIndexStyle* style = currentStyle();
    return style && style->attributes() ? pf::Ref<pf::Object>(style->attributes()->objectForKey(key)) : nullptr;
}

void VXIndexAttributesEditor::setIndexDisplayAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key)
{
    // The value is compared with the one now in effect, from override or style. If the style says
    // 1 and nothing overrides it, setting 1 does nothing and setting 2 stores an override. The
    // style's key is refused, as the style changes only through applyIndexStyle() and
    // settleStyle().
    if (!value || key == kIndexStyleKey || pf::isEqual(value.get(), indexDisplayAttributeForKey(key).get()))
        return;
    wrapAttributeModification([&](pf::MutableDictionary* d) { d->setObjectForKey(value, key); });
}

void VXIndexAttributesEditor::applyIndexStyle(VXIndexStyle* style)
{
    if (!style)
        return;
    // The new dictionary holds the style alone, which is how overrides are dropped. It takes its
    // reference to the style before the old dictionary goes, as the pointer may come from
    // currentStyle() and belong to the old one.
    attributes_ = pf::Dictionary::withStringKeys({{kIndexStyleKey, pf::Ref<pf::Object>(style)}});
    adjust();
}

void VXIndexAttributesEditor::saveStyle()
{
    VXIndexStyle* style = currentStyle();
    if (!hasOverrides() || !style)
        return;
    styleSet_->startModification();
    // The overrides must reach the style before applyIndexStyle() runs, as that call throws them
    // away.
    style->applyOverrides(attributes_.get());
    styleSet_->endModification();
    applyIndexStyle(style);
}

void VXIndexAttributesEditor::newStyle(std::optional<QString> name)
{
    VXIndexStyle* style = currentStyle();
    if (!style || !styleSet_)
        return;
    if (!name)
        name = VXModalStringGetterPanel::getNameInitialStringPanelTitleParentWindow(
            VXLocalizedStringWithFormat("%@ copy", style->styleName()), VXLocalizedString("New Index Style"), nullptr);
    // No name means the panel was cancelled. A name of blanks alone is turned down the same way,
    // and nothing is added.
    if (!name || name->trimmed().isEmpty())
        return;
    // The overrides go onto a copy, so the style it was made from keeps its values.
    pf::Ref<VXIndexStyle> made = pf::dynamicCast<VXIndexStyle>(style->copyStyle(true));
    made->setName(*name);
    made->applyOverrides(attributes_.get());
    styleSet_->startModification();
    styleSet_->indexStylesArray()->addStyle(made.get());
    styleSet_->endModification();
    applyIndexStyle(made.get());
}

void VXIndexAttributesEditor::deleteStyle()
{
    VXStyleSetStyleArray* styles = styleSet_ ? styleSet_->indexStylesArray() : nullptr;
    VXIndexStyle* style = currentStyle();
    // The last style cannot be deleted, so settleStyle() below has a default to fall back on.
    // adjust() enables the button by the same test.
    if (!styles || styles->count() < 2 || !style || !styles->containsStyle(style))
        return;
    const uint64_t at = styles->styles()->indexOfObjectIdenticalTo(style);
    styleSet_->startModification();
    styles->deleteStyleAtIndex(size_t(at));
    styleSet_->endModification();
    // The index keeps its overrides over the set's default style.
    settleStyle();
    adjust();
}

void VXIndexAttributesEditor::adjust()
{
    if (!stylePopup_)
        return;
    stylePopup_->removeAllItems();
    VXStyleSetStyleArray* styles = styleSet_ ? styleSet_->indexStylesArray() : nullptr;
    VXIndexStyle* current = currentStyle();
    // Stays -1 when the style in force is not among the set's styles.
    int selected = -1;
    for (size_t i = 0; styles && i < styles->count(); ++i) {
        auto* style = pf::as<VXIndexStyle>(styles->styleAtIndex(i));
        if (!style)
            continue;
        const bool isCurrent = style == current;
        // The style in force, marked while the index overrides it.
        const QString title = isCurrent && hasOverrides() ? VXLocalizedStringWithFormat("%@ (modified)", style->styleName())
                                                          : style->styleName();
        pf::ui::MenuItem* item = stylePopup_->menu().addItemWithTitle(title);
        item->representedObject = pf::Ref<pf::Object>(style);
        // The place is read from the chooser and not from i, since entries that are no index style
        // are skipped and the two counts can differ.
        if (isCurrent)
            selected = stylePopup_->numberOfItems() - 1;
    }
    stylePopup_->selectItemAtIndex(selected);
    saveStyleButton_->setEnabled(hasOverrides() && current);
    deleteStyleButton_->setEnabled(styles && styles->count() >= 2 && current && styles->containsStyle(current));
    panel_.adjust();
}

bool VXIndexAttributesEditor::runSheetForWindow(pf::ui::Window* parent)
{
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    // Up only while the modal loop runs. finish() tests it, so save() or cancel() called without
    // the loop records the answer and stops no loop of another window.
    running_ = true;
    // Queued before the loop starts, because runModalForWindow() does not return until the sheet
    // is done.
    if (didShow)
        pf::ui::Application::shared()->performLater([this] { didShow(*this); });
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
    return ok_;
}

void VXIndexAttributesEditor::save() { finish(true); }

void VXIndexAttributesEditor::cancel() { finish(false); }

void VXIndexAttributesEditor::finish(bool ok)
{
    ok_ = ok;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); running_ && application && application->isRunningModal())
        application->stopModal(ok ? 1 : 0);
}

bool VXEditIndexAttributes(VXIndex* index, VXStyleSet* styleSet, VXParagraphDirection* baseDirection, pf::ui::Window* parent)
{
    if (!index)
        return false;
    VXIndexAttributesEditor editor(index->indexDisplayAttributes().get(), index->name().get(), styleSet, baseDirection);
    if (!editor.runSheetForWindow(parent))
        return false;
    index->setDisplayAttributes(editor.attributes().get());
    // An equal name is not set again, while the attributes are handed over on each Save. After
    // Cancel neither is touched.
    if (!pf::isEqual(editor.name().get(), index->name().get()))
        index->setName(editor.name().get());
    return true;
}
