// The book as a user has it: the mixed Hebrew, Arabic and English book of
// the shared book tool (TARSIN_MAKE_BOOK, default
// /work/shared/tools/make_book.py) made into a package by tarsin-make-book
// (the sample's styles and fonts, numbered chapter headings, footnotes,
// tables), at 1,000, 4,000 and 16,000 of the tool's pages, opened in a document
// model made with layout's services as a document window opens it.
//
// Measured, each as one timed step through the document model (the edit,
// the flow it triggers, the pass after the flow and the cross-reference
// flows that follow):
// - the book opened and flowed (pages, flows until the references
//   settled, peak memory above the process before it, and what stays
//   resident while the flowed book is held);
// - one character typed into a paragraph on page 10, page 500 and the last
//   page, a character deleted and Return pressed on pages 10 and 500, and the
//   space above a paragraph on page 10 changed (a paragraph's format, which
//   moves every later line of its chapter), and a page break inserted on
//   page 10 (every later page moves by one: the pages of the old flow
//   moved, counted); the same edits on page 10, page 8,000 and the last
//   page of the 16,000-page book, and at the text of its page 8,000 and
//   its last page in a book of 1,000 pages cut from it; beside each the
//   first edit after opening and a steady edit on cold memory;
// - a letter typed into the text of a footnote, a header, a table cell and
//   a floating text box on pages 10 and 500 of the 1,000-page book and page
//   500 of the 16,000-page one, as each part's editor sends it to the
//   document (their peers: the main text's keystroke rows of the same
//   page);
// - a keystroke on pages 10 and 500 and a page break on page 10 again in
//   the book furnished with a picture the text wraps around on every
//   third page and a page range of its own every 150 pages (its peer: the
//   plain book's row of the same edit);
// - for each edit: the median, 99th percentile and slowest step, the
//   paragraphs shaped per edit (their glyphs made again), the flows run and
//   the lines whose runs were made again from their frozen form.
// The peer in the same run is Pango setting every paragraph, heading and
// note of the 1,000-page book into lines at the column width in DejaVu
// Sans 11 pt: line setting alone, the least any flow of this text must do.

#include "bench/PeakMemory.h"
#include "bench/WholeProcess.h"
#include "extensions/sample/BookDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "layout/lines/VXLineProviderImp.h"
#include "strikes/lines/VXContainerStrike.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPeerColumn = 595.28 - 2 * 72;   // A4 less margins of an inch

struct KeystrokeBook {
    std::unique_ptr<QTemporaryDir> folder;
    QString package;
    std::vector<QByteArray> paragraphs;   // every paragraph, heading and note, for the peer
    std::string error;
};

bool runBookTool(const QString& tool, const QStringList& arguments, const QString& output = QString())
{
    QProcess process;
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(tool, arguments);
    return process.waitForFinished(1200000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString bookProgramFolder()
{
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string());
}

std::vector<QByteArray> bookParagraphsForThePeer(const QString& jsonPath)
{
    QFile file(jsonPath);
    std::vector<QByteArray> paragraphs;
    if (!file.open(QIODevice::ReadOnly))
        return paragraphs;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue& chapter : root[QStringLiteral("chapters")].toArray()) {
        paragraphs.push_back(chapter[QStringLiteral("title")].toString().toUtf8());
        for (const QJsonValue& block : chapter[QStringLiteral("blocks")].toArray())
            for (const char* key : {"p", "note"})
                if (const QString text = block[QLatin1String(key)].toString(); !text.isEmpty())
                    paragraphs.push_back(text.toUtf8());
    }
    return paragraphs;
}

// The book of the tool's page count, made once per run.
const KeystrokeBook& keystrokeBook(int pages)
{
    static std::map<int, KeystrokeBook> made;
    if (auto found = made.find(pages); found != made.end())
        return found->second;
    KeystrokeBook& book = made[pages];
    book.folder = std::make_unique<QTemporaryDir>();
    const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
    const QString json = book.folder->filePath(QStringLiteral("book.json"));
    book.package = book.folder->filePath(QStringLiteral("Book.tarsin"));
    if (!runBookTool(QStringLiteral("python3"), {tool, QString::number(pages), QStringLiteral("--json")}, json))
        book.error = "make_book.py did not run";
    else if (!runBookTool(bookProgramFolder() + QStringLiteral("/extensions/sample/tarsin-make-book"), {json, book.package}))
        book.error = "tarsin-make-book did not make the book";
    else
        book.paragraphs = bookParagraphsForThePeer(json);
    return book;
}

// Counts the flows of the model it owns.
class FlowCountingOwner : public SampleDocumentOwner {
public:
    void documentModelDidRender(VXTarsinDocumentModel*) override { ++flows; }
    uint64_t flows = 0;
};

struct OpenedBook {
    std::unique_ptr<FlowCountingOwner> owner = std::make_unique<FlowCountingOwner>();
    pf::Ref<VXTarsinDocumentModel> model;
    std::string error;
};

// With `flowMilliseconds`, the time of the flow from the start (and the
// cross-reference flows after it) goes there.
OpenedBook openBookPackage(const KeystrokeBook& book, double* flowMilliseconds = nullptr)
{
    bookDocumentPrepareLayoutProgram();
    OpenedBook opened;
    if (!book.error.empty()) {
        opened.error = book.error;
        return opened;
    }
    pf::Ref<pf::Error> error;
    opened.model = bookDocumentOpen(book.package, opened.owner.get(), &error);
    if (!opened.model)
        opened.error = error ? error->localizedDescription().toStdString() : "the book did not open";
    else {
        QElapsedTimer timer;
        timer.start();
        opened.model->flowTextAndUpdateXrefs();
        if (flowMilliseconds)
            *flowMilliseconds = double(timer.nsecsElapsed()) / 1e6;
    }
    return opened;
}

OpenedBook openKeystrokeBook(int pages, double* flowMilliseconds = nullptr)
{
    return openBookPackage(keystrokeBook(pages), flowMilliseconds);
}

// What each side holds of a book of the tool's page count: its pages and
// resident MiB (ours: the flowed book held; the office suite's: the peak
// of its conversion, whose layout it holds whole).
struct BookMemory {
    double pages = 0;
    double MiB = 0;
};
struct BookMemories {
    BookMemory ours;
    BookMemory office;
};
std::map<int, BookMemories>& memoryOfBooks()
{
    static std::map<int, BookMemories> memories;
    return memories;
}

