/*
 * Checks the helpers that mark the end of an attributed string, split it, and scan or rewrite its
 * runs, and the sharing of attribute dictionaries between runs. Many expectations compare pointers
 * and not contents: a helper with nothing to do hands back its argument itself, and sharing shows
 * only as two runs holding one dictionary. A small striped text with run borders at 2 and 4 serves
 * the splitting, scanning and mapping tests.
 */
#include "foundation/strings/VXAttributedStringAdditions.h"
#include "foundation/strings/VXRunAttributeSharing.h"
#include "foundation/strings/VXStringAdditions.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/Value.h"

#include <gtest/gtest.h>

using pf::makeRange;
using pf::Ref;

namespace {

Ref<pf::Dictionary> attrs(std::initializer_list<std::pair<QString, Ref<pf::Object>>> entries)
{
    return pf::Dictionary::withStringKeys(entries);
}

// "ab" bold, "cd" plain, "ef" bold: three runs.
Ref<pf::MutableAttributedString> striped()
{
    auto s = pf::MutableAttributedString::create(QStringLiteral("abcdef"));
    s->addAttributeValueRange(QStringLiteral("bold"), pf::numBool(true), makeRange(0, 2));
    s->addAttributeValueRange(QStringLiteral("bold"), pf::numBool(true), makeRange(4, 2));
    return s;
}

} // namespace

TEST(AttributedAdditions, EndOfTextMarker)
{
    auto s = pf::MutableAttributedString::create(QStringLiteral("ab"), attrs({{"font", pf::str("Serif")}, {"size", pf::num(12)}}));
    appendEOT(s.get());
    EXPECT_EQ(s->string(), QStringLiteral("ab") + eotString());
    // The marker at index 2 takes over the attributes of the character before it.
    EXPECT_TRUE(s->attributesAtIndex(2, nullptr)->isEqual(s->attributesAtIndex(1, nullptr)));
    appendEOTIfNeeded(s.get());
    EXPECT_EQ(s->length(), 3u);
    EXPECT_EQ(attributedStringByAppendingEOTIfNeeded(s.get()).get(), s.get());
    // The first call removes the marker; the second finds none and must leave the b alone.
    deleteEOTifNeeded(s.get());
    deleteEOTifNeeded(s.get());
    EXPECT_EQ(s->string(), QStringLiteral("ab"));

    // Only listed attributes pass to the marker: font is dropped because it is not in the list,
    // and absent, which the text lacks, adds nothing.
    appendEOTAllowedAttributes(s.get(), QChar(0xF41A), {QStringLiteral("size"), QStringLiteral("absent")});
    EXPECT_TRUE(s->attributesAtIndex(2, nullptr)->isEqual(attrs({{"size", pf::num(12)}}).get()));

    auto empty = pf::MutableAttributedString::create();
    appendEOT(empty.get());
    EXPECT_EQ(empty->string(), eotString());
    // With no character before the marker there is nothing to copy, and the result is an empty
    // dictionary, not null.
    EXPECT_EQ(empty->attributesAtIndex(0, nullptr)->count(), 0u);

    auto withMarker = attributedStringByAppendingEOTIfNeeded(pf::AttributedString::create(QStringLiteral("x")).get());
    EXPECT_EQ(attributedStringByDeletingEOT(withMarker.get())->string(), QStringLiteral("x"));
    auto none = pf::AttributedString::create();
    EXPECT_EQ(attributedStringByDeletingEOT(none.get()).get(), none.get());
}

TEST(AttributedAdditions, SplittingAtASeparator)
{
    auto s = pf::AttributedString::create(QStringLiteral("a,b,"));
    std::vector<pf::Range> ranges = rangesOfComponantsSeperatedByString(s.get(), QStringLiteral(","));
    // A separator at the very end leaves an empty last component at {4, 0}, so there is one more
    // component than there are separators. Empty text likewise gives one empty range, not an empty
    // list.
    EXPECT_EQ(ranges, (std::vector<pf::Range>{{0, 1}, {2, 1}, {4, 0}}));
    EXPECT_EQ(rangesOfComponantsSeperatedByString(pf::AttributedString::create().get(), QStringLiteral(",")),
              (std::vector<pf::Range>{{0, 0}}));
    auto pieces = componentsSeparatedByString(striped().get(), QStringLiteral("cd"));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1]->string(), QStringLiteral("ef"));
    // Index 0 of this piece was index 4 of the striped text; attributes move along with their
    // characters.
    EXPECT_TRUE(pf::boolValue(pieces[1]->attributeAtIndex(QStringLiteral("bold"), 0, nullptr)));
    auto whole = pf::AttributedString::create(QStringLiteral("abc"));
    auto one = componentsSeparatedByString(whole.get(), QStringLiteral(","));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].get(), whole.get());
    EXPECT_EQ(attributedStringByAppendingAttributedString(whole.get(), whole.get())->string(), QStringLiteral("abcabc"));
}

