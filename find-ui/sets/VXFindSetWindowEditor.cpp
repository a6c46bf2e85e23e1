// The find-set window's action editor: the bar with the action's name and
// its Save, Revert and open-in-document buttons, the find and replace
// expression fields with the formatting each carries, the scope pop-up, the
// match-option check boxes and the comment; or, when no single stored
// action is selected, a caption that says why.

#include "find-ui/sets/VXFindSetWindow.h"

#include "find-ui/regex-editor/VXTarsinRegexField.h"
#include "find-ui/sets/VXFindSetWindowClient.h"
#include "find-ui/strip/VXMatchLocationPopup.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "libraries/findsets/VXFindAction.h"
#include "libraries/stylesets/VXStyleSetManager.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXFloat.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "attributes/interface/VXLocalization.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXIconButton.h"
#include "controls/buttons/VXRolloverTextButton.h"
#include "controls/views/VXLabelView.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEditorX = 480;
constexpr double kEditorTop = 38;
constexpr double kEditorWidth = 500;
constexpr double kEditorHeight = 330;
constexpr double kEditorOptionsBarHeight = 57;
constexpr double kEditorInset = 12;
constexpr double kEditorFieldHeight = 48;
constexpr double kEditorCheckboxHeight = 18;
// Room the Save, Revert and open-in-document buttons need beside the name.
constexpr double kEditorButtonsWidth = 240;

class EditorFlippedView : public pf::ui::View {
public:
    using View::View;
    bool isFlipped() const override { return true; }
};

// The editor's area: a line under the bar with the action's name and one
// along its bottom edge.
class EditorContainerView : public EditorFlippedView {
public:
    using EditorFlippedView::EditorFlippedView;
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        VXFColorSetFillIn(&context, VXFColor_InterfaceColor(5, pf::ui::Appearance::isDark() ? 2 : 0));
        const double width = bounds().size.width;
        context.fillRect(pf::makeRect(0, kEditorOptionsBarHeight - 1, width, 1));
        context.fillRect(pf::makeRect(0, bounds().size.height - 1, width, 1));
    }
};

VXRolloverTextButton* addEditorTextButton(pf::ui::View& parent, const QString& title, double x, double y,
                                    std::function<void()> action)
{
    auto button = std::make_unique<VXRolloverTextButton>(pf::makeRect(x, y, 60, 20));
    button->setTitle(VXLocalizedString(title));
    button->sizeToFit();
    button->setAction([action = std::move(action)](VXRolloverButton&) { action(); });
    return static_cast<VXRolloverTextButton*>(parent.addSubview(std::move(button)));
}

} // namespace

