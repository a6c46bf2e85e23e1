// Attributed text at document scale: a 1,000,000-character text cut into
// 10,000, 100,000 or 1,000,000 runs. Lookups and edits should cost about the
// same at every run count (logarithmic), not grow with it.

#include "pf/AttributeRunTree.h"
#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <vector>

using namespace pf;

namespace {

constexpr uint64_t TextLength = 1'000'000;

// Run i has style i % 3, so neighbours always differ, and font (i / 10) % 2,
// so the font stays the same over ten runs at a time.
Ref<Dictionary> runAttributes(uint64_t i)
{
    static const std::vector<Ref<Dictionary>> pool = [] {
        std::vector<Ref<Dictionary>> dictionaries;
        for (int font = 0; font < 2; ++font)
            for (int style = 0; style < 3; ++style)
                dictionaries.push_back(Dictionary::withStringKeys(
                    {{"font", Number::withInt(font)}, {"style", Number::withInt(style)}}));
        return dictionaries;
    }();
    return pool[((i / 10) % 2) * 3 + i % 3];
}

const AttributedString& textWithRuns(uint64_t runs)
{
    static std::map<uint64_t, Ref<AttributedString>> made;
    auto& text = made[runs];
    if (!text) {
        auto s = MutableAttributedString::create(QString(qsizetype(TextLength), u'x'));
        uint64_t runLength = TextLength / runs;
        for (uint64_t i = 0; i < runs; ++i)
            s->setAttributesRange(runAttributes(i), makeRange(i * runLength, runLength));
        text = s;
    }
    return *text;
}

std::vector<uint64_t> randomIndexes()
{
    std::mt19937_64 rng(42);
    std::vector<uint64_t> indexes(4096);
    for (auto& i : indexes)
        i = std::uniform_int_distribution<uint64_t>(0, TextLength - 1)(rng);
    return indexes;
}

void runCounts(benchmark::internal::Benchmark* b)
{
    for (int64_t runs : {10'000, 100'000, 1'000'000})
        b->Arg(runs);
}

void BM_AttributesAtIndex(benchmark::State& state)
{
    const auto& s = textWithRuns(state.range(0));
    auto indexes = randomIndexes();
    size_t k = 0;
    for (auto _ : state) {
        Range run;
        benchmark::DoNotOptimize(s.attributesAtIndex(indexes[k++ & 4095], &run));
        benchmark::DoNotOptimize(run);
    }
}
BENCHMARK(BM_AttributesAtIndex)->Apply(runCounts);

// The font holds over ten runs, so each lookup walks about ten neighbours.
void BM_AttributeLongestEffectiveRange(benchmark::State& state)
{
    const auto& s = textWithRuns(state.range(0));
    auto indexes = randomIndexes();
    const QString font = QStringLiteral("font");
    size_t k = 0;
    for (auto _ : state) {
        Range longest;
        benchmark::DoNotOptimize(s.attributeAtIndexLongestEffectiveRangeInRange(
            font, indexes[k++ & 4095], &longest, makeRange(0, TextLength)));
        benchmark::DoNotOptimize(longest);
    }
}
BENCHMARK(BM_AttributeLongestEffectiveRange)->Apply(runCounts);

// Typing: one character into the middle of a run, then deleting it again.
// Includes moving half the text's characters in the string itself.
void BM_InsertAndDeleteCharacterInMiddle(benchmark::State& state)
{
    auto s = textWithRuns(state.range(0)).mutableCopy();
    const uint64_t middle = TextLength / 2 + 3;
    const QString x = QStringLiteral("y");
    for (auto _ : state) {
        s->replaceCharactersInRangeWithString(makeRange(middle, 0), x);
        s->deleteCharactersInRange(makeRange(middle, 1));
    }
}
BENCHMARK(BM_InsertAndDeleteCharacterInMiddle)->Apply(runCounts);

// A differently styled character in the middle of a run: the run splits in
// two around a new one, and joins again when it is deleted.
void BM_InsertAndDeleteStyledCharacterInMiddle(benchmark::State& state)
{
    auto s = textWithRuns(state.range(0)).mutableCopy();
    const uint64_t middle = TextLength / 2 + 3;
    auto styled = AttributedString::create(QStringLiteral("y"), Dictionary::withStringKeys({{"style", str("bold")}}));
    for (auto _ : state) {
        s->insertAttributedStringAtIndex(styled.get(), middle);
        s->deleteCharactersInRange(makeRange(middle, 1));
    }
}
BENCHMARK(BM_InsertAndDeleteStyledCharacterInMiddle)->Apply(runCounts);

// The same split-and-join on the run store alone, without the string's own
// character moves, to show the cost of the runs by themselves.
void BM_RunStoreSplitAndJoinInMiddle(benchmark::State& state)
{
    detail::AttributeRunTree tree;
    uint64_t runs = state.range(0), runLength = TextLength / runs;
    std::vector<detail::AttributeRun> initial;
    for (uint64_t i = 0; i < runs; ++i)
        initial.push_back({runLength, runAttributes(i)});
    tree.assign(std::move(initial));
    const uint64_t middle = TextLength / 2 + 3;
    auto bold = Dictionary::withStringKeys({{"style", str("bold")}});
    for (auto _ : state) {
        tree.replace(middle, 0, {{1, bold}});
        tree.replace(middle, 1, {});
    }
}
BENCHMARK(BM_RunStoreSplitAndJoinInMiddle)->Apply(runCounts);

// Setting an attribute over 1,000 characters (100 runs at 100,000 runs), with
// a new value each time so every run gets a new dictionary.
void BM_AddAttributeOver1000Characters(benchmark::State& state)
{
    auto s = textWithRuns(state.range(0)).mutableCopy();
    const QString mark = QStringLiteral("mark");
    std::vector<Ref<Object>> values{Number::withInt(1), Number::withInt(2)};
    size_t k = 0;
    for (auto _ : state)
        s->addAttributeValueRange(mark, values[k++ & 1], makeRange(TextLength / 2 + 5, 1000));
}
BENCHMARK(BM_AddAttributeOver1000Characters)->Apply(runCounts);

} // namespace
