/*
 * Keeps the folder list and the grid in step by drawing both from one list of rows, rebuilt from
 * the template manager on reload. The folder list's selected row decides the group, and the grid's
 * index counts within that group, so the grid must be reloaded after a folder change before an
 * index means anything. Decoded pictures are cached between reloads. Selection changes, double
 * clicks and menu requests pass on to the delegate, which may be absent.
 */
#include "app/templates/VXFileBrowserController.h"

#include "app/templates/VXFileBrowserFolderListItemView.h"

#include "libraries/templates/VXTemplateManager.h"
#include "controls/tables/VXNewTableViewCellView.h"
#include "window/container/VXSplitView.h"

#include "pf/ArchivedObjects.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kDefaultHeader = QStringLiteral("Default");
const QString kCustomHeader = QStringLiteral("Custom Templates");
constexpr double kSnapDistance = 10;

} // namespace

VXFileBrowserController::VXFileBrowserController()
{
    // The callback captures this object, so the token is kept for the destructor to take the
    // observer away again.
    observation_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXTemplateManagerCustomTemplateChangedNotification, nullptr,
        [this](const pf::Notification&) { templatesFolderDidChange(); });
}

VXFileBrowserController::~VXFileBrowserController()
{
    pf::NotificationCenter::defaultCenter().removeObserver(observation_);
    // The views are not owned here but are still used at this point, so they must not be destroyed
    // before the controller.
    if (fileBrowser_)
        fileBrowser_->setDataSource(nullptr);
    if (folderTable_)
        folderTable_->setDataSource(nullptr);
}

void VXFileBrowserController::setViews(VXNewTableView* folderTable, VXFileBrowser* fileBrowser)
{
    folderTable_ = folderTable;
    fileBrowser_ = fileBrowser;
    folderTable_->setDataSource(this);
    folderTable_->setIsRTL(pf::ui::Appearance::interfaceIsRTL());
    fileBrowser_->setDataSource(this);
}

// Rebuilds the rows in display order. With two factory groups and one custom group, row 0 is a
// header, row 1 all templates, rows 2 and 3 the factory groups, row 4 the second header and row 5
// the custom group. The views are reloaded last, since they read the new rows back through the
// data source methods.
void VXFileBrowserController::reloadData()
{
    VXTemplateManager* templates = VXTemplateManager::sharedManager();
    std::vector<pf::Ref<VXTemplateItemGroup>> all = templates->allGroups();
    rows_.clear();
    // The keys are bare item addresses, which new items might reuse, so old entries must not
    // outlast the listing. Grid items made earlier point at these pictures and must not be drawn
    // after this.
    pictures_.clear();
    rows_.emplace_back(kDefaultHeader);
    if (!all.empty())
        rows_.emplace_back(all.front());
    for (const auto& group : templates->factoryGroups())
        rows_.emplace_back(group);
    rows_.emplace_back(kCustomHeader);
    for (const auto& group : templates->customGroups())
        rows_.emplace_back(group);
    // A negative width means not yet measured; the titles may have changed.
    optimalSourceListWidth_ = -1.0;
    if (folderTable_)
        folderTable_->reloadData();
    if (fileBrowser_)
        fileBrowser_->reloadData();
}

void VXFileBrowserController::templatesFolderDidChange()
{
    // The identifiers are read before the reload, because row and grid indexes may stand for other
    // templates afterwards. With no template selected before, none is selected again.
    const pf::Ref<VXTemplateID> item = selectedItemID();
    const QString group = selectedSubfolderID();
    reloadData();
    if (item)
        selectItemWithIDInSubfolderWithID(item.get(), group);
}

// Null means a header or a row past the end. The pointer is borrowed from the row, so do not keep
// it across reloadData().
VXTemplateItemGroup* VXFileBrowserController::groupAtRow(uint64_t row) const
{
    if (row >= rows_.size())
        return nullptr;
    const auto* group = std::get_if<pf::Ref<VXTemplateItemGroup>>(&rows_[row]);
    return group ? group->get() : nullptr;
}

