/*
 * Resolves a text location against a root text: it picks the text that holds the location, the
 * root's or a table cell's, then the attributes at the enclosing offset, then the inline object
 * found among them, and last the text inside that object. The lookups build on one another in that
 * order, so a miss at an early step comes back as null from the later ones. Nothing is kept
 * between calls. The last two functions turn a location into a dictionary and back, and have to
 * agree on its keys.
 */
#include "text/locations/VXTextLocationAccess.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXTextView.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {

// The operation is passed in so that the log names the accessor that was called, not the helper
// that found the mismatch.
void logBadLocationType(const char* operation, VXTextLocation location)
{
    VXLog_imp(1, "%s: bad location type (%@)", operation, VXTextLocationDescription(location));
}

pf::Object* valueAtTextLocation(const pf::AttributedString* root, VXTextLocation location, const QString& key)
{
    // The offset inside the inline plays no part here: locations at inner offsets 0 and 9 of one
    // citation read the same attributes and give the same object.
    pf::Dictionary* attributes = attributesAtTextLocation(root, location);
    return attributes ? attributes->objectForKey(key) : nullptr;
}

pf::Object* inlineOfType(const pf::AttributedString* root, VXTextLocation location, VXInlineLocationType type,
                         const QString& key, const char* operation)
{
    // The type is checked before the lookup because the attribute can be present for a plain
    // location too: one standing on a hyperlinked character is refused here instead of answering
    // the link.
    if (location.inlineLocationType != type) {
        logBadLocationType(operation, location);
        return nullptr;
    }
    return valueAtTextLocation(root, location, key);
}

// The text inside the object at an inline location (types 1, 2, 3, 6, 14).
pf::Ref<pf::AttributedString> innerText(const pf::AttributedString* root, VXTextLocation location)
{
    pf::Dictionary* attributes = attributesAtTextLocation(root, location);
    if (!attributes)
        return nullptr;
    switch (location.inlineLocationType) {
    // The attributes alone do not settle which annotation is meant; the location's annotationID
    // does.
    case kILT_Annotation:
        if (auto* annotation = pf::as<VXAnnotationInterface>(annotationWithID(attributes, location.annotationID)))
            return pf::Ref<pf::AttributedString>(annotation->content());
        return nullptr;
    case kILT_Autotitle:
        if (auto* autotitle = pf::as<VXAutotitleInterface>(attributes->objectForKey(kInlineAutotitleKey)))
            return autotitle->attributedTitle();
        return nullptr;
    case kILT_Citation:
    case kILT_Hyperlink: {
        const QString& key = location.inlineLocationType == kILT_Citation ? kInlineExternalCitationKey : kHyperlinkKey;
        if (auto* rendered = pf::as<VXRenderedInlineInterface>(attributes->objectForKey(key)))
            return rendered->renderedString();
        return nullptr;
    }
    case kILT_TextBox:
        if (auto* box = pf::as<VXTextBoxInterface>(attributes->objectForKey(kInlineElementObjectKey)))
            return pf::Ref<pf::AttributedString>(box->text());
        return nullptr;
    // Other types, kILT_Table among them, have no inner text to give.
    // attributedStringAtTextLocation logs this null, and validTextLocation then answers false.
    default:
        return nullptr;
    }
}

} // namespace

pf::AttributedString* attributedStringEnclosingTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    // The caller's own root comes back, not a copy, and without its const, so a change made
    // through the result changes the root.
    if (!location.inTableCell)
        return const_cast<pf::AttributedString*>(root);
    auto* cell = pf::as<VXTableCellInterface>(tableCellAtTextLocation(root, location));
    return cell ? cell->contents() : nullptr;
}

pf::Dictionary* attributesAtTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    pf::AttributedString* text = attributedStringEnclosingTextLocation(root, location);
    // This is the enclosing offset, not the fine one. For cell 2, offset 7 in the cell and offset
    // 3 in an inline, the attributes come from index 7 of the cell's text, where the inline
    // stands.
    const uint64_t offset = location.inTableCell ? location.locationInTable.offsetInCell : location.rootOffset;
    // An offset equal to the length is already past the last character, so a caret at the end of
    // the text has no attributes.
    if (!text || offset >= text->length())
        return nullptr;
    return text->attributesAtIndex(offset, nullptr);
}

pf::Object* tableAtTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    if (!VXTextLocationIsTable(location)) {
        logBadLocationType("-[NSAttributedString(VXTextLocation) tableAtTextLocation:]", location);
        return nullptr;
    }
    if (!root || location.rootOffset >= root->length())
        return nullptr;
    // The root is read directly. Going through attributesAtTextLocation would, for a location in a
    // cell, ask for the cell's text, which asks for the table again, and the calls would never
    // end.
    return root->attributeAtIndex(kInlineTableRowGroupKey, location.rootOffset, nullptr);
}

