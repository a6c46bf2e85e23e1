/*
 * Describes which part of a document a position belongs to: the main column, a header or footer, a
 * note, a note symbol or a floating element. The factories fill one common set of fields and put
 * fixed values in those their type does not use; equality, hashing, storing and describing then
 * switch on the type to pick the fields that count. The methods here do not change a part once
 * built: a different page-range start means a new object. A part read back from its dictionary has
 * lost its runtime identifier, which is why notes have two ways of being equal. The note finder at
 * the end is separate and kept in one shared slot.
 */
#include "text/parts/VXDocumentPart.h"

#include "foundation/logging/VXLog.h"
#include "text/locations/VXTextLocationAccess.h"

#include "pf/Format.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <array>

VXNotePointer VXNotePointerMake(uint64_t runtimeID, VXTextLocation location)
{
    return {runtimeID, location};
}

// Identifier 0 stands for none, and isEqualToDocumentPart relies on that meaning.
VXNotePointer VXNotePointerMakeEmpty()
{
    return {0, VXTextLocationMakePlain(pf::NotFound)};
}

namespace {

// The order is tied to the enum: a type's string is at its value minus 1, so type 1 is
// "main-column" and type 6 "floating-element". Moving an entry changes the meaning of stored
// parts.
constexpr std::array<const char*, 6> kTypeStrings = {"main-column", "header", "footer",
                                                     "note", "note-symbol", "floating-element"};
// Indexed by the page type itself: 0 is first, 1 odd, 2 even.
constexpr std::array<const char*, 3> kPageTypeStrings = {"first", "odd", "even"};

const QString kType = QStringLiteral("type");
const QString kPageIndex = QStringLiteral("page-index");
const QString kPageType = QStringLiteral("page-type");
const QString kPageRangeStart = QStringLiteral("page-range-start");
const QString kNoteTextLocation = QStringLiteral("note-text-location");
const QString kFloatingElementUniqueID = QStringLiteral("floating-element-unique-id");

// A missing or non-numeric entry reads as 0, so a header stored without a page-range start gets 0
// and not pf::NotFound.
uint64_t partNumber(const pf::Dictionary* d, const QString& key)
{
    auto* number = pf::as<pf::Number>(d->objectForKey(key));
    return number ? number->unsignedLongLongValue() : 0;
}

} // namespace

// Values are taken as given, without a range check; stringFromPageType and
// stringFromDocumentPartType bring odd values into range when text is made.
VXDocumentPart::VXDocumentPart(VXDocumentPartType type, uint64_t pageIndex, int32_t pageType, uint64_t pageRangeStart,
                               VXNotePointer notePointer, QString uniqueID)
    : type_(type), pageType_(pageType), pageIndex_(pageIndex), pageRangeStart_(pageRangeStart),
      uniqueID_(std::move(uniqueID)), notePointer_(notePointer)
{
}

pf::Ref<VXDocumentPart> VXDocumentPart::initWithTypePageIndexPageTypePageRangeStartNotePointerUniqueID(
    VXDocumentPartType type, uint64_t pageIndex, int32_t pageType, uint64_t pageRangeStart, VXNotePointer notePointer,
    const QString& uniqueID)
{
    return pf::make<VXDocumentPart>(type, pageIndex, pageType, pageRangeStart, notePointer, uniqueID);
}

// Page index 0, page type 1 and the not-found range start are fillers that are neither compared
// nor stored for this type. A new object is made on every call, so main columns must be compared
// with isEqual and not by pointer.
pf::Ref<VXDocumentPart> VXDocumentPart::mainColumnPart()
{
    return pf::make<VXDocumentPart>(kDP_MainColumn, 0, 1, pf::NotFound, VXNotePointerMakeEmpty(), QString());
}

// The pointer alone identifies the note; the page fields hold the same fillers as in the main
// column.
pf::Ref<VXDocumentPart> VXDocumentPart::documentPartWithNotePointer(VXNotePointer pointer)
{
    return pf::make<VXDocumentPart>(kDP_Note, 0, 1, pf::NotFound, pointer, QString());
}

pf::Ref<VXDocumentPart> VXDocumentPart::documentPartWithNoteSymbolPointer(VXNotePointer pointer)
{
    return pf::make<VXDocumentPart>(kDP_NoteSymbol, 0, 1, pf::NotFound, pointer, QString());
}

