// Reading tables through the "table" element reader, as a document with
// many tables is opened: one archive written by the document archiver holds
// 500 tables of 20 rows × 10 columns, one row group per row, with a header
// row, a leading column of labels (Latin and Hebrew) and numbers in the body.
// The timed part parses the archive and builds every table: the definitions
// and metrics, the cells taken back from their rendered form, the padding
// hints and the scan for formulas. The peak memory counter is how far the
// resident size rose while one archive was read (the tables read included).
// Its peer, in the same run, is libxml2's SAX2 parser passing over the same
// archive with handlers that do nothing: the floor of any reader of it.

#include "preview/startup/VXPreviewStartUp.h"
#include "bench/Libxml2Parse.h"
#include "bench/PeakMemory.h"

#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/tables/VXTableValues.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLTableBuilder.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "unicode/database/VXUDB.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"

#include "pf/FileWrapper.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>


#include <algorithm>

namespace {

constexpr int64_t kReadingTableRows = 20;
constexpr int64_t kReadingTableColumns = 10;

pf::Ref<pf::AttributedString> readingCellText(int64_t x, int64_t y)
{
    QString text;
    if (y == 0)
        text = QStringLiteral("Column %1").arg(x);
    else if (x == 0)
        text = y % 2 ? QStringLiteral("Item %1").arg(y) : QString::fromUtf8("פריט %1").arg(y);
    else
        text = QString::number(double(x * 100 + y) / 4, 'f', 2);
    return pf::AttributedString::create(text + eotString());
}

VXTableRowGroupArray readingTable(const pf::Ref<VXTableStyle>& style)
{
    auto definition = VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
        pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), style}}).get(), VXParagraphDirection::leftToRight(), 1, 0,
        1, 0, VXNewTableRepeatingHeaderMode::none());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(std::vector<double>(size_t(kReadingTableColumns), 48)).get(), 0, 0, 0);
    VXTableRowGroupArray table;
    for (int64_t y = 0; y < kReadingTableRows; ++y) {
        auto cells = pf::MutableArray::create();
        for (int64_t x = 0; x < kReadingTableColumns; ++x)
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(VXGridRectMake(x, 0, 1, 1), readingCellText(x, y).get(), nullptr));
        table.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({18}).get(), cells.get(), uint64_t(y), uint64_t(kReadingTableRows)));
    }
    return table;
}

// Writes one "table" element per table, as the text encoder does for each
// table of a text.
class ReadingTablesWriter : public pf::Object, public VXXMLCoding {
public:
    explicit ReadingTablesWriter(std::vector<VXTableRowGroupArray> tables) : tables_(std::move(tables)) {}
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override
    {
        for (const VXTableRowGroupArray& table : tables_) {
            encoder->startChildWithTag(QStringLiteral("table"));
            VXTarsinXMLEncodeTable(table, encoder);
            encoder->endChild();
        }
    }
    const char* className() const override { return "ReadingTablesWriter"; }

private:
    std::vector<VXTableRowGroupArray> tables_;
};

std::vector<VXTableRowGroupArray> readingTables(int64_t count)
{
    const pf::Ref<VXTableStyle> style = VXTableStyle::defaultTableStyle();
    std::vector<VXTableRowGroupArray> tables;
    for (int64_t i = 0; i < count; ++i)
        tables.push_back(readingTable(style));
    return tables;
}

QByteArray archiveOfTables(std::vector<VXTableRowGroupArray> tables)
{
    auto root = pf::Dictionary::withStringKeys({{QStringLiteral("tables"), pf::make<ReadingTablesWriter>(std::move(tables))}});
    return VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<VXTarsinXMLArchiver>(root.get())->regularFileContents();
}

QByteArray archiveOfReadingTables(int64_t count)
{
    return archiveOfTables(readingTables(count));
}

