// The pane's editing side: its editor controller and what the controller,
// the rendering of its pages and the Edit menu ask of it.

#include "window/aspect/VXDocumentAspect.h"
#include "window/fields/VXEquationPanel.h"

#include "palettes/autotitles/VXAutotitlePalette.h"
#include "palettes/crossrefs/VXCrossReferencePalette.h"
#include "palettes/markers/VXMarkingsPalette.h"
#include "palettes/notes/VXNoteManager.h"
#include "palettes/statistics/VXStatisticsPalette.h"

#include "multipart-editing/rendering/VXPaneRenderingDelegate.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/spelling/VXSpellingMarkRenderer.h"
#include "text/locations/VXDocumentTextRange.h"
#include "window/pages/VXPageView.h"
#include "window/views/VXTextDocumentView.h"
#include "window/accessibility/VXEditorAccessibility.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/model/VXTarsinDocumentModelOwner.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"
#include "text/parts/VXDocumentPart.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "structure-operations/revisions/VXRevisionMarks.h"
#include "text/editing/VXString.h"
#include "structure-operations/spelling/VXSpellChecker.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "attributes/language/VXTextLanguage.h"
#include "text-editing/typing/VXTextEditor.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "multipart-editing/tables/VXTableCellPasteboardOverPasteboard.h"
#include "table-editing/editor/VXTableEditor.h"

#include "pf/ui/Alert.h"
#include "pf/ui/Window.h"
#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"
#include "unicode/database/VXUDB.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/navigation/VXAnnotationLocationEnumerator.h"
#include "rendering/page/VXTextShowingPage.h"
#include "structures/changes/VXChangeAuthor.h"

namespace {

// The types a paste takes, in any order: ours, rich text, HTML, citations
// (ours and those of a reference manager) and plain text.
bool generalPasteboardHasPastableText()
{
    // A non-empty answer means that at least one of the listed types is present. The plain string
    // is asked for separately, so ordinary text counts even when none of those types is there.
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::generalPasteboard();
    return pasteboard
           && (!pasteboard->availableTypeFromArray({VXTarsinPasteboardType, VXTarsinTableObjectPasteboardType,
                                                    VXRTFPboardType, VXHTMLPboardType, VXTarsinCitationPasteboardType,
                                                    VXTarsinExternalCitationPasteboardType,
                                                    VXReferenceManagerCitationPasteboardType})
                    .isEmpty()
               || pasteboard->plainString());
}

// The commands of the Edit menu and the list levels of the Format menu,
// which the pane hands to its current editor.
bool paneEditCommand(VXCommand command)
{
    // This list decides which actions respondsToAction claims. Creating a snippet is missing
    // because respondsToAction tests it beforehand. An edit command left out here would not be
    // claimed, even though performAction could still carry it out.
    switch (command) {
    case VXCommand::Undo:
    case VXCommand::Redo:
    case VXCommand::Cut:
    case VXCommand::Copy:
    case VXCommand::Paste:
    case VXCommand::SelectAll:
    case VXCommand::ListIncreaseLevel:
    case VXCommand::ListDecreaseLevel:
    case VXCommand::ListResetLevel:
    case VXCommand::AcceptChange:
    case VXCommand::RejectChange:
    case VXCommand::NextMisspelling:
    case VXCommand::DeleteAllComments:
    case VXCommand::GoToNextComment:
    case VXCommand::GoToPreviousComment:
    case VXCommand::NextChange:
    case VXCommand::PreviousChange:
        return true;
    default:
        return false;
    }
}

// The table editor while cells (or the table as one object) are selected:
// no text editor is current then, and the clipboard commands go to it.
VXTableEditor* aspectSelectedTableEditor(VXMultipartEditor* editor)
{
    // A table editor with nothing selected counts as none, so the callers go on to the text
    // editor.
    VXTableEditor* table = editor ? editor->currentTableEditor() : nullptr;
    return table && table->hasSelection() ? table : nullptr;
}

VXPlatformUndoManager* aspectUndoManager(VXTarsinDocumentModel* model)
{
    // Goes through the model's undo manager to the platform's, which is the one asked whether
    // there is anything to undo. A null at either step means there is not.
    VXUndoManager* undo = model ? model->undoManager() : nullptr;
    return undo ? undo->undoManager() : nullptr;
}

} // namespace


void VXDocumentAspect::makeEditorController()
{
    // Without a model no controller is made and multipartEditor() stays null, which the methods
    // below test for before they use it.
    if (!documentModel_)
        return;
    // The pane is both the controller's owner and its rendering accessor: the controller calls
    // back into the methods near the end of this file for pages, frames, the spell checker and
    // focus.
    editorController_ = VXEditorController::initWithOwnerDocumentModel(this, documentModel_);
    editorController_->setRenderingAccessor(this);
    if (owner_)
        if (VXDocumentSearch* search = owner_->documentSearchForDocumentAspect(*this))
            editorController_->setDocumentSearch(search);
}

VXMultipartEditor* VXDocumentAspect::multipartEditor() const
{
    return editorController_ ? editorController_->editor() : nullptr;
}

VXTextEditor* VXDocumentAspect::currentTextEditor() const
{
    // The current editor changes with the place of the selection, so it is fetched for each use
    // and not kept.
    VXMultipartEditor* editor = multipartEditor();
    return editor ? editor->currentEditor() : nullptr;
}

// A pane without an owner may be edited; with one, the owner decides each time it is asked.
bool VXDocumentAspect::editingEnabled() { return !owner_ || owner_->editingEnabledForDocumentAspect(*this); }

// The option is not used: the 0 sent for a change of status and the 1 sent for a change of editor
// lead to the same work.
void VXDocumentAspect::adjustStatusWithOptions(uint32_t)
{
    // Without an owner nothing below happens, the overlay and the palettes included.
    if (!owner_)
        return;
    adjustMarginRuler();
    owner_->updatePageIndicatorForDocumentAspect(*this);
    owner_->adjustStatusForDocumentAspect(*this);
    if (documentView_)
        documentView_->adjustObjectOverlay();
    VXStatisticsPalette::sharedPalette().adjustForClient(this);
    VXAutotitlePalette::sharedPalette().smallAdjustForClient(this);
    VXCrossReferencePalette::sharedPalette().adjustForClient(this);
}

void VXDocumentAspect::documentTextChanged()
{
    if (VXMultipartEditor* editor = multipartEditor())
        editor->documentTextChanged();
}

