/*
 * Walks a document one segment at a time, through its main text and the texts nested in it.
 * nextSegmentWithLocationSkipAnnotations drives the loop: it scans the current text, returns any
 * plain text lying before the next start, digs into what starts right at the position, and steps
 * outwards when a text or element is used up. The step hands a skip level to the next scan within
 * the same call, saying what was already visited at that offset; without it the walk would enter
 * the same header again and again. No position is kept between calls, so callers continue from the
 * last segment's end.
 */
#include "structure-operations/navigation/VXSegmentNavigation.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXCharacterSet.h"
#include "structures/ranges/VXDocumentTextRangeAccess.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXGraphicObject.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/notes/VXNote.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "text/ranges/VXQuantizing.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "text/vocabulary/VXTextView.h"
#include "unicode/database/VXUDB.h"

#include "pf/Number.h"

namespace {

constexpr const char* kSegmentDigOperation =
    "-[NSAttributedString(VXEditAttributedStringAdditions) digIntoSegmentType:atLocation:]";

bool navigationSegmentFlag(const pf::Dictionary* attributes, const QString& key)
{
    auto* number = pf::as<pf::Number>(resolvePageAttribute(attributes, key));
    return number && number->boolValue();
}

// A page range starts at offset 0 or right after a page style break, and only where the text
// carries a page style, so the scan reports no headers or floating elements in a text without that
// attribute. In "ab", a break and "cd", offsets 0 and 3 qualify if both carry the style.
bool navigationIsPageRangeStart(const pf::AttributedString* text, uint64_t offset)
{
    if (offset >= text->length() || !text->attributeAtIndex(kPageStyleKey, offset, nullptr))
        return false;
    return offset == 0 || VXUDB_IsPageStyleBreak(text->characterAtIndex(offset - 1).unicode());
}

// The container's order is the order of the walk: the dig enters the front element, and the step
// takes the one after the current. An offset past the end, or one without a container, gives an
// empty list.
std::vector<pf::Ref<VXFloatingElement>> navigationFloatingElementsAt(const pf::AttributedString* text, uint64_t offset)
{
    if (offset >= text->length())
        return {};
    auto* container = pf::as<VXFloatingElementsContainer>(text->attributeAtIndex(kFloatingElementsKey, offset, nullptr));
    return container ? container->allElements() : std::vector<pf::Ref<VXFloatingElement>>{};
}

// The start of a floating element's part: inside its text when it is a
// text box, else the element itself.
pf::Ref<VXDocumentTextRange> navigationFloatingElementStart(uint64_t pageRangeStart, const VXFloatingElement* element)
{
    auto location = VXDocumentTextRange::documentTextRangeWithDocumentPart(
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(pageRangeStart,
                                                                                        element->identification()));
    if (pf::as<VXTextBox>(element->graphicObject()))
        return location->locationByMakingInline(kILT_TextBox);
    return location;
}

const VXCharacterSet& navigationSegmentStartCharacters()
{
    static const VXCharacterSet set{VXTableRowGroupCharacter, VXNoteCharacter,        VXAutotitleCharacter,
                                    VXCitationCharacter,      VXHyperlinkCharacter,   VXDateCharacter,
                                    VXReferenceCharacter,     VXInlineElementCharacter, VXBookmarkCharacter,
                                    VXIndexMarkCharacter,     VXStoryPointCharacter,  VXPageStyleBreakCharacter};
    return set;
}

// A previous identifier of 0 asks for the first comment at the offset; the current comment's
// identifier asks for the one after it at the same anchor. Past the end of the text the range is
// left as the caller set it.
pf::Object* navigationNextAnnotation(const pf::AttributedString* text, uint64_t offset, uint64_t previousID, pf::Range* range)
{
    if (offset >= text->length())
        return nullptr;
    return nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(text, offset, previousID, false, range);
}

uint64_t navigationAnnotationIdentifier(pf::Object* annotation)
{
    auto* comment = pf::as<VXAnnotationInterface>(annotation);
    return comment ? comment->annotationID() : 0;
}

// The text box test comes first, so a text box that also has a wrap type is still entered as text.
// For other graphics a missing wrap type counts the same as 0.
VXInlineLocationType navigationGraphicObjectInlineType(const pf::Object* object)
{
    if (pf::as<VXTextBox>(object))
        return kILT_TextBox;
    auto* graphic = pf::as<VXGraphicObject>(object);
    return graphic && graphic->wrapAroundType() && graphic->wrapAroundType()->value() != 0 ? kILT_WrappableInline
                                                                                          : kILT_InlineElement;
}

// The location moved to an offset of the text it stands in.
pf::Ref<VXDocumentTextRange> navigationSegmentAtOffset(const pf::Ref<VXDocumentTextRange>& location, uint64_t offset)
{
    return location->locationBySettingFineOffset(offset);
}

// Gives nullptr where no row group stands; the callers then treat the cells as finished and move
// on past the table.
VXTableRowGroupInterface* navigationRowGroupAt(const pf::AttributedString* mainText, const VXDocumentTextRange* tableLocation)
{
    pf::Ref<pf::Dictionary> attributes = attributesAtDocumentTextRange(mainText, tableLocation);
    return attributes ? pf::as<VXTableRowGroupInterface>(attributes->objectForKey(kInlineTableRowGroupKey)) : nullptr;
}

// One past the table a plain location stands on.
pf::Ref<VXDocumentTextRange> navigationPastTable(const pf::AttributedString* mainText, const pf::Ref<VXDocumentTextRange>& table)
{
    pf::Ref<pf::AttributedString> text = attributedStringAtDocumentTextRange(mainText, table.get());
    const uint64_t offset = table->fineOffset();
    const pf::Range range = text ? getTableRangeAtOffset(text.get(), offset) : pf::makeRange(pf::NotFound, 0);
    // Without a table range the walk still moves on by one character, so it can't stall here. A
    // table range of (20, 3) continues at 23; with no range, offset 20 continues at 21.
    return navigationSegmentAtOffset(table, range.location == pf::NotFound ? offset + 1 : pf::maxRange(range));
}

pf::Ref<VXDocumentTextRange> navigationStepFromFloatingElement(const pf::AttributedString* mainText, const VXDocumentTextRange* location,
                                                     int32_t* skipLevel)
{
    const uint64_t pageRangeStart = location->documentPart()->pageRangeStart();
    const std::vector<pf::Ref<VXFloatingElement>> elements = navigationFloatingElementsAt(mainText, pageRangeStart);
    const VXFloatingElement* current = floatingElementAtDocumentTextRange(mainText, location);
    // Looks only at elements that have a successor: of three elements, a match at index 1 leads to
    // index 2, while the last one falls through. A current element that isn't in the list falls
    // through too, back to the page-range start with the floating elements marked as visited.
    for (size_t i = 0; current && i + 1 < elements.size(); ++i)
        if (elements[i].get() == current || elements[i]->identification() == current->identification())
            return navigationFloatingElementStart(pageRangeStart, elements[i + 1].get());
    *skipLevel = VXSegmentSkipFloatingElements;
    return VXDocumentTextRange::plainLocation(pageRangeStart);
}

// Handles the end of a text that isn't an inline. The cell test comes before the part tests, so
// that a table inside a note or a header is finished before the note or header itself is left.
pf::Ref<VXDocumentTextRange> navigationStepFromText(const pf::AttributedString* mainText, const VXDocumentTextRange* location,
                                          int32_t* skipLevel)
{
    VXDocumentPart* part = location->documentPart();
    if (location->inTableCell()) {
        pf::Ref<VXDocumentTextRange> table = location->locationBySteppingOutOfTable();
        VXTableRowGroupInterface* rowGroup = navigationRowGroupAt(mainText, table.get());
        // With 6 cells, leaving cell 4 leads to cell 5; leaving cell 5 gives 6, which isn't below
        // the count, so the walk goes on one past the row group's placeholder in the text that
        // holds the table.
        const uint64_t next = location->cellIndex() + 1;
        if (rowGroup && next < rowGroup->cellCount())
            return location->locationBySettingTableCellIndex(next);
        return navigationSegmentAtOffset(table, table->fineOffset() + 1);
    }
    if (part->isNoteType()) {
        const VXTextLocation placeholder = findNoteTextLocationWithDocumentPart(mainText, part);
        // A note whose placeholder can't be found leaves no place to return to, so the walk ends.
        if (VXTextLocationNotFound(placeholder))
            return nullptr;
        // Steps from the placeholder's full text location, not from a bare offset, so a note
        // placed in a table cell leads back into that cell.
        return VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(),
                                                                             VXTextLocationStepCharacters(1, placeholder));
    }
    if (part->isHooterType()) {
        const uint64_t pageRangeStart = part->pageRangeStart();
        const std::array<bool, 6> visible = availableHooterTypesAtOffset(mainText, pageRangeStart);
        // Searches upwards from the current index, so each visible one is entered once. With 2 and
        // 3 visible, 2 leads to 3, and 3 returns to the page-range start, where the skip level
        // lets the scan go on to the floating elements.
        for (int32_t index = part->hooterTypeIndex() + 1; index < 6; ++index)
            if (visible[size_t(index)])
                return VXDocumentTextRange::documentTextRangeWithDocumentPart(
                    VXDocumentPart::documentPartWithHooterTypeIndexPageRangeStart(index, pageRangeStart));
        *skipLevel = VXSegmentSkipHooters;
        return VXDocumentTextRange::plainLocation(pageRangeStart);
    }
    return nullptr;
}

