// Arrow keys across the texts of a document: the selection end as a
// document location, the move of such a location (into the neighbouring
// cell of a table, out of a table before or after it, never into the
// middle of a unit that cannot hold a caret), and the new selection end
// applied, switching the edited part when the location left the current
// text.

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "table-editing/editor/VXTableEditor.h"
#include "table-editing/grid/VXEditableTable.h"
#include "text-editing/arrows/VXArrowMovementsHelper.h"
#include "foundation/logging/VXLog.h"
#include "structures/tables/VXCellSpec.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "text/ranges/VXQuantizing.h"
#include "unicode/database/VXUDB.h"
#include "text-editing/selection/VXSelection.h"
#include "text-editing/typing/VXTextEditor.h"

namespace {

// Keeps the order of the rows and drops any object that is not a VXNewTableRowGroup, so the result
// can be shorter than the input.
VXTableRowGroupArray rowGroupsOf(const std::vector<pf::Ref<pf::Object>>& rows)
{
    VXTableRowGroupArray groups;
    for (const pf::Ref<pf::Object>& row : rows)
        if (VXNewTableRowGroup* group = pf::as<VXNewTableRowGroup>(row.get()))
            groups.push_back(pf::Ref<VXNewTableRowGroup>(group));
    return groups;
}

uint64_t lengthOf(const pf::AttributedString* text) { return text ? text->length() : 0; }

// The larger value comes first because the offsets are unsigned: 3 and 5 give 2, where 3 - 5 would
// wrap round.
uint64_t distance(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }

} // namespace

pf::Ref<pf::AttributedString> VXMultipartEditor::currentAttributedStringAtLocation(const VXDocumentTextRange* location)
{
    return documentEditor_ && location ? documentEditor_->attributedStringAtRange(location) : nullptr;
}

// The result is a bare place, not a range: in text the edge comes from the text editor, in a table
// it is a zero-length fine range at the table editor's selection end. Null means there is no
// selection or no editor that fits its kind.
pf::Ref<VXDocumentTextRange> VXMultipartEditor::selectionEndLocationForMovementInDirectionPreferStoredLocation(
    int32_t direction, bool preferStoredLocation)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current)
        return nullptr;
    if (current->isTextLocation() && currentEditor_) {
        // The text editor knows its selection's remembered end and the
        // direction of its paragraphs.
        const VXCharacterEdge edge = currentEditor_->selectionEndEdgeForMovementInDirectionUseHint(direction, preferStoredLocation);
        return current->locationBySettingCharacterEdge(edge);
    }
    if (current->inlineType() == kILT_Table && currentTableEditor_)
        return current->locationBySettingFineRange(pf::makeRange(currentTableEditor_->selectionEnd(), 0));
    return nullptr;
}

// Changes which end of the existing selection later movements carry along, without changing what
// is selected between the two ends. A location that is neither the start nor the end of the
// current selection is logged and ignored.
void VXMultipartEditor::markLocationAsSelectionEnd(const VXDocumentTextRange* location)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    const bool isEdge = current && location &&
        (current->startLocation()->isEqual(location) || current->endLocation()->isEqual(location));
    if (!isEdge) {
        VXLog_imp(1, "%s location is not one of the current selection edges (%s)",
                  "-[VXMultipartEditor markLocationAsSelectionEnd:]",
                  location ? qPrintable(location->description()) : "(null)");
        return;
    }
    if (currentTableEditor_) {
        currentTableEditor_->markOffsetAsSelectionEnd(location->fineOffset());
        return;
    }
    if (!currentEditor_)
        return;
    // The other edge becomes the anchor, and the end takes the location's
    // own edge: a selection made from edge-free offsets (Shift+End to a
    // line's end) ends where the location stands, not past it.
    VXSelection* selection = currentEditor_->selection();
    // Both offsets are read before the selection is adapted below, which would overwrite them.
    // With a selection from 4 to 9, a location at 4 makes 9 the anchor, and a location at 9 makes
    // 4 the anchor.
    const uint64_t end = location->fineOffset();
    const uint64_t anchor = end == selection->lowerOffset() ? selection->higherOffset() : selection->lowerOffset();
    selection->adaptToSinglePositionLeadingEdge(anchor, true);
    selection->adaptToSingleExtensionLeadingEdge(end, location->leadingEdge());
    currentEditor_->markOffsetAsSelectionEnd(end);
}

