// The insert-table sheet on the offscreen platform: the entries it offers,
// what it shows and what Insert hands on after the person changed the grid,
// the direction or the entry; Cancel hands on nothing.

#include "palettes/tables/VXInsertTableSheet.h"

#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/table/VXTableTemplate.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "controls/buttons/VXDirectionButton.h"
#include "controls/views/VXParagraphStepper.h"

#include "pf/Array.h"
#include "pf/String.h"
#include "pf/ui/TextField.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only the name and the grid are set; every other value keeps the default that Values gives it.
// Columns come before rows, so sized("Wide", 6, 3) is six columns by three rows.
pf::Ref<VXTableTemplate> sized(const QString& name, int64_t columns, int64_t rows)
{
    VXTableTemplate::Values values;
    values.name = name;
    values.gridSize = VXGridSizeMake(columns, rows);
    return VXTableTemplate::initWithValues(values);
}

// The name serves as the style ID too, and the attributes are those of the default table style, so
// the styles built here differ only in name and templates.
pf::Ref<VXTableStyle> styleOf(const QString& name, std::vector<pf::Ref<VXTableTemplate>> templates)
{
    pf::Ref<pf::MutableArray> all = pf::MutableArray::create();
    for (const auto& each : templates)
        all->addObject(each);
    return VXTableStyle::initWithNameStyleIDAttributesTemplates(name, name, VXTableStyle::defaultTableStyle()->attributes(),
                                                               all.get());
}

class InsertTableSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        VXTarsinLayoutServices::installEngines();
        // Two templates in one style, so entries and styles do not run in step: Small is entry 0
        // and Wide is entry 1, both of Grid.
        grid = styleOf(QStringLiteral("Grid"), {sized(QStringLiteral("Small"), 2, 2), sized(QStringLiteral("Wide"), 6, 3)});
        // This style does hold a template, so its absence from the entries has to come from its
        // name and not from an empty template list.
        separator = styleOf(QStringLiteral("-"), {sized(QStringLiteral("Hidden"), 1, 1)});
        // Its entry is expected as plain "Ledger", without the template's name in brackets. It is
        // entry 2, as the dash style before it takes up no index.
        ledger = styleOf(QStringLiteral("Ledger"), {sized(QStringLiteral("Default"), 4, 4)});
        set = VXStyleSet::initWithName(QStringLiteral("Tables"));
        for (VXTableStyle* style : {grid.get(), separator.get(), ledger.get()})
            set->tableStylesArray()->addStyle(style);
    }
    // The pointer is borrowed from the style's template array, which lives as long as the
    // fixture's reference to the style. The index is not checked here.
    VXTableTemplate* templateOf(VXTableStyle* style, size_t index)
    {
        return pf::as<VXTableTemplate>(style->templates()->objectAtIndex(index));
    }
    // Opens the sheet as the runner does; once it is up, `steps` act and
    // Insert or Cancel is pressed. Answers what Insert gave.
    struct Result {
        // The sheet is gone by the time a test reads these, so the tests only compare the pointers
        // by address with objects they or the fixture still hold.
        bool inserted = false;
        VXTableStyle* style = nullptr;
        VXGridSize size{};
        VXParagraphDirection* direction = nullptr;
        VXTableTemplate* chosen = nullptr;
    };
    // The offer has to come before run(), because it decides what the sheet opens on. The steps
    // run inside run(), with the sheet up, and the answers are read after it returns but before
    // the sheet is destroyed.
    Result run(VXTableStyle* style, VXTableTemplate* shown, VXGridSize size,
               const std::function<void(VXInsertTableSheet&)>& steps, bool insert)
    {
        VXInsertTableSheet sheet(set.get());
        sheet.offerTableStyleTableTemplateDirectionGridSize(style, shown, VXParagraphDirection::leftToRight(), size);
        sheet.didShow = [&](VXInsertTableSheet& s) {
            steps(s);
            insert ? s.insertTable() : s.cancel();
        };
        Result result;
        result.inserted = sheet.run(nullptr);
        result.style = sheet.tableStyle();
        // The grid comes from the effective template, while `chosen` below is the entry itself.
        // With Wide (6 by 3) opened on a grid of 3 by 2, the size is 3 by 2 and the chosen
        // template still says 6 by 3. Without an effective template the size is the zero grid.
        result.size = sheet.effectiveTemplate() ? sheet.effectiveTemplate()->gridSize() : VXGridSize{};
        result.direction = sheet.tableDirection();
        result.chosen = sheet.tableTemplate();
        return result;
    }

    pf::Ref<VXTableStyle> grid, separator, ledger;
    pf::Ref<VXStyleSet> set;
};

} // namespace

TEST_F(InsertTableSheetTest, EachTemplateOfEachStyleIsAnEntryInOrderButAStyleNamedDashOffersNone)
{
    // Nothing is offered to this sheet, so its entries come from the style set alone.
    VXInsertTableSheet sheet(set.get());
    std::vector<QString> names;
    for (const auto& item : sheet.templateItemsArray())
        names.push_back(item->name());
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Grid (Small)"), QStringLiteral("Grid (Wide)"),
                                           QStringLiteral("Ledger")}));
    // Compares the addresses of the two returned references, not their contents, so a list rebuilt
    // in another place would fail even with equal names.
    EXPECT_EQ(&sheet.templateItemsArray(), &sheet.templateItemsArray()) << "made once";
}

