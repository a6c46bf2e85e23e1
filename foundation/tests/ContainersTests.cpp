#include "foundation/testing/LogCapture.h"
#include "foundation/containers/VXKVPair.h"
#include "foundation/containers/VXMutableArray.h"
#include "foundation/containers/VXMutableNonRetainingArray.h"
#include "foundation/containers/VXObjectMap.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using pf::Ref;

namespace {

// Records its death in a shared log, so tests see who was released when.
struct Probe : pf::Object {
    Probe(int id, std::vector<int>* deaths) : id(id), deaths(deaths) {}
    ~Probe() override { deaths->push_back(id); }
    int id;
    std::vector<int>* deaths;
};

std::vector<int> ids(VXMutableArray* a)
{
    std::vector<int> out;
    uint64_t count = 0;
    Ref<pf::Object>* storage = a->getSkankyArray(&count);
    for (uint64_t i = 0; i < count; ++i)
        out.push_back(static_cast<Probe*>(storage[i].get())->id);
    return out;
}

Ref<VXMutableArray> probes(int from, int count, std::vector<int>* deaths, uint64_t capacity = 0)
{
    auto a = VXMutableArray::arrayWithCapacity(capacity);
    for (int i = 0; i < count; ++i)
        a->addObject(pf::make<Probe>(from + i, deaths));
    return a;
}

template <class Exception> std::string messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.what();
    }
    return "no exception";
}

} // namespace

TEST(VXMutableArrayTest, GrowsByAtLeastFourThenDoubles)
{
    std::vector<int> deaths;
    auto a = VXMutableArray::arrayWithCapacity(0);
    std::vector<uint64_t> capacities;
    for (int i = 0; i < 9; ++i) {
        a->addObject(pf::make<Probe>(i, &deaths));
        capacities.push_back(a->physicalSize());
    }
    EXPECT_EQ(capacities, (std::vector<uint64_t>{4, 4, 4, 4, 8, 8, 8, 8, 16}));
    a->removeObjectsInRange(pf::makeRange(0, 9));
    EXPECT_EQ(a->physicalSize(), 16u);   // storage never shrinks
    EXPECT_EQ(deaths.size(), 9u);
}

TEST(VXMutableArrayTest, MisuseIsRefusedAndLeavesTheArrayAlone)
{
    std::vector<int> deaths;
    auto a = probes(0, 3, &deaths);
    Ref<pf::Object> none;
    pf::Object* buffer[4];
    using IA = std::invalid_argument;
    using OR = std::out_of_range;
    EXPECT_EQ(messageOf<IA>([&] { a->addObject(none); }), "VXMutableArray:addObject: null pointer");
    EXPECT_EQ(messageOf<IA>([&] { a->insertObjectAtIndex(none, 0); }), "VXMutableArray:insertObject: null pointer");
    EXPECT_EQ(messageOf<IA>([&] { a->insertObjectAtIndex(pf::str("x"), 4); }),
              "VXMutableArray:insertObject: index 4 out of bounds 3");
    EXPECT_EQ(messageOf<IA>([&] { a->replaceObjectAtIndexWithObject(0, none); }), "VXMutableArray: null pointer");
    EXPECT_EQ(messageOf<OR>([&] { a->replaceObjectAtIndexWithObject(3, pf::str("x")); }),
              "VXMutableArray: index 3 out of bounds 3");
    EXPECT_EQ(messageOf<IA>([&] { a->objectAtIndex(3); }), "VXMutableArray:objectAtIndex: index 3 out of bounds 3");
    EXPECT_EQ(messageOf<OR>([&] { a->removeObjectAtIndex(3); }), "VXMutableArray: removeObjectAtIndex: no object");
    EXPECT_EQ(messageOf<OR>([&] { a->removeObjectsInRange(pf::makeRange(2, 2)); }),
              "VXMutableArray: removeObjectsInRange: range out of bounds");
    EXPECT_EQ(messageOf<OR>([&] { a->getObjectsRange(buffer, pf::makeRange(3, 1)); }), "VXMutableArray: range out of bounds");
    EXPECT_EQ(messageOf<OR>([&] { a->getObjectsRange(buffer, pf::makeRange(1, 3)); }), "VXMutableArray: range out of bounds");
    EXPECT_EQ(messageOf<OR>([&] { a->arrayBySplittingAtIndex(3); }),
              "VXMutableArray: arrayBySplittingAtIndex: index<logicalSize");
    EXPECT_EQ(ids(a.get()), (std::vector<int>{0, 1, 2}));
    a->removeObjectsInRange(pf::makeRange(7, 0));    // an empty range is not checked
    a->getObjectsRange(buffer, pf::makeRange(9, 0));
    auto empty = VXMutableArray::create();
    EXPECT_EQ(messageOf<OR>([&] { empty->removeLastObject(); }), "VXMutableArray: removeLastObject: no object");
    EXPECT_EQ(empty->lastObject(), nullptr);
    EXPECT_TRUE(deaths.empty());
}