pf::Object* tableCellAtTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    // This test is narrower than the one in tableAtTextLocation: a type-15 location outside a cell
    // has a table there but no cell here.
    if (!location.inTableCell && location.inlineLocationType != kILT_Table) {
        logBadLocationType("-[NSAttributedString(VXTextLocation) tableCellAtTextLocation:]", location);
        return nullptr;
    }
    auto* rowGroup = pf::as<VXTableRowGroupInterface>(tableAtTextLocation(root, location));
    const uint64_t index = VXTextLocationGetCellIndex(location);
    if (!rowGroup || index >= rowGroup->cellCount())
        return nullptr;
    // The row group hands out cells by interface, so a dynamic cast is needed to reach the
    // pf::Object side; attributedStringEnclosingTextLocation casts back to the interface to read
    // the contents.
    return dynamic_cast<pf::Object*>(rowGroup->cellAtIndex(index));
}

pf::Object* noteAtTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    // Unlike the typed accessors below, this one does not look at the inline type, so a plain
    // location on the note's placeholder finds the note as well.
    return valueAtTextLocation(root, location, kInlineNoteKey);
}

pf::Object* citationAtTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    return inlineOfType(root, location, kILT_Citation, kInlineExternalCitationKey,
                        "-[NSAttributedString(VXTextLocation) citationAtTextLocation:]");
}

pf::Object* hyperlinkAtTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    return inlineOfType(root, location, kILT_Hyperlink, kHyperlinkKey,
                        "-[NSAttributedString(VXTextLocation) hyperlinkAtTextLocation:]");
}

pf::Object* textBoxAtTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    return inlineOfType(root, location, kILT_TextBox, kInlineElementObjectKey,
                        "-[NSAttributedString(VXTextLocation) textBoxAtTextLocation:]");
}

pf::Object* autotitleAtTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    return inlineOfType(root, location, kILT_Autotitle, kInlineAutotitleKey,
                        "-[NSAttributedString(VXTextLocation) autotitleAtTextLocation:]");
}

pf::Object* inlineAtTextLocationMarker(const pf::AttributedString* root, VXTextLocation location, pf::Object** marker)
{
    pf::Dictionary* attributes = attributesAtTextLocation(root, location);
    // The marker is written before the early return, so a caller that passes a pointer gets null
    // in it, not an old value, when there are no attributes.
    if (marker)
        *marker = attributes ? attributes->objectForKey(kMarkerKey) : nullptr;
    if (!attributes)
        return nullptr;
    if (location.inlineLocationType == kILT_Annotation)
        return annotationWithID(attributes, location.annotationID);
    // A type without an attribute key gives an empty optional, and the answer is null without a
    // log entry.
    std::optional<QString> key = VXInlineLocationTypeAttributeKey(location.inlineLocationType);
    return key ? attributes->objectForKey(*key) : nullptr;
}

pf::Object* inlineAtTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    return inlineAtTextLocationMarker(root, location, nullptr);
}

pf::Ref<pf::AttributedString> attributedStringAtTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    // A plain location counts in its enclosing text. A null from this branch is not logged, while
    // one from an inline location is.
    if (location.inlineLocationType == kILT_None)
        return pf::Ref<pf::AttributedString>(attributedStringEnclosingTextLocation(root, location));
    pf::Ref<pf::AttributedString> text = innerText(root, location);
    if (!text)
        VXLog_imp(1, "attributedStringAtTextLocation return nil!");
    return text;
}

pf::Ref<pf::AttributedString> attributedSubstringFromTextLocationRange(const pf::AttributedString* root,
                                                                       VXTextLocationRange range)
{
    pf::Ref<pf::AttributedString> text = attributedStringAtTextLocation(root, range.location);
    const pf::Range r = VXTextLocationRangeGetRange(range);
    // The length is compared with what remains after the start, since adding start and length
    // could wrap round. In a text of 10, start 8 with length 3 fails because 3 > 2; start 10 with
    // length 0 passes and gives an empty string.
    if (!text || r.location > text->length() || r.length > text->length() - r.location)
        return nullptr;
    return text->attributedSubstringFromRange(r);
}

QString stringAtTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    pf::Ref<pf::AttributedString> text = attributedStringAtTextLocation(root, location);
    return text ? text->string() : QString();
}

char16_t characterAtTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    const pf::AttributedString* text = location.inTableCell ? attributedStringEnclosingTextLocation(root, location) : root;
    const uint64_t offset = location.inTableCell ? VXTextLocationGetFineOffset(location) : location.rootOffset;
    if (!text || offset >= text->length())
        return 0;
    return VXTextView(*text).at(offset);
}

