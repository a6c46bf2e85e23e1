/*
 * Makes, converts, compares and adjusts text locations, which are taken and answered by value. A
 * location has a root offset, may add a cell with an offset in that cell's text, and may add one
 * inline object with an offset in its inner text. The innermost of these is the fine offset:
 * stepping, range lengths and edges count in it, while the outer offsets tell which table, cell or
 * object is meant. Operations that need a certain shape throw when they get another one, and the
 * predicates tell the shape beforehand. Held ranges follow edits through
 * VXTextLocationRangeAdjustForChangeInRange, which first looks for a text that range and change
 * share and then moves outer offsets.
 */
#include "text/locations/VXTextLocation.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Format.h"

#include <array>

namespace {

// Being noreturn, this may stand as the last statement of a function that has to answer a value,
// as in VXTextLocationGetCellIndex.
[[noreturn]] void raiseLocationProblem(const char* reason)
{
    throw pf::Exception(VXInternalInconsistencyExceptionName, QString::fromUtf8(reason));
}

bool isInlineType(VXInlineLocationType type)
{
    return type >= 1 && type <= VXInlineLocationTypeLast;
}

// The offset in the text that holds the location (or the object's
// placeholder): in the cell's text for a location in a cell, else the root.
uint64_t enclosingOffset(const VXTextLocation& l)
{
    return l.inTableCell ? l.locationInTable.offsetInCell : l.rootOffset;
}

// Writes the field that enclosingOffset reads, so the two must choose by the same flag.
void setEnclosingOffset(VXTextLocation& l, uint64_t offset)
{
    if (l.inTableCell)
        l.locationInTable.offsetInCell = offset;
    else
        l.rootOffset = offset;
}

// The field that the fine offset counts in.
uint64_t& fineField(VXTextLocation& l)
{
    // The answer is a reference into the caller's location, so writing through it moves the
    // position and leaves the nesting as it is. The inline object is tested before the cell
    // because an object may itself stand in a cell, and then its inner text is the innermost one.
    if (l.inlineLocationType != kILT_None)
        return l.offsetInInline;
    return l.inTableCell ? l.locationInTable.offsetInCell : l.rootOffset;
}

// Steps back no further than 0 and sets no upper limit, since the length of the text is not known
// here.
uint64_t steppedOffset(uint64_t offset, int64_t count)
{
    // The magnitude is built from count + 1 because negating the lowest int64_t would overflow.
    // With offset 3 and count -5 it is 4 + 1 = 5, which reaches past the start, so the answer is
    // 0.
    if (count < 0 && uint64_t(-(count + 1)) + 1 >= offset)
        return 0;
    // A negative count works through unsigned wraparound: offset 5 and count -2 give 3. The test
    // above has already caught the steps that would pass below 0.
    return offset + uint64_t(count);
}

// Compares instead of subtracting, as an unsigned difference has no sign and would not fit an int.
int compareUnsigned(uint64_t a, uint64_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// Does not look at inTableCell, so callers must know that both locations are in cells. The table's
// root offset is compared too, as cell indexes repeat from table to table.
bool sameCell(const VXTextLocation& a, const VXTextLocation& b)
{
    return a.rootOffset == b.rootOffset && a.locationInTable.cellIndex == b.locationInTable.cellIndex;
}

} // namespace

// ---- making ----

VXTextLocation VXTextLocationMakePlain(uint64_t offset)
{
    // Only the root offset is set here; the other fields keep the defaults of the struct. The
    // other makers start from this and add their own nesting.
    VXTextLocation l;
    l.rootOffset = offset;
    return l;
}

VXTextLocation VXTextLocationMakeTableCell(uint64_t tableOffset, uint64_t cellIndex, uint64_t offsetInCell)
{
    VXTextLocation l = VXTextLocationMakePlain(tableOffset);
    l.inTableCell = true;
    l.locationInTable = {cellIndex, offsetInCell};
    return l;
}

VXTextLocation VXTextLocationMakeTableInline(uint64_t tableOffset, uint64_t cellIndex)
{
    VXTextLocation l = VXTextLocationMakePlain(tableOffset);
    l.inlineLocationType = kILT_Table;
    // A table inline keeps its cell index where other inlines keep their text offset.
    // VXTextLocationGetCellIndex reads it back from there.
    l.offsetInInline = cellIndex;
    return l;
}

VXTextLocation VXTextLocationMakeAutotitle(uint64_t offset, uint64_t offsetInInline)
{
    VXTextLocation l = VXTextLocationMakePlain(offset);
    l.inlineLocationType = kILT_Autotitle;
    l.offsetInInline = offsetInInline;
    return l;
}

VXTextLocation VXTextLocationMakeWrappableInline(uint64_t offset)
{
    VXTextLocation l = VXTextLocationMakePlain(offset);
    l.inlineLocationType = kILT_WrappableInline;
    return l;
}

VXTextLocation VXTextLocationMakeInlineElement(uint64_t offset)
{
    VXTextLocation l = VXTextLocationMakePlain(offset);
    l.inlineLocationType = kILT_InlineElement;
    return l;
}

VXTableCellLocation VXTableCellLocationMake(uint64_t tableOffset, uint64_t cellIndex)
{
    return {tableOffset, cellIndex};
}

VXTextLocationRange VXTextLocationRangeMake(VXTextLocation location, uint64_t length)
{
    return {location, length};
}

VXTextLocationRange VXTextLocationRangeMakeFromNSRange(pf::Range range)
{
    return {VXTextLocationMakePlain(range.location), range.length};
}

VXTextLocationRange VXTextLocationRangeMakeEmpty()
{
    // NotFound in the root offset is the mark that VXTextLocationNotFound tests for, so this
    // differs from an empty range at offset 0.
    return {VXTextLocationMakePlain(pf::NotFound), 0};
}

// Keeps the nesting of the given location and replaces only the innermost offset. For offset 5 in
// cell 2 of the table at 10, the range {8, 3} gives offset 8 in that same cell, with length 3.
VXTextLocationRange VXTextLocationRangeMakeBySettingFineRange(pf::Range range, VXTextLocation location)
{
    return {VXTextLocationMakeByChangingFineOffset(range.location, location), range.length};
}

VXTextLocationEdge VXTextLocationEdgeMake(VXTextLocation location, bool leadingEdge)
{
    return {location, leadingEdge};
}

VXTextLocationEdge VXTextLocationEdgeMakeFromCharacterEdge(VXCharacterEdge edge)
{
    return {VXTextLocationMakePlain(edge.offset), edge.leadingEdge};
}

// ---- converting ----

VXTextLocation VXTextLocationMakeByChangingFineOffset(uint64_t offset, VXTextLocation location)
{
    fineField(location) = offset;
    return location;
}

VXTextLocation VXTextLocationMakeByOffsettingEnclosingOffset(int64_t delta, VXTextLocation location)
{
    // Shifts the root offset whatever the nesting. The sum wraps, so a delta of -2 takes 10 to 8.
    location.rootOffset += uint64_t(delta);
    return location;
}

// Moves the object's placeholder within the text around it, which is the cell's text for an object
// in a cell. The offset inside the object stays.
VXTextLocation VXTextLocationMakeByChangingInlineOffset(uint64_t offset, VXTextLocation location)
{
    if (!VXTextLocationIsInlineLocation(location))
        raiseLocationProblem("VXTextLocationMakeByChangingInlineOffset: location is not an inline");
    setEnclosingOffset(location, offset);
    return location;
}

VXTextLocation VXTextLocationMakeByChangingTableOffset(uint64_t offset, VXTextLocation location)
{
    if (!VXTextLocationIsTable(location))
        raiseLocationProblem("VXTextLocationMakeByChangingTableOffset: not a table location");
    location.rootOffset = offset;
    return location;
}

VXTextLocation VXTextLocationMakeByMakingInline(VXInlineLocationType type, uint64_t offsetInInline,
                                                VXTextLocation location)
{
    // A location has room for one inline type and one inner offset, so a second object inside the
    // first cannot be expressed and is refused.
    if (VXTextLocationIsInlineLocation(location))
        raiseLocationProblem("VXTextLocationMakeByMakingInline: tried to make inline from inline");
    // The offset the location had in its text is left alone and from now on is read as the
    // object's placeholder.
    location.inlineLocationType = type;
    location.offsetInInline = offsetInInline;
    return location;
}

VXTextLocation VXTextLocationMakeByMakingAnnotation(uint64_t annotationID, uint64_t offsetInInline,
                                                    VXTextLocation location)
{
    if (VXTextLocationIsInlineLocation(location))
        raiseLocationProblem("VXTextLocationMakeByMakingAnnotation: tried to make inline from inline");
    location.inlineLocationType = kILT_Annotation;
    location.annotationID = annotationID;
    location.offsetInInline = offsetInInline;
    return location;
}

// Turns an offset in an object's inner text into a location inside that object: plain 7 becomes
// inner offset 7. The placeholder's own offset is not filled in here;
// VXTextLocationMakeByChangingInlineOffset can set it afterwards.
VXTextLocation VXTextLocationMakeByEnclosingInInline(VXInlineLocationType type, VXTextLocation location)
{
    if (!VXTextLocationIsPlainLocation(location))
        raiseLocationProblem("non plain locations not supported");
    VXTextLocation l;
    l.inlineLocationType = type;
    l.offsetInInline = location.rootOffset;
    return l;
}

VXTextLocation VXTextLocationMakeByPackingInTableCell(uint64_t tableOffset, uint64_t cellIndex, VXTextLocation location)
{
    // Tables do not nest in a location, as there is only one pair of cell index and offset in the
    // cell.
    if (location.inTableCell)
        raiseLocationProblem("VXTextLocationMakeByPackingInTableCell: tried to make table from table");
    location.inTableCell = true;
    // The old root offset must be saved as the offset in the cell before the next line overwrites
    // it. Plain 5 packed into cell 2 of the table at 10 becomes root 10, cell 2, offset 5. Inline
    // fields are kept, so an object's placeholder moves into the cell with its inner offset
    // intact.
    location.locationInTable = {cellIndex, location.rootOffset};
    location.rootOffset = tableOffset;
    return location;
}

// Reverses VXTextLocationMakeByPackingInTableCell and forgets which table and cell it was. It does
// not check the flag, so the location passed in must be in a cell.
VXTextLocation VXTextLocationMakeByUnpackingTableCell(VXTextLocation location)
{
    location.inTableCell = false;
    // Has to run before the cell fields are cleared, since it takes the new root offset from them.
    location.rootOffset = location.locationInTable.offsetInCell;
    location.locationInTable = {};
    return location;
}

VXTextLocation VXTextLocationInlineLoation(VXTextLocation location)
{
    if (!VXTextLocationIsInlineLocation(location))
        raiseLocationProblem("VXTextLocationInlineLoation: not inline location");
    // Starting from a plain location drops the type, the annotation ID and the inner offset
    // together. The fine offset of the result is then the placeholder's offset in the surrounding
    // text.
    VXTextLocation l = VXTextLocationMakePlain(location.rootOffset);
    if (location.inTableCell) {
        l.inTableCell = true;
        l.locationInTable = location.locationInTable;
    }
    return l;
}

VXTextLocation VXTextLocationStepOutOfInline(VXTextLocation location)
{
    return VXTextLocationInlineLoation(location);
}

VXTextLocation VXTextLocationTableLocation(VXTextLocation location)
{
    if (!location.inTableCell)
        raiseLocationProblem("VXTextLocationTableLocation: not a table location");
    // Any inline part is dropped along with the cell, leaving the table's own position in the root
    // text.
    return VXTextLocationMakePlain(location.rootOffset);
}

// ---- reading ----

uint64_t VXTextLocationRootOffset(VXTextLocation location) { return location.rootOffset; }
bool VXTextLocationInTableCell(VXTextLocation location) { return location.inTableCell; }
VXInlineLocationType VXTextLocationInlineType(VXTextLocation location) { return location.inlineLocationType; }

uint64_t VXTextLocationGetFineOffset(VXTextLocation location)
{
    if (isInlineType(location.inlineLocationType))
        return location.offsetInInline;
    // A type outside the known range has no offset that could be trusted to mean a text position,
    // so it answers NotFound. Callers that do arithmetic on the result have to allow for that
    // value.
    if (location.inlineLocationType != kILT_None)
        return pf::NotFound;
    return enclosingOffset(location);
}

uint64_t VXTextLocationInlineOffset(VXTextLocation location)
{
    if (!VXTextLocationIsInlineLocation(location))
        raiseLocationProblem("VXTextLocationInlineOffset: not an inline location");
    return enclosingOffset(location);
}

uint64_t VXTextLocationGetInlineOffset(VXTextLocation location)
{
    if (!VXTextLocationIsInlineLocation(location))
        raiseLocationProblem("VXTextLocationGetTextInlineOffset: not an inline");
    return enclosingOffset(location);
}

uint64_t VXTextLocationGetTableOffset(VXTextLocation location)
{
    if (!VXTextLocationIsTable(location))
        raiseLocationProblem("VXTextLocationGetTableOffset: not a table location");
    // Holds for both shapes of table location, as a cell and a table object in the root text both
    // keep the table's position in the root offset.
    return location.rootOffset;
}

uint64_t VXTextLocationGetCellIndex(VXTextLocation location)
{
    // The cell is tested first, so for a location in a cell that also carries an inline type the
    // answer is the surrounding cell.
    if (location.inTableCell)
        return location.locationInTable.cellIndex;
    if (location.inlineLocationType == kILT_Table)
        return location.offsetInInline;
    raiseLocationProblem("vxindex_t VXTextLocationGetCellIndex(VXTextLocation): not a table location");
}

VXTableCellLocation VXTextLocationGetTableCellLocation(VXTextLocation location)
{
    if (!location.inTableCell)
        raiseLocationProblem("VXTextLocationGetTableCellLocation: not a table location");
    return {location.rootOffset, location.locationInTable.cellIndex};
}

VXTableTextLocation VXTextLocationGetLocationInTable(VXTextLocation location)
{
    if (!location.inTableCell)
        raiseLocationProblem("VXTextLocationGetLocationInsideCell: not a table location");
    return location.locationInTable;
}

uint64_t VXTextLocationGetAutotitleOffset(VXTextLocation location)
{
    if (location.inlineLocationType != kILT_Autotitle)
        raiseLocationProblem("VXTextLocationGetAutotitleOffset: bad location type");
    return location.rootOffset;
}

pf::Range VXTextLocationRangeGetRange(VXTextLocationRange range)
{
    // The range counts in the innermost text, and which text that is gets lost. Two such ranges
    // may be compared only when their locations fit.
    return pf::makeRange(VXTextLocationGetFineOffset(range.location), range.length);
}

VXCharacterEdge VXTextLocationEdgeGetCharacterEdge(VXTextLocationEdge edge)
{
    return VXCharacterEdgeMake(VXTextLocationGetFineOffset(edge.location), edge.leadingEdge);
}

QString VXTextLocationDescription(VXTextLocation location)
{
    // Indexed by the inline type, so the order must follow the enum: the table inline is type 7
    // and its label stands at index 7. A type added to the enum needs a label here as well.
    static const std::array<const char*, 18> labels = {
        "",          " Annotation", " Autotitle", " Citation",     " InlineElement", " WrappableInline",
        " Hyperlink", " Table",     " XRef",      " Bookmark",     " IndexMark",     " StoryPoint",
        " CustomInline", " NoteReference", " TextBox", " Table Object", " Date",     " Formula",
    };
    QString text;
    if (location.inTableCell)
        text = pf::stringWithFormat("Table (%lu, %lu)", location.rootOffset, location.locationInTable.cellIndex);
    const uint64_t enclosing = enclosingOffset(location);
    // Text in a cell reads "Table (10, 2) 5" for offset 5 in cell 2 of the table at 10, while a
    // plain location is just the number after a space.
    if (location.inlineLocationType == kILT_None)
        return text + pf::stringWithFormat(" %lu", enclosing);
    if (isInlineType(location.inlineLocationType))
        text += QString::fromLatin1(labels[size_t(location.inlineLocationType)]);
    // The placeholder's offset is in brackets and the inner offset follows, so a table inline at 4
    // with inner offset 3 reads " Table(4) 3".
    return text + pf::stringWithFormat("(%lu)", enclosing) + pf::stringWithFormat(" %lu", location.offsetInInline);
}

// ---- predicates ----

bool VXTextLocationIsPlainLocation(VXTextLocation l) { return !l.inTableCell && l.inlineLocationType == kILT_None; }
bool VXTextLocationIsInlineLocation(VXTextLocation l) { return l.inlineLocationType != kILT_None; }

bool VXTextLocationIsTable(VXTextLocation l)
{
    return l.inTableCell || l.inlineLocationType == kILT_Table || l.inlineLocationType == kILT_TableObject;
}

bool VXTextLocationNotFound(VXTextLocation l) { return l.rootOffset == pf::NotFound; }

bool VXTextLocationInRootRange(pf::Range range, VXTextLocation l)
{
    // The end is exclusive: {5, 3} holds 5, 6 and 7. For a location in a cell it is the table's
    // position that is tested.
    return range.location <= l.rootOffset && l.rootOffset < range.location + range.length;
}

bool VXTextLocationsInSameCell(VXTextLocation a, VXTextLocation b)
{
    return a.inTableCell && b.inTableCell && sameCell(a, b);
}

// Tells whether two fine offsets count in the same text, and so whether they can be compared or
// adjusted against each other. The fine offsets themselves may differ.
bool VXTextLocationsFit(VXTextLocation a, VXTextLocation b)
{
    if (a.inTableCell != b.inTableCell || a.inlineLocationType != b.inlineLocationType)
        return false;
    if (a.inTableCell && !sameCell(a, b))
        return false;
    // Two inline locations share a text only if they stand in the same object, which the
    // placeholder's offset identifies together with the ID.
    if (a.inlineLocationType != kILT_None)
        return a.annotationID == b.annotationID && enclosingOffset(a) == enclosingOffset(b);
    return true;
}

bool VXTextLocationsEqual(VXTextLocation a, VXTextLocation b)
{
    if (a.rootOffset != b.rootOffset || a.inTableCell != b.inTableCell || a.inlineLocationType != b.inlineLocationType)
        return false;
    // The cell fields are compared only when both locations are in cells; otherwise they carry no
    // meaning and must not make equal places differ.
    if (a.inTableCell && !VXTableTextLocationsEqual(a.locationInTable, b.locationInTable))
        return false;
    if (a.inlineLocationType == kILT_Annotation)
        return a.annotationID == b.annotationID && a.offsetInInline == b.offsetInInline;
    if (a.inlineLocationType != kILT_None)
        return a.offsetInInline == b.offsetInInline;
    return true;
}

bool VXTextLocationRangesEqual(VXTextLocationRange a, VXTextLocationRange b)
{
    return a.length == b.length && VXTextLocationsEqual(a.location, b.location);
}

bool VXTextLocationWithinRange(VXTextLocation l, VXTextLocationRange range)
{
    const VXTextLocation& r = range.location;
    uint64_t offset = l.rootOffset;
    uint64_t rangeOffset = r.rootOffset;
    // A range inside a cell can hold only locations of that cell. A range in the root text goes on
    // with root offsets, so the plain range {8, 5} also holds each location in the cells of a
    // table at 10.
    if (r.inTableCell) {
        if (!VXTextLocationsInSameCell(l, r))
            return false;
        offset = l.locationInTable.offsetInCell;
        rangeOffset = r.locationInTable.offsetInCell;
    }
    switch (r.inlineLocationType) {
    case kILT_Annotation:
    case kILT_Autotitle:
    case kILT_Citation:
    case kILT_Hyperlink:
    case kILT_TextBox:
        // Kinds whose inner text holds ranges: the same object, within its text.
        return offset == rangeOffset && l.inlineLocationType == r.inlineLocationType
               && l.annotationID == r.annotationID && r.offsetInInline <= l.offsetInInline
               && l.offsetInInline < r.offsetInInline + range.length;
    case kILT_None:
        // The type of l is not asked for, so an object belongs to a plain range when its
        // placeholder does. The end is exclusive, hence an empty range holds nothing.
        return rangeOffset <= offset && offset < rangeOffset + range.length;
    default:
        return false;
    }
}

bool VXTextLocationRangeContainsRange(VXTextLocationRange outer, VXTextLocationRange inner)
{
    if (!VXTextLocationWithinRange(inner.location, outer))
        return false;
    // An empty inner range is judged by its position alone. At the very end of the outer range it
    // is not contained: {5, 3} does not contain {8, 0}.
    if (inner.length == 0)
        return true;
    VXTextLocation last = inner.location;
    // The last character is tested, not the end, because the end of an inner range may equal the
    // exclusive end of the outer one. For {6, 2} in {5, 3} the last character is 7, which lies
    // within, while the end 8 would fail.
    fineField(last) += inner.length - 1;
    return VXTextLocationWithinRange(last, outer);
}

bool VXTextLocationRangesIntersect(VXTextLocationRange a, VXTextLocationRange b)
{
    // Each range must end strictly after the other starts, so ranges that only touch, such as {0,
    // 5} and {5, 2}, do not intersect. An empty range strictly inside another one does: {3, 0}
    // intersects {0, 5}.
    return VXTextLocationsCompare(VXTextLocationRangeMax(a), b.location) == 1
           && VXTextLocationsCompare(VXTextLocationRangeMax(b), a.location) == 1;
}

bool VXTableCellLocationsEqual(VXTableCellLocation a, VXTableCellLocation b)
{
    return a.tableOffset == b.tableOffset && a.cellIndex == b.cellIndex;
}

bool VXTableTextLocationsEqual(VXTableTextLocation a, VXTableTextLocation b)
{
    return a.cellIndex == b.cellIndex && a.offsetInCell == b.offsetInCell;
}

// ---- comparing and stepping ----

int VXTextLocationsCompare(VXTextLocation a, VXTextLocation b)
{
    // Goes from the outermost offset inwards, and the first difference decides. This gives
    // document order across different nestings.
    if (int c = compareUnsigned(a.rootOffset, b.rootOffset))
        return c;
    // At the same root offset the location outside the cells comes first, so plain 10 sorts before
    // each cell of the table at 10.
    if (a.inTableCell != b.inTableCell)
        return a.inTableCell ? 1 : -1;
    if (a.inTableCell) {
        if (int c = compareUnsigned(a.locationInTable.cellIndex, b.locationInTable.cellIndex))
            return c;
        if (int c = compareUnsigned(a.locationInTable.offsetInCell, b.locationInTable.offsetInCell))
            return c;
    }
    if (int c = compareUnsigned(uint32_t(a.inlineLocationType), uint32_t(b.inlineLocationType)))
        return c;
    if (a.inlineLocationType == kILT_None)
        return 0;
    if (a.inlineLocationType == kILT_Annotation)
        if (int c = compareUnsigned(a.annotationID, b.annotationID))
            return c;
    return compareUnsigned(a.offsetInInline, b.offsetInInline);
}

VXTextLocation VXTextLocationStepCharacters(int64_t count, VXTextLocation location)
{
    uint64_t& field = fineField(location);
    field = steppedOffset(field, count);
    return location;
}

VXTextLocation VXTextLocationStepOneCharacter(VXTextLocation location)
{
    fineField(location) += 1;
    return location;
}

namespace {

// Shifts the offsets that name the surrounding table, cell and object by step, and leaves the fine
// offset alone. A step of -1 undoes a step of 1, by unsigned wraparound, so the offsets to be
// shifted must then be at least 1. Offset 5 in cell 2 of the table at 10 becomes root 11, cell 3,
// offset 5, and back again.
VXTextLocation adaptBackwards(VXTextLocation l, int64_t step)
{
    // Only types from 2 up have their placeholder shifted; a type 1 location is treated here like
    // one without an object.
    const bool innerType = l.inlineLocationType >= 2;
    if (l.inTableCell) {
        l.rootOffset += uint64_t(step);
        l.locationInTable.cellIndex += uint64_t(step);
        // In a cell with such an object, the offset in the cell is the placeholder and no longer
        // the fine offset, so it shifts too.
        if (innerType)
            l.locationInTable.offsetInCell += uint64_t(step);
    } else if (innerType) {
        l.rootOffset += uint64_t(step);
    }
    return l;
}

} // namespace

VXTextLocation VXTextLocationAdaptToBackwards(VXTextLocation location) { return adaptBackwards(location, 1); }
VXTextLocation VXTextLocationAdaptFromBackwards(VXTextLocation location) { return adaptBackwards(location, -1); }

VXTextLocationRange VXTextLocationRangeAdaptFromBackwards(VXTextLocationRange range)
{
    range.location = VXTextLocationAdaptFromBackwards(range.location);
    return range;
}

VXTextLocation VXTextLocationRangeMax(VXTextLocationRange range)
{
    // Answers the exclusive end in the same nesting: plain {5, 3} gives 8, and a range in a cell
    // ends in that cell.
    fineField(range.location) += range.length;
    return range.location;
}

VXTextLocation VXTextLocationRangeGetLocationAfter(VXTextLocationRange range)
{
    // Gives the same place as VXTextLocationRangeMax for lengths that fit into int64_t.
    return VXTextLocationStepCharacters(int64_t(range.length), range.location);
}

namespace {

// Both locations count in the same text: same flag and type, same cell, and
// for inline locations the same object.
bool sameText(const VXTextLocation& a, const VXTextLocation& b)
{
    return VXTextLocationsFit(a, b);
}

// Answers false and leaves the range untouched when the two count in different texts, so the
// caller can try another reading of the change.
bool adjustInSameText(VXTextLocationRange& range, int64_t delta, const VXTextLocationRange& change)
{
    if (!sameText(range.location, change.location))
        return false;
    // The adjustment runs on bare offsets, which is valid only because both ranges are now known
    // to count in one text. The result is then put back into the range's own nesting.
    const pf::Range adjusted =
        NSRangeAdjustForChangeInRange(VXTextLocationRangeGetRange(range), delta, VXTextLocationRangeGetRange(change));
    range.location = VXTextLocationMakeByChangingFineOffset(adjusted.location, range.location);
    range.length = adjusted.length;
    return true;
}

} // namespace

// Tries the change as it stands, then as a change at the placeholder of the object that holds it,
// and last moves the outer offsets of a range nested in a table or object. The change must be
// given with its extent before the edit, as offsets are compared against the old text.
VXTextLocationRange VXTextLocationRangeAdjustForChangeInRange(VXTextLocationRange range, int64_t delta,
                                                              VXTextLocationRange change)
{
    if (delta == 0)
        return range;
    if (adjustInSameText(range, delta, change))
        return range;
    switch (change.location.inlineLocationType) {
    case kILT_Autotitle:
    case kILT_Citation:
    case kILT_Hyperlink:
    case kILT_TextBox:
        // The object's run changes length with its inner text: the change
        // counts as one of the same length at the object's placeholder.
        change.location = VXTextLocationInlineLoation(change.location);
        if (adjustInSameText(range, delta, change))
            return range;
        // The range may still be nested in a table or object further on in the text that the
        // change now counts in, so the steps below go on with the stepped-out change.
        break;
    case kILT_Annotation:
        // An annotation's content lies outside the text of the part.
        return range;
    default:
        break;
    }
    VXTextLocation& l = range.location;
    // Must be read after the switch, which may have replaced the change's location by that of its
    // placeholder.
    const uint64_t changeOffset = VXTextLocationGetFineOffset(change.location);
    // A change in a cell can move only objects later in that cell. With a change at 4 and a delta
    // of 3, an object at 9 goes to 12. Ranges in other cells or in the root text come back
    // unchanged.
    if (change.location.inTableCell) {
        if (VXTextLocationsInSameCell(l, change.location) && VXTextLocationIsInlineLocation(l)
            && changeOffset < l.locationInTable.offsetInCell)
            l.locationInTable.offsetInCell += uint64_t(delta);
        return range;
    }
    if (l.inTableCell) {
        // The table moves only if the change ends at or before it. For a table at 10, the change
        // {2, 3} with delta 4 moves it to 14, while a change of the table's own extent {10, 1}
        // ends at 11 and leaves it in place.
        if (changeOffset + change.length <= l.rootOffset)
            l.rootOffset += uint64_t(delta);
    } else if (VXTextLocationIsInlineLocation(l)) {
        // The comparison is strict, so a change that starts at the object's own offset, such as a
        // new length of its run, does not move the object.
        if (changeOffset < l.rootOffset)
            l.rootOffset += uint64_t(delta);
    }
    // A plain range in the root text is not moved by a change inside a
    // nested text that does not change the root text's length.
    return range;
}

// Turns a caret's edge into the character it touches: a trailing edge stored at 5 belongs to
// character 4, a leading edge at 5 to character 5.
VXTextLocation VXTextLocationEdgeGetRealLocation(VXTextLocationEdge edge)
{
    VXTextLocation l = edge.location;
    if (!edge.leadingEdge) {
        uint64_t& field = fineField(l);
        // Offset 0 has no character before it and stays 0. NotFound must stay as it is, since one
        // less would look like a real offset.
        if (field > 0 && VXTextLocationGetFineOffset(edge.location) != pf::NotFound)
            field -= 1;
    }
    return l;
}

bool VXTextLocationValue::isEqual(const pf::Object* other) const
{
    auto* value = dynamic_cast<const VXTextLocationValue*>(other);
    // The cast gives null for a null object or one of another class, and both count as unequal.
    return value && VXTextLocationsEqual(location_, value->location_);
}

size_t VXTextLocationValue::hash() const
{
    // Uses only fields that VXTextLocationsEqual always compares, so equal values have equal
    // hashes. Locations in different cells of one table share a hash and are told apart by
    // isEqual.
    return pf::hashCombine(std::hash<uint64_t>()(location_.rootOffset), size_t(location_.inlineLocationType));
}
