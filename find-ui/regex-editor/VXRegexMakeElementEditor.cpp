/*
 * Runs a modal panel on one replace element and hands back a newly built element, or null.
 * editMakeElement picks the editor by the element's dynamic type; that editor stores the element,
 * builds its window lazily and blocks in runPanel until a button ends the modal loop with a code.
 * element_ is the state they share: adjustToElement puts it into the controls, readElement builds
 * a new element from them. A refresh overwrites the field, so typed text must be read into an
 * element first. Stream panels add a popup whose items carry their stream in representedObject;
 * the last item carries none and asks for a name.
 */
#include "find-ui/regex-editor/VXRegexMakeElementEditor.h"

#include "find-ui/regex-editor/VXTarsinRegexField.h"

#include "controls/menus/VXContextualActionMenus.h"
#include "controls/panels/VXPalettesEnabling.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXSimpleColorView.h"

#include "find/expressions/VXRegexGroup.h"
#include "find/replace/VXRegexReplaceNodes.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"

#include "pf/Array.h"
#include "pf/Format.h"
#include "pf/String.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"

#include <utility>

namespace {

constexpr double kMakePanelWidth = 380;
constexpr double kMakePanelFieldHeight = 22;
// The codes the two buttons pass to stopModal. runPanel compares with the OK code, so a modal loop
// that ends with another value counts as cancelled.
constexpr int kMakePanelOK = 1;
constexpr int kMakePanelCancel = 0;

// A sub-expression as the field holds it: always a group.
pf::Ref<VXRegexGroup> makeElementSubExpressionGroup(const VXRegex* expression)
{
    // An existing group is handed on as the same object, not a copy; the const_cast is needed
    // because Ref holds a non-const pointer.
    if (auto* group = dynamic_cast<const VXRegexGroup*>(expression))
        return pf::Ref<VXRegexGroup>(const_cast<VXRegexGroup*>(group));
    // No sub-expression gives an empty group, so the field still gets a group to edit. Another
    // kind of expression becomes the single element of a new group.
    if (!expression)
        return VXRegexGroup::groupWithElements({});
    return VXRegexGroup::groupWithElements({pf::Ref<VXRegex>(const_cast<VXRegex*>(expression))});
}

// The cast fails on null as well as on other object types, and both give an empty string.
QString makeElementRepresentedString(const pf::Object* object)
{
    auto* string = dynamic_cast<const pf::String*>(object);
    return string ? string->value() : QString();
}

// Returns a reference to the one static slot, so that runPanel can swap its own editor in and put
// the previous one back.
VXRegexMakeElementEditor*& makeElementRunningEditor()
{
    static VXRegexMakeElementEditor* running = nullptr;
    return running;
}

} // namespace

VXRegexMakeElementEditor* VXRegexMakeElementEditor::runningEditor() { return makeElementRunningEditor(); }

VXRegexMakeElementEditor::~VXRegexMakeElementEditor() = default;

// A null element fails each cast and ends in the null at the bottom, the same answer as a
// cancelled panel.
pf::Ref<VXRegex> VXRegexMakeElementEditor::editMakeElement(const pf::Ref<VXRegex>& element,
                                                           VXAutotitleConfiguration* configuration,
                                                           VXNoteStreamContainer* container)
{
    if (dynamic_cast<const VXRegexMakeNote*>(element.get()))
        return VXRegexMakeNoteEditor::editElementNoteStreamContainer(element, container);
    if (dynamic_cast<const VXRegexMakeAutotitle*>(element.get()))
        return VXRegexMakeAutotitleEditor::editElementAutotitleConfiguration(element, configuration);
    if (dynamic_cast<const VXRegexMakeHyperlink*>(element.get()))
        return VXRegexMakeHyperlinkEditor::editElement(element);
    if (dynamic_cast<const VXRegexMakeCitation*>(element.get()))
        return VXRegexMakeCitationEditor::editElement(element);
    return nullptr;
}

// Before the panel exists this just stores the element, and awakeFromNib shows it later.
// Afterwards it reloads the controls at once, replacing the field's text; callers that want to
// keep that text build the new element from the field first.
void VXRegexMakeElementEditor::setElement(pf::Ref<VXRegex> element)
{
    element_ = std::move(element);
    if (panel_)
        adjustToElement();
}

