/*
 * Turns an expression tree into the string the editor shows and translates between offsets in that
 * string and positions in the tree. regexDisplayString recurses through groups, and
 * regexDisplayLength has to give the length of what it builds, because both mapping functions add
 * up those lengths to find an element. A position is a path with one entry per nested group;
 * within a group each character of a literal takes one position and any other element takes one.
 * Snapping a selection or finding a word goes from offsets to positions and back.
 */
#include "find/editing/VXRegexDisplayString.h"

#include "find/editing/VXRegexEditing.h"
#include "find/editing/VXRegexInlineGlypher.h"
#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/expressions/VXRegexPositions.h"
#include "find/replace/VXRegexReplaceNodes.h"

#include "text/ranges/VXWordRanges.h"
#include "text/vocabulary/VXTextView.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include <typeinfo>

namespace {

pf::Ref<pf::AttributedString> token(int32_t type, uint64_t min = 1, uint64_t max = 1, bool greedy = false,
                                    bool negated = false, int64_t capture = 0, uint64_t extra = 0)
{
    return VXRegexInlineGlypher::attributedStringWithRegInlineOfTypeMinRepeatsMaxRepeatsGreedyNegatedCapturingIndexIndexExtra(
        type, min, max, greedy, negated, capture, extra);
}

pf::Ref<pf::AttributedString> text(const QString& characters, int64_t background = 0)
{
    if (!background)
        return pf::AttributedString::create(characters);
    return pf::AttributedString::create(characters,
                                        pf::Dictionary::withStringKeys({{kRegexBackgroundDrawingKey, pf::num(background)}}));
}

// A code point above U+FFFF becomes two UTF-16 units, so one set member can take up two display
// offsets.
QString codePoint(uint32_t c)
{
    const char32_t unit = c;
    return QString::fromUcs4(&unit, 1);
}

// The single token of a leaf node; type -1 for nodes shown otherwise.
pf::Ref<pf::AttributedString> leafToken(const VXRegex& node)
{
    const auto* repeater = dynamic_cast<const VXRegexRepeater*>(&node);
    const uint64_t min = repeater ? repeater->minRepeats() : 1;
    const uint64_t max = repeater ? repeater->maxRepeats() : 1;
    const bool greedy = repeater && repeater->greedy();
    const auto* characterClass = dynamic_cast<const VXRegexCharacterClass*>(&node);
    const bool negated = characterClass && characterClass->negated();
    // typeid compares the exact type, so a subclass of one of these kinds does not match; the
    // dynamic_cast tests further down take in whole families.
    const std::type_info& kind = typeid(node);
    if (kind == typeid(VXRegexOr))
        return token(0);
    if (kind == typeid(VXRegexAnyCharacter))
        return token(5, min, max, greedy);
    if (kind == typeid(VXRegexDigit))
        return token(6, min, max, greedy, negated);
    if (kind == typeid(VXRegexWhitespace))
        return token(7, min, max, greedy, negated);
    if (kind == typeid(VXRegexLetter))
        return token(8, min, max, greedy, negated);
    if (kind == typeid(VXRegexAlphanumeric))
        return token(9, min, max, greedy, negated);
    if (kind == typeid(VXRegexBookmark))
        return token(33, min, max, greedy, negated);
    if (const auto* inlineClass = dynamic_cast<const VXRegexVariableLengthInlineClass*>(&node))
        return token(inlineClass->regexInlineType(), min, max, greedy, negated);
    if (const auto* special = dynamic_cast<const VXRegexSpecialCharacter*>(&node))
        return token(28, min, max, greedy, negated, 0, special->character());
    if (kind == typeid(VXRegexWordBoundary))
        return token(14);
    if (kind == typeid(VXRegexNegatedWordBoundary))
        return token(15);
    if (kind == typeid(VXRegexParagraphBoundary))
        return token(16);
    if (kind == typeid(VXRegexNegatedParagraphBoundary))
        return token(17);
    if (kind == typeid(VXRegexTextStart))
        return token(18);
    if (kind == typeid(VXRegexTextEnd))
        return token(19);
    if (const auto* backreference = dynamic_cast<const VXRegexBackreference*>(&node))
        return token(20, 1, 1, false, false, 0, uint64_t(backreference->backreferenceIndex()));
    if (kind == typeid(VXRegexFoundExpression))
        return token(21);
    if (kind == typeid(VXRegexMakeAutotitle))
        return token(22);
    if (kind == typeid(VXRegexMakeNote))
        return token(23);
    if (kind == typeid(VXRegexMakeCitation))
        return token(24);
    if (kind == typeid(VXRegexMakeHyperlink))
        return token(25);
    if (kind == typeid(VXRegexAnything))
        return token(29);
    return nullptr;
}

// The capture number a group's open bracket shows.
int64_t openBracketNumber(const VXRegexGroup& group, bool externalGroup, int64_t* counter)
{
    if (externalGroup || !group.capturing() || !counter)
        return 0;
    // Counts first and then decides what to show: the ninth capturing group shows 9, while the
    // tenth raises the counter to 10 and shows 0. The counter itself goes on.
    ++*counter;
    return *counter < 10 ? *counter : 0;
}

bool isLeaf(const VXRegex& node) { return !node.isLiteral() && (!node.isGroup() || node.isLeafNode()); }

} // namespace

