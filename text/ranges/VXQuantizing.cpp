/*
 * Keeps offsets, character edges and ranges from splitting units that belong together: surrogate
 * pairs, tables and runs of inline placeholders. One function gives the unit beside an offset and
 * another the unit around it, and range quantizing joins both answers. The extents of tables,
 * annotations and tracked changes come from walking attributes outward from an offset. Functions
 * that take a text location first find the text it lies in, work there on plain offsets, and set
 * the resulting range back into the location. String helpers for numbering and line ends close the
 * file.
 */
#include "text/ranges/VXQuantizing.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"
#include "unicode/database/VXUDB.h"

#include "pf/Set.h"

#include <QChar>

namespace {

// Callers test the location and not the length, because a zero-length range at a real offset means
// a position that splits no unit.
pf::Range noUnit()
{
    return pf::makeRange(pf::NotFound, 0);
}

// Rows belong to one table when they share the same definition object, and callers compare it by
// pointer. The answer is null where no row group stands.
const pf::Object* tableDefinitionAt(const pf::AttributedString* s, uint64_t offset)
{
    auto* rowGroup = pf::as<VXTableRowGroupInterface>(s->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr));
    return rowGroup ? rowGroup->tableDefinition() : nullptr;
}

bool isPlaceholder(char16_t c)
{
    return VXVariableLengthInlineTypeWithCharacter(c) != VXVariableLengthInlineTypeNone;
}

// The kind of run is taken from the character at the offset, so the offset must lie within the
// text.
pf::Range inlineRun(const pf::AttributedString* s, uint64_t offset)
{
    return rangeOfVariableLengthInlineOfTypeAtOffset(
        s, VXVariableLengthInlineTypeWithCharacter(VXTextView(*s).at(offset)), offset);
}

bool annotationSetHolds(const pf::AttributedString* s, uint64_t offset, const pf::Object* annotation)
{
    auto* set = pf::as<pf::Set>(s->attributeAtIndex(kAnnotationsKey, offset, nullptr));
    return set && set->containsObject(annotation);
}

// Both comparisons are strict because an offset on a unit's edge splits nothing. For {4, 3},
// offsets 5 and 6 are inside, 4 and 7 are not.
bool strictlyInside(uint64_t offset, pf::Range r)
{
    return r.location != pf::NotFound && r.location < offset && offset < r.location + r.length;
}

} // namespace

// ---- tables, inline objects, annotations ----

std::vector<pf::Ref<pf::Object>> tableRowsAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    std::vector<pf::Ref<pf::Object>> rows;
    if (offset >= s->length())
        return rows;
    const pf::Object* definition = tableDefinitionAt(s, offset);
    if (!definition)
        return rows;
    const VXTextView text(*s);
    // Rows are gathered forward only, so an offset on a table's third row leaves out the first
    // two.
    rows.emplace_back(s->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr));
    for (uint64_t i = offset + 1; i < text.length() && text.at(i) == VXTableRowGroupCharacter; ++i) {
        // Two tables may stand side by side as one row of the same character, and only the
        // definition tells where the first one ends.
        if (tableDefinitionAt(s, i) != definition)
            break;
        rows.emplace_back(s->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr));
    }
    return rows;
}

pf::Range getTableRangeAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    if (offset >= s->length())
        return noUnit();
    const pf::Object* definition = tableDefinitionAt(s, offset);
    if (!definition)
        return noUnit();
    uint64_t start = offset;
    // The walk goes by the definition alone. With one table's rows at 3 to 5, offset 4 gives {3,
    // 3}.
    while (start > 0 && tableDefinitionAt(s, start - 1) == definition)
        --start;
    uint64_t end = offset + 1;
    while (end < s->length() && tableDefinitionAt(s, end) == definition)
        ++end;
    return pf::makeRange(start, end - start);
}

namespace {

// Citations and hyperlinks share this path and differ only in runAt. The offset is checked first,
// so runAt is called only with an offset inside the text; a location whose text cannot be found
// gives the empty range.
VXTextLocationRange runAsLocationRange(const pf::AttributedString* root, VXTextLocation location,
                                       pf::Range (*runAt)(const pf::AttributedString*, uint64_t))
{
    pf::AttributedString* text = attributedStringEnclosingTextLocation(root, location);
    const uint64_t offset = VXTextLocationGetFineOffset(location);
    if (!text || offset >= text->length())
        return VXTextLocationRangeMakeEmpty();
    const pf::Range run = runAt(text, offset);
    return VXTextLocationRangeMakeBySettingFineRange(run, location);
}

} // namespace

