#include "foundation/testing/LogCapture.h"
#include "foundation/containers/VXKVPair.h"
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
