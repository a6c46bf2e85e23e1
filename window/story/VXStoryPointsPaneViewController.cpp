/*
 * Shows a document's story points as table rows and turns what is done to the rows into changes of
 * the model. The browser controller holds the items, filters, selection and open item; its notices
 * reload the table, which asks back here for heights and cells. The open row is drawn by a single
 * edit controller, whose commits replace the point in the model. A row number is not a story point
 * map index: edits go by the item's indexInStoryPointMap. Two counters keep the pane from
 * answering notices it caused itself.
 */
#include "window/story/VXStoryPointsPaneViewController.h"

#include "window/story/VXStoryBrowserSupport.h"
#include "window/story/VXStoryElementView.h"
#include "window/story/VXStoryPointDetailsView.h"

#include "document/maps/VXStoryPointMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text/locations/VXDocumentTextRange.h"
#include "controls/markers/VXMarkerFilter.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "pf/Set.h"
#include "pf/String.h"

#include <algorithm>

namespace {

const QString kStoryPointModeExpandedImage = QStringLiteral("doc_bottom_story_points_mode_expanded_inline");
const QString kStoryPointModeCollapsedImage = QStringLiteral("doc_bottom_story_points_mode_collapsed_inline");
const QString kDetailsShowingImage = QStringLiteral("doc_bottom_story_points_details_showing");
const QString kDetailsHiddenImage = QStringLiteral("doc_bottom_story_points_details_hidden");

} // namespace

VXStoryPointsPaneViewController::VXStoryPointsPaneViewController() : browser_(VXStoryPointBrowserController::create())
{
    browser_->setOwner(this);
}

VXStoryPointsPaneViewController::~VXStoryPointsPaneViewController()
{
    // The browser holds a plain pointer to this pane, so it is cleared first: no notice can arrive
    // while the members are being taken down.
    browser_->setOwner(nullptr);
    editController_.reset();
}

void VXStoryPointsPaneViewController::viewDidLoad()
{
    // The buttons come first, since the display calls at the end set their images. The story is
    // loaded in between, because the sorting display reads it from the browser. Those calls are
    // made by hand to bring the bar to its starting state.
    detailsButton_ = addBottomBarButton(kDetailsHiddenImage, VXLocalizedString("Toggle showing details"));
    storyPointModeButton_ =
        addBottomBarButton(kStoryPointModeCollapsedImage, VXLocalizedString("Toggle expanding story point inline"));
    addButton_ = addBottomBarButton(QStringLiteral("doc_bottom_plus"), VXLocalizedString("Insert Story Point"));
    installSortingMenu(kVXSortByLocation);
    reloadStoryPoints();
    adjustBrowserBlocking();
    adjustExpandStoryPointInlineDisplayForStoryPointBrowserController(browser_.get());
    adjustDisplayDetailsDisplayForStoryPointBrowserController(browser_.get());
    reloadSortingTypeDisplayForStoryPointBrowserController(browser_.get());
}

void VXStoryPointsPaneViewController::flushChanges()
{
    // Writes both places where text can be typed in the list: the name edited in its row and the
    // open form. The form's write comes back through
    // storyPointModifiedForStoryPointEditCellController, which needs the browser's expanded item,
    // so a flush must come before that item is changed.
    finishNameEditing();
    if (editController_)
        editController_->writeStoryPoint();
}

void VXStoryPointsPaneViewController::reloadStoryPoints()
{
    VXTarsinDocumentModel* model = documentModel();
    // With no text model yet, the browser keeps what it has.
    if (!model || !model->textModel())
        return;
    browser_->setStory(pf::Ref<VXStory>(model->textModel()->story()));
    browser_->setStoryPointMap(pf::Ref<VXStoryPointMap>(model->storyPointsMap()));
}

