#include "window/index/VXIndexRecordPicker.h"

#include "window/index/VXIndexRecordView.h"

#include "attributes/interface/VXLocalization.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/tables/VXNewTableViewCellView.h"
#include "foundation/strings/VXStringAdditions.h"
#include "foundation/trees/VXHierarchicalTreeNode.h"
#include "structures/indexes/VXIndex.h"

#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"

namespace {

constexpr double kPickerMargin = 6;
constexpr double kPickerRow = 24;

QString pickerNameText(const pf::AttributedString* name)
{
    return stringByDeletingEOTIfNeeded(name ? name->string() : QString());
}

} // namespace

VXIndexRecordPickerController::VXIndexRecordPickerController() : browser_(VXIndexRecordBrowserController::initWithOwner(this)) {}

VXIndexRecordPickerController::~VXIndexRecordPickerController()
{
    if (list_.table())
        list_.table()->setDataSource(nullptr);
    browser_->setOwner(nullptr);
}

std::unique_ptr<pf::ui::View> VXIndexRecordPickerController::makeView(const pf::Rect& frame)
{
    auto view = std::make_unique<pf::ui::View>(frame);
    const double width = frame.size.width;
    double top = frame.size.height;
    top -= kPickerRow;
    documentIndexesPopup_ = static_cast<pf::ui::PopUpButton*>(
        view->addSubview(std::make_unique<pf::ui::PopUpButton>(pf::makeRect(0, top + 2, width, 22))));
    documentIndexesPopup_->setAccessibleName(VXLocalizedString("Index"));
    documentIndexesPopup_->action = [this](pf::ui::PopUpButton& popup) {
        pf::ui::MenuItem* item = popup.selectedItem();
        if (auto* index = item ? dynamic_cast<VXIndex*>(item->representedObject.get()) : nullptr)
            setCurrentDocumentIndex(index);
    };
    top -= kPickerRow;
    textFilterField_ = static_cast<pf::ui::TextField*>(
        view->addSubview(std::make_unique<pf::ui::TextField>(pf::makeRect(0, top + 2, width, 22))));
    textFilterField_->setAccessibleName(VXLocalizedString("Filter"));
    textFilterField_->textDidChange = [this] { setTextFilter(textFilterField_->stringValue()); };
    textFilterField_->action = [this] { pickFromFilterField(); };
    list_.install(*view, pf::makeRect(0, 0, width, std::max(0.0, top - 2)), [this](VXNewTableView& table) {
        table.setLeadingCellMargin(4);
        table.setIndentLevelWidth(VXIndexRecordView::indentForCollapsedView());
        table.setDataSource(this);
    });
    list_.table()->setAccessibleName(VXLocalizedString("Records"));
    return view;
}

void VXIndexRecordPickerController::reload()
{
    browser_->setDocumentIndexes(documentIndexes_.get());
    browser_->setCurrentDocumentIndex(documentIndex_ ? documentIndex_.get() : defaultDocumentIndex());
    selectRecordWithID(targetRecord_ ? targetRecord_->soupKey() : QString());
    setupDocumentIndexesPopup();
    adjustDocumentIndexesPopup();
    if (list_.table())
        list_.table()->reloadData();
}

VXIndex* VXIndexRecordPickerController::defaultDocumentIndex() const
{
    pf::Array* indexes = browser_->documentIndexes();
    for (uint64_t i = 0; indexes && i < indexes->count(); ++i)
        if (auto* index = dynamic_cast<VXIndex*>(indexes->objectAtIndex(i)); index && index->soupKey() == lastSelectedIndexID_)
            return index;
    return indexes && indexes->count() > 0 ? dynamic_cast<VXIndex*>(indexes->objectAtIndex(0)) : nullptr;
}

void VXIndexRecordPickerController::selectRecordWithID(const QString& soupKey)
{
    pf::Array* indexes = browser_->documentIndexes();
    const bool any = indexes && indexes->count() > 0;
    if (documentIndexesPopup_)
        documentIndexesPopup_->setEnabled(any);
    if (textFilterField_)
        textFilterField_->setEditable(any);
    if (!any)
        return;
    if (soupKey.isEmpty()) {
        browser_->setCurrentDocumentIndex(documentIndex_ ? documentIndex_.get() : defaultDocumentIndex());
        browser_->setSelectedRecordItems(pf::Array::create().get());
        return;
    }
    std::vector<VXIndex*> order;
    if (documentIndex_)
        order.push_back(documentIndex_.get());
    for (uint64_t i = 0; i < indexes->count(); ++i)
        if (auto* index = dynamic_cast<VXIndex*>(indexes->objectAtIndex(i)); index && index != documentIndex_.get())
            order.push_back(index);
    for (VXIndex* index : order) {
        if (!index->recordWithID(soupKey))
            continue;
        browser_->setCurrentDocumentIndex(index);
        lastSelectedIndexID_ = index->soupKey();
        // A record is a handle made on each read: hold it while it is used.
        const auto held = index->recordWithID(soupKey);
        auto* record = pf::as<VXIndexRecord>(held.get());
        if (VXHierarchicalFlatListItem* row = browser_->recordItemForRecord(record)) {
            browser_->setSelectedRecordItems(pf::Array::withObjects({pf::Ref<pf::Object>(row)}).get());
            if (list_.table()) {
                list_.table()->reloadData();
                const uint64_t position = browser_->recordItems()->indexOfObject(row);
                list_.table()->setSelection({position});
                list_.table()->scrollToShowRowAtIndex(position);
            }
        }
        return;
    }
}

