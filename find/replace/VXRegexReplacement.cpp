// Replace expressions: what the group and the nodes that serve in both kinds
// of expression compile to, the predicates the searches ask of a replace
// expression, and the conversions between find and replace expressions.

#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/expressions/VXRegexPositions.h"
#include "find/replace/VXRegexReplaceNodes.h"

#include "attributes/fonts/VXCharacterFont.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/MutableAttributedString.h"
#include "pf/Null.h"

namespace {

// Null attributes give text without any. The const is cast away just to fit the parameter's type;
// nothing here changes the dictionary.
pf::Ref<pf::MutableAttributedString> textWithAttributes(const QString& text, const pf::Dictionary* attributes)
{
    return pf::MutableAttributedString::create(text, attributes ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)) : nullptr);
}

// The original's characters over the range, with their own attributes;
// empty for an unset range.
pf::Ref<pf::MutableAttributedString> capturedText(const pf::AttributedString* original, pf::Range range)
{
    // The unset location is tested first, so the end is computed for a real range alone. With 10
    // characters in the original, a range of 3 from 8 would end at 11 and gives empty text instead
    // of reading past the end.
    if (range.location == pf::NotFound || pf::maxRange(range) > original->length())
        return pf::MutableAttributedString::create();
    return original->attributedSubstringFromRange(range)->mutableCopy();
}

// Whether any element answers, the answer kept in the group's slot.
template <class Ask>
bool cachedContains(int32_t& slot, const VXRegexGroup::Elements& elements, Ask ask)
{
    // The slot has three states: 0 not asked yet, 1 yes, 2 no. Keeping "no" apart from "not asked"
    // saves walking nested groups again. Nothing here sets a slot back, so the answer stands for
    // the elements as they were at the first question.
    if (slot == 0)
        slot = std::any_of(elements.begin(), elements.end(), [&](const pf::Ref<VXRegex>& e) { return ask(*e); }) ? 1 : 2;
    return slot == 1;
}

// Replace attributes come from dictionaries in which an attribute left
// unchanged holds the null marker (the fonts the null font): those are no
// values to put into the text, which could not be saved holding them.
bool isSetValue(const pf::Object* value)
{
    // A cast of null gives null, so the test of `value` may follow it.
    const auto* font = dynamic_cast<const VXCharacterFont*>(value);
    return value && !pf::isNull(value) && !(font && font->isNullFont());
}

} // namespace

// Compiles the elements in order and joins the pieces. For a literal "<", the found text and a
// literal ">" on the match "abc", the "<" takes the attributes at the match's start, "abc" keeps
// its own, and ">" takes those of the "c".
pf::Ref<pf::MutableAttributedString> VXRegexGroup::compileReplacement(const pf::AttributedString* original,
                                                                      const std::array<pf::Range, 10>& backreferences,
                                                                      const pf::Dictionary* attributes, bool,
                                                                      const pf::Dictionary*,
                                                                      const VXReplaceEnvironment& environment) const
{
    pf::Ref<pf::MutableAttributedString> result = pf::MutableAttributedString::create();
    // Slot 0 is the whole match. If it is unset or starts at the original's end, the first new
    // text has no attributes to take.
    const pf::Range whole = backreferences[0];
    for (const pf::Ref<VXRegex>& element : elements_) {
        // New text takes the attributes of what was produced last, or of the
        // match's start, without inline objects.
        pf::Dictionary* before = nullptr;
        if (result->length() > 0)
            before = result->attributesAtIndex(result->length() - 1, nullptr);
        else if (whole.location != pf::NotFound && whole.location < original->length())
            before = original->attributesAtIndex(whole.location, nullptr);
        // Without this, a literal that follows a note or citation would copy the object's
        // attribute from the last character and so carry the object a second time.
        const pf::Ref<pf::Dictionary> atLocation = before ? dictionaryByRemovingInlineAttributes(before, false) : nullptr;
        const pf::Ref<pf::MutableAttributedString> piece =
            element->compileReplacement(original, backreferences, nullptr, false, atLocation.get(), environment);
        if (piece)
            result->appendAttributedString(piece.get());
    }
    // Applied last and over the whole result, so a replace attribute wins over what captured text
    // brought with it. Entries that are not set, and keys that are not strings, leave the text as
    // it is.
    if (attributes && result->length() > 0)
        for (const pf::Dictionary::Entry& entry : *attributes)
            if (const QString* key = entry.key ? entry.key->textIfString() : nullptr; key && isSetValue(entry.value.get()))
                result->addAttributeValueRange(*key, entry.value, pf::makeRange(0, result->length()));
    return result;
}

// The match plays no part: the same characters come out for each one, and just the attributes
// depend on the place.
pf::Ref<pf::MutableAttributedString> VXRegexLiteral::compileReplacement(const pf::AttributedString*,
                                                                        const std::array<pf::Range, 10>&,
                                                                        const pf::Dictionary*, bool,
                                                                        const pf::Dictionary* attributesAtLocation,
                                                                        const VXReplaceEnvironment&) const
{
    return textWithAttributes(characters_, attributesAtLocation);
}

