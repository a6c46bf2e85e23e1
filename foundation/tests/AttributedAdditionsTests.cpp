#include "foundation/strings/VXAttributedStringAdditions.h"
#include "foundation/strings/VXCollectionAdditions.h"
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
    EXPECT_TRUE(s->attributesAtIndex(2, nullptr)->isEqual(s->attributesAtIndex(1, nullptr)));
    appendEOTIfNeeded(s.get());
    EXPECT_EQ(s->length(), 3u);
    EXPECT_EQ(attributedStringByAppendingEOTIfNeeded(s.get()).get(), s.get());
    deleteEOTifNeeded(s.get());
    deleteEOTifNeeded(s.get());
    EXPECT_EQ(s->string(), QStringLiteral("ab"));

    appendEOTAllowedAttributes(s.get(), QChar(0xF41A), {QStringLiteral("size"), QStringLiteral("absent")});
    EXPECT_TRUE(s->attributesAtIndex(2, nullptr)->isEqual(attrs({{"size", pf::num(12)}}).get()));

    auto empty = pf::MutableAttributedString::create();
    appendEOT(empty.get());
    EXPECT_EQ(empty->string(), eotString());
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
    EXPECT_EQ(ranges, (std::vector<pf::Range>{{0, 1}, {2, 1}, {4, 0}}));
    EXPECT_EQ(rangesOfComponantsSeperatedByString(pf::AttributedString::create().get(), QStringLiteral(",")),
              (std::vector<pf::Range>{{0, 0}}));
    auto pieces = componentsSeparatedByString(striped().get(), QStringLiteral("cd"));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1]->string(), QStringLiteral("ef"));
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
        if (a->objectForKey(QStringLiteral("bold")))
            return attrs({{"italic", pf::numBool(true)}});
        return nullptr;   // plain runs are left alone
    });
    EXPECT_TRUE(s->attributeAtIndex(bold, 0, nullptr));
    EXPECT_FALSE(s->attributeAtIndex(bold, 1, nullptr));
    EXPECT_TRUE(s->attributeAtIndex(QStringLiteral("italic"), 1, nullptr));
    EXPECT_EQ(s->attributesAtIndex(2, nullptr)->count(), 0u);
    EXPECT_TRUE(s->attributeAtIndex(QStringLiteral("italic"), 4, nullptr));
    EXPECT_TRUE(s->attributeAtIndex(bold, 5, nullptr));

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
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("d"), set(pf::str("heavy"), large)).get());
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
    sharing.share(later.get());
    EXPECT_EQ(later->attributesAtIndex(0, nullptr), text->attributesAtIndex(2, nullptr));
}

TEST(CollectionAdditions, CallbacksOverArrays)
{
    auto numbers = pf::Array::withObjects({pf::num(1), pf::num(4), pf::num(9), pf::num(16)});
    auto evenSquare = [](pf::Object* o) -> Ref<pf::Object> {
        return pf::integerValue(o) % 2 == 0 ? pf::num(int32_t(pf::integerValue(o) * 10)) : nullptr;
    };
    EXPECT_EQ(pf::integerValue(scanWithBlock(numbers.get(), evenSquare)), 40);
    EXPECT_TRUE(mapToArrayWithBlock(numbers.get(), evenSquare)->isEqual(pf::Array::withObjects({pf::num(40), pf::num(160)}).get()));
    EXPECT_EQ(map(numbers.get(), evenSquare)->count(), 2u);
    int64_t sum = 0;
    applyOnRangeWithBlock(numbers.get(), 1, 2, [&](pf::Object* o) { sum += pf::integerValue(o); });
    EXPECT_EQ(sum, 13);
    EXPECT_EQ(mapToIndexSetWithValidationBlock(numbers.get(), [](pf::Object* o) { return pf::integerValue(o) > 3; }),
              (std::set<uint64_t>{1, 2, 3}));
    EXPECT_EQ(mapToIndexSetWithIndexMappingBlock(numbers.get(), [](pf::Object* o) {
                  return pf::integerValue(o) == 9 ? UINT64_MAX : uint64_t(pf::integerValue(o));
              }),
              (std::set<uint64_t>{1, 4, 16}));

    for (int64_t wanted : {1, 4, 9, 16, 5}) {
        int calls = 0;
        pf::Object* found = binaryScanWithBlock(numbers.get(), [&](pf::Object* o) {
            ++calls;
            int64_t v = pf::integerValue(o);
            return v == wanted ? 0 : (v < wanted ? 1 : 2);
        });
        EXPECT_EQ(found ? pf::integerValue(found) : -1, wanted == 5 ? -1 : wanted);
        EXPECT_LE(calls, 3);
    }
    EXPECT_FALSE(binaryScanWithBlock(pf::Array::create().get(), [](pf::Object*) -> int { ADD_FAILURE(); return 0; }));

    auto rects = pf::Array::withObjects({pf::Value::withRect(pf::makeRect(5, 5, 0, 3)), pf::Value::withRect(pf::makeRect(1, 1, 2, 2)),
                                         pf::Value::withRect(pf::makeRect(4, 0, 1, 1))});
    EXPECT_EQ(calcRectUnion(rects.get()), pf::makeRect(1, 0, 4, 3));
    EXPECT_EQ(calcRectUnion(pf::Array::create().get()), pf::ZeroRect);
}

TEST(CollectionAdditions, DictionaryConveniences)
{
    auto d = attrs({{"a", pf::num(1)}, {"b", pf::num(2)}});
    EXPECT_TRUE(hasObjectsForKeys(d.get(), {"x", "b"}));
    EXPECT_FALSE(hasObjectsForKeys(d.get(), {"x", "y"}));
    EXPECT_EQ(dictionaryByRemovingEntriesForKeys(d.get(), {"x"}).get(), d.get());
    EXPECT_TRUE(dictionaryByRemovingEntriesForKeys(d.get(), {"a", "x"})->isEqual(attrs({{"b", pf::num(2)}}).get()));
    EXPECT_TRUE(dictionaryByAddingEntriesFromDictionary(d.get(), attrs({{"b", pf::num(3)}, {"c", pf::num(4)}}).get())
                    ->isEqual(attrs({{"a", pf::num(1)}, {"b", pf::num(3)}, {"c", pf::num(4)}}).get()));
    auto fallback = pf::str("none");
    EXPECT_EQ(objectForKeyOrDefault(d.get(), QStringLiteral("z"), fallback.get()), fallback.get());
    EXPECT_EQ(pf::integerValue(objectForKeyOrDefault(d.get(), QStringLiteral("a"), fallback.get())), 1);
}
