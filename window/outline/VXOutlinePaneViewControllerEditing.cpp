// The outline pane's commands that change the document: a heading's level
// with its subtree, deleting a heading with its text, and a bookmark edited
// in its row. Each goes through the editor controller or the document
// model, which record the undo step and flow the text again; the rows then
// follow at the next reload.

#include "window/outline/VXOutlinePaneViewController.h"
#include "window/outline/VXBookmarkEditController.h"
#include "window/outline/VXOutlineItemView.h"
#include "window/views/VXCommandTable.h"

#include "document/maps/VXOutlineMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/objects/VXBookmark.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/ui/Application.h"
#include "pf/ui/Menu.h"

#include <functional>

namespace {

// Whether every heading of the outline range has a stream to move to.
bool outlineRangeCanChangeLevel(const VXOutlineMap& map, const VXAutotitleConfiguration* configuration, pf::Range range,
                                bool increase)
{
    // The map's count clips the range: {4, 3} on a map of 6 elements checks only 4 and 5. An empty
    // range passes, as no heading in it stands in the way.
    for (uint64_t i = range.location; i < range.location + range.length && i < map.count(); ++i) {
        const VXOutlineElement& element = map.elements()[i];
        // Bookmarks and other elements that are not structure headings have no say here: a
        // heading, a bookmark and a heading are judged by the two headings.
        if (element.fElementType != VXOutlineElementStructure)
            continue;
        auto* autotitle = dynamic_cast<const VXAutotitle*>(element.fObject.get());
        // A missing configuration, or a heading object that is not an autotitle, ends up as a null
        // stream and so refuses the whole range.
        const VXAutotitleStream* stream =
            autotitle && configuration ? configuration->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
        if (!stream)
            return false;
        // One heading without a neighbouring stream refuses the range. A heading that could go
        // deeper itself still cannot when one below it already sits in a stream with no child.
        if ((increase ? stream->childStreamIdentification() : stream->parentStreamIdentification()).isEmpty())
            return false;
    }
    return true;
}

} // namespace

// Writes what is being edited in the rows into the document. The commands call it before they work
// out map ranges, because a commit can change the text and rebuild the rows.
void VXOutlinePaneViewController::flushChanges()
{
    // The block is a counter, not a flag: committing a heading's title raises and lowers it again
    // inside this call, and the outer block must outlast that.
    if (itemTitleEditController_) {
        ++blockSelectionRefresh_;
        doFinishEditingForOutlineItemEditController();
        --blockSelectionRefresh_;
    }
    // The bookmark editor is only written here, not disposed of; closing its row is the work of
    // expandOrCollapseOutlineItemAtIndex.
    if (bookmarkEditController_)
        bookmarkEditController_->writeBookmark();
}

// Answers whether a command may run on the current item, without changing anything. The row's menu
// uses it to enable its level commands.
bool VXOutlinePaneViewController::validateAction(const QString& selector) const
{
    // A selector with no command gives an empty optional, which equals none of the commands below,
    // so it falls through to the final false.
    const std::optional<VXCommand> command = VXCommandNamed(selector);
    pf::Ref<VXOutlineItem> item = currentOutlineItem();
    const bool increase = command == VXCommand::ListIncreaseLevel;
    if (increase || command == VXCommand::ListDecreaseLevel) {
        // The index must lie inside the outline map before quantizeMapIndex is asked for the
        // subtree.
        if (!item || item->type == VXOutlineItemSectionHeader || item->indexInOutlineMap >= outlineMap_->count())
            return false;
        // documentModel() needs a pane that is not const; the model is only read here.
        auto* self = const_cast<VXOutlinePaneViewController*>(this);
        VXTarsinDocumentModel* model = self->documentModel();
        const VXAutotitleConfiguration* configuration = model ? model->autotitleConfiguration() : nullptr;
        // The subtree is tested, not just the heading, because increaseDecreaseLevelWithIncrease
        // moves that same range as a whole.
        return outlineRangeCanChangeLevel(*outlineMap_, configuration, outlineMap_->quantizeMapIndex(item->indexInOutlineMap),
                                          increase);
    }
    const bool child = command == VXCommand::OutlineAddChild;
    const bool aunt = command == VXCommand::OutlineAddAunt;
    if (child || aunt || command == VXCommand::OutlineAddSibling || command == VXCommand::OutlineAddNewElement) {
        if (!item || !item->isStructureAutotitle())
            return false;
        // A sibling or a plain new element needs no other stream, so being a structure heading is
        // enough. A child needs a child stream and an aunt a parent stream, which is looked up
        // below.
        if (!child && !aunt)
            return true;
        auto* self = const_cast<VXOutlinePaneViewController*>(this);
        VXTarsinDocumentModel* model = self->documentModel();
        const VXAutotitleConfiguration* configuration = model ? model->autotitleConfiguration() : nullptr;
        const VXAutotitleStream* stream =
            configuration ? configuration->streamWithIdentification(item->streamIdentification) : nullptr;
        return stream && !(child ? stream->childStreamIdentification() : stream->parentStreamIdentification()).isEmpty();
    }
    if (command == VXCommand::DeleteSelectedRows)
        return item && item->isStructureAutotitle() && itemsTable_->selection().size() == 1;
    // Whether the row is open already is not asked: expandOrCollapseOutlineItemAtIndex does
    // nothing when the state is the wanted one.
    if (command == VXCommand::OpenSelectedItem || command == VXCommand::CloseSelectedItem)
        return item && item->type != VXOutlineItemSectionHeader;
    return false;
}

