/*
 * Narrows two texts to one differing stretch by working inward from both ends. At each end the
 * characters are compared first, and the count of equal ones then limits a comparison of the
 * attribute runs, which can only shorten it. The suffix is measured only in what the prefix left
 * of the shorter text, so the two parts cannot overlap.
 */
#include "find/document/VXChangedStretch.h"

#include "pf/Dictionary.h"

#include <QString>

#include <algorithm>

namespace {

// The same values, object for object: a value that compares equal may still
// be another object (a comment whose text a replacement changed).
bool sameRunAttributes(const pf::Dictionary* a, const pf::Dictionary* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->count() != b->count())
        return false;
    // The counts are equal here, so finding each key of a in b with the same object is enough; b
    // needs no pass of its own.
    for (const pf::Dictionary::Entry& entry : *a)
        if (!entry.key || b->objectForKey(entry.key.get()) != entry.value.get())
            return false;
    return true;
}

// How many characters from the start carry the same attributes in both,
// looked at up to `limit` characters.
uint64_t commonAttributedPrefix(const pf::AttributedString* a, const pf::AttributedString* b, uint64_t limit)
{
    uint64_t at = 0;
    while (at < limit) {
        pf::Range runA;
        pf::Range runB;
        const pf::Dictionary* attributesA = a->attributesAtIndex(at, &runA);
        const pf::Dictionary* attributesB = b->attributesAtIndex(at, &runB);
        if (!sameRunAttributes(attributesA, attributesB))
            return at;
        // Steps to the nearer run end, so each pair of runs is compared once: runs ending at 5 and
        // 8 go on at 5.
        at = std::min({pf::maxRange(runA), pf::maxRange(runB), limit});
    }
    return limit;
}

// The same from the end: characters counted back from each text's end.
uint64_t commonAttributedSuffix(const pf::AttributedString* a, const pf::AttributedString* b, uint64_t limit)
{
    const uint64_t lengthA = a->length();
    const uint64_t lengthB = b->length();
    uint64_t back = 0;
    while (back < limit) {
        pf::Range runA;
        pf::Range runB;
        const pf::Dictionary* attributesA = a->attributesAtIndex(lengthA - back - 1, &runA);
        const pf::Dictionary* attributesB = b->attributesAtIndex(lengthB - back - 1, &runB);
        if (!sameRunAttributes(attributesA, attributesB))
            return back;
        back = std::min({lengthA - runA.location, lengthB - runB.location, limit});
    }
    return limit;
}

} // namespace

std::optional<VXChangedStretch> changedStretchBetween(const pf::AttributedString* before,
                                                      const pf::AttributedString* after)
{
    const QString a = before->string();
    const QString b = after->string();
    const uint64_t shorter = std::min(before->length(), after->length());
    const auto firstDifference = std::mismatch(a.begin(), a.begin() + qsizetype(shorter), b.begin());
    uint64_t prefix = uint64_t(firstDifference.first - a.begin());
    prefix = commonAttributedPrefix(before, after, prefix);
    // A full prefix means equality only when the lengths agree: "ab" and "abc" share a prefix of
    // 2, yet differ.
    if (prefix == shorter && before->length() == after->length())
        return std::nullopt;
    // Without this limit repeated characters would count twice: for "aa" and "aaa" the prefix is 2
    // and the room 0, giving an empty range at 2 before and one character after.
    const uint64_t suffixRoom = shorter - prefix;
    const auto lastDifference = std::mismatch(a.rbegin(), a.rbegin() + qsizetype(suffixRoom), b.rbegin());
    uint64_t suffix = uint64_t(lastDifference.first - a.rbegin());
    suffix = commonAttributedSuffix(before, after, suffix);
    return VXChangedStretch{pf::makeRange(prefix, before->length() - suffix - prefix),
                            pf::makeRange(prefix, after->length() - suffix - prefix)};
}
