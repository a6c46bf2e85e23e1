/*
 * Describes a place or stretch of text as a document part, a location range in it and a
 * leading-edge flag, and passes length changes on to objects that depend on such places. The
 * factories all end in one constructor, and the deriving methods build a new object or hand back
 * the receiver, while the length-change methods edit a range in place. Those move the range within
 * the changed part, or move what ties a header, footer, floating element or note to the main text.
 * The relay, the atomic client and the client array forward the same notification through
 * VXTellLengthChangeClient until an object that takes it is reached.
 */
#include "text/locations/VXDocumentTextRange.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/logging/VXLog.h"
#include "text/locations/VXTextLocationAccess.h"

#include "pf/Array.h"
#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Format.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

// The encoder and the decoder share these keys, so changing a string makes dictionaries stored
// earlier lose that field on reading.
const QString kDocumentTextRangeVersionKey = QStringLiteral("version");
const QString kDocumentTextRangePartKey = QStringLiteral("document-part");
const QString kDocumentTextRangeLocationKey = QStringLiteral("text-location");
const QString kDocumentTextRangeLengthKey = QStringLiteral("length");
const QString kDocumentTextRangeLeadingEdgeKey = QStringLiteral("leading-edge");

VXTextLocationRange documentRangeMake(VXTextLocation location, uint64_t length)
{
    return VXTextLocationRangeMake(location, length);
}

// Parts of these kinds are tied to the main text by pageRangeStart() instead of a text location,
// so containsLocation and the length-change code handle them together.
bool documentRangeIsHooterOrFloating(const VXDocumentPart* part)
{
    return part->isHooterType() || part->type() == kDP_FloatingElement;
}

} // namespace

// A null part becomes the main column, which is why the methods below use part_ without testing
// it.
VXDocumentTextRange::VXDocumentTextRange(pf::Ref<VXDocumentPart> part, VXTextLocationRange range, bool leadingEdge)
    : part_(part ? std::move(part) : VXDocumentPart::mainColumnPart()), range_(range), leadingEdge_(leadingEdge)
{
}

// ---- making ----

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::initWithDocumentPartRangeLeadingEdge(const pf::Ref<VXDocumentPart>& part,
                                                                                      VXTextLocationRange range,
                                                                                      bool leadingEdge)
{
    return pf::make<VXDocumentTextRange>(part, range, leadingEdge);
}

