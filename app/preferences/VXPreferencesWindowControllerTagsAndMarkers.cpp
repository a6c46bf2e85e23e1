// The Tags & Markers pane: the built-in and custom tags, each a row with
// its icon and value (custom ones renamed, given a picture and deleted in
// place, and added with the button under the list), and the eight markers
// with their colour and name, which a button puts back to the program's own.

#include "app/preferences/VXPreferencesWindowController.h"

#include "app/preferences/VXPreferencesPaneBuilder.h"
#include "app/preferences/VXTagInfoCellView.h"
#include "libraries/markers/VXMarkersManager.h"
#include "libraries/tags/VXTagManager.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/tables/VXNewTableView.h"
#include "controls/views/VXMarkerEditView.h"

#include "pf/Array.h"
#include "pf/Dispatch.h"
#include "pf/String.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

#include <QCollator>

#include <algorithm>

namespace {

constexpr double kListWidth = 300;
// Each list is this many of the pane's rows high: eight markers and seven
// tags and a half, so that a longer list shows it scrolls.
constexpr int kListRows = 7;
constexpr int kPaneRows = 2 * kListRows + 2;

} // namespace

// Answers both lists of the pane for the controller.
class VXPreferencesWindowController::TagsAndMarkersSource : public VXNewTableViewDataSource {
public:
    explicit TagsAndMarkersSource(VXPreferencesWindowController& owner) : owner_(owner) {}

    uint64_t rowCountInTableView(VXNewTableView& table) override
    {
        return isTags(table) ? owner_.tagInfoArray().size() : VXMarkerType::defaultMarkerNames()->count();
    }
    double rowHeightForRowIndexFittingWidthTableView(uint64_t, double, VXNewTableView& table) override
    {
        return isTags(table) ? VXTagInfoCellView::cellHeight() : VXMarkerEditView::rowHeight();
    }
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView& table) override
    {
        auto cell = std::make_unique<VXNewTableViewCellView>(pf::makeRect(0, 0, 200, rowHeightForRowIndexFittingWidthTableView(row, 200, table)));
        cell->setIsRTL(table.isRTL());
        if (isTags(table))
            cell->setContentView(owner_.tagTableCellContentViewForRowIndex(int(row)));
        else
            cell->setContentView(owner_.markerEditCellViewForRowIndex(int(row)));
        return cell;
    }
    uint64_t indentLevelForRowTableView(uint64_t, VXNewTableView&) override { return 0; }
    VXIndexSet filterNewSelectionForTableView(const VXIndexSet&, VXNewTableView&) override { return {}; }

private:
    bool isTags(const VXNewTableView& table) const { return &table == owner_.tags_tagsTable_; }
    VXPreferencesWindowController& owner_;
};

namespace {

// A list in a scroll view from the row down over kListRows rows, after the
// label column.
VXNewTableView* addPaneList(VXPreferencesPaneBuilder& pane, int row, VXNewTableViewDataSource* source, bool rtl)
{
    const double height = kListRows * VXPreferencesPaneBuilder::kRowHeight;
    const pf::Rect top = pane.frameInRow(row, VXPreferencesPaneBuilder::kLabelWidth, kListWidth, VXPreferencesPaneBuilder::kRowHeight);
    const pf::Rect frame = pf::makeRect(top.origin.x, top.origin.y + VXPreferencesPaneBuilder::kRowHeight - height, kListWidth, height);
    auto* scroll = static_cast<pf::ui::ScrollView*>(pane.view().addSubview(std::make_unique<pf::ui::ScrollView>(frame)));
    auto* table = static_cast<VXNewTableView*>(
        scroll->setDocumentView(std::make_unique<VXNewTableView>(pf::makeRect(0, 0, frame.size.width, 10))));
    table->setLeadingCellMargin(0);
    table->setIsRTL(rtl);
    table->setDataSource(source);
    table->viewDidMoveToSuperview();
    return table;
}

} // namespace