// The book opened and flowed, each iteration in a model of its own.
void BM_BookOpenAndFlow(benchmark::State& state)
{
    const int bookPages = int(state.range(0));
    if (const KeystrokeBook& book = keystrokeBook(bookPages); !book.error.empty())
        return state.SkipWithError(book.error.c_str());
    uint64_t pages = 0, flows = 0, thawed = 0;
    long peakKB = 0, residentKB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const uint64_t thawedBefore = VXContainerStrike::thawCount();
        const long start = benchStartPeakMeasurement();
        state.ResumeTiming();
        OpenedBook opened = openKeystrokeBook(bookPages);
        state.PauseTiming();
        peakKB = std::max(peakKB, benchPeakAboveKB(start));
        if (!opened.model)
            return state.SkipWithError(opened.error.c_str());
        pages = opened.model->lastFlowPageCount();
        flows = opened.owner->flows;
        thawed = VXContainerStrike::thawCount() - thawedBefore;
        malloc_trim(0);
        residentKB = benchMemoryStatusKB("VmRSS:") - start;
        opened.model = nullptr;
        state.ResumeTiming();
    }
    state.counters["pages"] = double(pages);
    state.counters["peak_MiB"] = double(peakKB) / 1024;
    state.counters["resident_MiB"] = double(residentKB) / 1024;   // the flowed book, held
    state.counters["flows"] = double(flows);
    state.counters["lines_thawed"] = double(thawed);   // lines whose frozen runs were made again
    memoryOfBooks()[bookPages].ours = {double(pages), double(residentKB) / 1024};
}
BENCHMARK(BM_BookOpenAndFlow)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// NoteKeystroke is a letter typed into the note whose reference stands at
// the edit's offset: the note's own text part, edited as the editor edits
// it, with the flow that follows. The other parts' letters are typed the
// same way into their own texts, each made ready on the row's page before
// the timed edits (prepareBookPart): HeaderKeystroke into the page's header
// (the book given headers of a height of their own, the page's edited where
// it stands), CellKeystroke into the first cell of the first table row at
// or after the edit's offset, TextBoxKeystroke into a text box floating on
// the page, EndNoteKeystroke (and EndNoteDeletion, EndNoteReturn) into the
// note as NoteKeystroke does, in the book whose notes were all set at its
// end. Each part's Deletion deletes
// the part's first character (a table's first row holds one letter a cell)
// and its Return splits the part's first paragraph after it.
enum class BookEdit {
    Keystroke,
    Deletion,
    Return,
    ParagraphFormat,
    PageBreak,
    NoteKeystroke,
    NoteDeletion,
    NoteReturn,
    EndNoteKeystroke,
    EndNoteDeletion,
    EndNoteReturn,
    HeaderKeystroke,
    HeaderDeletion,
    HeaderReturn,
    CellKeystroke,
    CellDeletion,
    CellReturn,
    TextBoxKeystroke,
    TextBoxDeletion,
    TextBoxReturn
};

// The text an edit changes, and what it does there.
enum class BookPart { MainText, Note, Header, Cell, TextBox };
enum class PartChange { Letter, Deletion, Return };

BookPart partOfBookEdit(BookEdit edit)
{
    switch (edit) {
    case BookEdit::NoteKeystroke:
    case BookEdit::NoteDeletion:
    case BookEdit::NoteReturn:
    case BookEdit::EndNoteKeystroke:
    case BookEdit::EndNoteDeletion:
    case BookEdit::EndNoteReturn: return BookPart::Note;
    case BookEdit::HeaderKeystroke:
    case BookEdit::HeaderDeletion:
    case BookEdit::HeaderReturn: return BookPart::Header;
    case BookEdit::CellKeystroke:
    case BookEdit::CellDeletion:
    case BookEdit::CellReturn: return BookPart::Cell;
    case BookEdit::TextBoxKeystroke:
    case BookEdit::TextBoxDeletion:
    case BookEdit::TextBoxReturn: return BookPart::TextBox;
    default: return BookPart::MainText;
    }
}

// For the parts other than the main text.
PartChange changeOfBookEdit(BookEdit edit)
{
    switch (edit) {
    case BookEdit::NoteDeletion:
    case BookEdit::EndNoteDeletion:
    case BookEdit::HeaderDeletion:
    case BookEdit::CellDeletion:
    case BookEdit::TextBoxDeletion: return PartChange::Deletion;
    case BookEdit::NoteReturn:
    case BookEdit::EndNoteReturn:
    case BookEdit::HeaderReturn:
    case BookEdit::CellReturn:
    case BookEdit::TextBoxReturn: return PartChange::Return;
    default: return PartChange::Letter;
    }
}

// The edits into a note of the book whose notes were all set at its end.
bool isEndNoteEdit(BookEdit edit)
{
    return edit == BookEdit::EndNoteKeystroke || edit == BookEdit::EndNoteDeletion || edit == BookEdit::EndNoteReturn;
}

// The text box of the TextBoxKeystroke rows.
const QString kBookTextBox = QStringLiteral("FE-book-flow-text-box");

// Read in place: the edited text's string() would copy the whole book.
bool isBookLetter(const pf::AttributedString* text, uint64_t at)
{
    return at > 0 && at < text->length() && text->characterAtIndex(at).isLetter() &&
           text->characterAtIndex(at - 1).isLetter();
}

// A place between two letters of a paragraph at or after the offset.
uint64_t letterAtOrAfter(const VXTarsinDocumentModel* model, uint64_t offset)
{
    const pf::AttributedString* text = model->mainTextString();
    while (offset < text->length() && !isBookLetter(text, offset))
        ++offset;
    return offset;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5));
    return values[index];
}

// The book with a picture the text wraps around on every third page and
// a page range of its own from every 150th page on (its paragraph break
// made a page-style break): a book with objects and parts, for the rows
// marked "furnished".
void furnishBook(VXTarsinDocumentModel* model)
{
    const pf::Array* pages = model->plannedPages();
    const QString text = model->mainTextString()->string();
    std::vector<uint64_t> pictures, rangeBreaks;
    for (uint64_t p = 1; p < pages->count(); ++p) {
        const uint64_t start = static_cast<VXPlannedPage*>(pages->objectAtIndex(p))->logicalOffset();
        if (p % 3 == 0)
            pictures.push_back(letterAtOrAfter(model, start + 200));
        if (p % 150 == 0)
            if (const qsizetype end = text.indexOf(QChar(u'\r'), qsizetype(start + 40)); end > 0)
                rangeBreaks.push_back(uint64_t(end));
    }
    bookDocumentInsertWrappedPicturesAndRangeBreaks(model, pictures, pf::makeSize(120, 90), rangeBreaks);
}

