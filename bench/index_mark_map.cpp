// The page locators of every index mark of a long document.
//
// BM_IndexMarkLocators: 20,000 paragraphs of about a hundred characters, each
// with one index mark (word scope, every fifth one paragraph scope over two
// paragraphs) naming one of 2,000 records, a page-style break every 500
// paragraphs, laid out on pages of 3,000 characters. One map is built per
// iteration, as an index request does. Counters: marks, pages, and the peak
// resident memory the build adds ("peak_KiB").

#include "document/maps/VXIndexDocumentMarkMap.h"
#include "document/flow/VXPlannedPage.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/enums/VXIndexEnums.h"
#include "structures/indexes/VXIndexMark.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"

#include "bench/PeakMemory.h"

#include <benchmark/benchmark.h>

namespace {

// 20,000 paragraphs over 2,000 records give each record ten marks, and a break every 500
// paragraphs gives 40 page ranges.
constexpr int kMarkMapBenchParagraphs = 20000;
constexpr int kMarkMapBenchRecords = 2000;
constexpr int kMarkMapBenchParagraphsPerRange = 500;
constexpr uint64_t kMarkMapBenchPageLength = 3000;

const QString kMarkMapBenchProse = QStringLiteral(
    "Rivers of the coastal plain carry silt to the sea, and the harbour towns grow on what they leave");

// A page with no layout behind it: it only reports the offset, length, number and range start it
// was built with. The rendering pass does nothing and the height is 0, so the benchmark needs no
// flowed document.
class MarkMapBenchPage : public VXPlannedPage {
public:
    MarkMapBenchPage(uint64_t offset, uint64_t length, int64_t number, uint64_t rangeStart)
        : offset_(offset), length_(length), number_(number), rangeStart_(rangeStart)
    {
    }
    uint64_t logicalOffset() const override { return offset_; }
    uint64_t logicalLength() const override { return length_; }
    QString pageNumberString() const override { return QString::number(number_); }
    int64_t pageNumber() const override { return number_; }
    uint64_t pageRangeStart() const override { return rangeStart_; }
    void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(VXXRefMap*, VXLineNumberingState*,
                                                                                       VXCitationMap*,
                                                                                       VXStoryPointMap*) override
    {
    }
    double generateHooterUnadjustedHeight(bool, VXTextVariableProvider*, VXLayoutProcessOwner*, uint64_t,
                                          VXAutotitleMap*) override
    {
        return 0;
    }

private:
    uint64_t offset_;
    uint64_t length_;
    int64_t number_;
    uint64_t rangeStart_;
};

struct MarkMapBenchDocument {
    pf::Ref<pf::AttributedString> text;
    pf::Ref<pf::Array> pages;
};

// The text is finished first, because the page boundaries are then found by walking its
// characters, those of the marks included.
MarkMapBenchDocument markMapBenchDocument()
{
    VXUDB_Initialize();
    auto characters = pf::Dictionary::withStringKeys(
        {{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())}});
    auto text = pf::MutableAttributedString::create();
    for (int paragraph = 0; paragraph < kMarkMapBenchParagraphs; ++paragraph) {
        // Record names repeat every 2,000 paragraphs, so record-7 is named by paragraphs 7, 2007,
        // 4007 and so on. As 2,000 is a multiple of 5, a record's marks all have the same scope:
        // record-5 gets scope 1 each time, record-7 gets 0. The scope size of 2 is passed for
        // both.
        auto mark = VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
            QStringLiteral("record-%1").arg(paragraph % kMarkMapBenchRecords), QString(),
            VXIndexMarkType::indexMarkTypeWithValue(0),
            VXIndexMarkScope::indexMarkScopeWithValue(paragraph % 5 == 0 ? 1 : 0), 2, QString(), QString());
        // The prose is split after 40 characters, which puts the mark inside the word "to",
        // between its two letters, rather than at a word's edge.
        text->appendAttributedString(pf::AttributedString::create(kMarkMapBenchProse.left(40), characters).get());
        text->appendAttributedString(mark->modelString(characters.get()).get());
        // Paragraphs 499, 999 and so on end in the page-style break in place of the paragraph
        // separator. The last paragraph, 19,999, is one of them, so the end-of-text string falls
        // in a page range of its own.
        const bool rangeEnds = (paragraph + 1) % kMarkMapBenchParagraphsPerRange == 0;
        text->appendAttributedString(
            pf::AttributedString::create(kMarkMapBenchProse.mid(40) + (rangeEnds ? QChar(0xF501) : QChar(0x000D)), characters)
                .get());
    }
    text->appendAttributedString(pf::AttributedString::create(eotString(), characters).get());

    // Pages of a fixed length, each page range starting a new page numbered 1.
    auto pages = pf::MutableArray::create();
    const QString plain = text->string();
    uint64_t rangeStart = 0;
    int64_t number = 0;
    uint64_t pageStart = 0;
    for (uint64_t offset = 0; offset < uint64_t(plain.size()); ++offset) {
        // The last character closes a page too, so the pages cover the whole text without a gap.
        const bool rangeEnds = plain[qsizetype(offset)] == QChar(0xF501) || offset + 1 == uint64_t(plain.size());
        // The length counts the current character: with a page start of 0, offset 2999 closes a
        // page of 3,000 and the next starts at 3000. A break that falls on a full page closes it
        // once, so no empty page arises.
        if (offset + 1 - pageStart == kMarkMapBenchPageLength || rangeEnds) {
            pages->addObject(pf::make<MarkMapBenchPage>(pageStart, offset + 1 - pageStart, ++number, rangeStart));
            pageStart = offset + 1;
            // Done after the page is added, so the page that ends a range still carries that
            // range's start. The number goes back to 0 because it is raised before use, which
            // makes the next page 1.
            if (rangeEnds) {
                rangeStart = pageStart;
                number = 0;
            }
        }
    }
    return {pf::dynamicCast<pf::AttributedString>(text->copy()), pf::dynamicCast<pf::Array>(pages->copy())};
}

void BM_IndexMarkLocators(benchmark::State& state)
{
    static MarkMapBenchDocument document = markMapBenchDocument();
    long peakKB = 0;
    uint64_t marks = 0;
    for (auto _ : state) {
        const long startKB = benchStartPeakMeasurement();
        // A new map each time, given its text and pages before the locators are asked for, so
        // every iteration times a build from the start.
        auto map = VXIndexDocumentMarkMap::create();
        map->setDocumentString(document.text);
        map->setPlannedPages(document.pages);
        pf::Dictionary* locators = map->locatorsMap();
        // Cleared in each iteration, so the counter shows the locators of one build and not a sum
        // over all of them.
        marks = 0;
        for (const auto& [key, value] : locators->entries())
            marks += pf::as<pf::Array>(value.get())->count();
        // Read while the map and its locators are still alive; the largest rise of any iteration
        // is kept.
        peakKB = std::max(peakKB, benchPeakAboveKB(startKB));
        benchmark::DoNotOptimize(locators);
    }
    state.counters["marks"] = double(marks);
    state.counters["pages"] = double(document.pages->count());
    state.counters["peak_KiB"] = double(peakKB);
}
BENCHMARK(BM_IndexMarkLocators)->Unit(benchmark::kMillisecond);

} // namespace