TEST(AttributedAdditions, RunsAreWalkedAndRewritten)
{
    auto s = striped();
    const QString bold = QStringLiteral("bold");
    EXPECT_TRUE(attributeStartingAtOffset(s.get(), bold, 0));
    EXPECT_FALSE(attributeStartingAtOffset(s.get(), bold, 1));   // the run began before
    EXPECT_FALSE(attributeStartingAtOffset(s.get(), bold, 2));   // no value here
    EXPECT_TRUE(attributeStartingAtOffset(s.get(), bold, 4));

    std::vector<pf::Range> runs;
    scanAttributesInRangeBlock(s.get(), makeRange(1, 4), [&](pf::Range r, pf::Dictionary*, bool*) { runs.push_back(r); });
    // The scanned range is 1 to 5. The first run is reported from its real start at 0, before the
    // range, while the last is cut at the range's end: {4, 1}, not {4, 2}. A block must not assume
    // that a reported run lies wholly inside the range.
    EXPECT_EQ(runs, (std::vector<pf::Range>{{0, 2}, {2, 2}, {4, 1}}));
    runs.clear();
    scanAttributesInRangeBlock(s.get(), makeRange(0, 6), [&](pf::Range r, pf::Dictionary*, bool* stop) {
        runs.push_back(r);
        *stop = true;
    });
    EXPECT_EQ(runs.size(), 1u);
    scanAttributesInRangeBlock(s.get(), makeRange(3, 0), [&](pf::Range, pf::Dictionary*, bool*) { FAIL(); });

    // Starting inside the first run changes only what lies in the range.
    mapAttributesInRangeWithBlock(s.get(), makeRange(1, 4), [](pf::Dictionary* a) -> Ref<pf::Dictionary> {
        // The returned dictionary replaces the run's whole set and is not merged into it, so bold
        // vanishes where italic arrives.
        if (a->objectForKey(QStringLiteral("bold")))
            return attrs({{"italic", pf::numBool(true)}});
        return nullptr;   // plain runs are left alone
    });
    // Offsets 0 and 5 lie outside 1 to 5 and keep bold, so the mapping splits both bold runs at
    // the range's borders, unlike the scan, which reports the first one whole.
    EXPECT_TRUE(s->attributeAtIndex(bold, 0, nullptr));
    EXPECT_FALSE(s->attributeAtIndex(bold, 1, nullptr));
    EXPECT_TRUE(s->attributeAtIndex(QStringLiteral("italic"), 1, nullptr));
    EXPECT_EQ(s->attributesAtIndex(2, nullptr)->count(), 0u);
    EXPECT_TRUE(s->attributeAtIndex(QStringLiteral("italic"), 4, nullptr));
    EXPECT_TRUE(s->attributeAtIndex(bold, 5, nullptr));

    // An empty dictionary, unlike the null returned above, clears the attributes.
    auto mapped = attributedStringByMappingAttributesWithBlock(s.get(), [](pf::Dictionary*) { return attrs({}); });
    EXPECT_EQ(mapped->attributesAtIndex(0, nullptr)->count(), 0u);
    EXPECT_TRUE(s->attributeAtIndex(bold, 0, nullptr));   // the receiver is untouched
}

TEST(AttributedAdditions, RunsShareSetsWithTheVerySameEntries)
{
    // Sets holding the same value objects become one; a set whose value is
    // only equal (another object) stays its own, so no object read is ever
    // exchanged for another.
    const Ref<pf::Object> heavy = pf::str("heavy");
    const Ref<pf::Object> large = pf::str("large");
    // Builds a new dictionary on each call, so equal sets start out as separate objects and only
    // sharing can make them one. A null size leaves the key out.
    auto set = [](const Ref<pf::Object>& weight, const Ref<pf::Object>& size) {
        auto d = pf::MutableDictionary::create();
        d->setObjectForKey(weight, "weight");
        if (size)
            d->setObjectForKey(size, "size");
        return d->moveToDictionary();
    };
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("aa"), set(heavy, nullptr)).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("b"), set(heavy, large)).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("cc"), set(heavy, nullptr)).get());
    // This weight is a new string with the same text as heavy, so the set equals that of run b
    // without holding the same objects.
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("d"), set(pf::str("heavy"), large)).get());
    // If the two sets were one object already, the check after sharing would prove nothing.
    ASSERT_NE(text->attributesAtIndex(0, nullptr), text->attributesAtIndex(3, nullptr));
    VXRunAttributeSharing sharing;
    sharing.share(text.get());
    EXPECT_EQ(text->attributesAtIndex(0, nullptr), text->attributesAtIndex(3, nullptr));
    EXPECT_NE(text->attributesAtIndex(0, nullptr), text->attributesAtIndex(2, nullptr));
    EXPECT_NE(text->attributesAtIndex(2, nullptr), text->attributesAtIndex(5, nullptr));
    EXPECT_NE(text->attributesAtIndex(5, nullptr)->objectForKey("weight"), heavy.get());
    // What the text says is unchanged.
    EXPECT_EQ(text->string(), QStringLiteral("aabccd"));
    EXPECT_EQ(text->attributesAtIndex(2, nullptr)->objectForKey("size"), large.get());
    // Later texts meet the sets seen before.
    auto later = pf::MutableAttributedString::create(QStringLiteral("e"), set(heavy, large));
    // The same sharing object is used again, so it still knows the set of run b and swaps it in
    // for the equal one made here.
    sharing.share(later.get());
    EXPECT_EQ(later->attributesAtIndex(0, nullptr), text->attributesAtIndex(2, nullptr));
}
