// Table formulas: the evaluator's operator order and its errors, the numbers
// cells give, and whole tables worked out by hand (sums, averages, products,
// deviations, ranges of rows and columns, subtotals, header rows, right to
// left, the user's locale and the C locale).

#include "structures/testing/TableTestSupport.h"

#include "structures/tables/VXTableFormulaEvaluator.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <cmath>

using namespace tabletest;

namespace {

// Values are compared exactly with EXPECT_EQ, so an entry must be the very double the evaluator
// yields. That is why 0.1 is listed as double(0.1f).
struct FormulaCase {
    const char* code;
    double value;
};

// Solves a code against a table getter that gives these numbers for every range.
pf::Ref<VXTableFormula> solvedFormula(const QString& code, std::vector<double> numbers = {})
{
    // The getter ignores its three arguments, so every range in the code receives the same list
    // whatever function parameter it names. The list is captured by value and stays valid inside
    // the block.
    auto formula = VXTableFormula::tableFormulatWithCode(code);
    formula->solveWithValueGetterBlock([numbers](bool, int32_t, bool) { return numbers; });
    return formula;
}

// A cell text holding a formula of the code.
CellSpecification formulaCell(VXGridRect r, const QString& code, const QString& before = QString())
{
    return {r, QString(), formulaText(VXTableFormula::tableFormulatWithCode(code), before)};
}

// A cell without a formula gives NaN. NaN equals no number, itself included, so a wrong group or
// cell index makes a comparison fail instead of passing as 0.
double formulaValue(const VXTableRowGroupArray& table, size_t group, size_t cell)
{
    VXTableFormula* formula = formulaOf(cellOf(table, group, cell));
    return formula ? formula->value() : std::nan("");
}

// False means either that the formula worked or that the cell holds no formula. Use it to expect a
// failure, not to prove success.
bool formulaFailed(const VXTableRowGroupArray& table, size_t group, size_t cell)
{
    VXTableFormula* formula = formulaOf(cellOf(table, group, cell));
    return formula && formula->errorFlag();
}

// A cell without a formula gives a null string, which differs from the "!" of a failed formula.
QString shownFormula(const VXTableRowGroupArray& table, size_t group, size_t cell)
{
    VXTableFormula* formula = formulaOf(cellOf(table, group, cell));
    return formula ? formula->renderedValue() : QString();
}

// One row group per row, each row's cells one column wide.
VXTableRowGroupArray formulaRows(const pf::Ref<VXNewTableDefinition>& definition, std::vector<std::vector<CellSpecification>> rows)
{
    // Each row becomes its own group of height 20, so in these tables the group index is the row
    // number and the cell index is the column number.
    std::vector<GroupSpecification> groups;
    size_t columns = 0;
    for (auto& row : rows) {
        // The rectangles given by the callers are overwritten here. The y origin stays 0 because a
        // group counts its rows from its own top. This must happen before the row is copied into
        // its group.
        for (size_t x = 0; x < row.size(); ++x)
            row[x].rect = rect(int64_t(x), 0, 1, 1);
        // The longest row decides the column count, so shorter rows leave their last columns
        // without cells.
        columns = std::max(columns, row.size());
        groups.push_back({{20}, row});
    }
    return makeTable(definition, std::vector<double>(columns, 40), groups);
}

// The rectangle is a placeholder that formulaRows replaces with the cell's real column.
CellSpecification textCellSpec(const char* t)
{
    return {rect(0, 0, 1, 1), QString::fromUtf8(t)};
}

CellSpecification formulaCellSpec(const char* code)
{
    return formulaCell(rect(0, 0, 1, 1), QString::fromUtf8(code));
}

// With false the formulas of the given row groups are solved in place, which is why the tests can
// read the results from the same table afterwards.
void evaluateTableFormulas(const VXTableRowGroupArray& table)
{
    VXNewTableRowGroup::evaluateFormulasWithRowGroupArrayModifyACopy(table, false);
}

} // namespace

