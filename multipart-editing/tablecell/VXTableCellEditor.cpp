/*
 * Edits the text of one table cell and also answers for the table around it. Reads and changes of
 * the table run as blocks that the cell adapter calls with the table and the cell's grid
 * rectangle, while matters beyond the cell, such as grid size, table position and row or column
 * commands, go to the cell editor's owner. The text owner supplies the palettes, style environment
 * and undo manager. Palette updates asked for while triggers are held back are remembered and made
 * up for in enableEditorTriggers. Without an adapter or owner, queries give empty results and
 * changes do nothing.
 */
#include "multipart-editing/tablecell/VXTableCellEditor.h"

#include "table-editing/editor/VXNewTableEditorAdapter.h"
#include "table-editing/editor/VXTableCellPasteboard.h"
#include "table-editing/editor/VXTableCommands.h"
#include "table-editing/editor/VXTableStyleChanges.h"
#include "table-editing/grid/VXEditableTable.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"
#include "pf/NotificationCenter.h"
#include "text-editing/pasteboard/VXPasteboard.h"

#include "structure-operations/maintenance/VXFlattening.h"
#include "table-editing/editor/VXTableCommandItems.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXTableGrid.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

// The owner is kept here as well as in the base class, because the palette, style and undo code
// below asks it directly. The cell's own owner and adapter are set separately.
VXTableCellEditor::VXTableCellEditor(VXTextEditorOwner* owner) : VXTextEditor(owner), textOwner_(owner)
{
    // Formulas may be typed into a cell, and the table palettes show it.
    setAllowTableFormulas(true);
    setDisablesTablePalette(false);
}

pf::Ref<VXTableCellEditor> VXTableCellEditor::initWithOwner(VXTextEditorOwner* owner)
{
    return pf::make<VXTableCellEditor>(owner);
}

// Points the editor at a cell. Either pointer may be null, as the methods below check before use.
// Palettes are not refreshed from here.
void VXTableCellEditor::setCellEditorOwnerAdapterAllowAutotitles(VXTableCellEditorOwner* owner,
                                                                 VXNewTableCellEditorAdapter* adapter,
                                                                 bool allowAutotitles)
{
    cellEditorOwner_ = owner;
    cellAdapter_ = adapter;
    allowAutotitles_ = allowAutotitles;
}

// ---- the table palettes ----

void VXTableCellEditor::triggerTablePaletteAdjustment()
{
    // Noted before the nesting check, so a request made while triggers are held back is not lost.
    // It is cleared before the palettes are called, so that a new request raised during those
    // calls is not wiped out afterwards.
    tablePaletteAdjustment_ = true;
    if (triggerNestingLevel() != 0)
        return;
    tablePaletteAdjustment_ = false;
    VXEditUIProvider* provider = textOwner_ ? textOwner_->editUIProviderForTextEditor(this) : nullptr;
    if (!provider)
        return;
    if (VXTableUI* tables = provider->tableUI())
        tables->adjustForTableUIClient(this);
    if (VXTableStyleUI* styles = provider->tableStylesUI()) {
        styles->privateTableStylesChanged(this);
        styles->selectedTableStylesChanged(this);
    }
}

// Makes this editor the front client of both table palettes, with the same remembered request as
// the adjustment: set first, carried out at nesting level 0, cleared before the calls.
void VXTableCellEditor::triggerTablePaletteRegistration()
{
    tablePaletteRegistration_ = true;
    if (triggerNestingLevel() != 0)
        return;
    tablePaletteRegistration_ = false;
    VXEditUIProvider* provider = textOwner_ ? textOwner_->editUIProviderForTextEditor(this) : nullptr;
    if (!provider)
        return;
    if (VXTableUI* tables = provider->tableUI())
        tables->registerFrontTableUIClient(this);
    if (VXTableStyleUI* styles = provider->tableStylesUI())
        styles->registerFrontTableStyleUIClient(this);
}