VXTextLocationRange getCitationTextLocationRangeForTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    return runAsLocationRange(root, location, getCitationRangeAtOffset);
}

VXTextLocationRange getHyperlinkTextLocationRangeForTextLocation(const pf::AttributedString* root, VXTextLocation location)
{
    return runAsLocationRange(root, location, getHyperlinkRangeAtOffset);
}

VXTextLocationRange rangeOfTextInlineAtLocation(const pf::AttributedString* root, VXTextLocation location)
{
    pf::AttributedString* text = attributedStringEnclosingTextLocation(root, location);
    const uint64_t offset = VXTextLocationGetInlineOffset(location);
    if (!text || offset >= text->length())
        return VXTextLocationRangeMakeEmpty();
    // An annotation is looked up by its ID, since one character can carry a set of them, while
    // other inlines are known by their placeholder character.
    const pf::Range range = location.inlineLocationType == kILT_Annotation
                                ? rangeOfAnnotationWithIDAtOffset(text, location.annotationID, offset)
                                : rangeOfVariableLengthInlineAtOffset(text, offset);
    // The offsets found count in the text around the inline, so the location must step out of the
    // inline before it takes the range.
    return VXTextLocationRangeMakeBySettingFineRange(range, VXTextLocationStepOutOfInline(location));
}

pf::Range rangeOfAnnotationAtOffset(const pf::AttributedString* s, const pf::Object* annotation, uint64_t offset)
{
    if (!annotation || offset >= s->length() || !annotationSetHolds(s, offset, annotation))
        return noUnit();
    // A run of this key ends wherever the set changes, so one annotation can cover several runs,
    // and the loops hop from run to run while the set still holds it. With A on 0 to 9 and B on 4
    // to 6, asking for A at 5 goes back over {4, 3} and {0, 4}, then forward over {7, 3}, and
    // gives {0, 10}.
    pf::Range run;
    s->attributeAtIndex(kAnnotationsKey, offset, &run);
    uint64_t start = run.location;
    while (start > 0 && annotationSetHolds(s, start - 1, annotation)) {
        s->attributeAtIndex(kAnnotationsKey, start - 1, &run);
        start = run.location;
    }
    uint64_t end = offset;
    while (end < s->length() && annotationSetHolds(s, end, annotation)) {
        s->attributeAtIndex(kAnnotationsKey, end, &run);
        end = run.location + run.length;
    }
    return pf::makeRange(start, end - start);
}

pf::Range rangeOfAnnotationWithIDAtOffset(const pf::AttributedString* s, uint64_t annotationID, uint64_t offset)
{
    if (offset >= s->length())
        return noUnit();
    // Sets are searched by object, so the ID is first resolved among the attributes at the offset.
    pf::Object* annotation = annotationWithID(s->attributesAtIndex(offset, nullptr), annotationID);
    return annotation ? rangeOfAnnotationAtOffset(s, annotation, offset) : noUnit();
}

uint64_t nextAutotitleFromOffsetBackWards(const pf::AttributedString* s, uint64_t offset, bool backwards)
{
    const VXTextView text(*s);
    if (!backwards) {
        for (uint64_t i = offset; i < text.length(); ++i)
            if (text.at(i) == VXAutotitleCharacter)
                return i;
        return pf::NotFound;
    }
    // The index runs one ahead of the character it reads, so that the unsigned count can stop at
    // 0. The character found may be the last of its run: with a run at {4, 3}, searching back from
    // 9 meets 6 and answers 4.
    for (uint64_t i = std::min(offset, text.length()); i > 0; --i)
        if (text.at(i - 1) == VXAutotitleCharacter)
            return getAutotitleRangeAtOffset(s, i - 1).location;
    return pf::NotFound;
}

// ---- quantizing ----

