// The run store on its own, with nodes of four entries so that a few hundred
// runs already make a tree five or six levels deep and every edit splits,
// merges or evens out nodes. Each edit is checked against a plain array of
// one attribute kind per character, and the tree's invariants are checked
// after every step.

#include "pf/AttributeRunTree.h"
#include "pf/Number.h"

#include "platform/testing/TestSeed.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace pf;
using pf::detail::AttributeRun;
using pf::detail::AttributeRunTree;

namespace {

constexpr int Kinds = 4;

// Each kind of attributes exists as two distinct but equal dictionaries, so
// that merging has to compare contents, not pointers.
struct Palette {
    std::vector<Ref<Dictionary>> dictionaries;
    Palette()
    {
        for (int kind = 0; kind < Kinds; ++kind)
            for (int copy = 0; copy < 2; ++copy)
                dictionaries.push_back(Dictionary::withStringKeys({{"kind", Number::withInt(kind)}}));
    }
    Ref<Dictionary> pick(int kind, int copy) const { return dictionaries[kind * 2 + copy]; }
    static int kindOf(const Dictionary* d)
    {
        return static_cast<int>(static_cast<Number*>(d->objectForKey("kind"))->integerValue());
    }
};

std::vector<int> expand(const std::vector<AttributeRun>& runs)
{
    std::vector<int> kinds;
    for (auto& run : runs)
        kinds.insert(kinds.end(), run.length, Palette::kindOf(run.attributes.get()));
    return kinds;
}

// The expected runs of a per-character model: its maximal stretches.
std::vector<std::pair<uint64_t, int>> stretches(const std::vector<int>& kinds)
{
    std::vector<std::pair<uint64_t, int>> out;
    for (int k : kinds) {
        if (!out.empty() && out.back().second == k)
            ++out.back().first;
        else
            out.push_back({1, k});
    }
    return out;
}

void expectMatches(const AttributeRunTree& tree, const std::vector<int>& model)
{
    ASSERT_EQ(tree.structuralProblem(), "");
    ASSERT_EQ(tree.length(), model.size());
    auto expected = stretches(model);
    ASSERT_EQ(tree.runCount(), expected.size());
    if (model.empty())
        return;
    // Walk forward from the start and backward from the end with a cursor.
    auto c = tree.find(0);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(c.length(), expected[i].first) << "run " << i;
        ASSERT_EQ(Palette::kindOf(c.attributes()), expected[i].second) << "run " << i;
        ASSERT_EQ(c.next(), i + 1 < expected.size());
    }
    for (size_t i = expected.size(); i-- > 0;) {
        ASSERT_EQ(Palette::kindOf(c.attributes()), expected[i].second);
        ASSERT_EQ(c.prev(), i > 0);
    }
}

} // namespace

TEST(AttributeRunTree, RandomSplicesAgreeWithAPerCharacterModel)
{
    const uint32_t seed = testSeed(20240611);
    SCOPED_TRACE(seedNote(seed));
    std::mt19937 rng(seed);
    auto random = [&](uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n)(rng); };
    Palette palette;
    AttributeRunTree tree(4);
    std::vector<int> model;

    for (int step = 0; step < 12000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Keep the text around 400 characters: grow when short, shrink when long.
        uint64_t start = random(model.size());
        uint64_t length = random(std::min<uint64_t>(model.size() - start, random(9) == 0 ? 200 : 6));
        size_t runCount = random(9) == 0 ? random(60) : random(5);
        if (model.size() > 600)
            runCount = 0;
        std::vector<AttributeRun> runs;
        std::vector<int> inserted;
        for (size_t i = 0; i < runCount; ++i) {
            // Empty runs and equal neighbours are allowed in the input.
            int kind = static_cast<int>(random(Kinds - 1));
            uint64_t len = random(5);
            runs.push_back({len, palette.pick(kind, static_cast<int>(random(1)))});
            inserted.insert(inserted.end(), len, kind);
        }
        // One run goes in through either door: the list or the run alone.
        if (runs.size() == 1 && random(1) == 0)
            tree.replaceWithRun(start, length, runs.front());
        else
            tree.replace(start, length, runs);
        model.erase(model.begin() + start, model.begin() + start + length);
        model.insert(model.begin() + start, inserted.begin(), inserted.end());
        expectMatches(tree, model);
        if (HasFatalFailure())
            return;

        // Cut-out runs match the model's slice.
        uint64_t from = random(model.size());
        uint64_t count = random(model.size() - from);
        std::vector<int> slice(model.begin() + from, model.begin() + from + count);
        ASSERT_EQ(expand(tree.runsInRange(from, count)), slice);
        if (!model.empty()) {
            uint64_t index = random(model.size() - 1);
            auto c = tree.find(index);
            ASSERT_LE(c.start(), index);
            ASSERT_GT(c.end(), index);
            ASSERT_EQ(Palette::kindOf(c.attributes()), model[index]);
        }
    }
}