// The base call comes first because the nesting level it leaves behind decides. While an outer
// hold remains, the requests stay noted.
void VXTableCellEditor::enableEditorTriggers()
{
    VXTextEditor::enableEditorTriggers();
    if (triggerNestingLevel() != 0)
        return;
    // Registration goes before adjustment, so that the palettes already have this editor as their
    // front client when told to adjust to it.
    if (tablePaletteRegistration_)
        triggerTablePaletteRegistration();
    if (tablePaletteAdjustment_)
        triggerTablePaletteAdjustment();
}

// Ties the table palettes to the ordinary status update, so callers such as applyTableStyle need
// just this one trigger to refresh both.
void VXTableCellEditor::triggerStatusAdjust()
{
    triggerTablePaletteAdjustment();
    VXTextEditor::triggerStatusAdjust();
}

void VXTableCellEditor::setIsFocused(bool focused)
{
    VXTextEditor::setIsFocused(focused);
    // Asks for the state the base class ended up with instead of trusting the argument. Losing
    // focus does not resign from the palettes; stopWorking does that.
    if (isFocused())
        triggerTablePaletteRegistration();
}

void VXTableCellEditor::stopWorking(bool leaving)
{
    // Read before the base call, which may end the working state. An editor that was not working
    // leaves the palettes alone, so a repeated stop does not resign twice.
    const bool wasWorking = isWorking();
    VXTextEditor::stopWorking(leaving);
    if (!wasWorking)
        return;
    VXEditUIProvider* provider = textOwner_ ? textOwner_->editUIProviderForTextEditor(this) : nullptr;
    if (!provider)
        return;
    if (VXTableUI* tables = provider->tableUI())
        tables->resignFrontTableUIClient(this);
    if (VXTableStyleUI* styles = provider->tableStylesUI())
        styles->resignFrontTableStyleUIClient(this);
}

// Runs a read-only block on the table. Without an adapter the block does not run and the result is
// false, which is why callers give their results a default beforehand.
bool VXTableCellEditor::inspect(const VXNewTableCellEditorAdapter::TableBlock& block) const
{
    return cellAdapter_ && cellAdapter_->applyTableInspection(block);
}

// The counterpart for changes. It does not announce the edit; callers that need the owner told
// call announceEdit first.
bool VXTableCellEditor::modify(const VXNewTableCellEditorAdapter::TableBlock& block)
{
    return cellAdapter_ && cellAdapter_->applyTableModification(block);
}

// Tells the cell's owner that a change is coming, so it belongs before the modification and not
// after it.
void VXTableCellEditor::announceEdit()
{
    if (cellEditorOwner_)
        cellEditorOwner_->willPerformEditForTableCellEditor(this);
}

// ---- the table around the cell ----

VXGridSize VXTableCellEditor::tableGridSize()
{
    VXGridSize size{};
    inspect([&](VXNewTableEditorAdapter* table, VXGridRect) { size = table->editableTable()->gridSize(); });
    return size;
}

// Both dimensions must be at least 1, so 0 by 5 is refused. Resizing reaches beyond this cell and
// is therefore left to the owner.
void VXTableCellEditor::setTableGridSize(VXGridSize size)
{
    if (size.width <= 0 || size.height <= 0 || !cellEditorOwner_)
        return;
    cellEditorOwner_->setTableGridSizeForTableCellEditor(size, this);
}

// The size of this cell's own grid rectangle, not that of the table, which tableGridSize gives.
VXGridSize VXTableCellEditor::tableSelectionGridSize()
{
    return cellAdapter_ ? cellAdapter_->cellGridRect().size : VXGridSize{};
}

double VXTableCellEditor::tableSelectionPointWidth()
{
    double width = 0;
    inspect([&](VXNewTableEditorAdapter* table, VXGridRect cell) {
        // The sign is dropped, so a rectangle of width -120 is reported as 120.
        width = std::abs(table->editableTable()->grid()->rectFromGridRect(cell).size.width);
    });
    return width;
}

