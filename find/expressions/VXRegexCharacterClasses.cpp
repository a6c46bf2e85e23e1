/*
 * Decides how much text one repetition of a node takes at an offset. A node reads the text through
 * the iterator, applies its test and negation, and gets a match of the right length from the
 * context's store. It has a single answer per offset, so a call that hands back lastMatch gets
 * null and the search must look elsewhere. Most classes go through matchOneCodePoint; bookmarks
 * and inline objects ask the iterator for a whole run, and sets have a path of their own for
 * ignore case. The mayStartWith methods must agree with these tests, since a wrong false would
 * hide a match.
 */
#include "find/expressions/VXRegexCharacterClasses.h"

#include "find/iterator/VXNormalizingStringIterator.h"

#include "foundation/xml/VXXMLCoding.h"
#include "unicode/database/VXUDB.h"

namespace {

// The code point is passed as a one-element UTF-32 array, so one above U+FFFF comes back as a
// surrogate pair of two units.
QString stringOfCodePoint(uint32_t c)
{
    const char32_t point = c;
    return QString::fromUcs4(&point, 1);
}

// Pads to four digits, or to eight above U+FFFF: 0x41 gives 0041 and 0x1F600 gives 0001F600.
QString hexBound(uint32_t c)
{
    return QStringLiteral("%1").arg(c, c > 0xFFFF ? 8 : 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

template <class Test>
const VXRegexMatch* VXRegexCharacterClass::matchOneCodePoint(VXNormalizingStringIterator& string, uint64_t offset,
                                                             VXBackreferenceContext& context,
                                                             const VXRegexMatch* lastMatch, Test test) const
{
    if (lastMatch)
        return nullptr;
    uint64_t length = 0;
    const uint32_t c = string.quickIterationAtOffset(offset, &length);
    // Zero counts as no character and has to be ruled out before the test. It fails a test such as
    // the one for digits, and failing is just what a negated class accepts.
    if (c == 0)
        return nullptr;
    // Equal values mean refusal. For the letter a, the digit test is false: the plain class
    // (negated_ false) refuses it and the negated one (true) takes it.
    if (test(c) == negated_)
        return nullptr;
    // The length is the iterator's, because one code point may cover more than one unit of the
    // text.
    return context.store().matchWithCharacterCount(length);
}

bool VXRegexCharacterClass::isEqual(const pf::Object* other) const
{
    // The cast is valid only for an object of the same class, so the base comparison has to come
    // first and stop the expression when it fails.
    return VXRegexRepeater::isEqual(other) && static_cast<const VXRegexCharacterClass*>(other)->negated_ == negated_;
}

void VXRegexCharacterClass::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool) const
{
    // Every class shares this frame and supplies only its tag and its own attributes. The element
    // opened here has to be closed at the end, or whatever is encoded next would land inside it.
    coder->startChildWithTag(xmlTag());
    encodeRepeaterAttributes(coder);
    coder->addAttributeBoolValue(QStringLiteral("negated"), negated_);
    encodeClassAttributes(coder);
    coder->endChild();
}

// ---- any character ----

const VXRegexMatch* VXRegexAnyCharacter::doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset,
                                                               pf::Range, VXBackreferenceContext& context,
                                                               VXMatchOptions, const VXRegexMatch* lastMatch) const
{
    if (lastMatch)
        return nullptr;
    uint64_t length = 0;
    const uint32_t c = string.quickIterationAtOffset(offset, &length);
    // Refusing the paragraph break is what keeps a repeated any-character within one paragraph.
    if (c == 0 || VXUDBCharacterIsParagraphBreak(c))
        return nullptr;
    // The raw unit is looked at as well, to tell an inline object from ordinary text; the bound is
    // checked first so that unitAt is not asked for a unit past the end.
    if (offset < string.length()) {
        const char16_t unit = string.unitAt(offset);
        // A placeholder is taken with its whole run: if the iterator finds a run of 3 units, the
        // match is 3 long and the length read above is not used. If it finds none at this offset
        // there is no match, rather than a match of a single placeholder unit.
        if (const VXVariableLengthInlineType type = VXVariableLengthInlineTypeWithCharacter(unit)) {
            const uint64_t n = string.matchVariableLengthInlineOfTypeAtOffset(type, offset);
            return n ? context.store().matchWithCharacterCount(n) : nullptr;
        }
    }
    return context.store().matchWithCharacterCount(length);
}

bool VXRegexAnyCharacter::mayStartWith(uint32_t c, VXMatchOptions) const
{
    // A placeholder passes here although its run may still fail to match; that costs one wasted
    // try and loses nothing.
    return !VXUDBCharacterIsParagraphBreak(c);
}

void VXRegexAnyCharacter::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool) const
{
    // Written without the frame of the classes, since this node has no negation to store.
    coder->startChildWithTag(QStringLiteral("any-character"));
    encodeRepeaterAttributes(coder);
    coder->endChild();
}