// Several comments can share one anchor, and they are taken in turn by identifier. Once none
// follows, the walk returns to the anchor with VXSegmentSkipAnnotations, so that the scan there
// goes straight to the characters.
pf::Ref<VXDocumentTextRange> navigationStepFromAnnotation(const pf::AttributedString* mainText, const VXDocumentTextRange* location,
                                                int32_t* skipLevel)
{
    pf::Ref<VXDocumentTextRange> out = location->locationBySteppingOutOfInline();
    pf::Ref<pf::AttributedString> text = attributedStringAtDocumentTextRange(mainText, out.get());
    if (pf::Object* next = text ? navigationNextAnnotation(text.get(), out->fineOffset(), location->annotationID(), nullptr) : nullptr)
        return out->locationByMakingAnnotationWithID(navigationAnnotationIdentifier(next));
    *skipLevel = VXSegmentSkipAnnotations;
    return out;
}

// Past the run of the inline a location stands in; a one-character inline
// is its own run.
pf::Ref<VXDocumentTextRange> navigationPastInlineRun(const pf::AttributedString* mainText, const pf::Ref<VXDocumentTextRange>& out)
{
    pf::Ref<pf::AttributedString> text = attributedStringAtDocumentTextRange(mainText, out.get());
    const uint64_t offset = out->fineOffset();
    const pf::Range run = text ? rangeOfVariableLengthInlineAtOffset(text.get(), offset) : pf::makeRange(offset, 0);
    // A run of (10, 4) continues at 14. An empty run would leave the walk at the same offset,
    // hence the step of one.
    return navigationSegmentAtOffset(out, run.length > 0 ? pf::maxRange(run) : offset + 1);
}

} // namespace