// Handles three cases in turn: a location in the text or table being edited moves that editor's
// selection end; an extension into another cell of the same table becomes a cell selection;
// anything else is selected as it stands, and there extend has no effect.
void VXMultipartEditor::setSelectionEndLocationExtend(const VXDocumentTextRange* location, bool extend)
{
    if (!location)
        return;
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (current && current->fitsWithDocumentTextRange(location)) {
        if (location->isTextLocation() && currentEditor_) {
            const VXCharacterEdge edge = location->characterEdge();
            // Keeps the offset on an existing character: with a text length of 10, an edge at 10
            // becomes 9. The test for an empty text gives 0 and avoids an unsigned 0 - 1.
            const uint64_t offset = std::min(edge.offset, currentEditor_->textLength() > 0 ? currentEditor_->textLength() - 1 : 0);
            currentEditor_->setSelectionEndEdgeExtend(VXCharacterEdgeMake(offset, edge.leadingEdge), extend);
            scrollToShowSelection(1);
        } else if (location->inlineType() == kILT_Table && currentTableEditor_) {
            currentTableEditor_->setSelectionEndExtend(location->fineOffset(), extend);
        }
        return;
    }
    if (extend && current && current->inTableCell() && location->inTableCell()) {
        // Both places being in cells is not enough, since they may belong to different tables.
        // Only equal table ranges lead to a cell selection; otherwise the location is selected by
        // the last line of the method.
        pf::Ref<VXDocumentTextRange> table = documentEditor_->rangeOfTableAtLocation(location);
        pf::Ref<VXDocumentTextRange> ownTable = documentEditor_->rangeOfTableAtLocation(current.get());
        if (table && ownTable && table->isEqual(ownTable.get())) {
            // From a caret in one cell into another: the cells between them
            // become selected, anchored at the first.
            pf::Ref<pf::AttributedString> text = currentAttributedStringAtLocation(location->locationBySteppingOutOfTable().get());
            // Cell indexes are looked up in the text that holds the table, not in the cell's own
            // text, so the location is first stepped out of the table. Here d is the cell moved to
            // and c the cell the selection comes from.
            const uint64_t d = cellIndexOfCellAtLocation(text.get(), location->location());
            const uint64_t c = cellIndexOfCellAtLocation(text.get(), current->location());
            const pf::Range run = getTableRangeAtOffset(text.get(), location->tableOffset());
            pf::Ref<VXDocumentTextRange> cells = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                location->documentPart() ? pf::Ref<VXDocumentPart>(location->documentPart()) : VXDocumentPart::mainColumnPart(),
                VXTextLocationRangeMake(VXTextLocationMakeTableInline(run.location, std::min(c, d)), c > d ? c - d : d - c));
            // The range begins at the lower cell and so carries no direction. Going from cell 5 to
            // cell 2 it begins at 2, and the call below then sets anchor 5 and end 2. The
            // selection has to come first, because it is what brings the table's editor into use.
            selectDocumentTextRangeScroll(cells.get(), 1);
            if (currentTableEditor_ == tableEditor_.editor) {
                currentTableEditor_->setSelectionAnchorSelectionEnd(c, d);
                return;
            }
            VXLog_imp(1, "%s current editor not table for some reason", "-[VXMultipartEditor setSelectionEndLocation:extend:]");
            return;
        }
    }
    selectDocumentTextRangeScroll(location, 1);
}

