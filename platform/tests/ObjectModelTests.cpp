/*
 * Checks the reference-counted object types: ownership, equality, hashing, ordering, and the
 * behaviour of arrays, dictionaries and sets under edits. One rule runs through most of it:
 * objects that are equal must hash alike, whatever their number kind, mutability or insertion
 * order, because dictionaries and sets find their members by value. Dictionaries and sets must
 * also keep insertion order while entries are removed and replaced. Several tests build
 * collections of 30 or 40 entries beside tiny ones, so that both small and indexed lookups are
 * covered.
 */
#include "pf/Array.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"
#include "pf/Value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace pf;

namespace {
// Adds one to the caller's counter when it is destroyed, which makes deletion visible from
// outside. The counter is held by plain pointer and must outlive the object.
struct Probe : Object {
    explicit Probe(int* deaths) : deaths(deaths) {}
    ~Probe() override { ++*deaths; }
    int* deaths;
};
}

TEST(Ref, CountsOwnersAndDeletesWithTheLast)
{
    // Declared outside the block below, so that it can still be read after the last owner has gone
    // out of scope.
    int deaths = 0;
    {
        Ref<Probe> a = make<Probe>(&deaths);
        EXPECT_EQ(a->retainCount(), 1u);
        Ref<Object> b = a;
        EXPECT_EQ(a->retainCount(), 2u);
        // Moving hands over the share without touching the count: it stays at 2, now held by a and
        // c, and b is empty.
        Ref<Object> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(a->retainCount(), 2u);
        c = nullptr;
        EXPECT_EQ(deaths, 0);
    }
    // Clearing c left a as the one owner, so the object died when the block ended, and exactly
    // once.
    EXPECT_EQ(deaths, 1);
}

TEST(Number, KeepsItsKindAndComparesByValue)
{
    EXPECT_EQ(Number::withBool(true)->objCType(), 'c');
    EXPECT_EQ(Number::withInt(3)->objCType(), 'i');
    EXPECT_EQ(Number::withDouble(2.5)->objCType(), 'd');
    // Compares pointers, not values: boxing true hands out the shared object instead of a new one.
    EXPECT_EQ(Number::withBool(true).get(), Number::yes());

    // Equal values are equal and hash alike whatever the kind.
    struct Case { Ref<Number> a, b; bool equal; } cases[] = {
        {Number::withInt(1), Number::withDouble(1.0), true},
        {Number::withBool(true), Number::withInt(1), true},
        {Number::withLongLong(-5), Number::withFloat(-5.0f), true},
        {Number::withUnsignedLongLong(UINT64_MAX), Number::withLongLong(-1), false},
        {Number::withDouble(0.1), Number::withFloat(0.1f), false},
        {Number::withDouble(2.5), Number::withDouble(2.5), true},
        // Integers and doubles compare exactly, beyond 2^53 too.
        {Number::withDouble(9007199254740992.0), Number::withLongLong(9007199254740992), true},
        {Number::withLongLong(9007199254740993), Number::withDouble(9007199254740992.0), false},
        {Number::withUnsignedLongLong(UINT64_MAX), Number::withDouble(18446744073709551616.0), false},
        {Number::withUnsignedLongLong(9300000000000000000ULL), Number::withDouble(9.3e18), true},
        {Number::withLongLong(INT64_MIN), Number::withDouble(-9223372036854775808.0), true},
        {Number::withLongLong(INT64_MAX), Number::withDouble(9223372036854775808.0), false},
        {Number::withInt(0), Number::withDouble(-0.0), true},
        {Number::withLongLong(2), Number::withDouble(2.5), false},
        // NaN is equal to NaN only.
        {Number::withDouble(NAN), Number::withFloat(-NAN), true},
        {Number::withDouble(NAN), Number::withInt(0), false},
        {Number::withDouble(NAN), Number::withDouble(INFINITY), false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.a->isEqual(c.b.get()), c.equal) << c.a->description().toStdString() << " vs " << c.b->description().toStdString();
        // Hashes are compared only for equal pairs, since unequal values are allowed to collide.
        if (c.equal) {
            EXPECT_EQ(c.a->hash(), c.b->hash());
        }
    }
    EXPECT_FALSE(Number::withInt(1)->isEqual(str("1").get()));

    // Ordering is exact as well, and NaN sorts first.
    EXPECT_GT(Number::withLongLong(9007199254740993)->compare(*Number::withDouble(9007199254740992.0)), 0);
    // Both 1e300 values lie far outside the 64-bit integer ranges, where converting the double to
    // an integer would be undefined, so the comparison has to settle them without that conversion.
    EXPECT_LT(Number::withDouble(-1e300)->compare(*Number::withLongLong(INT64_MIN)), 0);
    EXPECT_GT(Number::withDouble(1e300)->compare(*Number::withUnsignedLongLong(UINT64_MAX)), 0);
    EXPECT_LT(Number::withDouble(NAN)->compare(*Number::withDouble(-INFINITY)), 0);

    // Equal large values land in one set member.
    auto set = MutableSet::create();
    // 9.3e18 is above INT64_MAX but fits an unsigned 64-bit integer, and a double holds it
    // exactly. The four additions therefore leave two members, this number and one NaN.
    set->addObject(Number::withUnsignedLongLong(9300000000000000000ULL));
    set->addObject(Number::withDouble(9.3e18));
    set->addObject(Number::withDouble(NAN));
    set->addObject(Number::withDouble(-NAN));
    EXPECT_EQ(set->count(), 2u);
}

