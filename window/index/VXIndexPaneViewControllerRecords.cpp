// The index pane's record commands: the record menu (a right click on a row
// or the row's ellipsis button), what its entries do, the delete key, and
// rearranging the record tree by dragging rows. Records are always listed
// by name, so a drag changes only a record's parent.

#include "window/index/VXIndexPaneViewController.h"

#include "window/index/VXIndexRecordView.h"

#include "attributes/interface/VXLocalization.h"
#include "controls/buttons/VXFlatPopupButton.h"
#include "controls/tables/VXNewTableViewCellView.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/strings/VXStringAdditions.h"
#include "structures/indexes/VXIndex.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include "pf/MutableAttributedString.h"
#include "pf/ui/Application.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Timer.h"

#include <QStringList>

namespace {

// Pasteboard type shared by the drag writer and draggedRows. Its value is a comma-separated list
// of row numbers, such as "1,4", so it has meaning only against the table rows as they stood when
// the drag began.
const QString kIndexRowsDragType = QStringLiteral("VXIndexRowsDragType");

// Gives menu titles a plain string. A null name counts as an empty string, so callers need no
// check of their own.
QString recordsNameText(const pf::AttributedString* name)
{
    return stringByDeletingEOTIfNeeded(name ? name->string() : QString());
}

} // namespace

// ---- the menu

std::unique_ptr<pf::ui::Menu> VXIndexPaneViewController::menuForRowTableView(uint64_t row, VXNewTableView&)
{
    // The flush comes before the row lookup, so the record is looked up in the state the flush
    // leaves behind.
    flushChanges();
    VXIndexRecord* record = recordAtRow(row);
    // A row without a record still gets a menu object, just one with no entries.
    if (!record)
        return std::make_unique<pf::ui::Menu>();
    // The menu speaks for the whole selection only if the row clicked is part of a multiple
    // selection. With rows 2 and 4 selected, a click on 4 gives the selection menu, while a click
    // on 7 gives the menu of that one record. Passing nullptr is how "the selected records" is
    // spelled here and in the commands that accept it.
    const VXIndexSet selection = recordsTable_->selection();
    if (selection.size() > 1 && selection.count(row))
        return menuForRecord(nullptr);
    // The selection stays: changing it now would rebuild the rows while
    // the press that opened the menu is still being handled.
    return menuForRecord(record);
}