bool validTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    // The root offset is tested for every kind of location, because for cells and inlines it holds
    // the place of the table character or the placeholder, which must exist too.
    if (!root || VXTextLocationNotFound(location) || location.rootOffset >= root->length())
        return false;
    pf::Ref<pf::AttributedString> text(const_cast<pf::AttributedString*>(root));
    if (location.inTableCell) {
        auto* rowGroup = pf::as<VXTableRowGroupInterface>(tableAtTextLocation(root, location));
        if (!rowGroup || location.locationInTable.cellIndex >= rowGroup->cellCount())
            return false;
        text = rowGroup->cellAtIndex(location.locationInTable.cellIndex)->contents();
    }
    if (VXTextLocationIsInlineLocation(location)) {
        const uint64_t enclosing = location.inTableCell ? location.locationInTable.offsetInCell : location.rootOffset;
        // Without this test attributedStringAtTextLocation would also end in null for an offset
        // past the text, but it would log an error, and asking whether a location is valid should
        // stay quiet in that case.
        if (!text || enclosing >= text->length())
            return false;
        text = attributedStringAtTextLocation(root, location);
    }
    const uint64_t length = text ? text->length() : 0;
    // With an inner text of 4 characters, offsets 0 to 3 are valid and 4 is not. A missing text
    // counts as length 0, so no offset passes.
    return VXTextLocationGetFineOffset(location) < length;
}

namespace {

// Writer and reader share these keys. A key that is not found reads as 0, as a location outside a
// cell or as a plain one, so renaming one changes how stored locations are read without any error.
const QString kRootOffset = QStringLiteral("root-offset");
const QString kCellIndex = QStringLiteral("cell-index");
const QString kOffsetInCell = QStringLiteral("offset-in-cell");
const QString kInlineLocationType = QStringLiteral("inline-location-type");
const QString kOffsetInInline = QStringLiteral("offset-in-inline");

// A missing key and a value that is not a number both give 0, so callers that must tell absence
// from zero look the key up themselves.
uint64_t storedNumber(const pf::Dictionary* d, const QString& key)
{
    auto* number = pf::as<pf::Number>(d->objectForKey(key));
    return number ? number->unsignedLongLongValue() : 0;
}

} // namespace

pf::Ref<pf::Dictionary> encodableDictionaryRepresentationForTextLocation(VXTextLocation location)
{
    if (location.inlineLocationType == kILT_Annotation) {
        VXLog_imp(1, "%s, can't encode annotation locations, converting to non inline",
                  "+[NSDictionary(VXTextLocation) encodableDictionaryRepresentationForTextLocation:]");
        // The parameter is a copy, so the caller's location keeps its type. With the type cleared,
        // the offset in the annotation is not written either: root offset 12 with inner offset 3
        // is stored as plain 12.
        location.inlineLocationType = kILT_None;
    }
    auto d = pf::MutableDictionary::create();
    d->setObjectForKey(pf::numUnsigned(location.rootOffset), kRootOffset);
    // The cell index is written even when it is 0, because textLocationValue takes the presence of
    // this key as the sign of a cell.
    if (location.inTableCell) {
        d->setObjectForKey(pf::numUnsigned(location.locationInTable.cellIndex), kCellIndex);
        d->setObjectForKey(pf::numUnsigned(location.locationInTable.offsetInCell), kOffsetInCell);
    }
    if (location.inlineLocationType != kILT_None) {
        d->setObjectForKey(pf::str(stringFromInlineLocationType(location.inlineLocationType)), kInlineLocationType);
        d->setObjectForKey(pf::numUnsigned(location.offsetInInline), kOffsetInInline);
    }
    return d;
}

VXTextLocation textLocationValue(const pf::Dictionary* dictionary)
{
    // No dictionary means the start of the root text, not the not-found location.
    if (!dictionary)
        return VXTextLocationMakePlain(0);
    VXTextLocation location = VXTextLocationMakePlain(storedNumber(dictionary, kRootOffset));
    if (dictionary->objectForKey(kCellIndex)) {
        location.inTableCell = true;
        location.locationInTable = {storedNumber(dictionary, kCellIndex), storedNumber(dictionary, kOffsetInCell)};
    }
    // The inner offset is read only together with a type; without one it would have no inline to
    // count in.
    if (pf::Object* type = dictionary->objectForKey(kInlineLocationType)) {
        location.inlineLocationType = inlineLocationTypeValue(pf::stringValue(type));
        location.offsetInInline = storedNumber(dictionary, kOffsetInInline);
    }
    return location;
}