std::unique_ptr<pf::ui::View> VXPreferencesWindowController::makeTagsAndMarkersPane()
{
    tags_source_ = std::make_shared<TagsAndMarkersSource>(*this);
    VXPreferencesPaneBuilder pane(kPaneWidth, kPaneRows, rtl_);
    const double buttonX = VXPreferencesPaneBuilder::kLabelWidth;
    pane.label(0, VXLocalizedString("Tags:"));
    tags_tagsTable_ = addPaneList(pane, 0, tags_source_.get(), rtl_);
    tags_addTag_ = static_cast<VXBlockBasedButton*>(pane.view().addSubview(VXMakePanelButton(
        pane.frameInRow(kListRows, buttonX, 30, 24), QStringLiteral("+"), false, [this] { tags_and_markers_add_tag(); })));
    // "+" says nothing to a reader.
    tags_addTag_->setAccessibleName(VXLocalizedString("Add Tag"));
    pane.label(kListRows + 1, VXLocalizedString("Markers:"));
    tags_markersTable_ = addPaneList(pane, kListRows + 1, tags_source_.get(), rtl_);
    tags_resetMarkers_ = static_cast<VXBlockBasedButton*>(pane.view().addSubview(VXMakePanelButton(
        pane.frameInRow(kPaneRows - 1, buttonX, 160, 24), VXLocalizedString("Reset Markers"), false,
        [this] { tag_and_markers_markers_reset_button(); })));
    return pane.takeView();
}

void VXPreferencesWindowController::loadTagsAndMarkersPane()
{
    tags_tagsTable_->reloadData();
    tags_markersTable_->reloadData();
}

const std::vector<VXPreferencesWindowController::TagRow>& VXPreferencesWindowController::tagInfoArray()
{
    if (tag_info_array_)
        return *tag_info_array_;
    std::vector<pf::Ref<VXTagInfo>> builtIn, custom;
    for (auto& info : VXTagManager::sharedManager()->allTagInfos())
        (info->isBuiltIn() ? builtIn : custom).push_back(info);
    QCollator collator;
    auto byValue = [&collator](const pf::Ref<VXTagInfo>& a, const pf::Ref<VXTagInfo>& b) {
        return collator.compare(a->tagValue(), b->tagValue()) < 0;
    };
    std::stable_sort(builtIn.begin(), builtIn.end(), byValue);
    // Custom tags without a value yet (one just added) come last.
    std::stable_sort(custom.begin(), custom.end(), [&](const pf::Ref<VXTagInfo>& a, const pf::Ref<VXTagInfo>& b) {
        if (a->tagValue().isEmpty() != b->tagValue().isEmpty())
            return b->tagValue().isEmpty();
        return byValue(a, b);
    });
    std::vector<TagRow> rows;
    rows.emplace_back(VXLocalizedString("Default Tags"));
    rows.insert(rows.end(), builtIn.begin(), builtIn.end());
    if (!custom.empty()) {
        rows.emplace_back(VXLocalizedString("Custom Tags"));
        rows.insert(rows.end(), custom.begin(), custom.end());
    }
    tag_info_array_ = std::move(rows);
    return *tag_info_array_;
}

void VXPreferencesWindowController::reloadTagInfoArray()
{
    tag_info_array_.reset();
    if (tags_tagsTable_)
        tags_tagsTable_->reloadData();
}

int VXPreferencesWindowController::rowIndexForTagInfoWithIdentifier(const QString& identification)
{
    const auto& rows = tagInfoArray();
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto* info = std::get_if<pf::Ref<VXTagInfo>>(&rows[i]);
        if (info && (*info)->identification() == identification)
            return int(i);
    }
    return -1;
}

std::unique_ptr<pf::ui::View> VXPreferencesWindowController::tagTableCellContentViewForRowIndex(int row)
{
    const auto& rows = tagInfoArray();
    if (row < 0 || size_t(row) >= rows.size())
        return std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 200, VXTagInfoCellView::cellHeight()));
    auto view = std::make_unique<VXTagInfoCellView>(rows[size_t(row)]);
    view->editingDidEnd = [this] { tagRowEditingDidEnd(); };
    view->endEditingInList = [this] { endEditingTagRows(); };
    return view;
}