pf::Ref<pf::MutableAttributedString> VXRegexSpecialCharacter::compileReplacement(
    const pf::AttributedString*, const std::array<pf::Range, 10>&, const pf::Dictionary*, bool,
    const pf::Dictionary* attributesAtLocation, const VXReplaceEnvironment&) const
{
    // A code point beyond U+FFFF becomes two UTF-16 units: U+1F600 gives a text of length 2.
    const char32_t c = character_;
    return textWithAttributes(QString::fromUcs4(&c, 1), attributesAtLocation);
}

pf::Ref<pf::MutableAttributedString> VXRegexBackreference::compileReplacement(
    const pf::AttributedString* original, const std::array<pf::Range, 10>& backreferences, const pf::Dictionary*,
    bool, const pf::Dictionary*, const VXReplaceEnvironment&) const
{
    // The array has ten slots, 0 to 9. Any other index gives empty text and is not used as a
    // subscript; a group that took no part in the match gives empty text too, through
    // capturedText.
    if (backreferenceIndex_ < 0 || backreferenceIndex_ > 9)
        return pf::MutableAttributedString::create();
    return capturedText(original, backreferences[size_t(backreferenceIndex_)]);
}

pf::Ref<pf::MutableAttributedString> VXRegexFoundExpression::compileReplacement(
    const pf::AttributedString* original, const std::array<pf::Range, 10>& backreferences, const pf::Dictionary*,
    bool, const pf::Dictionary*, const VXReplaceEnvironment&) const
{
    return capturedText(original, backreferences[0]);
}

// A nested group answers the same question for its own elements, so the search goes down through
// all levels of groups.
bool VXRegexGroup::containsMakeNote() const
{
    return cachedContains(containsMakeNote_, elements_, [](const VXRegex& e) { return e.containsMakeNote(); });
}
bool VXRegexGroup::containsMakeAutotitle() const
{
    return cachedContains(containsMakeAutotitle_, elements_, [](const VXRegex& e) { return e.containsMakeAutotitle(); });
}
bool VXRegexGroup::containsMakeTextInline() const
{
    return cachedContains(containsMakeTextInline_, elements_,
                          [](const VXRegex& e) { return e.containsMakeTextInline(); });
}

bool VXRegexGroup::isAnything(bool externalGroup) const
{
    // The count is tested before the element is fetched, as an empty group has no front. The type
    // must match exactly, so a group that merely wraps such an element does not count.
    if (!externalGroup || elements_.size() != 1)
        return false;
    const VXRegex& only = *elements_.front();
    return typeid(only) == typeid(VXRegexAnything);
}

// True for a replacement that puts the match back as it was, where just the replace attributes can
// make a difference.
bool VXRegexGroup::isReplaceFoundAlone(bool externalGroup) const
{
    if (!externalGroup || elements_.size() != 1)
        return false;
    const VXRegex& only = *elements_.front();
    return typeid(only) == typeid(VXRegexFoundExpression);
}

// Putting the found text back keeps the attributes it had; any other expression may bring text
// with different ones.
bool VXRegexGroup::canDisturbRangingAttributes(bool externalGroup) const { return !isReplaceFoundAlone(externalGroup); }

// A literal "a", the found text and a literal "b" become "a" followed by "b". The kept elements
// are shared with this group, not copied, and null is returned when none is left.
pf::Ref<VXRegexGroup> VXRegexGroup::regexGroupByConvertingToSearchExpression() const
{
    Elements kept;
    for (const pf::Ref<VXRegex>& element : elements_)
        if (element->canBePartOfASearchExpression())
            kept.push_back(element);
    return kept.empty() ? nullptr : regexGroupWithNewElements(std::move(kept));
}

// Keeps what can be inserted and turns each numbered capturing group into a backreference to it. A
// find expression of a capturing group numbered 1, the literal "-" and a group numbered 2 becomes
// \1, "-", \2. Elements that only describe a search, such as character classes and non-capturing
// groups, are dropped; null is returned when nothing is left.
pf::Ref<VXRegexGroup> VXRegexGroup::regexGroupByConvertingToReplaceExpression(int64_t startGroupIndex) const
{
    VXBackreferenceContext context(QString{});
    int64_t counter = startGroupIndex;
    // Has to run before the loop, since it fills the context from which the group numbers are
    // read. Numbering begins from `startGroupIndex`, so this group may be a part of a larger
    // expression.
    computeGroupIndexs(context, &counter, true);
    Elements kept;
    for (const pf::Ref<VXRegex>& element : elements_) {
        const VXRegex* e = element.get();
        if (e->isLiteral() || dynamic_cast<const VXRegexBackreference*>(e) ||
            dynamic_cast<const VXRegexFoundExpression*>(e) || dynamic_cast<const VXRegexMakeNode*>(e) ||
            typeid(*e) == typeid(VXRegexSpecialCharacter)) {
            kept.push_back(element);
        } else if (const auto* group = dynamic_cast<const VXRegexGroup*>(e); group && group->capturing()) {
            // No positive number means the context does not know the group, and it is dropped. An
            // index above 9 is kept here but compiles to empty text.
            const int64_t index = context.getIndexForGroup(group);
            if (index > 0)
                kept.push_back(VXRegexBackreference::backreferenceWithIndex(index));
        }
    }
    return kept.empty() ? nullptr : regexGroupWithNewElements(std::move(kept));
}
