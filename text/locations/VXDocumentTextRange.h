#pragma once
// A place in a document: a caret or a selection in any of its texts. It joins
// a document part (which text) with a text location range (where in that
// text, down into cells, inline objects and comments) and the side of the
// character a caret touches. Editors hold their selections as document text
// ranges; history, saved editing state, hit-testing, find and the index hand
// them around.
//
// Held positions follow the text under them: whoever changes the length of an
// element (typed text, a re-rendered inline, a table) reports the element's
// old extent and the change in its length to a length-change client.
// Document ranges, relays, lists of clients, editors and the navigation
// history are such clients.
//
// Ranges are values: constructors and derivations answer new objects. Only
// the length-change operations and setDocumentPart change one in place.
// Derivations that make a new range answer the leading edge, unless they take
// an edge; a derivation that answers the receiver keeps its flag.

#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXTextLocation.h"

#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace pf {
class Array;
}

class VXDocumentTextRange;

class VXElementLengthChangeNotificationClient {
public:
    virtual ~VXElementLengthChangeNotificationClient() = default;
    // `range` is the element's extent before the change; `delta` its new
    // length less its old one.
    virtual void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) = 0;
};

// A client that collects a multi-step change and applies it once at the end.
class VXAtomicElementLengthChangeNotificationClient : public VXElementLengthChangeNotificationClient {
public:
    virtual void applyAtomicLengthChange() = 0;
};

// Passes changes on to a client re-expressed in the context of a stored range.
// An editor working on a copy of a text (a header's text, a comment's
// content) reports changes in the copy's coordinates; the relay turns them
// into changes of the document part and location that the stored range names.
class VXLengthChangeRelay : public pf::Object, public VXElementLengthChangeNotificationClient {
public:
    VXLengthChangeRelay(pf::Ref<pf::Object> client, pf::Ref<VXDocumentTextRange> documentTextRange);
    // `client` must implement VXElementLengthChangeNotificationClient; one
    // that does not is told nothing.
    static pf::Ref<VXLengthChangeRelay> initWithLengthChangeClientDocumentTextRange(
        pf::Ref<pf::Object> client, pf::Ref<VXDocumentTextRange> documentTextRange);

    pf::Object* client() const { return client_.get(); }
    void setClient(pf::Ref<pf::Object> client) { client_ = std::move(client); }
    VXDocumentTextRange* documenTextRange() const { return range_.get(); }
    void setDocumenTextRange(pf::Ref<VXDocumentTextRange> range) { range_ = std::move(range); }

    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override;
    const char* className() const override { return "VXLengthChangeRelay"; }

private:
    pf::Ref<pf::Object> client_;
    pf::Ref<VXDocumentTextRange> range_;
};

// Passes every change on to its client at once, and runs its application
// block with the client when the whole wrapped change is done (the document
// model writes the adjusted editor states back there).
class VXAtomicElementLengthChangeNotificationClientImp : public pf::Object,
                                                         public VXAtomicElementLengthChangeNotificationClient {
public:
    using ApplicationBlock = std::function<void(pf::Object* client)>;

    VXAtomicElementLengthChangeNotificationClientImp(pf::Ref<pf::Object> client, ApplicationBlock block);
    static pf::Ref<VXAtomicElementLengthChangeNotificationClientImp>
    atomicElementLengthChangeNotificationClientImpWithClientApplicationBlock(pf::Ref<pf::Object> client,
                                                                              ApplicationBlock block);

    pf::Object* client() const { return client_.get(); }
    void setClient(pf::Ref<pf::Object> client) { client_ = std::move(client); }
    const ApplicationBlock& applicationBlock() const { return block_; }
    void setApplicationBlock(ApplicationBlock block) { block_ = std::move(block); }

    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override;
    void applyAtomicLengthChange() override;
    const char* className() const override { return "VXAtomicElementLengthChangeNotificationClientImp"; }

private:
    pf::Ref<pf::Object> client_;
    ApplicationBlock block_;
};

// A list of clients as one client: each member that is a client (or a list
// of them) is told in list order; other members are passed over. The list
// must not change meanwhile.
class VXLengthChangeClientArray : public VXElementLengthChangeNotificationClient {
public:
    explicit VXLengthChangeClientArray(const pf::Array* clients) : clients_(clients) {}
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override;

private:
    const pf::Array* clients_;   // not owned
};

// Tells `client` of the change when it is a length-change client or a list
// of them.
void VXTellLengthChangeClient(pf::Object* client, const VXDocumentTextRange* range, int64_t delta);

inline constexpr const char* kDocumentTextRangeNotTableLocationFormat =
    "VXDocumentTextRange:cellIndex - location not a table location %@";

class VXDocumentTextRange : public pf::Object, public VXElementLengthChangeNotificationClient {
public:
    VXDocumentTextRange(pf::Ref<VXDocumentPart> part, VXTextLocationRange range, bool leadingEdge);

    // ---- making (parts default to a new main-column part) ----
    static pf::Ref<VXDocumentTextRange> initWithDocumentPartRangeLeadingEdge(const pf::Ref<VXDocumentPart>& part,
                                                                            VXTextLocationRange range,
                                                                            bool leadingEdge);
    static pf::Ref<VXDocumentTextRange> initWithDocumentPartRange(const pf::Ref<VXDocumentPart>& part,
                                                                 VXTextLocationRange range);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPartRangeLeadingEdge(
        const pf::Ref<VXDocumentPart>& part, VXTextLocationRange range, bool leadingEdge);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPartRange(const pf::Ref<VXDocumentPart>& part,
                                                                              VXTextLocationRange range);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPartFineRange(const pf::Ref<VXDocumentPart>& part,
                                                                                  pf::Range range);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPartLocation(const pf::Ref<VXDocumentPart>& part,
                                                                                 VXTextLocation location);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPartTextLocationEdge(
        const pf::Ref<VXDocumentPart>& part, VXTextLocationEdge edge);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPartCharacterEdge(const pf::Ref<VXDocumentPart>& part,
                                                                                      VXCharacterEdge edge);
    static pf::Ref<VXDocumentTextRange> documentTextRangeWithDocumentPart(const pf::Ref<VXDocumentPart>& part);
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
    uint64_t fineOffset(bool real = true) const;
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
    pf::Ref<VXDocumentTextRange> locationBySettingDocumentPart(const pf::Ref<VXDocumentPart>& part) const;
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

    void setDocumentPart(const pf::Ref<VXDocumentPart>& part) { part_ = std::move(part); }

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