VXStoryPointBrowserItem* VXStoryPointsPaneViewController::itemAtRow(uint64_t row) const
{
    // Gives null for a row past the end or a missing list. Menu actions keep a row number and look
    // it up here when chosen, so a list that has become shorter since then gives them nothing to
    // act on.
    pf::Array* items = browser_->storyPointItems();
    return items && row < items->count() ? static_cast<VXStoryPointBrowserItem*>(items->objectAtIndex(row)) : nullptr;
}

void VXStoryPointsPaneViewController::adjustBrowserBlocking()
{
    if (browser_->storyPointItems() && browser_->storyPointItems()->count() > 0) {
        setBrowserBlockedWithCaption(false, QString());
        return;
    }
    // The map counts the points before filtering. With 12 records and no items left, the caption
    // speaks of the filter; with no records or no map, it says that the document has no story
    // points.
    VXStoryPointMap* map = browser_->storyPointMap();
    setBrowserBlockedWithCaption(true, map && map->recordCount() > 0 ? VXLocalizedString("No Filter Results")
                                                                      : VXLocalizedString("No Story Points in Document"));
}

// ---- the browser's notices ----

void VXStoryPointsPaneViewController::reloadFilterDisplayForStoryPointBrowserController(VXStoryPointBrowserController*)
{
    showFilters(browser_->textFilter(), browser_->tagFilter(), browser_->markerFilter());
}

void VXStoryPointsPaneViewController::reloadStoryPointDisplayForStoryPointBrowserController(VXStoryPointBrowserController*)
{
    adjustBrowserBlocking();
    if (!table())
        return;
    // Opening a point just added selects its row and reloads the table itself, so the ordinary
    // reload below is left out.
    if (openPendingStoryPoint())
        return;
    table()->reloadData();
    // The selection is taken from the browser after the reload, as the same items may now stand in
    // other rows. The first selected row is brought into view.
    const std::vector<uint64_t> selected = browser_->selectedStoryPointItemsIndexSet();
    table()->setSelection(VXIndexSet(selected.begin(), selected.end()));
    if (!selected.empty())
        table()->scrollToShowRowAtIndex(selected.front());
}

void VXStoryPointsPaneViewController::reloadStoryPointSelectionDisplayForStoryPointBrowserController(
    VXStoryPointBrowserController*)
{
    // The counter is up while tableViewSelectionChangedFromTo hands the table's own selection to
    // the browser; setting it on the table again would only echo it.
    if (selectionUpdateBlock_ > 0 || !table())
        return;
    const std::vector<uint64_t> selected = browser_->selectedStoryPointItemsIndexSet();
    table()->setSelection(VXIndexSet(selected.begin(), selected.end()));
}

void VXStoryPointsPaneViewController::reloadTagRepertoireForStoryPointBrowserController(VXStoryPointBrowserController*)
{
    if (tagFilter())
        tagFilter()->reloadRepertoire();
}

void VXStoryPointsPaneViewController::reloadSortingTypeDisplayForStoryPointBrowserController(VXStoryPointBrowserController*)
{
    VXStory* story = browser_->story();
    updateSortingPopup(story ? story->pointsSortingType() : nullptr);
}

void VXStoryPointsPaneViewController::reloadExpandedItemForStoryPointBrowserController(VXStoryPointBrowserController*)
{
    // Set while this pane changes the open item or commits the form itself. Answering then would
    // reload the table in the middle of that work; expanding and collapsing do their own reload
    // afterwards.
    if (blockReloadExpandedItem_ > 0)
        return;
    // A rebuild after an edit finds the same point again (its runtime
    // identification stays): the form stays with what is typed in it.
    VXStoryPointBrowserItem* expanded = browser_->expandedStoryPointItem();
    // The form is dropped when no point is open or the open one has another runtime
    // identification. Comparing items or point pointers would not do, since each commit makes a
    // new point object.
    if (editController_
        && !(expanded && expanded->storyPoint()
             && expanded->storyPoint()->runtimeIdentification() == editController_->storyPoint()->runtimeIdentification()))
        editController_.reset();
    if (table())
        table()->reloadData();
}

