// The window as the quick index panel's front document.
#include "window/container/VXTarsinDocumentWindow.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/index/VXIndexPaneViewController.h"
#include "window/index/VXQuickIndexPanel.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/Array.h"
#include "pf/ui/Application.h"

// Makes this window the one that the shared quick index panel works on, then shows the panel;
// registering first means the panel has its client by the time it appears. The panel then calls
// back into the methods below. Those that read or change text look up the current pane's editor or
// controller afresh on each call and keep nothing between calls, so the panel follows the person
// from pane to pane. The index comes from the index pane or the document model, and the pane is
// refreshed when the panel reports changed records.
void VXTarsinDocumentWindow::showQuickIndexPanel()
{
    VXQuickIndexPanel& panel = VXQuickIndexPanel::sharedPanel();
    panel.registerFrontClient(this);
    panel.showPanel();
}

// Empty when there is no current pane, or its editor has no text editor at the moment.
QString VXTarsinDocumentWindow::selectionStringForQuickIndexPanel()
{
    VXMultipartEditor* editor = currentAspect_ ? currentAspect_->multipartEditor() : nullptr;
    VXTextEditor* text = editor ? editor->currentEditor() : nullptr;
    return text ? text->getStringOfRange(text->selectedRange()) : QString();
}

VXTarsinDocumentModel* VXTarsinDocumentWindow::documentModelForQuickIndexPanel()
{
    return owner_ ? owner_->documentModelForWindow() : nullptr;
}

bool VXTarsinDocumentWindow::insertIndexMarkForQuickIndexPanel(const VXIndexMark* mark)
{
    VXMultipartEditor* editor = currentAspect_ ? currentAspect_->multipartEditor() : nullptr;
    VXTextEditor* text = editor ? editor->currentEditor() : nullptr;
    // A text editor is found only through the current pane, so testing it first makes the use of
    // currentAspect_ in the last test valid.
    if (!text || !mark || !currentAspect_->editingEnabled()) {
        pf::ui::Application::beep();
        return false;
    }
    // The selected words stay selected after the mark.
    const pf::Range selected = text->selectedRange();
    // The text gets the mark that indexMarkByMakingUnique returns, not the panel's own, which
    // stays const here.
    const pf::Range inserted = text->insertIndexMarkAtSelection(mark->indexMarkByMakingUnique().get());
    if (inserted.location == pf::NotFound)
        return false;
    // The mark takes one place in front of the words, so the selection moves on by one: 4
    // characters at 10 become 4 characters at 11. When nothing was inserted the method has already
    // returned, with the selection left alone.
    text->setSelectedRange(pf::makeRange(selected.location + 1, selected.length));
    return true;
}

// The range counts in the main text, so it is tied to the main column part whichever part the
// person is editing now.
void VXTarsinDocumentWindow::selectMainTextRangeForQuickIndexPanel(pf::Range range)
{
    VXMultipartEditor* editor = currentAspect_ ? currentAspect_->multipartEditor() : nullptr;
    if (!editor)
        return;
    editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakePlain(range.location), range.length))
            .get(),
        1);
}

VXFindAnswer VXTarsinDocumentWindow::findNextForQuickIndexPanel(const VXRegex& regex, VXMatchOptions options)
{
    VXEditorController* controller = currentAspect_ ? currentAspect_->editorController() : nullptr;
    if (!controller)
        return VXFindAnswer::NotFound;
    // The document's own find, so a failed search starts again from the top
    // and the find strip's Next goes on from the same place.
    return controller->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
        regex, nullptr, options, VXMatchLocationMainText | VXMatchLocationNotes, false, VXRegexWorkBudget{});
}

// The first of these that exists wins: the index pane's selection, the index whose key the model
// holds as selected, the document's first index, a newly made one. With keys 4, 7 and 9, a
// selected ID of 9 gives the third index and an unknown ID gives the one with key 4. Null is still
// possible, when the document has no index and the pane is missing or makes none.
VXIndex* VXTarsinDocumentWindow::currentIndexForQuickIndexPanel()
{
    VXTarsinDocumentModel* model = documentModelForQuickIndexPanel();
    pf::Array* indexes = model && model->textModel() ? model->textModel()->documentIndexes() : nullptr;
    if (indexPane_ && indexPane_->selectedDocumentIndex())
        return indexPane_->selectedDocumentIndex();
    VXIndex* first = nullptr;
    for (uint64_t i = 0; indexes && i < indexes->count(); ++i)
        if (auto* index = dynamic_cast<VXIndex*>(indexes->objectAtIndex(i))) {
            if (index->soupKey() == model->selectedDocumentIndexID())
                return index;
            if (!first)
                first = index;
        }
    // A document without an index gets one, as the index pane's new
    // record does.
    if (!first && indexPane_)
        if (pf::Ref<VXIndex> made = indexPane_->newDocumentIndex(false))
            return made.get();
    return first;
}

void VXTarsinDocumentWindow::indexRecordsChangedForQuickIndexPanel()
{
    if (indexPane_)
        indexPane_->refresh();
}