TEST(TableFormulaCode, OperatorOrderAndNumbers)
{
    // Powers group from the left: 2^3^2 is (2^3)^2 = 64, not 2^9 = 512. A sign binds tighter than
    // the power, so -2^2 is (-2)^2 = 4. Repeated signs do not cancel: --5 stays -5. A space inside
    // a number is skipped, and letters after it are ignored.
    const FormulaCase cases[] = {
        {"1+2*3", 7},   {"(1+2)*3", 9},     {"-(2+3)", -5},  {"2^3^2", 64}, {"10/4", 2.5}, {"8-2-3", 3},
        {"2*3/6", 1},   {"1 +2", 3},        {"--5", -5},     {"-+5", 5},    {"1 000+1", 1001},
        {"12abc", 12},  {"((((7))))", 7},   {"2*-3", -6},    {"0.5*4", 2},  {".5+.5", 1},
        {"1)+5", 1},    // the outermost level ends at its closing parenthesis
        {"0.1", double(0.1f)}, {"-2^2", 4},
    };
    for (const auto& c : cases) {
        auto f = solvedFormula(QString::fromLatin1(c.code));
        EXPECT_FALSE(f->errorFlag()) << c.code;
        EXPECT_EQ(f->value(), c.value) << c.code;
    }
    // A null string is replaced by the code "0" when the formula is made, so it solves to 0
    // without special treatment later.
    EXPECT_EQ(VXTableFormula::tableFormulatWithCode(QString())->code(), QStringLiteral("0"));
    EXPECT_EQ(solvedFormula(QString())->value(), 0);
    EXPECT_EQ(VXTableFormula::tableFormulaWithFunctionParameter(VXTableFormulaFunctionSum, VXTableFormulaParameterColumnAll)->code(),
              QStringLiteral("SUM(col_all)"));
}

TEST(TableFormulaCode, MalformedCodeFailsWithTheErrorValue)
{
    // Close neighbours of valid code matter here: "1 + 2" fails although "1 +2" is accepted above,
    // because the space follows the operator. Function names are case sensitive, and the parameter
    // must be a known one spelled in full.
    const char* malformed[] = {
        "1+",  "()",   "1..2", "1.",     "1 + 2", "(1+2",  "1+(2", "1*/2", "SUM(col_all",
        "#",   "1a.", "sum(col_all)", "SUM(col)", "SUM(col_all_x)", "SUM(cell_all)", "SUM(col_some)",
        "MEDIAN(col_all)", "SUM(col all)", "SUM(col_1)",
    };
    for (const char* code : malformed) {
        // The getter has two numbers to give, so a failure comes from the code and not from an
        // empty range.
        auto f = solvedFormula(QString::fromUtf8(code), {1, 2});
        // A failed formula shows its state in three places that must agree: the flag, a value of 0
        // and the text "!".
        EXPECT_TRUE(f->errorFlag()) << code;
        EXPECT_EQ(f->value(), 0) << code;
        EXPECT_EQ(f->renderedValue(), QStringLiteral("!")) << code;
    }
    // An empty code fails; only a missing one stands for "0".
    EXPECT_TRUE(solvedFormula(QStringLiteral(""))->errorFlag());
    // The syntax check looks at the form and not at the function's name: FOO(row_all) passes it,
    // while MEDIAN(col_all) above fails when solved. A true result therefore does not promise that
    // solving works.
    EXPECT_TRUE(VXTableFormula::checkTableFormulaCodeSyntax(QStringLiteral("FOO(row_all)")));
    EXPECT_FALSE(VXTableFormula::checkTableFormulaCodeSyntax(QStringLiteral("SUM(col)")));
    EXPECT_TRUE(VXTableFormula::checkTableFormulaCodeSyntax(QStringLiteral("SUM(col_all)*2+1")));
}

TEST(TableFormulaCode, ValuesThatAreNoNumbersAreErrors)
{
    // A division by zero, the deviation of one number, an overflow.
    for (const char* code : {"1/0", "0/0", "STDEV(col_all)", "10^400", "1000000000000000000000000000000000000000"}) {
        // With the single number 5 the deviation divides by 1 - 1 = 0. 10^400 lies beyond the
        // largest double, about 1.8e308. The long literal would fit a double but not a float,
        // whose largest value is about 3.4e38.
        auto f = solvedFormula(QString::fromLatin1(code), {5});
        EXPECT_TRUE(f->errorFlag()) << code;
        EXPECT_EQ(f->value(), 0) << code;
    }
}

