/*
 * Edits a dictionary of paragraph attributes in a popover, with an inspector for the single values
 * and a combo and buttons for the style. makeAttributesPane builds the inspector's controller and
 * awakeFromNib then makes the popover its target editor, so the two must run in that order. Style
 * choices go through applyStyle, which writes the dictionary, while saving, adding and deleting
 * also change styles or the style set. adjust brings the controls back in line with the dictionary
 * and the set.
 */
#include "ui/palettes/paragraph/VXParagraphAttributesPopover.h"

#include "ui/controls/buttons/VXBlockBasedButton.h"
#include "ui/controls/combos/VXStyleNameCombo.h"
#include "ui/palettes/paragraph/VXParagraphAttributesUIController.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "editing/text/accessors/VXTextFrameAccessor.h"
#include "model/attributes/styles/character/VXCharacterStyle.h"
#include "model/attributes/values/VXOptional.h"
#include "model/attributes/interface/VXLocalization.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/attributes/styles/VXStyleContext.h"
#include "model/attributes/styles/paragraph/VXParagraphStyle.h"
#include "model/attributes/styles/set/VXStyleSet.h"
#include "model/attributes/styles/set/VXStyleSetStyleArray.h"
#include "model/text/attributes/VXAttributeDictionaries.h"
#include "typesetting/paragraph/attributes/VXEffectiveCharacterAttributes.h"

#include "pf/NotificationCenter.h"
#include "pf/Null.h"
#include "pf/ui/Alert.h"

#include <vector>

namespace {

// The inspector's controls stay its controller's: the pane lends them a
// place and gives them back before it goes.
class ParagraphPopoverPane : public pf::ui::View {
public:
    ParagraphPopoverPane(const pf::Rect& frame, pf::ui::View* borrowed) : View(frame), borrowed_(borrowed)
    {
        // The unique_ptr makes the view tree the formal owner of a view that it must not delete;
        // the destructor undoes this.
        addSubview(std::unique_ptr<pf::ui::View>(borrowed));
    }
    ~ParagraphPopoverPane() override
    {
        // Compared, never followed: the controller may have taken its
        // controls back already.
        for (const auto& child : subviews())
            if (child.get() == borrowed_) {
                // release() drops the ownership without deleting the view. It has to happen here,
                // before the base class destroys the remaining subviews. The loop must stop at
                // once, since the removal changes the list being walked and leaves child dangling.
                child->removeFromSuperview().release();
                break;
            }
    }

private:
    pf::ui::View* borrowed_;
};

void showParagraphLockedStyleSetAlert()
{
    pf::ui::Alert alert;
    alert.messageText = VXLocalizedString("The style set is locked.");
    alert.informativeText = VXLocalizedString("Unlock the style set in the style sets window to change its styles.");
    alert.runModal();
}

// One alert shared by all paragraph popovers, held in a function so that it is set up on first use
// and can be replaced through setLockedStyleSetAlert.
std::function<void()>& paragraphLockedStyleSetAlert()
{
    static std::function<void()> alert = showParagraphLockedStyleSetAlert;
    return alert;
}

} // namespace

VXParagraphAttributesPopover::VXParagraphAttributesPopover() = default;

VXParagraphAttributesPopover::~VXParagraphAttributesPopover() = default;

void VXParagraphAttributesPopover::setLockedStyleSetAlert(std::function<void()> alert)
{
    // An empty function brings the standard alert back; stored as it is, it would throw when the
    // alert is called.
    paragraphLockedStyleSetAlert() = alert ? std::move(alert) : std::function<void()>(showParagraphLockedStyleSetAlert);
}

std::unique_ptr<pf::ui::View> VXParagraphAttributesPopover::makeAttributesPane()
{
    // Each showing has an inspector of its own.
    controller_ = std::make_unique<VXParagraphAttributesUIController>();
    pf::ui::View* controls = controller_->surface();
    const pf::Size size = controls->frame().size;
    // The controls move to the origin because the pane has exactly their size; any offset kept
    // from their former place would push them partly out of it.
    controls->setFrame(pf::makeRect(0, 0, size.width, size.height));
    return std::make_unique<ParagraphPopoverPane>(pf::makeRect(0, 0, size.width, size.height), controls);
}