VXIndexRecord* VXIndexRecordPickerController::pickedIndexRecord() const
{
    pf::Array* selected = browser_->selectedRecordItems();
    return selected && selected->count() > 0 ? VXIndexRecordBrowserController::recordOfItem(selected->objectAtIndex(0)) : nullptr;
}

void VXIndexRecordPickerController::setCurrentDocumentIndex(const VXIndex* index)
{
    browser_->setCurrentDocumentIndex(index);
    lastSelectedIndexID_ = index ? index->soupKey() : QString();
}

void VXIndexRecordPickerController::setTextFilter(const QString& filter) { browser_->setTextFilter(filter); }

void VXIndexRecordPickerController::setupDocumentIndexesPopup()
{
    if (!documentIndexesPopup_)
        return;
    documentIndexesPopup_->removeAllItems();
    pf::Array* indexes = browser_->documentIndexes();
    for (uint64_t i = 0; indexes && i < indexes->count(); ++i) {
        auto* index = dynamic_cast<VXIndex*>(indexes->objectAtIndex(i));
        pf::ui::MenuItem* item = documentIndexesPopup_->menu().addItemWithTitle(pickerNameText(index ? index->name().get() : nullptr));
        item->representedObject = pf::Ref<pf::Object>(index);
    }
}

void VXIndexRecordPickerController::adjustDocumentIndexesPopup()
{
    if (!documentIndexesPopup_)
        return;
    pf::Array* indexes = browser_->documentIndexes();
    VXIndex* current = browser_->currentDocumentIndex();
    const uint64_t position = current && indexes ? indexes->indexOfObject(current) : pf::NotFound;
    documentIndexesPopup_->selectItemAtIndex(position == pf::NotFound ? 0 : int(position));
}

void VXIndexRecordPickerController::adjustOwner()
{
    if (owner_)
        owner_->adjustForIndexRecordPickerController(*this);
}

VXIndexRecord* VXIndexRecordPickerController::recordAtRow(uint64_t row) const
{
    pf::Array* rows = browser_->recordItems();
    return rows && row < rows->count() ? VXIndexRecordBrowserController::recordOfItem(rows->objectAtIndex(row)) : nullptr;
}

void VXIndexRecordPickerController::refreshRecordDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*)
{
    if (VXNewTableView* table = list_.table()) {
        const std::vector<uint64_t> rows = browser_->selectedRecordIndexesSet();
        table->setSelection(VXIndexSet(rows.begin(), rows.end()));
        table->setNeedsDisplay();
    }
    adjustOwner();
}

void VXIndexRecordPickerController::reloadDocumentIndexDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*)
{
    setupDocumentIndexesPopup();
    adjustDocumentIndexesPopup();
    adjustOwner();
}

void VXIndexRecordPickerController::reloadRecordDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*)
{
    if (VXNewTableView* table = list_.table()) {
        table->reloadData();
        const std::vector<uint64_t> rows = browser_->selectedRecordIndexesSet();
        table->setSelection(VXIndexSet(rows.begin(), rows.end()));
    }
    adjustDocumentIndexesPopup();
    adjustOwner();
}

void VXIndexRecordPickerController::reloadFilterDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*)
{
    if (textFilterField_ && textFilterField_->stringValue() != browser_->textFilter())
        textFilterField_->setStringValue(browser_->textFilter());
}

uint64_t VXIndexRecordPickerController::rowCountInTableView(VXNewTableView&)
{
    pf::Array* rows = browser_->recordItems();
    return rows ? rows->count() : 0;
}

std::unique_ptr<VXNewTableViewCellView> VXIndexRecordPickerController::cellViewForRowIndexTableView(uint64_t row, VXNewTableView&)
{
    VXIndexRecord* record = recordAtRow(row);
    auto view = std::make_unique<VXIndexRecordView>();
    view->setRecord(record);
    view->rowIndex = row;
    view->enabled = !(record && sourceRecord_ && record->isEqual(sourceRecord_.get()));
    view->setIgnoresMouseEvents(true);
    view->setAccessibleName(view->title);
    auto cell = std::make_unique<VXNewTableViewCellView>(pf::makeRect(0, 0, 200, 22));
    cell->setMinContentWidth(60);
    cell->setContentView(std::move(view));
    return cell;
}