// Extends the selection by what lies between two places as drawn on the line, which in text of
// mixed direction can differ from the run between their offsets. It needs a stepStart, a text
// selection and a text location; without them, or when the helper finds no range between the
// edges, it falls back to a plain extension.
void VXMultipartEditor::extendSelectionFromStepStartToLocation(const VXDocumentTextRange* stepStart,
                                                               const VXDocumentTextRange* location)
{
    VXSelection* selection = currentEditor_ ? currentEditor_->selection() : nullptr;
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    // Where the selection's fixed end stands on the line: beside the
    // character crossed when it starts from a caret, else where the last
    // such step left it.
    VXCharacterEdge anchor;
    bool placed = false;
    if (stepStart && selection && current && current->isTextLocation() && location && location->isTextLocation()) {
        if (selection->isCaret()) {
            anchor = stepStart->characterEdge();
            placed = true;
        } else {
            // Reads back the anchor stored by setVisualAnchorEnd at the end of an earlier call. If
            // none is stored, placed stays false and the plain extension is used.
            placed = selection->visualAnchorEnd(&anchor, nullptr);
        }
    }
    pf::Ref<VXArrowMovementsHelper> helper = placed ? arrowHelperForLocation(location) : nullptr;
    const VXCharacterEdge end = location ? location->characterEdge() : VXCharacterEdge{};
    pf::Range crossed;
    if (!helper || !helper->rangeOfCharactersBetweenEdges(anchor, end, &crossed)) {
        // Across lines the range runs from the anchor to the end.
        setSelectionEndLocationExtend(location, true);
        return;
    }
    // The step has come back to the anchor, so nothing is left between the two places and the
    // selection collapses to a caret at the location.
    if (crossed.length == 0) {
        setSelectionEndLocationExtend(location, false);
        return;
    }
    // The characters drawn between the two places, from the first to the
    // last in logical order; its end is the caret's offset where that is
    // one of its ends (where the caret stands inside a run it only entered,
    // the range ends where the run does).
    const uint64_t low = crossed.location, high = pf::maxRange(crossed);
    // Chooses which end of the crossed range moves. For a range from 3 to 7, an end offset of 3 or
    // 7 is taken as it is. An end at 5 goes to 3 when the anchor is at 7, and stays at the default
    // 7 when the anchor is at 3. If the anchor is at neither, the nearer end wins, and a tie goes
    // to the high one.
    uint64_t endOffset = high;
    if (end.offset == low || end.offset == high)
        endOffset = end.offset;
    else if (anchor.offset == high)
        endOffset = low;
    else if (anchor.offset != low && distance(end.offset, low) < distance(end.offset, high))
        endOffset = low;
    const uint64_t anchorOffset = endOffset == low ? high : low;
    // Two calls in this order: the first puts a caret at the anchor without extending, the second
    // stretches the selection from there. Reversed, the caret would discard the extension.
    setSelectionEndLocationExtend(location->locationBySettingCharacterEdge(VXCharacterEdgeMake(anchorOffset, true)).get(),
                                  false);
    setSelectionEndLocationExtend(
        location->locationBySettingCharacterEdge(VXCharacterEdgeMake(endOffset, end.leadingEdge)).get(), true);
    // The edges as drawn are stored, not the offsets chosen above, so the next step measures from
    // the same anchor. The selection is fetched again because the calls above can change the
    // current editor.
    if (VXSelection* extended = currentEditor_ ? currentEditor_->selection() : nullptr)
        extended->setVisualAnchorEnd(anchor, end);
}

// Gives a helper loaded with the text at the location, or null when there is no such text. Without
// an owner the helper gets no text frame provider.
pf::Ref<VXArrowMovementsHelper> VXMultipartEditor::arrowHelperForLocation(const VXDocumentTextRange* location)
{
    pf::Ref<pf::AttributedString> own = currentAttributedStringAtLocation(location);
    if (!own)
        return nullptr;
    pf::Ref<VXArrowMovementsHelper> helper = VXArrowMovementsHelper::create();
    helper->setString(own);
    if (owner_)
        helper->setTextFrameAccessorProvider(owner_->textFrameAccessorProviderForLocationForMultipartEditor(location, this));
    return helper;
}