TEST_F(InsertTableSheetTest, TheSheetOpensOnTheEntryAndGridGivenAndInsertHandsThemOn)
{
    // The grid offered, 3 by 2, differs from Wide's own 6 by 3, so the fields show which of the
    // two the sheet used.
    Result result = run(grid.get(), templateOf(grid.get(), 1), VXGridSizeMake(3, 2), [&](VXInsertTableSheet& s) {
        EXPECT_EQ(s.templatePicker()->selectedItemIndex(), 1u);
        EXPECT_EQ(s.columnsField()->stringValue(), QStringLiteral("3"));
        EXPECT_EQ(s.rowsField()->stringValue(), QStringLiteral("2"));
        EXPECT_EQ(s.rowsStepper()->doubleValue(), 2.0);
        EXPECT_EQ(s.directionControl()->direction(), VXParagraphDirection::leftToRight());
    }, true);
    // Stops the test here if Insert was not taken, since the values below would then mean nothing.
    ASSERT_TRUE(result.inserted);
    EXPECT_EQ(result.style, grid.get());
    EXPECT_EQ(result.chosen, templateOf(grid.get(), 1));
    EXPECT_TRUE(VXGridSizesEqual(result.size, VXGridSizeMake(3, 2)));
    EXPECT_TRUE(VXGridSizesEqual(templateOf(grid.get(), 1)->gridSize(), VXGridSizeMake(6, 3)))
        << "the style's own template is left as it was";
}

TEST_F(InsertTableSheetTest, RowsColumnsAndDirectionSetTheTableAndAnotherEntryTakesItsOwnGridAgain)
{
    Result typed = run(grid.get(), templateOf(grid.get(), 0), VXGridSizeMake(2, 2), [&](VXInsertTableSheet& s) {
        s.rowsField()->setStringValue(QStringLiteral("5"));
        s.rowsField()->didEndEditing();
        // One step up from the 2 columns offered gives the 3 expected below.
        s.columnsStepper()->step(true);
        s.directionControl()->setDirection(VXParagraphDirection::rightToLeft());
        // Comes after setDirection, so the control already holds right-to-left when this runs.
        s.directionButton();
        EXPECT_EQ(s.columnsField()->stringValue(), QStringLiteral("3"));
        // No rows at all is refused: the fields show the grid again.
        s.rowsField()->setStringValue(QStringLiteral("0"));
        s.rowsField()->didEndEditing();
        // The field goes back to 5, the last count accepted, and not to the 2 the sheet opened on.
        // The refused 0 must not reach the inserted grid either, which stays 3 by 5.
        EXPECT_EQ(s.rowsField()->stringValue(), QStringLiteral("5"));
    }, true);
    EXPECT_TRUE(VXGridSizesEqual(typed.size, VXGridSizeMake(3, 5)));
    EXPECT_EQ(typed.direction, VXParagraphDirection::rightToLeft());

    Result picked = run(grid.get(), templateOf(grid.get(), 0), VXGridSizeMake(2, 2), [&](VXInsertTableSheet& s) {
        // Makes the rows differ from the template's before the entry changes; otherwise there
        // would be no typed value to drop.
        s.rowsAction(7);
        s.templatePicker()->setSelectedItemIndex(2);
        // The test passes the picker's change to the sheet itself, after the new index is set,
        // because the sheet reads the selection from the picker.
        s.selectionChangedForHorizontalPagedPicker(*s.templatePicker());
        EXPECT_EQ(s.rowsField()->stringValue(), QStringLiteral("4"));
    }, true);
    EXPECT_EQ(picked.style, ledger.get());
    EXPECT_TRUE(VXGridSizesEqual(picked.size, VXGridSizeMake(4, 4))) << "the entry's own grid, the typed rows dropped";
}

TEST_F(InsertTableSheetTest, CancelHandsOnNothingAndATemplateOutsideTheSetIsStillInserted)
{
    VXInsertTableSheet sheet(set.get());
    sheet.offerTableStyleTableTemplateDirectionGridSize(grid.get(), templateOf(grid.get(), 0), nullptr, VXGridSizeMake(2, 2));
    sheet.didShow = [](VXInsertTableSheet& s) { s.cancel(); };
    EXPECT_FALSE(sheet.run(nullptr));

    // No style in the set holds this template, so the test's own reference keeps it alive through
    // the run and the comparison after it.
    pf::Ref<VXTableTemplate> outside = sized(QStringLiteral("Loose"), 2, 3);
    Result result = run(grid.get(), outside.get(), VXGridSizeMake(2, 3), [](VXInsertTableSheet& s) {
        EXPECT_EQ(s.templatePicker()->selectedItemIndex(), VXHorizontalPagedPicker::NotFound);
        EXPECT_EQ(s.templatePicker()->visiblePageIndex(), 0u) << "the first page stays in view";
    }, true);
    ASSERT_TRUE(result.inserted);
    // The very object offered comes back, although the picker has no entry for it.
    EXPECT_EQ(result.chosen, outside.get());
    EXPECT_TRUE(VXGridSizesEqual(result.size, VXGridSizeMake(2, 3)));
}
