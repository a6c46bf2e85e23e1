// Evaluating every formula of an n × n table whose first column holds
// numbers and whose every other cell sums its row's previous cells
// (SUM(row_all)), one row group per row, as documents hold tables:
// - in place, as the table reader does after reading a table;
// - on copies of the row groups, as edits of a table do.
// The work grows as n³ (each of n² formulas reads up to n cells).

#include "structures/tables/VXNewTableRowGroup.h"
#include "foundation/strings/VXStringAdditions.h"
#include "structures/tables/VXTableFormula.h"
#include "structures/tables/VXTableValues.h"

#include <benchmark/benchmark.h>

namespace {

VXTableRowGroupArray rowSumTable(int64_t n)
{
    auto definition = VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
        nullptr, VXParagraphDirection::leftToRight(), 0, 0, 0, 0, VXNewTableRepeatingHeaderMode::none());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(std::vector<double>(size_t(n), 30)).get(), 0, 0, 0);
    VXTableRowGroupArray table;
    for (int64_t y = 0; y < n; ++y) {
        auto cells = pf::MutableArray::create();
        for (int64_t x = 0; x < n; ++x) {
            pf::Ref<pf::AttributedString> text;
            if (x == 0) {
                text = pf::AttributedString::create(QString::number(y + 1) + eotString());
            } else {
                auto withFormula = pf::MutableAttributedString::create();
                withFormula->appendAttributedString(VXTableFormula::tableFormulatWithCode(QStringLiteral("SUM(row_all)"))->modelString(nullptr).get());
                withFormula->appendAttributedString(pf::AttributedString::create(eotString()).get());
                text = withFormula;
            }
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(VXGridRectMake(x, 0, 1, 1), text.get(), nullptr));
        }
        table.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({20}).get(), cells.get(), uint64_t(y), uint64_t(n)));
    }
    return table;
}

// The last cell of the last row: its row's number doubled n − 2 times.
double lastRowSum(const VXTableRowGroupArray& table)
{
    VXNewTableCell* cell = table.back()->cellAtIndex(table.back()->cellCount() - 1);
    pf::Ref<pf::Array> formulas = collectTableFormulas(cell->contents());
    return formulas ? pf::as<VXTableFormula>(formulas->firstObject())->value() : 0;
}

void EvaluateRowSumsInPlace(benchmark::State& state)
{
    const int64_t n = state.range(0);
    VXTableRowGroupArray table = rowSumTable(n);
    for (auto _ : state)
        VXNewTableRowGroup::evaluateFormulasWithRowGroupArrayModifyACopy(table, false);
    state.counters["formulas"] = double(n * (n - 1));
    state.counters["last"] = lastRowSum(table);
    state.SetItemsProcessed(state.iterations() * n * (n - 1));
}

void ResolveRowSumsOnCopies(benchmark::State& state)
{
    const int64_t n = state.range(0);
    VXTableRowGroupArray table = rowSumTable(n);
    VXTableRowGroupArray resolved;
    for (auto _ : state) {
        resolved = VXNewTableRowGroup::tableRowGroupsByCheckingAndResolvingFormulas(table);
        benchmark::DoNotOptimize(resolved.data());
    }
    state.counters["last"] = lastRowSum(resolved);
    state.SetItemsProcessed(state.iterations() * n * (n - 1));
}

} // namespace

BENCHMARK(EvaluateRowSumsInPlace)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(ResolveRowSumsOnCopies)->Arg(100)->Unit(benchmark::kMillisecond);