// ---- the classes by the character database ----

#define VX_REGEX_TEST_CLASS(Name, test, tag, plain, negatedPlain)                                                 \
    const VXRegexMatch* Name::doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset,       \
                                                    pf::Range, VXBackreferenceContext& context, VXMatchOptions, \
                                                    const VXRegexMatch* lastMatch) const                        \
    {                                                                                                            \
        return matchOneCodePoint(string, offset, context, lastMatch, [](uint32_t c) { return test(c); });        \
    }                                                                                                            \
    bool Name::mayStartWith(uint32_t c, VXMatchOptions) const { return test(c) != negated(); }                   \
    QString Name::xmlTag() const { return QStringLiteral(tag); }                                                 \
    QString Name::plainTextRepresentation(bool) const                                                           \
    {                                                                                                            \
        return plainForm(QStringLiteral(plain), QStringLiteral(negatedPlain));                                   \
    }

// Each line gives a class its match, start filter and written forms. Match and filter use the same
// database test, so they cannot drift apart. The plain form is only text: a letter is shown as
// [a-zA-Z], yet what counts as a letter is decided by VXUDBIsLetter.
VX_REGEX_TEST_CLASS(VXRegexLetter, VXUDBIsLetter, "letter", "[a-zA-Z]", "[^a-zA-Z]")
VX_REGEX_TEST_CLASS(VXRegexDigit, VXUDBIsDigit, "digit", "\\d", "\\D")
VX_REGEX_TEST_CLASS(VXRegexWhitespace, VXUDBIsWhitespace, "whitespace", "\\s", "\\S")
VX_REGEX_TEST_CLASS(VXRegexAlphanumeric, VXUDBIsAlphanumeric, "alphanumeric", "\\w", "\\W")
#undef VX_REGEX_TEST_CLASS

const VXRegexMatch* VXRegexBookmark::doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset,
                                                           pf::Range, VXBackreferenceContext& context, VXMatchOptions,
                                                           const VXRegexMatch* lastMatch) const
{
    if (lastMatch)
        return nullptr;
    const uint64_t n = string.matchBookmarkAtOffset(offset);
    // A bookmark at the offset settles the matter: the plain class takes its n units and the
    // negated class refuses.
    if (n > 0)
        return negated() ? nullptr : context.store().matchWithCharacterCount(n);
    if (!negated())
        return nullptr;
    // Reached only by the negated class where no bookmark stands. It takes one character whatever
    // its value, so the code point is dropped and only the length counts; a length of zero gives
    // no match.
    uint64_t length = 0;
    string.quickIterationAtOffset(offset, &length);
    return length ? context.store().matchWithCharacterCount(length) : nullptr;
}
// A bookmark is found by asking the iterator about an offset, not by testing a code point, so no
// character can be ruled out.
bool VXRegexBookmark::mayStartWith(uint32_t, VXMatchOptions) const { return true; }
QString VXRegexBookmark::xmlTag() const { return QStringLiteral("bookmark"); }
QString VXRegexBookmark::plainTextRepresentation(bool) const
{
    return plainForm(QStringLiteral("\\b"), QStringLiteral("\\B"));
}

// ---- inline objects ----