void VXFindSetWindow::buildEditor()
{
    editorContainer_ = window_->contentView()->addSubview(
        std::make_unique<EditorContainerView>(pf::makeRect(kEditorX, kEditorTop, kEditorWidth, kEditorHeight)));
    auto view = std::make_unique<EditorFlippedView>(pf::makeRect(0, 0, kEditorWidth, kEditorHeight));
    editorView_ = view.get();
    pf::ui::View& editor = *editorView_;
    editorContainer_->addSubview(std::move(view));

    nameField_ = static_cast<VXLabelView*>(editor.addSubview(
        std::make_unique<VXLabelView>(pf::makeRect(kEditorInset, 18, 200, 20), QString(), 13, true)));
    saveButton_ = addEditorTextButton(editor, QStringLiteral("Save"), 220, 18, [this] {
        if (lists_->editor().haveModificationToCurrentAction())
            lists_->saveChangesToCurrentAction();
    });
    revertButton_ = addEditorTextButton(editor, QStringLiteral("Revert"), 280, 18, [this] { lists_->revertCurrentAction(); });
    openButton_ = addEditorTextButton(editor, QStringLiteral("Open in Document"), 340, 18,
                                [this] { openActionInDocument(); });

    double y = kEditorOptionsBarHeight + 10;
    // The fields' insert pop-up and remove-formatting button stand beside them.
    const double fieldWidth = kEditorWidth - 2 * kEditorInset - 48;
    auto makeField = [&](int32_t type, std::function<void()> removeAttributes) {
        auto* field = static_cast<VXTarsinRegexField*>(
            editor.addSubview(std::make_unique<VXTarsinRegexField>(pf::makeRect(kEditorInset, y, fieldWidth, kEditorFieldHeight))));
        field->setRegexFieldType(type);
        field->setHasInsertPopup(true);
        field->setHasAuxiliaryButton(true);
        field->embed();
        field->setDelegate(this);
        if (VXIconButton* aux = field->auxiliaryButton()) {
            aux->setImageName(QStringLiteral("icon_16_remove_formatting"));
            aux->setAction([removeAttributes = std::move(removeAttributes)](VXBlockBasedButton&) { removeAttributes(); });
        }
        y += kEditorFieldHeight + 8;
        return field;
    };
    findField_ = makeField(VXRegexFieldTypeFind, [this] { editorFindRemoveAttributes(); });
    replaceField_ = makeField(VXRegexFieldTypeReplace, [this] { editorReplaceRemoveAttributes(); });

    scopePopup_ = static_cast<VXMatchLocationPopup*>(
        editor.addSubview(std::make_unique<VXMatchLocationPopup>(pf::makeRect(kEditorInset, y, 140, 20))));
    scopePopup_->action = [this](pf::ui::PopUpButton&) { editorFindScopePopup(); };
    double x = kEditorInset;
    y += 26;
    auto checkbox = [&](const QString& title, double width, std::function<void()> action) {
        auto* box = static_cast<VXCheckboxButton*>(editor.addSubview(
            std::make_unique<VXCheckboxButton>(pf::makeRect(x, y + 1, width, kEditorCheckboxHeight), VXLocalizedString(title))));
        box->setAction([action = std::move(action)](VXBlockBasedButton&) { action(); });
        x += width + 4;
        return box;
    };
    wholeWords_ = checkbox(QStringLiteral("Whole Words"), 120, [this] { wholeWordsCheckboxClicked(); });
    ignoreCase_ = checkbox(QStringLiteral("Ignore Case"), 116, [this] { ignoreCaseCheckboxClicked(); });
    ignoreDiacritics_ = checkbox(QStringLiteral("Ignore Diacritics"), 150, [this] { ignoreDiacriticsCheckboxClicked(); });
    y += 30;
    auto comment = std::make_unique<pf::ui::TextField>(pf::makeRect(kEditorInset, y, fieldWidth + 40, 22));
    commentField_ = static_cast<pf::ui::TextField*>(editor.addSubview(std::move(comment)));
    commentField_->textDidChange = [this] { editorCommentChanged(); };

    auto placeholder = std::make_unique<EditorFlippedView>(pf::makeRect(0, 0, kEditorWidth, kEditorHeight));
    editorPlaceholder_ = placeholder.get();
    placeholderCaption_ = static_cast<VXLabelView*>(placeholder->addSubview(std::make_unique<VXLabelView>(
        pf::makeRect(kEditorInset, kEditorHeight / 2 - 10, kEditorWidth - 2 * kEditorInset, 20), QString(), 13, false)));
    editorContainer_->addSubview(std::move(placeholder));
}

// Shows the editor or the placeholder for the selection.
void VXFindSetWindow::adjustToSelectedAction()
{
    const bool visible = lists_->actionEditorVisible();
    editorView_->setHidden(!visible);
    editorPlaceholder_->setHidden(visible);
    placeholderCaption_->setText(lists_->editorPlaceholderCaption());
    if (visible) {
        adjustEditorToActionModel();
        // A newly loaded action has no history to undo into.
        findField_->clearUndoStack();
        replaceField_->clearUndoStack();
    }
    adjustActionOptions();
}