void VXStoryPointsPaneViewController::adjustDisplayDetailsDisplayForStoryPointBrowserController(VXStoryPointBrowserController*)
{
    if (detailsButton_)
        detailsButton_->setImageName(browser_->showStoryPointDetails() ? kDetailsShowingImage : kDetailsHiddenImage);
    // Details change the height of the point rows as well as their content, so the whole table is
    // asked again.
    if (table())
        table()->reloadData();
}

void VXStoryPointsPaneViewController::adjustExpandStoryPointInlineDisplayForStoryPointBrowserController(
    VXStoryPointBrowserController*)
{
    if (storyPointModeButton_)
        storyPointModeButton_->setImageName(browser_->expandStoryPointsInline() ? kStoryPointModeExpandedImage
                                                                                : kStoryPointModeCollapsedImage);
}

// ---- rows ----

uint64_t VXStoryPointsPaneViewController::rowCountInTableView(VXNewTableView&)
{
    return browser_->storyPointItems() ? browser_->storyPointItems()->count() : 0;
}

void VXStoryPointsPaneViewController::purgeModel()
{
    // The model goes: a name edit under way and the open form go unwritten.
    dropNameEditController();
    // Both editors go before the browser lets its model go, so neither outlives the items and
    // story it was made from.
    editController_.reset();
    browser_->purgeModel();
}

double VXStoryPointsPaneViewController::rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width,
                                                                                  VXNewTableView& table)
{
    // The cases stand in the same order as in cellViewForRowIndexTableView: open form, name edit,
    // ordinary row. Keep the two in step, or a cell gets the height meant for another kind of row.
    const VXStoryPointBrowserItem* item = itemAtRow(row);
    if (item && item == browser_->expandedStoryPointItem())
        return VXStoryPointEditCellController::rowHeight();
    const double details = browser_->showStoryPointDetails() ? VXStoryPointDetailsView::rowHeight() : 0;
    if (isNameEditedRow(row)) {
        // The name wraps in what is left beside the indent and the leading margin. With a width of
        // 300, an indent of 20 and a margin of 10, the height is worked out for 270. Items without
        // a parent have no indent, as in indentLevelForRowTableView.
        const double indent = item && item->parent() ? VXStoryElementView::indentForCollapsedView() : 0;
        return nameEditController()->rowHeightForWidth(width - indent - table.leadingCellMargin()) + details;
    }
    // Only story points have a details view beneath the title; headings keep the plain compact
    // height even while details are shown.
    if (item && item->type() == VXStoryPointBrowserItem::kStoryPointItem)
        return VXStoryElementView::rowHeightForType(VXStoryElementView::Compact) + details;
    return VXStoryElementView::rowHeightForType(VXStoryElementView::Compact);
}

