// The table style editor on the offscreen platform: which part of a
// template each cell type covers and what the editor does when the
// template lacks it, the editor's controls writing the chosen type's
// attributes into its copy and into the style only on Save, the sample's
// clicks choosing a cell's type, the templates, and a locked set.

#include "window/styles/VXTableStyleEditor.h"
#include "window/styles/VXTableStyleManager.h"
#include "window/styles/VXTableStyleRegions.h"
#include "window/styles/VXTableStyleSampleView.h"

#include "controls/images/VXControlImage.h"
#include "controls/views/VXAppearanceImageView.h"
#include "palettes/selectors/VXTableStyleBorderTypeSelector.h"
#include "palettes/tables/VXTableFormulaEditPopover.h"
#include "palettes/tables/VXTablePalette.h"
#include "structures/tables/VXTableFormula.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "table-editing/grid/VXTableBorderSet.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/table/VXTableTemplate.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXCellBorder.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/PopUpButton.h"

#include "pf/ui/TextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tablestyleeditortest {

// Takes the size as columns then rows, and the counts in the order header rows, footer rows,
// leading columns, trailing columns. The helpers below pass both as bare braces, so {5, 6} with
// {1, 1, 1, 1} is a grid five wide and six high with one of each. Swapping two counts would still
// compile and quietly describe a different template.
pf::Ref<VXTableTemplate> templateOf(const QString& name, VXGridSize size, VXTableCellTypeCounts counts)
{
    VXTableTemplate::Values values;
    values.name = name;
    values.gridSize = size;
    values.headerRowCount = counts.headerRows;
    values.footerRowCount = counts.footerRows;
    values.leadingColumnCount = counts.leadingColumns;
    values.trailingColumnCount = counts.trailingColumns;
    return VXTableTemplate::initWithValues(values);
}

// 5 columns × 6 rows with one of each: header, footer, leading, trailing.
pf::Ref<VXTableTemplate> framedTemplate() { return templateOf(QStringLiteral("Framed"), {5, 6}, {1, 1, 1, 1}); }
// 3 × 3 with header rows alone.
pf::Ref<VXTableTemplate> headedTemplate() { return templateOf(QStringLiteral("Headed"), {3, 3}, {1, 0, 0, 0}); }

// One table drives two questions for each type: which rectangle it covers in a template that has
// all the parts, and which type is framed in one that has header rows alone. The rectangles follow
// from the counts. In the 5 by 6 grid the body starts at 1, 1 and is 5 - 1 - 1 = 3 wide and 6 - 1
// - 1 = 4 high, and the footer row sits at y = 6 - 1 = 5.
TEST(TableStyleRegions, EachTypeCoversItsPartOfTheTemplateAndAnAbsentOneFallsBackToAllCells)
{
    struct Case {
        VXTableCellType type;
        VXGridRect framed;        // the region in the framed template
        VXTableCellType inHeaded; // the type the sample frames in the headed one
    };
    const Case cases[] = {
        {VXTableCellTypeTable, VXGridRectMake(0, 0, 5, 6), VXTableCellTypeTable},
        {VXTableCellTypeBody, VXGridRectMake(1, 1, 3, 4), VXTableCellTypeBody},
        {VXTableCellTypeHeaderRow, VXGridRectMake(0, 0, 5, 1), VXTableCellTypeHeaderRow},
        {VXTableCellTypeFooterRow, VXGridRectMake(0, 5, 5, 1), VXTableCellTypeTable},
        {VXTableCellTypeLeadingColumn, VXGridRectMake(0, 0, 1, 6), VXTableCellTypeTable},
        {VXTableCellTypeTrailingColumn, VXGridRectMake(4, 0, 1, 6), VXTableCellTypeTable},
        {VXTableCellTypeLeadingColumnHeader, VXGridRectMake(0, 0, 1, 1), VXTableCellTypeTable},
        {VXTableCellTypeTrailingColumnHeader, VXGridRectMake(4, 0, 1, 1), VXTableCellTypeTable},
        {VXTableCellTypeLeadingColumnFooter, VXGridRectMake(0, 5, 1, 1), VXTableCellTypeTable},
        {VXTableCellTypeTrailingColumnFooter, VXGridRectMake(4, 5, 1, 1), VXTableCellTypeTable},
        // No type of the table: nothing covered.
        {VXTableCellTypeNone, VXGridRectMake(0, 0, 0, 0), VXTableCellTypeTable},
        {3, VXGridRectMake(0, 0, 0, 0), VXTableCellTypeTable},
    };
    const pf::Ref<VXTableTemplate> framed = framedTemplate(), headed = headedTemplate();
    // The trace puts the type's number on each failure inside the loop, since four plain integer
    // comparisons would not tell which row of the table broke.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const VXGridRect region = VXTableTemplateRegionOfCellType(framed.get(), c.type);
        EXPECT_EQ(region.origin.x, c.framed.origin.x);
        EXPECT_EQ(region.origin.y, c.framed.origin.y);
        EXPECT_EQ(region.size.width, c.framed.size.width);
        EXPECT_EQ(region.size.height, c.framed.size.height);
        // The corner types need both of their parts. The headed template has the header row of a
        // leading column header but no leading column, so that type also falls back to all cells.
        EXPECT_EQ(VXTableTemplateShownCellType(headed.get(), c.type), c.inHeaded);
    }
    // Body cells fill what the others leave; with no body left, all cells.
    EXPECT_EQ(VXTableTemplateShownCellType(templateOf(QString(), {2, 2}, {1, 1, 0, 0}).get(), VXTableCellTypeBody),
              VXTableCellTypeTable);
    // No template at all takes the same fallback as a template without the part, so the caller
    // gets a type it can frame in either case.
    EXPECT_EQ(VXTableTemplateShownCellType(nullptr, VXTableCellTypeHeaderRow), VXTableCellTypeTable);
}

TEST(TableStyleRegions, EveryOfferedTypeHasBothPicturesInEitherDirection)
{
    // The picture names depend on the direction, as a leading column lies on the left in one and
    // on the right in the other. Both directions are walked so that a picture missing for one of
    // them is caught, and the failure prints its name.
    for (bool isRTL : {false, true})
        for (VXTableCellType type : VXTableStyleEditableCellTypes()) {
            const VXTableCellTypeInfo info = VXTableCellTypeInfoForType(type, isRTL);
            EXPECT_TRUE(VXControlImage::named(info.smallImage)) << info.smallImage.toStdString();
            EXPECT_TRUE(VXControlImage::named(info.bigImage)) << info.bigImage.toStdString();
        }
}

// The reverse of the region lookup. Regions overlap, so the order of preference matters: cell 0, 0
// lies in the whole table, in the header row, in the leading column and in their shared corner,
// and the corner wins. Cells are given as column, then row.
TEST(TableStyleRegions, AClickedCellHasTheTypeOfItsPlace)
{
    struct Case {
        VXGridPoint cell;
        VXTableCellType type;
    };
    const Case cases[] = {
        {{0, 0}, VXTableCellTypeLeadingColumnHeader}, {{2, 0}, VXTableCellTypeHeaderRow},
        {{4, 0}, VXTableCellTypeTrailingColumnHeader}, {{0, 3}, VXTableCellTypeLeadingColumn},
        {{2, 3}, VXTableCellTypeBody},                 {{4, 3}, VXTableCellTypeTrailingColumn},
        {{0, 5}, VXTableCellTypeLeadingColumnFooter},  {{2, 5}, VXTableCellTypeFooterRow},
        {{4, 5}, VXTableCellTypeTrailingColumnFooter},
        // Outside the grid: no type.
        {{5, 0}, 0}, {{0, 6}, 0}, {{-1, 2}, 0},
    };
    // Valid columns run from 0 to 4 and rows from 0 to 5, so the three outside points are one step
    // past the right edge, one step past the last row, and a negative column.
    const pf::Ref<VXTableTemplate> framed = framedTemplate();
    for (const Case& c : cases)
        EXPECT_EQ(VXTableTemplateCellTypeAtGridPoint(framed.get(), c.cell), c.type) << c.cell.x << "," << c.cell.y;
}