// Ranges made without an edge get the leading one, here and in the shorter factories below.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::initWithDocumentPartRange(const pf::Ref<VXDocumentPart>& part,
                                                                           VXTextLocationRange range)
{
    return pf::make<VXDocumentTextRange>(part, range, true);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::documentTextRangeWithDocumentPartRangeLeadingEdge(
    const pf::Ref<VXDocumentPart>& part, VXTextLocationRange range, bool leadingEdge)
{
    return pf::make<VXDocumentTextRange>(part, range, leadingEdge);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::documentTextRangeWithDocumentPartRange(const pf::Ref<VXDocumentPart>& part,
                                                                                        VXTextLocationRange range)
{
    return pf::make<VXDocumentTextRange>(part, range, true);
}

// The offsets are taken as root offsets: {7, 3} becomes the plain location 7 with length 3,
// outside any cell or inline object.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(const pf::Ref<VXDocumentPart>& part,
                                                                                            pf::Range range)
{
    return pf::make<VXDocumentTextRange>(part,
                                         documentRangeMake(VXTextLocationMakePlain(range.location), range.length), true);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(const pf::Ref<VXDocumentPart>& part,
                                                                                           VXTextLocation location)
{
    return pf::make<VXDocumentTextRange>(part, documentRangeMake(location, 0), true);
}

// An edge is a point, so the length is 0, and the edge's own flag is kept instead of the leading
// default.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(
    const pf::Ref<VXDocumentPart>& part, VXTextLocationEdge edge)
{
    return pf::make<VXDocumentTextRange>(part, documentRangeMake(edge.location, 0), edge.leadingEdge);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::documentTextRangeWithDocumentPartCharacterEdge(
    const pf::Ref<VXDocumentPart>& part, VXCharacterEdge edge)
{
    return pf::make<VXDocumentTextRange>(part, documentRangeMake(VXTextLocationMakePlain(edge.offset), 0),
                                         edge.leadingEdge);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::documentTextRangeWithDocumentPart(const pf::Ref<VXDocumentPart>& part)
{
    return pf::make<VXDocumentTextRange>(part, documentRangeMake(VXTextLocationMakePlain(0), 0), true);
}

// The short-named factories from here to plainLocation fix the part to the main column.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::range(VXTextLocationRange range)
{
    return pf::make<VXDocumentTextRange>(VXDocumentPart::mainColumnPart(), range, true);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::textLocationEdge(VXTextLocationEdge edge)
{
    return documentTextRangeWithDocumentPartTextLocationEdge(VXDocumentPart::mainColumnPart(), edge);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::location(VXTextLocation location)
{
    return documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(), location);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::zeroRange()
{
    return plainLocation(0);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::plainRange(pf::Range range)
{
    return documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), range);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::plainLocation(uint64_t offset)
{
    return documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::Range{offset, 0});
}

// Reads back what encodableDictionaryRepresentation writes. A null dictionary or a version other
// than 1 gives null, so callers must test the result. A missing part means the main column, and a
// missing location means a default-made VXTextLocation.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::documentTextRangeWithEncodedDictionaryRepresentation(
    const pf::Dictionary* dictionary)
{
    if (!dictionary || pf::integerValue(dictionary->objectForKey(kDocumentTextRangeVersionKey)) != 1)
        return nullptr;
    auto* partDictionary = pf::as<pf::Dictionary>(dictionary->objectForKey(kDocumentTextRangePartKey));
    pf::Ref<VXDocumentPart> part = partDictionary ? VXDocumentPart::documentPartWithEncodedDictionary(partDictionary)
                                                  : VXDocumentPart::mainColumnPart();
    auto* locationDictionary = pf::as<pf::Dictionary>(dictionary->objectForKey(kDocumentTextRangeLocationKey));
    const VXTextLocation location = locationDictionary ? textLocationValue(locationDictionary) : VXTextLocation{};
    const auto length = uint64_t(pf::integerValue(dictionary->objectForKey(kDocumentTextRangeLengthKey)));
    const bool leadingEdge = pf::boolValue(dictionary->objectForKey(kDocumentTextRangeLeadingEdgeKey));
    return documentTextRangeWithDocumentPartRangeLeadingEdge(part, documentRangeMake(location, length),
                                                             leadingEdge);
}

// ---- reading ----

VXTextLocationEdge VXDocumentTextRange::textLocationEdge() const
{
    return VXTextLocationEdgeMake(range_.location, leadingEdge_);
}

// Asks for the unadjusted offset because the flag travels with it; the real offset would count a
// trailing edge twice, once in the number and once in the flag.
VXCharacterEdge VXDocumentTextRange::characterEdge() const
{
    return VXCharacterEdgeMake(fineOffset(false), leadingEdge_);
}

uint64_t VXDocumentTextRange::rootOffset() const
{
    return VXTextLocationRootOffset(range_.location);
}

// With real set, a trailing edge is turned into the index of the character before it: a trailing
// edge at 5 gives 4. Offset 0 has no character before it and pf::NotFound is not a position, so
// both come back unchanged.
uint64_t VXDocumentTextRange::fineOffset(bool real) const
{
    const uint64_t offset = VXTextLocationGetFineOffset(range_.location);
    return real && !leadingEdge_ && offset != 0 && offset != pf::NotFound ? offset - 1 : offset;
}

// The result carries no document part, so ranges in two different parts can give the same numbers.
// Check the parts, or call fitsWithDocumentTextRange, before comparing fine ranges.
pf::Range VXDocumentTextRange::fineRange() const
{
    return pf::Range{fineOffset(), range_.length};
}

uint64_t VXDocumentTextRange::tableOffset() const
{
    return VXTextLocationGetTableOffset(range_.location);
}

// Both callers end on this call with no value to return after it, so it must throw on every path.
void VXDocumentTextRange::raiseNotTableLocation() const
{
    throw pf::Exception(VXInternalInconsistencyExceptionName,
                        pf::stringWithFormat(kDocumentTextRangeNotTableLocationFormat, description()));
}

// A cell can be named in two ways: by a location inside its text, which stores the index in
// locationInTable, or by a table inline, whose inline offset is itself the cell index. A location
// of neither kind throws.
uint64_t VXDocumentTextRange::cellIndex() const
{
    if (range_.location.inTableCell)
        return range_.location.locationInTable.cellIndex;
    if (range_.location.inlineLocationType == kILT_Table)
        return range_.location.offsetInInline;
    raiseNotTableLocation();
}

uint64_t VXDocumentTextRange::inlineOffset() const
{
    return VXTextLocationGetInlineOffset(range_.location);
}

VXInlineLocationType VXDocumentTextRange::inlineType() const
{
    return range_.location.inlineLocationType;
}

uint64_t VXDocumentTextRange::annotationID() const
{
    return range_.location.annotationID;
}

bool VXDocumentTextRange::isTableLocation() const
{
    return VXTextLocationIsTable(range_.location);
}

bool VXDocumentTextRange::inTableCell() const
{
    return range_.location.inTableCell;
}

// Part, inline type and table are all tested because a plain range has to be fully described by a
// root offset in the main column.
bool VXDocumentTextRange::isPlain() const
{
    return part_->isMainColumn() && inlineType() == kILT_None && !isTableLocation();
}

// Decides by part first and by inline type second. A note symbol is never text and a floating
// element is text only inside its text box. In the other parts the listed inline types are refused
// and the rest, kILT_None included, are accepted, so a new inline type without text has to be
// added to the list.
bool VXDocumentTextRange::isTextLocation() const
{
    const VXInlineLocationType type = inlineType();
    switch (part_->type()) {
    case kDP_NoteSymbol:
        return false;
    case kDP_FloatingElement:
        return type == kILT_TextBox;
    default:
        switch (type) {
        case kILT_InlineElement:
        case kILT_WrappableInline:
        case kILT_Table:
        case kILT_XRef:
        case kILT_Bookmark:
        case kILT_IndexMark:
        case kILT_StoryPoint:
        case kILT_CustomInline:
        case kILT_NoteReference:
        case kILT_TableObject:
        case kILT_Date:
        case kILT_TableFormula:
            return false;
        default:
            return true;
        }
    }
}

// Ordinary text with kILT_None can pass isTextLocation, so it is ruled out first to leave only
// text inside an inline.
bool VXDocumentTextRange::isTextInline() const
{
    return inlineType() != kILT_None && isTextLocation();
}

QString VXDocumentTextRange::description() const
{
    return pf::stringWithFormat("%@, %@, %lu, %@", part_->description(), VXTextLocationDescription(range_.location),
                                range_.length, QString::fromLatin1(leadingEdge_ ? "YES" : "NO"));
}

// ---- comparing ----

bool VXDocumentTextRange::isEqualToDocumentTextRange(const VXDocumentTextRange* other) const
{
    // The edge flag takes no part: the leading and trailing edges at one offset compare equal.
    // Code that cares about the edge has to compare it separately.
    return other && VXTextLocationRangesEqual(range_, other->range_) && part_->isEqualToDocumentPart(other->part_.get());
}

bool VXDocumentTextRange::isEqual(const pf::Object* other) const
{
    if (other == this)
        return true;
    auto* range = dynamic_cast<const VXDocumentTextRange*>(other);
    return range && isEqualToDocumentTextRange(range);
}

// The edge is left out because equal objects must have equal hashes and equality ignores it. Cell
// index and inline offset are left out too, so ranges of one length in different cells of a table
// share a hash and are told apart by isEqual.
size_t VXDocumentTextRange::hash() const
{
    return pf::hashCombine(part_->hash(), pf::hashCombine(std::hash<uint64_t>()(range_.location.rootOffset),
                                                          std::hash<uint64_t>()(range_.length)));
}

bool VXDocumentTextRange::intersectsWithDocumentTextRange(const VXDocumentTextRange* other) const
{
    // Equal ranges count as intersecting before the range test is asked, empty ones included. The
    // equality test gives false for null, so the null test can follow it.
    if (isEqualToDocumentTextRange(other))
        return true;
    if (!other || !part_->isEqual(other->part_.get()))
        return false;
    return VXTextLocationRangesIntersect(range_, other->range_);
}

// Only the parts and the two start locations are compared; lengths and edges have no influence.
bool VXDocumentTextRange::fitsWithDocumentTextRange(const VXDocumentTextRange* other) const
{
    return other && part_->isEqualToDocumentPart(other->part_.get())
           && VXTextLocationsFit(range_.location, other->range_.location);
}

// Both ends count: a range at 10 with length 5 accepts the offsets 10 to 15. Only the start of the
// position is looked at, not its length. The fit test has to come first, since the bare offsets
// compared below mean nothing between different parts.
bool VXDocumentTextRange::containsOrBordersWithEdge(const VXDocumentTextRange* position) const
{
    if (!fitsWithDocumentTextRange(position))
        return false;
    const uint64_t offset = position->fineOffset();
    const pf::Range mine = fineRange();
    return offset >= mine.location && offset <= mine.location + mine.length;
}

// Brings the other range into this range's part before comparing. Within one part its range is
// used as it is; a note is replaced by the one character at its cached place in the main text; a
// header, footer or floating element is judged by its page range start. Other pairs of parts give
// false.
bool VXDocumentTextRange::containsLocation(const VXDocumentTextRange* other) const
{
    if (!other)
        return false;
    const VXDocumentPart* otherPart = other->part_.get();
    VXTextLocationRange taken;
    if (part_->isEqualToDocumentPart(otherPart)) {
        taken = other->range_;
    } else if (otherPart->type() == kDP_Note && part_->isMainColumn()) {
        taken = documentRangeMake(otherPart->notePointer().cache_noteTextLocation, 1);
        // Without a hint the note's place is unknown here, so false means "not known to be inside"
        // in this case.
        if (VXTextLocationRootOffset(taken.location) == pf::NotFound) {
            VXLog_imp(1, "VXDocumentTextRange:containsLocation no location hint for note location");
            return false;
        }
    } else if (documentRangeIsHooterOrFloating(otherPart)) {
        // A page range start is an offset in the main text, so only a main column range outside
        // inlines and cells can be compared with it. The end is excluded, unlike in
        // containsOrBordersWithEdge: a range at 10 with length 5 holds 14 but not 15, and an empty
        // range holds nothing.
        if (!part_->isMainColumn() || inlineType() != kILT_None || inTableCell())
            return false;
        const pf::Range mine = fineRange();
        const uint64_t start = otherPart->pageRangeStart();
        return start >= mine.location && start < mine.location + mine.length;
    } else {
        return false;
    }
    // Applies only to an empty range in the same part; a note was given length 1 above and skips
    // it.
    if (taken.length == 0)
        taken.location = VXTextLocationMakeByChangingFineOffset(other->fineOffset(), taken.location);
    return VXTextLocationRangeContainsRange(range_, taken);
}

// ---- deriving ----

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::derived(VXTextLocationRange range, bool leadingEdge) const
{
    // The result shares part_ with the receiver, so the two stay in the same document part without
    // the part being copied.
    return pf::make<VXDocumentTextRange>(part_, range, leadingEdge);
}

// The length becomes 0, so methods built on this give a point even when the receiver covers a
// stretch of text.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::derivedLocation(VXTextLocation location) const
{
    return derived(documentRangeMake(location, 0));
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::documentTextRangeBySettingRange(VXTextLocationRange range) const
{
    return derived(range);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::documentTextRangeBySettingFineRange(pf::Range range) const
{
    // The current location serves as the template and only its fine offset is replaced, so a range
    // in a cell stays in that cell. The new length comes from the argument, not from the receiver.
    return derived(
        documentRangeMake(VXTextLocationMakeByChangingFineOffset(range.location, range_.location), range.length));
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationBySettingFineRange(pf::Range range) const
{
    return documentTextRangeBySettingFineRange(range);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationBySettingRangeLength(uint64_t length) const
{
    return derived(documentRangeMake(range_.location, length));
}

// The range is carried over as it stands, so its offsets must make sense in the new part. The edge
// becomes leading, whatever it was.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationBySettingDocumentPart(const pf::Ref<VXDocumentPart>& part) const
{
    return pf::make<VXDocumentTextRange>(part, range_, true);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationBySettingTextLocationEdge(VXTextLocationEdge edge) const
{
    return derived(documentRangeMake(edge.location, 0), edge.leadingEdge);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationBySettingCharacterEdge(VXCharacterEdge edge) const
{
    return derived(documentRangeMake(VXTextLocationMakeByChangingFineOffset(edge.offset, range_.location), 0),
                   edge.leadingEdge);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationBySettingFineOffset(uint64_t offset) const
{
    return derivedLocation(VXTextLocationMakeByChangingFineOffset(offset, range_.location));
}

// The length goes too: a range at 10 with length 5 becomes the point 10.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationByIgnoringEdge() const
{
    return derivedLocation(range_.location);
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationByForcingLeadingEdge() const
{
    // The receiver itself is returned with its length, not a copy, so a length change applied to
    // the result in place also moves the receiver. The other branch gives a new object of length
    // 0. The stepping-out methods return the receiver in the same way when there is nothing to
    // leave.
    if (leadingEdge_)
        return pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(this));
    return locationBySettingFineOffset(fineOffset());
}

// Goes to offset 0 of the same part, not to the plain form of the current offset.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationByMakingPlain() const
{
    return derivedLocation(VXTextLocationMakePlain(0));
}

// The current fine offset is taken as the table's offset in the root text, so call this on a
// location that stands at the table. The result is the start of the cell's text.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationByMakingTableCellWithIndex(uint64_t cellIndex) const
{
    return derivedLocation(VXTextLocationMakeTableCell(fineOffset(), cellIndex, 0));
}

// The current location becomes the host of the inline, and the offset inside it starts at 0.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationByMakingInline(VXInlineLocationType type) const
{
    return derivedLocation(VXTextLocationMakeByMakingInline(type, 0, range_.location));
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationByMakingAnnotationWithID(uint64_t annotationID) const
{
    return derivedLocation(VXTextLocationMakeByMakingAnnotation(annotationID, 0, range_.location));
}

// Keeps the length, unlike the methods that go through derivedLocation.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationBySettingInlineOffset(uint64_t offset) const
{
    return derived(documentRangeMake(VXTextLocationMakeByChangingInlineOffset(offset, range_.location), range_.length));
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationBySteppingOutOfInline() const
{
    if (!VXTextLocationIsInlineLocation(range_.location))
        return pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(this));
    return derivedLocation(VXTextLocationStepOutOfInline(range_.location));
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationBySteppingOutOfTableCell() const
{
    if (!range_.location.inTableCell)
        return pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(this));
    return derivedLocation(VXTextLocationTableLocation(range_.location));
}

// A location in a cell and a table inline store the table differently, so each has its own way
// out. Locations outside tables come back as the same object.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationBySteppingOutOfTable() const
{
    if (range_.location.inTableCell)
        return locationBySteppingOutOfTableCell();
    if (inlineType() == kILT_Table || inlineType() == kILT_TableObject)
        return locationBySteppingOutOfInline();
    return pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(this));
}

// Works in three steps: out of the table to its place, into a table inline there, then the inline
// offset set to the cell index, so a location in cell 3 becomes a table inline with offset 3.
// cellIndex() is asked of the receiver because the stepped-out location no longer knows the cell,
// and it throws when the receiver is not in a table.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationByConvertingTableCellToTableInline() const
{
    return locationBySteppingOutOfTable()->locationByMakingInline(kILT_Table)->locationBySettingFineOffset(cellIndex());
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationBySettingTableOffset(uint64_t offset) const
{
    // Moves the location to a table at another root offset while the cell index, the offset in the
    // cell's text and the length stay the same.
    if (range_.location.inTableCell)
        return derived(documentRangeMake(
            VXTextLocationMakeTableCell(offset, range_.location.locationInTable.cellIndex, fineOffset()), range_.length));
    if (inlineType() == kILT_Table)
        return derived(documentRangeMake(VXTextLocationMakeTableInline(offset, cellIndex()), range_.length));
    // A table object has no cell to carry over, so it is rebuilt on the plain location of the new
    // offset with inline offset 0.
    if (inlineType() == kILT_TableObject)
        return derived(documentRangeMake(
            VXTextLocationMakeByMakingInline(kILT_TableObject, 0, VXTextLocationMakePlain(offset)), range_.length));
    return pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(this));
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationBySettingTableCellIndex(uint64_t cellIndex) const
{
    // The new cell is entered at offset 0 with length 0, since the old offset and length belong to
    // the text of the old cell.
    if (range_.location.inTableCell)
        return derivedLocation(VXTextLocationMakeTableCell(tableOffset(), cellIndex, 0));
    if (inlineType() == kILT_Table)
        return derivedLocation(VXTextLocationMakeTableInline(inlineOffset(), cellIndex));
    raiseNotTableLocation();
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::startLocation() const
{
    return locationBySettingFineOffset(fineOffset());
}

// For a range at 10 with length 5 this is the point 15, just after the last character. The part
// and the kind of location stay those of the start.
pf::Ref<VXDocumentTextRange> VXDocumentTextRange::endLocation() const
{
    return locationBySettingFineOffset(fineOffset() + range_.length);
}

// ---- length changes ----

void VXDocumentTextRange::elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta)
{
    if (range)
        applyChangeInLocationRangeDocumentPartDelta(range->range_, range->part_.get(), delta);
}

// Edits this range in place for a change of delta characters at a place in the given part. A
// change in the same part moves range_; a change in the main column can instead move what ties
// another part to the main text. Changes in unrelated parts have no effect, and a null part is
// ignored.
void VXDocumentTextRange::applyChangeInLocationRangeDocumentPartDelta(VXTextLocationRange change,
                                                                      const VXDocumentPart* part, int64_t delta)
{
    if (!part)
        return;
    if (part->isEqualToDocumentPart(part_.get())) {
        range_ = VXTextLocationRangeAdjustForChangeInRange(range_, delta, change);
    } else if (part->isMainColumn() && documentRangeIsHooterOrFloating(part_.get())) {
        // A header, footer or floating element hangs at the start of its page
        // range in the main text; it moves with that start.
        const uint64_t start = part_->pageRangeStart();
        // The start is wrapped as an empty plain range so that it moves by the same rules as any
        // other location in the main text. The offsets in range_ count inside the part itself and
        // stay as they are.
        const VXTextLocationRange moved =
            VXTextLocationRangeAdjustForChangeInRange(documentRangeMake(VXTextLocationMakePlain(start), 0), delta, change);
        const uint64_t newStart = VXTextLocationGetFineOffset(moved.location);
        // If the adjusted start comes back as 103 instead of 100, part_ is replaced by a part
        // starting at 103. Only this range is switched over; others that hold the old part have to
        // receive the change themselves.
        if (newStart != start)
            part_ = part_->documentPartByChangingPageRangeStart(newStart);
    }
    if (part_->isNoteType() && part->isMainColumn()) {
        // Every range sharing the part sees the moved hint, which is how the
        // note is found quickly again.
        const VXTextLocation hint = part_->notePointer().cache_noteTextLocation;
        if (VXTextLocationRootOffset(hint) == pf::NotFound)
            return; // no place to move yet; layout finds the note by its identifier
        // The hint is a single place, so it is adjusted with length 0, and only the moved location
        // is written back.
        const VXTextLocationRange moved = VXTextLocationRangeAdjustForChangeInRange(documentRangeMake(hint, 0), delta, change);
        part_->skankySetNoteTextLocationHint(moved.location);
    }
}

pf::Ref<VXDocumentTextRange> VXDocumentTextRange::locationByApplyingDeltaDocumentTextRange(
    int64_t delta, const VXDocumentTextRange* changed) const
{
    // The change is applied to a new object because the call below edits in place; the receiver's
    // own range, edge and part reference stay as they were.
    auto result = pf::make<VXDocumentTextRange>(part_, range_, leadingEdge_);
    result->elementLengthChangedAtTextLocationRangeDelta(changed, delta);
    return result;
}

pf::Ref<pf::Dictionary> VXDocumentTextRange::encodableDictionaryRepresentation() const
{
    auto d = pf::MutableDictionary::create();
    // The decoder refuses a version other than 1, so this number and its test there have to change
    // together.
    d->setObjectForKey(pf::numUnsigned(1), kDocumentTextRangeVersionKey);
    d->setObjectForKey(part_->encodableDictionaryRepresentation(), kDocumentTextRangePartKey);
    d->setObjectForKey(encodableDictionaryRepresentationForTextLocation(range_.location), kDocumentTextRangeLocationKey);
    d->setObjectForKey(pf::numUnsigned(range_.length), kDocumentTextRangeLengthKey);
    d->setObjectForKey(pf::numBool(leadingEdge_), kDocumentTextRangeLeadingEdgeKey);
    return d;
}

pf::Ref<pf::Object> VXDocumentTextRange::copy() const
{
    return pf::make<VXDocumentTextRange>(part_, range_, leadingEdge_);
}

// ---- length-change clients ----

void VXTellLengthChangeClient(pf::Object* client, const VXDocumentTextRange* range, int64_t delta)
{
    // The client interface is tried before the array, so an object that takes notifications itself
    // is told directly. Arrays are unpacked member by member through this same function, which
    // lets them be nested. An object that is neither is passed over silently.
    if (auto* lengthChangeClient = pf::as<VXElementLengthChangeNotificationClient>(client))
        lengthChangeClient->elementLengthChangedAtTextLocationRangeDelta(range, delta);
    else if (auto* list = pf::as<pf::Array>(client))
        VXLengthChangeClientArray(list).elementLengthChangedAtTextLocationRangeDelta(range, delta);
}

VXLengthChangeRelay::VXLengthChangeRelay(pf::Ref<pf::Object> client, pf::Ref<VXDocumentTextRange> documentTextRange)
    : client_(std::move(client)), range_(std::move(documentTextRange))
{
}

pf::Ref<VXLengthChangeRelay> VXLengthChangeRelay::initWithLengthChangeClientDocumentTextRange(
    pf::Ref<pf::Object> client, pf::Ref<VXDocumentTextRange> documentTextRange)
{
    return pf::make<VXLengthChangeRelay>(std::move(client), std::move(documentTextRange));
}

void VXLengthChangeRelay::elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta)
{
    if (!range || !range_)
        return;
    // Only the fine offset and length of the reported change are used; the part and the
    // surrounding location come from range_. With range_ in cell 3, a change reported at offset 5
    // with length 2 reaches the client as offset 5, length 2 in cell 3. This lets a sender count
    // in its own text without knowing where that text sits.
    const pf::Ref<VXDocumentTextRange> inContext = range_->documentTextRangeBySettingFineRange(range->fineRange());
    VXTellLengthChangeClient(client_.get(), inContext.get(), delta);
}

VXAtomicElementLengthChangeNotificationClientImp::VXAtomicElementLengthChangeNotificationClientImp(
    pf::Ref<pf::Object> client, ApplicationBlock block)
    : client_(std::move(client)), block_(std::move(block))
{
}

pf::Ref<VXAtomicElementLengthChangeNotificationClientImp>
VXAtomicElementLengthChangeNotificationClientImp::atomicElementLengthChangeNotificationClientImpWithClientApplicationBlock(
    pf::Ref<pf::Object> client, ApplicationBlock block)
{
    return pf::make<VXAtomicElementLengthChangeNotificationClientImp>(std::move(client), std::move(block));
}

void VXAtomicElementLengthChangeNotificationClientImp::elementLengthChangedAtTextLocationRangeDelta(
    const VXDocumentTextRange* range, int64_t delta)
{
    // Length changes go to the client at once and are not collected; the block plays no part until
    // applyAtomicLengthChange is called.
    VXTellLengthChangeClient(client_.get(), range, delta);
}

void VXAtomicElementLengthChangeNotificationClientImp::applyAtomicLengthChange()
{
    // The block receives the stored client and runs again on every call, since it is not cleared
    // afterwards. An empty block makes this a no-op.
    if (block_)
        block_(client_.get());
}

void VXLengthChangeClientArray::elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range,
                                                                            int64_t delta)
{
    // A null array counts as an empty one. Otherwise the members are told one after another in
    // array order, each with the same range and delta.
    if (!clients_)
        return;
    for (const auto& member : *clients_)
        VXTellLengthChangeClient(member.get(), range, delta);
}
