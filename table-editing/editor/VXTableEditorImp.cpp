// The table editor's state: selection, triggers, focus and work, cell
// iteration and the small editing actions.
#include "table-editing/editor/VXTableEditorImp.h"
#include "table-editing/grid/VXEditableTable.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "text/editing/VXString.h"
#include "structures/tables/VXNewTableCell.h"

namespace {

// Keeps a table's cell selection as two cell indices and tells the owner and the palettes when it
// changes. Selection changes go through setSelectionAnchorSelectionEnd, which stores at once, or
// triggerSettingSelection, which may wait. Refreshes, status adjustments, palette registration and
// delayed selections each set a flag and run at nesting level 0; above it, they wait until
// enableEditorTriggers brings the level back there. The cell edits here go through
// modifySelectedCellsContents, which writes the whole table back once. Work must start before
// focus can be taken, and stopping work ends both.
const QString kSelectionKey = QStringLiteral("selection");

} // namespace

VXTableEditorImp::VXTableEditorImp(VXTableEditorImpOwner* owner, bool objectMode) : owner_(owner), objectMode_(objectMode)
{
}

void VXTableEditorImp::setModelFocusedSectionHint(pf::Ref<VXNewTableEditorAdapter> model, uint64_t hint)
{
    model_ = std::move(model);
    selectionAnchor_ = selectionEnd_ = VXTableEditorNotFound;
    focusedSectionHint_ = hint;
}

VXEditableTable* VXTableEditorImp::tableRepresentation(bool forEditing)
{
    VXEditableTable* table = model_ ? model_->editableTable() : nullptr;
    // The owner is told before the caller gets the table, hence before anything in it changes.
    // Without a table there is no edit to tell of.
    if (table && forEditing && owner_)
        owner_->willPerformEditForTableEditor(this);
    return table;
}

// ---- selection ----

bool VXTableEditorImp::hasSelection() const
{
    return selectionAnchor_ != VXTableEditorNotFound && selectionEnd_ != VXTableEditorNotFound;
}

VXGridRect VXTableEditorImp::selectionGridRect()
{
    VXEditableTable* table = tableRepresentation(false);
    if (!table)
        return VXGridRect{};
    // Answered before the indices are looked at, since the selection setters store none in object
    // mode.
    if (objectMode_)
        return VXGridRectMake(0, 0, table->gridSize().width, table->gridSize().height);
    if (!hasSelection())
        return VXGridRect{};
    pf::Ref<VXCellSpec> anchor = table->cellSpecForCellIndex(selectionAnchor_);
    // Finding a cell by index walks the table: one cell selected is one walk.
    pf::Ref<VXCellSpec> end = selectionEnd_ == selectionAnchor_ ? anchor : table->cellSpecForCellIndex(selectionEnd_);
    // Indices the grid no longer has (cells merged away at the end) keep
    // what is left of the selection.
    if (!anchor && !end)
        return VXGridRect{};
    // When only one of the two cells can still be found, it stands in for the other as well.
    return table->gridRectFromCellSpecEnd(anchor ? anchor.get() : end.get(), end ? end.get() : anchor.get());
}

void VXTableEditorImp::selectGridRect(VXGridRect rect)
{
    VXEditableTable* table = objectMode_ ? nullptr : tableRepresentation(false);
    const VXGridSize size = table ? table->gridSize() : VXGridSize{};
    // A rectangle that is empty or reaches outside the grid leaves the selection as it was; it is
    // not clipped to fit.
    if (!table || rect.size.width <= 0 || rect.size.height <= 0 || rect.origin.x < 0 || rect.origin.y < 0
        || VXGridRectMaxX(rect) > size.width || VXGridRectMaxY(rect) > size.height)
        return;
    auto start = table->cellSpecAtGridPoint(rect.origin);
    // The maximum lies one past the last column and row, hence the minus 1: origin (1, 2) with
    // size 3 by 2 has its maximum at (4, 4) and its last cell at (3, 3).
    auto end = table->cellSpecAtGridPoint({VXGridRectMaxX(rect) - 1, VXGridRectMaxY(rect) - 1});
    auto anchor = table->indexOfCellSpec(start.get());
    auto last = table->indexOfCellSpec(end.get());
    if (anchor && last)
        setSelectionAnchorSelectionEnd(*anchor, *last);
}