TEST(AttributeRunTree, BulkBuildCopyAndLargeSplices)
{
    Palette palette;
    std::vector<AttributeRun> runs;
    std::vector<int> model;
    for (int i = 0; i < 5000; ++i) {
        int kind = i % Kinds;
        runs.push_back({uint64_t(1 + i % 3), palette.pick(kind, i % 2)});
        model.insert(model.end(), 1 + i % 3, kind);
    }
    for (size_t capacity : {size_t(4), size_t(5), AttributeRunTree::DefaultNodeCapacity}) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        AttributeRunTree tree(capacity);
        tree.assign(runs);
        expectMatches(tree, model);

        AttributeRunTree copy = tree;
        expectMatches(copy, model);

        // Restyle a long stretch run for run (the overwrite path), then replace
        // it with fewer runs and with more runs than it had.
        auto mutated = model;
        std::vector<AttributeRun> restyled = copy.runsInRange(1000, 3000);
        for (auto& run : restyled)
            run.attributes = palette.pick((Palette::kindOf(run.attributes.get()) + 1) % Kinds, 0);
        copy.replace(1000, 3000, restyled);
        for (size_t i = 1000; i < 4000; ++i)
            mutated[i] = (mutated[i] + 1) % Kinds;
        expectMatches(copy, mutated);

        copy.replace(500, 8000, {{7, palette.pick(0, 1)}});
        mutated.erase(mutated.begin() + 500, mutated.begin() + 8500);
        mutated.insert(mutated.begin() + 500, 7, 0);
        expectMatches(copy, mutated);

        copy.replace(2, 3, runs);
        mutated.erase(mutated.begin() + 2, mutated.begin() + 5);
        mutated.insert(mutated.begin() + 2, model.begin(), model.end());
        expectMatches(copy, mutated);

        copy.replace(0, copy.length(), {});
        expectMatches(copy, {});

        // The original is untouched by edits of its copy.
        expectMatches(tree, model);
    }
}

// Typing and deleting one character at a time in a text whose every character
// is a run of its own: the lookups that take one run away, join an inserted
// character to the run before or after it, or put a run of its own between
// two others, all across leaf edges, agree with the model.
TEST(AttributeRunTree, SingleCharacterEditsAmongOneCharacterRuns)
{
    const uint32_t seed = testSeed(20261218);
    SCOPED_TRACE(seedNote(seed));
    std::mt19937 rng(seed);
    auto random = [&](uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n)(rng); };
    Palette palette;
    AttributeRunTree tree(4);
    std::vector<AttributeRun> runs;
    std::vector<int> model;
    for (int i = 0; i < 300; ++i) {
        runs.push_back({1, palette.pick(i % 3, i % 2)});
        model.push_back(i % 3);
    }
    tree.assign(runs);
    for (int step = 0; step < 6000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const bool grow = model.size() < 100 || (model.size() < 500 && random(1) == 0);
        if (grow) {
            const uint64_t at = random(model.size());
            // The kind of a neighbour (to join it) or any kind.
            int kind = int(random(Kinds - 1));
            if (at > 0 && random(2) == 0)
                kind = model[at - 1];
            else if (at < model.size() && random(1) == 0)
                kind = model[at];
            if (step % 2)
                tree.replaceWithRun(at, 0, {1, palette.pick(kind, int(random(1)))});
            else
                tree.replace(at, 0, {{1, palette.pick(kind, int(random(1)))}});
            model.insert(model.begin() + at, kind);
        } else {
            const uint64_t at = random(model.size() - 1);
            tree.replace(at, 1, {});
            model.erase(model.begin() + at);
        }
        expectMatches(tree, model);
        if (HasFatalFailure())
            return;
    }
}

// A whole run given another set in one replacement, as a read cell's single
// run is restyled: every run of a tree spread over several leaves, in every
// kind, so that the restyled run joins its left neighbour, its right one,
// both (across leaf edges too) or neither. Trees built from runs that fit
// one leaf (the sizes around a leaf's fill) are restyled the same way.
TEST(AttributeRunTree, WholeRunsRestyledInPlaceJoinTheirNeighbours)
{
    Palette palette;
    const std::vector<int> kinds = {0, 1, 0, 2, 1, 2, 3, 0, 3, 1, 2, 0, 1};
    for (size_t runCount : {size_t(1), size_t(2), size_t(3), size_t(4), kinds.size()}) {
        std::vector<AttributeRun> runs;
        std::vector<int> model;
        for (size_t i = 0; i < runCount; ++i) {
            const uint64_t length = 1 + i % 3;
            runs.push_back({length, palette.pick(kinds[i], 0)});
            model.insert(model.end(), length, kinds[i]);
        }
        uint64_t runStart = 0;
        for (size_t restyled = 0; restyled < runCount; ++restyled) {
            const uint64_t length = runs[restyled].length;
            for (int kind = 0; kind < 2 * Kinds; ++kind) {
                SCOPED_TRACE("runs " + std::to_string(runCount) + ", run " + std::to_string(restyled) + " to kind " +
                             std::to_string(kind % Kinds) + (kind < Kinds ? " as a list" : " alone"));
                AttributeRunTree tree(4);
                tree.assign(runs);
                if (kind < Kinds)
                    tree.replace(runStart, length, {{length, palette.pick(kind, 1)}});
                else
                    tree.replaceWithRun(runStart, length, {length, palette.pick(kind % Kinds, 1)});
                std::vector<int> expected = model;
                std::fill(expected.begin() + runStart, expected.begin() + runStart + length, kind % Kinds);
                expectMatches(tree, expected);
                if (HasFatalFailure())
                    return;
            }
            runStart += length;
        }
    }
}