pf::Ref<pf::AttributedString> regexDisplayString(const VXRegex& node, bool externalGroup, int64_t* capturingGroupIndex)
{
    if (node.isLiteral())
        return text(static_cast<const VXRegexLiteral&>(node).characters());
    auto out = pf::MutableAttributedString::create();
    if (const auto* group = dynamic_cast<const VXRegexGroup*>(&node)) {
        // Taken before the elements are walked, so numbers follow the order of the open brackets:
        // in ((a)b) the outer group gets 1 and the inner one 2.
        const int64_t number = openBracketNumber(*group, externalGroup, capturingGroupIndex);
        // Repeats, greediness and negation are shown on the closing bracket; the open one carries
        // only the capture number.
        const auto close = [&](int32_t type) {
            return token(type, group->minRepeats(), group->maxRepeats(), group->greedy(), group->negated());
        };
        if (group->displayAsName()) {
            out->appendAttributedString(token(3, 1, 1, false, false, number).get());
            out->appendAttributedString(text(group->name(), 1).get());
            out->appendAttributedString(close(4).get());
            return out;
        }
        if (!externalGroup)
            out->appendAttributedString(token(1, 1, 1, false, false, number).get());
        for (const pf::Ref<VXRegex>& element : group->elements())
            out->appendAttributedString(regexDisplayString(*element, false, capturingGroupIndex).get());
        if (!externalGroup)
            out->appendAttributedString(close(2).get());
        return out;
    }
    if (const auto* set = dynamic_cast<const VXRegexCharacterSet*>(&node)) {
        out->appendAttributedString(token(12).get());
        // Separators stand between members only, so three members of one unit each give 1 + 3 + 2
        // + 1 = 7 characters.
        for (size_t i = 0; i < set->members().size(); ++i) {
            if (i > 0)
                out->appendAttributedString(token(27).get());
            out->appendAttributedString(text(codePoint(set->members()[i])).get());
        }
        out->appendAttributedString(token(13, set->minRepeats(), set->maxRepeats(), set->greedy(), set->negated()).get());
    } else if (const auto* range = dynamic_cast<const VXRegexCharacterRange*>(&node)) {
        out->appendAttributedString(token(10).get());
        out->appendAttributedString(text(codePoint(range->rangeStart())).get());
        out->appendAttributedString(token(26).get());
        out->appendAttributedString(text(codePoint(range->rangeEnd())).get());
        out->appendAttributedString(token(11, range->minRepeats(), range->maxRepeats(), range->greedy(), range->negated()).get());
    } else if (pf::Ref<pf::AttributedString> single = leafToken(node)) {
        return single;
    }
    // The background begins behind the opening token and runs to the end, closing token included:
    // for 7 characters it covers offsets 1 to 6. The test also keeps the length from wrapping
    // below zero for an empty string.
    if (out->length() > 1)
        out->addAttributeValueRange(kRegexBackgroundDrawingKey, pf::num(2), pf::makeRange(1, out->length() - 1));
    return out;
}