void VXDocumentAspect::resetMarkedText()
{
    // Unmarking is asked for only where there is marked text, so a call with no composition under
    // way does nothing.
    if (VXTextEditor* editor = currentTextEditor(); editor && editor->hasMarkedText())
        editor->unmarkText();
}

void VXDocumentAspect::flushChanges()
{
    if (VXMultipartEditor* editor = multipartEditor())
        editor->flushPendingChanges();
}

void VXDocumentAspect::disableTriggers()
{
    if (VXMultipartEditor* editor = multipartEditor())
        editor->disableTriggers();
}

void VXDocumentAspect::enableTriggers()
{
    if (VXMultipartEditor* editor = multipartEditor())
        editor->enableTriggers();
}

void VXDocumentAspect::scrollRangeToVisible(const VXDocumentTextRange* range)
{
    // There are two scrolls: the first brings the range's page into view, the second lets the
    // editor show its selection. The range chooses only the page, so a caller who wants the range
    // itself in sight must also have selected it.
    if (!range)
        return;
    pf::Ref<VXTextFrameAccessorProvider> provider = textFrameAccessorProviderForLocation(range);
    auto* imp = dynamic_cast<VXTextFrameAccessorProviderImp*>(provider.get());
    VXDocumentPage* page = imp ? imp->pageViewForLocation(range) : nullptr;
    // A range not laid out yet has no page and skips this scroll. The view needs no test of its
    // own, because without one no provider is made and the page is null.
    if (auto* pageView = dynamic_cast<VXPageView*>(page))
        documentView_->scrollToPage(pageView->pageIndex());
    if (VXMultipartEditor* editor = multipartEditor())
        editor->scrollToShowSelection(1);
}

void VXDocumentAspect::showRestoredSelectionOnceLaidOut()
{
    // This can be called after every step of layout. It returns at once when nothing is waiting,
    // and the selection stops waiting when it has been shown, when the person has moved, or when
    // the text is fully laid out without a page for it.
    if (!restoredSelectionToShow_)
        return;
    VXMultipartEditor* editor = multipartEditor();
    const pf::Ref<VXDocumentTextRange> current = editor ? editor->currentDocumentTextRange() : nullptr;
    // The person's own move since the window opened is theirs to keep.
    if (!current || !current->isEqual(restoredSelectionToShow_.get())) {
        restoredSelectionToShow_ = nullptr;
        return;
    }
    pf::Ref<VXTextFrameAccessorProvider> provider = textFrameAccessorProviderForLocation(current.get());
    auto* imp = dynamic_cast<VXTextFrameAccessorProviderImp*>(provider.get());
    auto* page = dynamic_cast<VXPageView*>(imp ? imp->pageViewForLocation(current.get()) : nullptr);
    // With the caret on page 30 and the flow stopped at page 12, there is no page yet and the
    // selection goes on waiting. Once the flow has reached the end, waiting longer would bring
    // nothing, so it is dropped.
    if (!page) {
        // Not laid out yet: a later step of the flow may reach it.
        if (!documentModel_ || !documentModel_->flowStoppedBeforeTheEnd())
            restoredSelectionToShow_ = nullptr;
        return;
    }
    // Cleared before the scrolling, so a call that comes back in here meanwhile finds nothing
    // waiting and returns.
    restoredSelectionToShow_ = nullptr;
    // A page already in sight scrolls no further than the caret needs, so
    // a pane saved showing its caret comes back as it was.
    if (!scrollView_ || !pf::rectIntersectsRect(scrollView_->documentVisibleRect(), page->frame()))
        documentView_->scrollToPage(page->pageIndex());
    // This runs whether or not the page was scrolled to, since a page partly in sight may still
    // hide the caret.
    editor->scrollToShowSelection(1);
}

// ---- the Edit menu ----

bool VXDocumentAspect::validateEditCommand(VXCommand command)
{
    // performEditCommand relies on these answers and then uses the editors, the list client and
    // the controller without testing them again. A case made looser here must still cover
    // everything its action uses.
    VXTextEditor* editor = currentTextEditor();
    switch (command) {
    case VXCommand::Undo:
        return editingEnabled() && canUndoForDocumentView(*documentView_);
    case VXCommand::Redo:
        return editingEnabled() && canRedoForDocumentView(*documentView_);
    // With cells selected the answer is settled by the table alone; the text editor is asked only
    // when no table selection exists.
    case VXCommand::Cut:
        // Cut empties the selected cells; a table selected as one object is
        // only copied.
        if (VXTableEditor* table = aspectSelectedTableEditor(multipartEditor()))
            return editingEnabled() && table == multipartEditor()->tableEditor();
        return editor && editingEnabled() && editor->canCut();
    case VXCommand::Copy:
        // Copy does not ask whether editing is allowed, so text in a pane that cannot be edited
        // can still be copied.
        return aspectSelectedTableEditor(multipartEditor()) || (editor && editor->hasSelection());
    case VXCommand::Paste:
        // Paste always needs a text editor, even for a picture, so it is off while table cells are
        // selected.
        return editor && editingEnabled() && (generalPasteboardHasPastableText() || clipboardHoldsOnlyAPicture());
    case VXCommand::SelectAll:
        return editor != nullptr;
    case VXCommand::ListIncreaseLevel:
    case VXCommand::ListDecreaseLevel:
    case VXCommand::ListResetLevel: {
        // Off where no paragraph of the selection would change: the deepest
        // level raised, a paragraph in no list lowered or ended.
        VXListAttributesUIClient* lists = editingEnabled() ? getListAttributesEditor() : nullptr;
        // The three commands become steps of 1, -1 and 0, where 0 stands for leaving the list. The
        // client then answers for the whole selection at once.
        const int step = command == VXCommand::ListIncreaseLevel ? 1 : command == VXCommand::ListDecreaseLevel ? -1 : 0;
        return lists && lists->canChangeListLevel(step);
    }
    case VXCommand::AcceptChange:
    case VXCommand::RejectChange:
        // The changes the selection holds, or the one at the caret.
        return editingEnabled() && multipartEditor() && multipartEditor()->hasSelectedRevisions();
    case VXCommand::NextMisspelling:
        // The checker comes from the model's owner, so a document whose owner gives none has this
        // command switched off.
        return documentModel_ && multipartEditor() && spellCheckerForEditorController(nullptr);
    case VXCommand::DeleteAllComments:
        // This looks for comments in the main text, while the two commands below ask the model
        // whether it has any at all. Those only move the selection, so they do not need editing to
        // be allowed.
        return editingEnabled() && multipartEditor() && documentModel_ && probeForAnnotations(documentModel_->mainTextString());
    case VXCommand::GoToNextComment:
    case VXCommand::GoToPreviousComment:
        return editorController_ && documentModel_ && documentModel_->hasAnnotations();
    case VXCommand::NextChange:
    case VXCommand::PreviousChange:
        // While changes are tracked or tracking is paused.
        return multipartEditor() && documentModel_ && documentModel_->trackChangesMode() != 0;
    default:
        return false;
    }
}

