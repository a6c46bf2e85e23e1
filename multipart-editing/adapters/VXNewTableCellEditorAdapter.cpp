/*
 * Presents one table cell as an editable string and carries edits between it and the document.
 * Reading renders the stored contents with the cell's resolved attributes, and writing takes the
 * damaged part, unrenders it and replaces the matching range in the document. A counter tells the
 * adapter's own writes from other document changes, which discard the string and raise its
 * generation. Operations on the surrounding table use a temporary table adapter instead, and a
 * modification ends by flushing that table and discarding the cell string.
 */
#include "multipart-editing/adapters/VXNewTableCellEditorAdapter.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "structures/tables/VXNewTableCell.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXQuantizing.h"
#include "table-editing/editor/VXNewTableEditorAdapter.h"
#include "table-editing/grid/VXEditableTable.h"

VXNewTableCellEditorAdapter::VXNewTableCellEditorAdapter(pf::Ref<VXDocumentTextRange> cellLocation,
                                                         VXTarsinDocumentModel* documentEditor)
    : tableCellLocation_(std::move(cellLocation)), documentEditor_(documentEditor)
{
    // Registration is what brings the document's change calls here; the destructor takes it back,
    // as the document is held by a plain pointer and may live on.
    if (documentEditor_)
        documentEditor_->registerDocumentEditorClient(this);
}

VXNewTableCellEditorAdapter::~VXNewTableCellEditorAdapter()
{
    if (editableString_)
        editableString_->unregisterClient(this);
    if (documentEditor_)
        documentEditor_->resignDocumentEditorClient(this);
}

pf::Ref<VXNewTableCellEditorAdapter> VXNewTableCellEditorAdapter::initWithTableCellLocationDocumentEditor(
    pf::Ref<VXDocumentTextRange> cellLocation, VXTarsinDocumentModel* documentEditor)
{
    return pf::make<VXNewTableCellEditorAdapter>(std::move(cellLocation), documentEditor);
}

pf::Ref<VXResolvedTableCellAttributes> VXNewTableCellEditorAdapter::cellAttributes() const
{
    if (!documentEditor_ || !tableCellLocation_)
        return nullptr;
    // The row group is looked up anew on each call, since an edit may replace it; the result is
    // null when the location holds no row group.
    auto* rowGroup = pf::as<VXNewTableRowGroup>(documentEditor_->tableRowGroupAtLocation(tableCellLocation_.get()));
    return rowGroup ? rowGroup->resolvedAttributesForCellAtIndex(tableCellLocation_->cellIndex()) : nullptr;
}

pf::Ref<VXDocumentTextRange> VXNewTableCellEditorAdapter::tableRange() const
{
    if (!documentEditor_ || !tableCellLocation_)
        return nullptr;
    // The table's run lies in the text around the cell, so the location first leaves the table;
    // its offset then indexes that outer text.
    pf::Ref<VXDocumentTextRange> outside = tableCellLocation_->locationBySteppingOutOfTable();
    pf::Ref<pf::AttributedString> text = documentEditor_->attributedStringAtRange(outside.get());
    if (!text)
        return nullptr;
    return outside->locationBySettingFineRange(getTableRangeAtOffset(text.get(), outside->fineOffset()));
}

VXString* VXNewTableCellEditorAdapter::provideStringModelForObject(pf::Object*)
{
    if (editableString_)
        return editableString_.get();
    // This check also covers a missing editor or location, so both can be used below without
    // another test.
    pf::Ref<VXResolvedTableCellAttributes> attributes = cellAttributes();
    if (!attributes)
        return nullptr;
    pf::Ref<pf::AttributedString> stored = documentEditor_->attributedStringAtRange(tableCellLocation_.get());
    if (!stored)
        return nullptr;
    // The stored contents are rendered before the string is made, so edits must pass through
    // unrenderCellContents on their way back.
    pf::Ref<pf::MutableAttributedString> rendered = attributes->renderCellContents(stored.get());
    editableString_ =
        VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(rendered.get(), nullptr, false, false);
    // A replacement reaches the document as a removal and an insertion.
    editableString_->setNoAtomicReplace(true);
    editableString_->registerClient(this);
    return editableString_.get();
}

void VXNewTableCellEditorAdapter::dropString()
{
    if (editableString_)
        editableString_->unregisterClient(this);
    editableString_ = nullptr;
    // Counted up even if no string existed, so that a holder of the old generation asks again.
    ++editableStringGeneration_;
}

void VXNewTableCellEditorAdapter::underlyingModelChanged()
{
    if (blockChanges_ == 0)
        dropString();
}