pf::Ref<pf::Array> readTablesOfArchive(const QByteArray& xml)
{
    auto wrapper = pf::FileWrapper::regularFileWithContents(xml);
    auto builder = VXXMLDictionaryBuilder::builderWithElementBuilders(
        {{QStringLiteral("tables"),
          VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXTarsinXMLTableBuilder::create(), QStringLiteral("table"))}});
    int64_t delta = 0;
    pf::Ref<pf::Error> error;
    auto root = pf::dynamicCast<pf::Dictionary>(
        VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            VXTarsinXMLUnarchiver>(wrapper.get(), builder, nullptr, &delta, false, &error));
    return root ? pf::dynamicCast<pf::Array>(pf::Ref<pf::Object>(root->objectForKey(QStringLiteral("tables")))) : nullptr;
}

void ReadTables(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const QByteArray xml = archiveOfReadingTables(count);
    pf::Ref<pf::Array> tables;
    long peakKB = 0;
    double readNanoseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tables = nullptr;
        const long startKB = benchStartPeakMeasurement();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        tables = readTablesOfArchive(xml);
        readNanoseconds += double(timer.nsecsElapsed());
        benchmark::DoNotOptimize(tables.get());
        peakKB = std::max(peakKB, benchPeakAboveKB(startKB));
    }
    if (!tables || int64_t(tables->count()) != count) {
        state.SkipWithError("the archive did not read back as written");
        return;
    }
    auto* lastTable = pf::as<pf::Array>(tables->lastObject());
    if (!lastTable || int64_t(lastTable->count()) != kReadingTableRows) {
        state.SkipWithError("a table did not read back with its rows");
        return;
    }
    const double cells = double(count * kReadingTableRows * kReadingTableColumns);
    state.counters["cells"] = cells;
    state.counters["us_per_cell"] = readNanoseconds / 1e3 / double(state.iterations()) / cells;
    state.counters["MB"] = double(xml.size()) / 1e6;
    state.counters["peak_KiB"] = double(peakKB);
    state.SetBytesProcessed(state.iterations() * int64_t(xml.size()));
    state.SetItemsProcessed(state.iterations() * count);
}

// Writing the same tables as the document writer does: every cell rendered
// with what the style gives it, its attributes pooled.
void WriteTables(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const std::vector<VXTableRowGroupArray> tables = readingTables(count);
    qsizetype bytes = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        bytes = archiveOfTables(tables).size();
    const double cells = double(count * kReadingTableRows * kReadingTableColumns);
    state.counters["cells"] = cells;
    state.counters["us_per_cell"] = double(timer.nsecsElapsed()) / 1e3 / double(state.iterations()) / cells;
    state.counters["MB"] = double(bytes) / 1e6;
}

} // namespace

// As xmlSAXUserParseMemory, but without the limits on large inputs.
bool libxml2PassesOver(const QByteArray& bytes)
{
    xmlSAXHandler sax{};
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                            const xmlChar**) {};
    sax.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
    sax.characters = [](void*, const xmlChar*, int) {};
    sax.ignorableWhitespace = sax.characters;
    return libxml2Parses(&sax, bytes);
}

void Libxml2SAXPass(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const QByteArray xml = archiveOfReadingTables(count);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        if (!libxml2PassesOver(xml))
            state.SkipWithError("libxml2 did not parse the archive");
    const double cells = double(count * kReadingTableRows * kReadingTableColumns);
    state.counters["cells"] = cells;
    state.counters["us_per_cell"] = double(timer.nsecsElapsed()) / 1e3 / double(state.iterations()) / cells;
    state.SetBytesProcessed(state.iterations() * int64_t(xml.size()));
}

BENCHMARK(ReadTables)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(Libxml2SAXPass)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTables)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // What a program does before it reads a document, in the application's
    // document format.
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    // With TARSIN_BENCH_KEEP naming a folder, the archive the benchmark
    // writes is kept there, so that the bytes two builds write can be compared.
    if (const QString keep = QString::fromLocal8Bit(qgetenv("TARSIN_BENCH_KEEP")); !keep.isEmpty()) {
        QFile file(keep + QStringLiteral("/tables.xml"));
        if (file.open(QIODevice::WriteOnly))
            file.write(archiveOfReadingTables(500));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