VXSegmentType VXSegmentTypeFromCharacter(char16_t c)
{
    switch (c) {
    case VXTableRowGroupCharacter:
        return VXSegmentTypeTable;
    case VXNoteCharacter:
        return VXSegmentTypeNote;
    case VXAutotitleCharacter:
        return VXSegmentTypeAutotitle;
    case VXCitationCharacter:
        return VXSegmentTypeCitation;
    case VXHyperlinkCharacter:
        return VXSegmentTypeHyperlink;
    case VXDateCharacter:
        return VXSegmentTypeDate;
    case VXTableFormulaCharacter:
        return VXSegmentTypeFormula;
    case VXReferenceCharacter:
        return VXSegmentTypeReference;
    case VXInlineElementCharacter:
        return VXSegmentTypeGraphicObject;
    case VXBookmarkCharacter:
        return VXSegmentTypeBookmark;
    case VXIndexMarkCharacter:
        return VXSegmentTypeIndexMark;
    case VXStoryPointCharacter:
        return VXSegmentTypeStoryPoint;
    default:
        VXLog_imp(1, "%s unexpected character %x", "VXSegmentType VXSegmentTypeFromCharacter(unichar)", unsigned(c));
        return VXSegmentTypeNone;
    }
}

// The indices form header and footer pairs: 0 and 1 for the first page, 2 and 3 for odd pages, 4
// and 5 for even ones. The odd pair is read without a condition, while the other two stay false
// unless their override flag is set, whatever their own visible flags say. An offset past the end
// leaves all six false.
std::array<bool, 6> availableHooterTypesAtOffset(const pf::AttributedString* text, uint64_t offset)
{
    std::array<bool, 6> visible{};
    if (offset >= text->length())
        return visible;
    const pf::Dictionary* attributes = text->attributesAtIndex(offset, nullptr);
    using Field = VXSpreadPartField;
    if (navigationSegmentFlag(attributes, kDifferentFirstPageOverride)) {
        visible[0] = navigationSegmentFlag(attributes, spreadPartKey(VXPageFamily::FirstPage, Field::HeaderVisible));
        visible[1] = navigationSegmentFlag(attributes, spreadPartKey(VXPageFamily::FirstPage, Field::FooterVisible));
    }
    visible[2] = navigationSegmentFlag(attributes, spreadPartKey(VXPageFamily::Odd, Field::HeaderVisible));
    visible[3] = navigationSegmentFlag(attributes, spreadPartKey(VXPageFamily::Odd, Field::FooterVisible));
    if (navigationSegmentFlag(attributes, kDifferentOddAndEvenPagesOverride)) {
        visible[4] = navigationSegmentFlag(attributes, spreadPartKey(VXPageFamily::Even, Field::HeaderVisible));
        visible[5] = navigationSegmentFlag(attributes, spreadPartKey(VXPageFamily::Even, Field::FooterVisible));
    }
    return visible;
}