// With a record, the entries act on that record. With nullptr, they act on the selection, which is
// read when the command runs and not when the menu is built.
std::unique_ptr<pf::ui::Menu> VXIndexPaneViewController::menuForRecord(VXIndexRecord* record)
{
    auto menu = std::make_unique<pf::ui::Menu>();
    // The commands run after this method has returned, so they capture this counted reference and
    // not the raw pointer.
    pf::Ref<VXIndexRecord> kept(record);
    // A command runs once the menu and the press that opened it are over:
    // it may reload the rows, and so remove the row the press is still
    // travelling through, while the menu's own loop runs.
    std::weak_ptr<bool> alive = alive_;
    auto add = [&](pf::ui::Menu& into, const QString& title, std::function<void()> command) {
        return into.addItemWithTitle(title, [this, alive, command](pf::ui::MenuItem&) {
            // Without an application object the command runs at once, inside the item's own
            // action, and no timer is scheduled.
            if (!pf::ui::Application::shared()) {
                command();
                return;
            }
            // The weak pointer is tested when the timer fires, because the command uses this
            // controller and must not run once the controller's alive_ is gone.
            menuCommandTimer_ = pf::ui::Timer::scheduled(0.05, false, [this, alive, command] {
                if (alive.lock())
                    command();
            });
        });
    };
    if (record && record == expandedRecord()) {
        add(*menu, VXLocalizedString("Close Record"), [this] { collapseIndexRecord(); });
        menu->addSeparator();
    } else if (record) {
        add(*menu, VXLocalizedString("Open Record"), [this, kept] { expandIndexRecord(kept.get()); });
        menu->addSeparator();
        add(*menu, VXLocalizedString("Edit Record Name"), [this, kept] {
            // The row is looked up when the command runs, since a row number taken while building
            // the menu could be out of date by then. A record that no longer has an item is
            // ignored.
            if (VXHierarchicalFlatListItem* item = recordBrowserController_->recordItemForRecord(kept.get()))
                startEditingRecordNameAtRow(recordBrowserController_->recordItems()->indexOfObject(item));
        });
        menu->addSeparator();
    }
    // Moving needs somewhere else to go, so the submenu appears only from two indexes up. The
    // current index is listed as well, but checked and disabled.
    pf::Array* indexes = recordBrowserController_->documentIndexes();
    if (indexes && indexes->count() > 1) {
        auto submenu = std::make_unique<pf::ui::Menu>();
        for (uint64_t i = 0; i < indexes->count(); ++i) {
            pf::Ref<VXIndex> index(dynamic_cast<VXIndex*>(indexes->objectAtIndex(i)));
            if (!index)
                continue;
            pf::ui::MenuItem* item = add(*submenu, recordsNameText(index->name().get()),
                                         [this, kept, index] { moveRecordsToIndex(kept.get(), index.get()); });
            if (index.get() == selectedDocumentIndex()) {
                item->enabled = false;
                item->state = pf::ui::ItemState::On;
            }
        }
        pf::ui::MenuItem* move = menu->addItemWithTitle(VXLocalizedString("Move to Index"));
        move->submenu = std::move(submenu);
    }
    if (record) {
        add(*menu, VXLocalizedString("Add Child Record"), [this, kept] { addChildRecord(kept.get()); });
        add(*menu, VXLocalizedString("Add Sibling Record"), [this, kept] { addSiblingRecord(kept.get()); });
        add(*menu, VXLocalizedString("Duplicate Record"), [this, kept] { duplicateRecord(kept.get()); });
        menu->addSeparator();
        add(*menu, VXLocalizedString("Delete record"), [this, kept] { deleteRecords(kept.get()); });
        menu->addSeparator();
        add(*menu, VXLocalizedString("Manage Manually Entered Locators"), [this, kept] { manageManualLocators(kept.get()); });
        menu->addSeparator();
        add(*menu, VXLocalizedString("Insert Index Mark for Record"), [this, kept] { insertMarksForRecords(kept.get()); });
        add(*menu, VXLocalizedString("Quick Index for Record"), [this, kept] {
            if (owner_)
                owner_->showQuickIndexPanelForIndexPaneController(*this, kept.get());
        });
    } else {
        add(*menu, VXLocalizedString("Delete Selected Records"), [this] { deleteRecords(nullptr); });
        menu->addSeparator();
        add(*menu, VXLocalizedString("Insert Index Marks for Selected Records"), [this] { insertMarksForRecords(nullptr); });
    }
    return menu;
}

// ---- the commands

// Records are handles made as they are read: the parent found is kept.
pf::Ref<VXIndexRecordContainer> VXIndexPaneViewController::parentOfRecord(const VXIndexRecord* record) const
{
    VXIndex* index = selectedDocumentIndex();
    if (!index || !record)
        return nullptr;
    pf::Ref<VXIndexRecordContainer> found;
    // Finds the parent by searching downwards: each container visited has its direct children
    // compared with the record. The test is isEqual and not pointer identity, because two handles
    // can stand for the same record. The result is null if no index is selected, the record is
    // null or nothing matches.
    index->walkStructureWithIndentBlock(0, [&](int64_t, VXIndexRecordContainer* container, bool* stop) {
        pf::Ref<pf::Array> children = container->records();
        for (uint64_t i = 0; children && i < children->count(); ++i)
            if (auto* child = pf::as<VXIndexRecord>(children->objectAtIndex(i)); child && child->isEqual(record)) {
                found = pf::Ref<VXIndexRecordContainer>(container);
                *stop = true;
                // The return only leaves this container's children; setting stop is what ends the
                // walk, so the first match is kept.
                return;
            }
    });
    return found;
}