uint64_t VXIndexRecordPickerController::indentLevelForRowTableView(uint64_t row, VXNewTableView&)
{
    pf::Array* rows = browser_->recordItems();
    return rows && row < rows->count() ? static_cast<VXHierarchicalFlatListItem*>(rows->objectAtIndex(row))->indentLevel() : 0;
}

VXIndexSet VXIndexRecordPickerController::filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&)
{
    VXIndexSet kept;
    for (uint64_t row : proposed)
        if (VXIndexRecord* record = recordAtRow(row); !(record && sourceRecord_ && record->isEqual(sourceRecord_.get())))
            kept.insert(row);
    return kept;
}

void VXIndexRecordPickerController::tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet&, const VXIndexSet& to)
{
    pf::Array* rows = browser_->recordItems();
    auto selection = pf::MutableArray::create();
    for (uint64_t row : to)
        if (rows && row < rows->count())
            selection->addObject(pf::Ref<pf::Object>(rows->objectAtIndex(row)));
    browser_->setSelectedRecordItems(selection.get());
    adjustOwner();
}

void VXIndexRecordPickerController::doubleClickRowEventTableView(uint64_t, const pf::ui::MouseEvent&, VXNewTableView&)
{
    if (pickedIndexRecord() && owner_)
        owner_->pickingCompleteForIndexPickerController(*this);
}

// Return in the filter field picks the selected record, or else the first
// listed one that may be picked.
void VXIndexRecordPickerController::pickFromFilterField()
{
    if (!pickedIndexRecord()) {
        const uint64_t count = rowCountInTableView(*list_.table());
        for (uint64_t row = 0; row < count; ++row)
            if (VXIndexRecord* record = recordAtRow(row); record && !(sourceRecord_ && record->isEqual(sourceRecord_.get()))) {
                browser_->setSelectedRecordItems(pf::Array::withObjects({pf::Ref<pf::Object>(browser_->recordItems()->objectAtIndex(row))}).get());
                list_.table()->setSelection({row});
                break;
            }
    }
    if (pickedIndexRecord() && owner_)
        owner_->pickingCompleteForIndexPickerController(*this);
}

// Return in the list picks the selected record, as a double click does.
bool VXIndexRecordPickerController::doCommandForTableView(VXCommand command, VXNewTableView&)
{
    if (command != VXCommand::InsertNewline || !pickedIndexRecord() || !owner_)
        return false;
    owner_->pickingCompleteForIndexPickerController(*this);
    return true;
}

// ---- the popover

VXIndexRecordPickerPopover::~VXIndexRecordPickerPopover() { picker_->setOwner(nullptr); }

void VXIndexRecordPickerPopover::showForView(pf::ui::View* view, pf::Ref<pf::Array> documentIndexes,
                                             pf::Ref<VXIndex> documentIndex, pf::Ref<VXIndexRecord> targetRecord,
                                             pf::Ref<VXIndexRecord> sourceRecord,
                                             std::function<void(pf::Ref<VXIndexRecord>)> completion)
{
    if (popover() || !view)
        return;
    anchor_ = view;
    picker_->setOwner(this);
    picker_->setDocumentIndexes(std::move(documentIndexes));
    picker_->setDocumentIndex(std::move(documentIndex));
    picker_->setTargetRecord(std::move(targetRecord));
    picker_->setSourceRecord(std::move(sourceRecord));
    completion_ = std::move(completion);
    chosen_ = nullptr;
    setFocusRectGetterBlock([this](VXPopoverController&) { return anchor_->bounds(); });
    setCompletionBlock([this](VXPopoverController&) {
        if (completion_)
            completion_(chosen_);
    });
    showInParent(view);
}

bool VXIndexRecordPickerPopover::chooseButtonEnabled() const { return picker_->pickedIndexRecord() != nullptr; }

void VXIndexRecordPickerPopover::chooseButton()
{
    VXIndexRecord* picked = picker_->pickedIndexRecord();
    if (!picked)
        return;
    chosen_ = pf::Ref<VXIndexRecord>(picked);
    dismiss();
}

void VXIndexRecordPickerPopover::adjustForIndexRecordPickerController(VXIndexRecordPickerController&)
{
    if (chooseButton_)
        chooseButton_->setEnabled(chooseButtonEnabled());
}

std::unique_ptr<pf::ui::View> VXIndexRecordPickerPopover::popoverContentView()
{
    auto content = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, Width, Height));
    content->addSubview(picker_->makeView(
        pf::makeRect(kPickerMargin, 40, Width - 2 * kPickerMargin, Height - 40 - kPickerMargin)));
    chooseButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(VXMakePanelButton(
        pf::makeRect(Width - kPickerMargin - 90, kPickerMargin, 90, 24), VXLocalizedString("Choose"), true,
        [this] { chooseButton(); })));
    chooseButton_->setAccessibleName(VXLocalizedString("Choose"));
    picker_->reload();
    chooseButton_->setEnabled(chooseButtonEnabled());
    return content;
}

void VXIndexRecordPickerPopover::didShowPopover()
{
    if (picker_->textFilterField())
        picker_->textFilterField()->makeFirstResponder();
}