TEST(VXMutableArrayTest, SplittingAndSuckingMoveElementsWithoutLosingAny)
{
    std::vector<int> deaths;
    {
        auto a = probes(0, 5, &deaths);
        Ref<VXMutableArray> tail = a->arrayBySplittingAtIndex(2);
        EXPECT_EQ(ids(a.get()), (std::vector<int>{0, 1}));
        EXPECT_EQ(ids(tail.get()), (std::vector<int>{2, 3, 4}));
        EXPECT_EQ(tail->physicalSize(), 3u);
        EXPECT_EQ(tail->objectAtIndex(0)->retainCount(), 1u);   // moved, not retained again

        auto other = probes(10, 2, &deaths);
        tail->suckObjectsFromArray(other.get());
        EXPECT_EQ(ids(tail.get()), (std::vector<int>{2, 3, 4, 10, 11}));
        EXPECT_EQ(tail->physicalSize(), 5u);                    // grown to exactly the sum
        EXPECT_EQ(other->count(), 0u);
        other->addObject(pf::make<Probe>(12, &deaths));         // still usable
        EXPECT_EQ(other->count(), 1u);
        EXPECT_TRUE(deaths.empty());
    }
    std::sort(deaths.begin(), deaths.end());
    EXPECT_EQ(deaths, (std::vector<int>{0, 1, 2, 3, 4, 10, 11, 12}));   // each released exactly once
}

TEST(VXMutableArrayTest, EditsKeepOrderAndReleaseWhatLeaves)
{
    std::vector<int> deaths;
    auto a = probes(0, 4, &deaths, 2);
    a->insertObjectAtIndex(pf::make<Probe>(9, &deaths), 1);
    a->replaceObjectAtIndexWithObject(3, pf::make<Probe>(8, &deaths));
    EXPECT_EQ(ids(a.get()), (std::vector<int>{0, 9, 1, 8, 3}));
    EXPECT_EQ(deaths, std::vector<int>{2});
    a->removeObjectAtIndex(0);
    a->removeLastObject();
    EXPECT_EQ(ids(a.get()), (std::vector<int>{9, 1, 8}));

    pf::Object* buffer[2];
    a->getObjectsRange(buffer, pf::makeRange(1, 2));
    EXPECT_EQ(static_cast<Probe*>(buffer[0])->id, 1);
    EXPECT_EQ(static_cast<Probe*>(buffer[1])->id, 8);

    Ref<pf::Object> copied = a->copy();
    auto copy = pf::dynamicCast<VXMutableArray>(copied);
    ASSERT_TRUE(copy);
    EXPECT_EQ(ids(copy.get()), ids(a.get()));
    EXPECT_EQ(a->objectAtIndex(0)->retainCount(), 2u);
    copy = nullptr;
    copied = nullptr;

    deaths.clear();
    a->removeAllObjects();
    EXPECT_EQ(deaths, (std::vector<int>{8, 1, 9}));   // from the last to the first
}

TEST(VXMutableArrayTest, MadeFromObjectsOrAnArray)
{
    Ref<pf::Object> x = pf::str("x"), y = pf::str("y");
    pf::Object* plain[] = {x.get(), y.get()};
    auto a = VXMutableArray::initWithObjectsCount(plain, 2);
    EXPECT_EQ(a->physicalSize(), 2u);
    EXPECT_EQ(x->retainCount(), 2u);
    auto b = VXMutableArray::initWithArray(a.get());
    EXPECT_TRUE(b->isEqual(a.get()));
    pf::Object* withHole[] = {x.get(), nullptr};
    EXPECT_THROW(VXMutableArray::initWithObjectsCount(withHole, 2), std::invalid_argument);
}

namespace {
struct Client {
    int id;
};
}

