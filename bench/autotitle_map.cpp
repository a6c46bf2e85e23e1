// Numbering autotitles and listing them: a first flow that meets 10,000
// headings and captions (chapters, sections below them, figures restarting
// in each chapter), the flow after a heading was inserted before all of them
// (every later line is found stale and numbered again), and a table of
// contents of the same 10,000 entries. Counter: autotitles handled per
// second.

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "document/maps/VXAutotitleMap.h"
#include "structures/autotitles/VXAutotitleStreamTree.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "foundation/containers/VXOffsetMappedArray.h"
#include "foundation/strings/VXStringAdditions.h"
#include "document/maps/VXTOCMap.h"

#include "pf/Array.h"
#include "pf/String.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kAutotitleBenchCount = 10000;
// The last heading starts at 9,999 * 40 = 399,960 in the first flow and at 400,072 in the reflow.
// Both lie below the total of 400,100 that autotitleBenchStartFlow sets, so a new spacing or start
// offset must keep the headings inside that total.
constexpr uint64_t kAutotitleBenchSpacing = 40;

// Each stream gets a tree entry and an attribute dictionary, tied together by the same
// identification. Sections and figures share level 1; what separates them is the structure flag,
// which is false for figures alone.
pf::Ref<VXAutotitleConfiguration> autotitleBenchConfiguration()
{
    struct Stream {
        const char* identification;
        int64_t level;
        bool structure;
    };
    const Stream streams[] = {{"chapter", 0, true}, {"section", 1, true}, {"figure", 1, false}};
    auto tree = pf::MutableArray::create();
    auto attributes = pf::MutableDictionary::create();
    for (const Stream& s : streams) {
        const QString identification = QString::fromLatin1(s.identification);
        tree->addObject(VXAutotitleTreeEntryMake(identification, s.level, s.structure));
        // All three streams are marked to restart under their parent level and to enter the
        // contents, so the table of contents benchmark can be fed the same headings as the
        // numbering ones.
        attributes->setObjectForKey(
            pf::Dictionary::withStringKeys({{VXAutotitleStreamName, pf::str(identification)},
                                            {VXAutotitleResetNumberingForParentLevel, pf::Ref<pf::Object>(VXBool::yes())},
                                            {VXAutotitleIncludeInTOC, pf::Ref<pf::Object>(VXBool::yes())}}),
            identification);
    }
    auto style = VXAutotitleStyle::initWithNameStyleIDStreamTreeStreamsAttributes(
        QStringLiteral("Bench"), QStringLiteral("bench"), tree.get(), attributes.get(), nullptr);
    return VXAutotitleConfiguration::initWithAutotitleStyle(style.get());
}

// One chapter in ten, the others sections and figures in turn.
std::vector<pf::Ref<VXAutotitle>> autotitleBenchHeadings()
{
    std::vector<pf::Ref<VXAutotitle>> headings;
    for (int index = 0; index < kAutotitleBenchCount; ++index) {
        VXAutotitle::Values values;
        // In each ten, index 0 is a chapter, the five odd indexes are sections and 2, 4, 6 and 8
        // are figures: 1,000 chapters, 5,000 sections and 4,000 figures in all. The names must
        // match the streams of autotitleBenchConfiguration.
        values.streamIdentification = index % 10 == 0 ? "chapter" : index % 2 ? "section" : "figure";
        values.attributedTitle = pf::AttributedString::create(QStringLiteral("Heading %1").arg(index) + eotString());
        values.modelStringLength = 12;
        headings.push_back(VXAutotitle::initWithValues(std::move(values)));
    }
    return headings;
}

// Begins a flow on a new map or on one already numbered. An empty demage means no edit; the reflow
// passes its insertion, which is applied before the pointers are reset and the headings are met
// again.
void autotitleBenchStartFlow(VXAutotitleMap* map, VXAutotitleConfiguration* configuration, VXTextModelDemage demage)
{
    map->setAutotitleConfiguration(configuration);
    map->applyDemage(demage);
    map->resetPointers();
    map->setTotalTextLength(kAutotitleBenchCount * kAutotitleBenchSpacing + 100);
}

// Asks the map for the string of one autotitle at its text offset, which is the call being
// measured. The result goes to DoNotOptimize so that the compiler cannot drop it as unused.
void autotitleBenchMeet(VXAutotitleMap* map, VXAutotitle* autotitle, uint64_t offset)
{
    benchmark::DoNotOptimize(
        map->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
            autotitle, nullptr, offset, nullptr, nullptr, nullptr, 0));
}