void VXParagraphAttributesPopover::awakeFromNib()
{
    // Needs the controller that makeAttributesPane creates.
    controller_->setTargetEditor(this);
}

VXStyleSet* VXParagraphAttributesPopover::styleSet() const
{
    return styleEnvironment() ? styleEnvironment()->styleSet() : nullptr;
}

VXParagraphStyle* VXParagraphAttributesPopover::editedStyle() const
{
    // Null when the entry is not a paragraph style; the button actions test for that before they
    // go on.
    return pf::as<VXParagraphStyle>(attributes()->objectForKey(xml_paragraph_style));
}

void VXParagraphAttributesPopover::adjust()
{
    // May be called before the pane exists, and then does nothing.
    if (!surfaceLoaded() || !controller_)
        return;
    controller_->adjust();
    if (noStyle())
        return;
    pf::Object* style = attributes()->objectForKey(xml_paragraph_style);
    VXStyleSetStyleArray* array = styleSet() ? styleSet()->paragraphStylesArray() : nullptr;
    std::vector<pf::Ref<VXStyle>> styles;
    // Without a style set the array is null, the loop ends at once and the combo gets an empty
    // list.
    for (size_t i = 0; array && i < array->count(); ++i)
        styles.emplace_back(array->styleAtIndex(i));
    styleNameCombo()->setStyleList(std::move(styles));
    const bool overrides = hasParagraphStyleOverrides(attributes());
    styleNameCombo()->setSelectedStyleHasOverrides(pf::Ref<pf::Object>(style), overrides);
    auto* paragraphStyle = pf::as<VXParagraphStyle>(style);
    saveStyleButton()->setEnabled(overrides);
    // Only a style that belongs to the set can be deleted, and the last one stays: with two styles
    // the button is enabled, with one it is not.
    deleteStyleButton()->setEnabled(array && paragraphStyle && array->containsStyle(paragraphStyle) && array->count() > 1);
    newStyleButton()->setEnabled(true);
}

// Works in two ways. Where null attributes are supported, only the style entry is merged in and
// the overrides stay. Otherwise the overrides are taken out of a copy and the whole dictionary is
// replaced, so going from style A with a changed indent to style B gives B as it is defined,
// without that indent.
void VXParagraphAttributesPopover::applyStyle(pf::Object* style)
{
    if (!style)
        return;
    if (supportsNullAttributes()) {
        // A partial set keeps what the user has given.
        addAttributes(pf::Dictionary::withStringKeys({{xml_paragraph_style, pf::Ref<pf::Object>(style)}}).get());
        return;
    }
    pf::Ref<pf::MutableDictionary> copy = attributes()->mutableCopy();
    removeParagraphOverrides(copy.get());
    copy->setObjectForKey(pf::Ref<pf::Object>(style), xml_paragraph_style);
    setAttributesApply(copy.get(), true);
}

void VXParagraphAttributesPopover::styleNameComboAction() { applyStyle(styleNameCombo()->selectedStyle()); }

void VXParagraphAttributesPopover::saveStyleButtonAction()
{
    VXParagraphStyle* style = editedStyle();
    if (!style || !hasParagraphStyleOverrides(attributes()))
        return;
    VXStyleSet* set = styleSet();
    // The lock protects the set's own styles; a style that is not in the set can still be saved
    // while the set is locked.
    if (set && set->isLocked() && set->paragraphStylesArray()->containsStyle(style)) {
        paragraphLockedStyleSetAlert()();
        return;
    }
    // Holds the style while applyStyle replaces the dictionary it was read from.
    pf::Ref<VXParagraphStyle> kept(style);
    // The overrides go into the style object itself, so whatever shares that object changes too.
    // This must come before applyStyle, which may strip those same overrides from the dictionary
    // and would leave nothing to save.
    kept->applyOverridesFromDictionary(attributes());
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, nullptr);
    applyStyle(kept.get());
}

