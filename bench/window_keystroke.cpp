// Keystroke latency in the window, as a person feels it: from the X key
// event to the changed page on the screen, with the caret in the middle of
// the 1,000-page book of make_book.py (about page 500), as a package made by
// tarsin-make-book. window_keystroke_screen.py, under an X server of its
// own (scripts/run-under-xvfb.sh), sends each key through XTEST and waits
// for the window's first change (a DAMAGE notice): 500 letters in the middle
// of a paragraph, 500 at a paragraph's end and 500 Returns, each kind one
// benchmark row with its median as the time and the 99th percentile and
// the slowest as counters (milliseconds).
//
// The peer is the office suite typing into pandoc's DOCX of the same book,
// in the same X server right after ours, its window as large as ours, its
// caret taken through UNO to the same paragraph (window_keystroke_office.py).
// Each of its rows stands after ours of the same kind, with our figures and
// the ratios (its time over ours) as counters. It needs the suite's windowed
// build (libreoffice-writer, scripts/bench-packages.txt), pandoc and
// python3-uno; its rows say what is missing when it cannot run.
//
// The floors stand beside them, measured the same way in the same X server
// in windows as large as ours: the least an X client can do (core drawing
// of the typed line on each key press) and the least a Qt widget can do
// (the line repainted with QPainter), programs of this benchmark of their
// own (floor/). They show what of any program's time the server, the event
// path and the toolkit take. Their rows carry ours and the office suite's
// figures beside theirs, with the ratios their time over ours (x_*) and over
// the office suite's (office_x_*).
//
// Beside the first change of the window, each row counts the first change
// wider than a caret (text_*): a program may hide its caret before it draws
// the text.
//
// In the same run a letter is typed into the header of a page in the middle
// of the book (a copy of it whose pages all show a header), where it stands
// on the page, 300 times; each is timed to the window's first change and to
// the last before it is quiet again (every page in view that shows that
// header drawn anew). The letter typed in the middle of the paragraph of the
// main text stands beside it as its peer.
//
// In the same run the first-line indent of that paragraph is dragged on the
// margin ruler, 300 pointer motions with the button held, each timed from
// the motion to the page drawn again; the keystroke in that paragraph is its
// peer.
//
// In the same run a letter is typed at the end of the chapter heading
// nearest the book's middle, 300 times with the outline pane closed and 300
// with it open (each timed to the window's first change and to the last
// before it is quiet: the page and the pane's row drawn anew); the pane
// closed is the open pane's peer. The book is saved after, and the letters
// must stand in that heading's title.
//
// In the same run, after the Returns, 400 keys are sent at key-repeat speed
// (one every 16 ms, not waiting for the screen) into an empty paragraph, in
// ours and in the office suite's window: letters, a Control+BackSpace after
// every 40. The typed line read back at each change of the window says how
// many of them the screen shows: each key's lag from its press to the
// screen showing it is the row's time, and the most keys pressed and not yet
// shown when a change came its backlog_max.
//
// A book longer than 2,000 pages is typed into near its page 500 too, in a
// window of its own, reached through the find bar as the middle is, the
// keys at key-repeat speed included; those rows carry the middle's figures
// beside theirs (middle_*).
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// Xvfb, xdotool and Python with python-xlib and Pillow.

#include "bench/WholeProcess.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#ifndef TARSIN_BENCH_SOURCE_DIR
#define TARSIN_BENCH_SOURCE_DIR "."
#endif

