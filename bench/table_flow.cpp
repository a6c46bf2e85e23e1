// Flowing a long table into A4 pages: 2,000 rows of two cells, one header
// row repeated on every page, each row a line of the table. Beside it, in
// the same run, the same words set as 2,000 plain lines at the same pitch,
// so the cost of laying every cell out in its own frame shows against
// plain line setting. Also the reflow after one cell in the middle is
// edited: the rows before and after come back from the line cache.
// Rows (or lines) per second.

#include "preview/startup/VXPreviewStartUp.h"
#include "layout/testing/TableFlowTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint64_t kRows = 2000;

structurestest::TextModelEditDelegate& editDelegate()
{
    static structurestest::TextModelEditDelegate delegate;
    return delegate;
}

void startUp()
{
    static bool started = [] {
        VXPreviewStartUp();
        VXEditGlobalDelegateManager::setDelegate(&editDelegate());
        return true;
    }();
    (void)started;
}

pf::Ref<pf::MutableAttributedString> plainLines()
{
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("Before\r"), tableflowtest::bodyAttributes()).get());
    auto attributes = tableflowtest::bodyAttributes();
    QString lines;
    for (uint64_t row = 0; row < kRows; ++row)
        lines += tableflowtest::cellName(row, 0) + QChar(u' ') + tableflowtest::cellName(row, 1) + QChar(u'\r');
    text->appendAttributedString(pf::AttributedString::create(lines, attributes).get());
    return text;
}

void BM_FlowTable(benchmark::State& state)
{
    startUp();
    auto text = tableflowtest::makeTextWithTable({.rows = kRows, .headerRows = 1});
    uint64_t pages = 0;
    for (auto _ : state) {
        tableflowtest::TableFlowRun run;
        pages = run.flow(text.get())->count();
    }
    state.counters["pages"] = double(pages);
    state.SetItemsProcessed(int64_t(state.iterations() * kRows));
}
BENCHMARK(BM_FlowTable)->Unit(benchmark::kMillisecond);

void BM_FlowPlainLinesPeer(benchmark::State& state)
{
    startUp();
    auto text = plainLines();
    uint64_t pages = 0;
    for (auto _ : state) {
        tableflowtest::TableFlowRun run;
        pages = run.flow(text.get())->count();
    }
    state.counters["pages"] = double(pages);
    state.SetItemsProcessed(int64_t(state.iterations() * kRows));
}
BENCHMARK(BM_FlowPlainLinesPeer)->Unit(benchmark::kMillisecond);

void BM_ReflowTableAfterOneCellEdit(benchmark::State& state)
{
    startUp();
    const tableflowtest::TableSpec spec{.rows = kRows, .headerRows = 1};
    auto text = tableflowtest::makeTextWithTable(spec);
    // Row 1,000 with other words in its first cell.
    const uint64_t at = 7 + kRows / 2;
    auto* group = dynamic_cast<VXNewTableRowGroup*>(text->attributeAtIndex(kInlineTableRowGroupKey, at, nullptr));
    auto cells = pf::MutableArray::create();
    cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
        VXGridRectMake(0, 0, 1, 1), tableflowtest::cellTextOfLines(QStringLiteral("edited"), 1).get(), nullptr));
    cells->addObject(pf::Ref<pf::Object>(group->cellAtIndex(1)));
    auto changed = VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
        pf::Ref<VXNewTableDefinition>(group->tableDefinition()),
        pf::Ref<VXNewTableHorizontalMetrics>(group->horizontalMetrics()), group->rowHeights(), cells.get(),
        group->rowOffset(), group->tableRowCount());
    auto edited = text->mutableCopy();
    edited->replaceCharactersInRangeWithAttributedString(
        pf::Range{at, 1}, VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
                              {changed}, tableflowtest::bodyAttributes().get())
                              .get());
    for (auto _ : state) {
        state.PauseTiming();
        tableflowtest::TableFlowRun run;
        run.flow(text.get());
        state.ResumeTiming();
        run.flow(edited.get(), VXTextModelDemageMake(at, at + 1, 0, false));
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kRows));
}
BENCHMARK(BM_ReflowTableAfterOneCellEdit)->Unit(benchmark::kMillisecond);

} // namespace
