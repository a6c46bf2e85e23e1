// Saving and opening a long document as a package, folder and zipped: about 3,000,000
// characters of Hebrew, Arabic and English paragraphs (the length of a book
// of some 1,000 pages), with 10,000 notes, 500 tables of 20 × 10 cells, 2,000
// headings carrying autotitles and 1,000 index marks. Beside it, libxml2's
// SAX parser reads the same main.xml doing nothing with it: the floor that
// no reader of that file can go below. Each opening and saving follows a
// pass of the floor and both are timed in processor time, so that a loaded
// machine weighs on them alike; the program prints the median of those
// ratios, and the peak memory of each step; a second package whose main
// text is plain paragraphs only shows the peak of opening where the
// characters are most of the document, and a third whose main.xml is nearly
// one attribute value the peak where a single value is. The document is
// opened in each form a package takes: a folder, zipped, and a folder whose
// main document is "main.xml.gz".

#include "preview/startup/VXPreviewStartUp.h"
#include "bench/Libxml2Parse.h"
#include "bench/PeakMemory.h"
#include "foundation/codec/VXCRCAndGzip.h"
#include "foundation/zip/VXZippedFileWrappers.h"
#include "document/model/VXDocumentDictionaryKeys.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "document/package/VXDocumentPackage.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"
#include "attributes/styles/list/VXListStyle.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "structures/story/VXStory.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/tables/VXTableValues.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "structures/textmodel/VXTextModel.h"
#include "unicode/database/VXUDB.h"

#include "pf/FileWrapper.h"
#include "pf/MutableAttributedString.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structures/soup/VXSoup.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kPackageParagraphs = 10'000;   // one note each, ~300 characters each
constexpr int kPackageHeadingEvery = 5;      // 2,000 headings
constexpr int kPackageTableEvery = 20;       // 500 tables
constexpr int kPackageIndexMarkEvery = 10;   // 1,000 index marks

class PackageBenchNote : public VXNote {
public:
    PackageBenchNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
        : VXNote(text, stream, runtimeID)
    {
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

pf::Ref<VXStyleSet> packageBenchStyleSet()
{
    VXStyleLists lists;
    auto one = [](VXStyle* style) { return pf::Array::withObjects({pf::Ref<pf::Object>(style)}); };
    lists[size_t(VXStyleKind::Character)] = one(VXCharacterStyle::defaultCharacterStyle());
    lists[size_t(VXStyleKind::Paragraph)] = one(VXParagraphStyle::defaultParagraphStyle());
    lists[size_t(VXStyleKind::List)] = one(VXListStyle::defaultListStyle());
    lists[size_t(VXStyleKind::Section)] = one(VXSectionStyle::defaultSectionStyle());
    lists[size_t(VXStyleKind::Page)] = one(VXPageStyle::defaultPageStyle());
    lists[size_t(VXStyleKind::Note)] = one(VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                                               QStringLiteral("Footnote"), VXCharacterStyle::defaultCharacterStyle(),
                                               VXParagraphStyle::defaultParagraphStyle())
                                               .get());
    lists[size_t(VXStyleKind::Table)] = one(VXTableStyle::defaultTableStyle().get());
    lists[size_t(VXStyleKind::Autotitle)] = one(VXAutotitleStyle::defaultAutotitleStyle().get());
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Bench Set"), QStringLiteral("bench-set"), VXStyleSetLockingState::lockingStateWithValue(0), lists);
}

// Paragraph k of the text: some 300 characters in one of three scripts.
QString packageBenchParagraph(int k)
{
    static const QString words[] = {QStringLiteral("harbour ships arrive at dawn with cargo and letters "),
                                    QString::fromUtf8("הספינות מגיעות לנמל עם שחר ובהן מכתבים "),
                                    QString::fromUtf8("تصل السفن إلى الميناء عند الفجر ومعها رسائل ")};
    QString text;
    while (text.size() < 300)
        text += words[(k + text.size() / 60) % 3];
    return text;
}

VXTableRowGroupArray packageBenchTable(const pf::Ref<VXTableStyle>& style, const pf::Ref<pf::Dictionary>& cellAttributes)
{
    constexpr int64_t rows = 20, columns = 10;
    auto definition = VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
        pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), style}}).get(), VXParagraphDirection::leftToRight(), 1, 0,
        1, 0, VXNewTableRepeatingHeaderMode::none());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(std::vector<double>(size_t(columns), 40)).get(), 0, 0, 0);
    VXTableRowGroupArray table;
    for (int64_t y = 0; y < rows; ++y) {
        auto cells = pf::MutableArray::create();
        for (int64_t x = 0; x < columns; ++x) {
            const QString text = y == 0 ? QStringLiteral("Col %1").arg(x) : QString::number(double(x * 100 + y) / 4, 'f', 2);
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
                VXGridRectMake(x, 0, 1, 1), pf::AttributedString::create(text + QChar(0x0003), cellAttributes).get(), nullptr));
        }
        table.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({18}).get(), cells.get(), uint64_t(y), uint64_t(rows)));
    }
    return table;
}