const VXRegexMatch* VXRegexVariableLengthInlineClass::doSingleMatchInString(VXNormalizingStringIterator& string,
                                                                            uint64_t offset, pf::Range,
                                                                            VXBackreferenceContext& context,
                                                                            VXMatchOptions,
                                                                            const VXRegexMatch* lastMatch) const
{
    if (lastMatch)
        return nullptr;
    // The derived class contributes nothing but its type; the rest of the match is the same for
    // all inline objects.
    const uint64_t n = string.matchVariableLengthInlineOfTypeAtOffset(variableLengthInlineType(), offset);
    if (n > 0)
        return negated() ? nullptr : context.store().matchWithCharacterCount(n);
    if (!negated())
        return nullptr;
    // The negated form refuses its own type alone. A negated citation standing at a hyperlink
    // therefore gets here and takes the length the iterator reports for one character.
    uint64_t length = 0;
    string.quickIterationAtOffset(offset, &length);
    return length ? context.store().matchWithCharacterCount(length) : nullptr;
}

// Inline classes differ here only in their tag and plain forms, as they inherit their match. The
// quantifier is added by plainForm, so the arguments must not contain one.
#define VX_REGEX_INLINE_FORMS(Name, tag, plain, negatedPlain)                                                     \
    QString Name::xmlTag() const { return QStringLiteral(tag); }                                                 \
    QString Name::plainTextRepresentation(bool) const                                                           \
    {                                                                                                            \
        return plainForm(QStringLiteral(plain), QStringLiteral(negatedPlain));                                   \
    }
// The doubled backslashes are C++ escapes: an autotitle is written \a, and \A when negated.
VX_REGEX_INLINE_FORMS(VXRegexAutotitle, "autotitle", "\\a", "\\A")
VX_REGEX_INLINE_FORMS(VXRegexCitation, "citation", "\\c", "\\C")
VX_REGEX_INLINE_FORMS(VXRegexHyperlink, "hyperlink", "\\h", "\\H")
VX_REGEX_INLINE_FORMS(VXRegexTableFormula, "table-formula", "\\F", "\\F")
VX_REGEX_INLINE_FORMS(VXRegexReference, "reference", "\\r", "\\R")
#undef VX_REGEX_INLINE_FORMS

// ---- sets ----

std::vector<uint32_t> VXRegexCharacterSet::convertStringToMemberBuffer(const QString& string)
{
    // Converting to UCS-4 first makes a surrogate pair one member instead of two. Order and
    // duplicates are kept, so "aab" gives three members.
    std::vector<uint32_t> members;
    const QList<uint> points = string.toUcs4();
    members.assign(points.begin(), points.end());
    return members;
}

pf::Ref<VXRegexCharacterSet> VXRegexCharacterSet::characterSetWithString(const QString& members, bool negated,
                                                                         uint64_t minRepeats, uint64_t maxRepeats,
                                                                         bool greedy)
{
    return pf::make<VXRegexCharacterSet>(convertStringToMemberBuffer(members), negated, minRepeats, maxRepeats,
                                         greedy);
}

VXRegexCharacterSet::VXRegexCharacterSet(std::vector<uint32_t> members, bool negated, uint64_t minRepeats,
                                         uint64_t maxRepeats, bool greedy)
    : VXRegexCharacterClass(negated, minRepeats, maxRepeats, greedy), members_(std::move(members))
{
}

QString VXRegexCharacterSet::memberString() const
{
    // Rebuilds the text from the code points in stored order, which is how members reach both the
    // XML attribute and the plain form.
    QString s;
    for (uint32_t m : members_)
        s += stringOfCodePoint(m);
    return s;
}

std::vector<uint32_t> VXRegexCharacterSet::getCaseFoldedMemberString(size_t index) const
{
    // The index has to be below the number of members. The folding value then has three readings:
    // zero means the member folds to itself, a value without the pool bit is the single folded
    // code point, and one with the bit locates a longer folding in the character pool.
    const uint32_t member = members_[index];
    const uint32_t f = VXUDBGetCaseFolding(member);
    if (f == 0)
        return {member};
    if (!(f & VXUDBPoolBit))
        return {f};
    std::vector<uint32_t> folded;
    // The bit is cleared to get the offset, and the pool string ends at a zero that is not copied.
    // More than one code point comes out where a character folds to several, as ß does to ss in
    // Unicode's full case folding.
    for (const uint32_t* p = VXUDBCharacterPoolGetStringAtOffset(f & ~VXUDBPoolBit); *p; ++p)
        folded.push_back(*p);
    return folded;
}