// Moves the current heading and its subtree one level. It does not test whether each heading has a
// stream to go to; validateAction answers that.
void VXOutlinePaneViewController::increaseDecreaseLevelWithIncrease(bool increase)
{
    pf::Ref<VXOutlineItem> item = currentOutlineItem();
    VXTarsinDocumentModel* model = documentModel();
    if (!item || !item->isStructureAutotitle() || !model || item->indexInOutlineMap >= outlineMap_->count())
        return;
    flushChanges();
    // The subtree is counted in outline-map indexes, where bookmarks have places too, while the
    // model wants autotitle-map ranges. With a heading at 3, a bookmark at 4 and a heading at 5,
    // the outline range {3, 3} holds only two headings.
    const pf::Range subtree = outlineMap_->quantizeMapIndex(item->indexInOutlineMap);
    // A deeper level is the child stream: promoting goes the other way.
    model->promoteOrDemoteMapRangePromote(outlineMap_->autotitleMapRangeWithOutlineMapRange(subtree), !increase);
}

void VXOutlinePaneViewController::deleteSelectedRows()
{
    // The flush comes before the current item is read, so the item and its index belong to the
    // rows as the commit left them.
    flushChanges();
    focusOnItemsTable();
    pf::Ref<VXOutlineItem> item = currentOutlineItem();
    VXEditorController* controller = editorController();
    // Exactly one selected structure heading is required. The same rule stands in validateAction
    // for DeleteSelectedRows, and the two must stay in step.
    if (!itemsTable_ || itemsTable_->selection().size() != 1 || !item || !item->isStructureAutotitle() || !controller
        || item->indexInOutlineMap >= outlineMap_->count()) {
        beep();
        return;
    }
    // The row number is taken before the deletion, as the reload that follows may change the
    // selection.
    const uint64_t row = *itemsTable_->selection().begin();
    const pf::Range subtree = outlineMap_->quantizeMapIndex(item->indexInOutlineMap);
    if (!controller->deleteAutotitleMapRange(outlineMap_->autotitleMapRangeWithOutlineMapRange(subtree)))
        return;
    // The flow of the deletion reloaded the rows: the row before takes the
    // selection, else the one now in its place.
    auto selectable = [this](uint64_t r) {
        pf::Ref<VXOutlineItem> candidate = browserController_->itemAtIndex(r);
        return candidate && candidate->type != VXOutlineItemSectionHeader;
    };
    // Selecting a neighbour must not set off the refresh that a selection change otherwise brings.
    // Deleting at row 5 selects row 4; if row 4 is a section header, row 5 is tried, which now
    // shows what followed the deleted section; failing both, the selection is emptied.
    ++blockSelectionRefresh_;
    if (row > 0 && selectable(row - 1))
        itemsTable_->setSelection({row - 1});
    else if (selectable(row))
        itemsTable_->setSelection({row});
    else
        itemsTable_->setSelection({});
    --blockSelectionRefresh_;
}

// ---- the row's menu ----