pf::Ref<pf::MutableDictionary> packageBenchDocument()
{
    pf::Ref<VXStyleSet> set = packageBenchStyleSet();
    auto* noteStyle = dynamic_cast<VXNoteStyle*>(set->noteStylesArray()->styleAtIndex(0));
    auto footnotes = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), noteStyle);
    auto streams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({pf::Ref<pf::Object>(footnotes)}).get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    const pf::Ref<pf::AttributedString> paragraphEnd = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
        QString(), set.get(), VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true);
    const pf::Ref<pf::Dictionary> around(paragraphEnd->attributesAtIndex(0, nullptr));
    const pf::Ref<pf::Dictionary> noteAround(
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), set.get(), VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), false, true)
            ->attributesAtIndex(0, nullptr));
    const pf::Ref<VXTableStyle> tableStyle = VXTableStyle::defaultTableStyle();

    auto text = pf::MutableAttributedString::create();
    auto paragraph = [&](const QString& characters) {
        text->appendAttributedString(pf::AttributedString::create(characters + QChar(0x000D), around.get()).get());
    };
    for (int k = 0; k < kPackageParagraphs; ++k) {
        if (k % kPackageHeadingEvery == 0) {
            VXAutotitle::Values title;
            title.streamIdentification = QStringLiteral("headings");
            title.attributedTitle = pf::AttributedString::create(QStringLiteral("Chapter %1").arg(k) + QChar(0x0003), noteAround.get());
            title.modelStringLength = 1;
            text->appendAttributedString(VXAutotitle::initWithValues(std::move(title))->modelString(around.get()).get());
            paragraph(QStringLiteral(" Heading %1").arg(k));
        }
        if (k % kPackageTableEvery == 0) {
            text->appendAttributedString(VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
                                             packageBenchTable(tableStyle, noteAround), around.get())
                                             .get());
            paragraph(QString());
        }
        text->appendAttributedString(pf::AttributedString::create(packageBenchParagraph(k), around.get()).get());
        auto note = VXNote::initWithTextStreamRuntimeID(
            pf::AttributedString::create(QStringLiteral("Note %1, see the letters.").arg(k) + QChar(0x0003), noteAround.get()).get(),
            footnotes.get(), 0);
        text->appendAttributedString(note->modelString(around.get()).get());
        if (k % kPackageIndexMarkEvery == 0) {
            auto mark = VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
                QStringLiteral("record-%1").arg(k), QString(), VXIndexMarkType::indexMarkTypeWithValue(1),
                VXIndexMarkScope::indexMarkScopeWithValue(0), 1, QString(), QString());
            text->appendAttributedString(mark->modelString(around.get()).get());
        }
        paragraph(QString());
    }
    text->appendAttributedString(pf::AttributedString::create(QString(QChar(0x0003)), around.get()).get());

    auto textModel = VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text.get(), streams, VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get()),
            set, nullptr, nullptr, nullptr, nullptr, 0);
    auto document = pf::MutableDictionary::create();
    document->setObjectForKey(textModel, kDocumentTextModelKey);
    document->setObjectForKey(VXTarsinDocumentSetup::create(), "document-setup");
    document->setObjectForKey(VXTarsinDocumentInfo::create(), "document-info");
    return document;
}

// Without the package the benchmarks would time the reading of nothing.
void writePackageOrExit(const pf::Dictionary* document, const QString& path, bool zipped)
{
    pf::Ref<pf::Error> error;
    if (!VXWriteDocumentPackageToPath(document, path, zipped, &error)) {
        std::fprintf(stderr, "could not write %s: %s\n", qPrintable(path),
                     error ? qPrintable(error->localizedDescription()) : "");
        std::exit(1);
    }
}

