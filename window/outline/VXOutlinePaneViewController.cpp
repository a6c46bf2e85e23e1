/*
 * Shows a document's headings and bookmarks as rows that can be filtered, folded, renamed and
 * opened, and keeps the selected rows in step with the editor's position. Content comes in through
 * reload: the model's maps update outlineMap_, the browser controller makes rows of it, and the
 * table asks back here for heights and cells. Clicks and keys go out as navigation calls to the
 * editor, with blockSelectionRefresh_ holding off the echo. Font size and truncation sit in user
 * defaults, and their setters notify open panes. The view is built on first demand, so many
 * methods check itemsTable_ before using it.
 */
#include "window/outline/VXOutlinePaneViewController.h"
#include "window/outline/VXBookmarkEditController.h"
#include "window/views/VXCommandTable.h"

#include "window/controls/VXSidePaneList.h"
#include "window/outline/VXOutlineItemView.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXOutlineMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "attributes/colors/VXColor.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/crossrefs/VXBookmarksMap.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "text/locations/VXDocumentTextRange.h"
#include "paragraph/drawing/VXStringDrawing.h"
#include "palettes/autotitles/VXAutotitleEditController.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Events.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"

#include <algorithm>
#include <mutex>

namespace {

const QString kOutlineFontSizeKey = QStringLiteral("outline-font-size");
const QString kForceOutlineFontKey = QStringLiteral("force-outline-font");
const QString kTruncateOutlineLinesKey = QStringLiteral("truncate-outline-lines");

// The strip's 28 points hold controls of 22, with 3 points free above and below them;
// frameDidChange takes both gaps off.
constexpr double kOutlineFilterStripHeight = 28;
constexpr double kOutlineBottomBarHeight = 22;
constexpr double kOutlineBottomButtonWidth = 30;
constexpr double kOutlineTagFilterWidth = 28;
constexpr double kOutlineMinWidth = 170;
constexpr double kOutlineMinWidthWithEditor = 250;
constexpr double kOutlineDisclosureZone = 16;

// Runs its body once per process however many panes or settings calls reach it. Registered values
// only stand in for a key the user has not set, so a stored choice still wins.
void registerOutlinePaneDefaults()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pf::UserDefaults::standard()->registerDefaults(
            pf::Dictionary::withStringKeys(
                {{kOutlineFontSizeKey, pf::Number::withInteger(13)}, {kForceOutlineFontKey, pf::Number::withBool(true)}})
                .get());
    });
}

// Posted without a sender, and the constructor observes without asking for one, so a change made
// anywhere reaches each open pane.
void postOutlineSettingsChanged()
{
    pf::NotificationCenter::defaultCenter().postNotification(VXOutlinePaneViewControllerOutlineSettingsChanged, nullptr);
}

// The filter strip (the field, the tag filter at its trailing end) over
// the rows below it.
class VXOutlinePaneRootView : public pf::ui::View {
public:
    explicit VXOutlinePaneRootView(const pf::Rect& frame) : View(frame) {}
    // Plain pointers to subviews, which the view hierarchy owns. loadView must fill all four
    // before the root's frame next changes, since frameDidChange uses them unchecked.
    pf::ui::View* filterField = nullptr;
    pf::ui::View* tagFilter = nullptr;
    pf::ui::View* browserPane = nullptr;
    pf::ui::View* plusButton = nullptr;
    void frameDidChange() override
    {
        const pf::Size size = bounds().size;
        // A pane lower than 28 points gives all its height to the strip. The bottom bar then takes
        // what is left, up to 22, and the rows get the rest: at height 400 that is 28, 22 and 350,
        // at height 40 it is 28, 12 and 0.
        const double strip = std::min(kOutlineFilterStripHeight, size.height);
        const double y = size.height - strip + 3;
        const double fieldWidth = std::max(0.0, size.width - 12 - kOutlineTagFilterWidth);
        // The strip and the button mirror with the interface's direction, while the rows follow
        // the pane's own isRTL_. The two can differ.
        const bool rtl = pf::ui::Appearance::interfaceIsRTL();
        // At width 200 the field is 160 wide. Left to right it starts at 4 and the tag filter at
        // 168; right to left the filter starts at 4 and the field at 36, so both orders keep 4
        // points free at each end.
        const double fieldX = rtl ? 8 + kOutlineTagFilterWidth : 4;
        filterField->setFrame(pf::makeRect(fieldX, y, fieldWidth, strip - 6));
        const double filterX = rtl ? 4 : std::max(4.0, size.width - 4 - kOutlineTagFilterWidth);
        tagFilter->setFrame(pf::makeRect(filterX, y, kOutlineTagFilterWidth, strip - 6));
        // The inner clamp keeps the bar from going negative when the strip has used up the whole
        // height.
        const double bar = std::min(kOutlineBottomBarHeight, std::max(0.0, size.height - strip));
        browserPane->setFrame(pf::makeRect(0, bar, size.width, std::max(0.0, size.height - strip - bar)));
        const double buttonX = rtl ? std::max(0.0, size.width - kOutlineBottomButtonWidth) : 0;
        plusButton->setFrame(pf::makeRect(buttonX, 0, kOutlineBottomButtonWidth, bar));
    }
};

} // namespace


