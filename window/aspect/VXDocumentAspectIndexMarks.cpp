// The popover that edits an index mark in the page; what it gives goes to
// the document model as one undo step.

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/undo/VXUndoManager.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/textmodel/VXTextModel.h"
#include "text/locations/VXDocumentTextRange.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/indexes/VXIndex.h"
#include "structures/story/VXStoryPoint.h"
#include "window/index/VXEditIndexMarkPopover.h"
#include "window/index/VXIndexPaneViewController.h"
#include "text-editing/typing/VXTextEditor.h"
#include "window/pages/VXGhostInlinePickerPopover.h"
#include "window/pages/VXPageView.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/AttributedString.h"
#include "pf/ui/Application.h"

#include <algorithm>
#include <vector>

// Edits, finds and inserts index marks. An edit runs in a popover whose completion block writes
// the result back, and only if the aspect still lives and the mark is still in its place. The
// picker of hidden objects selects the chosen one and passes it to the matching editor. The Index
// commands pick a record, insert a mark for it and open that same popover. The popover members
// double as "one is open" flags, so they are set when a popover is shown and emptied first thing
// when it closes.
void VXDocumentAspect::editIndexMarkAtLocation(const VXDocumentTextRange* location)
{
    VXMultipartEditor* editor = multipartEditor();
    // A popover that is already open blocks a second one, so its pending edit is not dropped by
    // overwriting the member.
    if (!location || !editor || !documentModel_ || !documentModel_->textModel() || !editingEnabled() || indexMarkPopover_)
        return;
    pf::Ref<VXIndexMark> mark(pf::as<VXIndexMark>(documentModel_->inlineAtLocation(location).get()));
    if (!mark)
        return;
    pf::Ref<VXEditIndexMarkPopover> popover = VXEditIndexMarkPopover::create();
    popover->setDocumentIndexes(pf::Ref<pf::Array>(documentModel_->textModel()->documentIndexes()));
    popover->setIndexMark(mark);
    // The block runs long after this call returns, so it needs its own reference to the location;
    // the cast is there only to take one.
    const pf::Ref<VXDocumentTextRange> held(const_cast<VXDocumentTextRange*>(location));
    popover->setCompletionBlock([this, mark, held, alive = std::weak_ptr<bool>(alive_)](VXPopoverController&) {
        if (alive.expired() || !indexMarkPopover_)
            return;
        // Moving the member out empties it at once: a repeated completion call stops at the test
        // above, and a new mark can be edited from here on.
        pf::Ref<VXEditIndexMarkPopover> closed = std::move(indexMarkPopover_);
        // Freed after the current event: its own controls may be running.
        pf::ui::Application::shared()->performLater([closed] {});
        if (!closed->apply())
            return;
        const pf::Ref<VXIndexMark> edited = closed->resultMark();
        // A mark that comes back unchanged leaves no undo step and does not bother the owner.
        if (edited && edited->isDeeplyEqualIgnoreStyleIDs(mark.get(), false))
            return;
        // Only the same mark, still at its place, is replaced.
        const pf::Ref<pf::Object> found = documentModel_->inlineAtLocation(held.get());
        const auto* there = pf::as<VXIndexMark>(found.get());
        // The text may have been edited while the popover was up. The marks are compared by
        // identification and not by pointer, and a different object at that place ends the edit
        // with a beep.
        if (!there || there->uniqueIdentification() != mark->uniqueIdentification()) {
            VXInterfaceServices::shared().beep();
            return;
        }
        if (owner_)
            owner_->documentAspectWillPerformAction(*this);
        VXUndoManager* undo = documentModel_->undoManager();
        // Closing groups on both sides makes the replacement a step of its own, joined neither to
        // earlier typing nor to what follows.
        undo->closeAllOpenGroups();
        documentModel_->replaceIndexMarkAtLocationWithIndexMark(held.get(), edited.get());
        undo->closeAllOpenGroups();
    });
    indexMarkPopover_ = popover;
    // Scrolling comes before the anchor is asked for, so that the popover points at where the mark
    // stands after the scroll.
    editor->scrollToShowSelection(1);
    popover->showInParentRectInParent(documentView_, inlinePopoverAnchor());
}

// ---- the picker of hidden objects ----