// The package folder at `folder` written again at `target` with its
// main.xml (`mainXML`) as main.xml.gz.
void writeGzippedCopyOf(const QString& folder, const QByteArray& mainXML, const QString& target)
{
    pf::Ref<pf::FileWrapper> package = pf::FileWrapper::readFromPath(folder, nullptr);
    if (!package)
        return;
    std::map<QString, pf::Ref<pf::FileWrapper>> children = package->fileWrappers();
    children.erase(QStringLiteral("main.xml"));
    children[QStringLiteral("main.xml.gz")] = pf::FileWrapper::regularFileWithContents(gzip_compress(mainXML).value_or(QByteArray()));
    // A benchmark of a package that is not there would time nothing.
    if (!pf::FileWrapper::directoryWithFileWrappers(children)->writeToPath(target, nullptr)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
        std::exit(1);
    }
}

// The document, its saved package folder and its main.xml, made once.
struct PackageBenchFixture {
    QTemporaryDir directory;
    QString path;
    QString zippedPath;   // the same document saved zipped
    QString gzippedPath;  // the folder with its main.xml as main.xml.gz
    pf::Ref<pf::MutableDictionary> document;
    QByteArray mainXML;
    uint64_t characters = 0;

    PackageBenchFixture()
    {
        document = packageBenchDocument();
        characters = pf::as<VXTextModel>(document->objectForKey(kDocumentTextModelKey))->text()->length();
        path = directory.filePath(QStringLiteral("book.tarsin"));
        writePackageOrExit(document.get(), path, false);
        zippedPath = directory.filePath(QStringLiteral("book-zipped.tarsin"));
        writePackageOrExit(document.get(), zippedPath, true);
        QFile file(path + QStringLiteral("/main.xml"));
        if (file.open(QIODevice::ReadOnly))
            mainXML = file.readAll();
        gzippedPath = directory.filePath(QStringLiteral("book-gzipped.tarsin"));
        writeGzippedCopy();
        keepSavedCopies();
    }

    // With TARSIN_BENCH_KEEP naming a folder, main.xml and the zipped package
    // are copied there, so that the bytes two builds save can be compared.
    void keepSavedCopies() const
    {
        const QString keep = QString::fromLocal8Bit(qgetenv("TARSIN_BENCH_KEEP"));
        if (keep.isEmpty())
            return;
        QFile::copy(path + QStringLiteral("/main.xml"), keep + QStringLiteral("/book-main.xml"));
        QFile::copy(zippedPath, keep + QStringLiteral("/book-zipped.tarsin"));
    }

    void writeGzippedCopy() const { writeGzippedCopyOf(path, mainXML, gzippedPath); }

    const QString& pathOfForm(int form) const { return form == 0 ? path : form == 1 ? zippedPath : gzippedPath; }
};

PackageBenchFixture& packageBenchFixture()
{
    static PackageBenchFixture fixture;
    return fixture;
}

// A main text of plain English paragraphs only (about 24,000,000
// characters, no notes, tables or marks), saved once: the case in which the
// characters are most of what opening holds, at one byte each in main.xml
// and two in memory.
constexpr int kPlainParagraphs = 80'000;

// Saves a main text of so many plain paragraphs as a folder package.
void writePlainPackage(const QString& path, int paragraphs)
{
    pf::Ref<VXStyleSet> set = packageBenchStyleSet();
    const pf::Ref<pf::AttributedString> paragraphEnd =
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), set.get(), VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true);
    const pf::Ref<pf::Dictionary> around(paragraphEnd->attributesAtIndex(0, nullptr));
    QString characters;
    for (int k = 0; k < paragraphs; ++k)
        characters += QStringLiteral("harbour ships arrive at dawn with cargo and letters ").repeated(6)
                      + QString::number(k) + QChar(0x000D);
    characters += QChar(0x0003);
    auto textModel = VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            pf::MutableAttributedString::create(characters, around.get()).get(), nullptr,
            VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get()), set, nullptr,
            nullptr, nullptr, nullptr, 0);
    auto document = pf::MutableDictionary::create();
    document->setObjectForKey(textModel, kDocumentTextModelKey);
    document->setObjectForKey(VXTarsinDocumentSetup::create(), "document-setup");
    document->setObjectForKey(VXTarsinDocumentInfo::create(), "document-info");
    writePackageOrExit(document.get(), path, false);
}

