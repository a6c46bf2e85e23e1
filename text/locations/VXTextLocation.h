#pragma once
// A position anywhere in the text of one document part: in its root text, in
// the text of a table cell, inside the text of an inline object, or inside an
// inline object in a cell. Locations are small records passed by value; the
// functions below make, convert, read, step and compare them, and do the same
// for ranges and edges. Editors, layout, search and document ranges all hold
// positions in this form.
//
// A function whose precondition is broken raises the internal-inconsistency
// exception with the message given in its comment.

#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/records/VXTextRecords.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

// Where in a table a location lies: the cell (its index in the row group's
// cells) and the offset in the cell's own text.
struct VXTableTextLocation {
    uint64_t cellIndex = 0;
    uint64_t offsetInCell = 0;
};

struct VXTextLocation {
    // Offset in the root text; for a location in a cell the offset of the
    // table's U+F401 (the table offset); for a location in an inline object
    // the offset of its placeholder (the start of its run).
    uint64_t rootOffset = 0;
    bool inTableCell = false;
    // Meaningful only with inTableCell.
    VXTableTextLocation locationInTable;
    // 0 is a plain location.
    VXInlineLocationType inlineLocationType = kILT_None;
    // Meaningful only for annotation locations (type 1).
    uint64_t annotationID = 0;
    // Meaningful for types 1 to 17; a type-7 location made by
    // VXTextLocationMakeTableInline keeps a cell index here.
    uint64_t offsetInInline = 0;
};

// One cell of a text: the table offset and the cell index.
struct VXTableCellLocation {
    uint64_t tableOffset = 0;
    uint64_t cellIndex = 0;
};

// A location and a length counted in the units of its fine offset.
struct VXTextLocationRange {
    VXTextLocation location;
    uint64_t length = 0;
};

// The leading edge of the character at the location, or (flag clear) the
// trailing edge of the character before it.
struct VXTextLocationEdge {
    VXTextLocation location;
    bool leadingEdge = false;
};

// ---- making ----
VXTextLocation VXTextLocationMakePlain(uint64_t offset);
VXTextLocation VXTextLocationMakeTableCell(uint64_t tableOffset, uint64_t cellIndex, uint64_t offsetInCell);
// Type 7 at the table offset, the cell index in the inline-offset field.
VXTextLocation VXTextLocationMakeTableInline(uint64_t tableOffset, uint64_t cellIndex);
VXTextLocation VXTextLocationMakeAutotitle(uint64_t offset, uint64_t offsetInInline);
VXTextLocation VXTextLocationMakeWrappableInline(uint64_t offset);
VXTextLocation VXTextLocationMakeInlineElement(uint64_t offset);
VXTableCellLocation VXTableCellLocationMake(uint64_t tableOffset, uint64_t cellIndex);
VXTextLocationRange VXTextLocationRangeMake(VXTextLocation location, uint64_t length);
VXTextLocationRange VXTextLocationRangeMakeFromNSRange(pf::Range range);
// The not-found location, length 0.
VXTextLocationRange VXTextLocationRangeMakeEmpty();
// The location with its fine offset set to the range's start, and its length.
VXTextLocationRange VXTextLocationRangeMakeBySettingFineRange(pf::Range range, VXTextLocation location);
VXTextLocationEdge VXTextLocationEdgeMake(VXTextLocation location, bool leadingEdge);
VXTextLocationEdge VXTextLocationEdgeMakeFromCharacterEdge(VXCharacterEdge edge);

// ---- converting ----
VXTextLocation VXTextLocationMakeByChangingFineOffset(uint64_t offset, VXTextLocation location);
// The root offset moved by delta, also for a location in a cell.
VXTextLocation VXTextLocationMakeByOffsettingEnclosingOffset(int64_t delta, VXTextLocation location);
// The enclosing offset set. "VXTextLocationMakeByChangingInlineOffset: location is not an inline"
VXTextLocation VXTextLocationMakeByChangingInlineOffset(uint64_t offset, VXTextLocation location);
// "VXTextLocationMakeByChangingTableOffset: not a table location"
VXTextLocation VXTextLocationMakeByChangingTableOffset(uint64_t offset, VXTextLocation location);
// "VXTextLocationMakeByMakingInline: tried to make inline from inline"
VXTextLocation VXTextLocationMakeByMakingInline(VXInlineLocationType type, uint64_t offsetInInline,
                                                VXTextLocation location);
// "VXTextLocationMakeByMakingAnnotation: tried to make inline from inline"
VXTextLocation VXTextLocationMakeByMakingAnnotation(uint64_t annotationID, uint64_t offsetInInline,
                                                    VXTextLocation location);