TEST(TableFormulaCode, BoundsOfHostileCodeAreErrorsNotCrashes)
{
    EXPECT_TRUE(solvedFormula(QString(300, QLatin1Char('9')))->errorFlag());   // number text of 300 characters
    // This text has 2 + 197 + 1 = 200 characters and is still accepted. Its value is far too small
    // for a float, yet that is no error.
    EXPECT_FALSE(solvedFormula(QStringLiteral("0.") + QString(197, QLatin1Char('0')) + QStringLiteral("1"))->errorFlag());
    // The name of a function is bounded as well as the text of a number.
    EXPECT_TRUE(solvedFormula(QString(300, QLatin1Char('A')) + QStringLiteral("(col_all)"))->errorFlag());

    // The parentheses are balanced, so the failure comes from the depth alone. The next check
    // repeats the depth without any closing parenthesis.
    const QString deep = QString(10000, QLatin1Char('(')) + QStringLiteral("1") + QString(10000, QLatin1Char(')'));
    EXPECT_TRUE(solvedFormula(deep)->errorFlag());
    EXPECT_TRUE(solvedFormula(QString(10000, QLatin1Char('(')))->errorFlag());
    // Nesting exactly as deep as the maximum must still work, which pins the limit from its
    // permitted side.
    const QString allowed = QString(VXTableFormulaMaximumNesting, QLatin1Char('(')) + QStringLiteral("1") +
                            QString(VXTableFormulaMaximumNesting, QLatin1Char(')'));
    EXPECT_EQ(solvedFormula(allowed)->value(), 1);

    // One number and 200 pairs of operator and number make 1 + 2*200 = 401 components in a single
    // level.
    QString many = QStringLiteral("1");
    for (int i = 0; i < 200; ++i)
        many += QStringLiteral("+1");
    EXPECT_TRUE(solvedFormula(many)->errorFlag());   // 401 components: past one level's list
    // The first 199 characters hold 100 ones and 99 plus signs, so each parenthesis is worth 100
    // and has 199 components. The two together exceed what one level took above, which shows that
    // the bound counts per level.
    EXPECT_EQ(solvedFormula(QStringLiteral("(") + many.left(199) + QStringLiteral(")+(") + many.left(199) + QStringLiteral(")"))->value(),
              200);   // as many in two levels
    // 128 numbers and 127 operators give 255 components, all in the outermost level.
    QString fits = QStringLiteral("1");
    for (int i = 0; i < 127; ++i)
        fits += QStringLiteral("+1");
    EXPECT_EQ(solvedFormula(fits)->value(), 128);   // 255 components
}

TEST(TableFormulaCode, FunctionsOverTheirNumbers)
{
    // Eight numbers with sum 40 and mean 5. The squared deviations are 9+1+1+1+0+0+4+16 = 32, and
    // STDEV divides by 7, one less than the count.
    const std::vector<double> numbers = {2, 4, 4, 4, 5, 5, 7, 9};
    EXPECT_EQ(solvedFormula("SUM(col_all)", numbers)->value(), 40);
    EXPECT_EQ(solvedFormula("AVERAGE(row_plain)", numbers)->value(), 5);
    EXPECT_EQ(solvedFormula("PRODUCT(col_form)", numbers)->value(), 2.0 * 4 * 4 * 4 * 5 * 5 * 7 * 9);
    EXPECT_DOUBLE_EQ(solvedFormula("STDEV(col_segment)", numbers)->value(), std::sqrt(32.0 / 7));
    // Both calls get the same list: 40*2 - 5 = 75.
    EXPECT_EQ(solvedFormula("SUM(col_all)*2-AVERAGE(col_all)", numbers)->value(), 75);
    // Without numbers any function is 0, without error.
    EXPECT_EQ(solvedFormula("AVERAGE(col_all)")->value(), 0);
    EXPECT_FALSE(solvedFormula("AVERAGE(col_all)")->errorFlag());
}