struct PlainPackageFixture {
    QTemporaryDir directory;
    QString path;
    double mainXMLMiB = 0;

    PlainPackageFixture()
    {
        path = directory.filePath(QStringLiteral("plain.tarsin"));
        writePlainPackage(path, kPlainParagraphs);
        mainXMLMiB = double(QFileInfo(path + QStringLiteral("/main.xml")).size()) / (1024 * 1024);
    }
};

// A short document with one token of 100,000,000 characters: an attribute
// that the reader does not know on its first paragraph (`kLongValue`), that
// paragraph's text (`kLongParagraph`), or a comment or processing
// instruction before it (`kLongComment`, `kLongInstruction`): the cases in
// which one value, run of characters, comment or instruction is nearly all
// of main.xml.
enum LongToken { kLongValue, kLongParagraph, kLongComment, kLongInstruction };

struct LongTokenPackageFixture {
    QTemporaryDir directory;
    QString path;
    QString zippedPath;    // the folder zipped
    QString gzippedPath;   // the folder with its main.xml as main.xml.gz
    double mainXMLMiB = 0;

    explicit LongTokenPackageFixture(LongToken token)
    {
        path = directory.filePath(QStringLiteral("long-token.tarsin"));
        writePlainPackage(path, 3);
        QFile file(path + QStringLiteral("/main.xml"));
        if (!file.open(QIODevice::ReadOnly))
            return;
        QByteArray xml = file.readAll();
        file.close();
        const qsizetype at = xml.indexOf(token == kLongParagraph ? "harbour ships" : "<p ");
        if (at < 0)
            return;
        const QByteArray characters(100'000'000, 'A');
        if (token == kLongValue)
            xml.insert(at + 3, "x='" + characters + "' ");
        else if (token == kLongParagraph)
            xml.insert(at, characters);
        else if (token == kLongComment)
            xml.insert(at, "<!--" + characters + "-->");
        else
            xml.insert(at, "<?note " + characters + "?>");
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(xml) != xml.size())
            return;
        file.close();
        gzippedPath = directory.filePath(QStringLiteral("long-token-gzipped.tarsin"));
        writeGzippedCopyOf(path, xml, gzippedPath);
        zippedPath = directory.filePath(QStringLiteral("long-token-zipped.tarsin"));
        if (!writeZippedCopy())
            return;
        mainXMLMiB = double(xml.size()) / (1024 * 1024);
    }

    bool writeZippedCopy() const
    {
        pf::Ref<pf::FileWrapper> package = pf::FileWrapper::readFromPath(path, nullptr);
        QFile zipped(zippedPath);
        if (!package || !zipped.open(QIODevice::WriteOnly))
            return false;
        const QByteArray archive = fileWrapperByZipping(package.get())->regularFileContents();
        return zipped.write(archive) == archive.size();
    }

    const QString& pathOfForm(int form) const { return form == 0 ? path : form == 1 ? zippedPath : gzippedPath; }
};

// Made when first asked for, and one at a time: each holds a main.xml of 95 MiB.
const LongTokenPackageFixture& longTokenPackageFixture(LongToken token)
{
    static std::unique_ptr<LongTokenPackageFixture> fixture;
    static LongToken made = kLongValue;
    if (!fixture || made != token) {
        fixture.reset();
        fixture = std::make_unique<LongTokenPackageFixture>(token);
        made = token;
    }
    return *fixture;
}

PlainPackageFixture& plainPackageFixture()
{
    static PlainPackageFixture fixture;
    return fixture;
}

double packageCloseSeconds = 0;   // freeing the opened document
double packageOpenPeakMiB = 0;
double packageKeptMiB = 0;
double plainOpenPeakMiB = 0;