void VXTableCellEditor::setTableSelectionPointWidth(double value, bool relative)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // the second test stops infinity.
    if (!(value > 0) || !std::isfinite(value))
        return;
    // Read before the width changes and set again at the end, so that the table keeps its relative
    // position at the new width.
    const double position = relativeTablePosition();
    modify([&](VXNewTableEditorAdapter* table, VXGridRect cell) {
        if (cell.size.width <= 0)
            return;
        // A relative value is a percentage and is passed on as a fraction: 25 becomes 0.25. An
        // absolute width goes through unchanged. The columns are those the cell covers, starting
        // at its origin.
        table->editableTable()->grid()->setWidthAsFractionColumnIndexColumnCount(
            relative ? value / 100 : value, relative, uint64_t(cell.origin.x), uint64_t(cell.size.width));
    });
    setRelativeTablePosition(position);
}

// Gives 0 when there is no owner, which cannot be told apart from a real position of 0.
double VXTableCellEditor::relativeTablePosition()
{
    return cellEditorOwner_ ? cellEditorOwner_->relativeTablePositionForTableCellEditor(this) : 0;
}

void VXTableCellEditor::setRelativeTablePosition(double position)
{
    if (cellEditorOwner_)
        cellEditorOwner_->setRelativeTablePositionForTableCellEditor(position, this);
}

pf::Ref<pf::Dictionary> VXTableCellEditor::tableConfigurationAttributes()
{
    VXNewTableDefinition* definition = cellAdapter_ ? cellAdapter_->tableDefinition() : nullptr;
    return definition ? definition->configurationAttributes() : nullptr;
}

// Read from the definition but written through the owner, unlike the styling attributes, which are
// written straight to the definition inside a modification block.
void VXTableCellEditor::addTableConfigurationAttributes(const pf::Dictionary* attributes)
{
    if (attributes && cellEditorOwner_)
        cellEditorOwner_->addTableConfigurationAttributesForTableCellEditor(attributes, this);
}

pf::Ref<pf::Dictionary> VXTableCellEditor::tableStylingAttributes()
{
    VXNewTableDefinition* definition = cellAdapter_ ? cellAdapter_->tableDefinition() : nullptr;
    return definition ? definition->stylingAttributes() : nullptr;
}

void VXTableCellEditor::addTableStylingAttributes(const pf::Dictionary* attributes)
{
    if (!attributes)
        return;
    // The definition is taken from the table handed to the block, so the change lands in the table
    // being modified.
    modify([&](VXNewTableEditorAdapter* table, VXGridRect) {
        if (VXNewTableDefinition* definition = table->editableTable()->tableDefinition())
            definition->addStylingAttributes(attributes);
    });
}

void VXTableCellEditor::editTableAttributes()
{
    if (cellEditorOwner_)
        cellEditorOwner_->editTableAttributesForTableCellEditor(this);
}

// ---- table commands ----

bool VXTableCellEditor::canPerformTableCommand(int32_t command)
{
    // Commands on rows, columns or the whole grid depend on the owner. The four answered with true
    // are carried out by this editor, so the cases here and in performTableCommand must stay in
    // step.
    switch (command) {
    case VXTableCommandSelectRow:
    case VXTableCommandSelectColumn:
    case VXTableCommandSelectAllCells:
    case VXTableCommandAddRowAbove:
    case VXTableCommandAddRowBelow:
    case VXTableCommandAddColumnBefore:
    case VXTableCommandAddColumnAfter:
    case VXTableCommandAddRowsOrColumns:
        return cellEditorOwner_ && cellEditorOwner_->canPerformTableCommandForTableCellEditor(command, this);
    case VXTableCommandCenterHorizontally:
    case VXTableCommandSplitHorizontally:
    case VXTableCommandSplitVertically:
    case VXTableCommandRemoveTextFormatting:
        return true;
    default:
        // Merging, deleting and equalising need more than one cell.
        return false;
    }
}