void VXIndexPaneViewController::addChildRecord(VXIndexRecord* record)
{
    if (!record)
        return;
    flushChanges();
    addNewRecordToParent(record, nullptr);
}

void VXIndexPaneViewController::addSiblingRecord(VXIndexRecord* record)
{
    // A sibling is simply a new child of the same parent. A null record also ends here, because
    // parentOfRecord returns null for it.
    pf::Ref<VXIndexRecordContainer> parent = parentOfRecord(record);
    if (!parent)
        return;
    flushChanges();
    addNewRecordToParent(parent.get(), nullptr);
}

// A copy of the record whose subrecords are copies too: no record is
// ever the child of two parents.
static pf::Ref<VXIndexRecord> duplicateRecordTree(const VXIndexRecord* record)
{
    auto copy = pf::dynamicCast<VXIndexRecord>(record->duplicate());
    if (!copy)
        return nullptr;
    // Children are read from the original, copied depth first, and then set as the copy's whole
    // list, replacing whatever list duplicate() gave it. A child that can't be copied is left out
    // and the rest still go in.
    pf::Ref<pf::Array> children = record->records();
    if (!children || children->count() == 0)
        return copy;
    auto copies = pf::MutableArray::create();
    for (uint64_t i = 0; i < children->count(); ++i)
        if (auto* child = pf::as<VXIndexRecord>(children->objectAtIndex(i)))
            if (pf::Ref<VXIndexRecord> childCopy = duplicateRecordTree(child))
                copies->addObject(pf::Ref<pf::Object>(childCopy));
    copy->setRecords(copies.get());
    return copy;
}

// Puts a copy of the record and its subtree under the same parent, then selects and opens it.
// Returns null if the record has no parent in the selected index or can't be copied; otherwise the
// copy is returned even if no row was found for it.
pf::Ref<VXIndexRecord> VXIndexPaneViewController::duplicateRecord(VXIndexRecord* record)
{
    pf::Ref<VXIndexRecordContainer> parent = parentOfRecord(record);
    if (!parent)
        return nullptr;
    flushChanges();
    pf::Ref<VXIndexRecord> copy = duplicateRecordTree(record);
    if (!copy)
        return nullptr;
    pf::Ref<pf::AttributedString> name = copy->name();
    auto named = name ? name->mutableCopy() : pf::MutableAttributedString::create(QString(QChar(0x0003)));
    // The suffix has to go in front of a closing U+0003, which must stay last. For "Apples" plus
    // the marker the length is 7, so the insertion point is 6 and the name becomes "Apples copy"
    // plus the marker. Without a marker the suffix goes at the very end.
    const uint64_t at = named->length() > 0 && named->string().endsWith(QChar(0x0003)) ? named->length() - 1 : named->length();
    // The suffix takes the attributes of the character before it, index 5 in that example. If only
    // the marker is there, its own attributes are used; an empty name has none to give.
    pf::Ref<pf::Dictionary> attributes(named->length() > 0 ? named->attributesAtIndex(at > 0 ? at - 1 : 0, nullptr) : nullptr);
    named->insertAttributedStringAtIndex(pf::AttributedString::create(VXLocalizedString(" copy"), attributes).get(), at);
    copy->setName(named.get());
    // The filter is cleared before the copy is added, as a filter that doesn't match the new name
    // could leave the copy without a row to select.
    recordBrowserController_->setTextFilter(QString());
    parent->addRecord(copy.get());
    if (VXHierarchicalFlatListItem* row = recordBrowserController_->recordItemForRecord(copy.get())) {
        recordBrowserController_->setSelectedRecordItems(pf::Array::withObjects({pf::Ref<pf::Object>(row)}).get());
        recordsTable_->setSelection({recordBrowserController_->recordItems()->indexOfObject(row)});
        expandIndexRecord(copy.get());
    }
    return copy;
}