std::unique_ptr<VXNewTableViewCellView> VXStoryPointsPaneViewController::cellViewForRowIndexTableView(uint64_t row,
                                                                                                    VXNewTableView&)
{
    VXStoryPointBrowserItem* item = itemAtRow(row);
    if (item && item == browser_->expandedStoryPointItem() && item->storyPoint()) {
        // The open row: its form, made anew only for another story point.
        if (!editController_
            || editController_->storyPoint()->runtimeIdentification() != item->storyPoint()->runtimeIdentification())
            editController_ = std::make_unique<VXStoryPointEditCellController>(
                this, pf::Ref<VXStoryPoint>(item->storyPoint()),
                pf::Ref<VXMarkerType>(VXMarkerType::markerTypeWithValue(item->marker())), pf::Ref<VXStory>(browser_->story()));
        else
            editController_->adoptStoryPointMarker(pf::Ref<VXStoryPoint>(item->storyPoint()),
                                                   pf::Ref<VXMarkerType>(VXMarkerType::markerTypeWithValue(item->marker())));
        if (std::unique_ptr<VXNewTableViewCellView> form = editController_->takeCellView(isRTL_))
            return form;
    }
    if (isNameEditedRow(row))
        if (std::unique_ptr<VXNewTableViewCellView> edited = nameEditCell())
            return edited;
    auto cell = std::make_unique<VXNewTableViewCellView>(pf::makeRect(0, 0, 200, 30));
    cell->setIsRTL(isRTL_);
    if (!item)
        return cell;
    auto view = std::make_unique<VXStoryElementView>();
    view->type = VXStoryElementView::Compact;
    view->rowIndex = row;
    if (item->type() == VXStoryPointBrowserItem::kStoryPointItem) {
        view->title = item->storyPoint()->name();
        view->tagIcon = VXStoryPointIcon(item->storyPoint());
        view->marker = pf::Ref<VXMarkerType>(VXMarkerType::markerTypeWithValue(item->marker()));
        // This view fills the extra height that rowHeightForRowIndexFittingWidthTableView adds
        // under the same condition.
        if (browser_->showStoryPointDetails()) {
            auto details = std::make_unique<VXStoryPointDetailsView>();
            details->storyPoint = pf::Ref<VXStoryPoint>(item->storyPoint());
            details->story = pf::Ref<VXStory>(browser_->story());
            view->setBottomView(std::move(details));
        }
    } else {
        // A group's heading: its element, or a stand-in when the soup lost it.
        const bool characters = item->type() == VXStoryPointBrowserItem::kStoryCharacterHeader;
        VXStory* story = browser_->story();
        // A heading carries only the element's key, which is looked up in the story's soup. A key
        // that is no string, a missing soup or an object of another class leaves the element null,
        // and the default title and icon are used. The reference in object keeps the element alive
        // while its name and icon are read.
        const pf::String* key = dynamic_cast<const pf::String*>(item->object());
        pf::Ref<VXSoupModelObject> object =
            story && story->soup() && key ? story->soup()->modelObjectForKey(key->value()) : nullptr;
        auto* element = dynamic_cast<VXStoryElement*>(object.get());
        if (element) {
            view->title = element->name();
            view->tagIcon = characters ? VXStoryCharacterIcon(element) : VXStoryLocationIcon(element);
        } else {
            view->title = characters ? VXLocalizedString("No Character") : VXLocalizedString("No Location");
            view->tagIcon = characters ? VXDefaultStoryCharacterIcon() : VXDefaultStoryLocationIcon();
        }
        view->isSectionHeader = characters;
    }
    // Presses on the row are the list's: they select it.
    view->setIgnoresMouseEvents(true);
    cell->setContentView(std::move(view));
    return cell;
}

uint64_t VXStoryPointsPaneViewController::indentLevelForRowTableView(uint64_t row, VXNewTableView&)
{
    VXStoryPointBrowserItem* item = itemAtRow(row);
    // The items under a heading are those with a parent. The height for a name edit relies on the
    // same test.
    return item && item->parent() ? 1 : 0;
}

// ---- selection ----

VXIndexSet VXStoryPointsPaneViewController::filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&)
{
    // Headings cannot be selected. If rows 0 to 2 are proposed and row 0 is a heading, rows 1 and
    // 2 are kept.
    VXIndexSet kept;
    for (uint64_t row : proposed)
        if (VXStoryPointBrowserItem* item = itemAtRow(row); item && item->type() == VXStoryPointBrowserItem::kStoryPointItem)
            kept.insert(row);
    return kept;
}

void VXStoryPointsPaneViewController::tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet&,
                                                                      const VXIndexSet& to)
{
    auto items = pf::MutableArray::create();
    for (uint64_t row : to)
        if (VXStoryPointBrowserItem* item = itemAtRow(row))
            items->addObject(pf::Ref<pf::Object>(item));
    // The browser answers a new selection with a notice that would set the table's selection
    // again; the counter holds that back for the length of this call.
    ++selectionUpdateBlock_;
    browser_->setSelectedStoryPointItems(items->count() ? pf::Ref<pf::Array>(items) : nullptr);
    --selectionUpdateBlock_;
    // Only a single selected row moves the selection in the text; with several there is no one
    // place to show, and the text stays where it is.
    if (to.size() == 1)
        if (VXStoryPointBrowserItem* item = itemAtRow(*to.begin()))
            moveDocumentSelectionToItem(*item);
}