// Starting from no rows or columns of any kind, each type raises exactly the counts it cannot
// exist without. A corner type raises two, one for its row and one for its column, while all cells
// and body cells raise none.
TEST(TableStyleRegions, TheWarningButtonRaisesOnlyWhatTheTypeNeeds)
{
    struct Case {
        VXTableCellType type;
        VXTableCellTypeCounts raised;   // from none of each
    };
    const Case cases[] = {
        {VXTableCellTypeTable, {0, 0, 0, 0}},
        {VXTableCellTypeBody, {0, 0, 0, 0}},
        {VXTableCellTypeHeaderRow, {1, 0, 0, 0}},
        {VXTableCellTypeFooterRow, {0, 1, 0, 0}},
        {VXTableCellTypeLeadingColumn, {0, 0, 1, 0}},
        {VXTableCellTypeTrailingColumn, {0, 0, 0, 1}},
        {VXTableCellTypeLeadingColumnHeader, {1, 0, 1, 0}},
        {VXTableCellTypeTrailingColumnHeader, {1, 0, 0, 1}},
        {VXTableCellTypeLeadingColumnFooter, {0, 1, 1, 0}},
        {VXTableCellTypeTrailingColumnFooter, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        const VXTableCellTypeCounts got = VXTableCellTypeCountsRaisedForType({}, c.type);
        EXPECT_EQ(got.headerRows, c.raised.headerRows) << c.type;
        EXPECT_EQ(got.footerRows, c.raised.footerRows) << c.type;
        EXPECT_EQ(got.leadingColumns, c.raised.leadingColumns) << c.type;
        EXPECT_EQ(got.trailingColumns, c.raised.trailingColumns) << c.type;
    }
    // Counts already there stay as they are.
    const VXTableCellTypeCounts kept = VXTableCellTypeCountsRaisedForType({3, 0, 2, 0}, VXTableCellTypeLeadingColumnHeader);
    // A leading column header needs at least one header row and one leading column. Three and two
    // already meet that, so the raise works as a minimum and neither adds to the counts nor resets
    // them to one.
    EXPECT_EQ(kept.headerRows, 3u);
    EXPECT_EQ(kept.leadingColumns, 2u);
    // A remembered template past the list falls back to the last one.
    EXPECT_EQ(VXTableStyleClampedTemplateIndex(7, 3), 2u);
    // An index inside the list passes through unchanged. With an empty list there is no last entry
    // to fall back to, and the result is 0 instead of an unsigned 0 - 1 that would wrap round to a
    // huge index.
    EXPECT_EQ(VXTableStyleClampedTemplateIndex(1, 3), 1u);
    EXPECT_EQ(VXTableStyleClampedTemplateIndex(4, 0), 0u);
}

// ---- the editor ----

pf::Ref<VXTableStyle> gridStyle()
{
    // The editor tests start from this style and rely on the order of its templates: index 0 is
    // the headed one, which has no footer or side columns, and index 1 is the framed one, which
    // has a cell of each kind. Changing the order would change which cell types the first sample
    // can show.
    pf::Ref<VXTableStyle> style = VXTableStyle::defaultTableStyle();
    style->setStyleName(QStringLiteral("Grid"));
    style->setTemplates(pf::Array::withObjects({pf::Ref<pf::Object>(headedTemplate()), pf::Ref<pf::Object>(framedTemplate())}).get());
    return style;
}

// Puts the style alone in the list for table styles and leaves the lists of the other kinds unset.
// The locked flag becomes the locking state's value, 1 or 0, and is the one thing that differs
// between the open and locked sessions. Each call generates a new set ID, so two sets made in one
// test are not taken for the same one.
pf::Ref<VXStyleSet> setWith(const pf::Ref<VXTableStyle>& style, bool locked)
{
    VXStyleLists lists;
    lists[size_t(VXStyleKind::Table)] = pf::Array::withObjects({pf::Ref<pf::Object>(style)});
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Tables"), VXStyleSet::generateUniqueStyleSetID(),
        VXStyleSetLockingState::lockingStateWithValue(locked ? 1 : 0), lists);
}

// Builds the dictionary a colour control would hand over: a single attribute under its key, fully
// opaque. The tests use a different pure colour for each edit, so a value left by one edit cannot
// pass for another's.
pf::Ref<pf::Dictionary> backgroundOf(double red, double green, double blue)
{
    return pf::Dictionary::withStringKeys(
        {{QStringLiteral("cell-background-color"),
          VXBackgroundColor::backgroundColorWithColor(VXColor::initWithSRGBRedGreenBlueAlpha(red, green, blue, 1))}});
}

// The background the style gives a type, as a cell of it resolves it.
VXBackgroundColor* resolvedBackground(VXTableStyle* style, VXTableCellType type)
{
    // Goes through the style's own resolution instead of reading the type's dictionary, so the
    // answer may come from somewhere other than the type itself. It is null when no background
    // results, and for that reason callers test the pointer before calling isEqual on it.
    return pf::as<VXBackgroundColor>(VXResolvedTableCellAttributes::cellAttributeForCellTypeTableStyle(
        QStringLiteral("cell-background-color"), type, style));
}

// Keeps the tests independent of each other and of the user's settings. The editor remembers the
// template shown at Save in the user defaults, so the fixture puts an empty dictionary there
// before each test and restores the old value after it.
class TableStyleEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        // Read before the next line overwrites it, and held in a member until TearDown. With the
        // empty dictionary in place a first session starts on template 0, which the tests about
        // missing footer cells depend on.
        remembered_ = pf::UserDefaults::standard()->objectForKey(VXTableStyleEditorDefaultTemplatesKey);
        pf::UserDefaults::standard()->setObjectForKey(pf::Dictionary::create(), VXTableStyleEditorDefaultTemplatesKey);
    }
    // Runs even when a test stopped at a failed ASSERT, so a failure does not leave a template
    // choice behind for the next test. If nothing was stored before, an empty dictionary stays
    // under the key.
    void TearDown() override
    {
        pf::UserDefaults::standard()->setObjectForKey(remembered_ ? remembered_ : pf::Dictionary::create(),
                                                      VXTableStyleEditorDefaultTemplatesKey);
    }
    // Runs one whole session. The steps are installed first because the session does not return
    // until it has ended, so they have to run from inside it, once the window shows. They must
    // finish by pressing Save or Cancel; the result is true after a Save and false after a Cancel.
    // Steps may capture the test's locals by reference, as those outlive the session.
    static bool run(VXTableStyleEditor& editor, std::function<void(VXTableStyleEditor&)> steps)
    {
        editor.didShow = std::move(steps);
        return editor.runEditingSession(false);
    }
    // Chooses a cell type as a user would in the menu: finds the item by its exact title, selects
    // it, then fires the popup's action. The action is called by hand so that the editor responds
    // to the choice, not just the menu.
    static void choose(VXTableStyleEditor& e, const QString& title)
    {
        pf::ui::PopUpButton& popup = *e.cellTypePopup();
        for (int i = 0; i < popup.numberOfItems(); ++i)
            if (popup.itemAtIndex(i)->title == title) {
                popup.selectItemAtIndex(i);
                popup.action(popup);
                return;
            }
        // A failure that does not stop the steps. They go on to their Save or Cancel, so the
        // session still ends and the wrong title is reported.
        ADD_FAILURE() << "no item " << title.toStdString();
    }

    pf::Ref<pf::Object> remembered_;
};