// With TARSIN_BENCH_PERF_CONTROL set to perf's control and answer fifos
// ("control,answer", as given to perf record --control fifo:control,answer
// -D -1), perf records the first edit of each row alone: the first edit
// after opening pays what no later edit does, and a profile of the whole
// row would drown it. With TARSIN_BENCH_PERF_STEADY set it records the
// later edits instead, for the steady edit beside it.
class EditRecording {
public:
    EditRecording()
    {
        const QStringList fifos = qEnvironmentVariable("TARSIN_BENCH_PERF_CONTROL").split(u',');
        if (fifos.size() != 2)
            return;
        steady_ = qEnvironmentVariableIsSet("TARSIN_BENCH_PERF_STEADY");
        control_ = std::fopen(fifos[0].toLocal8Bit().constData(), "w");
        answer_ = control_ ? std::fopen(fifos[1].toLocal8Bit().constData(), "r") : nullptr;
    }
    ~EditRecording()
    {
        if (answer_)
            std::fclose(answer_);
        if (control_)
            std::fclose(control_);
    }
    EditRecording(const EditRecording&) = delete;
    EditRecording& operator=(const EditRecording&) = delete;
    // Around the edit of that index (0 the first after opening).
    void start(size_t edit)
    {
        if ((edit == 0) != steady_)
            tell("enable\n");
    }
    void stop(size_t edit)
    {
        if ((edit == 0) != steady_)
            tell("disable\n");
    }

private:
    void tell(const char* command)
    {
        if (!control_ || !answer_)
            return;
        std::fputs(command, control_);
        std::fflush(control_);
        char reply[16];
        std::fgets(reply, sizeof reply, answer_);   // "ack": perf has switched
    }
    std::FILE* control_ = nullptr;
    std::FILE* answer_ = nullptr;
    bool steady_ = false;
};

// The first note reference at or after the offset (the text's length if none).
uint64_t noteReferenceAtOrAfter(const VXTarsinDocumentModel* model, uint64_t offset)
{
    const pf::AttributedString* text = model->mainTextString();
    while (offset < text->length() && text->characterAtIndex(offset) != QChar(VXNoteCharacter))
        ++offset;
    return offset;
}

// The first table row at or after the offset (the text's length if none).
uint64_t tableRowAtOrAfter(const VXTarsinDocumentModel* model, uint64_t offset)
{
    const pf::AttributedString* text = model->mainTextString();
    while (offset < text->length() && text->characterAtIndex(offset) != QChar(VXTableRowGroupCharacter))
        ++offset;
    return offset;
}

// The range of the part's text and what replaces it.
bool replaceInBookPart(VXTarsinDocumentModel* model, BookPart part, uint64_t at, pf::Range range, const QString& characters)
{
    switch (part) {
    case BookPart::Note: return bookDocumentReplaceNoteText(model, at, range, characters);
    case BookPart::Header: return bookDocumentReplaceEditedHeaderText(model, range, characters);
    case BookPart::Cell: return bookDocumentReplaceCellText(model, at, 0, range, characters);
    case BookPart::TextBox: return bookDocumentReplaceFloatingTextBoxText(model, kBookTextBox, range, characters);
    case BookPart::MainText: break;
    }
    return false;
}

bool applyPartEdit(VXTarsinDocumentModel* model, BookPart part, PartChange change, uint64_t at)
{
    switch (change) {
    case PartChange::Letter: return replaceInBookPart(model, part, at, pf::makeRange(1, 0), QStringLiteral("x"));
    case PartChange::Deletion: return replaceInBookPart(model, part, at, pf::makeRange(0, 1), QString());
    case PartChange::Return: return replaceInBookPart(model, part, at, pf::makeRange(1, 0), QStringLiteral("\r"));
    }
    return false;
}

// One edit of the kind at the place; `index` counts the edits made. An
// edit of a part other than the main text is made at the part's start.
// False when the part is not there to be edited.
bool applyBookEdit(VXTarsinDocumentModel* model, BookEdit edit, uint64_t at, size_t index)
{
    if (const BookPart part = partOfBookEdit(edit); part != BookPart::MainText)
        return applyPartEdit(model, part, changeOfBookEdit(edit), at);
    const QString letter = QStringLiteral("x");
    switch (edit) {
    case BookEdit::Keystroke: bookDocumentReplaceText(model, pf::makeRange(at, 0), letter); break;
    case BookEdit::Deletion: bookDocumentReplaceText(model, pf::makeRange(at, 1), QString()); break;
    case BookEdit::Return: bookDocumentReplaceText(model, pf::makeRange(at, 0), QStringLiteral("\r")); break;
    case BookEdit::ParagraphFormat: bookDocumentSetSpaceAbove(model, pf::makeRange(at, 1), index % 2 ? 0 : 12); break;
    case BookEdit::PageBreak: bookDocumentReplaceText(model, pf::makeRange(at, 0), QStringLiteral("\f")); break;
    default: break;
    }
    return true;
}

// Untimed, after an edit: the place of the next one, which meets the same text.
uint64_t afterBookEdit(VXTarsinDocumentModel* model, BookEdit edit, uint64_t at)
{
    // A part's text is short: what a deletion took and a Return split is
    // given back, so that every edit meets the same text.
    if (const BookPart part = partOfBookEdit(edit); part != BookPart::MainText) {
        if (const PartChange change = changeOfBookEdit(edit); change == PartChange::Deletion)
            replaceInBookPart(model, part, at, pf::makeRange(0, 0), QStringLiteral("x"));
        else if (change == PartChange::Return)
            replaceInBookPart(model, part, at, pf::makeRange(1, 1), QString());
        return at;
    }
    if (edit == BookEdit::Keystroke)
        return at + 1;
    if (edit == BookEdit::Return || edit == BookEdit::PageBreak)
        bookDocumentReplaceText(model, pf::makeRange(at, 1), QString());
    return at;
}