const VXRegexMatch* VXRegexCharacterSet::doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset,
                                                               pf::Range, VXBackreferenceContext& context,
                                                               VXMatchOptions options,
                                                               const VXRegexMatch* lastMatch) const
{
    if (lastMatch)
        return nullptr;
    if (!(options & VXMatchIgnoreCase)) {
        uint64_t length = 0;
        const uint32_t c = string.quickIterationAtOffset(offset, &length);
        const bool member = std::find(members_.begin(), members_.end(), c) != members_.end();
        // For the set [^abc], b is a member and is refused while x is taken. The length needs its
        // own check: where nothing was read, the value is normally no member, and a negated set
        // would otherwise accept it.
        if (member == negated() || length == 0)
            return nullptr;
        return context.store().matchWithCharacterCount(length);
    }
    for (size_t i = 0; i < members_.size(); ++i) {
        const std::vector<uint32_t> folded = getCaseFoldedMemberString(i);
        // Reading starts afresh for each member, because the comparison with the one before has
        // already moved the iterator on.
        string.startIteratingAtOffset(offset);
        bool agree = true;
        // The whole folding has to appear in the text in order. A member folded to s, s fails on a
        // text that gives s, t at the second step.
        for (uint32_t c : folded) {
            const uint32_t t = string.nextUnilong();
            if (t == 0 || t != c) {
                agree = false;
                break;
            }
        }
        if (!agree)
            continue;
        bool complete = false;
        // Equal code points are not enough. The iterator must also report that the reading ended
        // complete and beyond the offset; otherwise the next member is tried.
        const uint64_t reached = string.finishIterating(&complete);
        // The first member that fits decides. With offset 10 and reached 12 the plain set takes 2
        // units, while the negated set refuses without looking at the rest.
        if (complete && reached > offset)
            return negated() ? nullptr : context.store().matchWithCharacterCount(reached - offset);
    }
    // No member fits from here on, so only a negated set can still match, by taking one character.
    if (!negated())
        return nullptr;
    uint64_t length = 0;
    string.quickIterationAtOffset(offset, &length);
    return length ? context.store().matchWithCharacterCount(length) : nullptr;
}

bool VXRegexCharacterSet::mayStartWith(uint32_t c, VXMatchOptions options) const
{
    // A negated set rules nothing out. Answering true too often only costs a try at the offset.
    if (negated())
        return true;
    if (!(options & VXMatchIgnoreCase))
        return std::find(members_.begin(), members_.end(), c) != members_.end();
    for (size_t i = 0; i < members_.size(); ++i) {
        const std::vector<uint32_t> folded = getCaseFoldedMemberString(i);
        // With ignore case, c is already folded, so it is compared with the first code point of
        // each folding: a member folded to s, s may start with s. An empty folding has no first
        // code point to compare and so excludes nothing.
        if (folded.empty() || folded.front() == c)
            return true;
    }
    return false;
}

bool VXRegexCharacterSet::isEqual(const pf::Object* other) const
{
    // Members are compared in order, so [ab] and [ba] are unequal although they match the same
    // text.
    return VXRegexCharacterClass::isEqual(other) && static_cast<const VXRegexCharacterSet*>(other)->members_ == members_;
}

void VXRegexCharacterSet::encodeClassAttributes(VXXMLEncoder* coder) const
{
    coder->addAttributeStringValue(QStringLiteral("members"), memberString());
}

QString VXRegexCharacterSet::plainTextRepresentation(bool) const
{
    return (negated() ? QStringLiteral("[^") : QStringLiteral("[")) + memberString() + QStringLiteral("]") +
           quantifierString();
}

// ---- ranges ----