pf::Ref<VXDocumentPart> VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(uint64_t pageIndex,
                                                                                           int32_t pageType,
                                                                                           uint64_t rangeStart)
{
    return pf::make<VXDocumentPart>(kDP_Header, pageIndex, pageType, rangeStart, VXNotePointerMakeEmpty(), QString());
}

pf::Ref<VXDocumentPart> VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(uint64_t pageIndex,
                                                                                           int32_t pageType,
                                                                                           uint64_t rangeStart)
{
    return pf::make<VXDocumentPart>(kDP_Footer, pageIndex, pageType, rangeStart, VXNotePointerMakeEmpty(), QString());
}

pf::Ref<VXDocumentPart> VXDocumentPart::documentPartWithHooterTypeIndexPageRangeStart(int32_t hooterTypeIndex,
                                                                                     uint64_t pageRangeStart)
{
    // An index outside 0 to 5 falls back to 0, the header of the first page.
    if (hooterTypeIndex < 0 || hooterTypeIndex > 5)
        hooterTypeIndex = 0;
    // Even indexes are headers and odd ones footers, in pairs per page type: 0 and 1 for first, 2
    // and 3 for odd, 4 and 5 for even. Index 5 gives 5 / 2 = 2 and remainder 1, the footer of even
    // pages. hooterTypeIndex() goes the other way.
    const int32_t pageType = hooterTypeIndex / 2;
    if (hooterTypeIndex % 2 == 0)
        return documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, pageType, pageRangeStart);
    return documentPartWithFooterAtPageIndexPageTypeRangeStart(0, pageType, pageRangeStart);
}

// The page index and page type are fillers here; the range start and the identifier tell floating
// elements apart.
pf::Ref<VXDocumentPart> VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(
    uint64_t pageRangeStart, const QString& floatingElementID)
{
    return pf::make<VXDocumentPart>(kDP_FloatingElement, 0, 1, pageRangeStart, VXNotePointerMakeEmpty(),
                                    floatingElementID);
}

pf::Ref<VXDocumentPart> VXDocumentPart::documentPartWithEncodedDictionary(const pf::Dictionary* d)
{
    if (!d)
        return mainColumnPart();
    // A type string that is not known turns into the main column, so reading gives a part even for
    // a damaged dictionary.
    switch (documentPartTypeFromString(pf::stringValue(d->objectForKey(kType)))) {
    case kDP_Header:
    case kDP_Footer: {
        const uint64_t pageIndex = partNumber(d, kPageIndex);
        const int32_t pageType = pageTypeFromString(pf::stringValue(d->objectForKey(kPageType)));
        const uint64_t rangeStart = partNumber(d, kPageRangeStart);
        if (documentPartTypeFromString(pf::stringValue(d->objectForKey(kType))) == kDP_Header)
            return documentPartWithHeaderAtPageIndexPageTypeRangeStart(pageIndex, pageType, rangeStart);
        return documentPartWithFooterAtPageIndexPageTypeRangeStart(pageIndex, pageType, rangeStart);
    }
    case kDP_Note:
    case kDP_NoteSymbol: {
        auto* stored = pf::as<pf::Dictionary>(d->objectForKey(kNoteTextLocation));
        // Without a stored location the note points at root offset 0, which is an ordinary
        // position and not the not-found one.
        const VXTextLocation location = stored ? textLocationValue(stored) : VXTextLocation{};
        // Identifier 0 makes isEqualToDocumentPart compare by the location just read, provided the
        // other part has no identifier either.
        const VXNotePointer pointer = VXNotePointerMake(0, location);
        if (documentPartTypeFromString(pf::stringValue(d->objectForKey(kType))) == kDP_NoteSymbol)
            return documentPartWithNoteSymbolPointer(pointer);
        return documentPartWithNotePointer(pointer);
    }
    case kDP_FloatingElement:
        return documentPartWithFloatingElementAtPageRangeStartFloatingElementID(
            partNumber(d, kPageRangeStart), pf::stringValue(d->objectForKey(kFloatingElementUniqueID)));
    default:
        return mainColumnPart();
    }
}

