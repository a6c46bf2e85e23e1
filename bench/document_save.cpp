// Saving a long book from its window: the package named by
// TARSIN_SAVE_BOOK (a package tarsin-make-book made; make_book.py's book of
// any length) opened as a document in its window's pane on the offscreen
// platform, edited by one letter before each save, as the timed autosave
// finds it. Each round times, in wall-clock milliseconds, the steps of one
// save apart (the package archived into its XML and files, zipped, written
// beside the old one and put in its place) and then the whole save in place
// as the timer's beat makes it, and how long of it the main loop was held: from
// the call until the main loop is free again for a key, and then, with a
// letter typed every 16 ms, the longest turn of the main loop until the
// write's end is taken; last the person's Save (the menu's command, as
// Control+S gives it), its whole time and the main loop's longest turn from
// the command until its end is taken, a letter typed every 16 ms after the
// save's own turn. Figures: the median
// and max of TARSIN_SAVE_ROUNDS rounds (5 unless set). With
// TARSIN_SAVE_COPY_TO, the package of the last round's steps is copied
// there, to compare what one build writes with another's.

#include "window/tests/PaneWindowFixture.h"

#include "text-editing/typing/VXTextEditor.h"
#include "extensions/sample/SampleDocument.h"
#include "foundation/zip/VXZippedFileWrappers.h"
#include "window/document/VXTarsinDocumentTypes.h"

#include "pf/FileWrapper.h"
#include "pf/ui/Application.h"

#include <QDir>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct SaveFigures {
    std::vector<double> archive, zip, write, whole, held, longestTurn, personsSave, personsLongestTurn;
};

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double maxOf(const std::vector<double>& values) { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }

double msSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

