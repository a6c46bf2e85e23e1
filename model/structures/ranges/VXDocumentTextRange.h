#pragma once
// A place in a document: a caret or a selection in any of its texts. It joins
// a document part (which text) with a text location range (where in that
// text, down into cells, inline objects and comments) and the side of the
// character a caret touches. Editors hold their selections as document text
// ranges; history, saved editing state, hit-testing, find and the index hand
// them around.
//
// Ranges are values: constructors and derivations answer new objects. Only
// the length-change operations and setDocumentPart change one in place.
// Derivations that make a new range answer the leading edge, unless they take
// an edge; a derivation that answers the receiver keeps its flag.

#include "VXLengthChangeClients.h"

#include "VXDocumentPart.h"
#include "VXTextLocation.h"

#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

inline constexpr const char* kDocumentTextRangeNotTableLocationFormat =
    "VXDocumentTextRange:cellIndex - location not a table location %@";

class VXDocumentTextRange : public pf::Object, public VXElementLengthChangeNotificationClient {
public:
    VXDocumentTextRange(pf::Ref<VXDocumentPart> part, VXTextLocationRange range, bool leadingEdge);

    // ---- making (parts default to a new main-column part) ----
    static pf::Ref<VXDocumentTextRange> initWithDocumentPartRangeLeadingEdge(pf::Ref<VXDocumentPart> part,
                                                                            VXTextLocationRange range,
                                                                            bool leadingEdge);
    static pf::Ref<VXDocumentTextRange> initWithDocumentPartRange(pf::Ref<VXDocumentPart> part,
                                                                 VXTextLocationRange range);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPartRangeLeadingEdge(
        pf::Ref<VXDocumentPart> part, VXTextLocationRange range, bool leadingEdge);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPartRange(pf::Ref<VXDocumentPart> part,
                                                                              VXTextLocationRange range);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPartFineRange(pf::Ref<VXDocumentPart> part,
                                                                                  pf::Range range);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPartLocation(pf::Ref<VXDocumentPart> part,
                                                                                 VXTextLocation location);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPartTextLocationEdge(
        pf::Ref<VXDocumentPart> part, VXTextLocationEdge edge);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPartCharacterEdge(pf::Ref<VXDocumentPart> part,
                                                                                      VXCharacterEdge edge);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPart(pf::Ref<VXDocumentPart> part);
    static pf::Ref<VXDocumentTextRange> range(VXTextLocationRange range);
    static pf::Ref<VXDocumentTextRange> textLocationEdge(VXTextLocationEdge edge);
    static pf::Ref<VXDocumentTextRange> location(VXTextLocation location);
    static pf::Ref<VXDocumentTextRange> zeroRange();
    static pf::Ref<VXDocumentTextRange> plainRange(pf::Range range);
    static pf::Ref<VXDocumentTextRange> plainLocation(uint64_t offset);
    // None for a dictionary of another version (or none at all).
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithEncodedDictionaryRepresentation(
        const pf::Dictionary* dictionary);

    // ---- reading ----
    VXDocumentPart* documentPart() const { return part_.get(); }
    const pf::Ref<VXDocumentPart>& documentPartRef() const { return part_; }
    VXTextLocationRange range() const { return range_; }
    VXTextLocation location() const { return range_.location; }
    uint64_t length() const { return range_.length; }
    bool leadingEdge() const { return leadingEdge_; }
    VXTextLocationEdge textLocationEdge() const;
    VXCharacterEdge characterEdge() const;
    uint64_t rootOffset() const;
    // The real fine offset (the character whose edge the position is) when
    // `real` is set, else the fine offset as stored.
    uint64_t fineOffset(bool real) const;
    uint64_t fineOffset() const { return fineOffset(true); }
    pf::Range fineRange() const;
    uint64_t tableOffset() const;
    // The cell of a location in a cell, or the offset inside a table inline
    // (type 7); raises for any other location.
    uint64_t cellIndex() const;
    uint64_t inlineOffset() const;
    VXInlineLocationType inlineType() const;
    uint64_t annotationID() const;
    bool isTableLocation() const;
    bool inTableCell() const;
    bool isPlain() const;
    // Whether the location addresses text the user can edit.
    bool isTextLocation() const;
    bool isTextInline() const;

