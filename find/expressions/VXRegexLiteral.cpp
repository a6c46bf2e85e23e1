/*
 * Compares literal text with the text at an offset, tells a search what can begin a match, and
 * writes the literal to XML. The matcher gets the code points for the current options from a
 * one-entry cache and hands them, with the raw units, to a static comparison that back-references
 * also use. That comparison takes a fast path over raw units when the text is not normalised, and
 * reads code points through the iterator otherwise. The start filters draw on the same cache, so
 * they agree with what the matcher compares.
 */
#include "find/expressions/VXRegexLiteral.h"

#include "find/iterator/VXNormalizingStringIterator.h"

#include "foundation/xml/VXXMLCoding.h"

// Reads the literal through the same kind of iterator as the text, so both sides fold and strip
// alike. Reading stops at the first zero, so the list never holds one; it stays empty when the
// literal yields nothing.
void VXRegexLiteral::normalizeUnits(const QString& units, VXMatchOptions options, std::vector<uint32_t>* into)
{
    into->clear();
    VXNormalizingStringIterator it(units, nullptr, pf::makeRange(0, uint64_t(units.size())),
                                   (options & VXMatchIgnoreCase) != 0, (options & VXMatchIgnoreDiacritics) != 0);
    it.startIteratingAtOffset(0);
    while (uint32_t c = it.nextUnilong())
        into->push_back(c);
}

bool VXRegexLiteral::matchUnits(VXNormalizingStringIterator& string, uint64_t offset, const char16_t* units,
                                uint64_t count, const std::vector<uint32_t>& normalized, uint64_t* consumed)
{
    const uint64_t end = pf::maxRange(string.range());
    // Unnormalised text compares unit by unit, unless the literal ends on a
    // high surrogate (the text may pair it, the literal does not).
    if (!string.normalizes() && (count == 0 || !(units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF))) {
        // The length is tested too, because a range may reach past the end of the text.
        if (offset + count > end || offset + count > string.length())
            return false;
        const char16_t* text = string.units() + offset;
        for (uint64_t i = 0; i < count; ++i)
            if (text[i] != units[i])
                return false;
        // A literal that ends before the low half of a pair the text holds
        // would split that pair, as the code point comparison refuses.
        if (count > 0 && offset + count < end && string.offsetBetweenSurrogates(offset + count))
            return false;
        *consumed = count;
        return true;
    }
    string.startIteratingAtOffset(offset);
    for (uint32_t c : normalized) {
        const uint32_t t = string.nextUnilong();
        // Zero means the range has no more to give, so a literal longer than the remaining text
        // fails here.
        if (t == 0 || t != c)
            return false;
    }
    bool complete = false;
    // A text character can read as several code points, and a literal that ends between them is
    // refused. The length counts units of the text and takes in trailing marks when these are
    // ignored: "e" against e, U+0301, x consumes 2.
    const uint64_t reached = string.finishIterating(&complete);
    if (!complete)
        return false;
    *consumed = reached - offset;
    return true;
}

const VXRegexMatch* VXRegexLiteral::matchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range,
                                                  VXBackreferenceContext& context, VXMatchOptions options,
                                                  const VXRegexMatch* lastMatch) const
{
    // A literal has a single answer at an offset, so a request for the next one fails.
    if (lastMatch)
        return nullptr;
    uint64_t consumed = 0;
    if (!matchUnits(string, offset, reinterpret_cast<const char16_t*>(characters_.constData()), characterCount(),
                    normalizedFor(options), &consumed))
        return nullptr;
    return context.store().matchWithCharacterCount(consumed);
}

// The returned reference keeps its content only until a call with other options refills the cache.
const std::vector<uint32_t>& VXRegexLiteral::normalizedFor(VXMatchOptions options) const
{
    if (cacheNormalizedMatchOptions_ != int32_t(options)) {
        normalizeUnits(characters_, options, &cacheNormalized_);
        cacheNormalizedMatchOptions_ = options;
    }
    return cacheNormalized_;
}

bool VXRegexLiteral::mayStartWith(uint32_t c, VXMatchOptions options) const
{
    // True means the start cannot be ruled out. A surrogate is half a character and cannot be
    // compared with the code point c.
    if (characters_.isEmpty() || characters_.front().isSurrogate())
        return true;
    if (!(options & (VXMatchIgnoreCase | VXMatchIgnoreDiacritics)))
        return c == characters_.front().unicode();
    const std::vector<uint32_t>& normalized = normalizedFor(options);
    return normalized.empty() || c == normalized.front();
}

bool VXRegexLiteral::mayMatchEmpty(VXMatchOptions options) const
{
    // A literal of marks alone normalises to nothing when diacritics are ignored, so it can match
    // without consuming.
    return characters_.isEmpty() ||
           ((options & (VXMatchIgnoreCase | VXMatchIgnoreDiacritics)) && normalizedFor(options).empty());
}

bool VXRegexLiteral::appendStartTests(VXRegexStartTests& tests) const
{
    // False tells the caller that the list stops short of the whole literal; tests added before
    // that point stay in it.
    if (tests.normalizingOptions) {
        for (const uint32_t c : normalizedFor(tests.normalizingOptions)) {
            if (tests.full())
                return false;
            tests.tests.push_back({nullptr, c});
        }
        return true;
    }
    for (const QChar unit : characters_) {
        if (unit.isSurrogate() || tests.full())
            return false;
        tests.tests.push_back({nullptr, unit.unicode()});
    }
    return true;
}

bool VXRegexLiteral::isEqual(const pf::Object* other) const
{
    return other && typeid(*other) == typeid(VXRegexLiteral) &&
           static_cast<const VXRegexLiteral*>(other)->characters_ == characters_;
}

void VXRegexLiteral::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool) const
{
    // The archive's reader drops tabs and line ends in character data (they
    // are its indentation), so each one is written as a special character
    // of its own; read back, it matches the same text.
    qsizetype start = 0;
    // The loop runs one step past the last unit to flush the text still pending. For "a", tab, "b"
    // it pushes "a", writes the tab as an element, and pushes "b" in that extra step.
    for (qsizetype i = 0; i <= characters_.size(); ++i) {
        const bool end = i == characters_.size();
        const char16_t u = end ? 0 : characters_.at(i).unicode();
        if (!end && u != '\t' && u != '\n' && u != '\r')
            continue;
        if (i > start)
            coder->pushString(characters_.mid(start, i - start));
        if (!end) {
            coder->startChildWithTag(QStringLiteral("special-character"));
            coder->addAttributeBoolValue(QStringLiteral("greedy"), false);
            coder->addAttributeBoolValue(QStringLiteral("negated"), false);
            coder->addAttributeStringValue(QStringLiteral("character"), QString(QChar(u)));
            coder->endChild();
        }
        start = i + 1;
    }
}