// ---- class settings ----

double VXOutlinePaneViewController::outlineFontSize()
{
    // Registered here as well as in the constructor, so an unset size reads as 13 even when no
    // pane has been made yet.
    registerOutlinePaneDefaults();
    return double(pf::UserDefaults::standard()->integerForKey(kOutlineFontSizeKey));
}

void VXOutlinePaneViewController::setOutlineFontSize(double size)
{
    registerOutlinePaneDefaults();
    // Stored as a whole number, with the fraction cut off: 13.7 is kept as 13. The notification
    // goes out after the write because outlineSettingsChanged reads the size back from the
    // defaults.
    pf::UserDefaults::standard()->setIntegerForKey(int64_t(size), kOutlineFontSizeKey);
    postOutlineSettingsChanged();
}

bool VXOutlinePaneViewController::forceOutlineFontAndSize()
{
    registerOutlinePaneDefaults();
    return pf::UserDefaults::standard()->boolForKey(kForceOutlineFontKey);
}

void VXOutlinePaneViewController::setForceOutlineFontAndSize(bool force)
{
    registerOutlinePaneDefaults();
    pf::UserDefaults::standard()->setBoolForKey(force, kForceOutlineFontKey);
}

bool VXOutlinePaneViewController::truncateOutlineLines()
{
    return pf::UserDefaults::standard()->boolForKey(kTruncateOutlineLinesKey);
}

void VXOutlinePaneViewController::setTruncateOutlineLines(bool truncate)
{
    pf::UserDefaults::standard()->setBoolForKey(truncate, kTruncateOutlineLinesKey);
    postOutlineSettingsChanged();
}

// ---- life ----

VXOutlinePaneViewController::VXOutlinePaneViewController()
    : outlineMap_(VXOutlineMap::create()), browserController_(VXOutlineBrowserController::create())
{
    registerOutlinePaneDefaults();
    // The owner is set before the map is handed over, so a call back from the browser controller
    // finds this pane. No view exists yet, and the callbacks that need the table return early
    // without it.
    browserController_->setOwner(this);
    browserController_->setOutlineMap(outlineMap_);
    auto& center = pf::NotificationCenter::defaultCenter();
    // The observers capture this, so each token is kept and removed in the destructor; one left
    // behind would call into a destroyed pane.
    observers_.push_back(center.addObserver(VXOutlinePaneViewControllerOutlineSettingsChanged, nullptr,
                                            [this](const pf::Notification&) { outlineSettingsChanged(); }));
    // An edited heading or bookmark may bring tags the menu has not offered
    // yet, or drop the last use of one.
    for (const QString& name : {VXBookmarkEditControllerDidModifyTags, VXAutotitleEditControllerDidModifyTags})
        observers_.push_back(center.addObserver(name, nullptr, [this](const pf::Notification&) {
            // The tag filter exists only once loadView has run, while the notification can come at
            // any time after construction.
            if (itemTagFilter_)
                itemTagFilter_->reloadRepertoire();
        }));
}