// Two sessions on one style. The first makes a change and cancels, the second makes changes and
// saves, so the same kind of edit is seen both thrown away and kept.
TEST_F(TableStyleEditorTest, TheChosenTypesShadingAndBordersGoIntoTheCopyAndIntoTheStyleOnlyOnSave)
{
    pf::Ref<VXTableStyle> style = gridStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    // A snapshot for the comparison after Cancel. The comparison leaves style IDs out, so only the
    // contents of the two styles count.
    const pf::Ref<VXStyle> before = style->copyStyle(false);

    // Cancel keeps the style as it was.
    auto editor = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_FALSE(run(*editor, [](VXTableStyleEditor& e) {
        choose(e, QStringLiteral("Header cells"));
        // The attribute calls are made directly, with the editor's own widgets named as the
        // sender. Save being enabled right after shows that the edit was taken, without which an
        // unchanged style after Cancel would prove nothing.
        e.addMulticellellAttributesForUIController(backgroundOf(1, 0, 0).get(), e.attributeWidgets());
        EXPECT_TRUE(e.saveEnabled());
        e.cancelButton();
    }));
    EXPECT_TRUE(style->isDeeplyEqualIgnoreStyleIDs(before.get(), false));

    // A new editor makes its own working copy of the style. Save is off at its start, so nothing
    // of the cancelled session counts as a change here.
    editor = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_TRUE(run(*editor, [](VXTableStyleEditor& e) {
        EXPECT_EQ(e.window()->title(), "Table Style: Grid");
        // A session starts on all cells.
        EXPECT_EQ(e.currentCellType(), VXTableCellTypeTable);
        EXPECT_EQ(e.cellTypePopup()->numberOfItems(), 10);
        EXPECT_FALSE(e.saveEnabled());

        choose(e, QStringLiteral("Header cells"));
        EXPECT_EQ(e.currentCellType(), VXTableCellTypeHeaderRow);
        EXPECT_EQ(e.sampleView()->currentCellType(), VXTableCellTypeHeaderRow);
        e.addMulticellellAttributesForUIController(backgroundOf(0, 0, 1).get(), e.attributeWidgets());
        // Only the outer horizontal borders, two points wide.
        e.borderTypeSelector()->setAttributeMask(VXTableStyleBorderTypeSelector::OuterHorizontal);
        // The function is handed the border now in place, or null where there is none, and returns
        // the new one. It keeps an existing colour and sets the width to 2. Which borders it is
        // applied to comes from the selector's mask, so the mask has to be set before this call.
        e.applyTableBordersForUIController(
            [](const VXCellBorder* border) {
                return VXCellBorder::cellBorderWithBorderTypeWidthColor(1, 2, pf::Ref<VXColor>(border ? border->color() : nullptr));
            },
            e.attributeWidgets());
        // The controls read back what they wrote, for the chosen type alone.
        const std::vector<pf::Ref<VXCellBorder>> borders = e.cellBordersForUIController(e.attributeWidgets());
        // One border comes back because one is selected in the mask. The count is asserted before
        // the element is read, as indexing an empty vector would be undefined.
        ASSERT_EQ(borders.size(), 1u);
        ASSERT_TRUE(borders[0]);
        EXPECT_EQ(borders[0]->width(), 2);
        EXPECT_TRUE(resolvedBackground(e.workingCopy(), VXTableCellTypeHeaderRow));
        // The original may resolve no header background at all, or one of its own. Either is fine
        // as long as it is not equal to the blue in the copy, and the first operand keeps isEqual
        // from being called on null.
        EXPECT_FALSE(resolvedBackground(static_cast<VXTableStyle*>(e.originalStyle()), VXTableCellTypeHeaderRow) &&
                     resolvedBackground(static_cast<VXTableStyle*>(e.originalStyle()), VXTableCellTypeHeaderRow)
                         ->isEqual(resolvedBackground(e.workingCopy(), VXTableCellTypeHeaderRow)))
            << "the style waits for Save";
        e.saveButton();
    }));
    // A second blue, built apart from the one given to the editor. The comparison with isEqual is
    // therefore by value and does not ask for the same object.
    const pf::Ref<pf::Dictionary> blue = backgroundOf(0, 0, 1);
    // After Save the edit is found in the very style object the editor was given, in the
    // dictionary of the header row type. A missing dictionary stops the test before the lookups
    // below use it.
    auto* header = pf::as<pf::Dictionary>(style->attributes()->objectForKey(QStringLiteral("header-row-cell-attributes")));
    ASSERT_TRUE(header);
    EXPECT_TRUE(pf::Ref<pf::Object>(header->objectForKey(QStringLiteral("cell-background-color")))
                    ->isEqual(blue->objectForKey(QStringLiteral("cell-background-color"))));
    // The selector's outer horizontal choice is stored under a key of its own, so the width of 2
    // is read from that key and not from the separate top and bottom edges.
    auto* border = pf::as<VXCellBorder>(header->objectForKey(QStringLiteral("cell-border-outer-horizontal")));
    ASSERT_TRUE(border);
    EXPECT_EQ(border->width(), 2);
    // Body cells keep the background they had.
    EXPECT_FALSE(resolvedBackground(style.get(), VXTableCellTypeBody) &&
                 resolvedBackground(style.get(), VXTableCellTypeBody)->isEqual(blue->objectForKey(QStringLiteral("cell-background-color"))));
}