void BM_SaveLongBook(benchmark::State& state)
{
    const QString book = qEnvironmentVariable("TARSIN_SAVE_BOOK");
    if (book.isEmpty())
        return state.SkipWithError("TARSIN_SAVE_BOOK names no package");
    const int rounds = std::max(1, qEnvironmentVariableIntValue("TARSIN_SAVE_ROUNDS") ? qEnvironmentVariableIntValue("TARSIN_SAVE_ROUNDS") : 5);
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/book.tarsin");
    if (!QFile::copy(book, path))
        return state.SkipWithError("the book cannot be copied");
    pf::Ref<VXTarsinDocument> document = VXTarsinDocument::create();
    pf::Ref<pf::Error> error;
    if (!document->readFromURLOfTypeError(path, VXDocumentTypeForFileAtPath(path), &error)) {
        document->close();
        return state.SkipWithError("the book does not open as a document");
    }
    document->setFileURL(path);
    auto window = std::make_unique<doctest::PaneWindowFixture>(document);
    pf::ui::Application::shared()->runFor(0.2);
    VXTextEditor* editor = window->pane(0).currentTextEditor();
    if (!editor)
        return state.SkipWithError("the pane has no text editor");
    std::fprintf(stderr, "document_save: %llu pages\n", (unsigned long long)window->model()->plannedPages()->count());

    // Every reading of the clock is ten seconds on: the beat never waits
    // for a pause here.
    double clock = 0;
    VXTarsinDocument::setAutosaveClockForTesting([&clock] { return clock += 10; });
    SaveFigures figures;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            editor->insertStringAtSelection(QStringLiteral("x"));
            pf::ui::Application::shared()->runFor(0.05);
            QElapsedTimer timer;
            timer.start();
            pf::Ref<pf::FileWrapper> tree = document->fileWrapperOfTypeDocumentDictionarySupplementAsyncForceSaveAsPackageError(
                VXTarsinDocumentDocumentType, nullptr, false, true, &error);
            figures.archive.push_back(msSince(timer));
            timer.restart();
            pf::Ref<pf::FileWrapper> zipped = tree ? fileWrapperByZipping(tree.get()) : nullptr;
            figures.zip.push_back(msSince(timer));
            timer.restart();
            if (!zipped || !zipped->writeToPath(folder.path() + QStringLiteral("/apart.tarsin"), &error))
                return state.SkipWithError("the book's steps failed");
            figures.write.push_back(msSince(timer));
            // The steps' package is gone before the beat, as it would be.
            tree = nullptr;
            zipped = nullptr;

            // The whole autosave in place, as the timer calls it, and the
            // time until the main loop takes the next event.
            timer.restart();
            VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
            bool ran = false;
            pf::ui::Application::shared()->performLater([&] {
                if (!ran)
                    figures.held.push_back(msSince(timer));
                ran = true;
            });
            while (!ran)
                pf::ui::Application::shared()->runFor(0.001);
            // Until the write's end is taken, a letter typed every 16 ms (key
            // repeat): the longest turn of the main loop (each asked to last
            // 1 ms, the letter's edit included) is the longest wait a key
            // meets while the write runs.
            double longest = 0;
            QElapsedTimer turn, sinceKey;
            sinceKey.start();
            while (document->autosaveWriteInProgress()) {
                turn.start();
                if (msSince(sinceKey) >= 16) {
                    sinceKey.restart();
                    editor->insertStringAtSelection(QStringLiteral("y"));
                }
                pf::ui::Application::shared()->runFor(0.001);
                longest = std::max(longest, msSince(turn));
            }
            figures.whole.push_back(msSince(timer));
            figures.longestTurn.push_back(longest);

            // The person's Save (Control+S) of one more letter, typed on
            // the same way until its file is written and its end taken:
            // the longest turn of the main loop from the key on.
            editor->insertStringAtSelection(QStringLiteral("s"));
            pf::ui::Application::shared()->runFor(0.05);
            const QDateTime unsaved = QFileInfo(path).lastModified();
            timer.restart();
            document->saveDocument();
            bool started = false;   // after the save's own turn, which comes first
            pf::ui::Application::shared()->performLater([&] { started = true; });
            longest = 0;
            sinceKey.restart();
            while (!started || document->autosaveWriteInProgress()) {
                turn.start();
                if (started && msSince(sinceKey) >= 16) {
                    sinceKey.restart();
                    editor->insertStringAtSelection(QStringLiteral("z"));
                }
                pf::ui::Application::shared()->runFor(0.001);
                longest = std::max(longest, msSince(turn));
            }
            figures.personsSave.push_back(msSince(timer));
            figures.personsLongestTurn.push_back(longest);
            if (QFileInfo(path).lastModified() == unsaved)
                return state.SkipWithError("the person's Save wrote nothing");
        }
    }
    VXTarsinDocument::setAutosaveClockForTesting(nullptr);
    window.reset();
    if (const QString copy = qEnvironmentVariable("TARSIN_SAVE_COPY_TO"); !copy.isEmpty()) {
        QFile::remove(copy);
        if (!QFile::copy(folder.path() + QStringLiteral("/apart.tarsin"), copy))
            std::fprintf(stderr, "document_save: the package cannot be copied to %s\n", qPrintable(copy));
    }
    std::fprintf(stderr,
                 "document_save, %d rounds (median / max ms): archive %.0f / %.0f, zip %.0f / %.0f, write %.0f / %.0f; "
                 "autosave in place %.0f / %.0f, main loop held %.1f / %.1f, then its longest turn %.1f / %.1f; "
                 "the person's Save %.0f / %.0f, the main loop's longest turn %.1f / %.1f\n",
                 rounds, medianOf(figures.archive), maxOf(figures.archive), medianOf(figures.zip), maxOf(figures.zip),
                 medianOf(figures.write), maxOf(figures.write), medianOf(figures.whole), maxOf(figures.whole),
                 medianOf(figures.held), maxOf(figures.held), medianOf(figures.longestTurn), maxOf(figures.longestTurn),
                 medianOf(figures.personsSave), maxOf(figures.personsSave), medianOf(figures.personsLongestTurn),
                 maxOf(figures.personsLongestTurn));
}
BENCHMARK(BM_SaveLongBook)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::ui::Application::create(argc, argv);
    sampleDocumentPrepareProgram();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