// Deletes the given record, or the selected ones if it is null. An empty selection returns
// silently; deleteSelectedRows adds the beep for the delete key.
void VXIndexPaneViewController::deleteRecords(VXIndexRecord* record)
{
    VXIndex* index = selectedDocumentIndex();
    VXTarsinDocumentModel* model = documentModel();
    pf::Ref<pf::Array> records = record ? pf::Array::withObjects({pf::Ref<pf::Object>(record)}) : allSelectedRecords();
    if (!index || !model || records->count() == 0)
        return;
    flushChanges();
    // The name editor goes before the records do, so that it isn't left working on a record
    // already removed.
    dropRecordNameEditController();
    index->removeRecords(records.get());
    model->garbageCollectDocumentIndexes();
}

void VXIndexPaneViewController::deleteSelectedRows(VXNewTableView&)
{
    if (allSelectedRecords()->count() == 0) {
        beep();
        return;
    }
    deleteRecords(nullptr);
}

void VXIndexPaneViewController::moveRecordsToIndex(VXIndexRecord* record, VXIndex* target)
{
    VXIndex* current = selectedDocumentIndex();
    VXTarsinDocumentModel* model = documentModel();
    if (!target || !current || target == current || !model)
        return;
    flushChanges();
    pf::Ref<pf::Array> records = record ? pf::Array::withObjects({pf::Ref<pf::Object>(record)}) : allSelectedRecords();
    // A moved record takes its subrecords along.
    std::vector<pf::Ref<VXIndexRecord>> kept;
    // Keeps only the topmost records. If A, its child A1 and then B are selected, A1 is skipped
    // because A was the last one kept, and B is added. Only the last kept record is compared, so
    // this relies on a record coming right before its own subrecords in the list.
    for (uint64_t i = 0; i < records->count(); ++i) {
        auto* candidate = pf::as<VXIndexRecord>(records->objectAtIndex(i));
        if (candidate && (kept.empty() || !kept.back()->hasSubrecord(candidate)))
            kept.push_back(pf::Ref<VXIndexRecord>(candidate));
    }
    auto removed = pf::MutableArray::create();
    for (const auto& moved : kept)
        removed->addObject(pf::Ref<pf::Object>(moved));
    // All records leave the current index before the first is added to the target. The references
    // in kept hold them in between. Each is added to the target index itself, so a nested record
    // arrives at the top level.
    current->removeRecords(removed.get());
    for (const auto& moved : kept)
        target->addRecord(moved.get());
    model->garbageCollectDocumentIndexes();
}

void VXIndexPaneViewController::manageManualLocators(VXIndexRecord* record)
{
    // One popover at a time: the member stays set until the closing callback moves it out, and
    // requests made meanwhile are ignored.
    if (manualLocatorsPopover_ || !record || !recordsTable_)
        return;
    VXHierarchicalFlatListItem* item = recordBrowserController_->recordItemForRecord(record);
    const uint64_t row = item ? recordBrowserController_->recordItems()->indexOfObject(item) : pf::NotFound;
    VXNewTableViewCellView* cell = row != pf::NotFound ? recordsTable_->cellForRowIndex(row) : nullptr;
    // If the record has no row, or its row has no cell, the popover is attached to the table
    // instead.
    pf::ui::View* anchor = cell ? static_cast<pf::ui::View*>(cell) : static_cast<pf::ui::View*>(recordsTable_);
    manualLocatorsPopover_ = VXManualLocatorsPopover::create();
    pf::Ref<VXIndexRecord> kept(record);
    std::weak_ptr<bool> alive = alive_;
    manualLocatorsPopover_->showForView(anchor, anchor->bounds(), record->manualLocators().get(),
                                        [this, alive, kept](pf::Ref<pf::Array> locators) {
                                            if (!alive.lock())
                                                return;
                                            kept->setManualLocators(locators.get());
                                            // This callback is run by the popover itself, so
                                            // dropping the last reference here could destroy it in
                                            // the middle of its own call. Moving the reference out
                                            // clears the member, which lets a new popover open,
                                            // and the deferred empty lambda holds the old one
                                            // until later.
                                            pf::Ref<VXManualLocatorsPopover> gone = std::move(manualLocatorsPopover_);
                                            if (pf::ui::Application* application = pf::ui::Application::shared())
                                                application->performLater([gone] {});
                                        });
}