namespace {

// TARSIN_BENCH_BOOK_PAGES measures another length of the book (16000 for
// the longest the issue names).
const int kBookPages = qEnvironmentVariableIsSet("TARSIN_BENCH_BOOK_PAGES")
                           ? qEnvironmentVariableIntValue("TARSIN_BENCH_BOOK_PAGES")
                           : 1000;
// TARSIN_BENCH_KEYSTROKES times fewer (or more) keys of each kind.
const int kKeystrokes = qEnvironmentVariableIsSet("TARSIN_BENCH_KEYSTROKES")
                            ? qEnvironmentVariableIntValue("TARSIN_BENCH_KEYSTROKES")
                            : 500;

// TARSIN_BENCH_RULER_MOTIONS times more (or fewer) motions of the indent drag.
const int kRulerMotions = qEnvironmentVariableIsSet("TARSIN_BENCH_RULER_MOTIONS")
                              ? qEnvironmentVariableIntValue("TARSIN_BENCH_RULER_MOTIONS")
                              : 300;

// TARSIN_BENCH_HEADER_KEYS times more (or fewer) letters typed in the header.
const int kHeaderKeys = qEnvironmentVariableIsSet("TARSIN_BENCH_HEADER_KEYS")
                            ? qEnvironmentVariableIntValue("TARSIN_BENCH_HEADER_KEYS")
                            : 300;

// TARSIN_BENCH_HEADING_KEYS times more (or fewer) letters typed in the heading.
const int kHeadingKeys = qEnvironmentVariableIsSet("TARSIN_BENCH_HEADING_KEYS")
                             ? qEnvironmentVariableIntValue("TARSIN_BENCH_HEADING_KEYS")
                             : 300;

// TARSIN_BENCH_REPEAT_KEYS sends more (or fewer) keys at key-repeat speed.
const int kRepeatKeys = qEnvironmentVariableIsSet("TARSIN_BENCH_REPEAT_KEYS")
                            ? qEnvironmentVariableIntValue("TARSIN_BENCH_REPEAT_KEYS")
                            : 400;

// A book longer than this is typed into near its page 500 too, beside its
// middle.
constexpr int kPage500FromPages = 2000;

struct KeystrokeFigures {
    double medianMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
    double textMedianMs = 0;
    double textP99Ms = 0;
    double textMaxMs = 0;
    // To the last change before the window is quiet (the header's kind).
    double lastMedianMs = 0;
    double lastP99Ms = 0;
    int count = 0;
    // Keys sent every 16 ms: the most pressed and not yet on the screen
    // when a change of the window came, and the keys never seen there.
    int backlogMax = 0;
    int backlogP99 = 0;
    int unseen = 0;
};

// One program's figures: kind → figures, or the reason it did not run.
struct KeystrokeProgram {
    std::map<std::string, KeystrokeFigures> kinds;
    int paragraph = 0;
    int page = 0;
    int pages = 0;
    // The paragraph typed into near page 500, when the book is longer.
    int page500Paragraph = 0;
    std::string error;
};

// One session under one X server, measured once for every row: ours, the
// two floors, then the office suite's.
struct KeystrokeSession {
    KeystrokeProgram tarsin;
    KeystrokeProgram office;
    KeystrokeProgram floorX;
    KeystrokeProgram floorQt;
};

// Reads a line of key=value words into the program's figures.
void readKeystrokeLine(const QString& line, KeystrokeProgram& program)
{
    std::map<QString, QString> values;
    for (const QString& pair : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        values[pair.section(QLatin1Char('='), 0, 0)] = pair.section(QLatin1Char('='), 1);
    if (values.count(QStringLiteral("paragraph")))
        program.paragraph = values[QStringLiteral("paragraph")].toInt();
    if (values.count(QStringLiteral("page")))
        program.page = values[QStringLiteral("page")].toInt();
    if (values.count(QStringLiteral("pages")))
        program.pages = values[QStringLiteral("pages")].toInt();
    if (values.count(QStringLiteral("page500-paragraph")))
        program.page500Paragraph = values[QStringLiteral("page500-paragraph")].toInt();
    if (!values.count(QStringLiteral("kind"))) {
        if (values.count(QStringLiteral("error")))
            program.error = line.section(QStringLiteral("error="), 1).toStdString();
        return;
    }
    if (values.count(QStringLiteral("error")))
        return;
    KeystrokeFigures figures;
    figures.count = values[QStringLiteral("count")].toInt();
    figures.medianMs = values[QStringLiteral("median_ms")].toDouble();
    figures.p99Ms = values[QStringLiteral("p99_ms")].toDouble();
    figures.maxMs = values[QStringLiteral("max_ms")].toDouble();
    figures.textMedianMs = values[QStringLiteral("text_median_ms")].toDouble();
    figures.textP99Ms = values[QStringLiteral("text_p99_ms")].toDouble();
    figures.textMaxMs = values[QStringLiteral("text_max_ms")].toDouble();
    figures.lastMedianMs = values[QStringLiteral("last_median_ms")].toDouble();
    figures.lastP99Ms = values[QStringLiteral("last_p99_ms")].toDouble();
    figures.backlogMax = values[QStringLiteral("backlog_max")].toInt();
    figures.backlogP99 = values[QStringLiteral("backlog_p99")].toInt();
    figures.unseen = values[QStringLiteral("unseen")].toInt();
    program.kinds[values[QStringLiteral("kind")].toStdString()] = figures;
}

const KeystrokeSession& keystrokeSession()
{
    static const KeystrokeSession session = [] {
        KeystrokeSession s;
        QTemporaryDir folder;
        const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
        const QString json = folder.filePath(QStringLiteral("book.json"));
        const QString package = folder.filePath(QStringLiteral("Book.tarsin"));
        if (!benchRunTool(QStringLiteral("python3"), {tool, QString::number(kBookPages), QStringLiteral("--json")}, json)) {
            s.tarsin.error = s.office.error = "make_book.py did not run";
            return s;
        }
        if (!benchRunTool(benchBuildFolder() + QStringLiteral("/extensions/sample/tarsin-make-book"), {json, package})) {
            s.tarsin.error = "tarsin-make-book did not make the package";
            return s;
        }
        // The same book for the office suite, as pandoc's DOCX of its Markdown.
        const QString docx = folder.filePath(QStringLiteral("book.docx"));
        s.office.error = benchMakeBookDocx(kBookPages, folder.filePath(QStringLiteral("book.md")), docx);
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TARSIN_XVFB_SCREEN"), QStringLiteral("1280x1024x24"));
        // A home of its own: no stored window state or recent documents.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("home")));
        process.setProcessEnvironment(environment);
        QStringList arguments{QStringLiteral("/usr/bin/python3"), QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/window_keystroke_screen.py"),
                              QString::number(kKeystrokes), benchBuildFolder() + QStringLiteral("/app/tarsin"), package,
                              QStringLiteral("--floor"), benchBuildFolder() + QStringLiteral("/bench/bench-keystroke-floor-x"),
                              benchBuildFolder() + QStringLiteral("/bench/bench-keystroke-floor-qt"),
                              QStringLiteral("--ruler-motions"), QString::number(kRulerMotions),
                              QStringLiteral("--header-keys"), QString::number(kHeaderKeys),
                              QStringLiteral("--heading-keys"), QString::number(kHeadingKeys),
                              QStringLiteral("--repeat-keys"), QString::number(kRepeatKeys)};
        if (kBookPages > kPage500FromPages)
            arguments << QStringLiteral("--near-page") << QStringLiteral("500") << QString::number(kBookPages);
        if (s.office.error.empty())
            arguments << QStringLiteral("--office") << docx;
        process.start(QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/../scripts/run-under-xvfb.sh"), arguments);
        if (!process.waitForFinished(3 * 3600000)) {
            process.kill();
            process.waitForFinished();
        }
        const QString out = QString::fromUtf8(process.readAll());
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("office ")))
                readKeystrokeLine(line.mid(7), s.office);
            else if (line.startsWith(QLatin1String("floor-x ")))
                readKeystrokeLine(line.mid(8), s.floorX);
            else if (line.startsWith(QLatin1String("floor-qt ")))
                readKeystrokeLine(line.mid(9), s.floorQt);
            else
                readKeystrokeLine(line, s.tarsin);
        }
        if (s.tarsin.kinds.empty() && s.tarsin.error.empty())
            s.tarsin.error = out.trimmed().right(400).toStdString();
        if (s.office.kinds.empty() && s.office.error.empty())
            s.office.error = "the office suite's window was not measured";
        for (KeystrokeProgram* floor : {&s.floorX, &s.floorQt})
            if (floor->kinds.empty() && floor->error.empty())
                floor->error = "the floor program's window was not measured";
        return s;
    }();
    return session;
}