uint64_t beforeBookEdit(const VXTarsinDocumentModel* model, BookEdit edit, uint64_t at)
{
    if (partOfBookEdit(edit) == BookPart::Note)
        return noteReferenceAtOrAfter(model, at);
    if (partOfBookEdit(edit) == BookPart::Cell)
        return tableRowAtOrAfter(model, at);
    return edit == BookEdit::Deletion || edit == BookEdit::Keystroke ? letterAtOrAfter(model, at) : at;
}

// Which old pages an edit keeps, counted over a few more edits of the kind
// after the timed ones rather than beside each: the count holds every old
// page and reads the whole page list, and between timed edits that would
// push out of the caches what the next edit reads, the more the longer
// the book (a person's window draws a page or two between keys).
constexpr size_t kCountedEdits = 5;
void countKeptPages(benchmark::State& state, VXTarsinDocumentModel* model, BookEdit edit, uint64_t at, size_t index)
{
    std::vector<double> keptPages, movedPages;
    for (size_t counted = 0; counted < kCountedEdits; ++counted, ++index) {
        at = beforeBookEdit(model, edit, at);
        // Held, so that a new page cannot take an old one's address.
        const std::vector<pf::Ref<pf::Object>> pagesBefore = model->plannedPages()->objects();
        applyBookEdit(model, edit, at, index);
        const pf::Array* now = model->plannedPages();
        if (edit == BookEdit::PageBreak) {
            // Old pages that now stand one index later: moved, not set again.
            uint64_t moved = 0;
            for (size_t i = 0; i + 1 < now->count() && i < pagesBefore.size(); ++i)
                moved += now->objectAtIndex(i + 1) == pagesBefore[i].get();
            movedPages.push_back(double(moved));
        }
        // Old pages anywhere in the new flow: kept whole.
        std::vector<const pf::Object*> before;
        for (const pf::Ref<pf::Object>& page : pagesBefore)
            before.push_back(page.get());
        std::sort(before.begin(), before.end());
        uint64_t keptWhole = 0;
        for (const pf::Ref<pf::Object>& page : now->objects())
            keptWhole += std::binary_search(before.begin(), before.end(), page.get());
        keptPages.push_back(double(keptWhole));
        at = afterBookEdit(model, edit, at);
    }
    state.counters["kept_pages_median"] = percentile(keptPages, 0.5);
    if (!movedPages.empty())
        state.counters["moved_pages_median"] = percentile(movedPages, 0.5);
}