VXOutlinePaneViewController::~VXOutlinePaneViewController()
{
    // Observers go first, so no notification can reach the pane while the rest is being taken
    // down. After that each helper that holds a pointer back to this object has it cleared.
    for (pf::NotificationCenter::Token token : observers_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
    // The owner is cleared before the reset, so the title editor cannot call this half-destroyed
    // pane during its own teardown.
    if (itemTitleEditController_)
        itemTitleEditController_->setOwner(nullptr);
    itemTitleEditController_.reset();
    if (itemsTable_)
        itemsTable_->setDataSource(nullptr);
    if (plusButton_)
        plusButton_->setDelegate(nullptr);
    if (itemTagFilter_)
        itemTagFilter_->setOwner(nullptr);
    disposeEditCellController();
    browserController_->setOwner(nullptr);
}

pf::ui::View* VXOutlinePaneViewController::view()
{
    if (!view_)
        loadView();
    return view_;
}

std::unique_ptr<pf::ui::View> VXOutlinePaneViewController::releaseView()
{
    // Builds the view if nothing has asked for it yet, as ownedView_ is empty until then.
    // Afterwards view_ still points at the released view, so view() keeps returning it and does
    // not build a second one. The destructor still reaches the button and the tag filter through
    // plain pointers, so the caller must keep the view alive until the pane is gone.
    view();
    return std::move(ownedView_);
}

void VXOutlinePaneViewController::loadView()
{
    auto root = std::make_unique<VXOutlinePaneRootView>(pf::makeRect(0, 0, 200, 400));
    // These first frames are what the root's own layout gives at 200 by 400, left to right: y is
    // 400 - 28 + 3 = 375 and the height is 28 - 6 = 22.
    auto* field = static_cast<pf::ui::TextField*>(
        root->addSubview(std::make_unique<pf::ui::TextField>(pf::makeRect(4, 375, 160, 22))));
    // The field is captured by pointer, which holds because the callback belongs to the field
    // itself.
    field->textDidChange = [this, field] { setTextFilter(field->stringValue()); };
    itemFilterField_ = field;
    itemTagFilter_ = static_cast<VXTagFilter*>(root->addSubview(std::make_unique<VXTagFilter>(pf::makeRect(168, 375, 28, 22))));
    itemTagFilter_->setOwner(this);
    root->tagFilter = itemTagFilter_;
    itemsTable_ = list_.install(*root, pf::makeRect(0, kOutlineBottomBarHeight, 200, 372 - kOutlineBottomBarHeight),
                                [this](VXNewTableView& table) {
                                    table.setIsRTL(isRTL_);
                                    table.setAlternateCellBackgroundColor(true);
                                    table.setAllowMultipleSelection(true);
                                    table.setIndentLevelWidth(VXOutlineItemMetrics::indentWidth(outlineFontSize()));
                                    table.setDataSource(this);
                                    table.registerForDraggedTypes({VXOutlineRowsDragType});
                                });
    auto plus = std::make_unique<VXDocumentBottomBarButton>(pf::makeRect(0, 0, kOutlineBottomButtonWidth, kOutlineBottomBarHeight));
    plus->setType(VXDocumentBottomBarButton::PushButton);
    plus->setImageName(QStringLiteral("doc_bottom_plus"));
    plus->setToolTip(VXLocalizedString("Add Outline Element"));
    plus->setDelegate(this);
    // The edge that meets the rest of the bar is drawn by what follows it.
    if (pf::ui::Appearance::interfaceIsRTL())
        plus->setDrawsLeftEdge(false);
    else
        plus->setDrawsRightEdge(false);
    plusButton_ = static_cast<VXDocumentBottomBarButton*>(root->addSubview(std::move(plus)));
    root->plusButton = plusButton_;
    root->filterField = field;
    root->browserPane = list_.holder();
    view_ = root.get();
    // Ownership moves to ownedView_ here, and view_ stays as the plain pointer that view() tests
    // and returns.
    ownedView_ = std::move(root);
    // Loaded last, when the data source and all the pointers are in place: the table calls back
    // for its rows, and the blocking caption depends on the number of items.
    itemsTable_->reloadData();
    adjustBrowserBlocking();
}

VXTarsinDocumentModel* VXOutlinePaneViewController::documentModel()
{
    return owner_ ? owner_->documentModelForOutlinePaneViewController(*this) : nullptr;
}

VXEditorController* VXOutlinePaneViewController::editorController()
{
    return owner_ ? owner_->editorControllerForOutlinePaneViewController(*this) : nullptr;
}

void VXOutlinePaneViewController::beep() { pf::ui::Application::beep(); }

void VXOutlinePaneViewController::setIsRTL(bool rtl)
{
    if (rtl == isRTL_)
        return;
    isRTL_ = rtl;
    if (itemsTable_)
        itemsTable_->setIsRTL(rtl);
}

double VXOutlinePaneViewController::minWidthForView() const
{
    return bookmarkEditController_ ? kOutlineMinWidthWithEditor : kOutlineMinWidth;
}

// ---- content ----

void VXOutlinePaneViewController::reload()
{
    // Without a model nothing changes, not even needsReload_, so a wanted reload stays wanted
    // until a model is there.
    VXTarsinDocumentModel* model = documentModel();
    if (!model)
        return;
    needsReload_ = false;
    ++reloadCount_;
    VXBookmarksMap* bookmarks = model->xrefMap() ? model->xrefMap()->bookmarksMap() : nullptr;
    // The map's update stands left of the || so that it runs even when the rows are already known
    // to be stale. The flag matters when reloadMapOnly has brought the map up to date before: the
    // update may then report no change although the rows were never rebuilt.
    if (outlineMap_->updateWithAutotitleMapBookmarkMapForceUpdate(model->autotitleMap(), bookmarks, false) || rowsStale_) {
        rowsStale_ = false;
        browserController_->reloadFromMap();
    }
    adjustBrowserBlocking();
}

// Brings the map up to date but leaves the rows as they are. rowsStale_ records the debt, and the
// next reload with a model pays it.
void VXOutlinePaneViewController::reloadMapOnly()
{
    VXTarsinDocumentModel* model = documentModel();
    if (!model)
        return;
    VXBookmarksMap* bookmarks = model->xrefMap() ? model->xrefMap()->bookmarksMap() : nullptr;
    if (outlineMap_->updateWithAutotitleMapBookmarkMapForceUpdate(model->autotitleMap(), bookmarks, false))
        rowsStale_ = true;
}

void VXOutlinePaneViewController::setStateFromDictionaryXML(const pf::Dictionary* state)
{
    // While the rows lag behind the map, the browser controller gets the state through its other
    // call, since the rows at hand do not match the map the state should be applied to.
    if (!rowsStale_)
        browserController_->setStateFromDictionaryXML(state);
    else
        browserController_->takeStateFromDictionaryXML(state);
}

QString VXOutlinePaneViewController::browserBlockingCaption() const
{
    return list_.blockingCaption();
}

void VXOutlinePaneViewController::adjustBrowserBlocking()
{
    if (!itemsTable_)
        return;
    // An empty list has two causes, told apart by the map: 12 entries in the map with none in the
    // rows means the filters hid them, while an empty map means the document has nothing to list.
    if (browserController_->itemCount() == 0) {
        list_.setCaption(outlineMap_->count() > 0 ? VXLocalizedString("No Filter Results")
                                                  : VXLocalizedString("No Autotitles or Bookmarks in document"));
        setBrowserBlocked(true);
    } else {
        setBrowserBlocked(false);
    }
}

void VXOutlinePaneViewController::setBrowserBlocked(bool blocked)
{
    list_.setBlocked(blocked);
}

void VXOutlinePaneViewController::refreshSelection()
{
    // Held off while this pane itself moves the editor; otherwise the selection just made in the
    // table would be replaced by one worked out from the editor's new position.
    if (blockSelectionRefresh_ > 0 || !itemsTable_)
        return;
    VXEditorController* controller = editorController();
    VXTarsinDocumentModel* model = documentModel();
    if (!controller || !controller->editor() || !model || !model->autotitleMap())
        return;
    const pf::Range text = controller->editor()->currentMainDocumentRange();
    // The editor's range goes through three steps: main text to autotitle map, autotitle map to
    // outline map, outline map to row indexes. A range that is not found skips the conversion and
    // clears the selection below.
    const pf::Range mapRange = text.location == pf::NotFound ? text : model->autotitleMap()->textRangeToMapRange(text);
    if (mapRange.location == pf::NotFound) {
        itemsTable_->setSelection({});
        return;
    }
    const pf::Range outline = outlineMap_->outlineMapRangeWithAutotitleRange(mapRange);
    const VXOutlineRowIndexes rows = browserController_->indexesOfOutlineItemsWithOutlineMapRange(outline.location,
                                                                                                  outline.length);
    const VXIndexSet wanted(rows.begin(), rows.end());
    // Set and scrolled only on a real difference, so a caret moving within one section does not
    // pull back a list the user has scrolled away.
    if (wanted != itemsTable_->selection()) {
        itemsTable_->setSelection(wanted);
        itemsTable_->scrollToShowSelection();
    }
}

void VXOutlinePaneViewController::outlineSettingsChanged()
{
    flushChanges();
    disposeEditCellController();
    if (!itemsTable_)
        return;
    // Cells and heights read the settings anew on reload, but the indent width was handed to the
    // table in loadView and has to be handed over again.
    itemsTable_->setIndentLevelWidth(VXOutlineItemMetrics::indentWidth(outlineFontSize()));
    itemsTable_->reloadData();
}

// ---- the browser model's calls ----

void VXOutlinePaneViewController::reloadOutlineTableForOutlineBrowserController(VXOutlineBrowserController*)
{
    if (!itemsTable_)
        return;
    itemsTable_->reloadData();
    adjustBrowserBlocking();
}

void VXOutlinePaneViewController::refreshDisplayOptionsDisplayForOutlineBrowserController(VXOutlineBrowserController*)
{
    adjustBrowserBlocking();
}

VXOutlineRowIndexes VXOutlinePaneViewController::selectionIndexesSetForOutlineBrowswerController(
    VXOutlineBrowserController*)
{
    if (!itemsTable_)
        return {};
    return VXOutlineRowIndexes(itemsTable_->selection().begin(), itemsTable_->selection().end());
}

void VXOutlinePaneViewController::setSelectionIndexesSetForOutlineBrowser(const VXOutlineRowIndexes& rows,
                                                                       VXOutlineBrowserController*)
{
    if (itemsTable_)
        itemsTable_->setSelection(VXIndexSet(rows.begin(), rows.end()));
}

void VXOutlinePaneViewController::reloadExpandedItemForOutlineBrowserController(VXOutlineBrowserController*)
{
    // The edit cell controller goes before the reload, so the row of a newly expanded bookmark
    // does not get the editor made for the previous one.
    if (blockExpandedItemRefresh_ > 0)
        return;
    disposeEditCellController();
    if (itemsTable_)
        itemsTable_->reloadData();
}

// ---- rows ----

double VXOutlinePaneViewController::rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width,
                                                                              VXNewTableView& table)
{
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    if (!item)
        return 20;
    // The cases here follow the same order as in cellViewForRowIndexTableView: title editing
    // first, then the expanded bookmark, then the plain row. Keep the two in step, or a row gets
    // the height of another kind of cell.
    if (isTitleEditedItem(*item))
        return itemTitleEditController_->rowHeightForWidth(
            width - (VXOutlineItemMetrics::indentWidth(outlineFontSize()) * double(item->indentLevel) + table.leadingCellMargin()));
    if (browserController_->expandedOutlineItem() && item->isEqual(browserController_->expandedOutlineItem())
        && item->type == VXOutlineItemPlainBookmark)
        return VXBookmarkEditCellController::rowHeight();
    const double fontSize = outlineFontSize();
    // The text has only what indent and margin leave. With an indent width of 10, a margin of 6
    // and level 2, a table width of 200 leaves 200 - (20 + 6) = 174.
    const double reduced =
        width - (VXOutlineItemMetrics::indentWidth(fontSize) * double(item->indentLevel) + table.leadingCellMargin());
    // An empty remark is passed when comments are hidden, matching the cell, which is then given
    // no comment either.
    return rowHeights_.heightForTitle(item->title, browserController_->showComments() ? item->comment() : QString(),
                                      item->tagIcon(), item->type, reduced, fontSize, truncateOutlineLines());
}