// A result equal to the offset, with a type, means that something starts right there and can be
// dug into; a larger result means plain text comes first, which the walk returns before it looks
// at the type again.
uint64_t scanForNextSegmentTypeFromOffsetSkippingSegmenTypeSkipAnnotations(const pf::AttributedString* text,
                                                                           uint64_t offset, int32_t skipLevel,
                                                                           VXSegmentType* type, bool skipAnnotations)
{
    VXSegmentType found = VXSegmentTypeNone;
    const uint64_t length = text->length();
    uint64_t n = offset;
    while (n < length) {
        // The levels are ordered, so one comparison covers several cases: VXSegmentSkipNothing
        // considers headers and then floating elements, VXSegmentSkipHooters only floating
        // elements, and higher levels neither.
        if (skipLevel <= VXSegmentSkipHooters && navigationIsPageRangeStart(text, n)) {
            const std::array<bool, 6> visible = availableHooterTypesAtOffset(text, n);
            if (skipLevel == VXSegmentSkipNothing && std::find(visible.begin(), visible.end(), true) != visible.end()) {
                found = VXSegmentTypeHooters;
                break;
            }
            if (!navigationFloatingElementsAt(text, n).empty()) {
                found = VXSegmentTypeFloatingElements;
                break;
            }
        }
        uint64_t limit = length;
        if (!skipAnnotations && skipLevel <= VXSegmentSkipFloatingElements) {
            // When no comment is found at n, the run tells how far that answer holds. In a text of
            // length 10, a run of (0, 4) limits the character search to offsets 0 to 3; if nothing
            // starts there, n becomes 4 and comments are looked up again.
            pf::Range run{};
            if (navigationNextAnnotation(text, n, 0, &run)) {
                found = VXSegmentTypeAnnotations;
                break;
            }
            // A comment can only be anchored where the comment set changes.
            if (pf::maxRange(run) > n && pf::maxRange(run) < length)
                limit = pf::maxRange(run);
        }
        const VXCharacterSet& starts = navigationSegmentStartCharacters();
        const uint64_t hit = VXTextView(*text).firstIndexWhere(n, limit, [&](char16_t c) { return starts.contains(c); });
        // A page style break is in the set but starts no segment. It stays part of the text before
        // it, and the scan resumes right after it to test for a new page range: in "ab", a break
        // and "cd", the second range's headers are found at offset 3.
        if (hit < limit && text->characterAtIndex(hit) != QChar(VXPageStyleBreakCharacter)) {
            found = VXSegmentTypeFromCharacter(text->characterAtIndex(hit).unicode());
            n = hit;
            break;
        }
        n = hit < limit ? hit + 1 : limit;
        // The level describes only the offset the scan began at. After a move nothing has been
        // visited yet, so a page range starting at the new offset must report its own headers.
        skipLevel = VXSegmentSkipNothing;
    }
    if (type)
        *type = found;
    return found == VXSegmentTypeNone ? std::max(n, offset) : n;
}