bool VXDocumentAspect::performEditCommand(VXCommand command)
{
    // performAction arrives here without any check of its own, so the command is validated on
    // every run and not only when a menu shows it.
    if (!validateEditCommand(command))
        return false;
    // The owner hears of the action after validation and before anything changes; a refused
    // command never reaches it.
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    switch (command) {
    case VXCommand::Undo:
        undoForDocumentView(*documentView_);
        return true;
    case VXCommand::Redo:
        redoForDocumentView(*documentView_);
        return true;
    case VXCommand::SelectAll:
        // The editor is used without a test because validation has just found it.
        currentTextEditor()->selectAll();
        return true;
    case VXCommand::Cut:
    case VXCommand::Copy:
    case VXCommand::Paste:
        return performPasteboardCommand(command);
    case VXCommand::ListIncreaseLevel:
        getListAttributesEditor()->incrementListLevel();
        return true;
    case VXCommand::ListDecreaseLevel:
        getListAttributesEditor()->decrementListLevel();
        return true;
    case VXCommand::ListResetLevel:
        getListAttributesEditor()->resetListLevelToLevelZero();
        return true;
    case VXCommand::AcceptChange:
    case VXCommand::RejectChange: {
        // One undo step, whatever the selection holds.
        VXUndoManager* undo = documentModel_ ? documentModel_->undoManager() : nullptr;
        // The groups are closed on both sides of the change: before it, so that earlier typing
        // does not join the step, and after it, so that later typing does not.
        if (undo)
            undo->closeAllOpenGroups();
        multipartEditor()->acceptOrRejectSelectedRevisions(command == VXCommand::AcceptChange);
        if (undo)
            undo->closeAllOpenGroups();
        return true;
    }
    case VXCommand::NextMisspelling:
        return nextMisspelling();
    case VXCommand::DeleteAllComments: {
        // Cancelling also returns true, since the result says that the command was dealt with and
        // not that any comment was deleted.
        if (!confirmDeletingComments())
            return true;
        // From inside a comment's text the caret steps out first: the
        // comment it stands in goes too.
        if (pf::Ref<VXDocumentTextRange> current = multipartEditor()->currentDocumentTextRange();
            current && current->inlineType() == kILT_Annotation)
            multipartEditor()->selectDocumentTextRangeScroll(current->locationBySteppingOutOfInline()->startLocation().get(), 0);
        // Every comment of the selection (or of the document) goes in one
        // undo step, and comes back whole with it.
        VXUndoManager* undo = documentModel_ ? documentModel_->undoManager() : nullptr;
        if (undo)
            undo->closeAllOpenGroups();
        // The editor chooses between the selection and the whole document by itself. The
        // confirmation was worded by the same distinction, so the two must be changed together.
        multipartEditor()->deleteAllOrSelectedAnnotations();
        if (undo)
            undo->closeAllOpenGroups();
        return true;
    }
    case VXCommand::GoToNextComment:
    case VXCommand::GoToPreviousComment:
        // This argument means backward, so it is true for the previous comment. The walk through
        // the changes below takes the opposite sense, forward, and gets true for the next one.
        editorController_->gotoNextAnnotation(command == VXCommand::GoToPreviousComment);
        return true;
    case VXCommand::NextChange:
    case VXCommand::PreviousChange:
        // The changes of the author whose markup shows, or everyone's.
        if (!jupmToNextRevisionOfAuthor(documentModel_->visibleChangeAuthor(), command == VXCommand::NextChange))
            pf::ui::Application::beep();
        return true;
    default:
        return false;
    }
}

bool VXDocumentAspect::confirmDeletingComments()
{
    // The editor is fetched only to learn whether something is selected, so a pane with no current
    // text editor is asked about all comments.
    VXTextEditor* editor = currentTextEditor();
    pf::Ref<VXDocumentTextRange> current = multipartEditor() ? multipartEditor()->currentDocumentTextRange() : nullptr;
    // A selection in a comment's own text deletes every comment.
    const bool inComment = current && current->inlineType() == kILT_Annotation;
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Warning;
    // The question has to match what will be deleted. From inside a comment performEditCommand
    // moves to a plain caret first, which leaves no selection, so the wording for all comments is
    // used there even if words of the comment are selected.
    if (editor && editor->hasSelection() && !inComment) {
        alert.messageText = QStringLiteral("Are you sure you want to delete comments in selection?");
        alert.informativeText = QStringLiteral("Clicking \"Delete Comments\" will delete all the comments in the selection.");
        // The deleting button has to stay first in both lists, because only the answer 0 counts as
        // consent.
        alert.buttons = {QStringLiteral("Delete Comments"), QStringLiteral("Cancel")};
    } else {
        alert.messageText = QStringLiteral("Are you sure you want to delete all Comments?");
        alert.informativeText = QStringLiteral("Click Delete All Comments to delete all the comments from the document \"%1\"")
                                    .arg(owner_ ? owner_->documentDisplayNameForDocumentAspect(*this) : QString());
        alert.buttons = {QStringLiteral("Delete All Comments"), QStringLiteral("Cancel")};
    }
    // Escape, like Cancel, deletes nothing.
    return alert.runModal(documentView_ ? documentView_->window() : nullptr) == 0;
}