void setKeystrokeCounters(benchmark::State& state, const KeystrokeProgram& program, const KeystrokeFigures& figures)
{
    for (auto _ : state)
        state.SetIterationTime(figures.medianMs / 1000);
    state.counters["median_ms"] = figures.medianMs;
    state.counters["p99_ms"] = figures.p99Ms;
    state.counters["max_ms"] = figures.maxMs;
    state.counters["text_median_ms"] = figures.textMedianMs;
    state.counters["text_p99_ms"] = figures.textP99Ms;
    state.counters["keystrokes"] = figures.count;
    // The floors have no paragraphs.
    if (program.paragraph)
        state.counters["paragraph"] = program.paragraph;
    // The office suite's own page of that paragraph, of its own page count.
    if (program.page)
        state.counters["page"] = program.page;
    if (program.pages)
        state.counters["pages"] = program.pages;
}

const KeystrokeFigures* keystrokeFigures(benchmark::State& state, const KeystrokeProgram& program, const char* kind)
{
    const auto found = program.kinds.find(kind);
    if (found != program.kinds.end())
        return &found->second;
    state.SkipWithError(program.error.empty() ? "no figures for this kind" : program.error.c_str());
    return nullptr;
}

void reportKeystrokes(benchmark::State& state, const char* kind)
{
    const KeystrokeProgram& tarsin = keystrokeSession().tarsin;
    if (const KeystrokeFigures* figures = keystrokeFigures(state, tarsin, kind))
        setKeystrokeCounters(state, tarsin, *figures);
}

