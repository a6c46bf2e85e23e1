#include "window/story/VXStoryPointsPaneViewController.h"

#include "window/story/VXStoryBrowserSupport.h"
#include "window/story/VXStoryElementView.h"

#include "document/maps/VXStoryPointMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/controller/VXEditorController.h"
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

} // namespace

VXStoryPointsPaneViewController::VXStoryPointsPaneViewController() : browser_(VXStoryPointBrowserController::create())
{
    browser_->setOwner(this);
}

VXStoryPointsPaneViewController::~VXStoryPointsPaneViewController() { browser_->setOwner(nullptr); }

void VXStoryPointsPaneViewController::viewDidLoad()
{
    storyPointModeButton_ =
        addBottomBarButton(kStoryPointModeCollapsedImage, VXLocalizedString("Toggle expanding story point inline"));
    installSortingMenu(kVXSortByLocation);
    reloadStoryPoints();
    adjustBrowserBlocking();
    adjustExpandStoryPointInlineDisplayForStoryPointBrowserController(browser_.get());
    reloadSortingTypeDisplayForStoryPointBrowserController(browser_.get());
}

void VXStoryPointsPaneViewController::reloadStoryPoints()
{
    VXTarsinDocumentModel* model = documentModel();
    if (!model || !model->textModel())
        return;
    browser_->setStory(pf::Ref<VXStory>(model->textModel()->story()));
    browser_->setStoryPointMap(pf::Ref<VXStoryPointMap>(model->storyPointsMap()));
}

VXStoryPointBrowserItem* VXStoryPointsPaneViewController::itemAtRow(uint64_t row) const
{
    pf::Array* items = browser_->storyPointItems();
    return items && row < items->count() ? static_cast<VXStoryPointBrowserItem*>(items->objectAtIndex(row)) : nullptr;
}

void VXStoryPointsPaneViewController::adjustBrowserBlocking()
{
    if (browser_->storyPointItems() && browser_->storyPointItems()->count() > 0) {
        setBrowserBlockedWithCaption(false, QString());
        return;
    }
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
    table()->reloadData();
    const std::vector<uint64_t> selected = browser_->selectedStoryPointItemsIndexSet();
    table()->setSelection(VXIndexSet(selected.begin(), selected.end()));
    if (!selected.empty())
        table()->scrollToShowRowAtIndex(selected.front());
}

void VXStoryPointsPaneViewController::reloadStoryPointSelectionDisplayForStoryPointBrowserController(
    VXStoryPointBrowserController*)
{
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
    // The model goes: a name edit under way goes unwritten.
    dropNameEditController();
    browser_->purgeModel();
}

double VXStoryPointsPaneViewController::rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width,
                                                                                  VXNewTableView& table)
{
    if (isNameEditedRow(row)) {
        const VXStoryPointBrowserItem* item = itemAtRow(row);
        const double indent = item && item->parent() ? VXStoryElementView::indentForCollapsedView() : 0;
        return nameEditController()->rowHeightForWidth(width - indent - table.leadingCellMargin());
    }
    return VXStoryElementView::rowHeightForType(VXStoryElementView::Compact);
}

std::unique_ptr<VXNewTableViewCellView> VXStoryPointsPaneViewController::cellViewForRowIndexTableView(uint64_t row,
                                                                                                    VXNewTableView&)
{
    if (isNameEditedRow(row))
        if (std::unique_ptr<VXNewTableViewCellView> edited = nameEditCell())
            return edited;
    auto cell = std::make_unique<VXNewTableViewCellView>(pf::makeRect(0, 0, 200, 30));
    cell->setIsRTL(isRTL_);
    VXStoryPointBrowserItem* item = itemAtRow(row);
    if (!item)
        return cell;
    auto view = std::make_unique<VXStoryElementView>();
    view->type = VXStoryElementView::Compact;
    view->rowIndex = row;
    if (item->type() == VXStoryPointBrowserItem::kStoryPointItem) {
        view->title = item->storyPoint()->name();
        view->tagIcon = VXStoryPointIcon(item->storyPoint());
        view->marker = pf::Ref<VXMarkerType>(VXMarkerType::markerTypeWithValue(item->marker()));
    } else {
        // A group's heading: its element, or a stand-in when the soup lost it.
        const bool characters = item->type() == VXStoryPointBrowserItem::kStoryCharacterHeader;
        VXStory* story = browser_->story();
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
    return item && item->parent() ? 1 : 0;
}

// ---- selection ----

VXIndexSet VXStoryPointsPaneViewController::filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&)
{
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
    ++selectionUpdateBlock_;
    browser_->setSelectedStoryPointItems(items->count() ? pf::Ref<pf::Array>(items) : nullptr);
    --selectionUpdateBlock_;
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
    for (uint64_t row : table() ? table()->selection() : VXIndexSet())
        if (VXStoryPointBrowserItem* item = itemAtRow(row); item && item->type() == VXStoryPointBrowserItem::kStoryPointItem)
            indexes.push_back(item->indexInStoryPointMap());
    if (indexes.empty() || !model) {
        beep();
        return;
    }
    flushChanges();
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
    if (!item || item->type() != VXStoryPointBrowserItem::kStoryPointItem)
        return nullptr;
    auto menu = std::make_unique<pf::ui::Menu>();
    menu->addItemWithTitle(VXLocalizedString("Edit Story Point Name"),
                           [this, row](pf::ui::MenuItem&) { startEditingStoryPointNameAtRow(row); });
    menu->addSeparator();
    menu->addItemWithTitle(VXLocalizedString("Delete Story Point"), [this, row](pf::ui::MenuItem&) { deleteStoryPointAtRow(row); });
    menu->addSeparator();
    return menu;
}

// ---- filters, sorting, buttons ----

void VXStoryPointsPaneViewController::textFilterChanged(const QString& text)
{
    flushChanges();
    browser_->setTextFilter(text);
}

void VXStoryPointsPaneViewController::tagFilterChanged(VXTagFilter& filter)
{
    browser_->setTagFilter(pf::Ref<VXTagSet>(filter.tagSet()));
}

void VXStoryPointsPaneViewController::markerFilterChanged(VXMarkerFilter& filter)
{
    browser_->setMarkerFilter(filter.markerSet() && filter.markerSet()->count() ? pf::Set::withArray(filter.markerSet())
                                                                               : nullptr);
}

void VXStoryPointsPaneViewController::sortingTypeChosen(VXStorySortingType* type)
{
    flushChanges();
    if (VXStory* story = browser_->story())
        story->setPointsSortingType(type);
}

void VXStoryPointsPaneViewController::bottomBarButtonAction(VXDocumentBottomBarButton& button)
{
    if (&button == storyPointModeButton_)
        if (VXStory* story = browser_->story())
            story->setExpandStoryPointsInline(!browser_->expandStoryPointsInline());
}