void VXNewTableCellEditorAdapter::vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage)
{
    // Cosmetic changes alter no stored contents, so nothing is written for them.
    if (string != editableString_.get() || demage.isCosmetic || !documentEditor_)
        return;
    pf::Ref<VXResolvedTableCellAttributes> attributes = cellAttributes();
    // The cell went away under the editor: its edit has nowhere to go.
    if (!attributes) {
        VXLog_imp(1, "%s", "VXNewTableCellEditorAdapter: no cell at the location; the change is not written");
        return;
    }
    // The replacement below makes the document report a change; without this count that report
    // would drop the string in the middle of its own notification.
    ++blockChanges_;
    const uint64_t start = demage.start;
    const uint64_t oldEnd = demage.end;
    // The end is in old offsets and the delta leads to the new ones: start 4, end 6 and delta +3
    // give a new end of 9, so 2 units of the document are replaced by 5 units of the string. The
    // signed sum lets a deletion give a negative delta: start 4, end 9 and delta -5 give 4, an
    // empty replacement.
    const uint64_t newEnd = uint64_t(int64_t(oldEnd) + demage.delta);
    pf::Ref<VXDocumentTextRange> target = tableCellLocation_->locationBySettingFineRange(pf::makeRange(start, oldEnd - start));
    pf::Ref<pf::AttributedString> replacement =
        string->attributedString()->attributedSubstringFromRange(pf::makeRange(start, newEnd - start));
    // Only the damaged part is unrendered, not the whole cell.
    replacement = attributes->unrenderCellContents(replacement.get());
    documentEditor_->replaceTextInRangeWithAttributedString(target.get(), replacement.get());
    --blockChanges_;
}

void VXNewTableCellEditorAdapter::documentEditorChangedInRangeDelta(VXDocumentEditor*, VXDocumentTextRange*, int64_t)
{
    // Where the change happened is not looked at: a change anywhere in the document drops the
    // string, unless it is the adapter's own write.
    if (blockChanges_ == 0)
        underlyingModelChanged();
}

void VXNewTableCellEditorAdapter::documentEditorUnderlyingDocumentStringChanged(VXDocumentEditor*, bool)
{
    underlyingModelChanged();
}

// ---- the table around the cell ----

VXGridRect VXNewTableCellEditorAdapter::cellGridRect() const
{
    // A null range also stands for a missing editor or location, which is why both are used below
    // without a check.
    pf::Ref<VXDocumentTextRange> table = tableRange();
    if (!table || table->fineRange().location == pf::NotFound || !tableCellLocation_->inTableCell())
        return VXGridRect{};
    pf::Ref<pf::AttributedString> text = documentEditor_->attributedStringAtRange(table.get());
    if (!text)
        return VXGridRect{};
    const VXTableRowGroupArray groups = VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(text.get(), table->fineOffset());
    // Each row group takes one unit of the text, so the distance from the table's start is its
    // index: a table at 120 and a cell in the group at 122 give index 2. An offset before the
    // start would wrap to a huge value and fail the size check below.
    const uint64_t group = tableCellLocation_->tableOffset() - table->fineOffset();
    if (group >= groups.size())
        return VXGridRect{};
    return VXNewTableRowGroup::cellGridRectWithRowGroupArrayRowOffsetCellIndex(groups, group, tableCellLocation_->cellIndex());
}

VXNewTableDefinition* VXNewTableCellEditorAdapter::tableDefinition() const
{
    auto* rowGroup = documentEditor_ && tableCellLocation_
        ? pf::as<VXNewTableRowGroup>(documentEditor_->tableRowGroupAtLocation(tableCellLocation_.get()))
        : nullptr;
    return rowGroup ? rowGroup->tableDefinition() : nullptr;
}

bool VXNewTableCellEditorAdapter::hasTableStyleOverrides() const
{
    // Stays false when there is no table to inspect, as the block is then not run.
    bool overrides = false;
    applyTableInspection([&](VXNewTableEditorAdapter* table, VXGridRect) {
        pf::Ref<pf::Dictionary> found = table->editableTable()->tableStyleOverrides();
        overrides = found && !found->isEmpty();
    });
    return overrides;
}

void VXNewTableCellEditorAdapter::removeTextFormatting()
{
    applyTableModification([](VXNewTableEditorAdapter* table, VXGridRect cell) {
        table->editableTable()->scanCellsInGridRect(cell, [](VXNewTableCell* each) {
            // The range is measured for each cell, as the rectangle may span cells of different
            // lengths.
            const pf::Range all = pf::makeRange(0, each->contents()->length());
            removeCharacterAttributesInRange(each->contents(), all);
            removeParagraphAttributesInRange(each->contents(), all);
        });
    });
}

bool VXNewTableCellEditorAdapter::applyTableInspection(const TableBlock& block) const
{
    pf::Ref<VXDocumentTextRange> range = tableRange();
    // The temporary table adapter is not flushed here, so a block that changes the table would
    // lose its changes.
    pf::Ref<VXNewTableEditorAdapter> table =
        range ? VXNewTableEditorAdapter::initWithDocumentModelTableRange(documentEditor_, range.get()) : nullptr;
    if (!table || !table->editableTable())
        return false;
    // The rectangle may be empty even though the table was found, so a block must cope with that.
    block(table.get(), cellGridRect());
    return true;
}

bool VXNewTableCellEditorAdapter::applyTableModification(const TableBlock& block)
{
    pf::Ref<VXDocumentTextRange> range = tableRange();
    pf::Ref<VXNewTableEditorAdapter> table =
        range ? VXNewTableEditorAdapter::initWithDocumentModelTableRange(documentEditor_, range.get()) : nullptr;
    if (!table || !table->editableTable()) {
        VXLog_imp(1, "%s", "VXNewTableCellEditorAdapter: no table around the cell; nothing changed");
        return false;
    }
    // The rectangle is worked out before the block runs, from the table as the document still
    // holds it.
    block(table.get(), cellGridRect());
    // The write-back replaces row groups: the cell's string is read again.
    table->flushChangesInEditableTable();
    // Dropped directly, so that the string is renewed even if the flush caused no document
    // notification.
    dropString();
    return true;
}