// A few more edits of the kind, each after reading far more memory than
// the caches hold: what a steady edit costs on cold memory, beside the
// first edit after opening, which follows the flow of the whole book.
constexpr size_t kColdEdits = 5;
uint64_t timeColdEdits(benchmark::State& state, VXTarsinDocumentModel* model, BookEdit edit, uint64_t at, size_t index)
{
    std::vector<uint64_t> sweep(size_t(128) << 17, 1);   // 128 MiB
    uint64_t sum = 0;
    std::vector<double> milliseconds;
    for (size_t cold = 0; cold < kColdEdits; ++cold, ++index) {
        at = beforeBookEdit(model, edit, at);
        for (size_t i = 0; i < sweep.size(); i += 8)
            sum += sweep[i]++;
        QElapsedTimer timer;
        timer.start();
        applyBookEdit(model, edit, at, index);
        milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
        at = afterBookEdit(model, edit, at);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["cold_median_ms"] = percentile(milliseconds, 0.5);
    return at;
}

// The edit at the place (a text offset) repeated, each timed from the
// edit to the end of the flows it sets off.
void runBookEdits(benchmark::State& state, OpenedBook& opened, BookEdit edit, uint64_t at)
{
    VXTarsinDocumentModel* model = opened.model.get();
    std::vector<double> milliseconds;
    std::vector<double> shaped;
    std::vector<double> thawed;
    uint64_t flows = 0;
    EditRecording recording;
    for (auto _ : state) {
        state.PauseTiming();
        at = beforeBookEdit(model, edit, at);
        const uint64_t flowsBefore = opened.owner->flows;
        const uint64_t shapedBefore = VXLineProviderImp::paragraphsShapedCount();
        const uint64_t thawedBefore = VXContainerStrike::thawCount();
        QElapsedTimer timer;
        recording.start(milliseconds.size());
        state.ResumeTiming();
        timer.start();
        const bool edited = applyBookEdit(model, edit, at, milliseconds.size());
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        recording.stop(milliseconds.size());
        if (!edited) {
            state.ResumeTiming();
            return state.SkipWithError("the edited part is not there");
        }
        milliseconds.push_back(elapsed);
        shaped.push_back(double(VXLineProviderImp::paragraphsShapedCount() - shapedBefore));
        thawed.push_back(double(VXContainerStrike::thawCount() - thawedBefore));
        flows += opened.owner->flows - flowsBefore;
        at = afterBookEdit(model, edit, at);
        state.ResumeTiming();
    }
    state.counters["median_ms"] = percentile(milliseconds, 0.5);
    state.counters["p99_ms"] = percentile(milliseconds, 0.99);
    state.counters["max_ms"] = percentile(milliseconds, 1);
    state.counters["first_ms"] = milliseconds.empty() ? 0 : milliseconds.front();   // the first edit after opening
    state.counters["shaped_median"] = percentile(shaped, 0.5);
    state.counters["shaped_max"] = percentile(shaped, 1);
    state.counters["flows_per_edit"] = double(flows) / double(std::max<size_t>(1, milliseconds.size()));
    state.counters["thawed_median"] = percentile(thawed, 0.5);   // lines made again from their frozen runs
    at = timeColdEdits(state, model, edit, at, milliseconds.size());
    countKeptPages(state, model, edit, at, milliseconds.size() + kColdEdits);
    state.counters["pages"] = double(model->lastFlowPageCount());
}

// Makes the part of the row's edit ready on the page (an index), untimed:
// the book given headers and the page's made the one edited, a text box
// put on the page, or the notes set at the end. The reason when it cannot
// be; empty when it is ready.
std::string prepareBookPart(VXTarsinDocumentModel* model, BookEdit edit, uint64_t pageIndex)
{
    if (isEndNoteEdit(edit) && !bookDocumentPlaceNotesAtTheEnd(model))
        return "the book has no note stream";
    if (partOfBookEdit(edit) == BookPart::Header) {
        bookDocumentShowHeaders(model, QStringLiteral("A header over every page"), 20);
        if (!bookDocumentEditHeaderOfPage(model, pageIndex))
            return "the page shows no header";
    }
    if (partOfBookEdit(edit) == BookPart::TextBox)
        bookDocumentAddFloatingTextBox(model, kBookTextBox, pageIndex, QStringLiteral("Words in a box on the page"),
                                       pf::makeSize(200, 60), pf::Point{72, 300});
    return {};
}

// The index of the page the offset stands on.
uint64_t pageIndexOfOffset(const pf::Array* pages, uint64_t offset)
{
    uint64_t page = 0;
    while (page + 1 < pages->count() && static_cast<VXPlannedPage*>(pages->objectAtIndex(page + 1))->logicalOffset() <= offset)
        ++page;
    return page;
}

// One edit at the page (an index; -1 for the last page) repeated.
void BM_BookEdit(benchmark::State& state, int bookPages, BookEdit edit, int page, bool furnished = false)
{
    double flowMilliseconds = 0;
    OpenedBook opened = openKeystrokeBook(bookPages, &flowMilliseconds);
    if (!opened.model)
        return state.SkipWithError(opened.error.c_str());
    VXTarsinDocumentModel* model = opened.model.get();
    if (furnished)
        furnishBook(model);
    const pf::Array* pages = model->plannedPages();
    const uint64_t pageIndex = page < 0 ? pages->count() - 1 : uint64_t(page);
    if (pageIndex >= pages->count())
        return state.SkipWithError("the book has fewer pages");
    QElapsedTimer setUp;
    setUp.start();
    if (const std::string problem = prepareBookPart(model, edit, pageIndex); !problem.empty())
        return state.SkipWithError(problem.c_str());
    const double setUpMilliseconds = double(setUp.nsecsElapsed()) / 1e6;
    pages = model->plannedPages();   // the set-up's flow made the list anew
    if (pageIndex >= pages->count())
        return state.SkipWithError("the book has fewer pages after the set-up");
    const uint64_t pageStart = static_cast<VXPlannedPage*>(pages->objectAtIndex(pageIndex))->logicalOffset();
    const uint64_t at = beforeBookEdit(model, edit, letterAtOrAfter(model, pageStart + 40));
    if (at >= model->mainTextString()->length())
        return state.SkipWithError("nothing to edit after the page");
    state.counters["opening_flow_ms"] = flowMilliseconds;   // the flow from the start before it
    if (const BookPart part = partOfBookEdit(edit); part == BookPart::Header || part == BookPart::TextBox ||
                                                    isEndNoteEdit(edit))
        state.counters["set_up_ms"] = setUpMilliseconds;   // the part made ready, with its flow
    state.counters["page"] = double(pageIndexOfOffset(pages, at) + 1);
    runBookEdits(state, opened, edit, at);
}

// What is done to the opened book before its edits are timed:
// - IdleFlow: a flow that has nothing to do (asked for again with no change
//   since, as a view's request may); the first edit after it, and the
//   steady ones, should cost what they cost after opening;
// - EndNoteStream: a second note stream whose notes stand at the end of the
//   document, as an imported document has, though no note uses it; an
//   edit of the main text, with no end note anywhere, should cost what it
//   costs without the stream;
// - NotesAtTheEnd: the book's notes all set at its end (endnotes), whose
//   main-text edits change no note.
enum class BookSetUp { IdleFlow, EndNoteStream, NotesAtTheEnd };

void BM_BookEditAfterSetUp(benchmark::State& state, int bookPages, BookEdit edit, int page, BookSetUp setUp)
{
    OpenedBook opened = openKeystrokeBook(bookPages);
    if (!opened.model)
        return state.SkipWithError(opened.error.c_str());
    VXTarsinDocumentModel* model = opened.model.get();
    QElapsedTimer timer;
    timer.start();
    if (setUp == BookSetUp::IdleFlow)
        model->flowTextAndUpdateXrefs();
    else if (setUp == BookSetUp::EndNoteStream ? !bookDocumentAddEndNoteStream(model) : !bookDocumentPlaceNotesAtTheEnd(model))
        return state.SkipWithError("the book has no note stream");
    state.counters["set_up_ms"] = double(timer.nsecsElapsed()) / 1e6;
    const uint64_t pageStart = static_cast<VXPlannedPage*>(model->plannedPages()->objectAtIndex(uint64_t(page)))->logicalOffset();
    state.counters["page"] = double(page + 1);
    runBookEdits(state, opened, edit, letterAtOrAfter(model, pageStart + 40));
}

// Where an edit of the long book's page falls: its chapter (the tool
// starts each on a page of its own, after a page break) and the offset
// from the chapter's start, with the text there to find it again by.
struct ChapterPlace {
    int chapter = 0;
    uint64_t offset = 0;
    QString text;
    int chapters = 0;
    std::string error;
};

// The chapter a text offset falls in, and where that chapter starts.
std::pair<int, uint64_t> chapterAt(const QString& text, uint64_t at)
{
    int chapter = 0;
    uint64_t start = 0;
    for (qsizetype found = text.indexOf(QLatin1Char('\f')); found >= 0 && uint64_t(found) < at;
         found = text.indexOf(QLatin1Char('\f'), found + 1)) {
        ++chapter;
        start = uint64_t(found) + 1;
    }
    return {chapter, start};
}

constexpr int kLongBook = 16000;

const ChapterPlace& longBookPlace(int page)
{
    static std::map<int, ChapterPlace> found;
    if (auto known = found.find(page); known != found.end())
        return known->second;
    ChapterPlace& place = found[page];
    OpenedBook opened = openKeystrokeBook(kLongBook);
    if (!opened.model) {
        place.error = opened.error;
        return place;
    }
    const pf::Array* pages = opened.model->plannedPages();
    const uint64_t pageIndex = page < 0 ? pages->count() - 1 : uint64_t(page);
    if (pageIndex >= pages->count()) {
        place.error = "the long book has fewer pages";
        return place;
    }
    const uint64_t pageStart = static_cast<VXPlannedPage*>(pages->objectAtIndex(pageIndex))->logicalOffset();
    const uint64_t at = letterAtOrAfter(opened.model.get(), pageStart + 40);
    const QString text = opened.model->mainTextString()->string();
    const auto [chapter, start] = chapterAt(text, at);
    place.chapter = chapter;
    place.offset = at - start;
    place.text = text.mid(qsizetype(at), 60);
    place.chapters = int(text.count(QLatin1Char('\f'))) + 1;
    return place;
}

// A book of as many chapters as the tool's 1,000-page book has, taken
// from the long book around the chapter (or ending with the long book's
// last), made once per run.
constexpr int kShortBookChapters = 84;
const KeystrokeBook& longBookSlice(int firstChapter)
{
    static std::map<int, KeystrokeBook> made;
    if (auto found = made.find(firstChapter); found != made.end())
        return found->second;
    KeystrokeBook& slice = made[firstChapter];
    const KeystrokeBook& whole = keystrokeBook(kLongBook);
    QFile wholeJson(whole.folder->filePath(QStringLiteral("book.json")));
    if (!whole.error.empty() || !wholeJson.open(QIODevice::ReadOnly)) {
        slice.error = "the long book was not made";
        return slice;
    }
    const QJsonArray chapters = QJsonDocument::fromJson(wholeJson.readAll()).object()[QStringLiteral("chapters")].toArray();
    QJsonArray taken;
    for (int chapter = firstChapter; chapter < firstChapter + kShortBookChapters && chapter < chapters.size(); ++chapter)
        taken.append(chapters[chapter]);
    slice.folder = std::make_unique<QTemporaryDir>();
    const QString json = slice.folder->filePath(QStringLiteral("book.json"));
    slice.package = slice.folder->filePath(QStringLiteral("Book.tarsin"));
    QFile out(json);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(QJsonObject{{QStringLiteral("chapters"), taken}}).toJson(QJsonDocument::Compact)) < 0)
        slice.error = "the slice was not written";
    out.close();
    if (slice.error.empty() &&
        !runBookTool(bookProgramFolder() + QStringLiteral("/extensions/sample/tarsin-make-book"), {json, slice.package}))
        slice.error = "tarsin-make-book did not make the slice";
    return slice;
}