TEST(TableFormulaCode, CellTextsGiveTheirFirstNumberOrFormula)
{
    // The locale is fixed because the comma in "1,234.5" is read as a group separator under US
    // English and would mean something else elsewhere.
    DefaultLocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        const char* text;
        // An empty optional means that the text gives no number, which is not the same as giving
        // 0: averages and products would differ.
        std::optional<double> plain;
    };
    // The full stop after "Total: 12." is not part of the number, but "1.2.3" is rejected as a
    // whole instead of yielding 1.2. The two escaped characters are the Arabic-Indic digits three
    // and four.
    const Case cases[] = {
        {"3", 3},         {"x", std::nullopt}, {"-2", -2},       {"about 12 apples", 12}, {"1,234.5 kg", 1234.5},
        {"Total: 12.", 12}, {"", std::nullopt}, {"\u0663\u0664", 34}, {"-123456789", -123456789},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> got =
            evaluateForTableFormulaWithValueType(cellText(QString::fromUtf8(c.text)).get(), VXTableFormulaValueTypePlain);
        EXPECT_EQ(got, c.plain) << c.text;
    }
    // A formula's value stands for the cell; type 1 reads the written number
    // instead, type 2 nothing else.
    auto f = VXTableFormula::tableFormulatWithCode(QStringLiteral("5"));
    // The value is set by hand and the formula is not solved, so the three possible sources stay
    // distinct: 42 is the stored value, 5 the code and 7 the written text.
    f->setValue(42);
    auto withFormula = formulaText(f, QStringLiteral("7 "));
    EXPECT_EQ(evaluateForTableFormulaWithValueType(withFormula.get(), VXTableFormulaValueTypeAll), 42);
    EXPECT_EQ(evaluateForTableFormulaWithValueType(withFormula.get(), VXTableFormulaValueTypeFormula), 42);
    EXPECT_EQ(evaluateForTableFormulaWithValueType(withFormula.get(), VXTableFormulaValueTypePlain), 7);
    // Asking for formula results alone skips a cell that holds just a written number.
    EXPECT_EQ(evaluateForTableFormulaWithValueType(cellText("7").get(), VXTableFormulaValueTypeFormula), std::nullopt);
}

TEST(TableFormulaText, FormulasAreFoundAndCopiedRunByRun)
{
    auto first = VXTableFormula::tableFormulatWithCode(QStringLiteral("1"));
    auto second = VXTableFormula::tableFormulatWithCode(QStringLiteral("1"));
    auto text = pf::MutableAttributedString::create(QStringLiteral("a"));
    text->appendAttributedString(first->modelString(nullptr).get());
    text->appendAttributedString(second->modelString(nullptr).get());   // equal code, still its own run
    // This formula character carries no formula attribute. The count of two below shows that the
    // attribute decides, not the character.
    text->appendAttributedString(pf::AttributedString::create(QString(QChar(VXTableFormulaCharacter)) + eotString()).get());
    EXPECT_TRUE(containsTableFormulas(text.get()));
    pf::Ref<pf::Array> found = collectTableFormulas(text.get());
    ASSERT_TRUE(found);
    ASSERT_EQ(found->count(), 2u);
    // These are pointer comparisons: collecting hands out the formulas themselves, in text order.
    EXPECT_EQ(found->objectAtIndex(0), first.get());
    EXPECT_EQ(found->objectAtIndex(1), second.get());

    // Copying also changes the text: its runs now refer to the copies, so later edits of them do
    // not reach the first two formulas.
    pf::Ref<pf::Array> copies = collectAndCopyTableFormulas(text.get());
    ASSERT_EQ(copies->count(), 2u);
    EXPECT_NE(copies->objectAtIndex(0), first.get());
    EXPECT_EQ(text->attributeAtIndex(xml_table_formula, 1, nullptr), copies->objectAtIndex(0));
    // The first run starts at index 1. With two runs of equal length, index 150 falls into the
    // second one if each has 75 to 149 characters. A longer or shorter model string would move it
    // elsewhere.
    EXPECT_EQ(text->attributeAtIndex(xml_table_formula, 150, nullptr), copies->objectAtIndex(1));
    // A text without formulas gives null and not an empty array, so callers must test the result
    // before counting.
    EXPECT_EQ(collectTableFormulas(cellText("none").get()), nullptr);
}

TEST(TableFormulaText, FormulasRoundTripWithTheirShownText)
{
    auto f = VXTableFormula::tableFormulatWithCode(QStringLiteral("SUM(col_all)"));
    f->setValue(12.5);
    // The shown text comes from the shared formatter, so setting a value is enough to change it.
    EXPECT_EQ(f->renderedValue(), VXTableFormula::commonFormulaFormatter().stringFromNumber(12.5));
    auto read = pf::dynamicCast<VXTableFormula>(tableRoundTrip(f, VXTableFormula::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->code(), f->code());
    EXPECT_EQ(read->placeholderString(), f->placeholderString());
    EXPECT_EQ(read->value(), 0);   // values are worked out again, not read
    // The contents are compared with this method because isEqual, checked next, tells two formulas
    // of the same code apart.
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(f.get(), false));
    EXPECT_FALSE(read->isEqual(f.get()));   // runs of equal codes stay apart
}