// Has to agree with regexDisplayString, or the offsets computed below drift from what is shown. A
// group with the literal abc and one digit has length 2 + 3 + 1 = 6, or 4 when external.
uint64_t regexDisplayLength(const VXRegex& node, bool externalGroup)
{
    if (node.isLiteral())
        return uint64_t(static_cast<const VXRegexLiteral&>(node).characters().size());
    if (const auto* group = dynamic_cast<const VXRegexGroup*>(&node)) {
        if (group->displayAsName())
            return uint64_t(group->name().size()) + 2;
        uint64_t length = externalGroup ? 0 : 2;
        for (const pf::Ref<VXRegex>& element : group->elements())
            length += regexDisplayLength(*element, false);
        return length;
    }
    // Built and measured, because a member can take two units. No counter is needed, since neither
    // kind numbers a capture.
    if (dynamic_cast<const VXRegexCharacterSet*>(&node) || dynamic_cast<const VXRegexCharacterRange*>(&node))
        return regexDisplayString(node, externalGroup, nullptr)->length();
    return 1;
}

// Walks the elements with two sums, one in display offsets and one in positions. For the literal
// ab followed by a group holding c, shown as ab(c) with the root external, offset 1 gives the path
// 1, offset 2 gives 2 (before the group), offset 3 gives 2,0 (inside it) and offset 5 gives 3, the
// end.
pf::Ref<VXRegexPosition> regexPositionForDisplayOffset(const VXRegexGroup& group, uint64_t offset, bool externalGroup)
{
    // In front of the open bracket no position inside the group applies, so the bare position goes
    // back and the enclosing call makes it the place before the group.
    if (group.displayAsName() || (!externalGroup && offset == 0))
        return VXRegexPosition::regexPosition();
    if (!externalGroup && offset == 1)
        return VXRegexPosition::regexPositionWithSinglePosition(0);
    uint64_t display = externalGroup ? 0 : 1;
    uint64_t sum = 0;
    for (const pf::Ref<VXRegex>& element : group.elements()) {
        const uint64_t length = regexDisplayLength(*element, false);
        if (offset >= display && offset < display + length) {
            if (element->isLiteral())
                return VXRegexPosition::regexPositionWithSinglePosition(sum + offset - display);
            if (!isLeaf(*element))
                return regexPositionForDisplayOffset(static_cast<const VXRegexGroup&>(*element), offset - display, false)
                    ->regexPositionByEnclosingIn(sum);
            // A token of one character gives the place before it. For a set of length 7, offsets 0
            // to 3 from its start count as before it and 4 to 6 as after it, since 7 / 2 + 1 is 4.
            return VXRegexPosition::regexPositionWithSinglePosition(sum + (offset >= display + length / 2 + 1 ? 1 : 0));
        }
        display += length;
        sum += element->isLiteral() ? uint64_t(static_cast<const VXRegexLiteral&>(*element).characters().size()) : 1;
    }
    return VXRegexPosition::regexPositionWithSinglePosition(sum);
}

// The way back from regexPositionForDisplayOffset. In the example there, path 2,0 takes 2 for ab,
// 1 for the open bracket and 0 for the place in the inner group, which makes offset 3.
uint64_t regexDisplayOffsetForPosition(const VXRegexGroup& group, const VXRegexPosition* position, bool externalGroup)
{
    // An empty rest of a path gives 0, so a path that ends at a group leads to the place before
    // its open bracket.
    if (group.displayAsName() || !position || position->count() == 0)
        return 0;
    const uint64_t p = position->enclosingPosition();
    uint64_t display = externalGroup ? 0 : 1;
    uint64_t start = 0;
    for (const pf::Ref<VXRegex>& element : group.elements()) {
        const uint64_t positions =
            element->isLiteral() ? uint64_t(static_cast<const VXRegexLiteral&>(*element).characters().size()) : 1;
        if (p >= start && p < start + positions) {
            if (!element->isGroup() || element->isLeafNode())
                return display + p - start;
            return display + regexDisplayOffsetForPosition(static_cast<const VXRegexGroup&>(*element),
                                                           position->regexPositionByRemovingEnclosing().get(), false);
        }
        display += regexDisplayLength(*element, false);
        start += positions;
    }
    // A position at or past the end of the group lands behind its last element, in front of the
    // closing bracket.
    return display;
}