// Building waits until here rather than in the constructor, because awakeFromNib calls virtual
// methods that the derived editors implement.
pf::ui::Window* VXRegexMakeElementEditor::panel()
{
    if (!panel_)
        awakeFromNib();
    return panel_.get();
}

// Calls panel() for its effect: field_ is null until the panel has been built.
VXTarsinRegexField* VXRegexMakeElementEditor::expressionField()
{
    panel();
    return field_;
}

// Also called from setupStreamMenu while the panel is being built. panel_ is already set by then,
// so this returns the popup instead of building a second time.
pf::ui::PopUpButton* VXRegexMakeElementEditor::streamPopup()
{
    panel();
    return streamPopup_;
}

// Builds the panel: the stream popup (when the kind has streams) above the
// expression field, OK and Cancel below, mirrored right to left.
void VXRegexMakeElementEditor::awakeFromNib()
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // The stream row takes the extra 32 points. At height 132 the popup starts at y = 90, above
    // the field, which spans 56 to 78 in both layouts.
    const double height = hasStreamPopup() ? 132 : 100;
    // Mirrors a frame for right-to-left interfaces: the popup at x = 20 with width 220 moves to
    // 380 - 20 - 220 = 140, and keeps its margin of 20 on the other side.
    auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kMakePanelWidth - x - w : x, y, w, h);
    };
    // panel_ has to be set before the controls are made, since setupStreamMenu comes back through
    // panel() and would otherwise start building again.
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kMakePanelWidth, height), pf::ui::Window::Titled);
    panel_->setTitle(panelTitle());
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kMakePanelWidth, height));
    background->setBackgroundColorType(11);
    pf::ui::View* content = panel_->setContentView(std::move(background));
    if (hasStreamPopup()) {
        // The content view takes ownership; streamPopup_, like field_ below, is a plain pointer
        // that stays valid as long as panel_ keeps its views.
        streamPopup_ = static_cast<pf::ui::PopUpButton*>(
            content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(20, height - 42, 220, 22))));
        // The popup is made in the base class but its action belongs to the stream class, hence
        // the cast.
        streamPopup_->action = [this](pf::ui::PopUpButton&) {
            if (auto* self = dynamic_cast<VXRegexMakeStreamElementEditor*>(this))
                self->streamPopupAction();
        };
        // Needs streamPopup_ to be assigned. field_ is still null here, so nothing in the menu
        // setup may rely on the field.
        setupStreamMenu();
    }
    field_ = static_cast<VXTarsinRegexField*>(content->addSubview(
        std::make_unique<VXTarsinRegexField>(place(20, 56, kMakePanelWidth - 40, kMakePanelFieldHeight))));
    field_->setSingleLine(true);
    field_->embed();
    field_->setDelegate(this);
    // A sub-expression matches nothing itself: no attribute filter, and its
    // menu offers only what the replacement refers to.
    field_->setSupportsAttributes(false);
    field_->setRegexFieldType(VXRegexFieldTypeMakeElement);
    field_->setHasAuxiliaryButton(false);
    field_->setHasInsertPopup(true);
    content->addSubview(VXMakePanelButton(place(kMakePanelWidth - 100, 14, 80, 24), VXLocalizedString("OK"), true,
                                          [this] { okButtonAction(); }));
    content->addSubview(VXMakePanelButton(place(kMakePanelWidth - 190, 14, 80, 24), VXLocalizedString("Cancel"), false,
                                          [this] { cancelButtonAction(); }));
    VXAnswerReturnAndEscape(*panel_, [this] { okButtonAction(); }, [this] { cancelButtonAction(); });
    // Comes last because it needs field_: it loads the element that was set before the panel
    // existed.
    adjustToElement();
}

// Blocks until a button calls stopModal. The result tells whether element() may be used: choosing
// a stream changes element_ before OK, so after Cancel it can differ from the element passed in.
bool VXRegexMakeElementEditor::runPanel()
{
    // panel() must run first, as it creates the field that is given the keyboard below.
    pf::ui::Window& window = *panel();
    VXCentreWindowOnMainScreen(window);
    window.makeKeyAndShowModally();
    field_->makeFirstResponder();
    VXSetPalettesEnabled(false);
    // Remembers the editor that was running, so that a nested panel restores it on return instead
    // of leaving the slot empty.
    VXRegexMakeElementEditor* outer = std::exchange(makeElementRunningEditor(), this);
    const int code = pf::ui::Application::shared()->runModalForWindow(window);
    makeElementRunningEditor() = outer;
    window.orderOut();
    VXSetPalettesEnabled(true);
    return code == kMakePanelOK;
}