bool VXDocumentAspect::performPasteboardCommand(VXCommand command)
{
    VXTextEditor* editor = currentTextEditor();
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::generalPasteboard();
    // A table selection is tried before the text editor. Only Copy and Cut are handled in this
    // branch; Paste falls through to the text editor's test below.
    if (VXTableEditor* table = aspectSelectedTableEditor(multipartEditor()); table && pasteboard) {
        // The wrapper puts the cells on the general pasteboard and lives only for this call.
        VXTableCellPasteboardOverPasteboard cells(pasteboard.get());
        if (command == VXCommand::Copy) {
            table->copyToPasteboardPlainTextOnly(&cells, false);
            return true;
        }
        if (command == VXCommand::Cut) {
            // Triggers are held off while the cells are emptied. They must be turned on again on
            // every way out, so nothing may return between the two calls.
            multipartEditor()->disableTriggers();
            table->cutToPasteboard(&cells);
            multipartEditor()->enableTriggers();
            return true;
        }
    }
    if (!editor || !pasteboard)
        return false;
    if (command == VXCommand::Copy) {
        editor->copyToPasteboard(pasteboard.get());
        return true;
    }
    if (command == VXCommand::Cut) {
        editor->cutToPasteboard(pasteboard.get());
        return true;
    }
    // The picture is tested first because validation lets Paste through for either kind of
    // content, and a clipboard with only a picture has nothing for the text paste below.
    if (clipboardHoldsOnlyAPicture())
        return pastePictureFromClipboard();
    return editor->pasteFromPasteboardSelect(pasteboard.get(), false);
}

bool VXDocumentAspect::validateChainedCommandForDocumentView(VXCommand command, VXTextDocumentView&)
{
    // The commands with a test of their own come first; the rest go to validateEditCommand, which
    // answers false for any it does not know. A command added to
    // performChainedCommandForDocumentView needs its test here as well, or it would be judged by
    // that default.
    if (command == VXCommand::CreateSnippetFromSelection)
        return canCreateSnippetFromSelection();
    if (command == VXCommand::InsertTable)
        return validateInsertTable();
    if (command == VXCommand::InsertHyperlink)
        return validateInsertHyperlink();
    if (command == VXCommand::AddComment)
        return validateAddComment();
    if (command == VXCommand::InsertImage || command == VXCommand::InsertPicture)
        return validateInsertPicture();
    if (command == VXCommand::InsertEquation)
        return validateInsertEquation();
    if (command == VXCommand::ConfigureNotes)
        return canConfigureNotes();
    if (command == VXCommand::EditAutotitleConfiguration)
        return canEditAutotitleConfiguration();
    if (command == VXCommand::InsertIndexMark || command == VXCommand::NewIndexRecord
        || command == VXCommand::NewIndexRecordAndMark)
        return validateIndexCommand(command);
    return validateEditCommand(command);
}

bool VXDocumentAspect::performChainedCommandForDocumentView(VXCommand command, VXTextDocumentView&)
{
    // The table sheet and the link panel run loops of their own: each opens
    // once the menu has closed, if the pane is still there.
    if (command == VXCommand::InsertTable || command == VXCommand::InsertHyperlink || command == VXCommand::InsertImage
        || command == VXCommand::InsertPicture) {
        // The closure holds the pane's bare pointer beside a weak pointer to alive_, which expires
        // with the pane, so the pane is touched only after that test. The true below is returned
        // before anything opens and says nothing about whether an insertion followed.
        pf::ui::Application::shared()->performLater([this, command, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.expired())
                return;
            if (command == VXCommand::InsertTable)
                performInsertTable();
            else if (command == VXCommand::InsertHyperlink)
                performInsertHyperlink();
            else
                performInsertPicture();
        });
        return true;
    }
    // Unlike the sheets above, the comment and the equation are handled at once and return their
    // own results.
    if (command == VXCommand::AddComment)
        return performAddComment();
    if (command == VXCommand::InsertEquation)
        return performInsertEquation();
    if (command == VXCommand::ConfigureNotes) {
        configureNotes();
        return true;
    }
    if (command == VXCommand::EditAutotitleConfiguration) {
        editAutotitleConfiguration();
        return true;
    }
    if (command == VXCommand::InsertIndexMark || command == VXCommand::NewIndexRecord
        || command == VXCommand::NewIndexRecordAndMark) {
        // After the menu has closed: the mark's popover takes the keyboard.
        pf::ui::Application::shared()->performLater([this, command, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired())
                performIndexCommand(command);
        });
        return true;
    }
    return performPaneCommand(command);
}

bool VXDocumentAspect::respondsToAction(const QString& action) const
{
    // An unknown name gives no command. The comparison below is then simply false, and the last
    // line tests for a value before reading it.
    const std::optional<VXCommand> command = VXCommandNamed(action);
    if (command == VXCommand::CreateSnippetFromSelection)
        return canCreateSnippetFromSelection();
    return command && paneEditCommand(*command);
}

bool VXDocumentAspect::performAction(const QString& action)
{
    // There is no check against paneEditCommand here; a command the pane does not handle is
    // refused by the validation in performEditCommand.
    const std::optional<VXCommand> command = VXCommandNamed(action);
    return command && performPaneCommand(*command);
}

bool VXDocumentAspect::performPaneCommand(VXCommand command)
{
    // The snippet command has to be taken out first, because validateEditCommand does not know it
    // and would refuse it.
    if (command == VXCommand::CreateSnippetFromSelection)
        return createSnippetFromSelection();
    return performEditCommand(command);
}

namespace {

VXDocumentAspect::SnippetFromTextHandler& snippetFromTextHandler()
{
    // All panes share this one handler. While it is empty, canCreateSnippetFromSelection answers
    // false and the command is off everywhere.
    static VXDocumentAspect::SnippetFromTextHandler handler;
    return handler;
}

} // namespace

void VXDocumentAspect::setSnippetFromTextHandler(SnippetFromTextHandler handler)
{
    snippetFromTextHandler() = std::move(handler);
}

QString VXDocumentAspect::flattenedSnippetText(const QString& text)
{
    QString flat;
    // No character grows into more than one, so the input's length is room enough for the result.
    flat.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The test for breaks must come before the test for control characters: the line feed
        // (0x0A) and the carriage return (0x0D) are below 0x20 and would otherwise be dropped,
        // running lines together.
        if (VXUDBCharacterIsParagraphBreak(u) || u == 0x2029 || u == 0x2028 || u == u'\n' || u == u'\r')
            flat.append(QLatin1Char('\n'));
        else if (u == 0xFFFC || (u >= 0xE000 && u <= 0xF8FF) || (u < 0x20 && u != u'\t'))
            continue;
        else
            flat.append(c);
    }
    // White space inside the text stays as it is; only the two ends are trimmed.
    return flat.trimmed();
}

