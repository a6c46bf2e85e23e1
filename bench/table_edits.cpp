// Editing a long table in a long book: the 1,000-page book of the shared
// book tool (made by tarsin-make-book, as bench_book_flow makes it) with a
// table of 2,000 rows of 10 columns put in at page 500, flowed. Measured,
// each as one timed step from the table editor's command to the end of the
// flow it sets off:
// - a row added in the middle of the table (Add Row Below on row 1,000);
// - a block of 100 × 10 cells merged (rows 500 to 599), then undone,
//   untimed, so that each step merges the same cells.
// Where the time goes, in the same run: the grid edit alone on the table's
// editable grid, packing the grid into row groups (keeping what it can of
// the groups in the text, as the write-back does), and the rest (the row
// groups replaced in the document) and the flow. The peer is a character
// typed into the paragraph before the table and its flow: the least any
// edit at that place costs.

#include "extensions/sample/BookDocument.h"
#include "foundation/undo/VXUndoManager.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "table-editing/editor/VXTableEditorImp.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXTableValues.h"
#include "table-editing/grid/VXEditableTable.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int64_t kRows = 2000;
constexpr int64_t kColumns = 10;

class FlowCountingOwner : public SampleDocumentOwner {
public:
    void documentModelDidRender(VXTarsinDocumentModel*) override { ++flows; }
    uint64_t flows = 0;
};

class BenchTableOwner : public VXTableEditorImpOwner, public VXTrackChangesInfoProvider {
public:
    VXChangeAuthor* changeAuthor() override { return nullptr; }
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTableEditor(VXTableEditorImp*) override { return this; }
    void willPerformEditForTableEditor(VXTableEditorImp*) override {}
    void adjustStatusForTableEditor(VXTableEditorImp*) override {}
    pf::Range deleteTableForTableEditor(VXTableEditorImp*) override { return {}; }
    bool editingEnabledForTableEditor(VXTableEditorImp*) override { return true; }
    double relativeTablePositionForTableEditor(VXTableEditorImp*) override { return 0; }
    void setRelativeTablePositionForTableEditor(double, VXTableEditorImp*) override {}
};

bool runTool(const QString& tool, const QStringList& arguments, const QString& output = QString())
{
    QProcess process;
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(tool, arguments);
    return process.waitForFinished(1200000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The 1,000-page book, made once per run; empty on failure.
QString bookPackage()
{
    static std::unique_ptr<QTemporaryDir> folder;
    static QString package;
    if (folder)
        return package;
    folder = std::make_unique<QTemporaryDir>();
    const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
    const QString json = folder->filePath(QStringLiteral("book.json"));
    const QString programs =
        QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string());
    if (runTool(QStringLiteral("python3"), {tool, QStringLiteral("1000"), QStringLiteral("--json")}, json) &&
        runTool(programs + QStringLiteral("/extensions/sample/tarsin-make-book"), {json, folder->filePath(QStringLiteral("Book.tarsin"))}))
        package = folder->filePath(QStringLiteral("Book.tarsin"));
    return package;
}

VXTableRowGroupArray longTable()
{
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), VXTableStyle::defaultTableStyle()}}).get(),
            VXParagraphDirection::leftToRight(), 1, 0, 0, 0, VXNewTableRepeatingHeaderMode::all());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(std::vector<double>(size_t(kColumns), 40)).get(), 0, 0, 0);
    VXTableRowGroupArray groups;
    for (int64_t y = 0; y < kRows; ++y) {
        auto cells = pf::MutableArray::create();
        for (int64_t x = 0; x < kColumns; ++x)
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
                VXGridRectMake(x, 0, 1, 1), pf::AttributedString::create(QStringLiteral("%1.%2").arg(x).arg(y) + eotString()).get(),
                nullptr));
        groups.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({18}).get(), cells.get(), uint64_t(y), uint64_t(kRows)));
    }
    return groups;
}

struct BookWithTable {
    std::unique_ptr<FlowCountingOwner> owner = std::make_unique<FlowCountingOwner>();
    BenchTableOwner tableOwner;
    pf::Ref<VXTarsinDocumentModel> model;
    pf::Ref<VXTableEditorImp> editor;
    uint64_t tableStart = 0;
    std::string error;
};

// The book opened and flowed with the table put in at the start of the
// first paragraph of page 500, flowed again; the editor holds the table.
std::unique_ptr<BookWithTable> openBookWithTable()
{
    auto book = std::make_unique<BookWithTable>();
    const QString package = bookPackage();
    if (package.isEmpty()) {
        book->error = "the book was not made";
        return book;
    }
    bookDocumentPrepareLayoutProgram();
    pf::Ref<pf::Error> error;
    book->model = bookDocumentOpen(package, book->owner.get(), &error);
    if (!book->model) {
        book->error = "the book did not open";
        return book;
    }
    VXTarsinDocumentModel* model = book->model.get();
    model->flowTextAndUpdateXrefs();
    const pf::Array* pages = model->plannedPages();
    if (pages->count() < 500) {
        book->error = "the book has fewer than 500 pages";
        return book;
    }
    const QString& text = model->mainTextString()->string();
    uint64_t at = static_cast<VXPlannedPage*>(pages->objectAtIndex(499))->logicalOffset();
    while (at < uint64_t(text.size()) && at > 0 && text[qsizetype(at - 1)] != u'\r')
        ++at;
    book->tableStart = at;
    const VXTableRowGroupArray table = longTable();
    pf::Ref<pf::AttributedString> run = VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
        table, model->mainTextString()->attributesAtIndex(at, nullptr));
    auto place = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(at), 0));
    model->disableTriggers();
    model->replaceTextInRangeWithAttributedString(place.get(), run.get());
    model->enableTriggers();
    model->flowTextAndUpdateXrefs();
    model->undoManager()->closeAllOpenGroups();
    book->editor = VXTableEditorImp::initWithOwnerObjectMode(&book->tableOwner, false);
    book->editor->setModelFocusedSectionHint(
        VXNewTableEditorAdapter::initWithDocumentModelTableRange(
            model, VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                       VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(at), uint64_t(kRows)))
                       .get()),
        0);
    if (!book->editor->adapter() || !book->editor->adapter()->editableTable())
        book->error = "the table is not in the book";
    return book;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The value 99 in 100 steps stay at or under.