bool VXTableEditorImp::rawSetSelectionAnchorSelectionEnd(uint64_t anchor, uint64_t end)
{
    if (anchor == selectionAnchor_ && end == selectionEnd_)
        return false;
    selectionAnchor_ = anchor;
    selectionEnd_ = end;
    return true;
}

void VXTableEditorImp::setSelectionAnchorSelectionEnd(uint64_t anchor, uint64_t end)
{
    // Object mode is tested first, so that nothing is stored in it. The new indices count at once
    // even while triggers are disabled; only the two notifications below wait.
    if (objectMode_ || !rawSetSelectionAnchorSelectionEnd(anchor, end))
        return;
    triggerSelectionRefresh();
    triggerStatusAdjust();
}

pf::Range VXTableEditorImp::selectedRange() const
{
    if (objectMode_ || !hasSelection())
        return pf::makeRange(0, 0);
    const uint64_t low = std::min(selectionAnchor_, selectionEnd_), high = std::max(selectionAnchor_, selectionEnd_);
    // The length is the distance between the indices, not a count of cells: anchor 5 and end 2
    // give location 2 and length 3. A single cell gives length 0, so cell 0 alone looks the same
    // as no selection, and hasSelection tells them apart.
    return pf::makeRange(low, high - low);
}

void VXTableEditorImp::setSelectedRange(pf::Range range)
{
    if (objectMode_)
        return;
    // The reverse of selectedRange: location 2 and length 3 give anchor 2 and end 5. The anchor is
    // then the lower index, whichever end it was before.
    auto spec = VXTableEditorSelectionSpec::selectionSpecWithAnchorEnd(range.location, range.location + range.length);
    triggerSettingSelection(spec.get());
}

uint64_t VXTableEditorImp::selectionEnd() const
{
    return objectMode_ ? 0 : selectionEnd_;
}

void VXTableEditorImp::setSelectionEndExtend(uint64_t index, bool extend)
{
    if (!objectMode_)
        setSelectionAnchorSelectionEnd(extend ? selectionAnchor_ : index, index);
}

void VXTableEditorImp::markOffsetAsSelectionEnd(uint64_t index)
{
    if (objectMode_ || index == selectionEnd_)
        return;
    // Naming the anchor swaps the two ends: with anchor 3 and end 7, index 3 gives anchor 7 and
    // end 3. The same two cells stay selected, but a later extension moves the other one.
    if (index == selectionAnchor_) {
        setSelectionAnchorSelectionEnd(selectionEnd_, selectionAnchor_);
        return;
    }
    VXLog_imp(1, "%s offset (%lu) doesn't represent selection end or start", "markOffsetAsSelectionEnd:",
              (unsigned long)index);
}

std::vector<pf::Ref<VXCellSpec>> VXTableEditorImp::selectionAsAbsoluteSpecs()
{
    std::vector<pf::Ref<VXCellSpec>> specs;
    if (triggerNestingLevel_ > 0 || !hasSelection() || !tableRange())
        return specs;
    VXEditableTable* table = tableRepresentation(false);
    if (!table)
        return specs;
    const uint64_t tableStart = tableRange()->fineRange().location;
    for (const auto& spec : table->cellSpecsForGridRect(selectionGridRect()))
        specs.push_back(VXCellSpec::cellSpecWithTableOffsetGridRect(spec->tableOffset() + tableStart, spec->gridRect()));
    return specs;
}

pf::Ref<pf::Dictionary> VXTableEditorImp::snapshotDictionary() const
{
    if (objectMode_)
        return nullptr;
    // Indices that stand for no cell are stored too, so restoring a snapshot taken without a
    // selection clears the selection.
    return pf::Dictionary::withStringKeys(
        {{kSelectionKey, VXTableEditorSelectionSpec::selectionSpecWithAnchorEnd(selectionAnchor_, selectionEnd_)}});
}