void VXStoryPointsPaneViewController::moveDocumentSelectionToItem(const VXStoryPointBrowserItem& item)
{
    VXTarsinDocumentModel* model = documentModel();
    VXEditorController* controller = owner_ ? owner_->editorControllerForStorySubpane(*this) : nullptr;
    if (!model || !controller)
        return;
    // The map index leads to a place in the text, and from there to the range of the inline
    // itself. The row would not do: with sorting, filters or headings the point in row 5 may be
    // the map's index 2. When either lookup fails, the text's selection is left alone.
    pf::Ref<VXDocumentTextRange> location = model->locationForStoryPointMapIndex(item.indexInStoryPointMap());
    pf::Ref<VXDocumentTextRange> range = location ? model->rangeOfTextInlineAtLocation(location.get()) : nullptr;
    // The keyboard stays in the list.
    if (range)
        controller->selectDocumentTextRangeScrollMakeFirstResponder(range.get(), 1, false);
}

// ---- deleting ----

void VXStoryPointsPaneViewController::deleteSelectedStoryPoints()
{
    VXTarsinDocumentModel* model = documentModel();
    std::vector<uint64_t> indexes;
    // The map indexes are gathered before the flush, as writing an edit may rebuild the list and
    // shift its rows. An edit replaces a point at its own map index, so the gathered numbers still
    // name the same points.
    for (uint64_t row : table() ? table()->selection() : VXIndexSet())
        if (VXStoryPointBrowserItem* item = itemAtRow(row); item && item->type() == VXStoryPointBrowserItem::kStoryPointItem)
            indexes.push_back(item->indexInStoryPointMap());
    if (indexes.empty() || !model) {
        beep();
        return;
    }
    flushChanges();
    // Two rows can give the same map index, and each point must be named once: 7, 3, 7 becomes 3,
    // 7.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    model->deleteStoryPointsAtIndexes(indexes);
}

void VXStoryPointsPaneViewController::deleteStoryPointAtRow(uint64_t row)
{
    VXTarsinDocumentModel* model = documentModel();
    VXStoryPointBrowserItem* item = itemAtRow(row);
    if (!model || !item || item->type() != VXStoryPointBrowserItem::kStoryPointItem)
        return;
    flushChanges();
    model->deleteStoryPointsAtIndexes({item->indexInStoryPointMap()});
}

std::unique_ptr<pf::ui::Menu> VXStoryPointsPaneViewController::menuForRowTableView(uint64_t row, VXNewTableView&)
{
    VXStoryPointBrowserItem* item = itemAtRow(row);
    // Headings have no menu.
    if (!item || item->type() != VXStoryPointBrowserItem::kStoryPointItem)
        return nullptr;
    auto menu = std::make_unique<pf::ui::Menu>();
    // The open row is offered no name edit, because its form has a name field already. The actions
    // keep the row number and not the item, and find the item again when they are chosen.
    if (item == browser_->expandedStoryPointItem()) {
        menu->addItemWithTitle(VXLocalizedString("Close Story Point"), [this](pf::ui::MenuItem&) { collapseCurrentStoryPoint(); });
        menu->addSeparator();
    } else {
        menu->addItemWithTitle(VXLocalizedString("Open Story Point"), [this, row](pf::ui::MenuItem&) { expandStoryPointAtRow(row); });
        menu->addSeparator();
        menu->addItemWithTitle(VXLocalizedString("Edit Story Point Name"),
                               [this, row](pf::ui::MenuItem&) { startEditingStoryPointNameAtRow(row); });
        menu->addSeparator();
    }
    menu->addItemWithTitle(VXLocalizedString("Delete Story Point"), [this, row](pf::ui::MenuItem&) { deleteStoryPointAtRow(row); });
    menu->addSeparator();
    return menu;
}