TEST(Collections, DeepEqualityAcrossMutableAndImmutableForms)
{
    auto inner = MutableArray::create();
    inner->addObject(str("a"));
    inner->addObject(Number::withInt(2));
    auto d1 = MutableDictionary::create();
    // The dictionary keeps a reference to the array and no copy of it, which is why adding to
    // inner further down changes what d1 equals.
    d1->setObjectForKey(inner, "list");
    d1->setObjectForKey(Null::null(), "nothing");
    // The same content with the keys in the other order, an immutable array, and 2 as a double:
    // none of these differences may affect equality or hash.
    auto d2 = Dictionary::withStringKeys({{"nothing", Null::null()},
                                          {"list", Array::withObjects({str("a"), Number::withDouble(2)})}});
    EXPECT_TRUE(d1->isEqual(d2.get()));
    EXPECT_EQ(d1->hash(), d2->hash());
    inner->addObject(str("b"));
    EXPECT_FALSE(d1->isEqual(d2.get()));

    auto frozen = d1->copy();
    // Copying a mutable dictionary gives the immutable class, yet the two still compare equal.
    EXPECT_EQ(std::string(frozen->className()), "Dictionary");
    EXPECT_TRUE(frozen->isEqual(d1.get()));
}

TEST(Dictionary, KeepsInsertionOrderAndFindsKeysAtEverySize)
{
    auto d = MutableDictionary::create();
    // Keys go in from "k39" down to "k0", so insertion order differs from the order of the
    // numbers: "k39" comes first with the value 0.
    for (int i = 0; i < 40; ++i)
        d->setObjectForKey(Number::withInt(i), QStringLiteral("k%1").arg(39 - i));
    d->setObjectForKey(Number::withInt(100), "k39");   // replacing keeps the place
    EXPECT_EQ(stringValue(d->entries().begin()->key), "k39");
    EXPECT_EQ(integerValue(d->objectForKey("k39")), 100);
    // Removes the even-numbered keys, leaving 20 odd ones with a gap beside each. Lookups must
    // still find those and must not find the removed ones.
    for (int i = 0; i < 40; i += 2)
        d->removeObjectForKey(QStringLiteral("k%1").arg(i));
    EXPECT_EQ(d->count(), 20u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(d->objectForKey(QStringLiteral("k%1").arg(i)) != nullptr, i % 2 == 1) << i;
    // Keys of other kinds are found by value too.
    d->setObjectForKey(str("seven"), Number::withInt(7));
    // Stored under the integer 7 and found with the double 7.0, which works only because the two
    // are equal and hash alike.
    EXPECT_EQ(stringValue(d->objectForKey(Number::withDouble(7.0).get())), "seven");
    EXPECT_THROW(d->setObjectForKey(nullptr, "x"), std::invalid_argument);
}

TEST(Dictionary, RefillingTakesTheOthersEntriesInOrderAndDropsItsOwn)
{
    // The source has holes and is past the size where lookups are indexed;
    // the refilled one held other keys before.
    auto source = MutableDictionary::create();
    for (int i = 0; i < 40; ++i)
        source->setObjectForKey(Number::withInt(i), QStringLiteral("s%1").arg(i));
    // Takes out the 14 multiples of 3 from 0 to 39, so 26 entries remain with holes between them.
    for (int i = 0; i < 40; i += 3)
        source->removeObjectForKey(QStringLiteral("s%1").arg(i));
    auto refilled = MutableDictionary::create();
    for (int i = 0; i < 30; ++i)
        refilled->setObjectForKey(Number::withInt(i), QStringLiteral("old%1").arg(i));
    refilled->replaceEntriesWithDictionary(source.get());
    // Must stop the test on a mismatch: the std::equal below gets no end for the source and would
    // read past it if the source had fewer entries.
    ASSERT_EQ(refilled->count(), source->count());
    EXPECT_TRUE(std::equal(refilled->begin(), refilled->end(), source->begin(), [](const auto& a, const auto& b) {
        return a.key->isEqual(b.key.get()) && a.value == b.value;
    }));
    EXPECT_EQ(refilled->objectForKey("old1"), nullptr);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(refilled->objectForKey(QStringLiteral("s%1").arg(i)) != nullptr, i % 3 != 0) << i;
    // Refilling from itself must change nothing; clearing the entries before reading the source
    // would lose them all.
    refilled->replaceEntriesWithDictionary(refilled.get());
    EXPECT_EQ(refilled->count(), source->count());
    // A null source counts as an empty one.
    refilled->replaceEntriesWithDictionary(nullptr);
    EXPECT_TRUE(refilled->isEmpty());
}

TEST(Dictionary, TextKeysKeepTheirCharactersWhateverTheirStorage)
{
    // Keys named by literals are boxed once and shared; a key handed over as
    // raw data that its owner rewrites afterwards must keep the characters
    // it had when it was stored.
    char16_t storage[] = u"alpha";
    // fromRawData makes a string that points into storage without copying, so a later write to
    // storage changes the characters of strings made earlier.
    const auto raw = [&] { return QString::fromRawData(reinterpret_cast<const QChar*>(storage), 5); };
    auto d = MutableDictionary::create();
    d->setObjectForKey(Number::withInt(1), raw());
    d->setObjectForKey(Number::withInt(2), QStringLiteral("beta"));
    // The buffer now reads "Alpha". Had the dictionary kept the raw string as its key, the entry
    // for "alpha" would have changed its name too.
    storage[0] = u'A';
    d->setObjectForKey(Number::withInt(3), raw());
    auto other = MutableDictionary::create();
    // The same key text in a second dictionary: even if the boxed key is shared, each dictionary
    // keeps its own value, 2 in d and 4 here.
    other->setObjectForKey(Number::withInt(4), QStringLiteral("beta"));
    EXPECT_EQ(integerValue(d->objectForKey("alpha")), 1);
    EXPECT_EQ(integerValue(d->objectForKey("Alpha")), 3);
    EXPECT_EQ(stringValue(d->entries().begin()->key), "alpha");
    EXPECT_EQ(integerValue(other->objectForKey("beta")), 4);

    // Freezing by moving hands over every entry and empties the source.
    auto frozen = d->moveToDictionary();
    EXPECT_EQ(std::string(frozen->className()), "Dictionary");
    EXPECT_EQ(frozen->count(), 3u);
    EXPECT_EQ(integerValue(frozen->objectForKey(QStringLiteral("beta"))), 2);
    EXPECT_TRUE(d->isEmpty());
    // The emptied source stays usable, and what is added to it does not reach the frozen
    // dictionary.
    d->setObjectForKey(Number::withInt(5), "gamma");
    EXPECT_EQ(d->count(), 1u);
    EXPECT_EQ(frozen->objectForKey("gamma"), nullptr);
}

TEST(Dictionary, LookupsFollowTheKeysCharactersNotWhereTheyAre)
{
    // In a dictionary large enough to hash its keys: a key given as raw
    // data rewritten between lookups (same place, same length), and a key of
    // its own storage edited in place, are each found by what they say now.
    auto d = MutableDictionary::create();
    for (int i = 0; i < 40; ++i)
        d->setObjectForKey(Number::withInt(i), QStringLiteral("key-%1").arg(i, 2, 10, QChar('0')));
    char16_t storage[] = u"key-07";
    const QString raw = QString::fromRawData(reinterpret_cast<const QChar*>(storage), 6);
    EXPECT_EQ(integerValue(d->objectForKey(raw)), 7);
    // The string object, its address and its length stay the same and only the text becomes
    // "key-08". A lookup that recognised keys by address would still answer 7.
    storage[5] = u'8';
    EXPECT_EQ(integerValue(d->objectForKey(raw)), 8);
    storage[4] = u'9';
    EXPECT_EQ(d->objectForKey(raw), nullptr);   // "key-98"
    QString own = QStringLiteral("key-1") + QChar(u'2');
    EXPECT_EQ(integerValue(d->objectForKey(own)), 12);
    // The string is the sole owner of its characters, so this write happens in place. Had the
    // lookup kept a share, the write would have made a copy first, and the in-place case would go
    // untested.
    own[5] = u'3';
    EXPECT_EQ(integerValue(d->objectForKey(own)), 13);
    // Nothing of a key outlives its lookup: a key of its own storage is
    // still held by its owner alone, and a long key is found as well.
    EXPECT_TRUE(own.isDetached());
    d->setObjectForKey(Number::withInt(99), QString(40, u'k'));
    EXPECT_EQ(integerValue(d->objectForKey(QString(40, u'k'))), 99);
}

TEST(Dictionary, LookupsKeepNoKeyAlive)
{
    // A key read from a file is looked up and dropped: a lookup that kept
    // a share of it would hold every name of every file read.
    auto d = MutableDictionary::create();
    for (int i = 0; i < 40; ++i)
        d->setObjectForKey(Number::withInt(i), QStringLiteral("key-%1").arg(i, 2, 10, QChar('0')));
    // Built by joining so that the string owns its storage; a plain literal would not show whether
    // someone else holds a share.
    QString key = QStringLiteral("key-3") + QChar(u'9');
    ASSERT_TRUE(key.isDetached());
    EXPECT_EQ(integerValue(d->objectForKey(key)), 39);
    // Looked up twice, so that a share taken on either the first or a repeated lookup would show
    // in the check below.
    EXPECT_EQ(integerValue(d->objectForKey(key)), 39);
    EXPECT_TRUE(key.isDetached());
    // Repeats the check on a dictionary of one entry. Storing key may share its characters, so the
    // lookup uses another string with the same text and storage of its own.
    auto small = MutableDictionary::create();
    small->setObjectForKey(Number::withInt(1), key);
    QString other = QStringLiteral("key-") + QStringLiteral("39");
    EXPECT_EQ(integerValue(small->objectForKey(other)), 1);
    EXPECT_TRUE(other.isDetached());
}

TEST(Set, HoldsDistinctMembersInMemberOrder)
{
    auto s = MutableSet::create();
    // The values 0 to 11 come round two and a half times; repeats are dropped and leave the first
    // one in place, so the sixth member is 5.
    for (int i = 0; i < 30; ++i)
        s->addObject(Number::withInt(i % 12));
    EXPECT_EQ(s->count(), 12u);
    EXPECT_EQ(integerValue(*std::next(s->members().begin(), 5)), 5);
    auto evens = MutableSet::create();
    for (int i = 0; i < 12; i += 2)
        evens->addObject(Number::withLongLong(i));
    // The members of evens are long longs and those of s are ints, so the subset, difference and
    // intersection all depend on equality by value.
    EXPECT_TRUE(evens->isSubsetOfSet(s.get()));
    s->minusSet(evens.get());
    EXPECT_EQ(s->count(), 6u);
    EXPECT_FALSE(s->intersectsSet(evens.get()));
}

TEST(Collections, RemovalKeepsOrderAndLookupsThroughLongEditRuns)
{
    // Keys come and go in an order that leaves holes everywhere, the way a
    // long-lived cache churns; the dictionary and the set must stay in step
    // with a plain list of the live keys.
    auto d = MutableDictionary::create();
    auto s = MutableSet::create();
    std::vector<int> live;
    auto key = [](int i) { return str(QStringLiteral("key %1").arg(i)); };
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same sequence of
    // edits on each run, so a failure can be repeated from its step number.
    uint32_t x = 12345;
    for (int step = 0; step < 3000; ++step) {
        x = x * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the key, 0 to 399, is
        // taken from the bits above the lowest eight.
        const int k = int((x >> 8) % 400);
        auto at = std::find(live.begin(), live.end(), k);
        // About one step in three asks for a removal, but if the key is not live the step inserts
        // it instead.
        if ((x >> 4) % 3 == 0 && at != live.end()) {
            d->removeObjectForKey(key(k).get());
            s->removeObject(key(k).get());
            live.erase(at);
        } else {
            d->setObjectForKey(Number::withInt(k), key(k));
            s->addObject(key(k));
            // Setting a key that is already there keeps its place, so the list grows only for new
            // keys. A removed key that returns goes to the end.
            if (at == live.end())
                live.push_back(k);
        }
        // A full check probes all 400 keys with a linear search for each, so it runs only on some
        // steps and after the last one.
        if (step % 97 == 0 || step == 2999) {
            ASSERT_EQ(d->count(), live.size());
            ASSERT_EQ(s->count(), live.size());
            size_t i = 0;
            for (auto& e : *d)
                EXPECT_EQ(integerValue(e.value), live[i++]) << step;
            i = 0;
            for (auto& m : *s)
                EXPECT_EQ(stringValue(m), stringValue(key(live[i++]))) << step;
            // Probes absent keys as well as live ones, since a lookup has to pass over holes left
            // by removals without stopping early or finding a removed entry.
            for (int probe = 0; probe < 400; ++probe) {
                bool present = std::find(live.begin(), live.end(), probe) != live.end();
                EXPECT_EQ(d->objectForKey(key(probe).get()) != nullptr, present) << step << " " << probe;
                EXPECT_EQ(s->containsObject(key(probe).get()), present) << step << " " << probe;
            }
            EXPECT_TRUE(d->copy()->isEqual(d.get()));
            EXPECT_TRUE(s->mutableCopy()->isEqual(s.get()));
            EXPECT_EQ(d->allKeys()->count(), live.size());
        }
    }
    // Drains both collections from the newest key back, so iteration and anyObject are also tested
    // where nothing but removed places may be left.
    while (!live.empty()) {
        d->removeObjectForKey(key(live.back()).get());
        s->removeObject(key(live.back()).get());
        live.pop_back();
    }
    EXPECT_TRUE(d->isEmpty());
    EXPECT_TRUE(s->isEmpty());
    EXPECT_EQ(s->anyObject(), nullptr);
    EXPECT_EQ(d->begin(), d->end());
}

TEST(Collections, HashByTheirMembers)
{
    // Collections that differ only in their members hash apart, so a set of
    // many small collections stays fast; equal ones hash alike whatever
    // order their members came in.
    std::vector<Ref<Object>> distinct;
    for (int i = 0; i < 4; ++i) {
        distinct.push_back(Array::withObjects({Number::withInt(i)}));
        distinct.push_back(Dictionary::withEntries({{str("k"), Number::withInt(i)}}));
        distinct.push_back(Set::withObjects({Number::withInt(i)}));
    }
    // Arrays with the same members in another order are unequal, so here the order must count in
    // the hash.
    distinct.push_back(Array::withObjects({Number::withInt(1), Number::withInt(2)}));
    distinct.push_back(Array::withObjects({Number::withInt(2), Number::withInt(1)}));
    // Both sets add up to 5, so a hash that merely summed small member values would give them the
    // same result.
    distinct.push_back(Set::withObjects({Number::withInt(1), Number::withInt(4)}));
    distinct.push_back(Set::withObjects({Number::withInt(2), Number::withInt(3)}));
    for (size_t i = 0; i < distinct.size(); ++i)
        for (size_t j = i + 1; j < distinct.size(); ++j)
            EXPECT_NE(distinct[i]->hash(), distinct[j]->hash())
                << distinct[i]->description().toStdString() << " / " << distinct[j]->description().toStdString();

    auto forward = MutableDictionary::create();
    auto backward = MutableDictionary::create();
    auto ascending = MutableSet::create();
    auto descending = MutableSet::create();
    // Both dictionaries map "0" to 0 up to "19" to 19, but the second is filled backwards and with
    // doubles. The sets differ in the same way, with ints against long longs.
    for (int i = 0; i < 20; ++i) {
        forward->setObjectForKey(Number::withInt(i), QStringLiteral("%1").arg(i));
        backward->setObjectForKey(Number::withDouble(19 - i), QStringLiteral("%1").arg(19 - i));
        ascending->addObject(Number::withInt(i));
        descending->addObject(Number::withLongLong(19 - i));
    }
    ASSERT_TRUE(forward->isEqual(backward.get()));
    EXPECT_EQ(forward->hash(), backward->hash());
    ASSERT_TRUE(ascending->isEqual(descending.get()));
    EXPECT_EQ(ascending->hash(), descending->hash());
}

TEST(Array, RefusesMisuseWithTheStandardExceptions)
{
    auto a = MutableArray::create();
    EXPECT_THROW(a->addObject(nullptr), std::invalid_argument);
    EXPECT_THROW(a->objectAtIndex(0), std::out_of_range);
    // The array is still empty, so index 1 lies past its end.
    EXPECT_THROW(a->insertObjectAtIndex(str("x"), 1), std::out_of_range);
    a->addObject(str("x"));
    EXPECT_EQ(a->indexOfObject(str("x").get()), 0u);
    // A failed search is an ordinary result and returns NotFound, unlike the misuse above, which
    // throws.
    EXPECT_EQ(a->indexOfObject(str("y").get()), NotFound);
}

TEST(Values, BoxedRecordsCompareByKindAndValue)
{
    EXPECT_TRUE(Value::withSize({2, 3})->isEqual(Value::withSize({2, 3}).get()));
    // The same two numbers as a size and as a point are not equal, because the kind is part of the
    // value.
    EXPECT_FALSE(Value::withSize({2, 3})->isEqual(Value::withPoint({2, 3}).get()));
    EXPECT_TRUE(Data::make("ab")->isEqual(Data::make("ab").get()));
    EXPECT_FALSE(Null::null()->isEqual(Number::no()));
}

TEST(Error, CarriesDomainCodeAndDescription)
{
    auto e = Error::make("VXXMLParserErrorDomain", 22, "Delegate aborted");
    EXPECT_EQ(e->localizedDescription(), "Delegate aborted");
    EXPECT_EQ(e->code(), 22);
    // Without a description the error makes one from its domain and code, here containing "D error
    // 3".
    auto plain = Error::make("D", 3);
    EXPECT_TRUE(plain->localizedDescription().contains("D error 3"));
    try {
        throw Exception("VXXMLWriteError", "no open element");
    } catch (const Exception& x) {
        EXPECT_EQ(x.name(), "VXXMLWriteError");
    }
}