std::unique_ptr<pf::ui::Menu> VXOutlinePaneViewController::menuForRowTableView(uint64_t row, VXNewTableView&)
{
    // Open edits are committed before the item is looked up, so the menu is built for what the row
    // shows after the commit.
    flushChanges();
    focusOnItemsTable();
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    auto menu = std::make_unique<pf::ui::Menu>();
    // No item or a section header gives an empty menu, not a null one.
    if (!item || item->type == VXOutlineItemSectionHeader)
        return menu;
    // The commands below act on the current selection, not on the row passed in, so the clicked
    // row must be selected first. The validateAction calls further down depend on this as well.
    if (itemsTable_->selection() != VXIndexSet{row})
        itemsTable_->setSelectionNotify({row}, true);
    // The command is copied into the menu item and outlives this function. It holds a bare pointer
    // to the pane, so the pane must outlive the menu. The new item is returned for the caller to
    // set its enabled flag or its state.
    auto add = [&](const char* title, std::function<void()> command) {
        return menu->addItemWithTitle(VXLocalizedString(title), [command](pf::ui::MenuItem&) { command(); });
    };
    if (item->isAutotitle()) {
        add("Increase Level", [this] { increaseDecreaseLevelWithIncrease(true); })->enabled =
            validateAction(QStringLiteral("tarsinIncreaseLevel:"));
        add("Decrease Level", [this] { increaseDecreaseLevelWithIncrease(false); })->enabled =
            validateAction(QStringLiteral("tarsinDecreaseLevel:"));
        menu->addSeparator();
    }
    VXOutlineItem* open = browserController_->expandedOutlineItem();
    if (item->type == VXOutlineItemPlainBookmark) {
        // The open row is recognised by isEqual, not by pointer, since reloading may put another
        // item object in the same place.
        if (open && item->isEqual(open))
            add("Close Item", [this] { closeSelectedItem(); });
        else
            add("Open Item", [this] { openSelectedItem(); });
    }
    if (item->isStructureAutotitle()) {
        menu->addSeparator();
        add("Delete Item", [this] { deleteSelectedRows(); });
    }
    menu->addSeparator();
    // The check mark is read when the menu is built; the command reads the setting again when
    // chosen and flips it.
    add("Show Tag Levels Separately", [this] {
        browserController_->setDisplayTagsSeparately(!browserController_->displayTagsSeparately());
    })->state = browserController_->displayTagsSeparately() ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
    add("Show Remarks", [this] { browserController_->setShowComments(!browserController_->showComments()); })->state =
        browserController_->showComments() ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
    return menu;
}

// ---- the in-row editor ----

void VXOutlinePaneViewController::openCloseSelectedItem(bool open)
{
    pf::Ref<VXOutlineItem> item = currentOutlineItem();
    if (item && item->type != VXOutlineItemSectionHeader)
        expandOrCollapseOutlineItemAtIndex(*itemsTable_->selection().begin(), open);
}

// Opens or closes a bookmark's editor in its row. One item at most is expanded, so opening a row
// closes the one that was open.
void VXOutlinePaneViewController::expandOrCollapseOutlineItemAtIndex(uint64_t row, bool expand)
{
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    // Only bookmark rows have an editor of their own in the row.
    if (!item || item->type != VXOutlineItemPlainBookmark || !itemsTable_)
        return;
    VXOutlineItem* open = browserController_->expandedOutlineItem();
    const bool isOpen = open && item->isEqual(open);
    // The row is already in the wanted state: return before anything is flushed or reloaded.
    if (expand == isOpen)
        return;
    // Typed changes are written before disposeEditCellController lets the editor go; afterwards
    // they would be lost.
    flushChanges();
    // The row that closes is reloaded along with the one that opens, or it would go on showing its
    // editor.
    VXIndexSet rows{row};
    if (expand && open) {
        const uint64_t previous = browserController_->indexOfOutlineItem(open);
        if (previous != VXOutlineNotFound)
            rows.insert(previous);
    }
    ++blockExpandedItemRefresh_;
    browserController_->setExpandedOutlineItem(expand ? item : nullptr);
    --blockExpandedItemRefresh_;
    // With the old controller gone, bookmarkEditCellForItem makes a new one when the opened row
    // asks for its cell.
    disposeEditCellController();
    // Scrolling and the width notice wait for the reloaded rows, whose sizes differ once an editor
    // is shown or gone.
    itemsTable_->reloadRows(rows, [this, row] {
        if (itemsTable_)
            itemsTable_->scrollToShowRowAtIndex(row);
        if (owner_)
            owner_->minWidthChangedForOutlinePaneViewController(*this);
    });
}

