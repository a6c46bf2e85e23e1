// The road from a DOCX to a PDF, on the 1,000-page book of make_book.py made
// into a DOCX by pandoc: tarsin-docx-convert imports it and writes a
// package, tarsin-preview flows it and draws every page into a PDF, both as
// whole processes, timed together. The peer in the same run is the office
// suite converting the same DOCX into a PDF, also a whole process. Beside
// them the import alone, in this process. Counters: pages of each PDF, pages
// per second, and peak memory in MiB (the largest of the processes; for
// the import in this process, the rise of its high-water mark).
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// pandoc, soffice and pdfinfo; a missing one skips its row with an error.

#include "bench/PeakMemory.h"

#include "exchange/docx/document/VXDXIDocumentMaking.h"
#include "exchange/docx/import/VXDXIImporter.h"
#include "extensions/preview/programs/VXPreviewPrograms.h"
#include "extensions/preview/startup/VXPreviewStartUp.h"

#include "model/attributes/styles/set/VXStyleSet.h"

#include "pf/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kDocxBookPages = 1000;

struct DocxBook {
    std::unique_ptr<QTemporaryDir> folder;
    QString docx;
    std::string error;
    QString path(const char* name) const { return folder->filePath(QLatin1String(name)); }
};

bool runDocxTool(const QString& tool, const QStringList& arguments, const QString& output = QString())
{
    QProcess process;
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(tool, arguments);
    return process.waitForFinished(1200000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

const DocxBook& docxBook()
{
    static const DocxBook made = [] {
        DocxBook book;
        book.folder = std::make_unique<QTemporaryDir>();
        const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
        const QString markdown = book.path("book.md");
        book.docx = book.path("book.docx");
        if (!runDocxTool(QStringLiteral("python3"), {tool, QString::number(kDocxBookPages)}, markdown))
            book.error = "make_book.py did not run";
        else if (!runDocxTool(QStringLiteral("pandoc"), {markdown, QStringLiteral("-o"), book.docx}))
            book.error = "pandoc did not make the DOCX";
        // The preview draws every page: its preference says no limit.
        QDir().mkpath(book.path("home/config"));
        pf::UserDefaults::withPath(book.path("home/config") + QStringLiteral("/%1/%1.ini").arg(VXTarsinApplicationIdentifier))
            ->setIntegerForKey(-1, VXQuickViewPreviewLimitKey);
        return book;
    }();
    return made;
}

QString docxProgramFolder()
{
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string());
}

// Runs one process to its end; false when it failed. The peak is the
// process's largest resident size, in MiB.
bool spawnAndWait(const std::vector<std::string>& command, const std::vector<std::string>& environment, double* peakMiB)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables(environment);
    for (char** e = environ; *e; ++e)
        variables.emplace_back(*e);
    std::vector<char*> envp;
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = -1;
    struct rusage usage {};
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0
        || wait4(child, &status, 0, &usage) != child)
        status = -1;
    posix_spawn_file_actions_destroy(&actions);
    *peakMiB = std::max(*peakMiB, double(usage.ru_maxrss) / 1024);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

uint64_t pdfPageCount(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(60000);
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const qsizetype at = text.indexOf(QStringLiteral("Pages:"));
    return at < 0 ? 0 : text.mid(at + 6).trimmed().section(QLatin1Char('\n'), 0, 0).toULongLong();
}

void reportDocxPages(benchmark::State& state, uint64_t pages, double peakMiB)
{
    state.counters["pages"] = double(pages);
    state.counters["pages_per_s"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = peakMiB;
}

// Ours: import and package, then flow and draw, two processes.
void BM_DocxToPDF(benchmark::State& state)
{
    const DocxBook& book = docxBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    const QString folder = docxProgramFolder();
    const std::string package = book.path("book.tarsin").toStdString();
    const std::string pdf = book.path("book.pdf").toStdString();
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + book.path("home/config").toStdString(),
                                                  "XDG_DATA_HOME=" + book.path("home/data").toStdString()};
    double peakMiB = 0;
    for (auto _ : state) {
        if (!spawnAndWait({(folder + QStringLiteral("/exchange/docx/tarsin-docx-convert")).toStdString(),
                           book.docx.toStdString(), package},
                          environment, &peakMiB))
            return state.SkipWithError("tarsin-docx-convert did not import the book");
        if (!spawnAndWait({(folder + QStringLiteral("/extensions/preview/tarsin-preview")).toStdString(), package, pdf},
                          environment, &peakMiB))
            return state.SkipWithError("tarsin-preview did not draw the book");
    }
    reportDocxPages(state, pdfPageCount(QString::fromStdString(pdf)), peakMiB);
}

// The import alone, in this process: the DOCX into the main text.
void BM_DocxImportOnly(benchmark::State& state)
{
    const DocxBook& book = docxBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    VXPreviewStartUp();
    VXDXIPrepareProgram();
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    long peakKB = 0;
    uint64_t characters = 0;
    for (auto _ : state) {
        const long start = benchStartPeakMeasurement();
        pf::Ref<VXDXIImporter> importer = VXDXIMakeImporter(book.docx, styleSet.get());
        if (!importer->runImport())
            return state.SkipWithError("the book was not imported");
        characters = importer->documentString()->length();
        peakKB = std::max(peakKB, benchPeakAboveKB(start));
    }
    state.counters["characters"] = double(characters);
    state.counters["peak_MiB"] = double(peakKB) / 1024;
}

// The office suite's whole road: its process opens the DOCX, lays it out
// and writes the PDF.
void BM_OfficeSuiteDocxToPDF(benchmark::State& state)
{
    const DocxBook& book = docxBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return state.SkipWithError("soffice is missing");
    const std::string profile = "-env:UserInstallation=file://" + book.path("office-profile").toStdString();
    const std::string outdir = book.path("office").toStdString();
    double peakMiB = 0;
    // A first conversion makes its profile, as a user's installation has one.
    const QString warmUp = book.path("warm-up.md");
    {
        QFile page(warmUp);
        if (!page.open(QIODevice::WriteOnly) || page.write("One page.\n") < 0)
            return state.SkipWithError("the warm-up page was not written");
    }
    if (!runDocxTool(QStringLiteral("pandoc"), {warmUp, QStringLiteral("-o"), book.path("warm-up.docx")})
        || !spawnAndWait({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir", outdir,
                          book.path("warm-up.docx").toStdString()},
                         {}, &peakMiB))
        return state.SkipWithError("the office suite did not convert a page");
    peakMiB = 0;
    for (auto _ : state)
        if (!spawnAndWait({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir", outdir, book.docx.toStdString()},
                          {}, &peakMiB))
            return state.SkipWithError("soffice did not convert the book");
    reportDocxPages(state, pdfPageCount(book.path("office/book.pdf")), peakMiB);
}

} // namespace

BENCHMARK(BM_DocxImportOnly)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocxToPDF)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuiteDocxToPDF)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