std::unique_ptr<VXNewTableViewCellView> VXOutlinePaneViewController::cellViewForRowIndexTableView(uint64_t row,
                                                                                                VXNewTableView&)
{
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    if (!item)
        return std::make_unique<VXNewTableViewCellView>(pf::makeRect(0, 0, 200, 30));
    // When no title cell comes back, the row falls through to the kinds below, so it is still
    // shown.
    if (isTitleEditedItem(*item))
        if (std::unique_ptr<VXNewTableViewCellView> cell = titleEditCellForItem(*item))
            return cell;
    if (item->type == VXOutlineItemPlainBookmark && browserController_->expandedOutlineItem()
        && item->isEqual(browserController_->expandedOutlineItem()))
        return bookmarkEditCellForItem(*item);
    auto view = std::make_unique<VXOutlineItemView>();
    view->type = item->type;
    view->singleLineTitle = truncateOutlineLines();
    view->fontSize = outlineFontSize();
    view->title = item->title;
    if (browserController_->showComments())
        view->comment = item->comment();
    if (item->type != VXOutlineItemSectionHeader) {
        view->tagIcon = item->tagIcon();
        view->marker = item->marker;
    }
    view->hasSubnodes = item->hasSubnodes;
    view->isExpanded = item->isExpanded;
    view->rowIndex = row;
    view->setIsRTL(isRTL_);
    // Presses on the row are the table's: they select, open and drag it.
    view->setIgnoresMouseEvents(true);
    auto cell = std::make_unique<VXNewTableViewCellView>(pf::makeRect(0, 0, 200, 30));
    cell->setMinContentWidth(VXOutlineItemMetrics::kMinWidth);
    cell->setIsRTL(isRTL_);
    cell->setContentView(std::move(view));
    return cell;
}