void VXTableEditorImp::setSnapshotDictionary(const pf::Dictionary* snapshot)
{
    if (objectMode_ || !snapshot)
        return;
    if (auto* spec = pf::as<VXTableEditorSelectionSpec>(snapshot->objectForKey(kSelectionKey)))
        triggerSettingSelection(spec);
}

pf::Ref<VXCellSpec> VXTableEditorImp::relativeSpec(const VXCellSpec* absolute) const
{
    const VXDocumentTextRange* range = tableRange();
    // A cell that lies before the table has no offset within it; the callers take the null as no
    // cell and leave the selection alone.
    if (!absolute || !range || absolute->tableOffset() < range->fineRange().location)
        return nullptr;
    return absolute->cellSpecWithOffset(absolute->tableOffset() - range->fineRange().location);
}

void VXTableEditorImp::userClickedCell(const VXCellSpec* spec)
{
    VXEditableTable* table = objectMode_ ? nullptr : tableRepresentation(false);
    pf::Ref<VXCellSpec> relative = table ? relativeSpec(spec) : nullptr;
    if (auto index = relative ? table->indexOfCellSpec(relative.get()) : std::nullopt)
        setSelectionAnchorSelectionEnd(*index, *index);
}

void VXTableEditorImp::userDraggedToCell(const VXCellSpec* spec)
{
    VXEditableTable* table = objectMode_ ? nullptr : tableRepresentation(false);
    pf::Ref<VXCellSpec> relative = table ? relativeSpec(spec) : nullptr;
    if (auto index = relative ? table->indexOfCellSpec(relative.get()) : std::nullopt)
        setSelectionAnchorSelectionEnd(selectionAnchor_, *index);
}

void VXTableEditorImp::selectAllCellsStartingFrom(const VXCellSpec* spec)
{
    VXEditableTable* table = objectMode_ ? nullptr : tableRepresentation(false);
    pf::Ref<VXCellSpec> relative = table ? relativeSpec(spec) : nullptr;
    VXNewTableCell* cell = relative ? table->tableCellWithSpec(relative.get()) : nullptr;
    if (!cell)
        return;
    const VXGridPoint origin = cell->gridRect().origin;
    const VXGridSize size = table->gridSize();
    // From the cell's top left corner to the end of the grid: in a grid of 5 by 4, a cell at (2,
    // 1) gives a rectangle of 3 by 3.
    selectGridRect(VXGridRectMake(origin.x, origin.y, size.width - origin.x, size.height - origin.y));
}

// ---- cells ----

void VXTableEditorImp::scanCellsInGridRect(VXGridRect rect, const std::function<void(VXNewTableCell*)>& block)
{
    if (VXEditableTable* table = tableRepresentation(false))
        table->scanCellsInGridRect(rect, block);
}

void VXTableEditorImp::scanSelectedCells(const std::function<void(VXNewTableCell*)>& block)
{
    scanCellsInGridRect(selectionGridRect(), block);
}

bool VXTableEditorImp::modifySelectedCellsContents(const std::function<void(VXString*)>& block)
{
    // Read before the table is obtained for editing, so that an empty selection returns without
    // telling the owner of an edit.
    const VXGridRect selection = selectionGridRect();
    if (selection.size.width <= 0 || selection.size.height <= 0)
        return false;
    VXEditableTable* table = tableRepresentation(true);
    if (!table)
        return false;
    // The whole table goes back as one change, so the cells' own wrappers
    // record no undo of their own.
    table->scanCellsInGridRect(selection, [&](VXNewTableCell* cell) {
        auto wrapper = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
            cell->contents(), nullptr, false, true);
        block(wrapper.get());
    });
    // The write-back may set off triggers of its own. Holding them until the table is written lets
    // the status be adjusted once, after the change, or later still when a caller has disabled
    // triggers too.
    disableEditorTriggers();
    model_->flushChangesInEditableTable();
    triggerStatusAdjust();
    enableEditorTriggers();
    return true;
}

// ---- triggers ----

void VXTableEditorImp::disableEditorTriggers()
{
    ++triggerNestingLevel_;
}