bool VXDocumentAspect::canCreateSnippetFromSelection() const
{
    const VXTextEditor* editor = currentTextEditor();
    // The editor can be used freely in createSnippetFromSelection because this test has found it,
    // its string and a selection of at least one character.
    return snippetFromTextHandler() && editor && editor->stringModel() && editor->selectedRange().length > 0;
}

bool VXDocumentAspect::createSnippetFromSelection()
{
    if (!canCreateSnippetFromSelection())
        return false;
    const VXTextEditor* editor = currentTextEditor();
    // The text is copied now, while the selection is known to be the one the command was given
    // for.
    const QString text = flattenedSnippetText(editor->stringModel()->substringWithRange(editor->selectedRange()));
    // The handler shows a window: it runs once the menu has closed.
    const SnippetFromTextHandler handler = snippetFromTextHandler();
    // The closure owns its copies of the handler and the text and does not touch the pane, so it
    // needs no alive test and still works if the pane has closed.
    pf::ui::Application::shared()->performLater([handler, text] { handler(text); });
    return true;
}

void VXDocumentAspect::setIsFocused(bool focused)
{
    if (VXTextEditor* editor = currentTextEditor())
        editor->setIsFocused(focused);
}

// ---- undo through the document ----

bool VXDocumentAspect::canUndoForDocumentView(VXTextDocumentView&)
{
    VXPlatformUndoManager* undo = aspectUndoManager(documentModel_);
    // Whether undo is possible is read straight from the model's manager, while
    // undoForDocumentView leaves the undoing itself to the owner.
    return undo && undo->canUndo();
}

bool VXDocumentAspect::canRedoForDocumentView(VXTextDocumentView&)
{
    VXPlatformUndoManager* undo = aspectUndoManager(documentModel_);
    return undo && undo->canRedo();
}

void VXDocumentAspect::undoForDocumentView(VXTextDocumentView&)
{
    // The owner does the undoing, so a pane without one does nothing here even if the model has a
    // step to undo.
    if (owner_)
        owner_->undoForDocumentAspect(*this);
}

void VXDocumentAspect::redoForDocumentView(VXTextDocumentView&)
{
    if (owner_)
        owner_->redoForDocumentAspect(*this);
}

void VXDocumentAspect::cancelOperationForDocumentView(VXTextDocumentView&)
{
    if (owner_)
        owner_->cancelForDocumentAspect(*this);
}

// ---- focus ----

void VXDocumentAspect::textViewBecameFirstResponder(VXTextDocumentView&)
{
    // Only a view in the key window gives its editor focus. The pane becomes the current one below
    // in either case.
    if (documentView_ && documentView_->window() && documentView_->window()->isKeyWindow())
        setIsFocused(true);
    if (owner_)
        owner_->aspectDidBecameCurrent(*this);
}

// Only the editor's focus is taken away; the pane stays the current one until resignCurrentAspect
// is called.
void VXDocumentAspect::textViewResignedFirstResponder(VXTextDocumentView&) { setIsFocused(false); }

pf::Ref<VXDocumentTextRange> VXDocumentAspect::currentDocumentTextRangeForPageView(VXPageView&)
{
    VXMultipartEditor* editor = multipartEditor();
    return editor ? editor->currentDocumentTextRange() : nullptr;
}

void VXDocumentAspect::selectAnnotationLocation(const VXAnnotationLocation* location)
{
    VXMultipartEditor* editor = multipartEditor();
    if (!editor || !location || !location->documentTextRange())
        return;
    // The place is selected first and the keyboard taken afterwards, so the view receives it with
    // the new selection already in position. A location without a text range changes nothing.
    editor->selectDocumentTextRangeScroll(location->documentTextRange(), 1);
    if (documentView_)
        documentView_->makeFirstResponder();
}

void VXDocumentAspect::acceptAnnotationLocation(const VXAnnotationLocation* location)
{
    // Pending changes are flushed first, so the model has them before it alters the text for this
    // change. Rejecting keeps the same order.
    if (VXMultipartEditor* editor = multipartEditor())
        editor->flushPendingChanges();
    if (documentModel_ && location)
        documentModel_->acceptAnnotationLocation(location);
}

void VXDocumentAspect::rejectAnnotationLocation(const VXAnnotationLocation* location)
{
    if (VXMultipartEditor* editor = multipartEditor())
        editor->flushPendingChanges();
    if (documentModel_ && location)
        documentModel_->rejectAnnotationLocation(location);
}

pf::Ref<pf::AttributedString> VXDocumentAspect::getOverridingAnnotation(uint64_t* annotationID)
{
    if (!documentModel_)
        return nullptr;
    // The identifier is written whether or not there is overriding text, so the caller has to go
    // by the returned string. Without a model the caller's variable is left as it was.
    if (annotationID)
        *annotationID = documentModel_->annotationOverrideID();
    VXString* text = documentModel_->annotationOverrideTextWrapper();
    return text ? pf::Ref<pf::AttributedString>(text->attributedString()) : nullptr;
}

void VXDocumentAspect::becomeCurrentAspect()
{
    if (documentView_)
        documentView_->adjustObjectOverlay();
    // Every client registered here is resigned in resignCurrentAspect. A palette added to one list
    // must be added to the other, or it would not be told when this pane stops being the front
    // one.
    VXStatisticsPalette::sharedPalette().registerFrontClient(this);
    VXMarkingsPalette::sharedPalette().registerFrontMarkerNavigationClient(this);
    VXNoteManager::sharedManager().registerFrontClient(this);
    VXAutotitlePalette::sharedPalette().registerFrontClient(this);
    VXCrossReferencePalette::sharedPalette().registerFrontClient(this);
}

void VXDocumentAspect::resignCurrentAspect()
{
    if (documentView_)
        documentView_->adjustObjectOverlay();
    VXStatisticsPalette::sharedPalette().resignFrontClient(this);
    VXMarkingsPalette::sharedPalette().resignFrontMarkerNavigationClient(this);
    VXNoteManager::sharedManager().resignFrontClient(this);
    VXAutotitlePalette::sharedPalette().resignFrontClient(this);
    VXCrossReferencePalette::sharedPalette().resignFrontClient(this);
}

bool VXDocumentAspect::documentViewShouldDisplayEditingOverlays(VXTextDocumentView&)
{
    // A pane with no owner has no rival for being current, so it shows its overlays.
    return !owner_ || owner_->documentAspectIsCurrent(*this);
}

