// A find set of twenty replace-all actions run over the 1,000-page book of
// the shared book tool (TARSIN_MAKE_BOOK, default
// /work/shared/tools/make_book.py), opened as a document of the sample's
// styles: plain words (case-sensitive, inside words too) of the book's
// English, Hebrew and Arabic, each found many times, stored as find actions
// in a library of the run's own and run one after the other by a find-set
// run context, as the find-set window runs them; the result lands as one
// undo step and the document is flowed again. Measured from the start of
// the run to the end of that flow, the median of three runs, each on a
// fresh copy of the book flowed once before. Beside it, in the same run,
// the office suite on pandoc's DOCX of the same book makes the same twenty
// replaceAll calls through UNO one after another, then lays the book out
// (bench/find_set_run_office.py). The figures: milliseconds of each side
// and their ratio; ours split into the actions' passes over the runner's
// copy (until the last action's end reaches the main queue) and what
// follows (the changed stretch put back as one undo step, and the flow);
// the replacements and pages; and how many actions replaced as many times
// on both sides. TARSIN_BENCH_NO_PEER=1 leaves the office suite out (for
// profiling our side alone); TARSIN_BENCH_BOOK_PAGES runs another length of
// the book.

#include "extensions/sample/BookDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/matching/VXMatchOptions.h"
#include "foundation/undo/VXPlatformUndoManager.h"
#include "foundation/undo/VXUndoManager.h"
#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "find-ui/sets/VXFindSetRunContext.h"
#include "find-ui/sets/VXFindSetWindowClient.h"

#include "pf/RunLoop.h"

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