void VXTableCellEditor::performTableCommand(int32_t command)
{
    // Does not ask canPerformTableCommand again; a number without a case of its own falls through
    // to the default and changes nothing.
    switch (command) {
    case VXTableCommandSelectRow:
    case VXTableCommandSelectColumn:
    case VXTableCommandSelectAllCells:
    case VXTableCommandAddRowAbove:
    case VXTableCommandAddRowBelow:
    case VXTableCommandAddColumnBefore:
    case VXTableCommandAddColumnAfter:
    case VXTableCommandAddRowsOrColumns:
        if (cellEditorOwner_)
            cellEditorOwner_->performTableCommandForTableCellEditor(command, this);
        return;
    case VXTableCommandCenterHorizontally:
        // Centring is a relative position of 50, the same scale relativeTablePosition reads.
        setRelativeTablePosition(50.0);
        return;
    case VXTableCommandSplitHorizontally:
    case VXTableCommandSplitVertically:
        // Both splits share this branch: the flag is true for the horizontal command and false for
        // the vertical one. The owner hears of the edit before the table changes.
        announceEdit();
        modify([&](VXNewTableEditorAdapter* table, VXGridRect cell) {
            table->editableTable()->splitCellsInGridRectHorizontally(cell, command == VXTableCommandSplitHorizontally);
        });
        return;
    case VXTableCommandRemoveTextFormatting:
        announceEdit();
        if (cellAdapter_)
            cellAdapter_->removeTextFormatting();
        return;
    default:
        return;
    }
}

// ---- the cell's borders and attributes ----

void VXTableCellEditor::hasEdgesVerticalHorizontal(bool* vertical, bool* horizontal)
{
    // A single cell offers no inner edges, so both answers are false. Either pointer may be null
    // if the caller wants just one of them.
    if (vertical)
        *vertical = false;
    if (horizontal)
        *horizontal = false;
}

std::vector<pf::Ref<VXCellBorder>> VXTableCellEditor::cellBordersInBorderSet(VXTableBorderSet set)
{
    std::vector<pf::Ref<VXCellBorder>> borders;
    inspect([&](VXNewTableEditorAdapter* table, VXGridRect cell) {
        borders = table->editableTable()->bordersInGridRectBorderSet(cell, set);
    });
    return borders;
}

// The function receives a border and returns the one to take its place; which borders it is
// applied to follows from the set and the cell's rectangle.
void VXTableCellEditor::applyCellBordersOnBordersInSet(
    const std::function<pf::Ref<VXCellBorder>(const VXCellBorder*)>& modification, VXTableBorderSet set)
{
    announceEdit();
    modify([&](VXNewTableEditorAdapter* table, VXGridRect cell) {
        table->editableTable()->applyBordersInGridRectBorderSet(cell, set, modification);
    });
}

pf::Ref<pf::Dictionary> VXTableCellEditor::multicellAttributes()
{
    pf::Ref<pf::Dictionary> attributes;
    inspect([&](VXNewTableEditorAdapter* table, VXGridRect cell) {
        // Inner edges are left out here and in addMulticellAttributes alike. The two flags must
        // match, or attributes read from a cell would not be the ones written back.
        attributes = table->editableTable()->multicellAttributesInGridRectExcludeInnerEdges(cell, true);
    });
    return attributes;
}

void VXTableCellEditor::addMulticellAttributes(const pf::Dictionary* attributes)
{
    if (!attributes)
        return;
    modify([&](VXNewTableEditorAdapter* table, VXGridRect cell) {
        table->editableTable()->addMulticellAttributesInGridRectExcludeInnerEdges(attributes, cell, true);
    });
}

// The first character speaks for the whole cell, so different formatting further on does not show.
// An empty text gives null.
pf::Ref<pf::Dictionary> VXTableCellEditor::cellCharacterAttributes()
{
    VXString* text = cellAdapter_ ? cellAdapter_->textWrapper() : nullptr;
    return text && text->length() > 0 ? dictionaryByExtractingCharacterAttributes(text->attributesAtIndex(0)) : nullptr;
}

VXStyleEnvironment* VXTableCellEditor::styleEnvironment() { return styleEnvironmentForAttributesEditor(nullptr); }

// Likewise taken from index 0, so the first paragraph stands for any that follow it.
pf::Ref<pf::Dictionary> VXTableCellEditor::cellParagraphAttributes()
{
    VXString* text = cellAdapter_ ? cellAdapter_->textWrapper() : nullptr;
    return text && text->length() > 0 ? dictionaryByExtractingParagraphAttributes(text->attributesAtIndex(0)) : nullptr;
}

