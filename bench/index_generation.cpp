// Generating the text of a large index.
//
// BM_GenerateIndex: an index of 5,000 records (1,000 top-level records with
// four subrecords each, names of two words) and 50,000 page locators (ten
// per record, scattered over 800 pages, some of them neighbours that join
// into ranges), in the built-in index style with each sorting type. Every
// tenth record carries a cross-reference. Counters: the generated text's
// length, and the peak resident memory the generation adds ("peak_KiB",
// measured by resetting the process's high-water mark first).

#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/indexes/VXIndex.h"
#include "structure-operations/conversions/VXIndexGenerator.h"
#include "structures/indexes/VXIndexRecordValues.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "structures/soup/VXSoup.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "unicode/database/VXUDB.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

#include "bench/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The three counts multiply: 1,000 top-level records and their 4,000 subrecords make 5,000
// records, and ten locators for each make 50,000. The header's figures hold only as long as these
// do.
constexpr int kIndexBenchTopRecords = 1000;
constexpr int kIndexBenchSubrecords = 4;
constexpr int kIndexBenchLocatorsPerRecord = 10;

const char* const kIndexBenchWords[] = {"apple", "Boston", "cherry", "Delta", "echo", "foxtrot", "golf", "Hotel",
                                        "india", "juliet", "kilo", "Lima", "mike", "November", "oscar", "papa"};

// The locators are kept outside the index, in a dictionary from a record's soup key to its array
// of locators. The index and its records are made with the one soup held here.
struct IndexBenchDocument {
    pf::Ref<VXSoup> soup;
    pf::Ref<VXIndex> index;
    pf::Ref<pf::MutableDictionary> locators;
};

// Sixteen words in two places and a number from 0 to 99 allow 25,600 names, so among 5,000 records
// some names are expected to repeat. Records are therefore told apart by soup key, not by name.
QString indexBenchName(std::mt19937& random)
{
    // Both bounds of the distribution are inclusive, hence the size less one.
    std::uniform_int_distribution<size_t> word(0, std::size(kIndexBenchWords) - 1);
    return QString::fromLatin1(kIndexBenchWords[word(random)]) + QLatin1Char(' ') + QString::fromLatin1(kIndexBenchWords[word(random)])
           + QString::number(random() % 100);
}

IndexBenchDocument indexBenchDocument()
{
    VXUDB_Initialize();
    // The fixed seed keeps names and pages the same from run to run, so timings can be compared.
    std::mt19937 random(7);
    IndexBenchDocument document{VXSoup::create(), nullptr, pf::MutableDictionary::create()};
    auto characters = pf::Dictionary::withStringKeys(
        {{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())}});
    document.index = VXIndex::indexWithSoupNameIndexDisplayAttributes(
        document.soup.get(), pf::AttributedString::create(stringByAppendingEOT(QStringLiteral("Index")), characters).get(),
        VXIndexStyle::defaultAttributesWithStyleSet(nullptr).get());
    std::uniform_int_distribution<int64_t> page(1, 800);
    QString previousKey;
    int made = 0;
    // Captures by reference, so the random sequence, the count and the previous key carry on from
    // record to record. It returns the record so that the caller can hang subrecords under it.
    auto makeRecord = [&](VXIndexRecordContainer* parent) {
        auto record = VXIndexRecord::indexRecordWithSoup(document.soup.get());
        record->setName(pf::AttributedString::create(stringByAppendingEOT(indexBenchName(random)), characters).get());
        parent->addRecord(record.get());
        auto locators = pf::MutableArray::create();
        int64_t at = page(random);
        for (int i = 0; i < kIndexBenchLocatorsPerRecord; ++i) {
            // Locators 2, 5 and 8 take the page after the one before them: if locator 1 is on page
            // 120, locator 2 is on 121. These are the neighbours that can join into ranges. A draw
            // of 800 can thus lead to page 801.
            at = i % 3 == 2 ? at + 1 : page(random);
            locators->addObject(VXIndexLocator::indexLocatorWithPageRangeStartPageNumberPageCountPageNumberTypeMarkTypePrefixSuffixMarkIdentifier(
                0, at, 0, 0, i % 4 == 3 ? 1 : 0, QString(), QString(), generateUUID()));
        }
        document.locators->setObjectForKey(locators, record->soupKey());
        // Records 10, 20 and so on refer to the record made just before, so the target already
        // exists. That gives 500 references.
        if (++made % 10 == 0 && !previousKey.isEmpty())
            record->setReferences(pf::Array::withObjects({VXIndexRecordCrossReference::directReferenceWithRecordID(previousKey)}).get());
        // Set after the reference is made; set earlier, a record would refer to itself.
        previousKey = record->soupKey();
        return record;
    };
    for (int top = 0; top < kIndexBenchTopRecords; ++top) {
        auto record = makeRecord(document.index.get());
        for (int sub = 0; sub < kIndexBenchSubrecords; ++sub)
            makeRecord(record.get());
    }
    return document;
}

void BM_GenerateIndex(benchmark::State& state)
{
    // Built on the first call, ahead of the timed loop, and shared by the runs of all three
    // sorting types.
    static IndexBenchDocument document = indexBenchDocument();
    auto attributes = VXIndexStyle::defaultAttributesWithStyleSet(nullptr)->mutableCopy();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXIndexSortingType::indexSortingTypeWithValue(int32_t(state.range(0)))),
                                QStringLiteral("index-sorting-type"));
    // The index outlives a run, so each run puts its own sorting type in place of the last one's
    // before timing starts.
    document.index->setDisplayAttributes(pf::dynamicCast<pf::Dictionary>(attributes->copy()).get());
    long peakKB = 0;
    uint64_t length = 0;
    for (auto _ : state) {
        // Taken before the generator exists, so the generator and the copy of the locators count
        // towards the peak and the time.
        const long startKB = benchStartPeakMeasurement();
        auto generator = VXIndexGenerator::create();
        generator->setIndex(document.index);
        generator->setLocatorsMap(pf::dynamicCast<pf::Dictionary>(document.locators->copy()));
        pf::Ref<pf::AttributedString> text = generator->generateIndex();
        length = text->length();
        peakKB = std::max(peakKB, benchPeakAboveKB(startKB));
        benchmark::DoNotOptimize(text);
    }
    state.counters["characters"] = double(length);
    state.counters["peak_KiB"] = double(peakKB);
}
// The range includes both ends: sorting values 0, 1 and 2, read back through state.range(0).
BENCHMARK(BM_GenerateIndex)->ArgName("sorting")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