QString findSetBookTool() { return qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py")); }

bool findSetPeerSkipped() { return qEnvironmentVariableIntValue("TARSIN_BENCH_NO_PEER") != 0; }

QString findSetBookPages()
{
    const int pages = qEnvironmentVariableIntValue("TARSIN_BENCH_BOOK_PAGES");
    return QString::number(pages > 0 ? pages : 1000);
}

struct FindSetPair {
    QString find;
    QString replace;
};

// Words the book tool writes often. No replacement holds a later find, and
// no find lies inside another, so each action's count depends only on the
// book's text and the two sides can be compared action by action.
const std::vector<FindSetPair>& findSetPairs()
{
    static const std::vector<FindSetPair> pairs = {
        {QStringLiteral("which"), QStringLiteral("WHICH")},
        {QStringLiteral("there"), QStringLiteral("THERE")},
        {QStringLiteral("would"), QStringLiteral("WOULD")},
        {QStringLiteral("their"), QStringLiteral("THEIR")},
        {QStringLiteral("been"), QStringLiteral("BEEN")},
        {QStringLiteral("when"), QStringLiteral("WHEN")},
        {QStringLiteral("will"), QStringLiteral("WILL")},
        {QStringLiteral("more"), QStringLiteral("MORE")},
        {QStringLiteral("said"), QStringLiteral("SAID")},
        {QStringLiteral("about"), QStringLiteral("ABOUT")},
        {QStringLiteral("could"), QStringLiteral("COULD")},
        {QStringLiteral("these"), QStringLiteral("THESE")},
        {QStringLiteral("document"), QStringLiteral("DOCUMENT")},
        {QStringLiteral("translation"), QStringLiteral("TRANSLATION")},
        {QStringLiteral("אלהים"), QStringLiteral("אדני")},
        {QStringLiteral("השמים"), QStringLiteral("הרקיע")},
        {QStringLiteral("הארץ"), QStringLiteral("האדמה")},
        {QStringLiteral("الأرض"), QStringLiteral("التراب")},
        {QStringLiteral("الظلمة"), QStringLiteral("العتمة")},
        {QStringLiteral("النور"), QStringLiteral("الضياء")},
    };
    return pairs;
}

pf::Ref<VXRegexGroup> findSetLiteral(const QString& text)
{
    return VXRegexGroup::groupWithElements({pf::Ref<VXRegex>(VXRegexLiteral::literalWithString(text))});
}

// The open book as the find-set window sees a document.
class FindSetBookClient : public VXFindSetWindowClient {
public:
    explicit FindSetBookClient(VXTarsinDocumentModel* model) : model_(model) {}
    QString findSetClientName() const override { return QStringLiteral("book"); }
    void willRunFindSet() override {}
    void didRunFindSet() override {}
    void loadFindActionFindActionIDFindSetID(const VXFindAction*, const QString&, const QString&) override {}
    void bringToFront() override {}
    VXTarsinDocumentModel* documentModel() const override { return model_; }

private:
    VXTarsinDocumentModel* model_;
};

struct OfficeFindSetFigures {
    bool ran = false;
    QString line;
    QMap<QString, double> values;
};

// The office suite's run, made once for both benchmarks of the program.
const OfficeFindSetFigures& officeFindSetFigures()
{
    static const OfficeFindSetFigures figures = [] {
        OfficeFindSetFigures result;
        QTemporaryDir work;
        QStringList arguments = {QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/find_set_run_office.py"), findSetBookTool(),
                                 work.path()};
        for (const FindSetPair& pair : findSetPairs())
            arguments << pair.find << pair.replace;
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (!process.waitForFinished(1800000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            std::fprintf(stderr, "find_set_run: the office suite's run failed: %s\n",
                         process.readAllStandardError().right(400).constData());
            return result;
        }
        result.ran = true;
        result.line = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        for (const QString& pair : result.line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList keyValue = pair.split(QLatin1Char('='));
            bool isNumber = false;
            const double value = keyValue.value(1).toDouble(&isNumber);
            if (keyValue.size() == 2 && isNumber)
                result.values.insert(keyValue[0], value);
        }
        return result;
    }();
    return figures;
}

struct FindSetRunFigures {
    double totalMs = 0;
    double runMs = 0;
    double searchMs = 0;
    uint64_t replacements = 0;
    std::vector<uint64_t> counts;
    uint64_t pagesBefore = 0;
    uint64_t pagesAfter = 0;
    bool finished = false;
    bool undoable = false;
    size_t textHash = 0;
};

double findSetMedian(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_FindSetRunInTheBook(benchmark::State& state)
{
    // The find actions go to a library of this run's own, not the user's.
    QTemporaryDir data;
    const QByteArray dataHomeBefore = qgetenv("XDG_DATA_HOME");
    const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    struct RestoreDataHome {
        QByteArray value;
        bool had;
        ~RestoreDataHome()
        {
            if (had)
                qputenv("XDG_DATA_HOME", value);
            else
                qunsetenv("XDG_DATA_HOME");
        }
    } restore{dataHomeBefore, hadDataHome};

    QTemporaryDir work;
    QProcess tool;
    tool.start(QStringLiteral("python3"), {findSetBookTool(), findSetBookPages(), QStringLiteral("--json")});
    if (!tool.waitForFinished(300000) || tool.exitCode() != 0) {
        state.SkipWithError("the book tool did not run");
        return;
    }
    const QString path = work.filePath(QStringLiteral("book.tarsin"));
    pf::Ref<pf::Error> error;
    if (!bookDocumentWriteToPath(tool.readAllStandardOutput(), path, &error)) {
        state.SkipWithError("the book was not written");
        return;
    }
    bookDocumentPrepareLayoutProgram();

    const auto actions = std::make_unique<VXFindActionManager>();
    QStringList identifiers;
    QString styleSetName;
    constexpr int kRuns = 3;
    std::vector<FindSetRunFigures> runs;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            state.PauseTiming();
            SampleDocumentOwner owner;
            const pf::Ref<VXTarsinDocumentModel> model = bookDocumentOpen(path, &owner, &error);
            if (!model) {
                state.SkipWithError("the book did not open");
                return;
            }
            // The actions name the book's own style set, so their attributes
            // resolve in it and never reach the shared style sets.
            if (identifiers.isEmpty()) {
                styleSetName = model->styleSet()->name();
                int index = 0;
                for (const FindSetPair& pair : findSetPairs()) {
                    VXFindAction::Fields fields;
                    fields.findStyleSetName = styleSetName;
                    fields.replaceStyleSetName = styleSetName;
                    fields.findExpression = findSetLiteral(pair.find);
                    fields.replaceExpression = findSetLiteral(pair.replace);
                    fields.matchLocation = VXMatchLocationAll;
                    fields.matchOptions = 0;
                    const QString identifier = QStringLiteral("find-set-run-%1").arg(++index);
                    actions->addFindActionForIDName(VXFindAction::initWithFields(std::move(fields)).get(), identifier,
                                                    pair.find + QStringLiteral(" → ") + pair.replace);
                    identifiers << identifier;
                }
            }
            model->flowTextAndUpdateXrefs();
            FindSetRunFigures figures;
            figures.pagesBefore = model->lastFlowPageCount();
            figures.counts.assign(identifiers.size(), 0);
            FindSetBookClient client(model.get());
            const pf::Ref<VXFindSetRunContext> context = VXFindSetRunContext::create(actions.get());
            context->setFindActions(identifiers);
            context->setFrontClient(&client);
            std::optional<bool> finished;
            state.ResumeTiming();
            QElapsedTimer timer;
            timer.start();
            client.willRunFindSet();
            context->runActionsWithIterationPrefixIterationSuffixCompletionBlock(
                nullptr,
                [&](uint64_t index, const std::optional<QString>&, uint64_t count) {
                    if (index < figures.counts.size())
                        figures.counts[index] = count;
                    figures.searchMs = double(timer.nsecsElapsed()) / 1e6;
                },
                [&](bool done) { finished = done; });
            pf::RunLoop::main().runUntil([&] { return finished.has_value(); }, 1800);
            client.didRunFindSet();
            figures.runMs = double(timer.nsecsElapsed()) / 1e6;
            model->undoManager()->closeAllOpenGroups();
            model->reflowIfNeeded();
            figures.totalMs = double(timer.nsecsElapsed()) / 1e6;
            state.PauseTiming();
            figures.finished = finished.value_or(false);
            figures.undoable = model->undoManager()->undoManager()->canUndo();
            figures.pagesAfter = model->lastFlowPageCount();
            // The same counts and the same text after a change to the passes.
            figures.textHash = qHash(model->mainTextString()->string());
            for (const uint64_t count : figures.counts)
                figures.replacements += count;
            std::fprintf(stderr,
                         "find_set_run %d: %llu replacements in %.0f ms with their flow (the actions' passes %.0f ms, "
                         "to the run's end with the text back in the document %.0f ms); pages %llu, then %llu; %s, %s; text %016zx\n",
                         run + 1, static_cast<unsigned long long>(figures.replacements), figures.totalMs, figures.searchMs,
                         figures.runMs,
                         static_cast<unsigned long long>(figures.pagesBefore),
                         static_cast<unsigned long long>(figures.pagesAfter),
                         figures.finished ? "finished" : "did not finish", figures.undoable ? "undoable" : "not undoable",
                         figures.textHash);
            runs.push_back(std::move(figures));
            model->setOwner(nullptr);
            state.ResumeTiming();
        }
    }
    if (runs.empty())
        return;

    std::vector<double> totals, alone, searches;
    for (const FindSetRunFigures& figures : runs) {
        totals.push_back(figures.totalMs);
        alone.push_back(figures.runMs);
        searches.push_back(figures.searchMs);
    }
    const FindSetRunFigures& last = runs.back();
    const double totalMs = findSetMedian(totals);
    state.counters["replacements"] = double(last.replacements);
    state.counters["total_ms"] = totalMs;
    state.counters["run_ms"] = findSetMedian(alone);
    state.counters["passes_ms"] = findSetMedian(searches);
    state.counters["after_passes_ms"] = totalMs - findSetMedian(searches);
    state.counters["total_min_ms"] = *std::min_element(totals.begin(), totals.end());
    state.counters["total_max_ms"] = *std::max_element(totals.begin(), totals.end());
    state.counters["pages_before"] = double(last.pagesBefore);
    state.counters["pages_after"] = double(last.pagesAfter);
    state.counters["undoable"] = last.undoable ? 1 : 0;

    // Beside the office suite's run of the same actions.
    if (findSetPeerSkipped()) {
        for (size_t index = 0; index < last.counts.size(); ++index)
            std::fprintf(stderr, "find_set_run: %s → %s: %llu\n", qPrintable(findSetPairs()[index].find),
                         qPrintable(findSetPairs()[index].replace), static_cast<unsigned long long>(last.counts[index]));
        return;
    }
    const OfficeFindSetFigures& office = officeFindSetFigures();
    if (!office.ran)
        return;
    const double officeMs = office.values.value(QStringLiteral("office_total_ms"));
    state.counters["office_total_ms"] = officeMs;
    state.counters["office_replacements"] = office.values.value(QStringLiteral("office_replacements"));
    state.counters["office_per_ours"] = totalMs > 0 ? officeMs / totalMs : 0;
    int equal = 0;
    for (size_t index = 0; index < last.counts.size(); ++index) {
        const double theirs = office.values.value(QStringLiteral("office_count_%1").arg(index + 1), -1);
        const bool same = theirs == double(last.counts[index]);
        equal += same ? 1 : 0;
        std::fprintf(stderr, "find_set_run: %s → %s: %llu here, %.0f in the office suite%s\n",
                     qPrintable(findSetPairs()[index].find), qPrintable(findSetPairs()[index].replace),
                     static_cast<unsigned long long>(last.counts[index]), theirs, same ? "" : " (differs)");
    }
    state.counters["actions_counted_alike"] = equal;
    std::fprintf(stderr, "find_set_run: %.0f ms here, %.0f ms in the office suite: %.1f times faster; %d of %zu actions counted alike\n",
                 totalMs, officeMs, totalMs > 0 ? officeMs / totalMs : 0.0, equal, last.counts.size());
}
BENCHMARK(BM_FindSetRunInTheBook)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer: the office suite on the same book, timed by its script.
void BM_OfficeFindSetRunInTheBook(benchmark::State& state)
{
    for (auto _ : state) {
        if (findSetPeerSkipped()) {
            state.SkipWithError("left out (TARSIN_BENCH_NO_PEER)");
            return;
        }
        const OfficeFindSetFigures& office = officeFindSetFigures();
        if (!office.ran) {
            state.SkipWithError("the office suite, pandoc or python3-uno did not run");
            return;
        }
        std::fprintf(stderr, "find_set_run, office suite: %s\n", qPrintable(office.line));
        for (auto it = office.values.cbegin(); it != office.values.cend(); ++it)
            if (!it.key().startsWith(QStringLiteral("office_count_")))
                state.counters[it.key().toStdString()] = it.value();
    }
}
BENCHMARK(BM_OfficeFindSetRunInTheBook)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
