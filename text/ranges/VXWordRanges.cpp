/*
 * Finds the word around a UTF-16 offset by looking up word-break roles and growing a range to both
 * sides. The entry points end in one switch: it takes the role at the offset and picks a scanner
 * for the script, a grouping by role, the run of an inline object, or the single character.
 * Nothing is kept between calls. The entry checks the offset against the end of the text first,
 * and the scanners count on that, since several of them read or take the character at the offset
 * without a check of their own.
 */
#include "text/ranges/VXWordRanges.h"

#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "unicode/database/VXUDB.h"

#include <QChar>

namespace {

bool isHighSurrogate(char16_t c) { return QChar::isHighSurrogate(c); }
bool isLowSurrogate(char16_t c) { return QChar::isLowSurrogate(c); }

// The character at the offset alone: both halves of a surrogate pair.
pf::Range characterRange(VXTextView text, uint64_t offset)
{
    // The tests on the neighbour keep an unpaired half, such as a high surrogate at the very end
    // of the text, from claiming a second unit; it falls through to the range of length 1.
    if (isHighSurrogate(text.at(offset)) && offset + 1 < text.length() && isLowSurrogate(text.at(offset + 1)))
        return pf::makeRange(offset, 2);
    if (isLowSurrogate(text.at(offset)) && offset > 0 && isHighSurrogate(text.at(offset - 1)))
        return pf::makeRange(offset - 1, 2);
    return pf::makeRange(offset, 1);
}

bool isHebrewWordPart(int32_t role)
{
    return role == VXWordBreakHebrew || role == VXWordBreakSoftHyphen || role == VXWordBreakApostrophe
           || role == VXWordBreakQuotationMark;
}

// Joiners must remain a subset of the word parts above: scriptWord trims only characters that its
// scan has already taken in.
bool isHebrewJoiner(int32_t role)
{
    return role == VXWordBreakSoftHyphen || role == VXWordBreakApostrophe || role == VXWordBreakQuotationMark;
}

bool isRomanWordPart(int32_t role)
{
    return role == VXWordBreakLetter || role == VXWordBreakCombiningMark || role == VXWordBreakSoftHyphen
           || role == VXWordBreakApostrophe;
}

bool isRomanJoiner(int32_t role)
{
    return role == VXWordBreakSoftHyphen || role == VXWordBreakApostrophe;
}

bool isGreekWordPart(int32_t role)
{
    return role == VXWordBreakGreek || role == VXWordBreakCombiningMark;
}

// Scans both ways over the word's parts, then trims the joiners at its
// start and a single joiner at its end.
template <class IsPart, class IsJoiner>
pf::Range scriptWord(VXTextView text, uint64_t offset, IsPart isPart, IsJoiner isJoiner)
{
    // The scan starts at the offset itself, not after it. For "dogs' " at offset 0 it stops at the
    // space with end 5, the last part was the apostrophe, so end goes back to 4 and the word is
    // "dogs".
    uint64_t end = offset;
    bool lastWasJoiner = false;
    while (end < text.length()) {
        const int32_t role = VXWordBreakRoleAtOffset(text, end);
        if (!isPart(role))
            break;
        lastWasJoiner = isJoiner(role);
        ++end;
    }
    if (lastWasJoiner && end > offset)
        --end;
    uint64_t start = offset;
    while (start > 0 && isPart(VXWordBreakRoleAtOffset(text, start - 1)))
        --start;
    // For "'tis" at offset 1 the backward scan reaches 0 and this moves start to 1, giving (1, 3).
    // The bound by end keeps the length from going below zero when nothing but joiners is left.
    while (start < end && isJoiner(VXWordBreakRoleAtOffset(text, start)))
        ++start;
    return pf::makeRange(start, end - start);
}

// Whether the characters on both sides of the offset have the role (the
// offset neither the first nor the last character before the limit).
bool between(VXTextView text, uint64_t offset, uint64_t limit, int32_t role)
{
    // The test for offset 0 must come first, as offset - 1 would wrap around. The limit may be one
    // less than the text length, so an excluded end mark does not count as a neighbour.
    return offset > 0 && offset + 1 < limit && VXWordBreakRoleAtOffset(text, offset - 1) == role
           && VXWordBreakRoleAtOffset(text, offset + 1) == role;
}

} // namespace

int32_t VXWordBreakRoleAtOffset(VXTextView text, uint64_t offset)
{
    const char16_t c = text.at(offset);
    if (isHighSurrogate(c) && offset + 1 < text.length() && isLowSurrogate(text.at(offset + 1)))
        return VXUDBGetCharacterWordBreakRole(QChar::surrogateToUcs4(c, text.at(offset + 1)));
    if (isLowSurrogate(c) && offset > 0 && isHighSurrogate(text.at(offset - 1)))
        return VXUDBGetCharacterWordBreakRole(QChar::surrogateToUcs4(text.at(offset - 1), c));
    // An unpaired surrogate lands here as well and is looked up by its own code unit.
    return VXUDBGetCharacterWordBreakRole(c);
}

pf::Range getHebrewWordRangeAtOffset(VXTextView text, uint64_t offset)
{
    return scriptWord(text, offset, isHebrewWordPart, isHebrewJoiner);
}

pf::Range getRomanWordRangeAtOffset(VXTextView text, uint64_t offset)
{
    return scriptWord(text, offset, isRomanWordPart, isRomanJoiner);
}

