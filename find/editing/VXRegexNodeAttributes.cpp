/*
 * Turns a node's settings into a dictionary and builds a node of the same kind from such a
 * dictionary. Both directions use the same key constants, and Settings fills in the node's own
 * value for each key that is absent, so a caller can pass just the settings it wants to change.
 * The node is never modified. A setting added to one function needs its counterpart in the other,
 * or it will not survive the round trip.
 */
#include "find/editing/VXRegexNodeAttributes.h"

#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexPositions.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <typeinfo>

namespace {

const QString kMinRepeats = QStringLiteral("min-repeats");
const QString kMaxRepeats = QStringLiteral("max-repeats");
const QString kGreedy = QStringLiteral("greedy");
const QString kNegated = QStringLiteral("negated");
const QString kCapturing = QStringLiteral("capturing");
const QString kDisplayName = QStringLiteral("display-name");
const QString kName = QStringLiteral("name");
const QString kMembers = QStringLiteral("members");
const QString kRangeStart = QStringLiteral("range-start");
const QString kRangeEnd = QStringLiteral("range-end");
const QString kCharacter = QStringLiteral("character");
const QString kBackreferenceIndex = QStringLiteral("backreference-index");

// Joins code points into one string. A code point above U+FFFF takes two QChars, so the text can
// be longer than the member list; U+1F600 alone gives a length of 2.
QString membersText(const std::vector<uint32_t>& members)
{
    QString text;
    for (const uint32_t c : members) {
        const char32_t unit = c;
        text += QString::fromUcs4(&unit, 1);
    }
    return text;
}

// The dictionary's value for the key, or the node's.
struct Settings {
    // May be null, in which case each lookup answers the node's own value.
    const pf::Dictionary* given;
    // The casts go through int64_t and back, so a value with the top bit set turns negative on the
    // way in and returns to the same number on the way out. This also lets a negative
    // back-reference index pass through.
    uint64_t number(const QString& key, uint64_t own) const
    {
        pf::Object* value = given ? given->objectForKey(key) : nullptr;
        return value ? uint64_t(pf::integerValue(value, int64_t(own))) : own;
    }
    bool flag(const QString& key, bool own) const
    {
        pf::Object* value = given ? given->objectForKey(key) : nullptr;
        return value ? pf::boolValue(value, own) : own;
    }
    // A value that is not a pf::String counts as absent. An empty string counts as given, so it
    // replaces the node's text.
    QString text(const QString& key, const QString& own) const
    {
        auto* value = given ? dynamic_cast<pf::String*>(given->objectForKey(key)) : nullptr;
        return value ? value->value() : own;
    }
};

} // namespace

// The tests for repeats and for character classes are separate from the chain below them, because
// one node can have repeats, a negation and content of its own. A node that matches none of the
// tests yields an empty dictionary.
pf::Ref<pf::Dictionary> regexAttributesDictionary(const VXRegex& node)
{
    auto attributes = pf::MutableDictionary::create();
    if (const auto* repeater = dynamic_cast<const VXRegexRepeater*>(&node)) {
        attributes->setObjectForKey(pf::numUnsigned(repeater->minRepeats()), kMinRepeats);
        attributes->setObjectForKey(pf::numUnsigned(repeater->maxRepeats()), kMaxRepeats);
        attributes->setObjectForKey(pf::numBool(repeater->greedy()), kGreedy);
    }
    if (const auto* characterClass = dynamic_cast<const VXRegexCharacterClass*>(&node))
        attributes->setObjectForKey(pf::numBool(characterClass->negated()), kNegated);
    if (const auto* group = dynamic_cast<const VXRegexGroup*>(&node)) {
        attributes->setObjectForKey(pf::numBool(group->negated()), kNegated);
        attributes->setObjectForKey(pf::numBool(group->capturing()), kCapturing);
        attributes->setObjectForKey(pf::numBool(group->displayAsName()), kDisplayName);
        attributes->setObjectForKey(pf::str(group->name()), kName);
    } else if (const auto* set = dynamic_cast<const VXRegexCharacterSet*>(&node)) {
        attributes->setObjectForKey(pf::str(membersText(set->members())), kMembers);
    } else if (const auto* range = dynamic_cast<const VXRegexCharacterRange*>(&node)) {
        attributes->setObjectForKey(pf::numUnsigned(range->rangeStart()), kRangeStart);
        attributes->setObjectForKey(pf::numUnsigned(range->rangeEnd()), kRangeEnd);
    } else if (const auto* special = dynamic_cast<const VXRegexSpecialCharacter*>(&node)) {
        attributes->setObjectForKey(pf::numUnsigned(special->character()), kCharacter);
    } else if (const auto* backreference = dynamic_cast<const VXRegexBackreference*>(&node)) {
        attributes->setObjectForKey(pf::numLongLong(backreference->backreferenceIndex()), kBackreferenceIndex);
    }
    // The caller gets a copy typed as a plain Dictionary, not the mutable one filled here.
    return pf::dynamicCast<pf::Dictionary>(attributes->copy());
}