// Reads the controls before ending the modal loop, so that element() already holds the typed
// expression when runPanel returns.
void VXRegexMakeElementEditor::okButtonAction()
{
    element_ = readElement();
    pf::ui::Application::shared()->stopModal(kMakePanelOK);
}

void VXRegexMakeElementEditor::cancelButtonAction() { pf::ui::Application::shared()->stopModal(kMakePanelCancel); }

// Carries state one way, from element_ to the controls. Without a field it does nothing; the build
// calls it again once the field exists.
void VXRegexMakeElementEditor::adjustToElement()
{
    if (!field_)
        return;
    selectElementStream();
    field_->setRegex(makeElementSubExpressionGroup(subExpression()));
    // Selects the loaded expression so that typing replaces it.
    field_->selectAll();
}

// Before the panel is built there is nothing typed, so the element's own sub-expression stands in,
// which may be null.
pf::Ref<VXRegex> VXRegexMakeElementEditor::fieldExpression() const
{
    if (!field_)
        return pf::Ref<VXRegex>(const_cast<VXRegex*>(subExpression()));
    return pf::Ref<VXRegex>(field_->regex().get());
}

// ---- the panels with streams ----

void VXRegexMakeStreamElementEditor::setupStreamMenu()
{
    pf::ui::PopUpButton* popup = streamPopup();
    popup->removeAllItems();
    // Null when the editor has no document streams. The menu then holds the element's own stream
    // and the entry for another one.
    pf::Ref<pf::Array> items = contextualStreamItems();
    if (items)
        VXAddContextualActionItems(popup->menu(), items.get());
    popup->menu().addSeparator();
    const QString stream = elementStream();
    // Items without a represented object, such as the separator, are passed over. With streams A
    // and B and an element in X, known stays false and X gets an item of its own; an element in B
    // adds nothing.
    bool known = false;
    for (const auto& item : popup->menu().items())
        known = known || (item->representedObject && streamOfRepresentedObject(item->representedObject.get()) == stream);
    // An element whose stream the document lacks keeps it, by name.
    if (!known) {
        pf::ui::MenuItem* extra = popup->menu().addItemWithTitle(pf::stringWithFormat(extraItemFormat(), stream));
        // Stored as a string, which both versions of streamOfRepresentedObject can read, so
        // selectElementStream finds this item like the document's own.
        extra->representedObject = pf::str(stream);
    }
    // Left without a represented object on purpose: that is how streamPopupAction tells it from an
    // item that stands for a stream.
    popup->menu().addItemWithTitle(VXLocalizedString("Other Stream..."));
}

// Picks the first item that stands for the element's stream. When none does, the selection stays
// as it was, which happens briefly after a new name is set and before the menu is rebuilt.
void VXRegexMakeStreamElementEditor::selectElementStream()
{
    pf::ui::PopUpButton* popup = streamPopup();
    const QString stream = elementStream();
    const auto& items = popup->menu().items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->representedObject && streamOfRepresentedObject(items[i]->representedObject.get()) == stream) {
            popup->selectItemAtIndex(int(i));
            return;
        }
}

// Falls back to the element's stream when the chosen item stands for none. The const_cast is there
// because streamPopup() may have to build the panel.
QString VXRegexMakeStreamElementEditor::selectedStream() const
{
    auto* self = const_cast<VXRegexMakeStreamElementEditor*>(this);
    pf::ui::MenuItem* item = self->streamPopup()->selectedItem();
    return item && item->representedObject ? streamOfRepresentedObject(item->representedObject.get()) : elementStream();
}