// Another program's figures beside this row's: theirs, and this row's time
// over theirs.
void setKeystrokeComparison(benchmark::State& state, const KeystrokeFigures& figures, const KeystrokeProgram& other,
                            const char* kind, const std::string& prefix)
{
    const auto found = other.kinds.find(kind);
    if (found == other.kinds.end())
        return;
    const KeystrokeFigures& theirs = found->second;
    const std::string name = prefix.empty() ? "ours" : prefix;
    state.counters[name + "_median_ms"] = theirs.medianMs;
    state.counters[name + "_p99_ms"] = theirs.p99Ms;
    const auto ratio = [](double mine, double base) { return base > 0 ? mine / base : 0.0; };
    const std::string x = prefix.empty() ? "x_" : prefix + "_x_";
    state.counters[x + "median"] = ratio(figures.medianMs, theirs.medianMs);
    state.counters[x + "p99"] = ratio(figures.p99Ms, theirs.p99Ms);
    state.counters[x + "text_median"] = ratio(figures.textMedianMs, theirs.textMedianMs);
    state.counters[x + "text_p99"] = ratio(figures.textP99Ms, theirs.textP99Ms);
}

// The office suite's row, with ours beside it: its time over ours.
void reportOfficeKeystrokes(benchmark::State& state, const char* kind)
{
    const KeystrokeSession& session = keystrokeSession();
    const KeystrokeFigures* figures = keystrokeFigures(state, session.office, kind);
    if (!figures)
        return;
    setKeystrokeCounters(state, session.office, *figures);
    setKeystrokeComparison(state, *figures, session.tarsin, kind, "");
}

// A floor's row, with ours and the office suite's beside it.
void reportFloorKeystrokes(benchmark::State& state, const KeystrokeProgram& floor, const char* kind)
{
    const KeystrokeSession& session = keystrokeSession();
    const KeystrokeFigures* figures = keystrokeFigures(state, floor, kind);
    if (!figures)
        return;
    setKeystrokeCounters(state, floor, *figures);
    setKeystrokeComparison(state, *figures, session.tarsin, kind, "");
    setKeystrokeComparison(state, *figures, session.office, kind, "office");
}

void reportFloorXKeystrokes(benchmark::State& state, const char* kind)
{
    reportFloorKeystrokes(state, keystrokeSession().floorX, kind);
}

void reportFloorQtKeystrokes(benchmark::State& state, const char* kind)
{
    reportFloorKeystrokes(state, keystrokeSession().floorQt, kind);
}

// Dragging the first-line indent of the same paragraph on the ruler, each
// motion timed to the page drawn again; a keystroke in that paragraph, in
// the same run, stands beside it as its peer (its time over the keystroke's).
void BM_TarsinRulerIndentDrag(benchmark::State& state)
{
    const KeystrokeProgram& tarsin = keystrokeSession().tarsin;
    const KeystrokeFigures* figures = keystrokeFigures(state, tarsin, "ruler-indent-drag");
    if (!figures)
        return;
    setKeystrokeCounters(state, tarsin, *figures);
    state.counters["motions"] = figures->count;
    setKeystrokeComparison(state, *figures, tarsin, "paragraph-middle", "keystroke");
}