// One long session on a single template whose state carries over from step to step: a footer is
// added, then widths and positions are tried, then the grid is shrunk to one row and grown again.
TEST_F(TableStyleEditorTest, ATypeTheTemplateLacksIsStillEditedWithAWarningTillItsRowIsAdded)
{
    pf::Ref<VXTableStyle> style = gridStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    auto editor = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_TRUE(run(*editor, [](VXTableStyleEditor& e) {
        // Holds only because the fixture emptied the remembered template. Had the session opened
        // on the framed one, footer cells would exist and no warning would appear.
        ASSERT_EQ(e.sampleView()->templateIndex(), 0u) << "the headed template, without footer rows";
        EXPECT_TRUE(e.cellTypeWarning().isEmpty());
        choose(e, QStringLiteral("Footer cells"));
        EXPECT_EQ(e.cellTypeWarning(), "Template doesn't include cells of this type");
        EXPECT_EQ(e.sampleView()->currentCellType(), VXTableCellTypeTable) << "the sample frames all cells";
        // The editor's own controls write to the type chosen in the menu, not to the cells the
        // sample frames. The sample frames all cells here, yet the attributes land in the footer
        // row's dictionary.
        e.addMulticellellAttributesForUIController(backgroundOf(0, 1, 0).get(), e.attributeWidgets());
        EXPECT_TRUE(e.workingCopy()->attributes()->objectForKey(QStringLiteral("footer-row-cell-attributes")));

        e.addMissingRowsOrColumns();
        EXPECT_TRUE(e.cellTypeWarning().isEmpty());
        EXPECT_EQ(e.sampleView()->currentCellType(), VXTableCellTypeFooterRow);
        VXTableTemplate* shown = e.sampleView()->currentTemplate();
        EXPECT_EQ(shown->footerRowCount(), 1u);
        EXPECT_EQ(shown->headerRowCount(), 1u);
        // The grid stays three rows high. One header, one body and one footer row fit into three,
        // so raising the footer count turns an existing body row into the footer instead of adding
        // a row.
        EXPECT_EQ(shown->gridSize().height, 3);

        // The width: points as a number or a measure, a share of the frame;
        // nothing, less or no number is no width.
        struct Width {
            pf::Ref<pf::Object> typed;
            double value;   // 0: refused, the width stays
            bool absolute;
        };
        // The entries run in order on the same template. The first sets 300 points, the second a
        // relative 50, and the four refused ones after them must each leave that 50 in place.
        const Width widths[] = {
            {pf::numDouble(300), 300, true},
            {VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(50), 50, false},
            {pf::numDouble(0), 0, false},
            {pf::numDouble(-20), 0, false},
            {pf::numDouble(std::nan("")), 0, false},
            {pf::Ref<pf::Object>(), 0, false},
        };
        for (const Width& w : widths) {
            VXAbsorelativeFloat* before = e.sampleView()->currentTemplate()->tablePointWidth();
            // The number is copied out before the call, so the comparison does not depend on the
            // old width object still being there once the template has changed.
            const double was = before->value();
            e.setTableSelectionPointWidthForUIController(w.typed.get(), e.attributeWidgets());
            VXAbsorelativeFloat* now = e.sampleView()->currentTemplate()->tablePointWidth();
            EXPECT_EQ(now->value(), w.value > 0 ? w.value : was) << w.value;
            // The kind of width is compared only for accepted input. For a refused entry the
            // table's last field carries no meaning, as the earlier width keeps its own kind.
            if (w.value > 0)
                EXPECT_EQ(now->isAbsolute(), w.absolute) << w.value;
        }

        // The position is a percentage: beyond the ends it stops at them.
        for (const auto& [typed, kept] : {std::pair{25.0, 25.0}, std::pair{140.0, 100.0}, std::pair{-5.0, 0.0}}) {
            // Written and read back through the editor, so the clamp shows in what a control would
            // display: 140 comes back as 100, -5 as 0, and 25 as it was typed.
            e.setRelativeTablePositionForUIController(typed, e.attributeWidgets());
            EXPECT_EQ(e.relativeTablePositionForUIController(e.attributeWidgets()), kept) << typed;
        }

        // A 1-row template asked for a header and a footer grows to hold both.
        e.setTableGridSizeForUIController({3, 1}, e.attributeWidgets());
        // This type needs a footer row and a trailing column, and the template has just been cut
        // to a single row. One call therefore has to raise both counts and also make the grid
        // higher.
        choose(e, QStringLiteral("Trailing column footer cells"));
        e.addMissingRowsOrColumns();
        shown = e.sampleView()->currentTemplate();
        // Two is the least that holds a header and a footer side by side. The check leaves open
        // whether the grid also gains a body row, so it is a lower bound and not an exact height.
        EXPECT_GE(shown->gridSize().height, 2);
        EXPECT_EQ(shown->footerRowCount(), 1u);
        EXPECT_EQ(shown->trailingColumnCount(), 1u);
        EXPECT_TRUE(e.cellTypeWarning().isEmpty());
        e.saveButton();
    }));
    // The rows added during the session are part of the copy's templates, and Save carries those
    // over along with the cell attributes.
    auto* first = dynamic_cast<VXTableTemplate*>(style->templates()->objectAtIndex(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->footerRowCount(), 1u);
}

TEST_F(TableStyleEditorTest, TheSamplesClickChoosesTheCellsTypeAndTemplatesAreChosenAddedAndDeleted)
{
    pf::Ref<VXTableStyle> style = gridStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    auto editor = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
    int confirmations = 0;
    // Answers in place of the user when a template is about to be deleted, and decides by name:
    // yes for "Framed", no for the rest. The counter shows that each deletion asks, including the
    // one that is turned down.
    editor->confirmDeleteTemplate = [&confirmations](const QString& name) {
        ++confirmations;
        return name == "Framed";
    };
    EXPECT_TRUE(run(*editor, [](VXTableStyleEditor& e) {
        VXTableStyleSampleView& sample = *e.sampleView();
        // A template index past the list chooses nothing.
        e.chooseTemplate(9);
        // The index is checked against the list before anything changes, so the sample stays on
        // template 0.
        EXPECT_EQ(sample.templateIndex(), 0u);
        e.chooseTemplate(1);
        EXPECT_EQ(sample.templateIndex(), 1u);
        EXPECT_EQ(e.templatePopup()->indexOfSelectedItem(), 1);
        EXPECT_FALSE(e.saveEnabled()) << "choosing a template changes nothing";

        // Clicks on the framed template's cells choose their types.
        struct Case {
            VXGridPoint cell;
            VXTableCellType type;
        };
        // The four cells cover an edge row, an edge column, a corner and the body. Each click
        // starts from the type the one before it left, so a click that did nothing would show up
        // as the previous type.
        for (const Case& c : {Case{{2, 0}, VXTableCellTypeHeaderRow}, Case{{0, 3}, VXTableCellTypeLeadingColumn},
                              Case{{4, 5}, VXTableCellTypeTrailingColumnFooter}, Case{{2, 2}, VXTableCellTypeBody}}) {
            // Empty when the sample has no such cell, so it is asserted before use. The rectangle
            // is in the same coordinates the mouse event takes, and clicking its centre keeps the
            // point away from the borders shared with neighbouring cells.
            const std::optional<pf::Rect> box = sample.rectOfCell(c.cell);
            ASSERT_TRUE(box) << c.cell.x << "," << c.cell.y;
            pf::ui::MouseEvent click;
            click.location = {box->origin.x + box->size.width / 2, box->origin.y + box->size.height / 2};
            sample.mouseDown(click);
            EXPECT_EQ(e.currentCellType(), c.type) << c.cell.x << "," << c.cell.y;
        }
        // The header row stands above the footer row in the view.
        EXPECT_GT(sample.rectOfCell({0, 0})->origin.y, sample.rectOfCell({0, 5})->origin.y);

        // The new template is a copy of the one on show, is added at the end of the list, and is
        // shown at once. With two templates before, it gets index 2, and that also becomes the
        // index to start on next time.
        e.newTemplate(QStringLiteral("Copy"));
        ASSERT_EQ(e.workingCopy()->templates()->count(), 3u);
        EXPECT_EQ(sample.templateIndex(), 2u);
        EXPECT_EQ(sample.currentTemplate()->name(), "Copy");
        EXPECT_EQ(sample.currentTemplate()->gridSize().width, 5) << "a copy of the framed template";
        EXPECT_EQ(e.defaultTemplateIndex(), 2u);

        // "Copy" is not confirmed; "Framed" is.
        e.deleteTemplate();
        // The answer was no, so all three templates are still there.
        EXPECT_EQ(e.workingCopy()->templates()->count(), 3u);
        e.chooseTemplate(1);
        e.deleteTemplate();
        // Removing "Framed" at index 1 moves "Copy" from 2 down to 1, and the sample follows to
        // the template that took the freed place.
        ASSERT_EQ(e.workingCopy()->templates()->count(), 2u);
        EXPECT_EQ(sample.currentTemplate()->name(), "Copy");
        e.saveButton();
    }));
    EXPECT_EQ(confirmations, 2);
    ASSERT_EQ(style->templates()->count(), 2u);
    // The template shown at Save is the one the next session starts on.
    auto again = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
    // "Copy" was on show at Save and sits at index 1 of the two left. The index is read from an
    // editor that has not run a session, so it comes from what was remembered.
    EXPECT_EQ(again->defaultTemplateIndex(), 1u);
}

// With the set locked, the four groups of changes below are each refused with an alert, while
// choosing a cell type stays allowed because it changes nothing in the style.
TEST_F(TableStyleEditorTest, ALockedSetsStyleShowsTheAlertBeforeEachChangeAndKeepsItsCells)
{
    pf::Ref<VXTableStyle> style = gridStyle();
    pf::Ref<VXStyleSet> set = setWith(style, true);
    const pf::Ref<VXStyle> before = style->copyStyle(false);
    int alerts = 0;
    // Answers alerts without showing them and counts them. The responder before it is kept, as it
    // is shared by the whole process and this one refers to a local counter that must not be used
    // after the test returns.
    const auto previous = pf::ui::Alert::setResponder([&alerts](const pf::ui::Alert&) {
        ++alerts;
        return 0;
    });
    auto editor = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_FALSE(run(*editor, [](VXTableStyleEditor& e) {
        choose(e, QStringLiteral("Header cells"));
        // Each change is refused at once; its alert follows the event.
        e.addMulticellellAttributesForUIController(backgroundOf(1, 0, 0).get(), e.attributeWidgets());
        // Lets the pending alert come up before the next change. Without this pause two refusals
        // would fall into one event and be reported by a single alert, and the count at the end
        // would be too low.
        uitest::settle();
        e.setTableGridSizeForUIController({7, 7}, e.attributeWidgets());
        uitest::settle();
        choose(e, QStringLiteral("Footer cells"));
        e.addMissingRowsOrColumns();
        uitest::settle();
        // Two changes of one event: one alert.
        e.newTemplate(QStringLiteral("More"));
        // Follows the refused new template with no settling in between, which is what makes the
        // two share an alert.
        e.addTableStylingAttributesForUIController(
            pf::Dictionary::withStringKeys({{QStringLiteral("alternate-row-count"), pf::numUnsigned(1)}}).get(),
            e.attributeWidgets());
        uitest::settle();
        EXPECT_FALSE(e.saveEnabled());
        e.saveButton();
        // The press on Save is ignored while it is disabled, so the session is still running and
        // needs the Cancel below to end.
        EXPECT_TRUE(e.window()->isVisible()) << "Save stays off";
        e.cancelButton();
    }));
    pf::ui::Alert::setResponder(previous);
    // One for the background, one for the grid size, one for the missing rows, and one for the
    // last two changes together: 1 + 1 + 1 + 1 = 4.
    EXPECT_EQ(alerts, 4);
    EXPECT_TRUE(style->isDeeplyEqualIgnoreStyleIDs(before.get(), false));
}

// The headed template with a total under its body's second column: "Total "
// and a formula, the formula's run marked with an attribute of its own.
const QString kRunMark = QStringLiteral("test-run-mark");

// Places the total in column 1 of row 2, the last row of the 3 by 3 template. The mark is set on
// the formula's run and not on "Total ", so a test can tell whether replacing the formula keeps
// the run's attributes and whether they spread to the words before it. The template stays at index
// 0, where a session starts.
pf::Ref<VXTableStyle> styleWithATotal(const QString& code)
{
    pf::Ref<VXMutableTableTemplate> total = headedTemplate()->mutableCopy();
    pf::Ref<pf::MutableAttributedString> text = pf::MutableAttributedString::create(QStringLiteral("Total "));
    const pf::Ref<pf::Dictionary> marked = pf::Dictionary::withStringKeys({{kRunMark, pf::numUnsigned(1)}});
    text->appendAttributedString(VXTableFormula::tableFormulatWithCode(code)->modelString(marked.get()).get());
    total->setCellContentsAtGridPoint(text.get(), {1, 2});
    pf::Ref<VXTableStyle> style = gridStyle();
    style->setTemplates(pf::Array::withObjects({pf::Ref<pf::Object>(total), pf::Ref<pf::Object>(framedTemplate())}).get());
    return style;
}

// Gives the code of the first formula in a cell's text, or an empty string when none is found. A
// comparison with expected code then fails with a readable message instead of reading through
// null.
QString firstFormulaCode(const VXTableTemplate* shown, VXGridPoint cell)
{
    const pf::Ref<pf::Array> formulas = collectTableFormulas(shown->cellContentForCellAtGridPoint(cell));
    const auto* formula = formulas ? pf::as<VXTableFormula>(formulas->firstObject()) : nullptr;
    return formula ? formula->code() : QString();
}

// Sends what a real double click delivers: first a plain click, which also chooses the cell's
// type, then a second event at the same point with a count of 2. A failed ASSERT here leaves only
// this helper, and the steps that called it go on.
void doubleClick(VXTableStyleSampleView& sample, VXGridPoint cell)
{
    const std::optional<pf::Rect> box = sample.rectOfCell(cell);
    ASSERT_TRUE(box);
    pf::ui::MouseEvent click;
    click.location = {box->origin.x + box->size.width / 2, box->origin.y + box->size.height / 2};
    sample.mouseDown(click);
    click.clickCount = 2;
    sample.mouseDown(click);
}

// The same cell is opened twice, once to be dismissed and once to be confirmed, so leaving the
// popover and setting its code are shown to differ in what they write.
TEST_F(TableStyleEditorTest, ADoubleClickedFormulaInASampleCellIsEditedInItsPopoverAndSavedWithTheStyle)
{
    pf::Ref<VXTableStyle> style = styleWithATotal(QStringLiteral("SUM(col_all)"));
    pf::Ref<VXStyleSet> set = setWith(style, false);
    auto editor = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_TRUE(run(*editor, [&style](VXTableStyleEditor& e) {
        VXTableStyleSampleView& sample = *e.sampleView();
        // A cell with no formula opens nothing.
        doubleClick(sample, {0, 2});
        // The cell stands in the same row as the total but has no content of its own.
        EXPECT_EQ(e.formulaEditorPopover(), nullptr);

        // Closed without confirming: nothing changes.
        doubleClick(sample, {1, 2});
        ASSERT_NE(e.formulaEditorPopover(), nullptr);
        EXPECT_EQ(e.formulaEditorPopover()->codeText(), "SUM(col_all)");
        e.formulaEditorPopover()->setCodeText(QStringLiteral("PRODUCT(col_all)"));
        e.formulaEditorPopover()->dismiss();
        // Closing is completed by a later event, so the queue is drained before the test asks
        // whether the editor has dropped its popover.
        uitest::settle();
        EXPECT_EQ(e.formulaEditorPopover(), nullptr);
        EXPECT_EQ(firstFormulaCode(sample.currentTemplate(), {1, 2}), "SUM(col_all)");
        EXPECT_FALSE(e.saveEnabled());

        // Code of no formula's shape keeps the popover open; good code goes in.
        doubleClick(sample, {1, 2});
        // The pointer is kept so that the check after the faulty code can tell that this same
        // popover is still open, and not a new one in its place. It must not be used after the
        // good code has been set and the popover has closed.
        VXTableFormulaEditPopover* popover = e.formulaEditorPopover();
        ASSERT_NE(popover, nullptr);
        popover->setCodeText(QStringLiteral("SUM(col_all"));
        // The closing bracket is missing, so the code does not parse. The error is shown in the
        // popover and nothing is written to the cell.
        popover->setCode();
        EXPECT_EQ(popover->errorText(), "Syntax Error");
        EXPECT_EQ(e.formulaEditorPopover(), popover);
        popover->setCodeText(QStringLiteral("AVERAGE(col_all)"));
        popover->setCode();
        uitest::settle();
        EXPECT_EQ(e.formulaEditorPopover(), nullptr);
        const VXTableTemplate* shown = sample.currentTemplate();
        EXPECT_EQ(firstFormulaCode(shown, {1, 2}), "AVERAGE(col_all)");
        // The rest of the text and the run's own attributes stay.
        const pf::AttributedString* text = shown->cellContentForCellAtGridPoint({1, 2});
        ASSERT_NE(text, nullptr);
        // "Total " takes the six characters 0 to 5, and the formula starts at index 6. A formula
        // takes up the same length in the text whatever its code, so the total length is unchanged
        // although the new code is longer.
        EXPECT_EQ(text->length(), 6 + VXTableFormulaModelStringLength);
        EXPECT_TRUE(text->string().startsWith(QStringLiteral("Total ")));
        // Index 6 is in the formula's run and still has the mark. Index 0 is in the plain words
        // and has none, so the new formula took over the old run's attributes and nothing more.
        EXPECT_NE(text->attributeAtIndex(kRunMark, 6, nullptr), nullptr);
        EXPECT_EQ(text->attributeAtIndex(kRunMark, 0, nullptr), nullptr);
        EXPECT_TRUE(e.saveEnabled());
        // Read from the style itself and not from the sample, which shows the working copy and
        // already has the new code.
        EXPECT_EQ(firstFormulaCode(pf::as<VXTableTemplate>(style->templates()->objectAtIndex(0)), {1, 2}),
                  "SUM(col_all)")
            << "the style changes only on Save";
        e.saveButton();
    }));
    EXPECT_EQ(firstFormulaCode(pf::as<VXTableTemplate>(style->templates()->objectAtIndex(0)), {1, 2}), "AVERAGE(col_all)");
}

// The popover opens even though the set is locked, so the formula can be looked at. The refusal
// comes when the code is set, and settling then lets its one alert through.
TEST_F(TableStyleEditorTest, ALockedSetsFormulaShowsTheAlertAndKeepsItsCode)
{
    pf::Ref<VXTableStyle> style = styleWithATotal(QStringLiteral("SUM(col_all)"));
    pf::Ref<VXStyleSet> set = setWith(style, true);
    int alerts = 0;
    const auto previous = pf::ui::Alert::setResponder([&alerts](const pf::ui::Alert&) {
        ++alerts;
        return 0;
    });
    auto editor = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_FALSE(run(*editor, [](VXTableStyleEditor& e) {
        doubleClick(*e.sampleView(), {1, 2});
        ASSERT_NE(e.formulaEditorPopover(), nullptr);
        e.formulaEditorPopover()->setCodeText(QStringLiteral("AVERAGE(col_all)"));
        e.formulaEditorPopover()->setCode();
        uitest::settle();
        EXPECT_EQ(firstFormulaCode(e.sampleView()->currentTemplate(), {1, 2}), "SUM(col_all)");
        e.cancelButton();
    }));
    pf::ui::Alert::setResponder(previous);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(firstFormulaCode(pf::as<VXTableTemplate>(style->templates()->objectAtIndex(0)), {1, 2}), "SUM(col_all)");
}

// A sample cell's text typed into the field over it: each change goes into
// the copy's template in the look of the text's first character, before the
// paragraph end the cell had, and so does the text it shows when it closes;
// all of it goes into the style on Save. A cell of two
// paragraphs opens no field; a locked set's cell shows the alert instead.
TEST_F(TableStyleEditorTest, ASampleCellsTextIsTypedIntoItsFieldInItsLookAndSavedWithTheStyle)
{
    // The first template gets two cells of text: one paragraph in cell 0, 1 and two paragraphs in
    // cell 1, 1. A mutable copy is needed because the cells are filled after the template is made.
    pf::Ref<VXMutableTableTemplate> named = headedTemplate()->mutableCopy();
    const pf::Ref<pf::Dictionary> marked = pf::Dictionary::withStringKeys({{kRunMark, pf::numUnsigned(1)}});
    // The mark covers the four letters of "Name" and not the paragraph end appended after them.
    // Later checks can then see both that typed text takes the mark and that the paragraph end is
    // still there.
    pf::Ref<pf::MutableAttributedString> name = pf::MutableAttributedString::create(QStringLiteral("Name"), marked);
    name->appendAttributedString(pf::AttributedString::create(QStringLiteral("\n")).get());
    named->setCellContentsAtGridPoint(name.get(), {0, 1});
    named->setCellContentsAtGridPoint(pf::AttributedString::create(QStringLiteral("one\ntwo")).get(), {1, 1});
    pf::Ref<VXTableStyle> style = gridStyle();
    style->setTemplates(pf::Array::withObjects({pf::Ref<pf::Object>(named), pf::Ref<pf::Object>(framedTemplate())}).get());
    // Reads a cell's text and gives an empty string for a missing template or a cell without
    // content, so the comparisons below need no null checks.
    auto cellText = [](const VXTableTemplate* shown, VXGridPoint cell) {
        const pf::AttributedString* text = shown ? shown->cellContentForCellAtGridPoint(cell) : nullptr;
        return text ? text->string() : QString();
    };

    // The open pass has to come first. Both passes share one style, so the locked one starts from
    // the saved "Quin", and the check after the loop also shows that it left that text alone.
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "open");
        pf::Ref<VXStyleSet> set = setWith(style, locked);
        int alerts = 0;
        const auto previous = pf::ui::Alert::setResponder([&alerts](const pf::ui::Alert&) {
            ++alerts;
            return 0;
        });
        auto editor = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
        // The result is not checked, as it differs between the passes: the open one ends with Save
        // and the locked one with Cancel.
        run(*editor, [&](VXTableStyleEditor& e) {
            VXTableStyleSampleView& sample = *e.sampleView();
            doubleClick(sample, {0, 1});
            // Both outcomes, the field over the cell and the alert of a locked set, are looked at
            // only once the events of the double click have been handled.
            uitest::settle();
            if (locked) {
                EXPECT_EQ(e.cellTextField(), nullptr);
                e.cancelButton();
                return;
            }
            ASSERT_NE(e.cellTextField(), nullptr);
            // The cell holds "Name" and a paragraph end, but the field shows the letters alone.
            // The end is put back when the text is written, as the comparison with "Quince" and a
            // line break shows.
            EXPECT_EQ(e.cellTextField()->stringValue(), "Name");
            e.cellTextField()->setStringValue(QStringLiteral("Quince"));
            // Setting the field's value does not tell the editor by itself, so the test reports
            // the change as typing would.
            e.cellTextField()->textDidChange();
            const pf::AttributedString* typed = sample.currentTemplate()->cellContentForCellAtGridPoint({0, 1});
            ASSERT_NE(typed, nullptr);
            EXPECT_EQ(typed->string(), "Quince\n");
            // Index 5 is the last letter of the six in "Quince", past the four letters that had
            // the mark. Finding it there shows that the new text as a whole takes its look from
            // the first character, not letter by letter.
            EXPECT_NE(typed->attributeAtIndex(kRunMark, 5, nullptr), nullptr) << "the typed text lost its look";
            EXPECT_EQ(cellText(pf::as<VXTableTemplate>(style->templates()->objectAtIndex(0)), {0, 1}), "Name\n")
                << "the style changes only on Save";
            // The field's own undo tells nothing: what it shows when another
            // cell's double click ends the typing is what the cell keeps. A
            // cell of two paragraphs opens no field.
            e.cellTextField()->setStringValue(QStringLiteral("Quin"));
            // "Quin" was set without reporting a change, so only the end of typing can bring it
            // into the cell. The double click on the other cell causes that, and then opens no
            // field of its own.
            doubleClick(sample, {1, 1});
            uitest::settle();
            EXPECT_EQ(e.cellTextField(), nullptr);
            EXPECT_EQ(cellText(sample.currentTemplate(), {0, 1}), "Quin\n");
            EXPECT_EQ(cellText(sample.currentTemplate(), {1, 1}), "one\ntwo");
            e.saveButton();
        });
        // Put back inside the loop, since this pass's counter goes out of scope at the end of its
        // body.
        pf::ui::Alert::setResponder(previous);
        EXPECT_EQ(alerts, locked ? 1 : 0);
    }
    EXPECT_EQ(cellText(pf::as<VXTableTemplate>(style->templates()->objectAtIndex(0)), {0, 1}), "Quin\n");
}