void VXRegexMakeStreamElementEditor::streamPopupAction()
{
    pf::ui::MenuItem* item = streamPopup()->selectedItem();
    if (item && item->representedObject) {
        // readElement takes the typed expression together with the new stream before setElement
        // reloads the field, so the text survives the change of stream.
        setElement(readElement());
        return;
    }
    // The expression typed so far stays whatever the name panel answers.
    setElement(elementWithStream(elementStream()));
    const std::optional<QString> name =
        otherStreamPanel_.runPanelInitialStringPanelTitleParentWindow(elementStream(), otherStreamTitle(), nullptr);
    // No answer and an empty name both leave the element in its former stream.
    if (name && !name->isEmpty()) {
        setElement(elementWithStream(*name));
        // The item pointer from above must not be used after this, as the old items are removed.
        // If the element was in X and the name is Y, Y gets an item unless the document has it,
        // and X goes unless the document has it.
        setupStreamMenu();
    }
    // Selects the stream in the rebuilt menu; the reload inside setElement ran while the old items
    // were still there.
    adjustToElement();
}

// ---- notes ----

pf::Ref<VXRegex> VXRegexMakeNoteEditor::editElementNoteStreamContainer(const pf::Ref<VXRegex>& element,
                                                                       VXNoteStreamContainer* container)
{
    // The local reference keeps the editor alive while its button callbacks, which capture it, can
    // run. The answer is returned as a reference of its own, so the element outlives the editor.
    auto editor = pf::make<VXRegexMakeNoteEditor>();
    editor->setNoteStreamContainer(container);
    editor->setElement(element);
    return editor->runPanel() ? editor->element() : nullptr;
}

pf::Ref<VXRegex> VXRegexMakeNoteEditor::readElement() const
{
    return VXRegexMakeNote::makeNoteWithStreamNameNoteContentExpression(selectedStream(), fieldExpression());
}

QString VXRegexMakeNoteEditor::panelTitle() const { return VXLocalizedString("Insert Note"); }

// Null for an element of another kind or for none; the field then starts with an empty group.
const VXRegex* VXRegexMakeNoteEditor::subExpression() const
{
    auto* note = dynamic_cast<const VXRegexMakeNote*>(element().get());
    return note ? note->noteContentExpression() : nullptr;
}

pf::Ref<pf::Array> VXRegexMakeNoteEditor::contextualStreamItems() const
{
    if (!noteStreamContainer_)
        return nullptr;
    // Passes no target and an empty action name: a choice is handled by the popup's own action,
    // which reads the item's represented object.
    return noteStreamContainer_->contextualActionItemsWithTargetInsertActionOptions(nullptr, QString(),
                                                                                    VXNoteMenuItemsEnableStreams);
}

QString VXRegexMakeNoteEditor::elementStream() const
{
    auto* note = dynamic_cast<const VXRegexMakeNote*>(element().get());
    return note ? note->noteStreamName() : QString();
}

QString VXRegexMakeNoteEditor::streamOfRepresentedObject(const pf::Object* object) const
{
    // Document items carry the stream object itself, while the item added for a stream the
    // document lacks carries just its name; both come down to a name that can be compared.
    if (auto* stream = dynamic_cast<const VXNoteStream*>(object))
        return stream->name();
    return makeElementRepresentedString(object);
}

// Differs from readElement in taking the stream from the caller, since the popup may stand on the
// entry that has none.
pf::Ref<VXRegex> VXRegexMakeNoteEditor::elementWithStream(const QString& stream) const
{
    return VXRegexMakeNote::makeNoteWithStreamNameNoteContentExpression(stream, fieldExpression());
}

QString VXRegexMakeNoteEditor::extraItemFormat() const { return VXLocalizedString("Stream Name: %@"); }

QString VXRegexMakeNoteEditor::otherStreamTitle() const { return VXLocalizedString("Other Stream Name"); }

// ---- autotitles ----

pf::Ref<VXRegex> VXRegexMakeAutotitleEditor::editElementAutotitleConfiguration(const pf::Ref<VXRegex>& element,
                                                                               VXAutotitleConfiguration* configuration)
{
    auto editor = pf::make<VXRegexMakeAutotitleEditor>();
    editor->setAutotitleConfiguration(configuration);
    // Set after the configuration but before runPanel, so the first build finds both the streams
    // and the element's own stream.
    editor->setElement(element);
    return editor->runPanel() ? editor->element() : nullptr;
}