TEST_F(TableStyleTest, ColumnsAndRowsWorkedOutByHand)
{
    DefaultLocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    // One header row. The header's own formula sums only header cells above
    // it (none); body formulas start below the header.
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle(), 1, 0, 1);
    // Rows 0 to 5 and columns 0 to 3 are also the group and cell indices used below. Each formula
    // cell's range stops short of the cell itself.
    auto table = formulaRows(definition, {
        {textCellSpec("Item"), textCellSpec("10"), textCellSpec("2.5"), formulaCellSpec("SUM(row_all)")},
        {textCellSpec("apples"), textCellSpec("3"), textCellSpec("x"), formulaCellSpec("SUM(row_all)")},
        {textCellSpec("pears"), textCellSpec("-2"), textCellSpec(""), formulaCellSpec("SUM(row_plain)")},
        {textCellSpec("plums"), textCellSpec("4"), textCellSpec("1.5"), formulaCellSpec("PRODUCT(row_all)")},
        {textCellSpec("sum"), formulaCellSpec("SUM(col_all)"), formulaCellSpec("SUM(col_all)"), formulaCellSpec("SUM(col_form)")},
        {textCellSpec("mean"), formulaCellSpec("AVERAGE(col_plain)"), formulaCellSpec("AVERAGE(col_plain)"), formulaCellSpec("STDEV(col_form)")},
    });
    evaluateTableFormulas(table);
    // Header row: the leading column is apart, so the row sum starts at column 1.
    EXPECT_EQ(formulaValue(table, 0, 3), 12.5);
    // "x" gives no number, so the row sum is 3 alone.
    EXPECT_EQ(formulaValue(table, 1, 3), 3);
    EXPECT_EQ(formulaValue(table, 2, 3), -2);
    // The product takes 4 * 1.5. The label in column 0 adds no factor.
    EXPECT_EQ(formulaValue(table, 3, 3), 6);
    // Columns skip the header row: 3 − 2 + 4 = 5; 1.5; the row results.
    EXPECT_EQ(formulaValue(table, 4, 1), 5);
    EXPECT_EQ(formulaValue(table, 4, 2), 1.5);
    // The header's own result of 12.5 is left out, although it stands in the same column.
    EXPECT_EQ(formulaValue(table, 4, 3), 3 - 2 + 6);
    // Plain numbers only: the sums above are not counted; "x" and "" give none.
    EXPECT_DOUBLE_EQ(formulaValue(table, 5, 1), 5.0 / 3);
    // The average divides by the numbers found, not by the cells: 1.5 / 1, because "x" and the
    // empty text do not count.
    EXPECT_EQ(formulaValue(table, 5, 2), 1.5);
    // The formula results 3, −2, 6, 7 of column 3.
    // Mean 3.5; squared deviations 0.25 + 30.25 + 6.25 + 12.25 = 49.
    EXPECT_DOUBLE_EQ(formulaValue(table, 5, 3), std::sqrt(49.0 / 3));
    // The formatter drops needless decimals, so 7 has none, and it rounds 5/3 to three of them.
    EXPECT_EQ(shownFormula(table, 4, 3), QStringLiteral("7"));
    EXPECT_EQ(shownFormula(table, 5, 1), QStringLiteral("1.667"));
}

TEST_F(TableStyleTest, SubtotalsSumTheirSegment)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    auto table = formulaRows(definition, {
        {textCellSpec("1")}, {textCellSpec("2")}, {formulaCellSpec("SUM(col_segment)")}, {textCellSpec("4")}, {textCellSpec("5")}, {formulaCellSpec("SUM(col_segment)")},
        {formulaCellSpec("SUM(col_form)")}, {formulaCellSpec("SUM(col_all)")},
    });
    evaluateTableFormulas(table);
    // A segment ends at the previous formula of the column. The first subtotal is 1 + 2 = 3, and
    // the second begins after it with 4 + 5 = 9.
    EXPECT_EQ(formulaValue(table, 2, 0), 3);
    EXPECT_EQ(formulaValue(table, 5, 0), 9);
    // The range of formulas takes the two subtotals, 3 + 9, and passes over the plain numbers.
    EXPECT_EQ(formulaValue(table, 6, 0), 12);
    // Everything above: the numbers, both subtotals and the grand total.
    EXPECT_EQ(formulaValue(table, 7, 0), 1 + 2 + 3 + 4 + 5 + 9 + 12);
}

