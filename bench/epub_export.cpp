// EPUB export of make_book.py's book, as whole processes (`tarsin-export
// BOOK out.epub --format epub`): on our own package of the book
// (tarsin-make-book) at 1,000, 4,000 and 16,000 of the tool's pages, so the
// rows show how the time grows with the book; and on the 1,000-page book made
// from pandoc's DOCX of the same Markdown beside the office suite converting
// that DOCX to EPUB in the same run; and one paragraph holding 2,500 to
// 20,000 note references (an RTF made here, imported untimed), whose rows
// show the time following the notes. Counters: bytes of the EPUB and peak
// resident memory in MiB.
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// pandoc and soffice; a missing one skips its row with an error.

#include "bench/BenchBook.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kPeerBookPages = 1000;

struct MadeBook {
    std::unique_ptr<QTemporaryDir> folder;
    QString package;
    std::string error;
};

// Our package of the tool's book at that page count, made once a run.
const MadeBook& madeBook(int pages)
{
    static std::map<int, MadeBook> made;
    if (auto found = made.find(pages); found != made.end())
        return found->second;
    MadeBook& book = made[pages];
    book.folder = std::make_unique<QTemporaryDir>();
    const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
    const QString json = book.folder->filePath(QStringLiteral("book.json"));
    book.package = book.folder->filePath(QStringLiteral("Book.tarsin"));
    if (!benchRunTool(QStringLiteral("python3"), {tool, QString::number(pages), QStringLiteral("--json")}, json))
        book.error = "make_book.py did not run";
    else if (!benchRunTool(benchBuildFolder() + QStringLiteral("/extensions/sample/tarsin-make-book"), {json, book.package}))
        book.error = "tarsin-make-book did not make the book";
    return book;
}

// A package of one paragraph holding that many footnote references.
const MadeBook& notesParagraph(int notes)
{
    static std::map<int, MadeBook> made;
    if (auto found = made.find(notes); found != made.end())
        return found->second;
    MadeBook& book = made[notes];
    book.folder = std::make_unique<QTemporaryDir>();
    QByteArray rtf = "{\\rtf1\\ansi\\pard ";
    for (int i = 0; i < notes; ++i)
        rtf += "word{\\chftn{\\footnote\\pard {\\chftn} note}} ";
    rtf += "\\par}";
    const QString source = book.folder->filePath(QStringLiteral("notes.rtf"));
    book.package = book.folder->filePath(QStringLiteral("Notes.tarsin"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        book.error = "the RTF could not be written";
    file.close();
    if (book.error.empty() &&
        !benchRunTool(benchBuildFolder() + QStringLiteral("/exchange-programs/tarsin-rtf-import"), {source, book.package}))
        book.error = "tarsin-rtf-import did not make the package";
    return book;
}

void reportEpub(benchmark::State& state, const QString& epub, double peakMiB)
{
    state.counters["epub_bytes"] = double(QFileInfo(epub).size());
    state.counters["peak_MiB"] = peakMiB;
}

bool timeOurExport(benchmark::State& state, const QString& package, const QString& epub)
{
    double peakMiB = 0;
    const std::string program = (benchBuildFolder() + QStringLiteral("/exchange-programs/tarsin-export")).toStdString();
    if (!benchTimeProcesses(state,
                            {{{program, package.toStdString(), epub.toStdString(), "--format", "epub"},
                              "tarsin-export did not write the EPUB"}},
                            {}, &peakMiB))
        return false;
    reportEpub(state, epub, peakMiB);
    return true;
}

void BM_BookToEpub(benchmark::State& state)
{
    const MadeBook& book = madeBook(int(state.range(0)));
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    timeOurExport(state, book.package, book.folder->filePath(QStringLiteral("ours.epub")));
}

void BM_NotesParagraphToEpub(benchmark::State& state)
{
    const MadeBook& book = notesParagraph(int(state.range(0)));
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    timeOurExport(state, book.package, book.folder->filePath(QStringLiteral("ours.epub")));
}

void BM_DocxBookToEpub(benchmark::State& state)
{
    const BenchBook& book = benchBook(kPeerBookPages, true);
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    timeOurExport(state, book.package, book.path("ours.epub"));
}

void BM_OfficeSuiteDocxToEpub(benchmark::State& state)
{
    const BenchBook& book = benchBook(kPeerBookPages, true);
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    double peakMiB = 0;
    const QString epub = benchTimeOfficeConversion(state, book, "epub", &peakMiB);
    if (!epub.isEmpty())
        reportEpub(state, epub, peakMiB);
}

} // namespace

BENCHMARK(BM_BookToEpub)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NotesParagraphToEpub)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocxBookToEpub)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuiteDocxToEpub)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
