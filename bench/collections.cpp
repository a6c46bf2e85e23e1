// Collections at sizes past the linear-search limit: removing keys one at a
// time, and hashed collections whose members are themselves collections.
// Each case should grow linearly with its size.

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace pf;

namespace {

std::vector<Ref<Object>> textKeys(int64_t n)
{
    std::vector<Ref<Object>> keys;
    keys.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i)
        keys.push_back(str(QStringLiteral("key %1").arg(i)));
    return keys;
}

// Oldest first, newest first, or shuffled.
std::vector<Ref<Object>> removalOrder(std::vector<Ref<Object>> keys, int order)
{
    if (order == 1)
        std::reverse(keys.begin(), keys.end());
    else if (order == 2)
        std::shuffle(keys.begin(), keys.end(), std::mt19937_64(7));
    return keys;
}

void insert(MutableDictionary& d, const Ref<Object>& key) { d.setObjectForKey(Number::withInt(1), key); }
void insert(MutableSet& s, const Ref<Object>& member) { s.addObject(member); }
void remove(MutableDictionary& d, const Object* key) { d.removeObjectForKey(key); }
void remove(MutableSet& s, const Object* member) { s.removeObject(member); }

// Fills a collection, then removes every key one at a time (only the
// removals are timed).
template <class Collection> void RemoveOneByOne(benchmark::State& state)
{
    const auto keys = textKeys(state.range(0));
    const auto order = removalOrder(keys, int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        auto collection = Collection::create();
        for (auto& k : keys)
            insert(*collection, k);
        state.ResumeTiming();
        for (auto& k : order)
            remove(*collection, k.get());
        benchmark::DoNotOptimize(collection->count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Half the keys go, then new ones come, as a cache that lives long does.
void DictionaryChurn(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const auto keys = textKeys(2 * n);
    for (auto _ : state) {
        auto d = MutableDictionary::create();
        for (int64_t i = 0; i < n; ++i)
            d->setObjectForKey(Number::withInt(1), keys[size_t(i)]);
        for (int64_t i = 0; i < n; ++i) {
            d->removeObjectForKey(keys[size_t(i)].get());
            d->setObjectForKey(Number::withInt(2), keys[size_t(n + i)]);
        }
        benchmark::DoNotOptimize(d->count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Distinct one-member collections of each kind, added to one set.
Ref<Object> oneMemberCollection(int kind, int64_t i)
{
    auto member = Number::withLongLong(i);
    switch (kind) {
    case 0: return Array::withObjects({member});
    case 1: return Dictionary::withEntries({{str("k"), member}});
    default: return Set::withObjects({member});
    }
}

void SetOfOneMemberCollections(benchmark::State& state)
{
    const int kind = int(state.range(1));
    std::vector<Ref<Object>> members;
    for (int64_t i = 0; i < state.range(0); ++i)
        members.push_back(oneMemberCollection(kind, i));
    for (auto _ : state) {
        auto s = MutableSet::create();
        for (auto& m : members)
            s->addObject(m);
        benchmark::DoNotOptimize(s->count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(kind == 0 ? "arrays" : kind == 1 ? "dictionaries" : "sets");
}

} // namespace

// Second argument: 0 oldest first, 1 newest first, 2 shuffled.
BENCHMARK_TEMPLATE(RemoveOneByOne, MutableDictionary)->ArgsProduct({{1 << 10, 1 << 12, 1 << 14}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(RemoveOneByOne, MutableSet)->ArgsProduct({{1 << 10, 1 << 12, 1 << 14}, {0, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(DictionaryChurn)->Arg(1 << 10)->Arg(1 << 14)->Unit(benchmark::kMillisecond);
// Second argument: 0 arrays, 1 dictionaries, 2 sets.
BENCHMARK(SetOfOneMemberCollections)->ArgsProduct({{1 << 10, 1 << 12, 20000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
