// Next Misspelling from the start of the 1,000-page book to its end: the
// walk the pane's command takes (the document model's next misspelled word
// after the last one found, through the main text and the notes, each text
// run in its own language through Hunspell), press after press until none
// is left. The peer in the same run: the hunspell program listing the
// misspelled words (`hunspell -l`) of the book's plain-text export with the
// same dictionaries, as one process.
//
// The book is make_book.py's 1,000 pages imported from pandoc's DOCX
// (bench/BenchBook.h), opened and flowed untimed; the export is made
// untimed by tarsin-export. Counters: the words each side found.

#include "bench/BenchBook.h"
#include "bench/WholeProcess.h"
#include "extensions/sample/BookDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "structure-operations/spelling/VXSpellChecker.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"

#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBookPages = 1000;
// The book's languages, as the hunspell program takes them.
const QString kDictionaries = QStringLiteral("en_US,he_IL,ar");

const BenchBook& book()
{
    return benchBook(kBookPages, true, [](const BenchBook& made) {
        benchRunTool(benchBuildFolder() + QStringLiteral("/exchange-programs/tarsin-export"),
                     {made.package, made.path("book.txt"), QStringLiteral("--format"), QStringLiteral("txt")});
    });
}

void BM_NextMisspellingThroughTheBook(benchmark::State& state)
{
    const BenchBook& made = book();
    if (!made.error.empty()) {
        state.SkipWithError(made.error.c_str());
        return;
    }
    bookDocumentPrepareLayoutProgram();
    SampleDocumentOwner owner;
    pf::Ref<pf::Error> error;
    pf::Ref<VXTarsinDocumentModel> model = bookDocumentOpen(made.package, &owner, &error);
    if (!model) {
        state.SkipWithError("the book did not open");
        return;
    }
    model->flowTextAndUpdateXrefs();
    VXSpellCheckerImp checker;
    uint64_t words = 0;
    for (auto _ : state) {
        words = 0;
        pf::Ref<VXDocumentTextRange> at = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
            VXDocumentPart::mainColumnPart(), VXTextLocationMakePlain(0));
        while (pf::Ref<VXDocumentTextRange> found = model->findNextMisspelledWordStartAtSpellChecker(at.get(), &checker)) {
            pf::Ref<VXDocumentTextRange> next = found->endLocation();
            // A walk that stands still would never end.
            if (next->isEqualToDocumentTextRange(at.get())) {
                state.SkipWithError("the walk found the same word twice");
                return;
            }
            at = next;
            ++words;
        }
        benchmark::DoNotOptimize(words);
    }
    state.counters["words"] = double(words);
}

void BM_HunspellListOverThePlainTextExport(benchmark::State& state)
{
    const BenchBook& made = book();
    const QString text = made.error.empty() ? made.path("book.txt") : QString();
    if (text.isEmpty() || !QFile::exists(text)) {
        state.SkipWithError(made.error.empty() ? "tarsin-export did not write the plain text" : made.error.c_str());
        return;
    }
    uint64_t words = 0;
    for (auto _ : state) {
        QProcess hunspell;
        hunspell.setStandardInputFile(text);
        hunspell.start(QStringLiteral("hunspell"),
                       {QStringLiteral("-l"), QStringLiteral("-i"), QStringLiteral("utf-8"), QStringLiteral("-d"), kDictionaries});
        if (!hunspell.waitForFinished(600000) || hunspell.exitCode() != 0) {
            state.SkipWithError("hunspell did not list the words");
            return;
        }
        words = uint64_t(hunspell.readAllStandardOutput().count('\n'));
    }
    state.counters["words"] = double(words);
}

} // namespace

BENCHMARK(BM_NextMisspellingThroughTheBook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HunspellListOverThePlainTextExport)->Unit(benchmark::kMillisecond)->Iterations(3);