// ---- filters, sorting, buttons ----

void VXStoryPointsPaneViewController::textFilterChanged(const QString& text)
{
    // Filtering can take the edited row out of the list, so what is typed is written while its row
    // is still there.
    flushChanges();
    browser_->setTextFilter(text);
}

void VXStoryPointsPaneViewController::tagFilterChanged(VXTagFilter& filter)
{
    browser_->setTagFilter(pf::Ref<VXTagSet>(filter.tagSet()));
}

void VXStoryPointsPaneViewController::markerFilterChanged(VXMarkerFilter& filter)
{
    // No marker chosen is passed on as null, the same as no filter, and not as an empty set.
    browser_->setMarkerFilter(filter.markerSet() && filter.markerSet()->count() ? pf::Set::withArray(filter.markerSet())
                                                                               : nullptr);
}

void VXStoryPointsPaneViewController::sortingTypeChosen(VXStorySortingType* type)
{
    flushChanges();
    // The choice is kept in the story, from which the sorting popup is also filled.
    if (VXStory* story = browser_->story())
        story->setPointsSortingType(type);
}

void VXStoryPointsPaneViewController::bottomBarButtonAction(VXDocumentBottomBarButton& button)
{
    // The two switches are kept in the story, so without one they do nothing. Adding makes its own
    // checks and beeps when it can't go ahead.
    VXStory* story = browser_->story();
    if (&button == storyPointModeButton_ && story)
        story->setExpandStoryPointsInline(!browser_->expandStoryPointsInline());
    else if (&button == detailsButton_ && story)
        story->setShowStoryPointDetails(!browser_->showStoryPointDetails());
    else if (&button == addButton_)
        addStoryPoint();
}

// ---- opening and adding ----

int64_t VXStoryPointsPaneViewController::rowOfItem(const VXStoryPointBrowserItem* item) const
{
    pf::Array* items = browser_->storyPointItems();
    // Compares the item objects themselves and gives -1 for a null item or one no longer in the
    // list; callers test for that before they scroll.
    for (uint64_t i = 0; item && items && i < items->count(); ++i)
        if (items->objectAtIndex(i) == item)
            return int64_t(i);
    return -1;
}

void VXStoryPointsPaneViewController::expandStoryPointAtRow(uint64_t row)
{
    VXStoryPointBrowserItem* item = itemAtRow(row);
    if (!item || item->type() != VXStoryPointBrowserItem::kStoryPointItem)
        return;
    // Must come before the open item changes: a commit is written at the map index of the
    // browser's expanded item, so text typed for the old point would otherwise land in the new
    // one.
    flushChanges();
    dropNameEditController();
    ++blockReloadExpandedItem_;
    browser_->setExpandedStoryPointItem(pf::Ref<VXStoryPointBrowserItem>(item));
    --blockReloadExpandedItem_;
    // The old form goes before the reload, and cellViewForRowIndexTableView makes the new one when
    // the table asks for the open row.
    editController_.reset();
    if (!table())
        return;
    table()->reloadData();
    if (owner_)
        owner_->minWidthChangedForStorySubpane(*this);
    // The row is looked up again by its item, as the number passed in may no longer fit after the
    // flush and the change of the open item.
    const int64_t open = rowOfItem(item);
    if (open >= 0)
        table()->scrollToShowRowAtIndex(uint64_t(open));
}

void VXStoryPointsPaneViewController::collapseCurrentStoryPoint()
{
    VXStoryPointBrowserItem* open = browser_->expandedStoryPointItem();
    // A form left without an open item is still cleared away; rowOfItem then gives -1, and the
    // list neither scrolls nor takes the keyboard.
    if (!open && !editController_)
        return;
    // The order matters here: the form is written while its item is still the open one, and the
    // row is looked up after that write, which may have moved it.
    flushChanges();
    const int64_t row = rowOfItem(open);
    ++blockReloadExpandedItem_;
    browser_->setExpandedStoryPointItem(nullptr);
    --blockReloadExpandedItem_;
    editController_.reset();
    if (!table())
        return;
    table()->reloadData();
    if (row >= 0) {
        table()->scrollToShowRowAtIndex(uint64_t(row));
        // The field that may have had the keyboard is gone with the form, so the list takes it.
        table()->makeFirstResponder();
    }
}