// Finds where a caret goes when it leaves its cell: into the neighbouring cell if the grid has one
// in that direction, otherwise into the surrounding text just before or after the table. If the
// surrounding text cannot be found, the answer is the plain root offset of the location.
VXTextLocationEdge VXMultipartEditor::textLocationEdgeForSteppingOutOfTableCellWithLocationInDirection(
    const VXDocumentTextRange* location, int32_t direction)
{
    pf::Ref<VXDocumentTextRange> outside = location->locationBySteppingOutOfTable();
    pf::Ref<pf::AttributedString> text = currentAttributedStringAtLocation(outside.get());
    if (!text)
        return VXTextLocationEdgeMake(VXTextLocationMakePlain(location->rootOffset()), true);
    const pf::Range table = getTableRangeAtOffset(text.get(), location->tableOffset());
    pf::Ref<VXEditableTable> grid = VXEditableTable::initWithRowGroups(rowGroupsOf(tableRowsAtOffset(text.get(), table.location)));
    const uint64_t cell = cellIndexOfCellAtLocation(text.get(), location->location());
    pf::Ref<VXCellSpec> spec = grid->cellSpecForCellIndex(cell);
    pf::Ref<VXCellSpec> next = spec ? grid->getNextCellWithDirection(spec.get(), direction) : nullptr;
    const bool rtl = grid->grid() && grid->grid()->isRTL();
    // Left and right depend on the table's direction: moving left goes backward in a left-to-right
    // table and forward in a right-to-left one. Up is backward in both.
    const bool backward = direction == VXMoveUp || (direction == VXMoveRight && rtl) || (direction == VXMoveLeft && !rtl);
    if (next) {
        // The grid was built from this table's rows alone, so its offsets count from the table's
        // start. The text lookup needs offsets in the whole text, hence the added table.location;
        // tableCellWithSpec below still takes the relative spec.
        pf::Ref<VXCellSpec> absolute = next->cellSpecWithOffset(next->tableOffset() + table.location);
        const VXTableCellLocation at = tableCellLocationForCellSpec(text.get(), absolute.get());
        uint64_t offset = 0;
        if (backward) {
            VXNewTableCell* target = grid->tableCellWithSpec(next.get());
            const uint64_t length = target && target->contents() ? target->contents()->length() : 0;
            // Going backward enters the cell at its last offset, so contents of length 6 give 5.
            // Going forward, or into empty contents, gives 0.
            offset = length > 0 ? length - 1 : 0;
        }
        return VXTextLocationEdgeMake(VXTextLocationMakeTableCell(at.tableOffset, at.cellIndex, offset), true);
    }
    const uint64_t length = text->length();
    const QString& characters = text->string();
    uint64_t offset = 0;
    if (!backward) {
        const uint64_t after = pf::maxRange(table);
        // Steps past a paragraph break that directly follows the table, but only if another
        // character comes after it. For a table at 10 to 20 and a break at 20, the offset is 21,
        // or 20 when the text ends there. The length test also guards the character read.
        offset = after + 1 < length && VXUDBCharacterIsParagraphBreak(characters.at(qsizetype(after)).unicode()) ? after + 1 : after;
    } else if (table.location > 0) {
        const uint64_t before = table.location;
        // Lands on the break that ends the paragraph before the table: for a table at 10 with a
        // break at 9 the offset is 9, without one it is 10. A table at the start of the text
        // leaves the offset at 0.
        offset = VXUDBCharacterIsParagraphBreak(characters.at(qsizetype(before - 1)).unicode()) ? before - 1 : before;
    }
    return VXTextLocationEdgeMake(VXTextLocationMakePlain(offset), true);
}