// Two directions are at work here and are set apart from each other: the interface's, which
// mirrors the window, and the table's, which mirrors only the columns of the sample.
TEST_F(TableStyleEditorTest, RightToLeftMirrorsTheWindowAndASampleRightToLeftPutsItsLeadingColumnOnTheRight)
{
    pf::Ref<VXTableStyle> style = gridStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    // Set before the editor is made, so that the window is laid out mirrored from the start. It is
    // a setting for the whole process and is turned off again at the end, or later tests would get
    // mirrored windows.
    pf::ui::Appearance::setInterfaceIsRTL(true);
    auto editor = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_FALSE(run(*editor, [](VXTableStyleEditor& e) {
        // The sample on the leading side: at the right of a right-to-left window.
        const pf::Rect sample = e.sampleView()->frame();
        // The right edge of the sample is its origin plus its width, which must come to 900 - 20 =
        // 880. Written this way, the check does not depend on how wide the sample is.
        EXPECT_EQ(sample.origin.x, 900 - 20 - sample.size.width);
        EXPECT_GT(e.cellTypePopup()->frame().origin.x, e.borderTypeSelector()->frame().origin.x);

        e.chooseTemplate(1);
        // Taken while the table itself still runs left to right. It is a copy, so it keeps the old
        // place of column 0 for the comparison after the direction has changed.
        const pf::Rect leftToRight = *e.sampleView()->rectOfCell({0, 2});
        e.addTableConfigurationAttributesForUIController(
            pf::Dictionary::withStringKeys({{QStringLiteral("direction"), pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())}}).get(),
            e.attributeWidgets());
        EXPECT_TRUE(e.sampleView()->isRTL());
        EXPECT_TRUE(e.saveEnabled()) << "the sample's direction counts as a change";
        const pf::Rect leading = *e.sampleView()->rectOfCell({0, 2});
        const pf::Rect trailing = *e.sampleView()->rectOfCell({4, 2});
        // Column 0 now lies to the right of column 4. The numbering of the columns does not change
        // with the direction, only where they are drawn.
        EXPECT_GT(leading.origin.x, trailing.origin.x);
        EXPECT_GT(leading.origin.x, leftToRight.origin.x);
        // A click on the leading column, now at the right, chooses it.
        pf::ui::MouseEvent click;
        // The event uses the mirrored rectangle, so the check that follows shows that hit testing
        // turns with the drawing. If only the drawing were mirrored, this point would land on the
        // trailing column.
        click.location = {leading.origin.x + leading.size.width / 2, leading.origin.y + leading.size.height / 2};
        e.sampleView()->mouseDown(click);
        EXPECT_EQ(e.currentCellType(), VXTableCellTypeLeadingColumn);
        EXPECT_EQ(VXTableCellTypeInfoForType(VXTableCellTypeLeadingColumn, true).bigImage,
                  "table_cell_type_right_column__big");
        // The picture beside the menu is the right column's, and so is the
        // one of the menu's leading column item.
        EXPECT_EQ(e.cellTypeIcon()->shownImage(), VXControlImage::named("table_cell_type_right_column__big"));
        const pf::ui::PopUpButton& popup = *e.cellTypePopup();
        // Goes through the whole menu, since a picture name that exists for one direction only
        // would leave an item without its picture.
        for (int i = 0; i < popup.numberOfItems(); ++i)
            EXPECT_TRUE(popup.itemAtIndex(i)->image) << "item " << i << " has no picture";
        e.cancelButton();
    }));
    pf::ui::Appearance::setInterfaceIsRTL(false);
}