TEST_F(TableStyleTest, FormulasReadEachOtherInScanOrderWithoutCycles)
{
    // Every formula sums everything above it, formulas included: each sees
    // the fresh results of those before it and never itself.
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    // Solving runs row by row from the leading edge, so a formula finds finished results above it
    // and before it in its row.
    auto table = formulaRows(definition, {{textCellSpec("1"), formulaCellSpec("SUM(row_all)")},
                                     {formulaCellSpec("SUM(col_all)"), formulaCellSpec("SUM(col_all)+SUM(row_all)")},
                                     {formulaCellSpec("SUM(col_all)"), formulaCellSpec("SUM(col_all)")}});
    evaluateTableFormulas(table);
    EXPECT_EQ(formulaValue(table, 0, 1), 1);
    EXPECT_EQ(formulaValue(table, 1, 0), 1);
    EXPECT_EQ(formulaValue(table, 1, 1), 1 + 1);
    EXPECT_EQ(formulaValue(table, 2, 0), 2);
    // Column 1 holds 1 and then 2 above this cell, which makes 3.
    EXPECT_EQ(formulaValue(table, 2, 1), 3);
    // Solving again gives the same values.
    evaluateTableFormulas(table);
    // The second pass must not add to old results. A sum that read its own earlier value would
    // grow here.
    EXPECT_EQ(formulaValue(table, 2, 1), 3);

    // A failing formula counts as 0 for those below it, which still work.
    auto failing = formulaRows(definition, {{textCellSpec("4")}, {formulaCellSpec("1/0")}, {formulaCellSpec("SUM(col_all)")}});
    evaluateTableFormulas(failing);
    EXPECT_TRUE(formulaFailed(failing, 1, 0));
    EXPECT_EQ(shownFormula(failing, 1, 0), QStringLiteral("!"));
    EXPECT_EQ(formulaValue(failing, 2, 0), 4);
}

TEST_F(TableStyleTest, SpanningCellsAndRightToLeftTables)
{
    // Grid columns count from the leading edge: a right-to-left table sums
    // the same cells. A cell spanning two columns counts once in a row.
    for (VXParagraphDirection* direction : {VXParagraphDirection::leftToRight(), VXParagraphDirection::rightToLeft()}) {
        auto definition = makeDefinition(VXTableStyle::defaultTableStyle(), 0, 0, 0, 0, direction);
        // The second index passed to formulaValue counts cells, not grid columns. In the first
        // group, cell 1 stands in column 2 because cell 0 covers columns 0 and 1. Its text is 10
        // in Arabic-Indic digits.
        auto table = makeTable(definition, {40, 40, 40},
                               {{{20}, {{rect(0, 0, 2, 1), "\u0661\u0660"}, formulaCell(rect(2, 0, 1, 1), "SUM(row_all)")}},
                                {{20}, {{rect(0, 0, 1, 1), "5"}, {rect(1, 0, 1, 1), "6"}, formulaCell(rect(2, 0, 1, 1), "SUM(row_all)")}},
                                {{20}, {formulaCell(rect(0, 0, 1, 1), "SUM(col_all)"), formulaCell(rect(1, 0, 1, 1), "SUM(col_all)"),
                                        formulaCell(rect(2, 0, 1, 1), "SUM(col_all)")}}});
        evaluateTableFormulas(table);
        EXPECT_EQ(formulaValue(table, 0, 1), 10);
        EXPECT_EQ(formulaValue(table, 1, 2), 11);
        // Column 0 gives 10 + 5.
        EXPECT_EQ(formulaValue(table, 2, 0), 15);
        EXPECT_EQ(formulaValue(table, 2, 1), 16);   // the spanning cell stands in column 1 too
        // Column 2 adds the two row results, 10 + 11.
        EXPECT_EQ(formulaValue(table, 2, 2), 21);
    }
}