// The edit of the long book's page made at the same text in a book of
// 1,000 of the tool's pages cut from the long one at chapter starts: the
// chapter is set on the same pages in both, so the row against the long
// book's differs by the book's length alone.
void BM_BookEditSameText(benchmark::State& state, BookEdit edit, int longPage)
{
    const ChapterPlace& place = longBookPlace(longPage);
    if (!place.error.empty())
        return state.SkipWithError(place.error.c_str());
    const int first = std::clamp(place.chapter - kShortBookChapters / 2, 0, place.chapters - kShortBookChapters);
    const KeystrokeBook& slice = longBookSlice(first);
    if (!slice.error.empty())
        return state.SkipWithError(slice.error.c_str());
    OpenedBook opened = openBookPackage(slice);
    if (!opened.model)
        return state.SkipWithError(opened.error.c_str());
    const QString text = opened.model->mainTextString()->string();
    uint64_t start = 0;
    for (int chapter = first; chapter < place.chapter; ++chapter)
        start = uint64_t(text.indexOf(QLatin1Char('\f'), qsizetype(start))) + 1;
    const uint64_t at = start + place.offset;
    if (text.mid(qsizetype(at), place.text.size()) != place.text)
        return state.SkipWithError("the slice does not hold the long book's text at the place");
    state.counters["page"] = double(pageIndexOfOffset(opened.model->plannedPages(), at) + 1);
    runBookEdits(state, opened, edit, at);
}

// Returns pressed one after another at one place of the page (an index),
// none taken back, as a person opens room in the text: each pushes the
// text after it, the notes' references on its page among it, a line down,
// so the pages after the edit take other lines in turn until the flow
// settles. Each is timed as in BM_BookEdit; the slow ones (over four
// times the median) are counted and printed with what the flow kept.
void BM_BookReturnsInARow(benchmark::State& state, int bookPages, int page)
{
    OpenedBook opened = openKeystrokeBook(bookPages);
    if (!opened.model)
        return state.SkipWithError(opened.error.c_str());
    VXTarsinDocumentModel* model = opened.model.get();
    const pf::Array* pages = model->plannedPages();
    if (uint64_t(page) >= pages->count())
        return state.SkipWithError("the book has fewer pages");
    const uint64_t at = letterAtOrAfter(model, static_cast<VXPlannedPage*>(pages->objectAtIndex(page))->logicalOffset() + 40);
    std::vector<double> milliseconds, keptPages, pageCounts;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<pf::Ref<pf::Object>> pagesBefore = model->plannedPages()->objects();
        QElapsedTimer timer;
        state.ResumeTiming();
        timer.start();
        bookDocumentReplaceText(model, pf::makeRange(at, 0), QStringLiteral("\r"));
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        std::vector<const pf::Object*> before;
        for (const pf::Ref<pf::Object>& old : pagesBefore)
            before.push_back(old.get());
        std::sort(before.begin(), before.end());
        uint64_t keptWhole = 0;
        for (const pf::Ref<pf::Object>& now : model->plannedPages()->objects())
            keptWhole += std::binary_search(before.begin(), before.end(), now.get());
        milliseconds.push_back(elapsed);
        keptPages.push_back(double(keptWhole));
        pageCounts.push_back(double(model->lastFlowPageCount()));
        state.ResumeTiming();
    }
    const double median = percentile(milliseconds, 0.5);
    uint64_t slow = 0;
    double slowTotal = 0;
    // The first after opening is left out: it moves the text's gap.
    for (size_t i = 1; i < milliseconds.size(); ++i)
        if (milliseconds[i] > 4 * median) {
            ++slow;
            slowTotal += milliseconds[i];
            std::fprintf(stderr, "slow Return %zu: %.2f ms (median %.2f), %.0f pages kept of %.0f\n", i, milliseconds[i],
                         median, keptPages[i], pageCounts[i]);
        }
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = percentile(milliseconds, 0.99);
    state.counters["max_ms"] = percentile(milliseconds, 1);
    state.counters["slow"] = double(slow);
    state.counters["slow_mean_ms"] = slow ? slowTotal / double(slow) : 0;
    state.counters["kept_pages_median"] = percentile(keptPages, 0.5);
    state.counters["pages"] = double(model->lastFlowPageCount());
}