// The processor time of this process: on a loaded machine the time spent
// waiting for a processor would swamp the figures, and it does not fall on
// ours and the floor alike.
double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::vector<double> joined(std::vector<double> a, const std::vector<double>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One pass of libxml2's SAX parser over main.xml, its limits for large input
// lifted, doing nothing per event: processor seconds, or -1 when it refused
// the file.
double libxml2FloorPass(const QByteArray& xml)
{
    xmlSAXHandler sax{};
    xmlSAXVersion(&sax, 2);
    const double start = processCpuSeconds();
    const bool wellFormed = libxml2Parses(&sax, xml);
    return wellFormed ? processCpuSeconds() - start : -1;
}

// A step timed against the floor: each run of it follows a floor pass, so
// that both meet the machine as it is then; the ratio is the median of the
// pairs' ratios.
struct FloorPairs {
    std::vector<double> ours;
    std::vector<double> floors;
    std::vector<double> ratios;

    bool addFloorPass(const QByteArray& xml)
    {
        const double floor = libxml2FloorPass(xml);
        if (floor <= 0)
            return false;
        floors.push_back(floor);
        return true;
    }
    void addOurs(double seconds)
    {
        ours.push_back(seconds);
        ratios.push_back(seconds / floors.back());
    }
};

FloorPairs openPairs[3];   // folder, zipped, main.xml.gz
FloorPairs savePairs[2];   // folder, zipped

void reportPeak(benchmark::State& state, long startKB)
{
    state.counters["peak_MB"] = double(benchPeakAboveKB(startKB)) / 1024;
}

void BM_SavePackage(benchmark::State& state)
{
    PackageBenchFixture& fixture = packageBenchFixture();
    const QString target = fixture.directory.filePath(QStringLiteral("saved.tarsin"));
    const bool zipped = state.range(0) != 0;
    FloorPairs& pairs = savePairs[zipped];
    const long startKB = benchStartPeakMeasurement();
    for (auto _ : state) {
        state.PauseTiming();
        if (!pairs.addFloorPass(fixture.mainXML))
            state.SkipWithError("libxml2 refused main.xml");
        state.ResumeTiming();
        const double start = processCpuSeconds();
        if (!VXWriteDocumentPackageToPath(fixture.document.get(), target, zipped, nullptr))
            state.SkipWithError("saving failed");
        pairs.addOurs(processCpuSeconds() - start);
    }
    reportPeak(state, startKB);
    state.counters["chars"] = double(fixture.characters);
    state.counters["main_xml_MB"] = double(fixture.mainXML.size()) / 1e6;
}

// Opens the fixture's package as the program does; none when it fails.
pf::Ref<pf::Object> openBenchPackage(const QString& path)
{
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(path, &error);
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    int64_t delta = 0;
    auto opened = documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
        VXPackageReadingParameters{.package = package.get(),
                                   .styleEnvironment = &environment,
                                   .changeAuthorList = &authors,
                                   .formatVersionDelta = &delta,
                                   .outError = &error});
    return opened ? pf::Ref<pf::Object>(opened) : nullptr;
}

// "peak_MB": how far the resident size rose while opening; "kept_MB": the
// heap the opened document holds once the reading is over.
void BM_OpenPackage(benchmark::State& state)
{
    PackageBenchFixture& fixture = packageBenchFixture();
    const int form = int(state.range(0));
    const bool zipped = form != 0;   // any form but the folder: only its first peak is reported
    const QString& path = fixture.pathOfForm(form);
    FloorPairs& pairs = openPairs[form];
    const long startKB = benchStartPeakMeasurement();
    // Opening is timed alone: freeing the document opened before is closing
    // it, timed on its own.
    std::vector<double> closing;
    for (auto _ : state) {
        state.PauseTiming();
        if (!pairs.addFloorPass(fixture.mainXML))
            state.SkipWithError("libxml2 refused main.xml");
        state.ResumeTiming();
        const double start = processCpuSeconds();
        pf::Ref<pf::Object> opened = openBenchPackage(path);
        pairs.addOurs(processCpuSeconds() - start);
        // The first opening's peak: later ones open into the heap the
        // documents before them left behind (and a zipped opening into the
        // folder's).
        if (!zipped && pairs.ours.size() == 1)
            packageOpenPeakMiB = double(benchPeakAboveKB(startKB)) / 1024;
        if (!opened)
            state.SkipWithError("opening failed");
        benchmark::DoNotOptimize(opened.get());
        const double closeStart = processCpuSeconds();
        opened = nullptr;
        closing.push_back(processCpuSeconds() - closeStart);
    }
    if (zipped)
        return;
    packageCloseSeconds = median(closing);
    state.counters["peak_MB"] = packageOpenPeakMiB;
    // The heap in use, not the resident size, which keeps pages that the
    // reading's freed memory left partly used.
    auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return double(info.uordblks + info.hblkhd);
    };
    const double before = heapInUse();
    pf::Ref<pf::Object> kept = openBenchPackage(fixture.path);
    packageKeptMiB = (heapInUse() - before) / (1024 * 1024);
    state.counters["kept_MB"] = packageKeptMiB;
    // With TARSIN_BENCH_KEEP naming a folder, the opened document is saved
    // there again, so that what two builds read can be compared by its bytes.
    const QString keep = QString::fromLocal8Bit(qgetenv("TARSIN_BENCH_KEEP"));
    if (auto* opened = pf::as<pf::Dictionary>(kept.get()); opened && !keep.isEmpty()) {
        const QString resaved = QDir(keep).filePath(QStringLiteral("book-resaved.tarsin"));
        if (VXWriteDocumentPackageToPath(opened, resaved, false, nullptr))
            QFile::copy(resaved + QStringLiteral("/main.xml"), QDir(keep).filePath(QStringLiteral("book-resaved-main.xml")));
    }
}

