// Counting words, characters and paragraphs of a long document text.
//
// BM_StatisticsOfALongText: one count of a text of 3,000,000 characters made
// of mixed-script paragraphs (English, pointed Hebrew with maqaf and an
// acronym, Arabic with harakat, numbers with separators, an address), each
// paragraph its own attribute run, with every option bit that adds work
// set. Counters: characters per second, and the peak resident memory the
// count adds above the text it reads ("peak_KiB", measured by resetting the
// process's high-water mark before the count).

#include "structure-operations/statistics/VXTextStatistics.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include "bench/PeakMemory.h"

#include <benchmark/benchmark.h>


namespace {

constexpr uint64_t kStatisticsBenchLength = 3'000'000;

const char* const kStatisticsBenchParagraphs[] = {
    "The committee's report, published on 12.03.2024, runs to 1,250 pages and cites R&D spending. ",
    "\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA \u05D1\u05B8\u05BC\u05E8\u05B8\u05D0 "
    "\u05D1\u05B5\u05BC\u05D9\u05EA\u05BE\u05E1\u05B5\u05E4\u05B6\u05E8 \u05E6\u05D4\"\u05DC 1948. ",
    "\u0643\u064E\u062A\u064E\u0628\u064E \u0627\u0644\u0637\u0651\u064E\u0627\u0644\u0650\u0628\u064F "
    "\u0627\u0644\u062F\u0651\u064E\u0631\u0652\u0633\u064E \u0661\u0662\u0663. ",
    "See https://example.org/docs/v2?page=3&lang=he for 3.14 and 10:30. ",
};

pf::Ref<pf::MutableAttributedString> statisticsBenchText()
{
    VXUDB_Initialize();
    auto text = pf::MutableAttributedString::create();
    uint64_t paragraph = 0;
    while (text->length() < kStatisticsBenchLength) {
        const QString characters =
            QString::fromUtf8(kStatisticsBenchParagraphs[paragraph % std::size(kStatisticsBenchParagraphs)]).repeated(3)
            + QChar(0x000D);
        auto attributes = pf::Dictionary::withStringKeys({{QStringLiteral("paragraph"), pf::num(int64_t(paragraph))}});
        text->appendAttributedString(pf::AttributedString::create(characters, attributes).get());
        ++paragraph;
    }
    text->appendAttributedString(pf::AttributedString::create(QString(QChar(0x0003))).get());
    return text;
}

void BM_StatisticsOfALongText(benchmark::State& state)
{
    static const pf::Ref<pf::MutableAttributedString> text = statisticsBenchText();
    const uint32_t options = VXStatisticsIncludeBlanks | VXStatisticsIncludeBreaks | VXStatisticsIncludePunctuation;
    long peakKB = 0;
    VXDocumentStatistics statistics;
    for (auto _ : state) {
        const long startKB = benchStartPeakMeasurement();
        statistics = VXDocumentStatistics();
        collectGeneralStatisticsInRangeAutotitleConfigurationOptionsScanPageRanges(
            text.get(), &statistics, pf::makeRange(0, text->length()), nullptr, options, true);
        peakKB = std::max(peakKB, benchPeakAboveKB(startKB));
        benchmark::DoNotOptimize(statistics);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * text->length()));
    state.counters["peak_KiB"] = double(peakKB);
    state.counters["words"] = double(statistics.words);
    state.counters["paragraphs"] = double(statistics.paragraphs);
}
BENCHMARK(BM_StatisticsOfALongText)->Unit(benchmark::kMillisecond);

} // namespace