uint64_t VXOutlinePaneViewController::indentLevelForRowTableView(uint64_t row, VXNewTableView&)
{
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    return item ? item->indentLevel : 0;
}

// ---- selection and navigation ----

VXIndexSet VXOutlinePaneViewController::filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&)
{
    if (proposed.empty())
        return proposed;
    // The first proposed row decides the section, even if it is a header and is itself dropped. If
    // rows 2 and 3 share a section and 7 lies in another, a proposal of 2, 3 and 7 keeps 2 and 3.
    const uint64_t section = browserController_->sectionIndexForItemIndex(*proposed.begin());
    VXIndexSet kept;
    for (uint64_t row : proposed) {
        pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
        if (item && item->type != VXOutlineItemSectionHeader && browserController_->sectionIndexForItemIndex(row) == section)
            kept.insert(row);
    }
    return kept;
}

void VXOutlinePaneViewController::tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet&,
                                                                  const VXIndexSet& to)
{
    // Edits are flushed before the editor moves. Only a single selected row navigates; selecting
    // several leaves the editor where it is.
    flushChanges();
    if (to.size() == 1)
        navigateToItemAtIndex(*to.begin());
}

void VXOutlinePaneViewController::navigateToItemAtIndex(uint64_t row)
{
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    VXEditorController* controller = editorController();
    if (!item || !controller)
        return;
    // A counter and not a flag, so nested navigation keeps the refresh blocked until the outermost
    // call is done. The early return stands above it, which keeps the raising and lowering paired.
    ++blockSelectionRefresh_;
    if (item->isAutotitle()) {
        // The heading comes to the view's top, as a navigator brings it.
        controller->navigateToAutotitleWithMapIndexPositionAtTopFocus(
            outlineMap_->autotitleMapIndexWithOutlineMapIndex(item->indexInOutlineMap), true, false);
    } else if (item->type == VXOutlineItemPlainBookmark) {
        controller->navigateToBookmarkWithMapIndexFocus(outlineMap_->bookmarkMapIndexWithOutlineMapIndex(item->indexInOutlineMap),
                                                        false);
    } else if (row == 0) {
        // Reached by a first row that is neither heading nor bookmark, and leads to the start of
        // the text. Other such rows do nothing.
        controller->selectDocumentTextRangeScrollMakeFirstResponder(VXDocumentTextRange::zeroRange().get(), 2, false);
    }
    --blockSelectionRefresh_;
}