void VXTableEditorImp::enableEditorTriggers()
{
    if (triggerNestingLevel_ < 1)
        VXLog_imp(1, "VXTableEditorImp: Illigal disabling level");
    // Only the outermost call goes on: after two calls to disable, the first enable brings the
    // level from 2 to 1 and runs nothing.
    if (--triggerNestingLevel_ != 0)
        return;
    // The waiting selection goes first, so that the refresh, the registration and the status
    // adjustment after it see the new indices. If it changes them while the editor works, it
    // adjusts the status itself and clears that flag, and the last step is skipped.
    if (settingSelection_)
        triggerSettingSelection(lastSelectionSpec_.get());
    if (selectionRefresh_)
        triggerSelectionRefresh();
    if (tablePaletteRegistration_)
        triggerTablePaletteRegistration();
    if (statusAdjustment_)
        triggerStatusAdjust();
}

void VXTableEditorImp::triggerSelectionRefresh()
{
    selectionRefresh_ = true;
    if (triggerNestingLevel_ != 0)
        return;
    doRefreshSelection();
    selectionRefresh_ = false;
}

void VXTableEditorImp::triggerStatusAdjust()
{
    // The flag is cleared in doStatusAdjust, not here, because a request made while the editor is
    // not working has to stay noted.
    statusAdjustment_ = true;
    if (triggerNestingLevel_ == 0)
        doStatusAdjust();
}

void VXTableEditorImp::triggerSettingSelection(const VXTableEditorSelectionSpec* spec)
{
    if (objectMode_ || !spec)
        return;
    // The reference keeps the spec alive until triggers are enabled, after the caller's own may be
    // gone. A second request before then replaces the first, so the last one wins.
    lastSelectionSpec_ = pf::Ref<VXTableEditorSelectionSpec>(const_cast<VXTableEditorSelectionSpec*>(spec));
    settingSelection_ = true;
    if (triggerNestingLevel_ != 0)
        return;
    // Stored directly, not through setSelectionAnchorSelectionEnd, and an unchanged selection
    // notifies nobody. Until this line runs, the getters still answer the old indices.
    if (rawSetSelectionAnchorSelectionEnd(spec->selectionAnchor(), spec->selectionEnd())) {
        doRefreshSelection();
        doStatusAdjust();
    }
    settingSelection_ = false;
}

void VXTableEditorImp::doRefreshSelection()
{
    if (owner_)
        owner_->refreshSelectionForTableEditor(this);
}

void VXTableEditorImp::doStatusAdjust()
{
    // Returns with the flag still set, so the adjustment is made up for when triggers are next
    // enabled down to level 0 while the editor works.
    if (!working_)
        return;
    if (owner_)
        owner_->adjustStatusForTableEditor(this);
    if (VXTableUI* palette = tablePalette())
        palette->adjustForTableUIClient(this);
    if (VXTableStyleUI* styles = tableStylePalette()) {
        styles->privateTableStylesChanged(this);
        styles->selectedTableStylesChanged(this);
    }
    statusAdjustment_ = false;
}

VXTableUI* VXTableEditorImp::tablePalette()
{
    return owner_ ? owner_->tablePaletteForTableEditor(this) : nullptr;
}

VXTableStyleUI* VXTableEditorImp::tableStylePalette()
{
    return owner_ ? owner_->tableStylePaletteForTableEditor(this) : nullptr;
}

void VXTableEditorImp::triggerTablePaletteRegistration()
{
    tablePaletteRegistration_ = true;
    if (triggerNestingLevel_ != 0)
        return;
    // Dropped before the test below: a request that comes due while the editor is not working or
    // not focused is forgotten, and gaining focus makes a new one.
    tablePaletteRegistration_ = false;
    if (!working_ || !focused_)
        return;
    if (VXTableUI* palette = tablePalette())
        palette->registerFrontTableUIClient(this);
    if (VXTableStyleUI* styles = tableStylePalette())
        styles->registerFrontTableStyleUIClient(this);
}

// ---- focus and work ----

void VXTableEditorImp::setIsFocused(bool focused)
{
    // Focus is ignored until startWorking has been called.
    if (!working_ || focused == focused_)
        return;
    focused_ = focused;
    triggerSelectionRefresh();
    // Losing focus only refreshes the selection; the palettes let go of the editor in stopWorking.
    if (focused_)
        triggerTablePaletteRegistration();
}