bool VXDocumentAspect::pageShouldDisplayHooterEditingUI(VXPageView&)
{
    // Being current is not enough here: the page's editing controls also need editing to be
    // allowed, unlike the overlays above.
    return editingEnabled() && (!owner_ || owner_->documentAspectIsCurrent(*this));
}

void VXDocumentAspect::setHooterOverrideHeightAutoHeight(double height, bool autoHeight)
{
    if (documentModel_)
        documentModel_->setHooterOverrideHeightAutoHeight(height, autoHeight);
}

void VXDocumentAspect::acceptHooter()
{
    if (VXEditorController* controller = editorController())
        controller->acceptHooter();
}

void VXDocumentAspect::rejectHooter()
{
    if (VXEditorController* controller = editorController())
        controller->rejectHooter();
}

// ---- the editor controller's owner ----

void VXDocumentAspect::beNotifiedOfChangeOfTypeObjectEditorController(int32_t type, pf::Object*, VXEditorController*)
{
    switch (type) {
    case VXEditorControllerChangeStatus:
        adjustStatusWithOptions(0);
        break;
    // Only a redraw is asked for while the old editor is going; the status is adjusted when the
    // new one is reported by the next case.
    case VXEditorControllerChangeWillStopEditor:
        if (documentView_)
            documentView_->setNeedsDisplay();
        break;
    case VXEditorControllerChangeEditor:
        adjustStatusWithOptions(1);
        if (documentView_) {
            documentView_->setNeedsDisplay();
            documentView_->accessibility().editorChanged();
        }
        break;
    // Nothing is done while the selection is still moving; the indicator, the menus and the panes
    // beside the text catch up once in the next case.
    case VXEditorControllerChangeSelectionChanging:
        break;
    case VXEditorControllerChangeSelectionChanged:
        // The page indicator and the menus follow the selection; a
        // composition left outside it is given up.
        if (owner_) {
            owner_->updatePageIndicatorForDocumentAspect(*this);
            owner_->selectionDidChangeForDocumentAspect(*this);
        }
        // The equation panel never answers into a place the person left.
        VXEquationPanel::sharedPanel().clientSelectionChanged(this);
        if (documentView_) {
            documentView_->validateMarkedText();
            documentView_->refreshAnnotationPaneSelection();
        }
        break;
    default:
        break;
    }
}

void VXDocumentAspect::makeFirstResponderForEditorController(VXEditorController*)
{
    // The handler is called from here whenever the view accepts the keyboard, so the editor's
    // focus and the current pane are brought up to date without relying on a notice from the view.
    if (documentView_ && documentView_->makeFirstResponder())
        textViewBecameFirstResponder(*documentView_);
}

QString VXDocumentAspect::identifierForEditorController(VXEditorController*)
{
    // The pane's index in decimal digits, so the pane with index 2 is known to the controller as
    // "2".
    return QString::number(aspectIndex_);
}

bool VXDocumentAspect::editorControllerWillSwitchToDocumentTextRange(VXEditorController*,
                                                                     const VXDocumentTextRange* range)
{
    // With no owner the answer is false.
    return owner_ && owner_->documentAspectWillSwitchToDocumentTextRange(*this, range);
}

bool VXDocumentAspect::shouldFocusEditorAfterSwitchForEditorController(VXEditorController*)
{
    return documentIsFocused();
}

bool VXDocumentAspect::nextMisspelling()
{
    VXMultipartEditor* editor = multipartEditor();
    VXSpellChecker* checker = spellCheckerForEditorController(nullptr);
    if (!editor || !checker || !documentModel_)
        return false;
    // The search begins at the end of the selection, so a misspelled word that was just found and
    // is still selected is not found again.
    pf::Ref<VXDocumentTextRange> current = editor->currentDocumentTextRange();
    pf::Ref<VXDocumentTextRange> start = current ? current->endLocation() : nullptr;
    // After a search that found nothing from here, and from a header or a
    // footer (which the walk does not enter), the search starts at the top.
    const bool again = current && lastFailedSpellingScanRange_
                       && current->isEqualToDocumentTextRange(lastFailedSpellingScanRange_.get());
    // The order of these tests matters: without a current range there is no start either, so the
    // first test is true and the last one never reads a missing range.
    if (!start || again || (current->documentPart() && current->documentPart()->isHooterType()))
        start = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(),
                                                                               VXTextLocationMakePlain(0));
    // The failed place is used up here and set again only by a new failure. With the caret at 50
    // and nothing wrong after it, the first search beeps and remembers 50; a second one from the
    // same place starts at 0.
    lastFailedSpellingScanRange_ = nullptr;
    pf::Ref<VXDocumentTextRange> found = documentModel_->findNextMisspelledWordStartAtSpellChecker(start.get(), checker);
    // Stored even when it is null, because selectNextMisspelledWord and correctSpelling both use
    // it to tell whether a word was found.
    lastMisspelledWordRange_ = found;
    if (!found) {
        // Nothing left: the next search starts from the top.
        lastFailedSpellingScanRange_ = current;
        pf::ui::Application::beep();
        // A search without a result still counts as done: false is kept for a missing editor,
        // checker or model.
        return true;
    }
    editor->selectDocumentTextRangeScroll(found.get(), 2);
    return true;
}

QString VXDocumentAspect::selectNextMisspelledWord()
{
    // A true result alone does not mean that a word was found, so the stored range is tested too.
    // The empty string stands for both kinds of failure.
    if (!nextMisspelling() || !lastMisspelledWordRange_)
        return QString();
    VXTextEditor* text = multipartEditor() ? multipartEditor()->currentEditor() : nullptr;
    return text ? text->getStringOfRange(text->selectedRange()) : QString();
}

namespace {

// The spelling language of the text at the selection's start; empty where
// the text has none.
QString selectionSpellingLanguage(VXTextEditor& text)
{
    // A single character decides: for a selection of seven characters at 40 the language is read
    // from the range at 40 with length 1. A bare caret reads nothing and gives the empty string.
    VXString* string = text.stringModel();
    VXTextLanguage* language = nullptr;
    if (string && text.selectedRange().length > 0)
        getLanguageRangeInRange(string->attributedString(), pf::makeRange(text.selectedRange().location, 1),
                                &language);
    return language ? language->spellingLanguage() : QString();
}

} // namespace