void VXTableCellEditor::setCellCharacterAttributes(const pf::Dictionary* attributes)
{
    VXString* text = cellAdapter_ ? cellAdapter_->textWrapper() : nullptr;
    // A length below 2 leaves nothing besides the end-of-text character to format.
    if (!attributes || !text || text->length() < 2)
        return;
    const VXAutotitleConfiguration* autotitles = textOwner_ ? textOwner_->autotitleConfigurationForTextEditor(this) : nullptr;
    // Everything but the end-of-text character.
    const pf::Range all = pf::makeRange(0, text->length() - 1);
    // Attributes are applied one at a time over the same range, and each pass names the change
    // author.
    for (const auto& entry : *attributes)
        applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
            text, pf::stringValue(entry.key), entry.value, all, autotitles, false, changeAuthorForEditor(nullptr));
}

void VXTableCellEditor::setCellParagraphAttributes(const pf::Dictionary* attributes)
{
    VXString* text = cellAdapter_ ? cellAdapter_->textWrapper() : nullptr;
    if (!attributes || !text || text->length() < 2)
        return;
    const VXAutotitleConfiguration* autotitles = textOwner_ ? textOwner_->autotitleConfigurationForTextEditor(this) : nullptr;
    const pf::Range all = pf::makeRange(0, text->length() - 1);
    // Differs from the character version by one more flag, set to true, that lets a paragraph
    // style bring its associated character style along.
    for (const auto& entry : *attributes)
        applyParagraphAttributeValueRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationChangeAuthor(
            text, pf::stringValue(entry.key), entry.value, all, autotitles, true, false, changeAuthorForEditor(nullptr));
}

// ---- the table style ----

VXTableStyle* VXTableCellEditor::tableStyle()
{
    VXNewTableDefinition* definition = cellAdapter_ ? cellAdapter_->tableDefinition() : nullptr;
    return definition ? definition->tableStyle() : nullptr;
}

bool VXTableCellEditor::hasTableStyleChanges()
{
    return cellAdapter_ && cellAdapter_->hasTableStyleOverrides();
}

pf::Ref<pf::Dictionary> VXTableCellEditor::tableStyleOverrides()
{
    pf::Ref<pf::Dictionary> overrides;
    inspect([&](VXNewTableEditorAdapter* table, VXGridRect) { overrides = table->editableTable()->tableStyleOverrides(); });
    return overrides;
}

// A null style is ignored instead of clearing the table's style. The status trigger afterwards
// brings the table palettes up to date as well.
void VXTableCellEditor::applyTableStyle(VXTableStyle* style)
{
    if (!style)
        return;
    modify([&](VXNewTableEditorAdapter* table, VXGridRect) { table->editableTable()->applyTableStyle(style); });
    triggerStatusAdjust();
}

// Hands out the style set for a change. A locked set shows the alert as a side effect and gives
// null, so this is not meant for mere queries; selectedTableStyles and privateTableStyles do
// without it.
VXStyleSet* VXTableCellEditor::unlockedStyleSet()
{
    VXDocumentStyleEnvironment* environment = textOwner_ ? textOwner_->styleEnvironmentForTextEditor(this) : nullptr;
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    if (set && set->isLocked()) {
        textOwner_->showLockedStyleSetAlertForTextEditor(this);
        return nullptr;
    }
    return set;
}

void VXTableCellEditor::showLockedStyleSetAlert()
{
    if (textOwner_)
        textOwner_->showLockedStyleSetAlertForTextEditor(this);
}

// Sent after the styles have changed, with this editor as the sender, so that listeners read the
// new state.
void VXTableCellEditor::postStylesModified()
{
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, this);
}