pf::Range getQuantizedRangeForOffsetForward(const pf::AttributedString* s, uint64_t offset, bool forward)
{
    // The unit returned can reach to both sides of the offset, because tables and inline runs come
    // back whole. With a table at {3, 3}, offset 4 gives {3, 3} in either direction.
    const VXTextView text(*s);
    if (forward) {
        // Going forward, the end-of-text character is no unit, so an offset on it gets a
        // zero-length range.
        const uint64_t limit = hasEOT(text) ? text.length() - 1 : text.length();
        // Reading the second half of a surrogate pair needs a character at offset + 1, which this
        // test ensures.
        if (offset + 1 < limit) {
            const char16_t c = text.at(offset);
            if (c == VXTableRowGroupCharacter) {
                const pf::Range table = getTableRangeAtOffset(s, offset);
                // A row-group character without a table definition falls through and counts as a
                // single character.
                if (table.location != pf::NotFound)
                    return table;
            } else if (isPlaceholder(c)) {
                return inlineRun(s, offset);
            } else if (QChar::isHighSurrogate(c) && QChar::isLowSurrogate(text.at(offset + 1))) {
                return pf::makeRange(offset, 2);
            }
            return pf::makeRange(offset, 1);
        }
        if (offset < limit)
            return pf::makeRange(offset, 1);
        return pf::makeRange(offset, 0);
    }
    if (offset == 0)
        return pf::makeRange(0, 0);
    // With offset 1 just one character lies behind, and the surrogate test below would read at
    // offset - 2, before the start of the text.
    if (offset == 1 || offset > text.length())
        return pf::makeRange(offset - 1, offset == 1 ? 1 : 0);
    const char16_t c = text.at(offset - 1);
    if (c == VXTableRowGroupCharacter) {
        const pf::Range table = getTableRangeAtOffset(s, offset - 1);
        if (table.location != pf::NotFound)
            return table;
    } else if (isPlaceholder(c)) {
        return inlineRun(s, offset - 1);
    } else if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(text.at(offset - 2))) {
        return pf::makeRange(offset - 2, 2);
    }
    return pf::makeRange(offset - 1, 1);
}

pf::Range quantizeRange(const pf::AttributedString* s, pf::Range range)
{
    const uint64_t rangeEnd = range.location + range.length;
    // The first unit is taken forward from the start and the last one backward from the end, and
    // the minimum and maximum below let the range grow but never shrink. With a table at {3, 3},
    // the range {4, 4} becomes {3, 5}.
    const pf::Range first = getQuantizedRangeForOffsetForward(s, range.location, true);
    const pf::Range last = getQuantizedRangeForOffsetForward(s, rangeEnd, false);
    uint64_t start = std::min(first.location, range.location);
    uint64_t end = std::max(last.location + last.length, rangeEnd);
    // The units next to the ends do not cover an end that falls inside a
    // unit (between the halves of a surrogate pair); that unit is taken too.
    for (uint64_t edge : {range.location, rangeEnd}) {
        // With a surrogate pair at {4, 2}, the range {5, 3} starts on the low half. The forward
        // unit there is only {5, 1}, but this call answers {4, 2}, and the result is {4, 4}.
        const pf::Range inside = quantizeCharacterOffsetToRange(s, edge);
        if (inside.length > 0) {
            start = std::min(start, inside.location);
            end = std::max(end, inside.location + inside.length);
        }
    }
    return pf::makeRange(start, end - start);
}

VXTextLocationRange getQuantizedLocationRangeForTextLocationBackwards(const pf::AttributedString* root,
                                                                      VXTextLocation location, bool backwards)
{
    pf::Ref<pf::AttributedString> text = attributedStringAtTextLocation(root, location);
    if (!text)
        return VXTextLocationRangeMakeEmpty();
    // The callee's flag means forward, hence the negation.
    const pf::Range unit = getQuantizedRangeForOffsetForward(text.get(), VXTextLocationGetFineOffset(location), !backwards);
    return VXTextLocationRangeMakeBySettingFineRange(unit, location);
}