constexpr int kLastPage = -1;

} // namespace

BENCHMARK_CAPTURE(BM_BookEdit, keystroke_page10, 1000, BookEdit::Keystroke, 9)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, keystroke_page500, 1000, BookEdit::Keystroke, 499)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, keystroke_last_page, 1000, BookEdit::Keystroke, kLastPage)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, deletion_page10, 1000, BookEdit::Deletion, 9)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, return_page10, 1000, BookEdit::Return, 9)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, deletion_page500, 1000, BookEdit::Deletion, 499)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, return_page500, 1000, BookEdit::Return, 499)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, paragraph_format_page10, 1000, BookEdit::ParagraphFormat, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, page_break_page10, 1000, BookEdit::PageBreak, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, note_keystroke_page10, 1000, BookEdit::NoteKeystroke, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, note_keystroke_page500, 1000, BookEdit::NoteKeystroke, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
// Letters in the other text parts, beside the main text's rows of the same
// page above (their peers in the same run).
BENCHMARK_CAPTURE(BM_BookEdit, header_keystroke_page10, 1000, BookEdit::HeaderKeystroke, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, header_keystroke_page500, 1000, BookEdit::HeaderKeystroke, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, cell_keystroke_page10, 1000, BookEdit::CellKeystroke, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, cell_keystroke_page500, 1000, BookEdit::CellKeystroke, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, text_box_keystroke_page10, 1000, BookEdit::TextBoxKeystroke, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, text_box_keystroke_page500, 1000, BookEdit::TextBoxKeystroke, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
// Deletion and Return in the other parts, and a letter in an endnote (the
// book's notes all set at its end), beside the same part's letter above.
BENCHMARK_CAPTURE(BM_BookEdit, note_deletion_page500, 1000, BookEdit::NoteDeletion, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, note_return_page500, 1000, BookEdit::NoteReturn, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, header_deletion_page500, 1000, BookEdit::HeaderDeletion, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, header_return_page500, 1000, BookEdit::HeaderReturn, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, cell_deletion_page500, 1000, BookEdit::CellDeletion, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, cell_return_page500, 1000, BookEdit::CellReturn, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, text_box_deletion_page500, 1000, BookEdit::TextBoxDeletion, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, text_box_return_page500, 1000, BookEdit::TextBoxReturn, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, end_note_keystroke_page10, 1000, BookEdit::EndNoteKeystroke, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, end_note_deletion_page10, 1000, BookEdit::EndNoteDeletion, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, end_note_return_page10, 1000, BookEdit::EndNoteReturn, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, paragraph_format_page500, 1000, BookEdit::ParagraphFormat, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditAfterSetUp, keystroke_page10_after_idle_flow, 1000, BookEdit::Keystroke, 9, BookSetUp::IdleFlow)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditAfterSetUp, keystroke_page500_after_idle_flow, 1000, BookEdit::Keystroke, 499, BookSetUp::IdleFlow)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditAfterSetUp, keystroke_page500_with_end_notes, 1000, BookEdit::Keystroke, 499, BookSetUp::NotesAtTheEnd)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditAfterSetUp, keystroke_page500_beside_end_note_stream, 1000, BookEdit::Keystroke, 499, BookSetUp::EndNoteStream)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, keystroke_page10_furnished, 1000, BookEdit::Keystroke, 9, true)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, keystroke_page500_furnished, 1000, BookEdit::Keystroke, 499, true)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, page_break_page10_furnished, 1000, BookEdit::PageBreak, 9, true)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, keystroke_page10_4000, 4000, BookEdit::Keystroke, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, keystroke_page2000_4000, 4000, BookEdit::Keystroke, 1999)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, deletion_page2000_4000, 4000, BookEdit::Deletion, 1999)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, return_page2000_4000, 4000, BookEdit::Return, 1999)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, page_break_page10_4000, 4000, BookEdit::PageBreak, 9)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, note_keystroke_page500_4000, 4000, BookEdit::NoteKeystroke, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, paragraph_format_page10_4000, 4000, BookEdit::ParagraphFormat, 9)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
// The book tool writes the same paragraphs in the same order at any length,
// so page 10 and page 500 hold the same text in every book: their rows
// differ by the book's length alone.
BENCHMARK_CAPTURE(BM_BookEdit, keystroke_page500_16000, 16000, BookEdit::Keystroke, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, keystroke_page1_16000, 16000, BookEdit::Keystroke, 0)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, keystroke_page10_16000, 16000, BookEdit::Keystroke, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, keystroke_page8000_16000, 16000, BookEdit::Keystroke, 7999)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, keystroke_last_page_16000, 16000, BookEdit::Keystroke, kLastPage)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, deletion_page10_16000, 16000, BookEdit::Deletion, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, deletion_page8000_16000, 16000, BookEdit::Deletion, 7999)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, deletion_last_page_16000, 16000, BookEdit::Deletion, kLastPage)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, return_page10_16000, 16000, BookEdit::Return, 9)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, return_page8000_16000, 16000, BookEdit::Return, 7999)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, return_last_page_16000, 16000, BookEdit::Return, kLastPage)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, note_keystroke_page10_16000, 16000, BookEdit::NoteKeystroke, 9)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, note_keystroke_page500_16000, 16000, BookEdit::NoteKeystroke, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, header_keystroke_page500_16000, 16000, BookEdit::HeaderKeystroke, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, cell_keystroke_page500_16000, 16000, BookEdit::CellKeystroke, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, text_box_keystroke_page500_16000, 16000, BookEdit::TextBoxKeystroke, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, note_deletion_page500_16000, 16000, BookEdit::NoteDeletion, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, note_return_page500_16000, 16000, BookEdit::NoteReturn, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, header_deletion_page500_16000, 16000, BookEdit::HeaderDeletion, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, header_return_page500_16000, 16000, BookEdit::HeaderReturn, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, cell_deletion_page500_16000, 16000, BookEdit::CellDeletion, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, cell_return_page500_16000, 16000, BookEdit::CellReturn, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, text_box_deletion_page500_16000, 16000, BookEdit::TextBoxDeletion, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, text_box_return_page500_16000, 16000, BookEdit::TextBoxReturn, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, end_note_keystroke_page10_16000, 16000, BookEdit::EndNoteKeystroke, 9)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, end_note_deletion_page10_16000, 16000, BookEdit::EndNoteDeletion, 9)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, end_note_return_page10_16000, 16000, BookEdit::EndNoteReturn, 9)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditAfterSetUp, keystroke_page500_16000_with_end_notes, 16000, BookEdit::Keystroke, 499, BookSetUp::NotesAtTheEnd)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, paragraph_format_page500_16000, 16000, BookEdit::ParagraphFormat, 499)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, return_page500_16000, 16000, BookEdit::Return, 499)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditAfterSetUp, keystroke_page500_16000_after_idle_flow, 16000, BookEdit::Keystroke, 499, BookSetUp::IdleFlow)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, paragraph_format_page10_16000, 16000, BookEdit::ParagraphFormat, 9)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, paragraph_format_page8000_16000, 16000, BookEdit::ParagraphFormat, 7999)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, paragraph_format_last_page_16000, 16000, BookEdit::ParagraphFormat, kLastPage)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
// The long book's page 8,000 and last page hold text that no page of the
// 1,000-page book holds: these make the same edit at the same text in a
// book of 1,000 of the tool's pages cut from the long one.
BENCHMARK_CAPTURE(BM_BookEditSameText, keystroke_page8000_text_1000, BookEdit::Keystroke, 7999)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditSameText, keystroke_last_page_text_1000, BookEdit::Keystroke, kLastPage)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditSameText, deletion_page8000_text_1000, BookEdit::Deletion, 7999)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditSameText, deletion_last_page_text_1000, BookEdit::Deletion, kLastPage)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditSameText, return_page8000_text_1000, BookEdit::Return, 7999)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditSameText, return_last_page_text_1000, BookEdit::Return, kLastPage)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditSameText, paragraph_format_page8000_text_1000, BookEdit::ParagraphFormat, 7999)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEditSameText, paragraph_format_last_page_text_1000, BookEdit::ParagraphFormat, kLastPage)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
// Long runs of one edit, for profiles of the steady edit (not in the usual rows).
BENCHMARK_CAPTURE(BM_BookEdit, keystrokes1500_page10_16000, 16000, BookEdit::Keystroke, 9)->Iterations(1500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, keystrokes1500_page8000_16000, 16000, BookEdit::Keystroke, 7999)->Iterations(1500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookEdit, keystrokes1500_last_page_16000, 16000, BookEdit::Keystroke, kLastPage)->Iterations(1500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookReturnsInARow, returns_page500, 1000, 499)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookReturnsInARow, returns_page500_16000, 16000, 499)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The peer: Pango setting every paragraph, heading and note of the
// 1,000-page book into lines at the column width, in DejaVu Sans 11 pt.
void BM_PangoBookLines(benchmark::State& state)
{
    const KeystrokeBook& book = keystrokeBook(1000);
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(context, 72);   // one Pango unit per point, as ours
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 11");
    pango_context_set_font_description(context, font);
    uint64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const QByteArray& p : book.paragraphs) {
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_auto_dir(layout, TRUE);
            pango_layout_set_text(layout, p.constData(), int(p.size()));
            pango_layout_set_width(layout, int(kPeerColumn * PANGO_SCALE));
            lines += uint64_t(g_slist_length(pango_layout_get_lines(layout)));
            g_object_unref(layout);
        }
    }
    pango_font_description_free(font);
    g_object_unref(context);
    g_object_unref(map);
    state.counters["lines"] = double(lines);
}

} // namespace