TEST_F(TableStyleTest, NumbersFollowTheUsersLocale)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    {
        DefaultLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        // Under the German locale the point groups digits and the comma marks decimals, so the
        // cells read 1234.5, 2000 and 0.25.
        auto table = formulaRows(definition, {{textCellSpec("1.234,5")}, {textCellSpec("2.000")}, {textCellSpec("0,25")}, {formulaCellSpec("SUM(col_all)")},
                                         {formulaCellSpec("10/3")}});
        evaluateTableFormulas(table);
        EXPECT_EQ(formulaValue(table, 3, 0), 3234.75);
        // The result is written with the same locale as the cells were read, including the group
        // separator.
        EXPECT_EQ(shownFormula(table, 3, 0), QStringLiteral("3.234,75"));
        EXPECT_EQ(shownFormula(table, 4, 0), QStringLiteral("3,333"));
    }
    {
        DefaultLocaleScope c(QLocale::c());
        auto table = formulaRows(definition, {{textCellSpec("1234.5")}, {textCellSpec("2000")}, {formulaCellSpec("SUM(col_all)")}, {formulaCellSpec("2/3")}});
        evaluateTableFormulas(table);
        EXPECT_EQ(formulaValue(table, 2, 0), 3234.5);
        // The C locale groups no digits, neither in the cells nor in the result.
        EXPECT_EQ(shownFormula(table, 2, 0), QStringLiteral("3234.5"));
        EXPECT_EQ(shownFormula(table, 3, 0), QStringLiteral("0.667"));
    }
    {
        DefaultLocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        auto table = formulaRows(definition, {{textCellSpec("1,234.5")}, {textCellSpec("2,000")}, {formulaCellSpec("SUM(col_all)")}, {formulaCellSpec("-1/8")}});
        evaluateTableFormulas(table);
        EXPECT_EQ(shownFormula(table, 2, 0), QStringLiteral("3,234.5"));
        EXPECT_EQ(shownFormula(table, 3, 0), QStringLiteral("-0.125"));
    }
    // Formula code always takes "." whatever the locale of the C library.
    EXPECT_EQ(solvedFormula("2.5*2")->value(), 5);
}

TEST_F(TableStyleTest, ResolvingMakesNewRowGroupsAndLeavesTheOldOnesAlone)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    auto table = formulaRows(definition, {{textCellSpec("2")}, {textCellSpec("3")}, {formulaCellSpec("PRODUCT(col_all)")}});
    // The pointer is taken before resolving so that the old formula can be compared with the new
    // one afterwards.
    VXTableFormula* original = formulaOf(cellOf(table, 2, 0));
    VXTableRowGroupArray resolved = VXNewTableRowGroup::tableRowGroupsByCheckingAndResolvingFormulas(table);
    ASSERT_EQ(resolved.size(), 3u);
    EXPECT_TRUE(resolved[0]->tableDefinition()->containsFormulas());
    // The resolved groups share one new definition that is marked as containing formulas. The
    // given definition is left as it was, since other tables may use it.
    EXPECT_EQ(resolved[0]->tableDefinition(), resolved[2]->tableDefinition());
    EXPECT_NE(resolved[0]->tableDefinition(), definition.get());
    EXPECT_EQ(formulaValue(resolved, 2, 0), 6);
    EXPECT_EQ(original->value(), 0);   // the given row groups keep theirs
    EXPECT_NE(formulaOf(cellOf(resolved, 2, 0)), original);

    // Without any formula the mark stays off, so the flag can be relied on to tell the two kinds
    // of table apart.
    auto plain = formulaRows(definition, {{textCellSpec("2")}});
    EXPECT_FALSE(VXNewTableRowGroup::tableRowGroupsByCheckingAndResolvingFormulas(plain)[0]->tableDefinition()->containsFormulas());
}

TEST_F(TableStyleTest, NegativeCellNumbersKeepTheirPrecision)
{
    DefaultLocaleScope c(QLocale::c());
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    // A float would turn 123456789 into 123456792. If just the negative number lost precision this
    // way, the sum would be -3 instead of 0.
    auto table = formulaRows(definition, {{textCellSpec("123456789")}, {textCellSpec("-123456789")}, {formulaCellSpec("SUM(col_all)")}});
    evaluateTableFormulas(table);
    EXPECT_EQ(formulaValue(table, 2, 0), 0);
}