pf::Range quantizeRangeToBounderiesOfKey(const pf::AttributedString* s, pf::Range range, const QString& key)
{
    const uint64_t length = s->length();
    // Only the presence of the key counts, not its value, so neighbouring runs with different
    // values are taken together.
    auto carries = [&](uint64_t i) { return s->attributeAtIndex(key, i, nullptr) != nullptr; };
    bool startInside = false;
    bool endInside = false;
    const uint64_t end = range.location + range.length;
    // Each end grows only if the character just inside it carries the key. With the key on {2, 4},
    // the range {4, 4} becomes {2, 6}: its start lies in the run, its last character does not. A
    // range that ends past the text sets neither flag and comes back unchanged.
    if (range.length > 0 && end <= length) {
        startInside = carries(range.location);
        endInside = carries(end - 1);
    } else if (range.length == 0 && range.location > 0 && range.location < length) {
        // An empty range must have the key on both sides. With the key on {2, 4}, position 4 gives
        // {2, 4}, but position 6, at the run's edge, stays as it is.
        startInside = endInside = carries(range.location) && carries(range.location - 1);
    }
    uint64_t newStart = range.location;
    uint64_t newEnd = end;
    while (endInside && newEnd < length && carries(newEnd)) {
        pf::Range run;
        s->attributeAtIndex(key, newEnd, &run);
        newEnd = run.location + run.length;
    }
    while (startInside && newStart > 0 && carries(newStart - 1)) {
        pf::Range run;
        s->attributeAtIndex(key, newStart - 1, &run);
        newStart = run.location;
    }
    return pf::makeRange(newStart, newEnd - newStart);
}

pf::Range quantizeCharacterOffsetToRange(const pf::AttributedString* s, uint64_t offset)
{
    const VXTextView text(*s);
    // Zero length in the answer means that the offset splits nothing, which holds at both ends of
    // the text. With a surrogate pair at {4, 2}, offset 5 gives {4, 2} and offset 4 gives {4, 0}.
    if (offset == 0)
        return pf::makeRange(0, 0);
    if (offset >= text.length())
        return pf::makeRange(offset, 0);
    const char16_t c = text.at(offset);
    pf::Range unit = noUnit();
    if (c == VXTableRowGroupCharacter)
        unit = getTableRangeAtOffset(s, offset);
    else if (isPlaceholder(c))
        unit = inlineRun(s, offset);
    if (unit.location != pf::NotFound)
        return strictlyInside(offset, unit) ? unit : pf::makeRange(offset, 0);
    if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(text.at(offset - 1)))
        return pf::makeRange(offset - 1, 2);
    return pf::makeRange(offset, 0);
}

VXCharacterEdge quantizeCharacterEdgeDontTrailParagraphEnd(const pf::AttributedString* s, VXCharacterEdge edge,
                                                           bool dontTrailParagraphEnd)
{
    const VXTextView text(*s);
    uint64_t o = edge.offset;
    bool leading = edge.leadingEdge;
    // An offset at or past the end moves to the leading edge of the last character: in a text of
    // length 9, offset 9 becomes 8, leading. The empty text has only offset 0.
    if (o >= text.length()) {
        if (o == 0)
            return VXCharacterEdgeMake(0, true);
        o = text.length() - 1;
        leading = true;
    }
    // Every later step reads the character before the offset, so offset 0 must leave here.
    if (o == 0)
        return VXCharacterEdgeMake(o, leading);
    // The edge decides which way to leave a surrogate pair. For a pair at {4, 2}, offset 5
    // trailing goes to 4 leading, and offset 5 leading goes to 6 trailing, which then passes
    // through the steps below.
    if (QChar::isHighSurrogate(text.at(o - 1)) && QChar::isLowSurrogate(text.at(o))) {
        if (!leading)
            return VXCharacterEdgeMake(o - 1, true);
        ++o;
        leading = false;
        // The step over the pair may have reached the end of the text, where there is no character
        // left to read.
        if (o >= text.length())
            return VXCharacterEdgeMake(o, leading);
    }
    // A trailing edge just after a break moves in front of it: with a break at 7, offset 8
    // trailing becomes 7 leading. Offset 8 leading is the start of the next paragraph or line and
    // stays.
    if (dontTrailParagraphEnd && !leading) {
        const char16_t before = text.at(o - 1);
        if (VXUDBCharacterIsParagraphBreak(before) || before == VXLineBreakCharacter)
            return VXCharacterEdgeMake(o - 1, true);
    }
    auto snapToNearerEnd = [&](pf::Range unit) {
        // The exact middle goes to the end.
        if (o - unit.location < unit.location + unit.length - o)
            return VXCharacterEdgeMake(unit.location, true);
        return VXCharacterEdgeMake(unit.location + unit.length, false);
    };
    const char16_t before = text.at(o - 1);
    const char16_t at = text.at(o);
    // Comparing the two neighbours first saves the attribute walk for most offsets. The check for
    // strictly inside is still needed, as the neighbours may belong to two adjoining tables.
    if (before == VXTableRowGroupCharacter && at == VXTableRowGroupCharacter) {
        const pf::Range table = getTableRangeAtOffset(s, o);
        if (strictlyInside(o, table))
            return snapToNearerEnd(table);
    }
    if (before == at && isPlaceholder(at)) {
        const pf::Range run = inlineRun(s, o);
        // Equal characters on both sides can also be two inlines of one kind next to each other,
        // and an offset between those is a valid edge.
        if (strictlyInside(o, run))
            return snapToNearerEnd(run);
    }
    return VXCharacterEdgeMake(o, leading);
}

