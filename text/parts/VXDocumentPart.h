#pragma once
// Which text of a document a position lies in: the main text, one header or
// footer ("hooter") of a page range, one note or note symbol, or one floating
// element. A part names its text without holding it; whoever owns the
// document text resolves it. Parts are immutable after creation but for the
// cached location of a note's placeholder, which every holder of the part
// sees change.

#include "foundation/services/VXServiceSlot.h"
#include "text/locations/VXTextLocation.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

namespace pf {
class AttributedString;
}

// A note by its runtime identifier, with the last known location of its
// placeholder in the main text.
struct VXNotePointer {
    uint64_t runtimeID = 0;
    VXTextLocation cache_noteTextLocation;
};
VXNotePointer VXNotePointerMake(uint64_t runtimeID, VXTextLocation location);
// Runtime ID 0 with the plain location not found.
VXNotePointer VXNotePointerMakeEmpty();

using VXDocumentPartType = int32_t;
enum : VXDocumentPartType {
    kDP_MainColumn = 1,
    kDP_Header = 2,
    kDP_Footer = 3,
    kDP_Note = 4,
    kDP_NoteSymbol = 5,
    kDP_FloatingElement = 6,
};

class VXDocumentPart : public pf::Object {
public:
    VXDocumentPart(VXDocumentPartType type, uint64_t pageIndex, int32_t pageType, uint64_t pageRangeStart,
                   VXNotePointer notePointer, QString uniqueID);

    static pf::Ref<VXDocumentPart> initWithTypePageIndexPageTypePageRangeStartNotePointerUniqueID(
        VXDocumentPartType type, uint64_t pageIndex, int32_t pageType, uint64_t pageRangeStart,
        VXNotePointer notePointer, const QString& uniqueID);
    static pf::Ref<VXDocumentPart> mainColumnPart();
    static pf::Ref<VXDocumentPart> documentPartWithNotePointer(VXNotePointer pointer);
    static pf::Ref<VXDocumentPart> documentPartWithNoteSymbolPointer(VXNotePointer pointer);
    static pf::Ref<VXDocumentPart> documentPartWithHeaderAtPageIndexPageTypeRangeStart(uint64_t pageIndex,
                                                                                       int32_t pageType,
                                                                                       uint64_t rangeStart);
    static pf::Ref<VXDocumentPart> documentPartWithFooterAtPageIndexPageTypeRangeStart(uint64_t pageIndex,
                                                                                       int32_t pageType,
                                                                                       uint64_t rangeStart);
    // Hooters of a page range by index: 0 first-page header, 1 first-page
    // footer, 2 odd header, 3 odd footer, 4 even header, 5 even footer; any
    // other index gives the first-page header.
    static pf::Ref<VXDocumentPart> documentPartWithHooterTypeIndexPageRangeStart(int32_t hooterTypeIndex,
                                                                                 uint64_t pageRangeStart);
    static pf::Ref<VXDocumentPart> documentPartWithFloatingElementAtPageRangeStartFloatingElementID(
        uint64_t pageRangeStart, const QString& floatingElementID);
    // The part a dictionary form describes. Runtime identifiers are never
    // stored: a note or note-symbol part reads back with runtime ID 0 and its
    // location hint, and equals another such part only when both hints name
    // the same place.
    static pf::Ref<VXDocumentPart> documentPartWithEncodedDictionary(const pf::Dictionary* dictionary);

    pf::Ref<VXDocumentPart> documentPartByChangingPageRangeStart(uint64_t pageRangeStart) const;

    VXDocumentPartType type() const { return type_; }
    int32_t pageType() const { return pageType_; }
    uint64_t pageIndex() const { return pageIndex_; }
    uint64_t pageRangeStart() const { return pageRangeStart_; }
    const QString& uniqueID() const { return uniqueID_; }
    VXNotePointer notePointer() const { return notePointer_; }
    bool isMainColumn() const { return type_ == kDP_MainColumn; }
    bool isHooterType() const { return type_ == kDP_Header || type_ == kDP_Footer; }
    bool isNoteType() const { return type_ == kDP_Note || type_ == kDP_NoteSymbol; }
    int32_t hooterTypeIndex() const;

    // Overwrites the cached note location in place.
    void skankySetNoteTextLocationHint(VXTextLocation location) { notePointer_.cache_noteTextLocation = location; }

    bool isEqualToDocumentPart(const VXDocumentPart* other) const;
    pf::Ref<pf::Dictionary> encodableDictionaryRepresentation() const;

    static QString stringFromDocumentPartType(VXDocumentPartType type);
    static VXDocumentPartType documentPartTypeFromString(const QString& string);
    static QString stringFromPageType(int32_t pageType);
    static int32_t pageTypeFromString(const QString& string);

    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    // A new part with equal fields (the identification shared).
    pf::Ref<pf::Object> copy() const override;
    const char* className() const override { return "VXDocumentPart"; }
    QString description() const override;

private:
    VXDocumentPartType type_;
    int32_t pageType_;
    uint64_t pageIndex_;
    uint64_t pageRangeStart_;
    QString uniqueID_;   // null for every part but a floating element
    VXNotePointer notePointer_;
};

// What layout offers the text model to find the note a note part names in a
// main text. Layout registers its finder at start-up; until then no note is
// found.
class VXDocumentPartNoteFinder {
public:
    virtual ~VXDocumentPartNoteFinder() = default;
    // The note (standing on U+F600) the part names in the main text, or none.
    virtual pf::Object* noteObjectWithDocumentPart(const pf::AttributedString* mainText, VXDocumentPart* part) = 0;

    static VXDocumentPartNoteFinder* registeredFinder();
    static void registerFinder(VXDocumentPartNoteFinder* finder);
    // What programs install, and what a document activates for its own work on
    // this thread (the document's services; see VXServiceSlot).
    using Slot = VXServiceSlot<VXDocumentPartNoteFinder*, VXDocumentPartNoteFinder>;
    static Slot& slot();
};