void VXTableEditorImp::startWorking()
{
    working_ = true;
    triggerSelectionRefresh();
}

void VXTableEditorImp::stopWorking(bool refresh)
{
    const bool wasWorking = working_;
    // Comes before the flags are cleared, so an owner refreshed here still finds the editor
    // working and with its focus.
    if (refresh)
        triggerSelectionRefresh();
    working_ = false;
    focused_ = false;
    // Drops a registration that still waits for the triggers, which would otherwise outlive the
    // work it was asked for.
    tablePaletteRegistration_ = false;
    if (!wasWorking)
        return;
    if (VXTableUI* palette = tablePalette())
        palette->resignFrontTableUIClient(this);
    if (VXTableStyleUI* styles = tableStylePalette())
        styles->resignFrontTableStyleUIClient(this);
}

// ---- actions ----

pf::Range VXTableEditorImp::clear()
{
    // The table is looked up first, so the owner is not asked to delete one that is gone. The
    // not-found range tells the caller that no table was taken out of the text.
    if (objectMode_)
        return owner_ && tableRepresentation(false) ? owner_->deleteTableForTableEditor(this) : pf::makeRange(pf::NotFound, 0);
    deleteSelectedCellsContent();
    return pf::makeRange(pf::NotFound, 0);
}

void VXTableEditorImp::deleteSelectedCellsContent()
{
    VXChangeAuthor* author = changeAuthor();
    // A table in a field's own text has no document's display mode.
    const VXTrackChangesDisplayMode* mode =
        model_ && model_->documentModel() ? model_->documentModel()->trackChangesDisplayMode() : nullptr;
    const bool hideDeletions = mode && mode->shouldHideDeletions();
    // A text of length 6 has its first five characters removed, and one of length 1 is empty
    // already and is left untouched.
    modifySelectedCellsContents([&](VXString* text) {
        // The end-of-text character stays: every cell keeps one.
        if (text->length() > 1)
            removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                text, pf::makeRange(0, text->length() - 1), author, hideDeletions, false, true);
    });
}

void VXTableEditorImp::deleteAction()
{
    if (owner_ && owner_->tableEditorDoCommand(this, VXCommand::Delete))
        return;
    clear();
}

void VXTableEditorImp::deleteBackward()
{
    // The owner may be asked twice: for the backward deletion, then in deleteAction for a plain
    // one. Only when it declines both are the cells emptied, or the table deleted in object mode.
    if (!owner_ || !owner_->tableEditorDoCommand(this, VXCommand::DeleteBackward))
        deleteAction();
}

void VXTableEditorImp::deleteForward()
{
    if (!owner_ || !owner_->tableEditorDoCommand(this, VXCommand::DeleteForward))
        deleteAction();
}

void VXTableEditorImp::insertEnter()
{
    // An owner that does not handle the key itself is asked to open the table for editing instead.
    if (owner_ && !owner_->tableEditorDoCommand(this, VXCommand::InsertEnter))
        owner_->editTableObjectForEditor(this);
}

bool VXTableEditorImp::insertNewline()
{
    return owner_ && owner_->tableEditorDoCommand(this, VXCommand::InsertNewline);
}

void VXTableEditorImp::editElement()
{
    if (owner_)
        owner_->editTableObjectForEditor(this);
}

bool VXTableEditorImp::respondsToContextualCommand(VXCommand command) const
{
    return command == VXCommand::DeleteElement || command == VXCommand::EditElement;
}

bool VXTableEditorImp::performContextualCommandWithItem(VXCommand command, VXContextualActionItem*)
{
    switch (command) {
    // Answers true even when clear found nothing to delete: the result says that the command is
    // known here, not that something changed.
    case VXCommand::DeleteElement:
        clear();
        return true;
    case VXCommand::EditElement:
        editElement();
        return true;
    default:
        return false;
    }
}

bool VXTableEditorImp::editingEnabled()
{
    return owner_ && owner_->editingEnabledForTableEditor(this);
}

bool VXTableEditorImp::canCut()
{
    return editingEnabled();
}