// Reads the shared settings first, then finds the node's kind and calls its factory. For a digit
// class with repeats 1 to 1 and a dictionary holding only "max-repeats" 3, the call is digit with
// min 1, max 3 and the node's own negation and greediness.
pf::Ref<VXRegex> regexCopyWithAttributesDictionary(const VXRegex& node, const pf::Dictionary* attributes)
{
    const Settings s{attributes};
    const auto* repeater = dynamic_cast<const VXRegexRepeater*>(&node);
    // A node without repeats gets 1, 1 and not greedy, so the variables hold defined values
    // whichever branch follows.
    const uint64_t min = repeater ? s.number(kMinRepeats, repeater->minRepeats()) : 1;
    const uint64_t max = repeater ? s.number(kMaxRepeats, repeater->maxRepeats()) : 1;
    const bool greedy = repeater ? s.flag(kGreedy, repeater->greedy()) : false;
    const auto* characterClass = dynamic_cast<const VXRegexCharacterClass*>(&node);
    const bool negated = characterClass ? s.flag(kNegated, characterClass->negated()) : false;
    // The type at run time, as node is a reference to a polymorphic class. The typeid comparisons
    // match that exact class only, while the dynamic_cast branches also accept classes derived
    // from theirs, so a new subclass of a typeid kind needs its own branch.
    const std::type_info& kind = typeid(node);
    // The group reads its negation from group->negated() instead of using the local `negated`,
    // which is false for anything that is not a VXRegexCharacterClass.
    if (const auto* group = dynamic_cast<const VXRegexGroup*>(&node))
        return VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
            group->elements(), s.text(kName, group->name()), s.flag(kDisplayName, group->displayAsName()),
            s.flag(kCapturing, group->capturing()), s.flag(kNegated, group->negated()), min, max, greedy);
    if (kind == typeid(VXRegexAnyCharacter))
        return VXRegexAnyCharacter::anyCharacter(min, max, greedy);
    if (kind == typeid(VXRegexLetter))
        return VXRegexLetter::letter(negated, min, max, greedy);
    if (kind == typeid(VXRegexDigit))
        return VXRegexDigit::digit(negated, min, max, greedy);
    if (kind == typeid(VXRegexWhitespace))
        return VXRegexWhitespace::whitespace(negated, min, max, greedy);
    if (kind == typeid(VXRegexAlphanumeric))
        return VXRegexAlphanumeric::alphanumeric(negated, min, max, greedy);
    if (kind == typeid(VXRegexBookmark))
        return VXRegexBookmark::bookmark(negated, min, max, greedy);
    if (kind == typeid(VXRegexCitation))
        return VXRegexCitation::citation(negated, min, max, greedy);
    if (kind == typeid(VXRegexHyperlink))
        return VXRegexHyperlink::hyperlink(negated, min, max, greedy);
    if (kind == typeid(VXRegexAutotitle))
        return VXRegexAutotitle::autotitle(negated, min, max, greedy);
    if (kind == typeid(VXRegexReference))
        return VXRegexReference::reference(negated, min, max, greedy);
    if (kind == typeid(VXRegexTableFormula))
        return VXRegexTableFormula::tableFormula(negated, min, max, greedy);
    // Members travel as text in the dictionary, so the node's own list is turned into text as well
    // to serve as the fallback for the same factory.
    if (const auto* set = dynamic_cast<const VXRegexCharacterSet*>(&node))
        return VXRegexCharacterSet::characterSetWithString(s.text(kMembers, membersText(set->members())), negated, min,
                                                           max, greedy);
    // The two ends are looked up separately, so a dictionary can move one and leave the other.
    // Each is narrowed to 32 bits.
    if (const auto* range = dynamic_cast<const VXRegexCharacterRange*>(&node))
        return VXRegexCharacterRange::characterRangeWithStartEnd(uint32_t(s.number(kRangeStart, range->rangeStart())),
                                                                 uint32_t(s.number(kRangeEnd, range->rangeEnd())),
                                                                 negated, min, max, greedy);
    if (const auto* special = dynamic_cast<const VXRegexSpecialCharacter*>(&node))
        return VXRegexSpecialCharacter::specialCharacterWithUnilong(uint32_t(s.number(kCharacter, special->character())),
                                                                    negated, min, max, greedy);
    // Rebuilt from its index alone; the repeats, greediness and negation read above are not used
    // here.
    if (const auto* backreference = dynamic_cast<const VXRegexBackreference*>(&node))
        return VXRegexBackreference::backreferenceWithIndex(
            int64_t(s.number(kBackreferenceIndex, uint64_t(backreference->backreferenceIndex()))));
    // The remaining kinds come back as the very same object, whatever the dictionary holds, so a
    // caller must not take the result for a separate copy.
    return pf::Ref<VXRegex>(const_cast<VXRegex*>(&node));
}