pf::Ref<VXRegex> VXRegexMakeAutotitleEditor::readElement() const
{
    return VXRegexMakeAutotitle::makeAutotitleWithStreamIDTitleExpression(selectedStream(), fieldExpression());
}

QString VXRegexMakeAutotitleEditor::panelTitle() const { return VXLocalizedString("Insert Auto-title"); }

const VXRegex* VXRegexMakeAutotitleEditor::subExpression() const
{
    auto* autotitle = dynamic_cast<const VXRegexMakeAutotitle*>(element().get());
    return autotitle ? autotitle->titleExpression() : nullptr;
}

pf::Ref<pf::Array> VXRegexMakeAutotitleEditor::contextualStreamItems() const
{
    if (!autotitleConfiguration_)
        return nullptr;
    // Asks for structure and caption streams together, with the enabling flag for both kinds, so
    // one menu covers them.
    constexpr uint32_t everyStream = VXAutotitleMenuItemsStructureStreams | VXAutotitleMenuItemsCaptionStreams
                                     | VXAutotitleMenuItemsEnableStructureStreams
                                     | VXAutotitleMenuItemsEnableCaptionStreams;
    return autotitleConfiguration_->contextualActionItemsForStreamsWithTargetActionSelectedStreamIdentificationOptions(
        nullptr, QString(), QString(), everyStream);
}

QString VXRegexMakeAutotitleEditor::elementStream() const
{
    auto* autotitle = dynamic_cast<const VXRegexMakeAutotitle*>(element().get());
    return autotitle ? autotitle->streamID() : QString();
}

QString VXRegexMakeAutotitleEditor::streamOfRepresentedObject(const pf::Object* object) const
{
    // Streams are compared by their identification here, so plain strings suffice for document
    // items and the added item alike.
    return makeElementRepresentedString(object);
}

pf::Ref<VXRegex> VXRegexMakeAutotitleEditor::elementWithStream(const QString& stream) const
{
    return VXRegexMakeAutotitle::makeAutotitleWithStreamIDTitleExpression(stream, fieldExpression());
}

QString VXRegexMakeAutotitleEditor::extraItemFormat() const { return VXLocalizedString("Stream Identification: %@"); }

QString VXRegexMakeAutotitleEditor::otherStreamTitle() const
{
    return VXLocalizedString("Other Stream Identification");
}

// ---- hyperlinks and citations ----

pf::Ref<VXRegex> VXRegexMakeHyperlinkEditor::editElement(const pf::Ref<VXRegex>& element)
{
    auto editor = pf::make<VXRegexMakeHyperlinkEditor>();
    editor->setElement(element);
    return editor->runPanel() ? editor->element() : nullptr;
}

// The field is the sole input of this kind; with no stream to carry over, the old element is not
// consulted once the panel is built.
pf::Ref<VXRegex> VXRegexMakeHyperlinkEditor::readElement() const
{
    return VXRegexMakeHyperlink::makeHyperlinkWithHyperlinkURLExpression(fieldExpression());
}

QString VXRegexMakeHyperlinkEditor::panelTitle() const { return VXLocalizedString("Insert Hyperlink"); }

const VXRegex* VXRegexMakeHyperlinkEditor::subExpression() const
{
    auto* hyperlink = dynamic_cast<const VXRegexMakeHyperlink*>(element().get());
    return hyperlink ? hyperlink->hyperlinkURLExpression() : nullptr;
}

pf::Ref<VXRegex> VXRegexMakeCitationEditor::editElement(const pf::Ref<VXRegex>& element)
{
    auto editor = pf::make<VXRegexMakeCitationEditor>();
    editor->setElement(element);
    return editor->runPanel() ? editor->element() : nullptr;
}

// As with hyperlinks, the new element comes from the field's expression alone, and the element
// passed in is left unmodified here.
pf::Ref<VXRegex> VXRegexMakeCitationEditor::readElement() const
{
    return VXRegexMakeCitation::makeCitationWithCitationContentExpression(fieldExpression());
}

QString VXRegexMakeCitationEditor::panelTitle() const { return VXLocalizedString("Insert Citation"); }

const VXRegex* VXRegexMakeCitationEditor::subExpression() const
{
    auto* citation = dynamic_cast<const VXRegexMakeCitation*>(element().get());
    return citation ? citation->citationContentExpression() : nullptr;
}
