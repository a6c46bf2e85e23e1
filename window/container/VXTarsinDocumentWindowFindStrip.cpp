// The window's find strip: shown by the Find command, it searches the
// current pane through that pane's editor controller, and gives the
// keyboard back to the pane when it closes.

#include "window/container/VXTarsinDocumentWindow.h"

#include "find-ui/strip/VXFindStripController.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/fonts/VXCharacterFont.h"

#include "pf/Null.h"
#include "window/aspect/VXDocumentAspect.h"

namespace {

// The attributes a replacement gets, without the keys the strip leaves
// unset: their null markers (and null fonts) are no values to put into the
// text, and a text holding them could not be saved. None when nothing is set.
pf::Ref<pf::Dictionary> setAttributesOnly(const pf::Dictionary* attributes)
{
    // Null in, null out: a replacement without attributes reaches the editor controller as a null
    // pointer.
    if (!attributes)
        return nullptr;
    auto set = pf::MutableDictionary::create();
    // The entries go into a new dictionary, so the caller's one keeps its markers. With three
    // entries, one a null marker and one a null font, the result holds the single entry left.
    for (const auto& entry : *attributes) {
        const pf::Object* value = entry.value.get();
        const auto* font = dynamic_cast<const VXCharacterFont*>(value);
        if (value && !pf::isNull(value) && !(font && font->isNullFont()))
            set->setObjectForKey(entry.value, entry.key);
    }
    // An empty result becomes null, so the controller gets either no dictionary or one with at
    // least one real value.
    return set->count() ? pf::Ref<pf::Dictionary>(set) : nullptr;
}

} // namespace

// Needs split_ and findStrip_ to exist, as neither is tested here. The strip is made visible
// first, then its find field is asked to take the keyboard.
void VXTarsinDocumentWindow::showFindPanel()
{
    split_->setFindStripVisible(true);
    findStrip_->focusOnFindField(true);
}

void VXTarsinDocumentWindow::loadFindActionInFindStrip(const VXFindAction* action, const QString& findActionID,
                                                       const QString& findSetID)
{
    split_->setFindStripVisible(true);
    findStrip_->setExpanded(true);
    findStrip_->loadFindActionFindActionIDFindSetID(action, findActionID, findSetID);
}

// Runs the command without consulting validateFindCommand; whether it is available is a separate
// question for the caller.
void VXTarsinDocumentWindow::performFindCommand(VXFindCommand command)
{
    switch (command) {
    case VXFindCommand::ShowFindPanel:
        showFindPanel();
        break;
    case VXFindCommand::FindNext:
        findNext();
        break;
    case VXFindCommand::FindPrevious:
        findPrevious();
        break;
    case VXFindCommand::UseSelectionForFind:
        useSelectionForFind();
        break;
    case VXFindCommand::ScrollToSelection:
        // Back from the find strip to the text: the strip goes, the pane
        // shows its selection and takes the keyboard.
        split_->setFindStripVisible(false);
        if (currentAspect_) {
            if (VXMultipartEditor* editor = currentAspect_->multipartEditor())
                editor->scrollToShowSelection(2);
            // Outside the editor test on purpose of order: a pane with no multipart editor has
            // nothing to scroll but still gets the keyboard.
            currentAspect_->focus();
        }
        break;
    }
}

bool VXTarsinDocumentWindow::validateFindCommand(VXFindCommand command) const
{
    // Only the two repeat searches depend on the strip's expression. The other commands stay
    // available even with no pane or an empty expression.
    if (command == VXFindCommand::FindNext || command == VXFindCommand::FindPrevious)
        return !findStrip_->findRegex()->isEmpty();
    return true;
}

// Looked up through the owner on each call, not kept in the window. Callers must accept null,
// which comes back when there is no owner or the owner has no model.
VXStyleSet* VXTarsinDocumentWindow::styleSet()
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model ? model->styleSet() : nullptr;
}

VXStyleEnvironment* VXTarsinDocumentWindow::styleEnvironment()
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model ? model->styleEnvironment() : nullptr;
}

// Searching changes no text, so unlike the two replace methods it does not ask editingEnabled().
// Without a pane or controller the answer is NotFound, the same as for a search without a match.
VXFindAnswer VXTarsinDocumentWindow::findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
    const VXRegexGroup& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation location,
    bool backwards, VXRegexWorkBudget budget)
{
    VXEditorController* controller = currentAspect_ ? currentAspect_->editorController() : nullptr;
    if (!controller)
        return VXFindAnswer::NotFound;
    return controller->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
        regex, attributes, options, location, backwards, budget);
}

bool VXTarsinDocumentWindow::replaceWithRegexAttributes(const VXRegexGroup& regex, const pf::Dictionary* attributes)
{
    if (!editingEnabled())
        return false;
    VXEditorController* controller = currentAspect_ ? currentAspect_->editorController() : nullptr;
    // The filtered dictionary is a temporary that lives until this call returns; the controller
    // gets a bare pointer to it. False can mean that there is no controller or that the controller
    // replaced nothing.
    return controller && controller->replaceWithRegexAttributes(regex, setAttributesOnly(attributes).get());
}

// Only the replacement attributes are filtered. The search attributes go on as given, null markers
// included. With editing off or no controller, the result is a default one and the text is
// untouched.
VXDocumentReplaceAllResult VXTarsinDocumentWindow::replaceAllRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributesProgressNotifier(
    const VXRegexGroup& findRegex, const pf::Dictionary* searchAttributes, VXMatchOptions options,
    VXMatchLocation location, const VXRegexGroup& replaceRegex, const pf::Dictionary* replaceAttributes,
    VXOperationProgressNotifier*)
{
    VXEditorController* controller = currentAspect_ ? currentAspect_->editorController() : nullptr;
    if (!editingEnabled() || !controller)
        return {};
    return controller->replaceAllRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
        findRegex, searchAttributes, options, location, replaceRegex, setAttributesOnly(replaceAttributes).get());
}

void VXTarsinDocumentWindow::findStripDidClose(VXFindStripController&)
{
    if (currentAspect_)
        currentAspect_->focus();
}

void VXTarsinDocumentWindow::findStripWantsToPassFocus(VXFindStripController&)
{
    if (currentAspect_)
        currentAspect_->focus();
}

VXAutotitleConfiguration* VXTarsinDocumentWindow::autotitleConfigurationForFindStripController(VXFindStripController&)
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model ? model->autotitleConfiguration() : nullptr;
}

VXNoteStreamContainer* VXTarsinDocumentWindow::noteStreamContainerForFindStripController(VXFindStripController&)
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model ? model->noteStreamContainer() : nullptr;
}

QString VXTarsinDocumentWindow::selectionAsStringForFindStripController(VXFindStripController&)
{
    VXEditorController* controller = currentAspect_ ? currentAspect_->editorController() : nullptr;
    // The editor is tested as well as the controller, because the selection is read from the
    // editor itself. Either one missing gives a null QString, which also counts as empty.
    if (!controller || !controller->editor())
        return QString();
    return controller->editor()->selectionAsFlattenedStringTrimWhitespaceFlattenParagraphs(0, false, false);
}

// The flag is the direction: true searches forward here, false backward in findPrevious.
void VXTarsinDocumentWindow::findNext() { findStrip_->findNext(true); }

void VXTarsinDocumentWindow::findPrevious() { findStrip_->findNext(false); }

void VXTarsinDocumentWindow::useSelectionForFind() { findStrip_->loadFindExpressionFromSelection(); }

void VXTarsinDocumentWindow::splitWillShowFindStrip(VXTarsinDocumentSplit&) { findStrip_->setModeFromDefault(); }