// The peak of one opening in a child process: each form is opened from the
// heap the fixture left, not into the room an opening before it freed.
double openingPeakMiBInChild(const QString& path)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const long startKB = benchStartPeakMeasurement();
        pf::Ref<pf::Object> opened = openBenchPackage(path);
        const double peak = opened ? double(benchPeakAboveKB(startKB)) / 1024 : -1;
        [[maybe_unused]] ssize_t written = ::write(channel[1], &peak, sizeof peak);
        ::_exit(0);
    }
    ::close(channel[1]);
    double peak = -1;
    if (child < 0 || ::read(channel[0], &peak, sizeof peak) != ssize_t(sizeof peak))
        peak = -1;
    ::close(channel[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return peak;
}

double formPeakMiB[3] = {0, 0, 0};
double longTokenPeakMiB[4][3] = {}, longTokenMainXMLMiB[4] = {};

// The peak of opening the package whose main.xml is nearly one token (an
// attribute value, a paragraph's characters, a comment, an instruction), in
// each form (folder, zipped, main.xml.gz).
void BM_OpenLongTokenPeak(benchmark::State& state)
{
    const auto token = LongToken(state.range(0));
    const int form = int(state.range(1));
    const LongTokenPackageFixture& fixture = longTokenPackageFixture(token);
    longTokenMainXMLMiB[token] = fixture.mainXMLMiB;
    double& peak = longTokenPeakMiB[token][form];
    for (auto _ : state)
        peak = fixture.mainXMLMiB > 0 ? openingPeakMiBInChild(fixture.pathOfForm(form)) : -1;
    if (peak < 0)
        state.SkipWithError("opening failed");
    state.counters["peak_MB"] = peak;
    state.counters["x_main_xml"] = peak / fixture.mainXMLMiB;
}

// "peak_MB" of opening the package in one form (folder, zipped,
// main.xml.gz), and "x_main_xml", that peak over main.xml's size.
void BM_OpenPackagePeak(benchmark::State& state)
{
    PackageBenchFixture& fixture = packageBenchFixture();
    const int form = int(state.range(0));
    for (auto _ : state)
        formPeakMiB[form] = openingPeakMiBInChild(fixture.pathOfForm(form));
    if (formPeakMiB[form] < 0)
        state.SkipWithError("opening failed");
    state.counters["peak_MB"] = formPeakMiB[form];
    state.counters["x_main_xml"] = formPeakMiB[form] / (double(fixture.mainXML.size()) / (1024 * 1024));
}

// The peak while opening the plain-paragraph package, over its main.xml.
void BM_OpenPlainPackage(benchmark::State& state)
{
    PlainPackageFixture& fixture = plainPackageFixture();
    const long startKB = benchStartPeakMeasurement();
    for (auto _ : state) {
        pf::Ref<pf::Object> opened = openBenchPackage(fixture.path);
        if (!opened)
            state.SkipWithError("opening failed");
        benchmark::DoNotOptimize(opened.get());
    }
    plainOpenPeakMiB = double(benchPeakAboveKB(startKB)) / 1024;
    reportPeak(state, startKB);
    state.counters["main_xml_MB"] = fixture.mainXMLMiB * 1.048576;
}

} // namespace