void VXFindSetWindow::adjustEditorToActionModel()
{
    VXFindActionEditorModel& model = lists_->editor();
    adjustingEditor_ = true;
    scopePopup_->setMatchLocationOption(model.matchLocation());
    if (!findField_->regex() || !findField_->regex()->isEqual(model.findRegex().get()))
        findField_->setRegex(model.findRegex());
    findField_->setCharacterAttributes(model.findCharacterAttributes());
    if (!replaceField_->regex() || !replaceField_->regex()->isEqual(model.replaceRegex().get()))
        replaceField_->setRegex(model.replaceRegex());
    replaceField_->setCharacterAttributes(model.replaceCharacterAttributes());
    if (VXIconButton* aux = findField_->auxiliaryButton())
        aux->setEnabled(hasNonNullCharacterAttributes(model.findCharacterAttributes()));
    if (VXIconButton* aux = replaceField_->auxiliaryButton())
        aux->setEnabled(hasNonNullCharacterAttributes(model.replaceCharacterAttributes()));
    wholeWords_->setOn(model.matchOptions() & VXMatchWholeWords);
    ignoreCase_->setOn(model.matchOptions() & VXMatchIgnoreCase);
    ignoreDiacritics_->setOn(model.matchOptions() & VXMatchIgnoreDiacritics);
    if (commentField_->stringValue() != model.findActionComment())
        commentField_->setStringValue(model.findActionComment());
    adjustingEditor_ = false;
}

void VXFindSetWindow::adjustActionOptions()
{
    if (!nameField_ || lists_->selectedActionRows().size() != 1)
        return;
    const QString name = lists_->findActionNameForFindActionID(lists_->selectedActionID());
    nameField_->setText(name);
    // The name takes the width it needs; the buttons stand after it.
    pf::Rect frame = nameField_->frame();
    const double widest = kEditorWidth - 2 * kEditorInset - kEditorButtonsWidth;
    frame.size.width = std::min(widest, std::ceil(VXSizeOfString(name, VXInterfaceTextAttributes(13, true)).width) + 4);
    nameField_->setFrame(frame);
    double x = pf::maxX(frame) + 12;
    for (VXRolloverTextButton* button : {saveButton_, revertButton_, openButton_}) {
        pf::Rect place = button->frame();
        place.origin.x = x;
        button->setFrame(place);
        x += place.size.width + 8;
    }
    const bool modified = lists_->editor().haveModificationToCurrentAction() && storesMayChange();
    saveButton_->setEnabled(modified);
    revertButton_->setEnabled(modified);
    openButton_->setEnabled(runControl_->frontClient() != nullptr);
}

// ---- edits ----

void VXFindSetWindow::wholeWordsCheckboxClicked()
{
    lists_->editor().setMatchOptionFlagValue(VXMatchWholeWords, wholeWords_->isOn());
    lists_->didModifyEditedAction();
}

void VXFindSetWindow::ignoreCaseCheckboxClicked()
{
    lists_->editor().setMatchOptionFlagValue(VXMatchIgnoreCase, ignoreCase_->isOn());
    lists_->didModifyEditedAction();
}

void VXFindSetWindow::ignoreDiacriticsCheckboxClicked()
{
    lists_->editor().setMatchOptionFlagValue(VXMatchIgnoreDiacritics, ignoreDiacritics_->isOn());
    lists_->didModifyEditedAction();
}

void VXFindSetWindow::editorFindScopePopup()
{
    lists_->editor().setMatchLocation(VXMatchLocationValidate(uint32_t(scopePopup_->matchLocationOption())));
    lists_->didModifyEditedAction();
}

void VXFindSetWindow::editorFindRemoveAttributes()
{
    lists_->editor().removeFindAttributes();
    adjustEditorToActionModel();
    lists_->didModifyEditedAction();
}

void VXFindSetWindow::editorReplaceRemoveAttributes()
{
    lists_->editor().removeReplaceAttributes();
    adjustEditorToActionModel();
    lists_->didModifyEditedAction();
}

void VXFindSetWindow::editorCommentChanged()
{
    if (adjustingEditor_)
        return;
    lists_->editor().setFindActionComment(commentField_->stringValue());
    lists_->didModifyEditedAction();
}