void VXOutlinePaneViewController::focusOnItemsTable()
{
    if (itemsTable_)
        itemsTable_->makeFirstResponder();
}

void VXOutlinePaneViewController::doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent& event,
                                                               VXNewTableView&)
{
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    if (!item || item->type == VXOutlineItemSectionHeader)
        return;
    // A row without an editor of its own (a heading) takes the second
    // press on its title as a click on the selected row's title: renaming.
    if (item->type != VXOutlineItemPlainBookmark) {
        if (eventHitsTitleOfRow(row, event))
            startEditingItemTitleAtRow(row);
        return;
    }
    // Compared with isEqual and not by pointer, so a different object for the same entry still
    // counts as the open one. The second double click on a bookmark thus closes its editor.
    const bool open = browserController_->expandedOutlineItem() && item->isEqual(browserController_->expandedOutlineItem());
    expandOrCollapseOutlineItemAtIndex(row, !open);
}

bool VXOutlinePaneViewController::handleClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event)
{
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    // A header is never selected, so the first one goes to the start of the
    // text on the click itself.
    if (item && item->type == VXOutlineItemSectionHeader && row == 0)
        navigateToItemAtIndex(row);
    // Option renames the row at once.
    if (item && item->type != VXOutlineItemSectionHeader && (event.modifiers & pf::ui::ModifierOption)) {
        // The row is selected before its title is edited, so the selection and the edited row
        // agree.
        itemsTable_->setSelectionNotify({row}, true);
        startEditingItemTitleAtRow(row);
        return true;
    }
    // The leading edge of a heading with sections under it is its
    // disclosure control.
    VXNewTableViewCellView* cell = itemsTable_ ? itemsTable_->cellForRowIndex(row) : nullptr;
    if (!item || !item->hasSubnodes || !cell || !cell->contentView())
        return false;
    const pf::ui::View* content = cell->contentView();
    // Measured in the row's content view, so the zone begins at the row's own edge whatever its
    // indent. For content 200 wide starting at 0, it is x from 0 up to but not including 16, or
    // from 184 on when right to left.
    const pf::Point at = itemsTable_->convertPointToView(event.location, content);
    const pf::Rect b = content->bounds();
    const bool onDisclosure = isRTL_ ? at.x >= b.origin.x + b.size.width - kOutlineDisclosureZone
                                     : at.x >= b.origin.x && at.x < b.origin.x + kOutlineDisclosureZone;
    if (!onDisclosure)
        return false;
    toggleDisclosureOfItemAtRow(row, (event.modifiers & pf::ui::ModifierOption) != 0);
    return true;
}