// A letter typed into the header of a page in the middle of the book, on the
// page; the letter in the middle of the main text's paragraph beside it.
void BM_TarsinKeystrokeHeader(benchmark::State& state)
{
    const KeystrokeProgram& tarsin = keystrokeSession().tarsin;
    const KeystrokeFigures* figures = keystrokeFigures(state, tarsin, "header");
    if (!figures)
        return;
    setKeystrokeCounters(state, tarsin, *figures);
    state.counters["last_median_ms"] = figures->lastMedianMs;
    state.counters["last_p99_ms"] = figures->lastP99Ms;
    setKeystrokeComparison(state, *figures, tarsin, "paragraph-middle", "main_text");
}

// A letter typed at a heading's end, the outline pane closed or open; the
// open pane's row has the closed pane's figures beside it.
void reportHeadingKeystrokes(benchmark::State& state, const char* kind, bool beside)
{
    const KeystrokeProgram& tarsin = keystrokeSession().tarsin;
    const KeystrokeFigures* figures = keystrokeFigures(state, tarsin, kind);
    if (!figures)
        return;
    setKeystrokeCounters(state, tarsin, *figures);
    state.counters["last_median_ms"] = figures->lastMedianMs;
    state.counters["last_p99_ms"] = figures->lastP99Ms;
    if (!beside)
        return;
    setKeystrokeComparison(state, *figures, tarsin, "heading-pane-closed", "pane_closed");
    const auto closed = tarsin.kinds.find("heading-pane-closed");
    if (closed != tarsin.kinds.end()) {
        state.counters["pane_closed_last_median_ms"] = closed->second.lastMedianMs;
        state.counters["pane_closed_last_p99_ms"] = closed->second.lastP99Ms;
    }
}

void BM_TarsinKeystrokeHeadingPaneClosed(benchmark::State& state)
{
    reportHeadingKeystrokes(state, "heading-pane-closed", false);
}

void BM_TarsinKeystrokeHeadingPaneOpen(benchmark::State& state)
{
    reportHeadingKeystrokes(state, "heading-pane-open", true);
}

// Near page 500 of a long book: its own paragraph beside the middle's, whose
// figures stand beside this row's.
void reportPage500Keystrokes(benchmark::State& state, const char* kind)
{
    const KeystrokeProgram& tarsin = keystrokeSession().tarsin;
    if (kBookPages <= kPage500FromPages) {
        state.SkipWithError("the book is not long enough for page 500 beside its middle");
        return;
    }
    const KeystrokeFigures* figures = keystrokeFigures(state, tarsin, (std::string("page500-") + kind).c_str());
    if (!figures)
        return;
    setKeystrokeCounters(state, tarsin, *figures);
    state.counters["paragraph"] = tarsin.page500Paragraph;
    setKeystrokeComparison(state, *figures, tarsin, kind, "middle");
}

// Keys sent every 16 ms, not waiting for the screen: the time is the median
// lag from a key's press to the screen showing it, the counters the most
// keys behind and the p99 of the keys behind at the window's changes.
void reportKeyRepeat(benchmark::State& state, const KeystrokeProgram& program, const char* kind = "key-repeat")
{
    const KeystrokeFigures* figures = keystrokeFigures(state, program, kind);
    if (!figures)
        return;
    setKeystrokeCounters(state, program, *figures);
    state.counters["backlog_max"] = figures->backlogMax;
    state.counters["backlog_p99"] = figures->backlogP99;
    state.counters["unseen"] = figures->unseen;
}

void BM_TarsinKeyRepeat(benchmark::State& state) { reportKeyRepeat(state, keystrokeSession().tarsin); }