// A new part is returned because the range start feeds hash() for headers, footers and floating
// elements: changing it in place would leave a part lost in any hashed container that holds it.
pf::Ref<VXDocumentPart> VXDocumentPart::documentPartByChangingPageRangeStart(uint64_t pageRangeStart) const
{
    return pf::make<VXDocumentPart>(type_, pageIndex_, pageType_, pageRangeStart, notePointer_, uniqueID_);
}

int32_t VXDocumentPart::hooterTypeIndex() const
{
    int32_t index = 0;
    switch (pageType_) {
    case 1: index = 2; break;
    case 2: index = 4; break;
    default: index = 0; break;
    }
    // Footers sit one above the header of the same page type: an even footer is 4 + 1 = 5. The
    // result has meaning for headers and footers; other types also land in the footer branch.
    return type_ == kDP_Header ? index : index + 1;
}

bool VXDocumentPart::isEqualToDocumentPart(const VXDocumentPart* other) const
{
    // The type comes first, so a note and the symbol of that same note are different parts
    // although they share a pointer.
    if (!other || type_ != other->type())
        return false;
    switch (type_) {
    case kDP_Header:
    case kDP_Footer:
        // The page index counts as well: two odd headers with the same range start but page
        // indexes 0 and 3 are not equal.
        return pageIndex_ == other->pageIndex_ && pageType_ == other->pageType_ && pageRangeStart_ == other->pageRangeStart_;
    case kDP_NoteSymbol:
        // The log entry does not alter the answer; note symbols are compared by the same rule as
        // notes.
        VXLog_imp(1, "isEqualToDocumentPart called with kDP_NoteSymbol");
        [[fallthrough]];
    case kDP_Note:
        // Runtime identifiers are never stored: parts read back have none yet,
        // and are the same note only when they point at the same placeholder.
        if (notePointer_.runtimeID == 0 || other->notePointer_.runtimeID == 0)
            return notePointer_.runtimeID == other->notePointer_.runtimeID
                   && VXTextLocationsEqual(notePointer_.cache_noteTextLocation, other->notePointer_.cache_noteTextLocation);
        // Both identifiers are set here and decide alone: two parts with 5 are equal even if their
        // cached locations differ. One with 5 and one with 0 were already found unequal above,
        // whatever their locations.
        return notePointer_.runtimeID == other->notePointer_.runtimeID;
    case kDP_FloatingElement:
        // A part without identification equals no part.
        return pageRangeStart_ == other->pageRangeStart_ && !uniqueID_.isNull() && uniqueID_ == other->uniqueID_;
    // Main columns have nothing further to tell them apart.
    default:
        return true;
    }
}

pf::Ref<pf::Dictionary> VXDocumentPart::encodableDictionaryRepresentation() const
{
    auto d = pf::MutableDictionary::create();
    // The type is written for every part, since documentPartWithEncodedDictionary uses it to
    // choose which other keys to read.
    d->setObjectForKey(pf::str(stringFromDocumentPartType(type_)), kType);
    switch (type_) {
    case kDP_Header:
    case kDP_Footer:
        d->setObjectForKey(pf::numUnsigned(pageIndex_), kPageIndex);
        // Stored as a word and not a number; a page type outside 0 to 2 is written as "first" and
        // so reads back as 0.
        d->setObjectForKey(pf::str(stringFromPageType(pageType_)), kPageType);
        d->setObjectForKey(pf::numUnsigned(pageRangeStart_), kPageRangeStart);
        break;
    case kDP_Note:
    case kDP_NoteSymbol:
        // The location is all that is stored of the pointer. One inside an annotation is reduced
        // to a plain location on the way, so it does not read back the same.
        d->setObjectForKey(encodableDictionaryRepresentationForTextLocation(notePointer_.cache_noteTextLocation),
                           kNoteTextLocation);
        break;
    case kDP_FloatingElement:
        d->setObjectForKey(pf::numUnsigned(pageRangeStart_), kPageRangeStart);
        // The key is left out for a null identifier, the same test by which equality decides that
        // a part has no identification.
        if (!uniqueID_.isNull())
            d->setObjectForKey(pf::str(uniqueID_), kFloatingElementUniqueID);
        break;
    default:
        break;
    }
    return d;
}