std::optional<QStringList> VXDocumentAspect::guessesForSelectedWord()
{
    VXTextEditor* text = multipartEditor() ? multipartEditor()->currentEditor() : nullptr;
    VXSpellChecker* checker = spellCheckerForEditorController(nullptr);
    // No value means that the selection is not one misspelled word, or that it cannot be checked.
    // An empty list, returned below, means that it is such a word but its text has no spelling
    // language to guess in.
    if (!text || !checker || !text->stringModel() || !text->selectionIsSingleMissplelledWord())
        return std::nullopt;
    const QString language = selectionSpellingLanguage(*text);
    if (language.isEmpty())
        return QStringList();
    // The selected range is counted in the editor's own string, so the checker is given that same
    // string.
    return checker->guessesForWordRangeInStringLanguage(text->selectedRange(), text->stringModel()->getString(),
                                                        language);
}

bool VXDocumentAspect::correctSpelling(const QString& correction)
{
    VXMultipartEditor* editor = multipartEditor();
    VXTextEditor* text = editor ? editor->currentEditor() : nullptr;
    pf::Ref<VXDocumentTextRange> current = editor ? editor->currentDocumentTextRange() : nullptr;
    // The correction is meant for the word the last search found, so the present selection must
    // equal that range exactly. A caret merely inside the word does not count.
    const bool stillSelected = text && current && lastMisspelledWordRange_ &&
                               current->isEqualToDocumentTextRange(lastMisspelledWordRange_.get());
    if (!stillSelected || !editingEnabled()) {
        // The person moved on: the word found is no longer the one to change.
        lastMisspelledWordRange_ = nullptr;
        pf::ui::Application::beep();
        return false;
    }
    text->replaceSelectionWithString(correction);
    // The range is forgotten after one replacement, so a second correction without a new search
    // beeps and does not overwrite what was just put in.
    lastMisspelledWordRange_ = nullptr;
    return true;
}

void VXDocumentAspect::ignoreSpelling(const QString& word)
{
    // The document checks its text again on the list's notice.
    if (VXSpellChecker* checker = spellCheckerForEditorController(nullptr))
        checker->ignoreWord(word);
}

bool VXDocumentAspect::learnSpelling(const QString& word)
{
    VXTextEditor* text = multipartEditor() ? multipartEditor()->currentEditor() : nullptr;
    VXSpellChecker* checker = spellCheckerForEditorController(nullptr);
    if (!checker || word.isEmpty())
        return false;
    // The selected word is learned in its text's language; the document
    // checks its text again on the learned words' notice.
    const bool selected = text && text->getStringOfRange(text->selectedRange()) == word;
    // A word that is not the selected text goes without a language, since the language at the
    // selection tells nothing about it. The text pointer is read only when it was found, as
    // selected is false otherwise.
    return checker->learnWordLanguage(word, selected ? selectionSpellingLanguage(*text) : QString());
}

namespace {

// The pane's pages as the change walk reads them: each drawn page and the
// comments and changes of a text range.
class PaneAnnotationPages : public VXAnnotationLocationEnumeratorOwner {
public:
    // Only references are held here, so an object of this class must not outlive the view or the
    // model. jupmToNextRevisionOfAuthor keeps it on its stack for a single walk.
    PaneAnnotationPages(VXTextDocumentView& view, VXTarsinDocumentModel& model) : view_(view), model_(model) {}
    VXTextShowingPage* renderedPageWithIndex(uint64_t index) override
    {
        // The index is compared with the page count before the view is asked. A page without a
        // view gives null.
        const VXPageView* page = index < view_.pageCount() ? view_.getPageViewWithIndex(index) : nullptr;
        return page ? page->documentPageRendering() : nullptr;
    }
    uint64_t renderedPageCount() override { return view_.pageCount(); }
    std::vector<pf::Ref<VXAnnotationLocation>> collectAnnotationLocationsForDocumentTextRange(
        const VXDocumentTextRange* range) override
    {
        return model_.collectAnnotationLocationsForDocumentTextRange(range);
    }

private:
    VXTextDocumentView& view_;
    VXTarsinDocumentModel& model_;
};

// A change of the author, or of anyone when none is given; comments are
// passed over.
bool changeOfAuthor(const VXAnnotationLocation* location, const VXChangeAuthor* author)
{
    // A change without a text range is passed over as well, because selectAnnotationLocation could
    // not select it.
    if (!location || location->locationType() != VXAnnotationLocationTypeRevision || !location->documentTextRange())
        return false;
    // A change that carries no author matches only when no particular author is asked for.
    return !author || (location->changeAuthor() && location->changeAuthor()->isEqual(author));
}

} // namespace

bool VXDocumentAspect::jupmToNextRevisionOfAuthor(VXChangeAuthor* author, bool forward)
{
    VXMultipartEditor* editor = multipartEditor();
    if (!editor || !documentModel_ || !documentView_ || documentView_->pageCount() == 0)
        return false;
    // Pending changes go in before any place is read, so the selection, the pages and the
    // collected changes are compared in the same state of the text.
    editor->flushPendingChanges();
    pf::Ref<VXDocumentTextRange> current = editor->currentDocumentTextRange();
    // Where the selection stands among the bubbles of its page.
    uint64_t pageIndex = documentView_->getVisiblePageIndex();
    // These starting values hold when the selection has no laid-out page: the walk then begins at
    // the first bubble of the page in view, and placed stays false.
    uint64_t indexInPage = 0;
    bool exact = false;
    bool placed = false;
    if (current) {
        pf::Ref<VXTextFrameAccessorProvider> provider = textFrameAccessorProviderForLocation(current.get());
        auto* imp = dynamic_cast<VXTextFrameAccessorProviderImp*>(provider.get());
        if (auto* page = dynamic_cast<VXPageView*>(imp ? imp->pageViewForLocation(current.get()) : nullptr)) {
            pageIndex = page->pageIndex();
            // Suppose the page has bubbles 0, 1 and 2. A caret between the first two gives index 1
            // with exact false, so going forward bubble 1 itself is the answer. If bubble 1 is
            // already selected, exact is true and the walk must begin after it.
            indexInPage = page->indexOfAnnotationLocationCorrespondingToDocumentTextRangeExactMatch(current.get(), &exact);
            placed = true;
        }
    }
    // The walk needs an existing page to start from, so an index outside the pages falls back to
    // the first.
    if (pageIndex >= documentView_->pageCount())
        pageIndex = 0;
    // Declared before the walk that is given its address, so it is destroyed after it.
    PaneAnnotationPages pages(*documentView_, *documentModel_);
    // The bubble at the index is the first after the selection: forward it
    // comes first unless it is the selected change itself; backward it
    // comes last, once the walk has gone round.
    const bool supplyFirst = forward && !exact;
    // A selection with no place on a page counts as standing before the starting bubble, so that
    // bubble is supplied in either direction.
    pf::Ref<VXAnnotationLocationEnumerator> walk =
        VXAnnotationLocationEnumerator::annotationEnumeratorWithOwnerPageIndexIndexInPageForwardSupplyFirstItem(
            &pages, pageIndex, int64_t(indexInPage), forward, supplyFirst || !placed);
    pf::Ref<VXAnnotationLocation> found;
    // The loop goes on past comments and other authors' changes until one fits or the walk runs
    // out.
    while (VXAnnotationLocation* next = walk->nextAnnotation())
        if (changeOfAuthor(next, author)) {
            found = next;
            break;
        }
    // Going backward from a caret, the walk was told to leave out the bubble at the index, which
    // stands after the caret. If nothing else fitted, a second walk supplies just that one, so a
    // sole change after the caret is still reached. With an exact match that bubble is the
    // selected change, and there is nothing new to go to.
    if (!found && !forward && !exact && placed) {
        pf::Ref<VXAnnotationLocationEnumerator> last =
            VXAnnotationLocationEnumerator::annotationEnumeratorWithOwnerPageIndexIndexInPageForwardSupplyFirstItem(
                &pages, pageIndex, int64_t(indexInPage), true, true);
        if (VXAnnotationLocation* after = last->nextAnnotation(); changeOfAuthor(after, author))
            found = after;
    }
    if (!found)
        return false;
    selectAnnotationLocation(found.get());
    return true;
}