// The same keys near page 500 of a long book, the middle's figures beside.
void BM_TarsinKeyRepeatPage500(benchmark::State& state)
{
    const KeystrokeProgram& tarsin = keystrokeSession().tarsin;
    if (kBookPages <= kPage500FromPages) {
        state.SkipWithError("the book is not long enough for page 500 beside its middle");
        return;
    }
    reportKeyRepeat(state, tarsin, "page500-key-repeat");
    const auto found = tarsin.kinds.find("page500-key-repeat");
    if (found == tarsin.kinds.end())
        return;
    state.counters["paragraph"] = tarsin.page500Paragraph;
    setKeystrokeComparison(state, found->second, tarsin, "key-repeat", "middle");
    const auto middle = tarsin.kinds.find("key-repeat");
    if (middle != tarsin.kinds.end())
        state.counters["middle_backlog_max"] = middle->second.backlogMax;
}

// The office suite's, with ours beside it.
void BM_OfficeKeyRepeat(benchmark::State& state)
{
    const KeystrokeSession& session = keystrokeSession();
    reportKeyRepeat(state, session.office);
    const auto found = session.office.kinds.find("key-repeat");
    if (found == session.office.kinds.end())
        return;
    setKeystrokeComparison(state, found->second, session.tarsin, "key-repeat", "");
    const auto ours = session.tarsin.kinds.find("key-repeat");
    if (ours != session.tarsin.kinds.end())
        state.counters["ours_backlog_max"] = ours->second.backlogMax;
}

void BM_TarsinKeystrokePage500MiddleOfParagraph(benchmark::State& state) { reportPage500Keystrokes(state, "paragraph-middle"); }
void BM_TarsinKeystrokePage500ParagraphEnd(benchmark::State& state) { reportPage500Keystrokes(state, "paragraph-end"); }
void BM_TarsinKeystrokePage500Return(benchmark::State& state) { reportPage500Keystrokes(state, "return"); }

void BM_TarsinKeystrokeMiddleOfParagraph(benchmark::State& state) { reportKeystrokes(state, "paragraph-middle"); }
void BM_OfficeKeystrokeMiddleOfParagraph(benchmark::State& state) { reportOfficeKeystrokes(state, "paragraph-middle"); }
void BM_FloorXKeystrokeMiddleOfParagraph(benchmark::State& state) { reportFloorXKeystrokes(state, "paragraph-middle"); }
void BM_FloorQtKeystrokeMiddleOfParagraph(benchmark::State& state) { reportFloorQtKeystrokes(state, "paragraph-middle"); }
void BM_TarsinKeystrokeParagraphEnd(benchmark::State& state) { reportKeystrokes(state, "paragraph-end"); }
void BM_OfficeKeystrokeParagraphEnd(benchmark::State& state) { reportOfficeKeystrokes(state, "paragraph-end"); }
void BM_FloorXKeystrokeParagraphEnd(benchmark::State& state) { reportFloorXKeystrokes(state, "paragraph-end"); }
void BM_FloorQtKeystrokeParagraphEnd(benchmark::State& state) { reportFloorQtKeystrokes(state, "paragraph-end"); }
void BM_TarsinKeystrokeReturn(benchmark::State& state) { reportKeystrokes(state, "return"); }
void BM_OfficeKeystrokeReturn(benchmark::State& state) { reportOfficeKeystrokes(state, "return"); }
void BM_FloorXKeystrokeReturn(benchmark::State& state) { reportFloorXKeystrokes(state, "return"); }
void BM_FloorQtKeystrokeReturn(benchmark::State& state) { reportFloorQtKeystrokes(state, "return"); }

BENCHMARK(BM_TarsinKeystrokeMiddleOfParagraph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OfficeKeystrokeMiddleOfParagraph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FloorXKeystrokeMiddleOfParagraph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FloorQtKeystrokeMiddleOfParagraph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinKeystrokeParagraphEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OfficeKeystrokeParagraphEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FloorXKeystrokeParagraphEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FloorQtKeystrokeParagraphEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinKeystrokeReturn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OfficeKeystrokeReturn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FloorXKeystrokeReturn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FloorQtKeystrokeReturn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinKeystrokePage500MiddleOfParagraph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinKeystrokePage500ParagraphEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinKeystrokePage500Return)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinKeyRepeat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinKeyRepeatPage500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OfficeKeyRepeat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinRulerIndentDrag)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinKeystrokeHeader)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinKeystrokeHeadingPaneClosed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinKeystrokeHeadingPaneOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