double percentile99(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

double milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

enum class TableEdit { InsertRow, Merge };

void BM_BookTableEdit(benchmark::State& state, TableEdit edit)
{
    std::unique_ptr<BookWithTable> book = openBookWithTable();
    if (!book->error.empty())
        return state.SkipWithError(book->error.c_str());
    VXTarsinDocumentModel* model = book->model.get();
    std::vector<double> total, grid, packing, flowing;
    uint64_t flows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The parts: the same grid edit on a copy of the grid, and packing.
        VXEditableTable* live = book->editor->adapter()->editableTable();
        auto copy = VXEditableTable::initWithRowGroups(live->rowGroups());
        QElapsedTimer part;
        part.start();
        if (edit == TableEdit::InsertRow)
            copy->insertRowOrColumnAtIndexCountHorizontalLeanForward(uint64_t(kRows / 2 + 1), 1, true, false);
        else
            copy->mergeCellsInGridRectWithContents(VXGridRectMake(0, 500, kColumns, 100), true);
        grid.push_back(milliseconds(part));
        const VXTableRowGroupArray inText =
            VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(model->mainTextString(), book->tableStart);
        part.restart();
        benchmark::DoNotOptimize(copy->rowGroupsKeeping(inText));
        packing.push_back(milliseconds(part));

        book->editor->selectGridRect(edit == TableEdit::InsertRow ? VXGridRectMake(0, kRows / 2, 1, 1)
                                                                  : VXGridRectMake(0, 500, kColumns, 100));
        const uint64_t flowsBefore = book->owner->flows;
        QElapsedTimer timer;
        state.ResumeTiming();
        timer.start();
        // The flow waits for the outer bracket: the command's own share and
        // the flow's are timed apart.
        model->disableTriggers();
        book->editor->performTableCommand(edit == TableEdit::InsertRow ? VXTableCommandAddRowBelow : VXTableCommandMergeCells);
        const double command = milliseconds(timer);
        model->enableTriggers();
        const double elapsed = milliseconds(timer);
        state.PauseTiming();
        total.push_back(elapsed);
        flowing.push_back(elapsed - command);
        flows += book->owner->flows - flowsBefore;
        if (edit == TableEdit::Merge) {
            // Untimed: the merge undone, and the editor handed the table again.
            model->undoManager()->closeAllOpenGroups();
            model->undoManager()->undo();
            book->editor->setModelFocusedSectionHint(
                VXNewTableEditorAdapter::initWithDocumentModelTableRange(
                    model, VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                               VXDocumentPart::mainColumnPart(),
                               VXTextLocationRangeMake(VXTextLocationMakePlain(book->tableStart), uint64_t(kRows)))
                               .get()),
                0);
        }
        state.ResumeTiming();
    }
    const double all = median(total), gridPart = median(grid), packPart = median(packing), flowPart = median(flowing);
    state.counters["median_ms"] = all;
    state.counters["p99_ms"] = percentile99(total);
    state.counters["max_ms"] = *std::max_element(total.begin(), total.end());
    state.counters["grid_ms"] = gridPart;
    state.counters["pack_ms"] = packPart;
    state.counters["flow_ms"] = flowPart;
    state.counters["write_back_ms"] = std::max(0.0, all - gridPart - packPart - flowPart);
    state.counters["flows_per_edit"] = double(flows) / double(std::max<size_t>(1, total.size()));
    state.counters["pages"] = double(model->lastFlowPageCount());
}

// The peer: a character typed before the table, and its flow.
void BM_BookKeystrokeBeforeTable(benchmark::State& state)
{
    std::unique_ptr<BookWithTable> book = openBookWithTable();
    if (!book->error.empty())
        return state.SkipWithError(book->error.c_str());
    std::vector<double> total;
    uint64_t at = book->tableStart - 2;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bookDocumentReplaceText(book->model.get(), pf::makeRange(at++, 0), QStringLiteral("x"));
        total.push_back(milliseconds(timer));
    }
    state.counters["median_ms"] = median(total);
    state.counters["max_ms"] = *std::max_element(total.begin(), total.end());
}

} // namespace

BENCHMARK_CAPTURE(BM_BookTableEdit, insert_row_middle, TableEdit::InsertRow)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BookTableEdit, merge_100x10, TableEdit::Merge)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BookKeystrokeBeforeTable)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
