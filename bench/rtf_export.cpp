// The 1,000-page book of make_book.py written as RTF, as whole processes:
// ours reads the book's package and writes RTF (tarsin-rtf-export); the peer
// in the same run is the office suite converting pandoc's DOCX of the same
// book to RTF. The package is made once beforehand, by tarsin-docx-convert
// from that DOCX, untimed. Counters: bytes of each RTF, and peak memory in
// MiB (the process's largest resident size).
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// pandoc and soffice; a missing one skips its row with an error.



#include <QDir>
#include <QFile>
#include <QFileInfo>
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

constexpr int kRTFBookPages = 1000;

struct RTFBook {
    std::unique_ptr<QTemporaryDir> folder;
    QString docx;
    QString package;
    std::string error;
    QString path(const char* name) const { return folder->filePath(QLatin1String(name)); }
};

QString rtfProgramFolder()
{
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string());
}

bool runTool(const QString& tool, const QStringList& arguments, const QString& output = QString())
{
    QProcess process;
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(tool, arguments);
    return process.waitForFinished(1200000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

const RTFBook& rtfBook()
{
    static const RTFBook made = [] {
        RTFBook book;
        book.folder = std::make_unique<QTemporaryDir>();
        const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
        const QString markdown = book.path("book.md");
        book.docx = book.path("book.docx");
        book.package = book.path("book.tarsin");
        if (!runTool(QStringLiteral("python3"), {tool, QString::number(kRTFBookPages)}, markdown))
            book.error = "make_book.py did not run";
        else if (!runTool(QStringLiteral("pandoc"), {markdown, QStringLiteral("-o"), book.docx}))
            book.error = "pandoc did not make the DOCX";
        else if (!runTool(rtfProgramFolder() + QStringLiteral("/exchange/docx/tarsin-docx-convert"), {book.docx, book.package}))
            book.error = "tarsin-docx-convert did not make the package";
        return book;
    }();
    return made;
}

// Runs one process to its end; false when it failed. The peak is the
// process's largest resident size, in MiB.
bool spawnProcess(const std::vector<std::string>& command, double* peakMiB)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = -1;
    struct rusage usage {};
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0 || wait4(child, &status, 0, &usage) != child)
        status = -1;
    posix_spawn_file_actions_destroy(&actions);
    *peakMiB = std::max(*peakMiB, double(usage.ru_maxrss) / 1024);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void reportRTF(benchmark::State& state, const QString& rtf, double peakMiB)
{
    state.counters["rtf_bytes"] = double(QFileInfo(rtf).size());
    state.counters["peak_MiB"] = peakMiB;
}

void BM_PackageToRTF(benchmark::State& state)
{
    const RTFBook& book = rtfBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    const QString rtf = book.path("ours.rtf");
    double peakMiB = 0;
    for (auto _ : state)
        if (!spawnProcess({(rtfProgramFolder() + QStringLiteral("/exchange/rtf-html-pdf/tarsin-rtf-export")).toStdString(),
                           book.package.toStdString(), rtf.toStdString()},
                          &peakMiB))
            return state.SkipWithError("tarsin-rtf-export did not write the book");
    reportRTF(state, rtf, peakMiB);
}

void BM_OfficeSuiteDocxToRTF(benchmark::State& state)
{
    const RTFBook& book = rtfBook();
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
    if (!runTool(QStringLiteral("pandoc"), {warmUp, QStringLiteral("-o"), book.path("warm-up.docx")})
        || !spawnProcess({"soffice", profile, "--headless", "--convert-to", "rtf", "--outdir", outdir,
                          book.path("warm-up.docx").toStdString()},
                         &peakMiB))
        return state.SkipWithError("the office suite did not convert a page");
    peakMiB = 0;
    for (auto _ : state)
        if (!spawnProcess({"soffice", profile, "--headless", "--convert-to", "rtf", "--outdir", outdir, book.docx.toStdString()},
                          &peakMiB))
            return state.SkipWithError("soffice did not convert the book");
    reportRTF(state, book.path("office/book.rtf"), peakMiB);
}

} // namespace

BENCHMARK(BM_PackageToRTF)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuiteDocxToRTF)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
