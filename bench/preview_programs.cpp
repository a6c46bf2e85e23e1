// The preview and thumbnail programs as the desktop runs them, whole
// processes on the 1,000-page book of make_book.py made into a document:
// `tarsin-thumbnail -s 256` and `tarsin-preview` (its first ten pages; both
// on the 16,000-page book too),
// with the file cache warm and cold, beside the office suite's conversion of
// the same content (make_book.py's Markdown made into a DOCX by pandoc)
// into a PNG of its first page, in the same run. Cold means the kernel's
// page cache dropped before each run where the machine lets us (as root),
// else the document and the programs' files dropped from it; the label says
// which. Each run's peak resident memory (its own and that of the processes
// it waited for) is a counter, in MiB.
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// pandoc and soffice (scripts/bench-packages.txt); a missing peer skips its
// rows with an error.

#include <QByteArray>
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
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kBookPages = 1000;

struct ProcessRun {
    bool succeeded = false;
    double peakMiB = 0;
};

// Runs the command to its end, its output thrown away.
ProcessRun runProcess(const std::vector<std::string>& command)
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
    ProcessRun run;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage {};
        if (wait4(child, &status, 0, &usage) == child) {
            run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            run.peakMiB = double(usage.ru_maxrss) / 1024;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

std::string programFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string();
}

// The book made once for the whole run: its document, and the DOCX the
// office suite converts.
struct Book {
    std::unique_ptr<QTemporaryDir> folder;
    std::string document;
    std::string docx;
    std::string error;
    std::string peerError;

    std::string path(const char* name) const { return (folder->path() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
};

bool writeToolOutput(const QString& tool, const QStringList& arguments, const std::string& path)
{
    QProcess process;
    process.setStandardOutputFile(QString::fromStdString(path));
    process.start(tool, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

const Book& book(int pages = kBookPages)
{
    static std::map<int, Book> books;
    if (auto found = books.find(pages); found != books.end())
        return found->second;
    Book& made = books[pages];
    made = [pages] {
        Book book;
        book.folder = std::make_unique<QTemporaryDir>();
        const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
        const std::string json = book.path("book.json");
        const std::string markdown = book.path("book.md");
        if (!writeToolOutput(QStringLiteral("python3"), {tool, QString::number(pages), QStringLiteral("--json")}, json) ||
            !writeToolOutput(QStringLiteral("python3"), {tool, QString::number(pages)}, markdown)) {
            book.error = "make_book.py did not run";
            return book;
        }
        book.document = book.path("Book.tarsin");
        if (!runProcess({programFolder() + "/extensions/sample/tarsin-make-book", json, book.document}).succeeded)
            book.error = "tarsin-make-book did not make the book";
        book.docx = book.path("book.docx");
        if (pages != kBookPages)
            book.peerError = "the peer runs on the 1,000-page book";
        else if (!runProcess({"pandoc", markdown, "-o", book.docx}).succeeded)
            book.peerError = "pandoc did not make the DOCX";
        else if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            book.peerError = "soffice is missing";
        return book;
    }();
    return made;
}

// The book of the long rows: the tool's 16,000 pages.
constexpr int kLongBookPages = 16000;

void dropFromCache(const std::string& path)
{
    const int file = open(path.c_str(), O_RDONLY);
    if (file < 0)
        return;
    posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
    close(file);
}

// Empties the page cache; without the right to, drops the files given.
const char* makeCold(const std::vector<std::string>& files)
{
    sync();
    QFile dropCaches(QStringLiteral("/proc/sys/vm/drop_caches"));
    if (dropCaches.open(QIODevice::WriteOnly) && dropCaches.write("3\n") == 2)
        return "page cache dropped";
    for (const std::string& file : files)
        dropFromCache(file);
    return "document and program files dropped";
}

void runMeasured(benchmark::State& state, const std::vector<std::string>& command, bool cold,
                 const std::vector<std::string>& coldFiles)
{
    double peak = 0;
    const char* coldness = "warm";
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            coldness = makeCold(coldFiles);
            state.ResumeTiming();
        }
        const ProcessRun run = runProcess(command);
        if (!run.succeeded) {
            state.SkipWithError("the program failed");
            return;
        }
        peak = std::max(peak, run.peakMiB);
    }
    state.counters["peak_MiB"] = peak;
    state.SetLabel(coldness);
}

void BM_Thumbnail(benchmark::State& state)
{
    const Book& made = book(state.range(1) ? kLongBookPages : kBookPages);
    if (!made.error.empty())
        return state.SkipWithError(made.error.c_str());
    const std::string program = programFolder() + "/preview/tarsin-thumbnail";
    runMeasured(state, {program, "-s", "256", made.document, made.path("thumbnail.png")}, state.range(0) == 1,
                {made.document, program});
}

void BM_PreviewTenPages(benchmark::State& state)
{
    const Book& made = book(state.range(1) ? kLongBookPages : kBookPages);
    if (!made.error.empty())
        return state.SkipWithError(made.error.c_str());
    const std::string program = programFolder() + "/preview/tarsin-preview";
    // The page limit is the preference's default, ten pages: the programs
    // run with a home of their own, where no preference is stored.
    setenv("XDG_CONFIG_HOME", made.path("config").c_str(), 1);
    runMeasured(state, {program, made.document, made.path("preview.pdf")}, state.range(0) == 1,
                {made.document, program});
}

void BM_OfficeSuiteThumbnail(benchmark::State& state)
{
    const Book& made = book();
    if (!made.peerError.empty())
        return state.SkipWithError(made.peerError.c_str());
    const std::string profile = "-env:UserInstallation=file://" + made.path("office-profile");
    runMeasured(state,
                {"soffice", profile, "--headless", "--convert-to", "png", "--outdir", made.path("office"), made.docx},
                state.range(0) == 1, {made.docx});
}

} // namespace

// First argument 0: warm file cache, 1: cold; second 0: the 1,000-page
// book, 1: the 16,000-page one (warm only).
BENCHMARK(BM_Thumbnail)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewTenPages)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuiteThumbnail)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
