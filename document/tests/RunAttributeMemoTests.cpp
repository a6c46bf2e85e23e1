#include "document/format/VXTarsinXMLRunAttributeMemo.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

pf::Ref<pf::MutableDictionary> runSet(std::initializer_list<std::pair<const char*, int>> entries)
{
    auto set = pf::MutableDictionary::create();
    for (const auto& [key, value] : entries)
        set->setObjectForKey(pf::Number::withInt(value), key);
    return set;
}

} // namespace

// A kept set stands in for a new one only when writing either gives the same
// bytes: the same keys in the same order with equal values.
TEST(RunAttributeMemo, SetsAreAlikeOnlyWithTheSameKeysInTheSameOrder)
{
    struct Case {
        const char* what;
        pf::Ref<pf::MutableDictionary> other;
        bool alike;
    };
    const auto base = runSet({{"style", 1}, {"lang", 2}});
    const Case cases[] = {
        {"equal values, separate objects", runSet({{"style", 1}, {"lang", 2}}), true},
        {"the same keys in another order", runSet({{"lang", 2}, {"style", 1}}), false},
        {"a value differs", runSet({{"style", 1}, {"lang", 3}}), false},
        {"a key more", runSet({{"style", 1}, {"lang", 2}, {"dir", 0}}), false},
        {"a key fewer", runSet({{"style", 1}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXTarsinXMLRunAttributeMemo::alike(base.get(), c.other.get()), c.alike) << c.what;
}

TEST(RunAttributeMemo, KeptSetsAreSharedWhileAlikeAndMergedOnce)
{
    VXTarsinXMLRunAttributeMemo memo;
    auto span = runSet({{"style", 1}, {"lang", 2}});
    const pf::Ref<pf::Dictionary> first = memo.frozenSpan(span.get());
    EXPECT_EQ(memo.frozenSpan(runSet({{"style", 1}, {"lang", 2}}).get()), first);
    // The kept copy does not follow later changes of the set it was made from.
    span->setObjectForKey(pf::Number::withInt(9), "lang");
    const pf::Ref<pf::Dictionary> changed = memo.frozenSpan(span.get());
    EXPECT_NE(changed, first);
    EXPECT_TRUE(changed->isEqual(span.get()));
    EXPECT_EQ(pf::integerValue(first->objectForKey("lang")), 2);

    const pf::Ref<pf::Dictionary> enclosing = memo.frozenEnclosing(runSet({{"lang", 5}, {"dir", 1}}).get());
    const pf::Ref<pf::Dictionary> merged = memo.merged(changed, enclosing);
    // The enclosing levels win a key, and their keys follow the span's.
    EXPECT_TRUE(VXTarsinXMLRunAttributeMemo::alike(merged.get(), runSet({{"style", 1}, {"lang", 5}, {"dir", 1}}).get()));
    EXPECT_EQ(memo.merged(changed, enclosing), merged);
    EXPECT_EQ(memo.merged(changed, pf::Dictionary::create()), changed);
}
