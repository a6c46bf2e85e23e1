// The leaf run list against std::vector: random inserts, erases and
// assignments from empty through the one run held in place to many on the
// heap and back, with each run's attributes shared with the oracle's so that
// a lost, doubled or misplaced reference shows in the use counts as well as
// in the order.

#include "pf/AttributeRunList.h"
#include "pf/Number.h"

#include "platform/testing/TestSeed.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

using namespace pf;
using pf::detail::AttributeRun;
using pf::detail::AttributeRunList;

namespace {

// Attributes are compared by pointer, so an equal dictionary in the wrong place is still a
// mismatch. The size assertion leaves this function only, which is why the caller checks for
// failures itself.
void expectListEqualsVector(const AttributeRunList& list, const std::vector<AttributeRun>& oracle)
{
    ASSERT_EQ(list.size(), oracle.size());
    for (size_t i = 0; i < oracle.size(); ++i) {
        EXPECT_EQ(list[i].length, oracle[i].length) << "at " << i;
        EXPECT_EQ(list[i].attributes.get(), oracle[i].attributes.get()) << "at " << i;
    }
}

} // namespace

TEST(AttributeRunList, RandomEditsAgreeWithAVector)
{
    const uint32_t seed = testSeed(20261219);
    SCOPED_TRACE(seedNote(seed));
    std::mt19937 random(seed);
    std::vector<Ref<Dictionary>> sets;
    for (int k = 0; k < 5; ++k)
        sets.push_back(Dictionary::withStringKeys({{"k", Number::withInt(k)}}));
    // Taken before any run exists, as the baseline that the counts must return to.
    std::vector<long> usesBefore;
    for (auto& set : sets)
        usesBefore.push_back(long(set->retainCount()));
    {
        // The list lives in an inner block so that its destructor has run before the use counts
        // are compared.
        AttributeRunList list;
        std::vector<AttributeRun> oracle;
        // No length is handed out twice, so two runs with the same attributes can still be told
        // apart when they are swapped.
        uint64_t nextLength = 1;
        auto freshRuns = [&](size_t count) {
            std::vector<AttributeRun> runs;
            for (size_t i = 0; i < count; ++i)
                runs.push_back({nextLength++, sets[random() % sets.size()]});
            return runs;
        };
        for (int step = 0; step < 4000; ++step) {
            const size_t size = oracle.size();
            switch (random() % 5) {
            case 0:
            case 1: {   // copied in, anywhere, often one run
                // The + 1 lets the position be the end of the list, and also keeps the modulus
                // above zero when the list is empty.
                const size_t at = random() % (size + 1);
                const std::vector<AttributeRun> runs = freshRuns(random() % 3 == 0 ? random() % 6 : 1);
                list.insert(list.begin() + at, runs.data(), runs.data() + runs.size());
                oracle.insert(oracle.begin() + long(at), runs.begin(), runs.end());
                break;
            }
            case 2: {   // moved in
                const size_t at = random() % (size + 1);
                std::vector<AttributeRun> runs = freshRuns(random() % 4);
                // Copied before the move, since a moved-from run may no longer hold its dictionary
                // and could not be given to the oracle.
                const std::vector<AttributeRun> same = runs;
                list.insert(list.begin() + at, std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
                oracle.insert(oracle.begin() + long(at), same.begin(), same.end());
                break;
            }
            case 3: {   // a stretch erased, at times all of it
                // With no runs, the modulus by size below would be a division by zero.
                if (size == 0)
                    break;
                const size_t from = random() % 8 == 0 ? 0 : random() % size;
                // The end never falls before the start. With size 10 and from 7, the random part
                // is 0 to 3, so to lies between 7 and 10, and an empty stretch is allowed.
                const size_t to = random() % 8 == 0 ? size : from + random() % (size - from + 1);
                list.erase(list.begin() + from, list.begin() + to);
                oracle.erase(oracle.begin() + long(from), oracle.begin() + long(to));
                break;
            }
            case 4: {   // replaced whole, by none, one or several
                const std::vector<AttributeRun> runs = freshRuns(random() % 3 == 0 ? 1 : random() % 7);
                list.assign(runs.begin(), runs.end());
                oracle = runs;
                break;
            }
            }
            expectListEqualsVector(list, oracle);
            // Stops at the first difference, because later steps would only repeat it.
            if (::testing::Test::HasFailure())
                return;
        }
        oracle.clear();
    }
    // A reference never released leaves a count above its baseline, and one released twice leaves
    // it below.
    for (size_t k = 0; k < sets.size(); ++k)
        EXPECT_EQ(long(sets[k]->retainCount()), usesBefore[k]) << "references of set " << k;
}

TEST(AttributeRunList, OneRunStaysInPlace)
{
    Ref<Dictionary> set = Dictionary::withStringKeys({{"k", Number::withInt(1)}});
    AttributeRunList list;
    const AttributeRun run{3, set};
    // A single object counts as an array of one element, so &run + 1 is a valid end pointer.
    list.insert(list.begin(), &run, &run + 1);
    const auto* listBytes = reinterpret_cast<const unsigned char*>(&list);
    const auto* held = reinterpret_cast<const unsigned char*>(list.data());
    // The run is in place if its address falls within the list object's own bytes; heap storage
    // would lie outside them.
    EXPECT_TRUE(held >= listBytes && held < listBytes + sizeof list) << "a single run allocated";
    // Holding a run in place must not make the list larger than a plain vector.
    EXPECT_EQ(sizeof(AttributeRunList), sizeof(std::vector<AttributeRun>));
}
