// Character database lookups per second: over the characters of a mixed
// paragraph, and over code points spread across the planes (each lookup
// touches another page).

#include "bench/MixedParagraph.h"
#include "unicode/database/VXUDB.h"

#include <benchmark/benchmark.h>

namespace {

void lookups(benchmark::State& state, const std::vector<uint32_t>& codePoints)
{
    VXUDB_Initialize();
    for (auto _ : state) {
        int32_t sum = 0;
        for (uint32_t c : codePoints)
            sum += VXUDBGetCharacaterDirection(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(codePoints.size()));
}

void BM_LookupText(benchmark::State& state)
{
    static const std::vector<uint32_t> text = mixedParagraph(100000);
    lookups(state, text);
}
BENCHMARK(BM_LookupText);

void BM_LookupScattered(benchmark::State& state)
{
    static const std::vector<uint32_t> codePoints = [] {
        std::vector<uint32_t> result(100000);
        uint32_t seed = 7;
        for (uint32_t& c : result) {
            seed = seed * 1664525u + 1013904223u;
            c = seed % 0x30000;
        }
        return result;
    }();
    lookups(state, codePoints);
}
BENCHMARK(BM_LookupScattered);

}   // namespace