pf::Ref<VXDocumentTextRange> digIntoSegmentTypeAtLocation(const pf::AttributedString* mainText, VXSegmentType type,
                                                          const VXDocumentTextRange* location)
{
    const uint64_t f = location->fineOffset();
    switch (type) {
    case VXSegmentTypeHooters: {
        const std::array<bool, 6> visible = availableHooterTypesAtOffset(mainText, f);
        // Entering at the lowest visible index matters, because the step out of a header or footer
        // only searches upwards.
        for (int32_t index = 0; index < 6; ++index)
            if (visible[size_t(index)])
                return VXDocumentTextRange::documentTextRangeWithDocumentPart(
                    VXDocumentPart::documentPartWithHooterTypeIndexPageRangeStart(index, f));
        VXLog_imp(1, "%s no hooter is actually visible here", kSegmentDigOperation);
        return nullptr;
    }
    case VXSegmentTypeFloatingElements: {
        const std::vector<pf::Ref<VXFloatingElement>> elements = navigationFloatingElementsAt(mainText, f);
        if (elements.empty()) {
            VXLog_imp(1, "%s no floating elements in location: %lu", kSegmentDigOperation, f);
            return nullptr;
        }
        return navigationFloatingElementStart(f, elements.front().get());
    }
    case VXSegmentTypeAnnotations: {
        pf::Ref<pf::AttributedString> text = attributedStringAtDocumentTextRange(mainText, location);
        if (pf::Object* annotation = text ? navigationNextAnnotation(text.get(), f, 0, nullptr) : nullptr)
            return location->locationByMakingAnnotationWithID(navigationAnnotationIdentifier(annotation));
        VXLog_imp(1, "%s no annotations in location: %@", kSegmentDigOperation, location->description());
        return nullptr;
    }
    default:
        break;
    }
    // Says which attribute must be present, which inline type to enter and what to log when the
    // attribute is absent. The key is held by reference, so the string it is bound to must outlive
    // the static table.
    struct InlineDig {
        const QString& key;
        VXInlineLocationType inlineType;
        const char* message;
    };
    // The rows must keep the order of the enum, because the index is the type less
    // VXSegmentTypeTable: a hyperlink is 8 - 4 = 4, the fifth row. The inline types in the table,
    // note and graphic object rows aren't read, since the switch below decides those cases itself.
    static const std::array<InlineDig, 12> digs = {{
        {kInlineTableRowGroupKey, kILT_None, "%s no table in location: %@"},
        {kInlineNoteKey, kILT_None, "%s no note in location: %@"},
        {kInlineAutotitleKey, kILT_Autotitle, "%s no autotitle in location: %@"},
        {kInlineExternalCitationKey, kILT_Citation, "%s no citaiton in location: %@"},
        {kHyperlinkKey, kILT_Hyperlink, "%s no hyperlink in location: %@"},
        {kInlineDateKey, kILT_Date, "%s no date in location: %@"},
        {xml_table_formula, kILT_TableFormula, "%s no formula in location: %@"},
        {kInlineReferenceKey, kILT_XRef, "%s no reference in location: %@"},
        {kInlineElementObjectKey, kILT_InlineElement, "%s no graphic object in location: %@"},
        {kInlineBookmarkKey, kILT_Bookmark, "%s no bookmark in location: %@"},
        {kInlineIndexMarkKey, kILT_IndexMark, "%s no index mark in location: %@"},
        {kInlineStoryPointKey, kILT_StoryPoint, "%s no story point in location: %@"},
    }};
    // Keeps the index within the 12 rows, from 0 for type 4 to 11 for type 15; VXSegmentTypeNone
    // ends here too.
    if (type < VXSegmentTypeTable || type > VXSegmentTypeStoryPoint)
        return nullptr;
    const InlineDig& dig = digs[size_t(type - VXSegmentTypeTable)];
    pf::Ref<pf::Dictionary> attributes = attributesAtDocumentTextRange(mainText, location);
    pf::Object* object = attributes ? attributes->objectForKey(dig.key) : nullptr;
    if (!object) {
        VXLog_imp(1, dig.message, kSegmentDigOperation, location->description());
        return nullptr;
    }
    switch (type) {
    case VXSegmentTypeTable:
        return location->locationByMakingTableCellWithIndex(0);
    case VXSegmentTypeNote: {
        auto* note = pf::as<VXNote>(object);
        if (!note) {
            VXLog_imp(1, dig.message, kSegmentDigOperation, location->description());
            return nullptr;
        }
        // A note is a document part of its own, so the new location no longer names the text it
        // came from. The placeholder's present location goes into the pointer together with the
        // identifier, for finding the way back.
        return VXDocumentTextRange::documentTextRangeWithDocumentPart(
            VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), location->location())));
    }
    case VXSegmentTypeGraphicObject:
        return location->locationByMakingInline(navigationGraphicObjectInlineType(object));
    default:
        return location->locationByMakingInline(dig.inlineType);
    }
}