BENCHMARK(BM_PangoBookLines)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The office suite's headless conversion of the same book (pandoc's DOCX
// of the tool's Markdown at the same page count) to PDF, started by the
// small launcher of WholeProcess.h so that this process's pages are not
// counted as the child's.
void BM_OfficeSuiteBookPDF(benchmark::State& state)
{
    const int bookPages = int(state.range(0));
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() || !QFile::exists(QStringLiteral("/usr/bin/time")))
        return state.SkipWithError("soffice or /usr/bin/time is missing");
    QTemporaryDir folder;
    const QString markdown = folder.filePath(QStringLiteral("book.md")), docx = folder.filePath(QStringLiteral("book.docx"));
    if (const std::string error = benchMakeBookDocx(bookPages, markdown, docx); !error.empty())
        return state.SkipWithError(error.c_str());
    const std::string profile = "-env:UserInstallation=file://" + folder.filePath(QStringLiteral("profile")).toStdString();
    const std::string outdir = folder.filePath(QStringLiteral("pdf")).toStdString();
    if (!benchWarmUpOffice(folder.path(), profile, "pdf", outdir))
        return state.SkipWithError("the office suite did not convert a page");
    const std::vector<std::string> command{QStandardPaths::findExecutable(QStringLiteral("soffice")).toStdString(), profile,
                                           "--headless", "--convert-to", "pdf", "--outdir", outdir, docx.toStdString()};
    ProcessPeak peak;
    for (auto _ : state) {
        peak = runMeasuredProcess(command, folder.filePath(QStringLiteral("peak.txt")));
        if (!peak.ok)
            return state.SkipWithError("soffice did not convert the book");
    }
    const int pages = benchPdfPageCount(folder.filePath(QStringLiteral("pdf/book.pdf")));
    state.counters["pages"] = double(pages);
    state.counters["peak_MiB"] = peak.peakMiB;
    memoryOfBooks()[bookPages].office = {double(pages), peak.peakMiB};
}
BENCHMARK(BM_OfficeSuiteBookPDF)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// How each side's memory grows with the book: between the 1,000- and the
// 4,000-page books of this run, in KiB a page of its own.
void BM_MemoryGrowthPerPage(benchmark::State& state)
{
    const std::map<int, BookMemories>& memories = memoryOfBooks();
    const auto small = memories.find(1000), large = memories.find(4000);
    for (auto _ : state) {
    }
    if (small == memories.end() || large == memories.end())
        return state.SkipWithError("both books must have run before");
    auto growth = [](const BookMemory& a, const BookMemory& b) {
        return b.pages > a.pages ? (b.MiB - a.MiB) * 1024 / (b.pages - a.pages) : 0.0;
    };
    state.counters["ours_KiB_per_page"] = growth(small->second.ours, large->second.ours);
    state.counters["office_KiB_per_page"] = growth(small->second.office, large->second.office);
}
BENCHMARK(BM_MemoryGrowthPerPage)->Iterations(1);