// First, in a fresh process: after the large document had been opened and
// freed, the same opening peaked about 80 MiB higher. Part of that is malloc
// serving large blocks from its heap once its mmap threshold has risen,
// where growing the character buffer copies it (with every block from the
// heap it peaks some 40 MiB higher even in a fresh process).
BENCHMARK(BM_OpenPlainPackage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SavePackage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenPackagePeak)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenLongTokenPeak)
    ->Args({kLongValue, 0})->Args({kLongValue, 1})->Args({kLongValue, 2})
    ->Args({kLongParagraph, 0})->Args({kLongParagraph, 1})->Args({kLongParagraph, 2})
    ->Args({kLongComment, 0})->Args({kLongComment, 1})->Args({kLongComment, 2})
    ->Args({kLongInstruction, 0})->Args({kLongInstruction, 1})->Args({kLongInstruction, 2})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenPackage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // What a program does before it reads a document; the package is read
    // in the application's format, with a note class of the benchmark's.
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    VXNote::setConcreteSubclass([](const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) {
        return pf::Ref<VXNote>(pf::make<PackageBenchNote>(text, stream, runtimeID));
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Processor seconds, medians of the runs; each ratio is the median of
    // the runs' own ratios to the floor pass just before them.
    const double xmlMiB = double(packageBenchFixture().mainXML.size()) / (1024 * 1024);
    if (!openPairs[0].ratios.empty())
        std::printf("\nopen %.3f s (closing %.3f s more), libxml2 SAX floor %.3f s: open / floor = %.1f (goal 3)\n",
                    median(openPairs[0].ours), packageCloseSeconds, median(openPairs[0].floors), median(openPairs[0].ratios));
    if (!openPairs[1].ratios.empty())
        std::printf("open zipped %.3f s, floor %.3f s: open zipped / floor = %.1f\n", median(openPairs[1].ours),
                    median(openPairs[1].floors), median(openPairs[1].ratios));
    if (!openPairs[2].ratios.empty())
        std::printf("open main.xml.gz %.3f s, floor %.3f s: open main.xml.gz / floor = %.1f\n", median(openPairs[2].ours),
                    median(openPairs[2].floors), median(openPairs[2].ratios));
    static const char* const formNames[] = {"folder", "zipped", "main.xml.gz"};
    for (int form = 0; form < 3; ++form)
        if (formPeakMiB[form] > 0)
            std::printf("opening %s: peak %.0f MiB = %.1f x main.xml (goal 3)\n", formNames[form], formPeakMiB[form],
                        formPeakMiB[form] / xmlMiB);
    if (!savePairs[0].ratios.empty() && !savePairs[1].ratios.empty())
        std::printf("save folder %.3f s, zipped %.3f s, floor %.3f s: save / floor = %.1f, %.1f (goal 3)\n",
                    median(savePairs[0].ours), median(savePairs[1].ours),
                    median(joined(savePairs[0].floors, savePairs[1].floors)), median(savePairs[0].ratios),
                    median(savePairs[1].ratios));
    if (packageOpenPeakMiB > 0)
        std::printf("opening: peak %.0f MiB = %.1f x main.xml (%.1f MiB; goal 3), document kept %.0f MiB (goal 100)\n", packageOpenPeakMiB,
                    packageOpenPeakMiB / xmlMiB, xmlMiB, packageKeptMiB);
    if (plainOpenPeakMiB > 0)
        std::printf("opening plain paragraphs: peak %.0f MiB = %.1f x main.xml (%.1f MiB; goal 3)\n", plainOpenPeakMiB,
                    plainOpenPeakMiB / plainPackageFixture().mainXMLMiB, plainPackageFixture().mainXMLMiB);
    static const char* const tokenNames[] = {"one attribute value", "one paragraph", "one comment",
                                             "one processing instruction"};
    for (int token = 0; token < 4; ++token)
        for (int form = 0; form < 3; ++form)
            if (longTokenPeakMiB[token][form] > 0)
                std::printf("opening %s of 100,000,000 characters, %s: peak %.0f MiB = %.1f x main.xml (%.1f MiB; goal 3)\n",
                            tokenNames[token], formNames[form], longTokenPeakMiB[token][form],
                            longTokenPeakMiB[token][form] / longTokenMainXMLMiB[token], longTokenMainXMLMiB[token]);
    return 0;
}