void VXIndexPaneViewController::insertMarksForRecords(VXIndexRecord* record)
{
    // A single record is wrapped in an array so that the owner gets one call in the same form for
    // one record or many.
    pf::Ref<pf::Array> records = record ? pf::Array::withObjects({pf::Ref<pf::Object>(record)}) : allSelectedRecords();
    if (records->count() == 0) {
        beep();
        return;
    }
    if (owner_)
        owner_->insertIndexMarkForIndexRecords(records.get());
}

// ---- dragging rows

VXIndexSet VXIndexPaneViewController::tableViewFilterDragIndexSet(VXNewTableView&, const VXIndexSet& rows)
{
    // With a filter on, nothing can be dragged. The drop checks read the tree from the indents of
    // neighbouring rows, and a filtered list may lack some of those rows.
    return recordBrowserController_->isFiltered() ? VXIndexSet{} : rows;
}

void VXIndexPaneViewController::tableViewWriteToDragPasboardForRowIndexes(VXNewTableView&, pf::ui::Pasteboard& pasteboard,
                                                                          const VXIndexSet& rows)
{
    QStringList numbers;
    for (uint64_t row : rows)
        numbers << QString::number(row);
    pasteboard.clearContents();
    pasteboard.setStringForType(numbers.join(QLatin1Char(',')), kIndexRowsDragType);
}

std::vector<uint64_t> VXIndexPaneViewController::draggedRows(const pf::ui::Pasteboard& pasteboard) const
{
    std::vector<uint64_t> rows;
    if (!pasteboard.hasType(kIndexRowsDragType))
        return rows;
    // Without a table the count is 0 and every number is rejected. A non-empty result therefore
    // means recordsTable_ is set, which the drop validation relies on when it dereferences it.
    // With five rows, "2,x,9" gives just row 2.
    const uint64_t count = recordsTable_ ? recordsTable_->rowCount() : 0;
    for (const QString& part : pasteboard.stringForType(kIndexRowsDragType).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint64_t row = part.toULongLong(&ok);
        if (ok && row < count)
            rows.push_back(row);
    }
    return rows;
}

// Tells whether row a is row b or lies in its subtree, using indents alone. Subrecords are listed
// right below their parent, so every row after b up to a must be deeper than b. With indents 0, 1,
// 2, 0, row 2 is under row 0, but row 3 is not, as its indent is back at 0.
bool VXIndexPaneViewController::rowIsOrDescendantOf(uint64_t a, uint64_t b)
{
    if (a < b)
        return false;
    if (a == b)
        return true;
    const uint64_t level = indentLevelForRowTableView(b, *recordsTable_);
    for (uint64_t row = b + 1; row <= a; ++row)
        if (indentLevelForRowTableView(row, *recordsTable_) <= level)
            return false;
    return true;
}

VXNewTableViewDropPosition VXIndexPaneViewController::validateDropPositionWithDragPasteboard(VXNewTableViewDropPosition position,
                                                                                          const pf::ui::Pasteboard& pasteboard)
{
    const std::vector<uint64_t> dragged = draggedRows(pasteboard);
    const uint64_t count = recordsTable_ ? recordsTable_->rowCount() : 0;
    if (dragged.empty() || position.row >= count)
        return VXNewTableViewDropPositionNone;
    // A drop at the top level is accepted only if at least one dragged record is nested. If all
    // are top-level already, nothing would change, because order comes from the names.
    auto topLevelTest = [&]() -> VXNewTableViewDropPosition {
        for (uint64_t row : dragged)
            if (indentLevelForRowTableView(row, *recordsTable_) != 0) {
                VXNewTableViewDropPosition accepted = position;
                accepted.indentLevel = 0;
                return accepted;
            }
        return VXNewTableViewDropPositionNone;
    };
    switch (position.relativePosition) {
    case 2:
        // A record can't be dropped onto itself or into its own subtree, which would make it its
        // own ancestor. One such row refuses the whole drag.
        for (uint64_t row : dragged)
            if (rowIsOrDescendantOf(position.row, row))
                return VXNewTableViewDropPositionNone;
        return position;
    case 1:
        if (indentLevelForRowTableView(position.row, *recordsTable_) != 0)
            return VXNewTableViewDropPositionNone;
        return topLevelTest();
    case 3:
        // Here the row after the target decides, and it must be top-level or absent. With indents
        // 0, 1, 0, row 0 is refused because a child follows it, while rows 1 and 2 pass.
        if (position.row + 1 < count && indentLevelForRowTableView(position.row + 1, *recordsTable_) != 0)
            return VXNewTableViewDropPositionNone;
        return topLevelTest();
    default:
        return VXNewTableViewDropPositionNone;
    }
}