pf::Range getGreekWordRangeAtOffset(VXTextView text, uint64_t offset)
{
    // Starting at offset + 1 takes the character at the offset without a test, so the offset must
    // lie inside the text. Greek has no joiners here, hence no trimming.
    uint64_t end = offset + 1;
    while (end < text.length() && isGreekWordPart(VXWordBreakRoleAtOffset(text, end)))
        ++end;
    uint64_t start = offset;
    while (start > 0 && isGreekWordPart(VXWordBreakRoleAtOffset(text, start - 1)))
        --start;
    return pf::makeRange(start, end - start);
}

pf::Range getRangeOfWordBreakRole(VXTextView text, int32_t role, uint64_t offset)
{
    uint64_t start = offset;
    while (start > 0 && VXWordBreakRoleAtOffset(text, start - 1) == role)
        --start;
    uint64_t end = offset + 1;
    while (end < text.length() && VXWordBreakRoleAtOffset(text, end) == role)
        ++end;
    return pf::makeRange(start, end - start);
}

pf::Range groupTogetherCharacterAtOffsetWordBreakRole(VXTextView text, uint64_t offset, int32_t role)
{
    uint64_t end = offset;
    while (end < text.length() && VXWordBreakRoleAtOffset(text, end) == role)
        ++end;
    // Start stays 0 when the role reaches back to the beginning. In "ab  c" at offset 2, end
    // becomes 4 and the loop stops at the b with start 2, giving (2, 2). If the character at the
    // offset has another role, end stays at the offset and start becomes offset + 1, which is the
    // case caught below.
    uint64_t start = 0;
    for (uint64_t i = std::min(offset + 1, text.length()); i > 0; --i)
        if (VXWordBreakRoleAtOffset(text, i - 1) != role) {
            start = i;
            break;
        }
    if (end < start) {
        VXLog_imp(1, "groupTogetherCharacterAtOffset:Produced bad range");
        return pf::makeRange(start, 0);
    }
    return pf::makeRange(start, end - start);
}

pf::Range getWordRangeAtOffsetAttributedStringExcludeEOT(VXTextView text, uint64_t offset,
                                                         const pf::AttributedString* attributedString, bool excludeEOT)
{
    uint64_t limit = text.length();
    if (excludeEOT && hasEOT(text))
        --limit;
    if (offset >= limit)
        return pf::makeRange(offset, 0);
    const int32_t role = VXWordBreakRoleAtOffset(text, offset);
    switch (role) {
    case VXWordBreakKana:
    case VXWordBreakDigit:
    case VXWordBreakSpace:
    case VXWordBreakIdeograph:
        return groupTogetherCharacterAtOffsetWordBreakRole(text, offset, role);
    case VXWordBreakSoftHyphen:
    case VXWordBreakApostrophe:
        // A joiner belongs to a word only with letters of one script on both sides. In "don't" the
        // apostrophe at 3 gives the whole word (0, 5); in "dogs' " the one at 4 is a word of its
        // own, (4, 1).
        if (between(text, offset, limit, VXWordBreakHebrew))
            return getHebrewWordRangeAtOffset(text, offset);
        if (between(text, offset, limit, VXWordBreakLetter))
            return getRomanWordRangeAtOffset(text, offset);
        return characterRange(text, offset);
    case VXWordBreakHebrew:
        return getHebrewWordRangeAtOffset(text, offset);
    case VXWordBreakQuotationMark:
        if (between(text, offset, limit, VXWordBreakHebrew))
            return getHebrewWordRangeAtOffset(text, offset);
        return characterRange(text, offset);
    case VXWordBreakGreek:
        return getGreekWordRangeAtOffset(text, offset);
    case VXWordBreakCyrillic:
    case VXWordBreakArabicIndicDigit:
        // These runs hold exactly one role, so an apostrophe or a combining mark ends them.
        return getRangeOfWordBreakRole(text, role, offset);
    case VXWordBreakLetter:
    case VXWordBreakCombiningMark:
        return getRomanWordRangeAtOffset(text, offset);
    case VXWordBreakInlineObject: {
        // One object can span several characters, and only the attributes tell where it ends.
        // Without the attributed text, adjacent characters of this role form one group, even if
        // they belong to different objects.
        const VXVariableLengthInlineType type = VXVariableLengthInlineTypeWithCharacter(text.at(offset));
        if (attributedString && type != VXVariableLengthInlineTypeNone)
            return rangeOfVariableLengthInlineOfTypeAtOffset(attributedString, type, offset);
        return groupTogetherCharacterAtOffsetWordBreakRole(text, offset, role);
    }
    case VXWordBreakControl:
    case VXWordBreakPunctuation:
    case VXWordBreakOpening:
    case VXWordBreakClosing:
    case VXWordBreakOtherQuotationMark:
    case VXWordBreakAmpersand:
    case VXWordBreakObjectReplacement:
        return characterRange(text, offset);
    // A role without a case above is logged and gives the empty range at 0, not at the offset, so
    // the location of an empty result need not be the offset that was asked for.
    default:
        VXLog_imp(1, "getWordRangeAtOffset:Should never get here!");
        return pf::makeRange(0, 0);
    }
}

pf::Range getWordRangeAtOffsetExcludeEOT(VXTextView text, uint64_t offset, bool excludeEOT)
{
    return getWordRangeAtOffsetAttributedStringExcludeEOT(text, offset, nullptr, excludeEOT);
}

// Passes the string along with its view, which is what lets placeholders resolve to their object's
// run. The string is dereferenced and must not be null.
pf::Range getWordRangeAtOffsetExcludeEOT(const pf::AttributedString* s, uint64_t offset, bool excludeEOT)
{
    return getWordRangeAtOffsetAttributedStringExcludeEOT(VXTextView(*s), offset, s, excludeEOT);
}