// Guards against a grid with nothing in it, where a cell's width or height cannot be worked out by
// sharing the space among the columns and rows.
TEST_F(TableStyleEditorTest, ATemplateOfNoRowsShowsNoSampleAndGrowsWhenItsCellsAreAsked)
{
    pf::Ref<VXTableStyle> style = gridStyle();
    // As a file may hold it: no rows, no columns.
    style->setTemplates(pf::Array::withObjects({pf::Ref<pf::Object>(templateOf(QStringLiteral("Empty"), {0, 0}, {}))}).get());
    pf::Ref<VXStyleSet> set = setWith(style, false);
    auto editor = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_TRUE(run(*editor, [](VXTableStyleEditor& e) {
        // With no cells, asking for a rectangle gives an empty result, and the framed type is the
        // fallback of all cells.
        EXPECT_FALSE(e.sampleView()->rectOfCell({0, 0}));
        EXPECT_EQ(e.sampleView()->currentCellType(), VXTableCellTypeTable);
        choose(e, QStringLiteral("Leading column header cells"));
        EXPECT_FALSE(e.cellTypeWarning().isEmpty());
        // The header row and the leading column are raised from 0 to 1, and the grid grows from 0
        // by 0 so that it can hold them. Cell 0, 0 then exists and has a rectangle, which it did
        // not have before.
        e.addMissingRowsOrColumns();
        VXTableTemplate* shown = e.sampleView()->currentTemplate();
        EXPECT_EQ(shown->headerRowCount(), 1u);
        EXPECT_EQ(shown->leadingColumnCount(), 1u);
        EXPECT_TRUE(e.cellTypeWarning().isEmpty());
        EXPECT_TRUE(e.sampleView()->rectOfCell({0, 0}));
        e.saveButton();
    }));
}