// The skip level is reset before any return, so it stays VXSegmentSkipNothing unless the step
// comes back to a page-range start or a comment anchor that has more to scan.
pf::Ref<VXDocumentTextRange> stepLocationToNextSkipImmediateElementsOfType(const pf::AttributedString* mainText,
                                                                           const VXDocumentTextRange* location,
                                                                           int32_t* skipLevel)
{
    int32_t ignored = 0;
    if (!skipLevel)
        skipLevel = &ignored;
    *skipLevel = VXSegmentSkipNothing;
    if (!location)
        return nullptr;
    // Tested before the inline type, because the location in a floating text box is also
    // kILT_TextBox and would otherwise be left like an inline placed in a text.
    if (location->documentPart()->type() == kDP_FloatingElement)
        return navigationStepFromFloatingElement(mainText, location, skipLevel);
    const VXInlineLocationType type = location->inlineType();
    switch (type) {
    case kILT_None:
        return navigationStepFromText(mainText, location, skipLevel);
    case kILT_Annotation:
        return navigationStepFromAnnotation(mainText, location, skipLevel);
    case kILT_InlineElement:
    case kILT_WrappableInline:
    case kILT_CustomInline:
    case kILT_TextBox: {
        pf::Ref<VXDocumentTextRange> out = location->locationBySteppingOutOfInline();
        return navigationSegmentAtOffset(out, out->fineOffset() + 1);
    }
    case kILT_Table: {
        // A table addressed as a whole names a cell k; the walk goes on in
        // the next cell only when the row group has one, so a step never
        // names the cell index equal to the count.
        pf::Ref<VXDocumentTextRange> out = location->locationBySteppingOutOfInline();
        VXTableRowGroupInterface* rowGroup = navigationRowGroupAt(mainText, out.get());
        const uint64_t next = location->cellIndex() + 1;
        if (rowGroup && next < rowGroup->cellCount())
            return out->locationByMakingTableCellWithIndex(next);
        return navigationPastTable(mainText, out);
    }
    case kILT_TableObject:
        return navigationPastTable(mainText, location->locationBySteppingOutOfInline());
    default:
        if (type > VXInlineLocationTypeLast)
            return nullptr;
        return navigationPastInlineRun(mainText, location->locationBySteppingOutOfInline());
    }
}