std::unique_ptr<pf::ui::View> VXPreferencesWindowController::markerEditCellViewForRowIndex(int row)
{
    auto view = std::make_unique<VXMarkerEditView>();
    ++markerRowsMade_;
    const int32_t value = row + 1;
    view->setMarkerTypeValue(value);
    view->setMarkerName(pf::stringValue(VXMarkerType::defaultMarkerNames()->objectAtIndex(size_t(row))));
    view->setMarkerColor(VXMarkerType::markerTypeWithValue(value)->vxColor());
    view->setApplyBlock([this](VXMarkerEditView* edited) {
        // The row's own edit does not make the rows anew under the person.
        blockMarkerChangeNotifications_ = true;
        VXMarkersManager* manager = VXMarkersManager::sharedManager();
        manager->setNameForMarkerType(edited->markerName(), edited->markerTypeValue());
        manager->setColorForMarkerType(edited->markerColor(), edited->markerTypeValue());
        blockMarkerChangeNotifications_ = false;
    });
    view->adjust();
    return view;
}

void VXPreferencesWindowController::tagListChangedNotification()
{
    // The rows are made anew a moment later: the row whose edit was stored
    // may still be handling the key, drop or click that stored it.
    if (tags_reloadPending_)
        return;
    tags_reloadPending_ = true;
    pf::dispatchAsyncMain([this, alive = std::weak_ptr<bool>(lifetime_)] {
        if (alive.expired())
            return;
        tags_reloadPending_ = false;
        // A value being typed would be lost with its row (a change of the
        // library seen while the person types, say).
        if (isEditingTagRow()) {
            tags_reloadAfterEditing_ = true;
            return;
        }
        reloadTagInfoArray();
    });
}

bool VXPreferencesWindowController::isEditingTagRow() const
{
    if (!tags_tagsTable_)
        return false;
    for (const VXNewTableViewLayoutData& data : tags_tagsTable_->visibleLayoutData()) {
        auto* row = data.view ? dynamic_cast<VXTagInfoCellView*>(data.view->contentView()) : nullptr;
        if (row && row->isEditing())
            return true;
    }
    return false;
}

void VXPreferencesWindowController::tagRowEditingDidEnd()
{
    if (!tags_reloadAfterEditing_)
        return;
    tags_reloadAfterEditing_ = false;
    tagListChangedNotification();
}

void VXPreferencesWindowController::markersDidChangeNotification()
{
    if (!blockMarkerChangeNotifications_ && tags_markersTable_)
        tags_markersTable_->reloadData();
}

VXTagInfoCellView* VXPreferencesWindowController::tagCellViewAtRow(int row) const
{
    VXNewTableViewCellView* cell = tags_tagsTable_ ? tags_tagsTable_->cellForRowIndex(uint64_t(row)) : nullptr;
    return cell ? dynamic_cast<VXTagInfoCellView*>(cell->contentView()) : nullptr;
}

VXMarkerEditView* VXPreferencesWindowController::markerEditViewAtRow(int row) const
{
    VXNewTableViewCellView* cell = tags_markersTable_ ? tags_markersTable_->cellForRowIndex(uint64_t(row)) : nullptr;
    return cell ? dynamic_cast<VXMarkerEditView*>(cell->contentView()) : nullptr;
}

void VXPreferencesWindowController::endEditingTagRows()
{
    // A row whose field merely has the focus is editing too: left so, it
    // would hold back the rows made anew after a delete or an addition,
    // and the list would go on showing a deleted tag.
    for (const VXNewTableViewLayoutData& data : tags_tagsTable_->visibleLayoutData()) {
        auto* row = data.view ? dynamic_cast<VXTagInfoCellView*>(data.view->contentView()) : nullptr;
        if (row && row->tagInfo()
            && (row->isEditing() || row->tagValueField()->stringValue() != row->tagInfo()->tagValue()))
            row->controlTextDidEndEditing();
    }
}

void VXPreferencesWindowController::tags_and_markers_add_tag()
{
    endEditingTagRows();
    auto info = VXTagInfo::init();
    info->saveTag();
    reloadTagInfoArray();
    const int row = rowIndexForTagInfoWithIdentifier(info->identification());
    if (row < 0)
        return;
    tags_tagsTable_->scrollToShowRowAtIndex(uint64_t(row));
    if (VXTagInfoCellView* view = tagCellViewAtRow(row))
        view->startEditing();
}

void VXPreferencesWindowController::tag_and_markers_markers_reset_button()
{
    VXMarkersManager::sharedManager()->resetToDefaults();
    tags_markersTable_->reloadData();
}