    // ---- comparing (the leading edge is never compared) ----
    bool isEqualToDocumentTextRange(const VXDocumentTextRange* other) const;
    bool intersectsWithDocumentTextRange(const VXDocumentTextRange* other) const;
    bool fitsWithDocumentTextRange(const VXDocumentTextRange* other) const;
    bool containsOrBordersWithEdge(const VXDocumentTextRange* position) const;
    bool containsLocation(const VXDocumentTextRange* other) const;

    // ---- deriving ----
    pf::Ref<VXDocumentTextRange> documentTextRangeBySettingRange(VXTextLocationRange range) const;
    pf::Ref<VXDocumentTextRange> documentTextRangeBySettingFineRange(pf::Range range) const;
    pf::Ref<VXDocumentTextRange> locationBySettingFineRange(pf::Range range) const;
    pf::Ref<VXDocumentTextRange> locationBySettingRangeLength(uint64_t length) const;
    pf::Ref<VXDocumentTextRange> locationBySettingDocumentPart(pf::Ref<VXDocumentPart> part) const;
    pf::Ref<VXDocumentTextRange> locationBySettingTextLocationEdge(VXTextLocationEdge edge) const;
    pf::Ref<VXDocumentTextRange> locationBySettingCharacterEdge(VXCharacterEdge edge) const;
    pf::Ref<VXDocumentTextRange> locationBySettingFineOffset(uint64_t offset) const;
    pf::Ref<VXDocumentTextRange> locationByIgnoringEdge() const;
    pf::Ref<VXDocumentTextRange> locationByForcingLeadingEdge() const;
    pf::Ref<VXDocumentTextRange> locationByMakingPlain() const;
    pf::Ref<VXDocumentTextRange> locationByMakingTableCellWithIndex(uint64_t cellIndex) const;
    pf::Ref<VXDocumentTextRange> locationByMakingInline(VXInlineLocationType type) const;
    pf::Ref<VXDocumentTextRange> locationByMakingAnnotationWithID(uint64_t annotationID) const;
    pf::Ref<VXDocumentTextRange> locationBySettingInlineOffset(uint64_t offset) const;
    pf::Ref<VXDocumentTextRange> locationBySteppingOutOfInline() const;
    pf::Ref<VXDocumentTextRange> locationBySteppingOutOfTableCell() const;
    pf::Ref<VXDocumentTextRange> locationBySteppingOutOfTable() const;
    pf::Ref<VXDocumentTextRange> locationByConvertingTableCellToTableInline() const;
    pf::Ref<VXDocumentTextRange> locationBySettingTableOffset(uint64_t offset) const;
    pf::Ref<VXDocumentTextRange> locationBySettingTableCellIndex(uint64_t cellIndex) const;
    pf::Ref<VXDocumentTextRange> startLocation() const;
    pf::Ref<VXDocumentTextRange> endLocation() const;

    // ---- length changes ----
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override;
    // `change` is the changed element's extent before the change, in `part`.
    void applyChangeInLocationRangeDocumentPartDelta(VXTextLocationRange change, const VXDocumentPart* part,
                                                     int64_t delta);
    // A copy with the change applied; the copy shares the receiver's part.
    pf::Ref<VXDocumentTextRange> locationByApplyingDeltaDocumentTextRange(int64_t delta,
                                                                         const VXDocumentTextRange* changed) const;

    void setDocumentPart(pf::Ref<VXDocumentPart> part) { part_ = std::move(part); }

    pf::Ref<pf::Dictionary> encodableDictionaryRepresentation() const;

    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    // The same part object, range and flag.
    pf::Ref<pf::Object> copy() const override;
    const char* className() const override { return "VXDocumentTextRange"; }
    QString description() const override;

private:
    pf::Ref<VXDocumentTextRange> derived(VXTextLocationRange range, bool leadingEdge = true) const;
    pf::Ref<VXDocumentTextRange> derivedLocation(VXTextLocation location) const;
    [[noreturn]] void raiseNotTableLocation() const;

    pf::Ref<VXDocumentPart> part_;
    VXTextLocationRange range_;
    bool leadingEdge_;
};