// Moves the table's own overrides into its style. The result is true only if a style was really
// changed.
bool VXTableCellEditor::saveTableStyleChanges()
{
    // The lock is tested first, so a locked set brings up its alert even when there is nothing to
    // save.
    if (!unlockedStyleSet() || !hasTableStyleChanges())
        return false;
    VXUndoManager* undo = textOwner_ ? textOwner_->undoManagerForTextEditor(this) : nullptr;
    bool saved = false;
    modify([&](VXNewTableEditorAdapter* table, VXGridRect) {
        VXEditableTable* editable = table->editableTable();
        pf::Ref<pf::Dictionary> overrides = editable->tableStyleOverrides();
        VXTableStyle* style = editable->tableDefinition() ? editable->tableDefinition()->tableStyle() : nullptr;
        // Looked at again on the table itself, since the earlier test asked the adapter. Leaving
        // here keeps saved false, and then no notification goes out.
        if (!style || !overrides || overrides->isEmpty())
            return;
        // Must be taken before the overrides go into the style, or undo would get the new
        // attributes as the old ones. Both states are handed over as copies because the style
        // object itself lives on and may change.
        pf::Ref<pf::Dictionary> previous = pf::dynamicCast<pf::Dictionary>(style->attributes()->copy());
        editable->applyTableStyleOverrides(overrides.get());
        VXSetTableStyleAttributesUndoably(undo, pf::Ref<VXTableStyle>(style),
                                          pf::dynamicCast<pf::Dictionary>(style->attributes()->copy()), previous);
        saved = true;
    });
    if (!saved)
        return false;
    triggerStatusAdjust();
    postStylesModified();
    return true;
}

// Builds a style from the current one plus the table's overrides and adds it to the set. Null
// means the set is missing or locked, there is no current style, the copy failed or the style
// editor did not accept it.
pf::Ref<VXTableStyle> VXTableCellEditor::createNewTableStyleOpenEditor(bool openEditor)
{
    VXStyleSet* set = unlockedStyleSet();
    VXTableStyle* current = tableStyle();
    if (!set || !set->tableStylesArray() || !current)
        return nullptr;
    // Decides what is added later: if the current style is already in the set, the copy joins it;
    // if not, the current style object itself does.
    const bool shared = set->tableStylesArray()->containsStyle(current);
    pf::Ref<VXTableStyle> made = pf::dynamicCast<VXTableStyle>(current->copyStyle(true));
    if (!made)
        return nullptr;
    if (pf::Ref<pf::Dictionary> overrides = tableStyleOverrides(); overrides && !overrides->isEmpty())
        made->applyStyleOverrides(overrides.get());
    // Keeps the new entry apart from the one it was copied from: "Grid" becomes "Grid copy". A
    // style not yet in the set keeps its name.
    if (shared)
        made->setStyleName(QStringLiteral("%1 copy").arg(made->styleName()));
    // Comes before the table or the style set is touched, so refusing in the style editor leaves
    // both as they were.
    if (openEditor && !(textOwner_ && textOwner_->editStyleForTextEditor(made.get(), this)))
        return nullptr;
    VXUndoManager* undo = textOwner_ ? textOwner_->undoManagerForTextEditor(this) : nullptr;
    pf::Ref<VXTableStyle> result = made;
    if (!shared) {
        // The private style takes over the edited copy's content and stays the same object, so the
        // copy has served its purpose after this.
        VXApplyTableStyleUndoably(undo, pf::Ref<VXTableStyle>(current), made);
        result = pf::Ref<VXTableStyle>(current);
    }
    // The table takes the style before the set's notice of a new style has
    // the document set its texts again, which leaves this editor's table
    // behind until the selection is taken anew.
    applyTableStyle(result.get());
    VXAddTableStyleToStyleSetUndoably(undo, set, result);
    postStylesModified();
    return result;
}

pf::Ref<pf::Array> VXTableCellEditor::selectedTableStyles(pf::Ref<pf::Array>* overridden)
{
    // Cleared at the start, so a null afterwards tells the caller that no style is overridden, on
    // the early return too.
    if (overridden)
        *overridden = nullptr;
    // An editor that is not working reports no selection, even if its cell still has a table
    // style.
    VXTableStyle* style = isWorking() ? tableStyle() : nullptr;
    if (!style)
        return pf::Array::create();
    pf::Ref<pf::MutableArray> styles = pf::MutableArray::create();
    styles->addObject(pf::Ref<pf::Object>(style));
    // The one style is both selected and overridden, so the caller gets the same array twice.
    if (overridden && hasTableStyleChanges())
        *overridden = styles;
    return styles;
}