// Reaches the editor the way the palette does, through the shared manager, which makes the editor
// itself and returns only when its session is over.
TEST_F(TableStyleEditorTest, TheTablePalettesEditRunsTheEditorOfTheChosenStyle)
{
    pf::Ref<VXTableStyle> style = gridStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    auto environment = VXDocumentStyleEnvironment::initWithStyleSet(set.get());
    VXTableStyleManager* manager = VXTableStyleManager::sharedManager();
    // A character style is turned away with false and without starting a session. Nothing here
    // would end one, so the call has to return at once.
    EXPECT_FALSE(manager->runPaletteStyleEditor(VXCharacterStyle::defaultCharacterStyle(), environment.get(), nullptr, false));
    // The editor is made on request and kept while it runs.
    pf::ui::Application::shared()->performLater([manager, &style] {
        // Queued before the manager is called, because that call blocks until the session ends.
        // The block runs from inside the session, when the manager already holds the editor. It
        // can refer to the test's style, which is still alive while the call waits.
        ASSERT_EQ(manager->styleEditors().size(), 1u);
        auto* editor = dynamic_cast<VXTableStyleEditor*>(manager->styleEditors().front().get());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->originalStyle(), style.get());
        choose(*editor, QStringLiteral("Normal cells"));
        editor->addMulticellellAttributesForUIController(backgroundOf(0, 1, 0).get(), editor->attributeWidgets());
        editor->saveButton();
    });
    // True because the queued steps pressed Save. Afterwards the manager holds no editor, so
    // editors do not pile up from one request to the next.
    EXPECT_TRUE(manager->runPaletteStyleEditor(style.get(), environment.get(), nullptr, false));
    EXPECT_TRUE(manager->styleEditors().empty());
    // The menu's "Normal cells" are stored under this key. The edit reached the style that was
    // handed to the manager.
    EXPECT_TRUE(style->attributes()->objectForKey(QStringLiteral("xml-normal-cell-attributes")));
}

} // namespace tablestyleeditortest