// The dragged records leave their parents and become the last subrecords
// of the target: the record dropped onto, or the index itself.
bool VXIndexPaneViewController::acceptDropAtPositionPasteboard(VXNewTableViewDropPosition position,
                                                              const pf::ui::Pasteboard& pasteboard)
{
    VXIndex* index = selectedDocumentIndex();
    const std::vector<uint64_t> rows = draggedRows(pasteboard);
    // The position is validated again here, so the cycle and level rules hold even if the caller
    // didn't check first.
    if (!index || rows.empty() || validateDropPositionWithDragPasteboard(position, pasteboard) == VXNewTableViewDropPositionNone)
        return false;
    pf::Ref<VXIndexRecordContainer> keptTarget(index);
    if (position.relativePosition == 2) {
        keptTarget = pf::Ref<VXIndexRecordContainer>(recordAtRow(position.row));
        if (!keptTarget)
            return false;
    }
    flushChanges();
    std::vector<pf::Ref<VXIndexRecord>> moved;
    std::vector<pf::Ref<VXIndexRecordContainer>> parents;
    // Records and parents are all collected before anything changes, because the row numbers fit
    // only the present rows. Nested selections aren't reduced as in moveRecordsToIndex: a record
    // dragged with its own subrecord ends up beside it under the target.
    for (uint64_t row : rows)
        if (VXIndexRecord* record = recordAtRow(row))
            if (pf::Ref<VXIndexRecordContainer> parent = parentOfRecord(record)) {
                moved.push_back(pf::Ref<VXIndexRecord>(record));
                parents.push_back(parent);
            }
    if (moved.empty())
        return false;
    for (size_t i = 0; i < moved.size(); ++i) {
        // The sibling list is read afresh for each record. If x and y are dragged out of x, y, z,
        // the first pass leaves y, z and the second leaves z; a list saved beforehand would put x
        // back.
        pf::Ref<pf::Array> siblings = parents[i]->records();
        auto left = pf::MutableArray::create();
        for (uint64_t j = 0; siblings && j < siblings->count(); ++j)
            if (!siblings->objectAtIndex(j)->isEqual(moved[i].get()))
                left->addObject(pf::Ref<pf::Object>(siblings->objectAtIndex(j)));
        parents[i]->setRecords(left.get());
    }
    // Adding waits until every removal is done. A record dropped onto its present parent would
    // otherwise be taken out again by the isEqual test after being added.
    for (const auto& record : moved)
        keptTarget->addRecord(record.get());
    // The counter is raised only around this call, so that collapsing the expanded item is done
    // with reloading blocked. Counting, unlike a plain flag, lets such blocks nest.
    ++blockReloadExpandedItem_;
    recordBrowserController_->setExpandedRecordItem(nullptr);
    --blockReloadExpandedItem_;
    dropIndexRecordEditController();
    // The selection is rebuilt from the records, since the old row numbers may no longer fit.
    // Records without an item are left out of it.
    auto selection = pf::MutableArray::create();
    for (const auto& record : moved)
        if (VXHierarchicalFlatListItem* item = recordBrowserController_->recordItemForRecord(record.get()))
            selection->addObject(pf::Ref<pf::Object>(item));
    recordBrowserController_->setSelectedRecordItems(selection.get());
    return true;
}