// A location inside an inline of the type whose inner offset is the given
// plain location's root offset. "non plain locations not supported"
VXTextLocation VXTextLocationMakeByEnclosingInInline(VXInlineLocationType type, VXTextLocation location);
// A position in a cell's own text moved into the cell.
// "VXTextLocationMakeByPackingInTableCell: tried to make table from table"
VXTextLocation VXTextLocationMakeByPackingInTableCell(uint64_t tableOffset, uint64_t cellIndex, VXTextLocation location);
// The position in the cell's own text.
VXTextLocation VXTextLocationMakeByUnpackingTableCell(VXTextLocation location);
// The location of the object's placeholder. "VXTextLocationInlineLoation: not inline location"
VXTextLocation VXTextLocationInlineLoation(VXTextLocation location);
VXTextLocation VXTextLocationStepOutOfInline(VXTextLocation location);
// Plain location at the table offset. "VXTextLocationTableLocation: not a table location"
VXTextLocation VXTextLocationTableLocation(VXTextLocation location);

// ---- reading ----
uint64_t VXTextLocationRootOffset(VXTextLocation location);
bool VXTextLocationInTableCell(VXTextLocation location);
VXInlineLocationType VXTextLocationInlineType(VXTextLocation location);
// The offset inside the inline for types 1 to 17, not found for any other
// non-zero type, else the offset in the cell or the root offset.
uint64_t VXTextLocationGetFineOffset(VXTextLocation location);
// Where the placeholder of an inline location stands.
uint64_t VXTextLocationInlineOffset(VXTextLocation location);
uint64_t VXTextLocationGetInlineOffset(VXTextLocation location);
uint64_t VXTextLocationGetTableOffset(VXTextLocation location);
uint64_t VXTextLocationGetCellIndex(VXTextLocation location);
VXTableCellLocation VXTextLocationGetTableCellLocation(VXTextLocation location);
VXTableTextLocation VXTextLocationGetLocationInTable(VXTextLocation location);
uint64_t VXTextLocationGetAutotitleOffset(VXTextLocation location);
pf::Range VXTextLocationRangeGetRange(VXTextLocationRange range);
VXCharacterEdge VXTextLocationEdgeGetCharacterEdge(VXTextLocationEdge edge);
QString VXTextLocationDescription(VXTextLocation location);

// ---- predicates ----
bool VXTextLocationIsPlainLocation(VXTextLocation location);
bool VXTextLocationIsInlineLocation(VXTextLocation location);
bool VXTextLocationIsTable(VXTextLocation location);
bool VXTextLocationNotFound(VXTextLocation location);
bool VXTextLocationInRootRange(pf::Range range, VXTextLocation location);
bool VXTextLocationsInSameCell(VXTextLocation a, VXTextLocation b);
// Whether the two count in the same text.
bool VXTextLocationsFit(VXTextLocation a, VXTextLocation b);
bool VXTextLocationsEqual(VXTextLocation a, VXTextLocation b);
bool VXTextLocationRangesEqual(VXTextLocationRange a, VXTextLocationRange b);
bool VXTextLocationWithinRange(VXTextLocation location, VXTextLocationRange range);
bool VXTextLocationRangeContainsRange(VXTextLocationRange outer, VXTextLocationRange inner);
bool VXTextLocationRangesIntersect(VXTextLocationRange a, VXTextLocationRange b);
bool VXTableCellLocationsEqual(VXTableCellLocation a, VXTableCellLocation b);
bool VXTableTextLocationsEqual(VXTableTextLocation a, VXTableTextLocation b);

// ---- comparing and stepping ----
// The total order of locations: −1, 0 or 1.
int VXTextLocationsCompare(VXTextLocation a, VXTextLocation b);
// Offsets never go below 0.
VXTextLocation VXTextLocationStepCharacters(int64_t count, VXTextLocation location);
VXTextLocation VXTextLocationStepOneCharacter(VXTextLocation location);
// The convention of backward searches.
VXTextLocation VXTextLocationAdaptToBackwards(VXTextLocation location);
VXTextLocation VXTextLocationAdaptFromBackwards(VXTextLocation location);
VXTextLocationRange VXTextLocationRangeAdaptFromBackwards(VXTextLocationRange range);
VXTextLocation VXTextLocationRangeMax(VXTextLocationRange range);
VXTextLocation VXTextLocationRangeGetLocationAfter(VXTextLocationRange range);
// The range after the text of `change` (in the same document part) was
// replaced by text `delta` units longer.
VXTextLocationRange VXTextLocationRangeAdjustForChangeInRange(VXTextLocationRange range, int64_t delta,
                                                              VXTextLocationRange change);
VXTextLocation VXTextLocationEdgeGetRealLocation(VXTextLocationEdge edge);

// A location boxed, for places that hold any object (cookies, dictionaries).
class VXTextLocationValue : public pf::Object {
public:
    explicit VXTextLocationValue(VXTextLocation location) : location_(location) {}
    static pf::Ref<VXTextLocationValue> valueWithTextLocation(VXTextLocation location)
    {
        return pf::make<VXTextLocationValue>(location);
    }
    VXTextLocation textLocationValue() const { return location_; }
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXTextLocationValue"; }
    QString description() const override { return VXTextLocationDescription(location_); }

private:
    VXTextLocation location_;
};