VXTemplateItemGroup* VXFileBrowserController::selectedGroup() const
{
    if (!folderTable_ || folderTable_->selection().size() != 1)
        return nullptr;
    return groupAtRow(*folderTable_->selection().begin());
}

VXTemplateItem* VXFileBrowserController::selectedItem() const
{
    VXTemplateItemGroup* group = selectedGroup();
    if (!group || !fileBrowser_ || fileBrowser_->selectedItemIndex() < 0)
        return nullptr;
    // The group may hold fewer templates than the grid's index expects, so the index is checked
    // against its size.
    const auto index = uint64_t(fileBrowser_->selectedItemIndex());
    return index < group->items().size() ? group->items()[index].get() : nullptr;
}

pf::Ref<VXTemplateID> VXFileBrowserController::selectedItemID() const
{
    VXTemplateItem* item = selectedItem();
    return item ? pf::Ref<VXTemplateID>(item->templateID()) : nullptr;
}

QString VXFileBrowserController::selectedSubfolderID() const
{
    VXTemplateItemGroup* group = selectedGroup();
    return group ? group->groupID() : QString();
}

// Looks for the group first, then for the template inside it. With rows Default, All, Factory,
// Custom Templates and Mine, a template third in Mine gives row 4 and index 2. If no group
// matches, row 1 stays and the template is still looked for there.
void VXFileBrowserController::selectItemWithIDInSubfolderWithID(const VXTemplateID* templateID, const QString& groupID)
{
    uint64_t row = 1;
    int64_t index = 0;
    if (templateID) {
        const QString wanted = groupID.isEmpty() ? templateID->group() : groupID;
        for (uint64_t r = 0; r < rows_.size(); ++r)
            if (VXTemplateItemGroup* group = groupAtRow(r); group && group->groupID() == wanted) {
                row = r;
                break;
            }
        if (VXTemplateItemGroup* group = groupAtRow(row))
            for (size_t i = 0; i < group->items().size(); ++i)
                if (group->items()[i]->templateID()->isEqualToTemplateID(templateID)) {
                    index = int64_t(i);
                    break;
                }
    }
    if (!folderTable_ || !fileBrowser_)
        return;
    if (row < rows_.size())
        folderTable_->setSelection({row});
    // The index counts within the selected group, so the folder is chosen and the grid reloaded
    // before it is set. An empty group also gets index 0, which selectedItem() answers with null.
    fileBrowser_->reloadData();
    fileBrowser_->setSelectedItemIndex(index);
    adjustToCurrentSelectedItem();
    fileBrowser_->scrollToShowSelection();
}

void VXFileBrowserController::focusOnBrowser()
{
    if (fileBrowser_)
        fileBrowser_->makeFirstResponder();
}

void VXFileBrowserController::adjustToCurrentSelectedItem()
{
    if (delegate_)
        delegate_->fileBrowserSelectionChanged(*this);
}

// With a margin and an indent of 10 each, a group name 90 wide needs 110 and a header 95 wide
// needs 105, so the answer is 110. Without rows it is 0, which is kept as well.
double VXFileBrowserController::optimalSourceListWidth()
{
    if (optimalSourceListWidth_ >= 0)
        return optimalSourceListWidth_;
    const double margin = folderTable_ ? folderTable_->leadingCellMargin() : 10;
    const double indent = folderTable_ ? folderTable_->indentLevelWidth() : 10;
    double widest = 0;
    for (const Row& row : rows_) {
        const VXTemplateItemGroup* group = std::get_if<pf::Ref<VXTemplateItemGroup>>(&row)
                                               ? std::get<pf::Ref<VXTemplateItemGroup>>(row).get()
                                               : nullptr;
        const QString title = group ? group->groupName() : std::get<QString>(row);
        const double width = VXFileBrowserFolderListItemView::widthForCellWithTitleIsSectionHeader(title, !group) +
                             margin + (group ? indent : 0);
        widest = std::max(widest, width);
    }
    optimalSourceListWidth_ = widest;
    return widest;
}