pf::Ref<pf::Array> VXTableCellEditor::privateTableStyles()
{
    VXTableStyle* style = tableStyle();
    VXDocumentStyleEnvironment* environment = textOwner_ ? textOwner_->styleEnvironmentForTextEditor(this) : nullptr;
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    // A style counts as private when the set does not contain it, and also when there is no set at
    // all. Null, not an empty array, means there is none.
    if (!style || (set && set->tableStylesArray() && set->tableStylesArray()->containsStyle(style)))
        return nullptr;
    pf::Ref<pf::MutableArray> styles = pf::MutableArray::create();
    styles->addObject(pf::Ref<pf::Object>(style));
    return styles;
}

// ---- the context menu in a cell ----

void VXTableCellEditor::addTableContextActions(pf::MutableArray* items)
{
    if (!items)
        return;
    items->addObject(VXContextualActionItem::contextualActionItemWithTargetCommand(this, VXCommand::EditTableAttributes));
    // The table commands are gathered into a submenu under one command, and canPerformTableCommand
    // serves as their validation.
    auto commands = pf::MutableArray::create();
    for (const pf::Ref<VXContextualActionItem>& command : VXTableCommandItemsWithTargetCommandValidation(
             this, VXCommand::PerformTableCommand, [this](int32_t number) { return canPerformTableCommand(number); }))
        commands->addObject(command);
    items->addObject(VXContextualActionItem::contextualActionItemWithCommandSubitemsAutoenablesItems(
        VXCommand::PerformTableCommand, commands, true));
    // Closes the table entries off from whatever the caller adds below them.
    items->addObject(VXContextualActionItem::seperatorItem());
}

// Must name the same commands that performContextualCommandWithItem handles itself; the rest is up
// to the base class.
bool VXTableCellEditor::respondsToContextualCommand(VXCommand command) const
{
    return command == VXCommand::EditTableAttributes || command == VXCommand::PerformTableCommand ||
           VXTextEditor::respondsToContextualCommand(command);
}

bool VXTableCellEditor::performContextualCommandWithItem(VXCommand command, VXContextualActionItem* item)
{
    if (command == VXCommand::EditTableAttributes) {
        editTableAttributes();
        return true;
    }
    if (command == VXCommand::PerformTableCommand) {
        // The item carries the table command as a number. With no item or no number nothing is run
        // and the result is false; true says a number was found, not that the table changed.
        auto* number = item ? pf::as<pf::Number>(item->representedObject()) : nullptr;
        if (number)
            performTableCommand(int32_t(number->unsignedLongLongValue()));
        return number != nullptr;
    }
    return VXTextEditor::performContextualCommandWithItem(command, item);
}

// ---- paste ----

bool VXTableCellEditor::pasteFromPasteboardSelect(VXPasteboard* pasteboard, bool select)
{
    // Copied cells take precedence over any text on the same pasteboard. They may concern more
    // than this cell, so the owner pastes them; without an owner the paste fails and does not fall
    // back to text.
    if (pasteboard && !pasteboard->availableTypeFromArray({VXTarsinTableCellArrayPasteboardType}).isEmpty()) {
        announceEdit();
        return cellEditorOwner_ && cellEditorOwner_->pasteFromPasteboardForTableCellEditor(pasteboard, this);
    }
    return VXTextEditor::pasteFromPasteboardSelect(pasteboard, select);
}

void VXTableCellEditor::filterMutableAttributedStringForPaste(pf::MutableAttributedString* text)
{
    // A table pasted into a cell arrives as its text; an autotitle too,
    // unless this cell may hold autotitles.
    if (text)
        flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(
            text, int32_t(allowAutotitles_ ? VXDiggingPlaceTableRowGroup : VXDiggingPlaceTableRowGroup | VXDiggingPlaceAutotitle),
            false, false, false, false);
    // Runs last, so the base filter sees the text already flattened. A null text skips the
    // flattening but is still passed on.
    VXTextEditor::filterMutableAttributedStringForPaste(text);
}

// The suggested style is not used: the new one is built from the table's present style and its
// overrides.
pf::Ref<VXTableStyle> VXTableCellEditor::createNewTableStyleWithSuggestedStyleOpenEditor(VXTableStyle*, bool openEditor)
{
    return createNewTableStyleOpenEditor(openEditor);
}