void BM_AutotitleMapFirstFlow(benchmark::State& state)
{
    auto configuration = autotitleBenchConfiguration();
    const auto headings = autotitleBenchHeadings();
    for (auto _ : state) {
        // A new map for each iteration keeps numbers from the previous one out of the measurement;
        // the headings and the configuration are built once, outside the timed loop.
        auto map = VXAutotitleMap::create();
        autotitleBenchStartFlow(map.get(), configuration.get(), {});
        for (int index = 0; index < kAutotitleBenchCount; ++index)
            autotitleBenchMeet(map.get(), headings[size_t(index)].get(), uint64_t(index) * kAutotitleBenchSpacing);
    }
    // The count is for one iteration; the flag scales it by the number of iterations before
    // dividing by time. At 20 ms an iteration the counter would read 500,000.
    state.counters["autotitles_per_s"] =
        benchmark::Counter(double(kAutotitleBenchCount), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AutotitleMapFirstFlow)->Unit(benchmark::kMillisecond);

void BM_AutotitleMapReflowAfterAHeadingBeforeAll(benchmark::State& state)
{
    auto configuration = autotitleBenchConfiguration();
    const auto headings = autotitleBenchHeadings();
    auto inserted = headings[0];
    for (auto _ : state) {
        // The first flow only prepares the state to be made stale, so its cost stays off the
        // clock.
        state.PauseTiming();
        auto map = VXAutotitleMap::create();
        autotitleBenchStartFlow(map.get(), configuration.get(), {});
        for (int index = 0; index < kAutotitleBenchCount; ++index)
            autotitleBenchMeet(map.get(), headings[size_t(index)].get(), 100 + uint64_t(index) * kAutotitleBenchSpacing);
        state.ResumeTiming();
        // Twelve characters inserted at 0: a new chapter, then every line
        // asked about and set again.
        autotitleBenchStartFlow(map.get(), configuration.get(), VXTextModelDemageMake(0, 0, 12, false));
        // The new chapter is the same object as heading 0, met once at 0 and again at 112 if its
        // line is to be recalculated. It is not included in the counter's 10,000.
        autotitleBenchMeet(map.get(), inserted.get(), 0);
        for (int index = 0; index < kAutotitleBenchCount; ++index) {
            // The old start of 100 plus the 12 inserted characters gives 112. Heading 3, for
            // instance, was met at 220 and is now asked about at 232.
            const uint64_t offset = 112 + uint64_t(index) * kAutotitleBenchSpacing;
            if (map->shouldRecalculateLine(pf::makeRange(offset, kAutotitleBenchSpacing)))
                autotitleBenchMeet(map.get(), headings[size_t(index)].get(), offset);
        }
    }
    state.counters["autotitles_per_s"] =
        benchmark::Counter(double(kAutotitleBenchCount), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AutotitleMapReflowAfterAHeadingBeforeAll)->Unit(benchmark::kMillisecond);

void BM_TableOfContentsOfAllHeadings(benchmark::State& state)
{
    auto configuration = autotitleBenchConfiguration();
    const auto headings = autotitleBenchHeadings();
    auto collected = VXOffsetMappedArray::initWithCapacity(kAutotitleBenchCount);
    for (int index = 0; index < kAutotitleBenchCount; ++index)
        collected->insertObjectWithOffsetAtIndex(headings[size_t(index)], uint64_t(index) * kAutotitleBenchSpacing,
                                                 uint64_t(index));
    for (auto _ : state) {
        auto toc = VXTOCMap::initWithAutotitleConfigurationVariableProvider(configuration.get(), nullptr);
        toc->addAutotitles(collected.get());
        toc->startAutotitleItaration();
        uint64_t page = 0;
        // The offset serves only to end the loop at NotFound; each step gives the entry just
        // reached its page. Thirty entries share a page, so entries 0 to 29 get page 0, entry 30
        // gets page 1 and the last gets page 333.
        for (uint64_t offset = toc->nextAutotitleOffset(); offset != pf::NotFound; offset = toc->nextAutotitleOffset())
            toc->setIteratorPageIndex(page++ / 30);
        benchmark::DoNotOptimize(toc->generateTOCPageMapAppendPageBreak(nullptr, nullptr, true));
    }
    state.counters["autotitles_per_s"] =
        benchmark::Counter(double(kAutotitleBenchCount), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TableOfContentsOfAllHeadings)->Unit(benchmark::kMillisecond);

} // namespace