pf::Ref<VXRegexPosition> regexPositionRangeForDisplayRange(const VXRegexGroup& root, pf::Range displayRange,
                                                           pf::Range* range)
{
    const pf::Ref<VXRegexPosition> from = regexPositionForDisplayOffset(root, displayRange.location, true);
    const pf::Ref<VXRegexPosition> to = regexPositionForDisplayOffset(root, pf::maxRange(displayRange), true);
    return from->commonPositionWithHigherPositionRange(to.get(), range);
}

pf::Range quantizeDisplayRange(const VXRegexGroup& root, pf::Range displayRange)
{
    pf::Range range;
    const pf::Ref<VXRegexPosition> common = regexPositionRangeForDisplayRange(root, displayRange, &range);
    // Each end is turned back into an offset by itself. If the common path is the root and the
    // range is position 2 with length 1, the example ab(c) gives 2 and 5, which takes in the whole
    // group.
    const uint64_t start =
        regexDisplayOffsetForPosition(root, common->regexPositionByAddingPosition(range.location).get(), true);
    const uint64_t end =
        regexDisplayOffsetForPosition(root, common->regexPositionByAddingPosition(pf::maxRange(range)).get(), true);
    return pf::makeRange(start, end >= start ? end - start : 0);
}

pf::Ref<VXRegexPosition> regexWordRangeAtPosition(const VXRegexGroup& group, const VXRegexPosition* position,
                                                  pf::Range* wordRange)
{
    const uint64_t total = regexPositionTotal(group);
    if (!position || position->count() == 0 || position->enclosingPosition() > total) {
        if (wordRange)
            *wordRange = pf::makeRange(pf::NotFound, 0);
        VXRegexRaise(QStringLiteral("VXRegexGroup wordRangeAtPosition position out of bounds"));
    }
    const uint64_t p = position->enclosingPosition();
    // Behind the last element there is nothing to look up, so this case is settled before the
    // element index is asked for.
    if (p == total) {
        if (wordRange)
            *wordRange = pf::makeRange(total, 0);
        return VXRegexPosition::regexPosition();
    }
    const uint64_t index = regexElementIndexForPositionIndex(group, p);
    const VXRegex& element = *group.elements()[index];
    const uint64_t start = regexPositionIndexForElementIndex(group, index);
    // Goes down only while the path has further entries; a path that ends at a group takes that
    // group as one position.
    if (position->count() > 1 && element.isGroup() && !element.isLeafNode())
        return regexWordRangeAtPosition(static_cast<const VXRegexGroup&>(element),
                                        position->regexPositionByRemovingEnclosing().get(), wordRange)
            ->regexPositionByEnclosingIn(p);
    pf::Range word = pf::makeRange(p, 1);
    if (element.isLiteral()) {
        const QString& characters = static_cast<const VXRegexLiteral&>(element).characters();
        // The word is found in the literal's own text and then moved to positions of the group, so
        // it cannot reach into the next element. With the literal foo bar behind one token, start
        // is 1, and a word at 4 of length 3 becomes 5 of length 3.
        word = getWordRangeAtOffsetExcludeEOT(VXTextView(characters), p - start, false);
        word.location += start;
    }
    if (wordRange)
        *wordRange = word;
    return VXRegexPosition::regexPosition();
}

pf::Range regexWordRangeAtDisplayOffset(const VXRegexGroup& root, uint64_t offset)
{
    const pf::Ref<VXRegexPosition> at = regexPositionForDisplayOffset(root, offset, true);
    pf::Range word;
    // Raises for an empty path, which a root shown by name gives, so the path has at least one
    // entry when it is shortened below.
    regexWordRangeAtPosition(root, at.get(), &word);
    // The word's group: the path without its last entry.
    const pf::Ref<VXRegexPosition> inside = at->regexPositionByShorteningToLength(at->count() - 1);
    const uint64_t start =
        regexDisplayOffsetForPosition(root, inside->regexPositionByAddingPosition(word.location).get(), true);
    const uint64_t end =
        regexDisplayOffsetForPosition(root, inside->regexPositionByAddingPosition(pf::maxRange(word)).get(), true);
    // An end before the start would wrap in unsigned arithmetic; the range is then empty at the
    // start.
    return pf::makeRange(start, end >= start ? end - start : 0);
}