QString VXDocumentPart::stringFromDocumentPartType(VXDocumentPartType type)
{
    // This also guards the index below: a type of 0 would otherwise become size_t(-1) and read far
    // outside the array. The main column, 1, takes this branch too and is simply set to itself.
    if (type < kDP_Header || type > kDP_FloatingElement)
        type = kDP_MainColumn;
    return QString::fromLatin1(kTypeStrings[size_t(type - 1)]);
}

// The match is exact and case-sensitive, and the index plus 1 undoes the minus 1 of
// stringFromDocumentPartType.
VXDocumentPartType VXDocumentPart::documentPartTypeFromString(const QString& string)
{
    for (size_t i = 0; i < kTypeStrings.size(); ++i)
        if (string == QLatin1String(kTypeStrings[i]))
            return VXDocumentPartType(i + 1);
    return kDP_MainColumn;
}

QString VXDocumentPart::stringFromPageType(int32_t pageType)
{
    if (pageType != 1 && pageType != 2)
        pageType = 0;
    return QString::fromLatin1(kPageTypeStrings[size_t(pageType)]);
}

int32_t VXDocumentPart::pageTypeFromString(const QString& string)
{
    for (size_t i = 0; i < kPageTypeStrings.size(); ++i)
        if (string == QLatin1String(kPageTypeStrings[i]))
            return int32_t(i);
    // An unknown word reads as odd, the value the factories use as filler, while an unknown number
    // is written as "first".
    return 1;
}

bool VXDocumentPart::isEqual(const pf::Object* other) const
{
    // The cast gives null for a null argument as well as for an object of another class, and both
    // compare as unequal.
    auto* part = dynamic_cast<const VXDocumentPart*>(other);
    return part && isEqualToDocumentPart(part);
}

size_t VXDocumentPart::hash() const
{
    // Only what every equal pair shares: the type, and for hooters and
    // floating elements the page-range start.
    size_t h = std::hash<int32_t>()(type_);
    if (type_ == kDP_Header || type_ == kDP_Footer || type_ == kDP_FloatingElement)
        h = pf::hashCombine(h, std::hash<uint64_t>()(pageRangeStart_));
    // The cached location stays out, because notes with the same identifier are equal even where
    // it differs. Notes read back all have identifier 0 and so share one hash per type; equality
    // separates them.
    if (type_ == kDP_Note || type_ == kDP_NoteSymbol)
        h = pf::hashCombine(h, std::hash<uint64_t>()(notePointer_.runtimeID));
    return h;
}

// The runtime identifier is carried over, unlike in a round trip through the dictionary.
pf::Ref<pf::Object> VXDocumentPart::copy() const
{
    return pf::make<VXDocumentPart>(type_, pageIndex_, pageType_, pageRangeStart_, notePointer_, uniqueID_);
}

QString VXDocumentPart::description() const
{
    const QString type = stringFromDocumentPartType(type_);
    switch (type_) {
    case kDP_Header:
    case kDP_Footer:
        // The range start is printed before the page index: an odd header with range start 4 and
        // page index 0 reads "header (4, 0, odd)".
        return pf::stringWithFormat("%@ %@", type,
                                    pf::stringWithFormat("(%lu, %lu, %@)", pageRangeStart_, pageIndex_,
                                                         stringFromPageType(pageType_)));
    case kDP_Note:
        return pf::stringWithFormat("%@ %@", type, pf::stringWithFormat("(%lu)", notePointer_.runtimeID));
    case kDP_FloatingElement:
        return pf::stringWithFormat("%@ %@", type, pf::stringWithFormat("(%lu, %@)", pageRangeStart_, uniqueID_));
    // Note symbols end up here as well and show their type without an identifier.
    default:
        return pf::stringWithFormat("%@", type);
    }
}

VXDocumentPartNoteFinder::Slot& VXDocumentPartNoteFinder::slot()
{
    // Being local to the function, the slot is built on first use, so a finder can be registered
    // during static initialization in another source file without depending on the order. Both
    // functions below go through this one object.
    static Slot installedAndActive;
    return installedAndActive;
}

VXDocumentPartNoteFinder* VXDocumentPartNoteFinder::registeredFinder()
{
    return slot().current();
}

void VXDocumentPartNoteFinder::registerFinder(VXDocumentPartNoteFinder* finder)
{
    slot().install(finder);
}