pf::Ref<VXDocumentTextRange> VXMultipartEditor::moveLocationInDirectionGranularityMaintainLocationFit(
    const VXDocumentTextRange* location, int32_t direction, int32_t granularity, bool maintainLocationFit,
    pf::Ref<VXDocumentTextRange>* stepStart)
{
    // Cleared before any early return, so a caller reusing the variable does not see the start of
    // a previous step.
    if (stepStart)
        *stepStart = nullptr;
    if (!location || !documentEditor_)
        return nullptr;
    if (granularity == VXMoveByTableCell) {
        // The cell's own text is the whole of what a caret in it walks: its
        // start and end stand where the document's would.
        if (!location->inTableCell() || location->inlineType() != kILT_None || !location->isTextLocation())
            return nullptr;
        // Within the cell's own text only two targets exist, its start and its end. Left and up go
        // to the start, every other direction to the end.
        const int32_t towards = direction == VXMoveLeft || direction == VXMoveUp ? VXMoveUp : VXMoveDown;
        return moveTextLocation(location, towards, VXMoveToTextPartEdge, maintainLocationFit, stepStart);
    }
    if (!location->isTextLocation()) {
        // A cell selection moves cell by cell and never leaves its table.
        if (!location->inTableCell() && location->inlineType() != kILT_Table)
            return nullptr;
        const VXTextLocationEdge edge = textLocationEdgeForSteppingOutOfTableCellWithLocationInDirection(location, direction);
        // A plain location here means there was no neighbouring cell and the step went outside the
        // table, which a cell selection refuses.
        if (!VXTextLocationInTableCell(edge.location))
            return nullptr;
        pf::Ref<pf::AttributedString> outside = currentAttributedStringAtLocation(location->locationBySteppingOutOfTable().get());
        // For a table selection the fine offset is a cell index, so the cell location is turned
        // back into one.
        return location->locationBySettingFineOffset(cellIndexOfCellAtLocation(outside.get(), edge.location));
    }
    return moveTextLocation(location, direction, granularity, maintainLocationFit, stepStart);
}