namespace {

QString dapGhostTitle(VXTarsinDocumentModel& model, const VXDocumentTextRange* location)
{
    const pf::Ref<pf::Object> object = model.inlineAtLocation(location);
    if (auto* mark = pf::as<VXIndexMark>(object.get())) {
        QString name;
        const pf::Array* indexes = model.textModel() ? model.textModel()->documentIndexes() : nullptr;
        // Stops at the first index whose record for this mark has a non-empty name. The
        // end-of-text character 0x0003 is taken out, so a name stored as "Apple" plus that
        // character reads "Index Mark: Apple".
        for (uint64_t i = 0; indexes && i < indexes->count() && name.isEmpty(); ++i)
            if (auto* index = dynamic_cast<VXIndex*>(indexes->objectAtIndex(i)))
                if (auto record = pf::dynamicCast<VXIndexRecord>(index->recordWithID(mark->recordID())))
                    if (pf::Ref<pf::AttributedString> recordName = record->name())
                        name = recordName->string().remove(QChar(0x0003));
        return name.isEmpty() ? VXLocalizedString("Index Mark")
                              : VXLocalizedString("Index Mark: %@").replace(QStringLiteral("%@"), name);
    }
    // A story point without a name falls through to the general title, as does an object of
    // another kind.
    if (auto* point = pf::as<VXStoryPoint>(object.get()); point && !point->name().isEmpty())
        return point->name();
    return VXLocalizedString("Story Point");
}

} // namespace

void VXDocumentAspect::popupGhostInlineIndicatorForLocationAtPointForPageView(const VXDocumentTextRange* location,
                                                                              pf::Point point, VXPageView& pageView)
{
    // One popover at a time: the picker stays away while another picker, a mark's popover or a
    // story point's popover is open.
    if (!location || !documentModel_ || !documentView_ || ghostInlinePicker_ || indexMarkPopover_
        || storyPointEditPopover_)
        return;
    const pf::Ref<pf::Array> found = documentModel_->ghostInlineLocationsForDocumentTextRange(location);
    if (!found)
        return;
    std::vector<VXGhostInlinePickerItem> items;
    // Titles only for the rows shown: the rest are counted.
    const uint64_t titled = std::min<uint64_t>(found->count(), VXGhostInlinePickerPopover::MaximumRows);
    for (uint64_t i = 0; i < found->count(); ++i) {
        pf::Ref<VXDocumentTextRange> at(pf::as<VXDocumentTextRange>(found->objectAtIndex(i)));
        // Entries past the row limit keep their location but get an empty title, which spares a
        // lookup in the model for each of them.
        if (at)
            items.push_back({i < titled ? dapGhostTitle(*documentModel_, at.get()) : QString(), at});
    }
    pf::Ref<VXGhostInlinePickerPopover> picker = VXGhostInlinePickerPopover::create();
    picker->setPickerItems(std::move(items));
    picker->setCompletionBlock([this, alive = std::weak_ptr<bool>(alive_)](VXPopoverController&) {
        if (alive.expired() || !ghostInlinePicker_)
            return;
        pf::Ref<VXGhostInlinePickerPopover> closed = std::move(ghostInlinePicker_);
        pf::Ref<VXDocumentTextRange> chosen(closed->chosenLocation());
        // After the picker's own event: the chosen object is selected and,
        // its popover opens.
        pf::ui::Application::shared()->performLater([this, closed, chosen, alive] {
            if (alive.expired() || !chosen)
                return;
            VXMultipartEditor* editor = multipartEditor();
            if (!editor)
                return;
            // Selected first, because the mark's popover scrolls to the selection before it is
            // placed.
            editor->selectDocumentTextRangeScroll(chosen.get(), 1);
            if (chosen->inlineType() == kILT_IndexMark)
                editIndexMarkAtLocation(chosen.get());
            else if (chosen->inlineType() == kILT_StoryPoint)
                editStoryPointAtLocation(chosen.get());
        });
    });
    ghostInlinePicker_ = picker;
    picker->showFromPoint(documentView_, pageView.convertPointToView(point, documentView_));
}

// ---- the text's Index commands ----

bool VXDocumentAspect::validateIndexCommand(VXCommand command)
{
    // The three commands share one condition, that a mark could be inserted at the selection; this
    // holds even for NewIndexRecord, which inserts none.
    if (command != VXCommand::InsertIndexMark && command != VXCommand::NewIndexRecord
        && command != VXCommand::NewIndexRecordAndMark)
        return false;
    VXMultipartEditor* editor = multipartEditor();
    return editor && documentModel_ && editingEnabled() && editor->canInsertIndexMark();
}