void VXParagraphAttributesPopover::newStyleButtonAction()
{
    VXParagraphStyle* style = editedStyle();
    VXStyleSet* set = styleSet();
    if (!style || !set)
        return;
    // Ends pending typing first, so that a value still in a field reaches the attributes and with
    // them the new style.
    endEditing();
    // The typed value may have changed the style.
    style = editedStyle();
    if (!style)
        return;
    if (set->isLocked()) {
        paragraphLockedStyleSetAlert()();
        return;
    }
    pf::Ref<VXParagraphStyle> made = pf::as<VXParagraphStyle>(style->copyStyle(true));
    if (!made)
        return;
    // A shortcut names one style: the copy has none.
    made->setName(VXLocalizedStringWithFormat("%@ copy", style->styleName()));
    made->setShortcut(QString());
    // Only the copy takes the overrides. If "Body" has a changed indent, "Body copy" gets that
    // indent and "Body" stays as it was.
    made->applyOverridesFromDictionary(attributes());
    set->startModification();
    set->paragraphStylesArray()->addStyle(made.get());
    set->endModification();
    // The style is added to the set beforehand, so that the combo's list, which adjust builds from
    // the set, can contain it when its name is edited.
    applyStyle(made.get());
    styleNameCombo()->editName();
}

void VXParagraphAttributesPopover::deleteStyleButtonAction()
{
    VXParagraphStyle* style = editedStyle();
    VXStyleSetStyleArray* array = styleSet() ? styleSet()->paragraphStylesArray() : nullptr;
    if (!style || !array || array->count() < 2)
        return;
    // Searches by identity, so another style with equal contents is not deleted in its place.
    const size_t index = array->styles()->indexOfObjectIdenticalTo(style);
    if (index == pf::NotFound)
        return;
    styleSet()->startModification();
    array->deleteStyleAtIndex(index);
    styleSet()->endModification();
    // The dictionary is not written here, so the controls are refreshed directly. After going from
    // two styles to one, the delete button ends up disabled.
    adjust();
}

pf::Ref<pf::Dictionary> VXParagraphAttributesPopover::paragraphAttributes() { return pf::Ref<pf::Dictionary>(attributes()); }

void VXParagraphAttributesPopover::setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    // A null value is ignored, so an attribute cannot be removed this way.
    if (value)
        addAttributes(pf::Dictionary::withStringKeys({{key, value}}).get());
}

// Returns null because the popover edits a dictionary, not text in a frame; callers must be ready
// for that.
pf::Ref<VXTextFrameAccessor> VXParagraphAttributesPopover::getParagraphTextFrameAccessor() { return nullptr; }

VXCharacterStyle* VXParagraphAttributesPopover::associatedCharacterStyle() const
{
    // The style comes wrapped in an optional. When nothing is resolved, or the optional holds no
    // character style, the system style is used, so the result does not depend on the attribute
    // being set.
    if (auto* associated = pf::as<VXOptional>(resolveParagraphAttribute(attributes(), xml_x_associated_character_style)))
        if (auto* style = pf::as<VXCharacterStyle>(associated->object()))
            return style;
    return VXCharacterStyle::systemCharacterStyle();
}

// Measures one line of the associated character style at scale 1.0. Ascent 9, descent 3 and
// leading 1 give 13. The result is 0 when no effective attributes can be made.
double VXParagraphAttributesPopover::getAverageTextHeight()
{
    pf::Ref<VXEffectiveCharacterAttributes> effective = VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(associatedCharacterStyle())}}).get(), 1.0);
    if (!effective)
        return 0;
    const VXFontMetrics& metrics = effective->fontMetrics();
    return metrics.ascent + metrics.descent + metrics.leading;
}