const VXRegexMatch* VXRegexCharacterRange::doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset,
                                                                 pf::Range, VXBackreferenceContext& context,
                                                                 VXMatchOptions, const VXRegexMatch* lastMatch) const
{
    const uint32_t lo = rangeStart_, hi = rangeEnd_;
    // Both bounds belong to the range: 0x61 to 0x63 takes a, b and c. If the stored bounds are
    // reversed no code point passes, so the plain range matches nothing and the negated one takes
    // any character.
    return matchOneCodePoint(string, offset, context, lastMatch, [lo, hi](uint32_t c) { return lo <= c && c <= hi; });
}

bool VXRegexCharacterRange::mayStartWith(uint32_t c, VXMatchOptions) const
{
    // Has to stay the same test, with the same negation, as the match above.
    return (rangeStart_ <= c && c <= rangeEnd_) != negated();
}

bool VXRegexCharacterRange::isEqual(const pf::Object* other) const
{
    if (!VXRegexCharacterClass::isEqual(other))
        return false;
    const auto* o = static_cast<const VXRegexCharacterRange*>(other);
    return o->rangeStart_ == rangeStart_ && o->rangeEnd_ == rangeEnd_;
}

void VXRegexCharacterRange::encodeClassAttributes(VXXMLEncoder* coder) const
{
    // The bounds go out as numbers in the order held, so reversed bounds are not silently put
    // right when an expression is encoded.
    coder->addAttributeIntValue(QStringLiteral("range-start"), rangeStart_);
    coder->addAttributeIntValue(QStringLiteral("range-end"), rangeEnd_);
}

QString VXRegexCharacterRange::plainTextRepresentation(bool) const
{
    return (negated() ? QStringLiteral("[^\\u") : QStringLiteral("[\\u")) + hexBound(rangeStart_) +
           QStringLiteral("-\\u") + hexBound(rangeEnd_) + QStringLiteral("]") + quantifierString();
}

// ---- special characters ----

pf::Ref<VXRegexSpecialCharacter> VXRegexSpecialCharacter::consumeCharactersAtOffset(uint64_t offset,
                                                                                    const QString& string,
                                                                                    uint64_t* consumedCharacters)
{
    // On null, here or for an ordinary character, consumedCharacters is left untouched, so a
    // caller must look at the returned reference before the count.
    if (offset >= uint64_t(string.size()))
        return nullptr;
    // One unit is enough to decide: all accepted values fit in 16 bits and lie outside the
    // surrogates, so half of a pair is never taken for a special character.
    const char16_t u = string.at(qsizetype(offset)).unicode();
    const bool special = u == 0x0009 || u == 0x000C || u == 0x000D || u == 0x2028 || (u >= 0xF500 && u <= 0xF503) ||
                         u == 0xF6FF || (u >= 0xF7EC && u <= 0xF800);
    if (!special)
        return nullptr;
    if (consumedCharacters)
        *consumedCharacters = 1;
    return specialCharacterWithUnilong(u);
}

const VXRegexMatch* VXRegexSpecialCharacter::doSingleMatchInString(VXNormalizingStringIterator& string,
                                                                   uint64_t offset, pf::Range,
                                                                   VXBackreferenceContext& context, VXMatchOptions,
                                                                   const VXRegexMatch* lastMatch) const
{
    const uint32_t wanted = character_;
    return matchOneCodePoint(string, offset, context, lastMatch, [wanted](uint32_t c) { return c == wanted; });
}

bool VXRegexSpecialCharacter::isEqual(const pf::Object* other) const
{
    return VXRegexCharacterClass::isEqual(other) &&
           static_cast<const VXRegexSpecialCharacter*>(other)->character_ == character_;
}

void VXRegexSpecialCharacter::encodeClassAttributes(VXXMLEncoder* coder) const
{
    // The attribute holds the character itself, where a range stores its bounds as numbers.
    coder->addAttributeStringValue(QStringLiteral("character"), stringOfCodePoint(character_));
}

QString VXRegexSpecialCharacter::plainTextRepresentation(bool) const
{
    return (negated() ? QStringLiteral("[^\\u") : QStringLiteral("[\\u")) +
           QString::number(character_, 16).toUpper() + QStringLiteral("]") + quantifierString();
}