bool VXOutlinePaneViewController::handleSoftClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event)
{
    // Without a cell for the row there is no title to hit and nothing to edit in.
    if (!itemsTable_ || !itemsTable_->cellForRowIndex(row))
        return false;
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    if (item && item->type != VXOutlineItemSectionHeader && eventHitsTitleOfRow(row, event)) {
        startEditingItemTitleAtRow(row);
        return true;
    }
    // A click beside the title goes to the row's place in the document again, which helps when the
    // row is already selected and no selection change would do it.
    navigateToItemAtIndex(row);
    return false;
}

// ---- disclosure and filters ----

void VXOutlinePaneViewController::toggleDisclosureOfItemAtRow(uint64_t row, bool recursive)
{
    // Folding is off while a filter is active; doCommandForTableView makes the same test for the
    // arrow keys.
    if (browserController_->isFiltered())
        return;
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    if (item)
        expandCollapseItem(item.get(), !item->isExpanded, recursive);
}

void VXOutlinePaneViewController::expandCollapseItem(const VXOutlineItem* item, bool expand, bool recursive)
{
    // Takes a plain pointer, so callers hold a reference to the item through the call: flushing
    // edits and changing the disclosure may both rebuild the rows.
    flushChanges();
    browserController_->setDisclosureStateForOutlineItemRecursive(expand, item, recursive);
}