void VXDocumentAspect::renderSpellingMarksAgain()
{
    const pf::AttributedString* text = documentModel_ ? documentModel_->mainTextString() : nullptr;
    // The empty range at 0 serves only to obtain a provider for the main text; the renderer itself
    // is given the whole text from 0 to its length.
    pf::Ref<VXTextFrameAccessorProvider> provider =
        text ? textFrameAccessorProviderForLocation(VXDocumentTextRange::plainRange(pf::makeRange(0, 0)).get()) : nullptr;
    if (provider) {
        pf::Ref<VXSpellingMarkRenderer> renderer = VXSpellingMarkRenderer::initWithTextFrameAccessorProviderTextRange(
            provider.get(), text, pf::makeRange(0, text->length()));
        // The old marks go first; in the other order the new ones would be wiped out with them.
        renderer->removeRenderingAndInvalidate();
        renderer->renderMarks();
    }
    // The pages are drawn again even if no provider was found, as this step depends on the view
    // alone.
    if (documentView_)
        documentView_->renderPagesAgainFromPlans();
}

VXSpellChecker* VXDocumentAspect::spellCheckerForEditorController(VXEditorController*)
{
    // The controller argument is not used, which is why the pane's own methods pass null. The
    // checker belongs to the document, so all panes asking for the same model go to the same
    // owner.
    VXTarsinDocumentModelOwner* document = documentModel_ ? documentModel_->owner() : nullptr;
    return document ? document->spellCheckerForDocumentModel(documentModel_) : nullptr;
}

VXEditUIProvider* VXDocumentAspect::editUIProviderForEditorController(VXEditorController*)
{
    return VXEditUIProvider::applicationProvider();
}

VXSnippetExpander* VXDocumentAspect::snippetExpanderForEditorController(VXEditorController*)
{
    VXTarsinDocumentModelOwner* document = documentModel_ ? documentModel_->owner() : nullptr;
    return document ? document->snippetExpanderForDocumentModel(documentModel_) : nullptr;
}

pf::Ref<VXTextFrameAccessorProvider> VXDocumentAspect::textFrameAccessorProviderForLocationForEditorController(
    const VXDocumentTextRange* location, VXEditorController*)
{
    return textFrameAccessorProviderForLocation(location);
}

VXRenderedPageContainer* VXDocumentAspect::renderedPageContainerForEditorController(VXEditorController*)
{
    if (!documentView_)
        return nullptr;
    // Made on the first request and kept by the pane, so the controller gets the same object each
    // time and must not delete it. It is bound to the view that was present at that first request.
    if (!pageContainer_)
        pageContainer_ = std::make_unique<VXDocumentViewPageContainer>(*documentView_);
    return pageContainer_.get();
}

// ---- the rendering accessor ----

pf::Ref<VXTextFrameAccessorProvider> VXDocumentAspect::textFrameAccessorProviderForLocation(
    const VXDocumentTextRange* location)
{
    // Null here is an ordinary answer. The callers pass the result through a dynamic_cast, which
    // turns null into null, and so treat a missing view like a place that is not laid out.
    if (!documentView_ || !location)
        return nullptr;
    return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(documentView_, documentModel_,
                                                                                    location);
}

VXTextShowingPage* VXDocumentAspect::renderedPageAtDocumentLocation(const VXDocumentTextRange* location)
{
    pf::Ref<VXTextFrameAccessorProvider> provider = textFrameAccessorProviderForLocation(location);
    auto* imp = dynamic_cast<VXTextFrameAccessorProviderImp*>(provider.get());
    // Each step may fail, from the provider to the frame at the location, and any failure gives a
    // null page.
    pf::Ref<VXTextFrameAccessorImp> frame = imp ? imp->textFrameAccessorAtLocation(location) : nullptr;
    return frame ? frame->enclosingRenderedPage() : nullptr;
}

pf::Range VXDocumentAspect::textRangeOfPageAtIndex(uint64_t index)
{
    // Without a view the answer is the empty range at 0, which a caller cannot tell from an empty
    // page by the value alone.
    return documentView_ ? documentView_->textRangeOfPageAtIndex(index) : pf::makeRange(0, 0);
}

VXRenderingDelegate* VXDocumentAspect::renderingDelegate()
{
    if (!renderingDelegate_) {
        // A call that comes too early is logged and stores nothing, so a later one can still
        // succeed once the editor and the model exist. After that the same delegate is returned
        // every time, still tied to the model and the editor it was made with.
        if (!multipartEditor() || !documentModel_) {
            VXLog_imp(1, "%s called while editor or documentmodel are nil", "VXDocumentAspect::renderingDelegate");
            return nullptr;
        }
        renderingDelegate_ = VXMakePaneRenderingDelegate(documentModel_, multipartEditor());
    }
    return renderingDelegate_.get();
}