// With an optimal width of 180, a total of 400 and a divider of 1, a proposal of 187 snaps to 180,
// 80 is raised to 110 and 300 is cut to 249. The upper limit comes last, so the grid's minimum
// wins where both do not fit.
double VXFileBrowserController::constrainSplitPosition(double proposed, double total, double dividerThickness)
{
    double position = proposed;
    const double optimal = optimalSourceListWidth();
    if (std::abs(position - optimal) <= kSnapDistance)
        position = optimal;
    position = std::max(position, kMinimumSourceListWidth);
    return std::min(position, total - kMinimumGridWidth - dividerThickness);
}

// Applies the same limits without the snap, so resizing the window does not pull the list to its
// optimal width. A width of 200 in a total of 330 with a divider of 1 becomes 179.
double VXFileBrowserController::resizedSourceListWidth(double width, double total, double dividerThickness)
{
    return std::min(std::max(width, kMinimumSourceListWidth), total - kMinimumGridWidth - dividerThickness);
}

void VXFileBrowserController::constrainSplitView(VXSplitView& split, bool rightToLeft)
{
    // This rule needs the optimal width and captures the controller, so the split view must not
    // use it once the controller is gone.
    split.limitLeadingPane(rightToLeft, [this](double proposed, double total) {
        return constrainSplitPosition(proposed, total, VXSplitView::kDividerThickness);
    });
    split.resizeLeadingPane(rightToLeft, [](double kept, double total) {
        return resizedSourceListWidth(kept, total, VXSplitView::kDividerThickness);
    });
}

void VXFileBrowserController::addPanesToSplitView(VXSplitView& split, bool rightToLeft, double listWidth,
                                                  bool onPanel)
{
    const double width = split.bounds().size.width, height = split.bounds().size.height;
    auto folderScroll = std::make_unique<pf::ui::ScrollView>(pf::makeRect(0, 0, listWidth, height));
    // The scroll view takes the table over and hands back a plain pointer, which stays good when
    // the scroll view itself is moved into the split view below.
    auto* folderTable = static_cast<VXNewTableView*>(
        folderScroll->setDocumentView(std::make_unique<VXNewTableView>(pf::makeRect(0, 0, listWidth, 10))));
    auto gridScroll = std::make_unique<pf::ui::ScrollView>(pf::makeRect(0, 0, width - listWidth, height));
    if (onPanel)
        folderScroll->setBackgroundColor(0, 0, 0, 0);
    gridScroll->setBackgroundColor(onPanel ? 0 : 1, onPanel ? 0 : 1, onPanel ? 0 : 1, onPanel ? 0 : 1);
    auto* grid = static_cast<VXFileBrowser*>(
        gridScroll->setDocumentView(std::make_unique<VXFileBrowser>(pf::makeRect(0, 0, width - listWidth, 10))));
    // Panes are added from left to right, so the list goes second in a right-to-left interface.
    split.addPane(rightToLeft ? std::move(gridScroll) : std::move(folderScroll));
    split.addPane(rightToLeft ? std::move(folderScroll) : std::move(gridScroll));
    split.didResizeSubviews = [grid] { grid->adjustSize(); };
    setViews(folderTable, grid);
    constrainSplitView(split, rightToLeft);
    folderTable->viewDidMoveToSuperview();
}

// ---- the grid ----

uint64_t VXFileBrowserController::numberOfItemsInFileBrowser(VXFileBrowser&)
{
    VXTemplateItemGroup* group = selectedGroup();
    return group ? group->items().size() : 0;
}