void VXOutlinePaneViewController::setTextFilter(const QString& filter)
{
    browserController_->setTextFilter(filter);
    // Filtering renumbers the rows, so the selection is worked out again from the editor's
    // position.
    refreshSelection();
}

void VXOutlinePaneViewController::tagFilterChanged(VXTagFilter& filter)
{
    browserController_->setTagFilter(pf::Ref<VXTagSet>(filter.tagSet()));
}

pf::Ref<VXOutlineItem> VXOutlinePaneViewController::currentOutlineItem() const
{
    // An item being renamed comes before the selection, so commands act on it even if another row
    // is selected. With several rows selected the first one counts, and with none the result is
    // null.
    if (itemTitleEditController_ && itemTitleEditItem_)
        return itemTitleEditItem_;
    if (!itemsTable_ || itemsTable_->selection().empty())
        return nullptr;
    return browserController_->itemAtIndex(*itemsTable_->selection().begin());
}

bool VXOutlinePaneViewController::doCommandForTableView(VXCommand command, VXNewTableView&)
{
    const bool right = command == VXCommand::MoveRight || command == VXCommand::MoveWordRight;
    const bool left = command == VXCommand::MoveLeft || command == VXCommand::MoveWordLeft;
    if (right || left) {
        pf::Ref<VXOutlineItem> item = currentOutlineItem();
        // The key pointing away from the leading edge expands: right when left to right, left when
        // right to left. In a right-to-left pane MoveLeft gives right = false, and false != true
        // makes expand true.
        const bool expand = right != isRTL_;
        // The word variants also fold or unfold everything below the item. The key counts as
        // handled even when nothing changes.
        if (!browserController_->isFiltered() && item && item->isExpanded != expand)
            expandCollapseItem(item.get(), expand, command == VXCommand::MoveWordRight || command == VXCommand::MoveWordLeft);
        return true;
    }
    if (command == VXCommand::DeleteBackward || command == VXCommand::DeleteForward) {
        deleteSelectedRows();
        return true;
    }
    if (command == VXCommand::InsertNewline) {
        // Renaming needs exactly one row; with none or several the command is left unhandled.
        if (itemsTable_->selection().size() != 1)
            return false;
        startEditingItemTitleAtRow(*itemsTable_->selection().begin());
        return true;
    }
    if (command == VXCommand::CancelOperation) {
        // Cancel is taken only while a title is being edited, and otherwise reported as unhandled.
        if (itemTitleEditController_) {
            cancelItemTitleEditing();
            return true;
        }
        return false;
    }
    if (command == VXCommand::InsertTab) {
        pf::Ref<VXOutlineItem> item = currentOutlineItem();
        VXEditorController* controller = editorController();
        if (item && item->isAutotitle() && controller) {
            ++blockSelectionRefresh_;
            // Unlike a click, Tab passes true for focus, handing the keyboard to the editor, and
            // asks for the top position only for a structure heading. The refresh is blocked here
            // for the same reason as in navigateToItemAtIndex.
            controller->navigateToAutotitleWithMapIndexPositionAtTopFocus(
                outlineMap_->autotitleMapIndexWithOutlineMapIndex(item->indexInOutlineMap), item->isStructureAutotitle(),
                true);
            --blockSelectionRefresh_;
        } else if (item && item->type == VXOutlineItemPlainBookmark && controller) {
            ++blockSelectionRefresh_;
            controller->navigateToBookmarkWithMapIndexFocus(
                outlineMap_->bookmarkMapIndexWithOutlineMapIndex(item->indexInOutlineMap), true);
            --blockSelectionRefresh_;
        }
        return true;
    }
    return false;
}