void VXFindSetWindow::openActionInDocument()
{
    VXFindSetWindowClient* client = runControl_->frontClient();
    const QString identifier = lists_->selectedActionID();
    if (!client || identifier.isEmpty())
        return;
    client->bringToFront();
    pf::Ref<VXFindAction> action = lists_->editor().pullFindActionFromModel();
    client->loadFindActionFindActionIDFindSetID(action.get(), identifier, lists_->currentFindSetID().value_or(QString()));
}

// ---- the expression fields ----

void VXFindSetWindow::regexEditorRegexChanged(VXRegexEditor* sender, const pf::Ref<VXRegexGroup>& regex)
{
    if (adjustingEditor_)
        return;
    if (sender == findField_)
        lists_->editor().setFindRegex(regex);
    else if (sender == replaceField_)
        lists_->editor().setReplaceRegex(regex);
    else
        return;
    lists_->didModifyEditedAction();
}

void VXFindSetWindow::regexEditorAttributesChanged(VXRegexEditor* sender, bool)
{
    if (adjustingEditor_)
        return;
    if (sender == findField_)
        lists_->editor().setFindCharacterAttributes(sender->characterAttributes());
    else if (sender == replaceField_)
        lists_->editor().setReplaceCharacterAttributes(sender->characterAttributes());
    else
        return;
    lists_->didModifyEditedAction();
}

pf::Ref<VXRegexGroup> VXFindSetWindow::regexEditorFilterPastedRegexGroupOffset(VXRegexEditor* sender,
                                                                              const pf::Ref<VXRegexGroup>& group,
                                                                              int64_t offset)
{
    if (!group)
        return nullptr;
    if (sender == replaceField_)
        return group->regexGroupByConvertingToReplaceExpression(offset);
    return group->regexGroupByConvertingToSearchExpression();
}

bool VXFindSetWindow::regexEditorInsertTab(VXRegexEditor* sender)
{
    VXTarsinRegexField* next = sender == findField_ ? replaceField_ : findField_;
    next->makeFirstResponder();
    next->selectAll();
    return true;
}

// Without a document the fields still offer make-autotitle and make-note
// elements: over the default style set's first autotitle style and one
// footnote stream, made once.
VXAutotitleConfiguration* VXFindSetWindow::autotitleConfigurationForRegexEditor(VXRegexEditor*)
{
    VXFindSetWindowClient* client = runControl_->frontClient();
    if (VXTarsinDocumentModel* model = client ? client->documentModel() : nullptr)
        return model->autotitleConfiguration();
    if (fallbackAutotitleConfiguration_)
        return fallbackAutotitleConfiguration_.get();
    const VXStyleSet* set = VXStyleSetManager::sharedManager()->getDefaultStyleSet();
    const VXStyleSetStyleArray* styles = set ? set->autotitleStylesArray() : nullptr;
    auto* style = styles ? dynamic_cast<VXAutotitleStyle*>(styles->defaultStyle()) : nullptr;
    fallbackAutotitleConfiguration_ = VXAutotitleConfiguration::initWithAutotitleStyle(style);
    return fallbackAutotitleConfiguration_.get();
}

VXNoteStreamContainer* VXFindSetWindow::noteStreamContainerForRegexEditor(VXRegexEditor*)
{
    VXFindSetWindowClient* client = runControl_->frontClient();
    if (VXTarsinDocumentModel* model = client ? client->documentModel() : nullptr)
        return model->noteStreamContainer();
    if (fallbackNoteStreams_)
        return fallbackNoteStreams_.get();
    const VXStyleSet* set = VXStyleSetManager::sharedManager()->getDefaultStyleSet();
    pf::Ref<VXNoteStream> footnotes = VXNoteStream::initWithNameStyleSet(VXLocalizedString("Footnote"), set);
    fallbackNoteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({footnotes}).get(), VXFloat::floatWithNumber(100).get(), VXBool::no(), VXBool::no(),
        nullptr, nullptr);
    return fallbackNoteStreams_.get();
}