namespace tablestyleeditortest {

// Compares both fields, so that the size checks below can be written as one expectation each.
bool tseSameSize(VXGridSize a, VXGridSize b) { return a.width == b.width && a.height == b.height; }

// The palette is shared by the whole process, so the session has to take it over and give it back.
// In between, its edits go to the cells framed in the sample and from there into the working copy,
// and the Cancel at the end must leave the style as it was.
TEST_F(TableStyleEditorTest, WhileASessionRunsTheTablePaletteEditsTheFramedCellsOfTheCopyAndLetsGoAtTheEnd)
{
    pf::Ref<VXTableStyle> style = gridStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    const pf::Ref<VXStyle> before = style->copyStyle(false);
    VXTablePalette& palette = VXTablePalette::sharedPalette();
    // Passed as the sender in the calls below, in place of the editor's own widgets, as it would
    // be when a control of the palette is used.
    VXTableAttributesUIController* controls = &palette.attributesUIController();

    auto editor = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_FALSE(run(*editor, [&](VXTableStyleEditor& e) {
        ASSERT_EQ(palette.frontClient(), static_cast<VXTableUIClient*>(&e));
        EXPECT_TRUE(tseSameSize(palette.tableSelectionGridSizeForUIController(controls), {-1, -1}));
        e.chooseTemplate(1);   // the framed one: every kind of cell

        // A background from the palette with header cells framed: every
        // header cell takes it, so the header type does.
        choose(e, QStringLiteral("Header cells"));
        // This takes another way than the editor's own controls. The palette colours the framed
        // cells, and since all the header cells then agree, the colour is taken up as the header
        // type's attribute.
        palette.addMulticellellAttributesForUIController(backgroundOf(0, 0, 1).get(), controls);
        EXPECT_TRUE(e.saveEnabled());
        auto* header = pf::as<pf::Dictionary>(
            e.workingCopy()->attributes()->objectForKey(QStringLiteral("header-row-cell-attributes")));
        ASSERT_TRUE(header);
        EXPECT_TRUE(header->objectForKey(QStringLiteral("cell-background-color")));
        // May be null when the style gives header cells no background, so it is tested before the
        // comparison.
        VXBackgroundColor* original = resolvedBackground(static_cast<VXTableStyle*>(e.originalStyle()), VXTableCellTypeHeaderRow);
        EXPECT_FALSE(original && original->isEqual(header->objectForKey(QStringLiteral("cell-background-color"))))
            << "the palette edits the copy, not the style";
        // The palette reads the header cells' one value back, unmixed.
        const auto shared = palette.multicellAttributesForUIController(controls);
        // For each attribute the palette gets an array of the values found among the framed cells.
        // A single entry means that the cells agree.
        auto* read = pf::as<pf::Array>(shared->objectForKey(QStringLiteral("cell-background-color")));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->count(), 1u);

        // A border on the header cells' top edge: every header cell has it,
        // so it stays in the style when the sample is made again.
        palette.frontClient()->applyCellBordersOnBordersInSet(
            [](const VXCellBorder*) { return VXCellBorder::cellBorderWithBorderTypeWidthColor(1, 3, nullptr); },
            VXTableBorderTop);
        const std::vector<pf::Ref<VXCellBorder>> tops = palette.frontClient()->cellBordersInBorderSet(VXTableBorderTop);
        // All the framed cells have the same top border, so it is reported once and not once for
        // each of the five header cells.
        ASSERT_EQ(tops.size(), 1u);
        ASSERT_TRUE(tops[0]);
        EXPECT_EQ(tops[0]->width(), 3);

        // Commands: rows and columns are added, others refused.
        const VXGridSize size = e.tableGridSizeForUIController(nullptr);
        // A command the editor does not offer is both reported as unavailable and ignored when it
        // is sent anyway, so the grid keeps its size.
        EXPECT_FALSE(palette.frontClient()->canPerformTableCommand(5));
        palette.frontClient()->performTableCommand(5);
        EXPECT_TRUE(tseSameSize(e.tableGridSizeForUIController(nullptr), size));
        // From the framed template's 5 by 6 this gives 5 by 7. The footer count is still 1, so the
        // row went into the grid without becoming a second footer row.
        palette.frontClient()->performTableCommand(12);
        EXPECT_TRUE(tseSameSize(e.tableGridSizeForUIController(nullptr), {size.width, size.height + 1}));
        EXPECT_EQ(e.sampleView()->currentTemplate()->footerRowCount(), 1u);
        // Adds a column to the grid the command before it left, from 5 by 7 to 6 by 7. The sizes
        // are measured from the one noted at the start, so both additions count.
        palette.frontClient()->performTableCommand(13);
        EXPECT_TRUE(tseSameSize(e.tableGridSizeForUIController(nullptr), {size.width + 1, size.height + 1}));
        palette.frontClient()->performTableCommand(3);
        EXPECT_EQ(e.currentCellType(), VXTableCellTypeTable);

        // Footer cells on a template without them: the palette's edit
        // takes the cells the sample frames, all of them.
        e.chooseTemplate(0);
        // Back on the headed template, which has no footer, so the sample frames all cells while
        // the menu says footer cells.
        choose(e, QStringLiteral("Footer cells"));
        EXPECT_FALSE(e.cellTypeWarning().isEmpty());
        // The editor's own controls would write this to the footer type. The palette knows only
        // the framed cells, so the colour goes to all of them, and the chosen type changes to all
        // cells to match.
        palette.addMulticellellAttributesForUIController(backgroundOf(1, 0, 0).get(), controls);
        EXPECT_EQ(e.currentCellType(), VXTableCellTypeTable);
        e.cancelButton();
    }));
    // Checked while the editor still exists, so the release comes from the end of the session and
    // not from the editor's destruction. The palette outlives the editor and must not be left
    // pointing at it.
    EXPECT_EQ(palette.frontClient(), nullptr) << "the palette lets go when the session ends";
    EXPECT_TRUE(style->isDeeplyEqualIgnoreStyleIDs(before.get(), false));
    editor = nullptr;
}

// The palette reaches the copy by another path than the editor's controls, so the lock is checked
// on that path too, for an attribute and for a command.
TEST_F(TableStyleEditorTest, TheTablePalettesEditsOfALockedSetsStyleChangeNothing)
{
    pf::Ref<VXTableStyle> style = gridStyle();
    pf::Ref<VXStyleSet> set = setWith(style, true);
    int alerts = 0;
    const auto previous = pf::ui::Alert::setResponder([&alerts](const pf::ui::Alert&) {
        ++alerts;
        return 0;
    });
    VXTablePalette& palette = VXTablePalette::sharedPalette();
    auto editor = pf::make<VXTableStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_FALSE(run(*editor, [&](VXTableStyleEditor& e) {
        // A snapshot of the working copy, not of the style. The style would be unchanged after
        // Cancel in any case, so only this comparison shows that the edits were refused when they
        // were made.
        const pf::Ref<VXStyle> copy = e.workingCopy()->copyStyle(false);
        const VXGridSize size = e.tableGridSizeForUIController(nullptr);
        palette.addMulticellellAttributesForUIController(backgroundOf(0, 0, 1).get(), &palette.attributesUIController());
        // Each refusal is given time to show its alert before the next edit, so that the two are
        // counted as two.
        uitest::settle();
        palette.frontClient()->performTableCommand(12);
        uitest::settle();
        EXPECT_TRUE(e.workingCopy()->isDeeplyEqualIgnoreStyleIDs(copy.get(), false));
        EXPECT_TRUE(tseSameSize(e.tableGridSizeForUIController(nullptr), size));
        EXPECT_FALSE(e.saveEnabled());
        e.cancelButton();
    }));
    pf::ui::Alert::setResponder(previous);
    EXPECT_EQ(alerts, 2);
}

} // namespace tablestyleeditortest