namespace {

// The record a new mark is for: the one named exactly as the selected
// words in the first index that has it, else the index pane's selected
// record, else the first record of the first index with records.
pf::Ref<VXIndexRecord> dapRecordForNewMark(const pf::Array* indexes, const QString& selected, VXIndexRecord* paneRecord)
{
    // With "Tax" selected and a record of that name only in the second index, that record wins
    // even if the pane has "Income" selected. An empty selection skips this search.
    for (uint64_t i = 0; !selected.isEmpty() && indexes && i < indexes->count(); ++i)
        if (auto* index = dynamic_cast<VXIndex*>(indexes->objectAtIndex(i)))
            if (pf::Ref<VXIndexRecord> named = index->recordWithName(selected))
                return named;
    if (paneRecord)
        return pf::Ref<VXIndexRecord>(paneRecord);
    // Indexes without records are passed over; null comes back only when no index has a usable
    // first record.
    for (uint64_t i = 0; indexes && i < indexes->count(); ++i)
        if (auto* index = dynamic_cast<VXIndex*>(indexes->objectAtIndex(i))) {
            pf::Ref<pf::Array> records = index->records();
            if (records && records->count() > 0)
                if (auto* first = dynamic_cast<VXIndexRecord*>(records->objectAtIndex(0)))
                    return pf::Ref<VXIndexRecord>(first);
        }
    return nullptr;
}

} // namespace

pf::Ref<VXDocumentTextRange> VXDocumentAspect::insertIndexMarkForIndexRecord(VXIndexRecord* record, bool openForEditing)
{
    VXMultipartEditor* editor = multipartEditor();
    VXTextEditor* text = editor ? editor->currentEditor() : nullptr;
    if (!record || !text || !validateIndexCommand(VXCommand::InsertIndexMark))
        return nullptr;
    // Taken before the insertion: the new mark's location is built from this range, which supplies
    // everything but the fine range.
    const pf::Ref<VXDocumentTextRange> current = editor->currentDocumentTextRange();
    if (!current)
        return nullptr;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    // The mark refers to its record by soupKey and holds no pointer to it; dapGhostTitle finds the
    // record again through recordID().
    pf::Ref<VXIndexMark> mark = VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        record->soupKey(), QString(), VXIndexMarkType::indexMarkTypeWithValue(0),
        VXIndexMarkScope::indexMarkScopeWithValue(0), 1, QString(), QString());
    VXUndoManager* undo = documentModel_->undoManager();
    undo->closeAllOpenGroups();
    const pf::Range inserted = text->insertIndexMarkAtSelection(mark.get());
    undo->closeAllOpenGroups();
    // Nothing was inserted, so there is no location to return; performIndexCommand answers the
    // null with a beep.
    if (inserted.location == pf::NotFound)
        return nullptr;
    pf::Ref<VXDocumentTextRange> location =
        current->documentTextRangeBySettingFineRange(inserted)->locationByMakingInline(kILT_IndexMark);
    // The insertion's undo group is already closed, so a change made in the popover is undone
    // separately from the insertion.
    if (openForEditing)
        editIndexMarkAtLocation(location.get());
    return location;
}

bool VXDocumentAspect::performIndexCommand(VXCommand command)
{
    if (!validateIndexCommand(command)) {
        // Only InsertIndexMark beeps when it is not valid; the two record commands just return
        // false.
        if (command == VXCommand::InsertIndexMark)
            VXInterfaceServices::shared().beep();
        return false;
    }
    if (command == VXCommand::NewIndexRecord || command == VXCommand::NewIndexRecordAndMark) {
        VXIndexPaneViewController* pane = owner_ ? owner_->indexPaneControllerForDocumentAspect(*this, true) : nullptr;
        // New records are made by the index pane itself, so these commands cannot go on without
        // it.
        if (!pane) {
            VXInterfaceServices::shared().beep();
            return false;
        }
        pane->newRecordButtonAction();
        // The order matters: the mark goes in for the record selected in the pane, so the new
        // record has to be made before it.
        if (command == VXCommand::NewIndexRecordAndMark)
            pane->insertMarkForSelectedRecord();
        return true;
    }
    const QString selected =
        multipartEditor()->selectionAsFlattenedStringTrimWhitespaceFlattenParagraphs(kIndexMarkNameLimit, true, true);
    VXIndexPaneViewController* pane = owner_ ? owner_->indexPaneControllerForDocumentAspect(*this, false) : nullptr;
    const pf::Array* indexes = documentModel_->textModel() ? documentModel_->textModel()->documentIndexes() : nullptr;
    // Here the pane is optional: without one, the choice falls to the selected words and then to
    // the first record.
    pf::Ref<VXIndexRecord> record = dapRecordForNewMark(indexes, selected, pane ? pane->selectedRecord() : nullptr);
    if (!record || !insertIndexMarkForIndexRecord(record.get(), true)) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    return true;
}