TEST(VXMutableNonRetainingArrayTest, HoldsWithoutOwningAndRefusesMisuse)
{
    Ref<pf::Object> a = pf::str("a"), a2 = pf::str("a"), b = pf::str("b");
    auto list = VXMutableNonRetainingArray<pf::Object>::create();
    list->addObject(a.get());
    list->addObject(b.get());
    list->addObject(a2.get());
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(list->indexOfObject(a2.get()), 0u);       // objects are found by equality
    list->removeObject(a.get());                         // every equal member goes
    EXPECT_EQ(list->count(), 1u);
    EXPECT_EQ(list->objectAtIndex(0), b.get());

    using IA = std::invalid_argument;
    using OR = std::out_of_range;
    EXPECT_EQ(messageOf<IA>([&] { list->addObject(nullptr); }), "VXMutableNonRetainingArray: null pointer");
    EXPECT_EQ(messageOf<IA>([&] { list->insertObjectAtIndex(a.get(), 2); }),
              "VXMutableNonRetainingArray: index 2 out of bounds 1");
    EXPECT_EQ(messageOf<OR>([&] { list->replaceObjectAtIndexWithObject(1, a.get()); }),
              "VXMutableNonRetainingArray: index 1 out of bounds 1");
    EXPECT_EQ(messageOf<IA>([&] { list->objectAtIndex(1); }), "VXMutableNonRetainingArray: index 1 out of bounds 1");
    EXPECT_EQ(messageOf<OR>([&] { list->removeObjectAtIndex(1); }), "VXMutableNonRetainingArray: removeObjectAtIndex: no object");
    list->removeLastObject();
    EXPECT_EQ(messageOf<OR>([&] { list->removeLastObject(); }), "VXMutableNonRetainingArray: removeLastObject: no object");

    // Clients that are not objects are found by identity.
    Client c1{1}, c2{1};
    auto clients = VXMutableNonRetainingArray<Client>::create();
    clients->addObject(&c1);
    EXPECT_EQ(clients->indexOfObject(&c2), pf::NotFound);
    EXPECT_TRUE(clients->containsObject(&c1));
    EXPECT_EQ(clients->physicalSize(), 4u);
}

TEST(KVPairs, FirstPairWithAnEqualKey)
{
    auto first = VXKVPair::pairWithKeyValue(pf::str("k"), pf::num(1));
    auto second = VXKVPair::pairWithKeyValue(pf::str("k"), pf::num(2));
    auto keyless = VXKVPair::pairWithKeyValue(nullptr, pf::num(3));
    auto array = pf::Array::withObjects({pf::str("not a pair"), keyless, first, second});
    EXPECT_EQ(kvpairForKey(array.get(), pf::str("k").get()), first.get());
    EXPECT_EQ(kvpairForKey(array.get(), nullptr), keyless.get());
    EXPECT_EQ(kvpairForKey(array.get(), pf::str("z").get()), nullptr);

    first->setValue(nullptr);
    EXPECT_EQ(first->value(), nullptr);
    first->setKey(pf::str("j"));
    EXPECT_EQ(kvpairForKey(array.get(), pf::str("k").get()), second.get());
}

TEST(ObjectMaps, MapsBothWays)
{
    auto sources = pf::Array::withObjects({pf::str("a"), pf::str("b")});
    auto mapped = pf::Array::withObjects({pf::num(1), pf::num(2)});
    LogCapture log;
    EXPECT_FALSE(VXObjectMap::initWithSourceObjectsMappedObjects(sources.get(), pf::Array::withObjects({pf::num(1)}).get()));
    EXPECT_FALSE(VXObjectMap::initWithSourceObjectsMappedObjects(nullptr, mapped.get()));

    auto map = VXObjectMap::initWithSourceObjectsMappedObjects(sources.get(), mapped.get());
    ASSERT_TRUE(map);
    EXPECT_TRUE(pf::isEqual(map->getMappedObjectForSource(pf::str("b").get()), pf::num(2).get()));
    EXPECT_TRUE(pf::isEqual(map->getSourceObjectForMapped(pf::num(1).get()), pf::str("a").get()));
    EXPECT_EQ(map->getMappedObjectForSource(pf::str("c").get()), nullptr);

    map->setMappingForSource(pf::num(20), pf::str("b"));
    map->setMappingForSource(pf::num(30), pf::str("c"));
    map->addSourceAndMap(pf::str("d"), nullptr);
    EXPECT_EQ(map->count(), 3u);
    const QString mismatch = "(E) VXObjectMap:initWithSourceObjects:mappedObjects nil argument or non matching object counts";
    EXPECT_EQ(log.lines(), (QStringList{mismatch, mismatch, "(E) VXObjectMap:addSource:andMap nil argument"}));
    EXPECT_TRUE(pf::isEqual(map->getMappedObjectForSource(pf::str("b").get()), pf::num(20).get()));
    EXPECT_TRUE(pf::isEqual(map->getMappedObjectForSource(pf::str("c").get()), pf::num(30).get()));
}