// Decodes on the first request and then answers from the map. An entry is stored even when there
// are no bytes or decoding fails, so a bad picture is not tried again until the next reload. The
// address returned survives later insertions.
VXFileBrowserPicture* VXFileBrowserController::pictureForItem(VXTemplateItem* item)
{
    auto found = pictures_.find(item);
    if (found != pictures_.end())
        return found->second.get();
    auto picture = std::make_unique<VXFileBrowserPicture>();
    const QByteArray bytes = item->templateImage();
    if (!bytes.isEmpty())
        if (const VXImageCodec* codec = VXImageCodec::shared()) {
            QString error;
            pf::Ref<VXImage> image =
                codec->imageWithDataExtension(bytes, pf::ArchivedImage::extensionForImageBytes(bytes), &error);
            // A picture that does not decode shows the generic icon.
            if (image && !image->isMissingImage())
                picture->image = image;
        }
    return pictures_.emplace(item, std::move(picture)).first->second.get();
}

std::unique_ptr<VXFileBrowserItem> VXFileBrowserController::fileBrowserItemAtIndex(VXFileBrowser&, uint64_t index)
{
    VXTemplateItemGroup* group = selectedGroup();
    if (!group || index >= group->items().size())
        return nullptr;
    const pf::Ref<VXTemplateItem>& item = group->items()[index];
    return std::make_unique<VXFileBrowserItem>(item, pictureForItem(item.get()));
}

void VXFileBrowserController::selectedItemChangedInFileBrowser(VXFileBrowser&) { adjustToCurrentSelectedItem(); }

void VXFileBrowserController::doubleClickedItem(VXFileBrowser&)
{
    if (delegate_)
        delegate_->fileBrowserDidDoubleClickItem(*this);
}

std::unique_ptr<pf::ui::Menu> VXFileBrowserController::menuForItemAtIndex(VXFileBrowser&, uint64_t index)
{
    VXTemplateItemGroup* group = selectedGroup();
    if (!delegate_ || !group || index >= group->items().size())
        return nullptr;
    return delegate_->menuForItemWithIDBrowserController(group->items()[index]->templateID(), *this);
}

// ---- the folder list ----

double VXFileBrowserController::rowHeightForRowIndexFittingWidthTableView(uint64_t, double, VXNewTableView&)
{
    return VXFileBrowserFolderListItemView::rowHeight();
}

std::unique_ptr<VXNewTableViewCellView> VXFileBrowserController::cellViewForRowIndexTableView(uint64_t row,
                                                                                              VXNewTableView&)
{
    VXTemplateItemGroup* group = groupAtRow(row);
    // The row must be below the row count: groupAtRow() gives null for a row past the end too, and
    // this lookup has no check of its own.
    const QString title = group ? group->groupName() : std::get<QString>(rows_[row]);
    return VXNewTableViewCellView::viewWithContentView(
        std::make_unique<VXFileBrowserFolderListItemView>(pf::makeRect(0, 0, 100, 16), title, !group));
}

uint64_t VXFileBrowserController::indentLevelForRowTableView(uint64_t row, VXNewTableView&)
{
    return groupAtRow(row) ? 1 : 0;
}

VXIndexSet VXFileBrowserController::filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&)
{
    // Headers are never selected: the first group at or after the proposal.
    if (proposed.empty())
        return {};
    // With rows Default, All, Custom Templates and Mine, a proposal of row 0 gives row 1 and row 2
    // gives row 3. A last header without groups gives an empty set. The result holds at most one
    // row, as selectedGroup() needs.
    for (uint64_t row = *proposed.begin(); row < rows_.size(); ++row)
        if (groupAtRow(row))
            return {row};
    return {};
}

void VXFileBrowserController::tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet&, const VXIndexSet&)
{
    // The grid turns to the new group before the delegate asks for the selected item.
    if (fileBrowser_)
        fileBrowser_->reloadData();
    adjustToCurrentSelectedItem();
}