// The helper moves the edge inside the location's own text. The result is then packed back into
// document terms, checked against maintainLocationFit, moved off any unit that cannot hold a
// caret, and clamped to the text it landed in. Each stage relies on the one before, as the target
// text is known only after packing.
pf::Ref<VXDocumentTextRange> VXMultipartEditor::moveTextLocation(const VXDocumentTextRange* location, int32_t direction,
                                                                 int32_t granularity, bool maintainLocationFit,
                                                                 pf::Ref<VXDocumentTextRange>* stepStart)
{
    const VXInlineLocationType type = location->inlineType();
    const VXCharacterEdge start = location->characterEdge();
    const bool inCell = location->inTableCell();
    pf::Ref<pf::AttributedString> own = currentAttributedStringAtLocation(location);
    if (!own) {
        // The location names a text the document no longer holds.
        VXLog_imp(1, "%s no text at %s", "-[VXMultipartEditor moveLocation:inDirection:granularity:maintainLocationFit:]",
                  qPrintable(location->description()));
        return nullptr;
    }
    pf::Ref<VXArrowMovementsHelper> helper = VXArrowMovementsHelper::create();
    helper->setString(own);
    if (owner_)
        helper->setTextFrameAccessorProvider(owner_->textFrameAccessorProviderForLocationForMultipartEditor(location, this));
    bool steppedOut = false;
    VXTextLocationEdge moved = helper->moveCharacterEdgeInDirectionGranularityDidStepOut(start, direction, granularity, &steppedOut);
    // The helper knows nothing of the cell around its text. Leaving the text is therefore resolved
    // through the table, while a move that stays inside gets the table offset and cell index added
    // again. For other inline types only the fine offset is replaced.
    if (steppedOut && inCell && type == kILT_None)
        moved = textLocationEdgeForSteppingOutOfTableCellWithLocationInDirection(location, direction);
    else if (inCell && type == kILT_None)
        moved.location = VXTextLocationMakeByPackingInTableCell(location->tableOffset(), location->cellIndex(), moved.location);
    else if (type != kILT_None)
        moved.location = VXTextLocationMakeByChangingFineOffset(VXTextLocationGetFineOffset(moved.location), location->location());

    // Applies when the move crosses between cell and surrounding text. Leaving a cell is refused,
    // while going from one cell to another passes, since both are in cells.
    if (maintainLocationFit && type == kILT_None && inCell != VXTextLocationInTableCell(moved.location)) {
        if (inCell)
            return nullptr;
        // An extension steps over a table as over one character.
        uint64_t over = VXTextLocationRootOffset(moved.location);
        // With the caret at 10 right before a table at 10, the root offset equals the start and
        // would not move, so it becomes 11. Coming from behind, the table's offset is already a
        // different place and is kept.
        if (over == VXCharacterEdgeGetRealOffset(start))
            ++over;
        moved = VXTextLocationEdgeMake(VXTextLocationMakePlain(over), true);
    }

    pf::Ref<VXDocumentTextRange> target = location->locationBySettingTextLocationEdge(moved);
    // Fetched anew because the move may have ended in another text than own, and the offsets below
    // must be checked against that one.
    pf::Ref<pf::AttributedString> text = currentAttributedStringAtLocation(target.get());
    if (!text)
        return nullptr;
    VXCharacterEdge edge = VXTextLocationEdgeGetCharacterEdge(moved);
    const pf::Range unit = quantizeCharacterOffsetToRange(text.get(), edge.offset);
    // Pushes the edge out of the unit on the side the move was heading for. With a unit from 4 to
    // 7, coming from 3 to 5 gives the end, 7, and coming from 9 to 5 gives the start, 4.
    if (unit.length != 0)
        edge = edge.offset > start.offset ? VXCharacterEdgeMake(pf::maxRange(unit), false)
                                          : VXCharacterEdgeMake(unit.location, true);
    const uint64_t length = lengthOf(text.get());
    // Done after the unit step, which can itself reach the text's length: a unit ending at 8 in a
    // text of length 8 gives 8, which becomes 7 on its leading edge.
    if (edge.offset >= length)
        edge = VXCharacterEdgeMake(length > 0 ? length - 1 : 0, true);
    VXCharacterEdge from;
    // A step start is reported only for a move that stayed in its text, outside other inline
    // types, and for which the helper recorded a character step. The caller otherwise keeps the
    // null set at the beginning.
    if (stepStart && !steppedOut && type == kILT_None && helper->characterStepStart(&from) && from.offset < length) {
        // The near side of the unit crossed (a letter with its marks).
        const pf::Range crossed = quantizeCharacterOffsetToRange(text.get(), VXCharacterEdgeGetRealOffset(from));
        // For a letter with marks at 4 to 6, a forward step begins at 4 on the leading edge, and a
        // backward step begins at 6 on the trailing edge.
        if (crossed.length != 0)
            from = from.offset <= edge.offset ? VXCharacterEdgeMake(crossed.location, true)
                                              : VXCharacterEdgeMake(pf::maxRange(crossed), false);
        // Equal offsets would describe a step that crossed nothing, so stepStart stays null.
        if (from.offset != edge.offset)
            *stepStart = target->locationBySettingTextLocationEdge(
                VXTextLocationEdgeMake(VXTextLocationMakeByChangingFineOffset(from.offset, moved.location), from.leadingEdge));
    }
    // Only the fine offset and the edge side change here; the table offset and cell index found in
    // moved are carried over.
    return target->locationBySettingTextLocationEdge(
        VXTextLocationEdgeMake(VXTextLocationMakeByChangingFineOffset(edge.offset, moved.location), edge.leadingEdge));
}