void VXStoryPointsPaneViewController::doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent&, VXNewTableView&)
{
    VXStoryPointBrowserItem* item = itemAtRow(row);
    if (!item || item->type() != VXStoryPointBrowserItem::kStoryPointItem)
        return;
    // A second double click on the same point closes it again.
    if (item == browser_->expandedStoryPointItem())
        collapseCurrentStoryPoint();
    else
        expandStoryPointAtRow(row);
}

void VXStoryPointsPaneViewController::storyPointModifiedForStoryPointEditCellController(VXStoryPointEditCellController& editor)
{
    VXTarsinDocumentModel* model = documentModel();
    VXStoryPointBrowserItem* open = browser_->expandedStoryPointItem();
    if (!model || !open)
        return;
    // The replacement may bring the notice about the expanded item while the form is still in its
    // own commit. With the counter up, that notice neither drops the form nor reloads the table
    // under it.
    ++blockReloadExpandedItem_;
    model->replaceStoryPointAtIndexWithStoryPointMarker(open->indexInStoryPointMap(), editor.storyPoint(), editor.marker());
    --blockReloadExpandedItem_;
}

void VXStoryPointsPaneViewController::addStoryPoint()
{
    flushChanges();
    VXMultipartEditor* editor = owner_ ? owner_->editorForStorySubpane(*this) : nullptr;
    VXTarsinDocumentModel* model = documentModel();
    if (!editor || !model || !editor->canInsertStoryPoint()) {
        beep();
        return;
    }
    VXUndoManager* undo = model->undoManager();
    // Closing the groups before and after makes the insertion an undo step of its own, joined
    // neither to the typing before it nor to the edits made in the form that opens next.
    undo->closeAllOpenGroups();
    pf::Ref<VXDocumentTextRange> location = editor->insertStoryPoint();
    undo->closeAllOpenGroups();
    pf::Ref<pf::Object> inserted = location ? model->inlineAtLocation(location.get()) : nullptr;
    // What now stands at the returned location is checked to be a story point; otherwise nothing
    // is left waiting to be opened.
    auto* point = dynamic_cast<VXStoryPoint*>(inserted.get());
    if (!point)
        return;
    // The list shows the new point once the text has been laid out again.
    pendingOpenRuntimeID_ = point->runtimeIdentification();
    // Tried at once in case the list already has the point. If not, the identification stays set,
    // and the browser's next display notice tries again.
    openPendingStoryPoint();
}

bool VXStoryPointsPaneViewController::openPendingStoryPoint()
{
    // Zero means that no point is waiting.
    if (pendingOpenRuntimeID_ == 0)
        return false;
    pf::Array* items = browser_->storyPointItems();
    for (uint64_t i = 0; items && i < items->count(); ++i) {
        auto* item = static_cast<VXStoryPointBrowserItem*>(items->objectAtIndex(i));
        if (item->type() != VXStoryPointBrowserItem::kStoryPointItem || !item->storyPoint()
            || item->storyPoint()->runtimeIdentification() != pendingOpenRuntimeID_)
            continue;
        // Cleared before the row is opened: expanding flushes edits and may bring a display
        // notice, which would come back here and open the same point again.
        pendingOpenRuntimeID_ = 0;
        if (table())
            table()->setSelection({i});
        expandStoryPointAtRow(i);
        // The form is made when the table asks for the open row's cell during the reload, so it is
        // there only if that has happened. True is returned either way, as the table has been
        // dealt with.
        if (editController_)
            editController_->editName();
        return true;
    }
    return false;
}
