// Bidirectional resolution of a 100,000-character paragraph of Hebrew, Arabic
// and Latin: ours (classes from the character database, then the levels)
// beside FriBidi on the same text (its classes, brackets and levels).

#include "bench/MixedParagraph.h"
#include "unicode/bidi/VXBidiAlgorithm.h"
#include "unicode/database/VXUDB.h"

#include <benchmark/benchmark.h>
#include <fribidi.h>

namespace {

constexpr size_t kLength = 100000;

// The text is built on the first call and kept for the whole run, so both benchmarks resolve
// identical characters and neither times their generation.
const std::vector<uint32_t>& paragraph()
{
    static const std::vector<uint32_t> text = mixedParagraph(kLength);
    return text;
}

void BM_BidiOurs(benchmark::State& state)
{
    // Set up before the loop, so that the database's preparation is not counted as resolution.
    VXUDB_Initialize();
    const auto& text = paragraph();
    std::vector<int32_t> classes(text.size());
    std::vector<uint16_t> levels(text.size());
    for (auto _ : state) {
        // The classes are looked up again in every iteration because the FriBidi benchmark also
        // derives its types inside the timed loop.
        for (size_t i = 0; i < text.size(); ++i)
            classes[i] = VXUDBGetCharacaterDirection(text[i]);
        VXBidiAlgorithm::resolveDirectionsUnicodeDirectionsLevelsCount(1, classes.data(), levels.data(), text.size());
        benchmark::DoNotOptimize(levels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_BidiOurs)->Unit(benchmark::kMicrosecond);

void BM_BidiFriBidi(benchmark::State& state)
{
    const auto& text = paragraph();
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    const auto length = FriBidiStrIndex(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    for (auto _ : state) {
        // The order matters: the bracket types are derived from the character types, and the
        // levels need both.
        fribidi_get_bidi_types(chars.data(), length, types.data());
        fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
        // FriBidi writes the resolved direction back through this variable, so it is set anew for
        // each iteration. An explicit right-to-left value also means the paragraph's direction is
        // not detected from the text.
        FriBidiParType direction = FRIBIDI_PAR_RTL;
        FriBidiLevel deepest = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length,
                                                                   &direction, levels.data());
        benchmark::DoNotOptimize(deepest);
        benchmark::DoNotOptimize(levels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(chars.size()));
}
BENCHMARK(BM_BidiFriBidi)->Unit(benchmark::kMicrosecond);

}   // namespace