// Each turn returns a segment, digs inwards or steps outwards. For "ab" followed by an index mark,
// the first call returns (0, 2); the next, from offset 2, digs into the mark and returns it as (0,
// 1); one from that segment's end steps out to offset 3 and scans on.
pf::Ref<VXDocumentTextRange> nextSegmentWithLocationSkipAnnotations(const pf::AttributedString* mainText,
                                                                    const VXDocumentTextRange* location,
                                                                    bool skipAnnotations)
{
    if (!location)
        return nullptr;
    pf::Ref<VXDocumentTextRange> position(const_cast<VXDocumentTextRange*>(location));
    int32_t skipLevel = VXSegmentSkipNothing;
    for (;;) {
        if (position->isTextLocation()) {
            pf::Ref<pf::AttributedString> text = attributedStringAtDocumentTextRange(mainText, position.get());
            if (text) {
                const uint64_t c = position->fineOffset();
                VXSegmentType type = VXSegmentTypeNone;
                const uint64_t d = scanForNextSegmentTypeFromOffsetSkippingSegmenTypeSkipAnnotations(text.get(), c, skipLevel,
                                                                                                    &type, skipAnnotations);
                if (d > c)
                    return position->locationBySettingFineRange(pf::makeRange(c, d - c));
                if (type != VXSegmentTypeNone) {
                    // The text about to be entered is a new one, so nothing in it counts as
                    // visited.
                    skipLevel = VXSegmentSkipNothing;
                    position = digIntoSegmentTypeAtLocation(mainText, type, position.get());
                    if (!position)
                        return nullptr;
                    continue;
                }
            }
        } else {
            skipLevel = VXSegmentSkipNothing;
            // Offset 0 stands before the element and offset 1 after it, so an element is returned
            // once and then stepped over. A kILT_Table location is not returned as an element; it
            // goes to the step, which looks for the next cell.
            if (position->inlineType() != kILT_Table && position->fineOffset() == 0)
                return position->locationBySettingFineRange(pf::makeRange(0, 1));
        }
        // Reached at the end of a text, when no text could be had, or after an element. The skip
        // level set here is used by the scan of the next turn.
        position = stepLocationToNextSkipImmediateElementsOfType(mainText, position.get(), &skipLevel);
        if (!position)
            return nullptr;
    }
}

namespace {

// Comments are passed over, so an element inside one isn't found. The segment at the starting
// location counts as well: to go on after a hit, start from its endLocation, or the same element
// comes back.
pf::Ref<VXDocumentTextRange> navigationFindNextElementOfInlineType(const pf::AttributedString* mainText,
                                                         const VXDocumentTextRange* location, VXInlineLocationType type)
{
    pf::Ref<VXDocumentTextRange> position(const_cast<VXDocumentTextRange*>(location));
    while (position) {
        pf::Ref<VXDocumentTextRange> segment = nextSegmentWithLocationSkipAnnotations(mainText, position.get(), true);
        if (!segment || segment->inlineType() == type)
            return segment;
        position = segment->endLocation();
    }
    return nullptr;
}

} // namespace

pf::Ref<VXDocumentTextRange> findNextIndexMarkStartingAt(const pf::AttributedString* mainText,
                                                         const VXDocumentTextRange* location)
{
    return navigationFindNextElementOfInlineType(mainText, location, kILT_IndexMark);
}

pf::Ref<VXDocumentTextRange> findNextStoryPointStartingAt(const pf::AttributedString* mainText,
                                                          const VXDocumentTextRange* location)
{
    return navigationFindNextElementOfInlineType(mainText, location, kILT_StoryPoint);
}

void processSegmentsInRangeSkipAnnotationsWithBlock(const pf::AttributedString* mainText,
                                                    const VXDocumentTextRange* range, bool skipAnnotations,
                                                    const std::function<void(VXDocumentTextRange*)>& block)
{
    if (!range || range->length() == 0)
        return;
    const uint64_t rangeEnd = pf::maxRange(range->fineRange());
    pf::Ref<VXDocumentTextRange> position = range->startLocation();
    while (position) {
        pf::Ref<VXDocumentTextRange> segment = nextSegmentWithLocationSkipAnnotations(mainText, position.get(), skipAnnotations);
        if (!segment || !range->containsLocation(segment->startLocation().get()))
            return;
        // The cut keeps the segment's start and moves its end: a range of (5, 10) ends at 15, so a
        // segment of (12, 8) becomes (12, 3). A start at or after 15 gives length 0, which ends
        // the loop before the block is called.
        if (!range->containsLocation(segment->endLocation().get())) {
            const uint64_t start = segment->fineOffset();
            segment = segment->documentTextRangeBySettingFineRange(pf::makeRange(start, rangeEnd > start ? rangeEnd - start : 0));
        }
        if (segment->length() == 0)
            return;
        block(segment.get());
        // The end comes from offsets found before the block ran, so a block that inserts or
        // deletes text would make the walk go on at a shifted place.
        position = segment->endLocation();
    }
}