void VXOutlinePaneViewController::disposeEditCellController()
{
    // Someone else may still hold a reference to the controller, as
    // bookmarkModifiedForBookmarkEditCellController does. Without an owner it no longer calls back
    // into the pane.
    if (bookmarkEditController_)
        bookmarkEditController_->setOwner(nullptr);
    bookmarkEditController_ = nullptr;
}

std::unique_ptr<VXNewTableViewCellView> VXOutlinePaneViewController::bookmarkEditCellForItem(const VXOutlineItem& item)
{
    auto* bookmark = dynamic_cast<VXBookmark*>(item.object.get());
    VXTarsinDocumentModel* model = documentModel();
    // A controller that already holds an equal bookmark is kept, so reloading the row does not
    // throw away what is being edited.
    if (!bookmarkEditController_ || !bookmarkEditController_->bookmark()
        || !bookmarkEditController_->bookmark()->isEqual(bookmark)) {
        disposeEditCellController();
        bookmarkEditController_ = VXBookmarkEditCellController::create();
        bookmarkEditController_->setOwner(this);
        bookmarkEditController_->setBookmark(pf::Ref<VXBookmark>(bookmark));
        bookmarkEditController_->setMarker(item.marker);
        bookmarkEditController_->setXrefMap(model ? pf::Ref<VXXRefMap>(model->xrefMap()) : nullptr);
        // Reading comes last, when the bookmark, the marker and the cross-reference map are all in
        // place.
        bookmarkEditController_->readBookmark();
    }
    std::unique_ptr<VXNewTableViewCellView> cell = bookmarkEditController_->makeCellView();
    // These are set for a reused controller too, because expansion, writing direction and font
    // size can change between reloads.
    if (VXOutlineItemView* view = bookmarkEditController_->outlineItemView()) {
        view->type = item.type;
        view->tagIcon = item.tagIcon();
        view->hasSubnodes = item.hasSubnodes;
        view->isExpanded = item.isExpanded;
        view->setIsRTL(isRTL_);
        view->fontSize = outlineFontSize();
    }
    cell->setIsRTL(isRTL_);
    return cell;
}

// Takes the edited bookmark back into the document. The place to write to is that of the expanded
// item, so nothing is written when no bookmark is expanded.
void VXOutlinePaneViewController::bookmarkModifiedForBookmarkEditCellController(VXBookmarkEditCellController& controller)
{
    VXOutlineItem* open = browserController_->expandedOutlineItem();
    VXTarsinDocumentModel* model = documentModel();
    if (!open || open->type != VXOutlineItemPlainBookmark || !model || open->indexInOutlineMap >= outlineMap_->count())
        return;
    const pf::Object* before = open->object.get();
    // The bookmark is compared by content and the marker by identity. If both are unchanged, the
    // model is left alone and no undo step is recorded.
    const bool sameBookmark = controller.bookmark() && controller.bookmark()->isDeeplyEqualIgnoreStyleIDs(before, false);
    if (sameBookmark && controller.marker() == open->marker.get())
        return;
    // The model finds bookmarks by their index in the bookmark map, which is not the outline
    // index.
    const uint64_t index = outlineMap_->bookmarkMapIndexWithOutlineMapIndex(open->indexInOutlineMap);
    // The replacement can reload the rows and make the pane drop its controller. The extra
    // reference keeps it alive until this call is over.
    pf::Ref<VXBookmarkEditCellController> keep(&controller);
    model->replaceBookmarkAtMapIndexWithBookmarkMarker(index, controller.bookmark(), controller.marker());
}

void VXOutlinePaneViewController::bookmarkEditCellControllerCollapse(VXBookmarkEditCellController&)
{
    VXOutlineItem* open = browserController_->expandedOutlineItem();
    // Going through the common path means that pending edits are flushed before the editor is
    // disposed of.
    if (open)
        expandOrCollapseOutlineItemAtIndex(browserController_->indexOfOutlineItem(open), false);
}