pf::Range externCharacterInsertionDeletionKeyExtendBackExtendForward(const pf::AttributedString* s, pf::Range range,
                                                                     const QString& key, bool extendBack,
                                                                     bool extendForward)
{
    auto authorAt = [&](uint64_t i) -> pf::Object* {
        auto* change = pf::as<VXTrackedChangeInterface>(s->attributeAtIndex(key, i, nullptr));
        return change ? change->author() : nullptr;
    };
    // The first character of the range names the author for both directions. If it carries no
    // change, the range is returned as it came.
    pf::Object* author = range.location < s->length() ? authorAt(range.location) : nullptr;
    if (!author) {
        VXLog_imp(1, "extendChangeRange:key:extendBack:extendForward: no change found in original range");
        return range;
    }
    const pf::Range whole = pf::makeRange(0, s->length());
    uint64_t start = range.location;
    uint64_t end = range.location + range.length;
    // Authors are compared by equality, so separate changes by an equal author are joined. With
    // one author on {2, 3} and {5, 2} and another on {7, 2}, the range {3, 1} extended both ways
    // becomes {2, 5}. Changes of another author, or text without a change, stop the walk.
    while (extendForward && end < s->length() && pf::isEqual(authorAt(end), author)) {
        pf::Range run;
        s->attributeAtIndexLongestEffectiveRangeInRange(key, end, &run, whole);
        end = run.location + run.length;
    }
    while (extendBack && start > 0 && pf::isEqual(authorAt(start - 1), author)) {
        pf::Range run;
        s->attributeAtIndexLongestEffectiveRangeInRange(key, start - 1, &run, whole);
        start = run.location;
    }
    return pf::makeRange(start, end - start);
}

// ---- string utilities ----

QString stringByTrimmingOptionalUniqunessNumberingWithPrefixExtractedNumber(const QString& s, const QString& prefix,
                                                                           int64_t* number)
{
    // The number is cleared first, so every early return leaves it at 0.
    if (number)
        *number = 0;
    // The last occurrence counts: "Item-2-10" with prefix "-" gives "Item-2" and the digits "10".
    const qsizetype at = s.lastIndexOf(prefix);
    if (prefix.isEmpty() || at < 0)
        return s;
    const QString digits = s.mid(at + prefix.size());
    if (digits.isEmpty())
        return s;
    // Anything but the digits 0 to 9 after the prefix means that it is no numbering, and "Item-3a"
    // stays whole.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return s;
    if (number)
        *number = VXLeadingIntegerValue(digits);
    return s.left(at);
}

bool hasPrefixCaseInsensitive(const QString& s, const QString& prefix)
{
    return s.startsWith(prefix, Qt::CaseInsensitive);
}

void convertNewlinesAndStripString(QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t c = s.at(i).unicode();
        // Direction marks and embedding controls are dropped before any line-end handling.
        if (c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E))
            continue;
        if (c == 0x2029)
            c = u'\r';
        if (c == u'\n') {
            // A newline after a return is the second half of one line end and is dropped. The
            // input's previous character is tested as well, because the last return in the output
            // may itself come from a newline: "a\r\nb" gets one return, "a\n\nb" keeps two.
            if (!out.isEmpty() && out.back() == u'\r' && i > 0 && (s.at(i - 1) == u'\r' || s.at(i - 1) == QChar(0x2029)))
                continue;
            c = u'\r';
        }
        out.append(QChar(c));
    }
    s = out;
}

QString stringByConvertingNewlinesAndStrippingGarbage(const QString& s)
{
    QString copy = s;
    convertNewlinesAndStripString(copy);
    return copy;
}

void convertReturnsToSpaces(QString& s)
{
    // Only U+000D is replaced, so text with other line ends must first go through
    // convertNewlinesAndStripString.
    s.replace(QChar(u'\r'), QChar(u' '));
}
