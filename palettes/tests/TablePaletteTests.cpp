// The table palette over a client that holds a real editable table and a
// selection the test sets: what it shows, what each control sends (one
// write per change), which borders the edge selector's lines reach on the
// table, the limits of typed values, and that it follows its front client
// alone.

#include "palettes/tables/VXTablePalette.h"
#include "palettes/tables/VXTableCommandPopupButton.h"
#include "palettes/tables/VXTablePopups.h"
#include "palettes/tables/VXTableTPalette.h"
#include "palettes/styles/VXTableStylePalette.h"

#include "table-editing/editor/VXTableCommands.h"
#include "table-editing/grid/VXEditableTable.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/table/VXNewTableRepeatingHeaderMode.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/values/VXColorAlternationAttributes.h"
#include "attributes/values/VXFillAttributes.h"
#include "attributes/values/VXStrokeAttributes.h"
#include "structures/testing/TableTestSupport.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "attributes/values/VXFloat.h"
#include "controls/buttons/VXColorAlternationAttributesPickerButton.h"
#include "controls/buttons/VXDirectionButton.h"
#include "controls/buttons/VXFillAttributesPickerButton.h"
#include "controls/buttons/VXPopoverButton.h"
#include "controls/buttons/VXStrokeAttributesPickerButton.h"
#include "controls/formatters/VXLineThicknessCombo.h"
#include "controls/popovers/VXPopover.h"
#include "controls/views/VXLabelView.h"
#include "palettes/character/VXCharacterAttributesButton.h"
#include "palettes/character/VXCharacterAttributesPopover.h"
#include "palettes/paragraph/VXParagraphAttributesButton.h"
#include "palettes/paragraph/VXParagraphAttributesPopover.h"
#include "controls/views/VXParagraphStepper.h"
#include "palettes/selectors/VXCornerRadiusCornerSelector.h"
#include "palettes/selectors/VXOuterPaddingEdgeSelector.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Events.h"
#include "pf/ui/Menu.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"
#include "platform/testing/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using tabletest::rect;
using Count = VXTableAttributesUIController::Count;
using CellMeasure = VXTableAttributesUIController::CellMeasure;

namespace {

// A table of `columns` by `rows` one-position cells, left to right.
pf::Ref<VXEditableTable> gridTable(int64_t columns, int64_t rows)
{
    // The outer vector is the rows and each inner one a row's cells, so gridTable(5, 4) makes four
    // rows of five cells. Each cell holds the text "x".
    std::vector<std::vector<QString>> texts{size_t(rows), std::vector<QString>(size_t(columns), QStringLiteral("x"))};
    return VXEditableTable::initWithRowGroups(
        tabletest::makeTextTable(tabletest::makeDefinition(nullptr, 0, 0, 0, 0), texts));
}

// A table editor as the palette sees one: a real grid with a selection,
// configuration and styling the test sets, and a record of every write.
class TableTestClient : public VXTableUIClient {
public:
    // A real grid, so borders and cell attributes are read from and written to actual cells. Tests
    // may put another one here, but the palette shows it only after the client is registered or
    // adjusted again.
    pf::Ref<VXEditableTable> table = gridTable(3, 3);
    // Column, row, width and height: the top-left cell alone at the start. rect(0, 0, 2, 1) is two
    // cells side by side, and rect(1, 1, 1, 1) the middle cell of the 3 by 3 grid.
    VXGridRect selection = rect(0, 0, 1, 1);
    // What the palette reads as the table's configuration. Writes do not change it: after "2" is
    // typed for the header rows, the next adjust shows 1 again. To change what is shown, a test
    // sets the key here itself.
    pf::Ref<pf::MutableDictionary> configuration = pf::MutableDictionary::create();
    pf::Ref<pf::MutableDictionary> styling = pf::MutableDictionary::create();
    // Stays as the test set it; a width the palette writes goes to writtenWidth. The position
    // below differs, as its setter stores the new value there.
    double width = 144;
    double position = 25;
    // One entry for each write or command, so an exact comparison also catches a control that
    // writes twice.
    std::vector<std::string> writes;
    // Gets an entry only for writes that carry a dictionary. Grid size, width, position, borders
    // and commands add none, so its indexes do not match those of writes, and tests look at
    // back().
    std::vector<pf::Ref<pf::Dictionary>> written;
    VXGridSize writtenSize{};
    double writtenWidth = 0;
    bool writtenRelative = false;

    // The four counts 1, 2, 0 and 3 all differ, so a field that showed another field's count would
    // be noticed.
    TableTestClient()
    {
        configuration->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), QStringLiteral("direction"));
        configuration->setObjectForKey(pf::numUnsigned(1), QStringLiteral("header-row-count"));
        configuration->setObjectForKey(pf::numUnsigned(2), QStringLiteral("footer-row-count"));
        configuration->setObjectForKey(pf::numUnsigned(0), QStringLiteral("leading-column-count"));
        configuration->setObjectForKey(pf::numUnsigned(3), QStringLiteral("trailing-column-count"));
    }

    VXGridSize tableGridSize() override { return table->gridSize(); }
    // Only recorded, so the grid keeps its size and the next step of a test starts from the same
    // table.
    void setTableGridSize(VXGridSize size) override
    {
        writes.push_back("grid size");
        writtenSize = size;
    }
    VXGridSize tableSelectionGridSize() override { return selection.size; }
    double tableSelectionPointWidth() override { return width; }
    // The flag tells what the number means: typing "200 pt" arrives as 200 and false, typing "50%"
    // as 50 and true.
    void setTableSelectionPointWidth(double value, bool relative) override
    {
        writes.push_back("width");
        writtenWidth = value;
        writtenRelative = relative;
    }
    double relativeTablePosition() override { return position; }
    void setRelativeTablePosition(double value) override
    {
        writes.push_back("position");
        position = value;
    }
    pf::Ref<pf::Dictionary> tableConfigurationAttributes() override { return configuration; }
    void addTableConfigurationAttributes(const pf::Dictionary* attributes) override
    {
        writes.push_back("configuration");
        // The cast is needed because the list holds references to non-const dictionaries. Tests
        // only read through them.
        written.emplace_back(const_cast<pf::Dictionary*>(attributes));
    }
    pf::Ref<pf::Dictionary> tableStylingAttributes() override { return styling; }
    void addTableStylingAttributes(const pf::Dictionary* attributes) override
    {
        writes.push_back("styling");
        written.emplace_back(const_cast<pf::Dictionary*>(attributes));
    }
    // Every command but merging.
    bool canPerformTableCommand(int32_t command) override { return command != VXTableCommandMergeCells; }
    // The command's number becomes part of the text, so one comparison checks both that a command
    // was sent and which one.
    void performTableCommand(int32_t command) override { writes.push_back("command " + std::to_string(command)); }
    // Answered by the grid for the current selection, so which inner lines the palette can offer
    // follows the selection's size. A 2 by 2 selection has both kinds.
    void hasEdgesVerticalHorizontal(bool* vertical, bool* horizontal) override
    {
        table->hasInnerBordersInGridRect(selection, vertical, horizontal);
    }
    std::vector<pf::Ref<VXCellBorder>> cellBordersInBorderSet(uint64_t set) override
    {
        return table->bordersInGridRectBorderSet(selection, set);
    }
    // The set names lines by the edge selector's border bits. However many borders the function
    // changes on the grid, the call counts as one write.
    void applyCellBordersOnBordersInSet(const std::function<pf::Ref<VXCellBorder>(const VXCellBorder*)>& modification,
                                        uint64_t set) override
    {
        writes.push_back("borders");
        table->applyBordersInGridRectBorderSet(selection, set, modification);
    }
    // Reading and writing pass the same flag for the inner edges, so that the palette is shown the
    // same edges its writes reach.
    pf::Ref<pf::Dictionary> multicellAttributes() override
    {
        return table->multicellAttributesInGridRectExcludeInnerEdges(selection, true);
    }
    // Unlike configuration and styling, this write reaches the cells, so the next reading returns
    // the new values and a test can check the grid itself.
    void addMulticellAttributes(const pf::Dictionary* attributes) override
    {
        writes.push_back("multicell");
        written.emplace_back(const_cast<pf::Dictionary*>(attributes));
        table->addMulticellAttributesInGridRectExcludeInnerEdges(attributes, selection, true);
    }
    // Null, so these tests also run the palette without any style environment.
    VXStyleEnvironment* styleEnvironment() override { return nullptr; }
    pf::Ref<pf::Dictionary> cellCharacterAttributes() override { return characters; }
    void setCellCharacterAttributes(const pf::Dictionary* attributes) override
    {
        writes.push_back("characters");
        written.emplace_back(const_cast<pf::Dictionary*>(attributes));
    }
    pf::Ref<pf::Dictionary> cellParagraphAttributes() override { return paragraphs; }
    void setCellParagraphAttributes(const pf::Dictionary* attributes) override
    {
        writes.push_back("paragraphs");
        written.emplace_back(const_cast<pf::Dictionary*>(attributes));
    }
    // Null until a test sets it, and the same goes for the paragraph attributes below. The tests
    // take null as cells without text and expect the matching button to be off.
    pf::Ref<pf::Dictionary> characters;
    pf::Ref<pf::Dictionary> paragraphs;
};

// Gives -1 for a null dictionary, a missing key or a value that is no number. None of the numbers
// the tests expect is negative, so -1 cannot pass for a real value.
double numberIn(const pf::Dictionary* dictionary, const char* key)
{
    return pf::doubleValue(dictionary ? dictionary->objectForKey(QString::fromLatin1(key)) : nullptr, -1);
}

// Measures in points, whatever the user chose before.
class TablePalette : public ::testing::Test {
protected:
    // The unit in force is remembered before points become the default, and the palette's surface
    // is asked for only after that. Expected texts such as "144 pt" depend on this unit.
    void SetUp() override
    {
        VXInterfaceServices::setShared(&services_);
        storedUnit_ = VXMeasureUnit::defaultMeasureUnit();
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        palette_.paletteSurface();
    }
    // Both the shared services and the default unit outlive the fixture. Left as they are, the
    // first would point at a destroyed member and the second would change what later tests and the
    // user see.
    void TearDown() override
    {
        VXInterfaceServices::setShared(nullptr);
        // Through the unit, so that the unit read next is that one again.
        if (storedUnit_)
            storedUnit_->makeDefault();
    }
    VXTableAttributesUIController& controls() { return palette_.attributesUIController(); }
    // Types the text into the field and ends editing, as Return or leaving it does.
    void type(pf::ui::TextField* field, const QString& text)
    {
        // Setting the text sends nothing by itself; the end of editing is what makes the palette
        // take the value.
        field->setStringValue(text);
        field->didEndEditing();
    }
    // Clicks the edge selector a quarter of the way along the line (where no
    // other line crosses it), with Option to choose that line alone.
    void clickLine(VXSelectorEdge& edge, bool option)
    {
        // On a line from (6, 30) to (54, 30) this gives (18, 30), clear of the middle, where the
        // inner lines and the diagonals cross, and of the corners, where outer lines and diagonals
        // meet. A click there toggles one line only.
        const pf::Point start = edge.start(), end = edge.end();
        pf::ui::MouseEvent event;
        event.location = pf::makePoint(start.x + (end.x - start.x) / 4, start.y + (end.y - start.y) / 4);
        event.modifiers = option ? pf::ui::ModifierOption : 0;
        palette_.borderEdgeSelector()->mouseDown(event);
    }
    // The widths the selection's lines of one border bit have on the table.
    std::vector<double> widthsOf(uint64_t bit)
    {
        // Empty when the selection has no border for that bit. A line along several cells with
        // equal borders is expected as a single entry.
        std::vector<double> widths;
        for (const auto& border : client_.table->bordersInGridRectBorderSet(client_.selection, bit))
            widths.push_back(border->width());
        return widths;
    }
    // Used both for a palette without a client and for a disabled one that still has its client,
    // so a control belongs here only if it must be off in both states. Text fields are asked
    // through the controller, the other controls directly.
    void expectEverythingOff()
    {
        for (Count count : {Count::Rows, Count::Columns, Count::HeaderRows, Count::FooterRows, Count::LeadingColumns,
                            Count::TrailingColumns}) {
            EXPECT_FALSE(controls().isFieldEnabled(controls().countField(count)));
            EXPECT_FALSE(controls().countStepper(count)->isEnabled());
        }
        EXPECT_FALSE(controls().isFieldEnabled(controls().widthField()));
        EXPECT_FALSE(controls().positionCombo()->isEnabled());
        EXPECT_FALSE(controls().directionButton()->isEnabled());
        EXPECT_FALSE(controls().colorAlternationAttributesPickerButton()->isEnabled());
        EXPECT_FALSE(controls().cellBackgroundAttributesPicker()->isEnabled());
        EXPECT_FALSE(controls().cellBorderAttributesPicker()->isEnabled());
        EXPECT_FALSE(controls().paragraphAttributesButton()->isEnabled());
        for (CellMeasure which : {CellMeasure::OuterPadding, CellMeasure::CornerRadius}) {
            EXPECT_FALSE(controls().isFieldEnabled(controls().cellMeasureField(which)));
            EXPECT_FALSE(controls().cellMeasureStepper(which)->isEnabled());
        }
        EXPECT_FALSE(controls().cellOuterPaddingBorderSelector()->isEnabled());
        EXPECT_FALSE(palette_.borderEdgeSelector()->isEnabled());
        EXPECT_FALSE(palette_.paddingAndCornersButton()->isEnabled());
        EXPECT_FALSE(palette_.headersAndFootersButton()->isEnabled());
    }

    VXHeadlessInterfaceServices services_;
    // Null if there was no default unit to remember, which is why TearDown checks it before use.
    VXMeasureUnit* storedUnit_ = nullptr;
    // Declared before the palette, so it is destroyed after it and the palette's pointer to its
    // front client stays valid to the end.
    TableTestClient client_;
    VXTablePalette palette_;
};

} // namespace

// Prepares the client, registers it and compares each control with the value behind it, then turns
// the table right to left and looks again.
TEST_F(TablePalette, ShowsTheTableOfTheFrontClient)
{
    client_.table->cellAtGridPoint({0, 0})->setOverrideForKey(pf::numDouble(5), QStringLiteral("outer-padding-top"));
    // All four edges carry 5 because the field shows a number only when the chosen edges agree.
    // With different values it would be empty.
    for (const char* key : {"outer-padding-top", "outer-padding-bottom", "outer-padding-leading", "outer-padding-trailing"})
        client_.table->cellAtGridPoint({0, 0})->setOverrideForKey(pf::numDouble(5), QString::fromLatin1(key));
    auto red = VXColor::initWithSRGBRedGreenBlueAlpha(1, 0, 0, 1);
    client_.table->cellAtGridPoint({0, 0})->setOverrideForKey(VXBackgroundColor::backgroundColorWithColor(red),
                                                              QStringLiteral("cell-background-color"));
    // The number of rows and their colour are two separate attributes of the table, while the
    // picker shows them as one value, checked below as interval 2 and red.
    client_.styling->setObjectForKey(pf::numUnsigned(2), QStringLiteral("alternate-row-count"));
    client_.styling->setObjectForKey(VXBackgroundColor::backgroundColorWithColor(red), QStringLiteral("alternate-row-color"));
    client_.configuration->setObjectForKey(VXNewTableRepeatingHeaderMode::all(), QStringLiteral("repeating-header-mode"));
    client_.table->cellAtGridPoint({0, 0})->setOverrideForKey(
        pf::Ref<pf::Object>(VXCellVerticalAlignment::cellVerticalAlignmentWithValue(2)), QStringLiteral("vertical-alignment"));
    client_.table->cellAtGridPoint({0, 0})->setOverrideForKey(pf::numDouble(4), QStringLiteral("inner_padding"));
    // Registering makes the palette read the client, so everything it should show has to be set
    // before this line. Later changes need adjustForTableUIClient().
    palette_.registerFrontTableUIClient(&client_);

    EXPECT_EQ(controls().countField(Count::Rows)->stringValue(), "3");
    EXPECT_EQ(controls().countField(Count::Columns)->stringValue(), "3");
    EXPECT_EQ(controls().countField(Count::HeaderRows)->stringValue(), "1");
    EXPECT_EQ(controls().countField(Count::FooterRows)->stringValue(), "2");
    EXPECT_EQ(controls().countField(Count::LeadingColumns)->stringValue(), "0");
    EXPECT_EQ(controls().countField(Count::TrailingColumns)->stringValue(), "3");
    EXPECT_EQ(controls().countStepper(Count::TrailingColumns)->doubleValue(), 3);
    EXPECT_EQ(controls().widthField()->stringValue(), "144 pt");
    EXPECT_EQ(controls().widthFieldCaption()->text(), "Width (one column)");
    EXPECT_EQ(pf::doubleValue(controls().positionCombo()->objectValue().get(), -1), 25);
    EXPECT_FALSE(controls().directionButton()->direction()->isRTL());
    ASSERT_NE(controls().colorAlternationAttributesPickerButton()->colorAlternationAttributes(), nullptr);
    EXPECT_EQ(controls().colorAlternationAttributesPickerButton()->colorAlternationAttributes()->interval(), 2u);
    EXPECT_TRUE(controls().colorAlternationAttributesPickerButton()->colorAlternationAttributes()->color()->isEqual(red.get()));
    EXPECT_TRUE(controls().cellBackgroundAttributesPicker()->fillAttributes()->fillColor()->isEqual(red.get()));
    EXPECT_EQ(controls().cellMeasureField(CellMeasure::OuterPadding)->stringValue(), "5 pt");
    EXPECT_TRUE(controls().isFieldEnabled(controls().cellMeasureField(CellMeasure::OuterPadding)));
    // One header row: "Don't repeat", "Repeat All" and "Repeat Row 1".
    EXPECT_EQ(controls().repeatingHeaderModePopup()->numberOfItems(), 5);
    EXPECT_EQ(controls().repeatingHeaderModePopup()->selectedItem()->title, "Repeat All");
    EXPECT_EQ(controls().cellVerticalAlignmentPopup()->selectedItem()->title, "Bottom");
    EXPECT_EQ(controls().cellInnerPaddingPopup()->selectedItem()->title, "4 pt");

    // A right-to-left table mirrors the position names and the padding edges.
    client_.configuration->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()), QStringLiteral("direction"));
    // The direction was changed only in the client's dictionary. The palette takes it up here, and
    // only because this client is its front one.
    palette_.adjustForTableUIClient(&client_);
    EXPECT_TRUE(controls().directionButton()->direction()->isRTL());
    EXPECT_TRUE(controls().positionCombo()->rightToLeft());
    EXPECT_TRUE(controls().cellOuterPaddingBorderSelector()->isRTL());
}

// The caption depends on the number of columns alone: a selection 3 wide and 2 high reads "3
// columns". A size of -1 by -1 stands for the entire table, and 0 by 0 gives the plain caption.
TEST_F(TablePalette, WidthCaptionFollowsTheSelectedColumns)
{
    struct Case {
        VXGridSize selection;
        const char* caption;
    };
    for (const Case& c : {Case{{1, 1}, "Width (one column)"}, Case{{3, 2}, "Width (3 columns)"},
                          Case{{-1, -1}, "Width (entire table)"}, Case{{0, 0}, "Width"}}) {
        client_.selection.size = c.selection;
        palette_.registerFrontTableUIClient(&client_);
        palette_.adjustForTableUIClient(&client_);
        EXPECT_EQ(controls().widthFieldCaption()->text(), c.caption);
    }
    // Without a client the caption is the same as for an empty selection, so the count of the last
    // case does not stay behind.
    palette_.registerFrontTableUIClient(nullptr);
    EXPECT_EQ(controls().widthFieldCaption()->text(), "Width");
}

// Drives the controls one after another on the same palette and client. Because most writes are
// only recorded, nearly every case starts from the table's original values.
TEST_F(TablePalette, EachControlSendsItsChangeAsOneWrite)
{
    palette_.registerFrontTableUIClient(&client_);
    auto red = VXColor::initWithSRGBRedGreenBlueAlpha(1, 0, 0, 1);
    // The act uses one control, write is the only entry the client may then have recorded, and
    // check looks at what was sent with it.
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* write;
        std::function<void()> check;
    };
    const std::vector<Case> cases{
        {"rows typed", [&] { type(controls().countField(Count::Rows), "5"); }, "grid size",
         [&] {
             // The column count stays as it is.
             EXPECT_EQ(client_.writtenSize.height, 5);
             EXPECT_EQ(client_.writtenSize.width, 3);
         }},
        {"columns stepped",
         [&] {
             // One step up from the table's 3 columns gives the 4 checked below.
             controls().countStepper(Count::Columns)->step(true);
         },
         "grid size",
         [&] {
             EXPECT_EQ(client_.writtenSize.width, 4);
             // Still 3: the 5 rows typed in the case before were recorded but not given to the
             // grid.
             EXPECT_EQ(client_.writtenSize.height, 3);
         }},
        {"header rows", [&] { type(controls().countField(Count::HeaderRows), "2"); }, "configuration",
         [&] { EXPECT_EQ(numberIn(client_.written.back().get(), "header-row-count"), 2); }},
        {"trailing columns stepped down", [&] { controls().countStepper(Count::TrailingColumns)->step(false); },
         "configuration", [&] { EXPECT_EQ(numberIn(client_.written.back().get(), "trailing-column-count"), 2); }},
        {"direction", [&] { controls().directionButton()->handleClick(); }, "configuration",
         [&] {
             auto* direction = pf::as<VXParagraphDirection>(client_.written.back()->objectForKey(QStringLiteral("direction")));
             // An ASSERT inside a lambda leaves only that lambda. It keeps the next line from
             // using a null pointer, while the remaining cases still run.
             ASSERT_NE(direction, nullptr);
             // A click on the button turns the direction round, and the client's table runs left
             // to right.
             EXPECT_TRUE(direction->isRTL());
         }},
        {"width in points", [&] { type(controls().widthField(), "200 pt"); }, "width",
         [&] {
             EXPECT_EQ(client_.writtenWidth, 200);
             EXPECT_FALSE(client_.writtenRelative);
         }},
        {"width in percent", [&] { type(controls().widthField(), "50%"); }, "width",
         [&] {
             EXPECT_EQ(client_.writtenWidth, 50);
             EXPECT_TRUE(client_.writtenRelative);
         }},
        {"position", [&] { controls().positionCombo()->setStringValue("Center"); }, "position",
         [&] { EXPECT_EQ(client_.position, 50); }},
        {"alternation",
         [&] {
             // Sets the value and sends it on as a choice by the person would. The picker's one
             // value goes out as two attributes in a single dictionary, hence one write and two
             // checks.
             controls().colorAlternationAttributesPickerButton()->setColorAlternationAttributesAndPropogateAction(
                 VXColorAlternationAttributes::colorAlternationAttributesWithIntervalColor(3, red.get()).get());
         },
         "styling",
         [&] {
             EXPECT_EQ(numberIn(client_.written.back().get(), "alternate-row-count"), 3);
             auto* color = pf::as<VXBackgroundColor>(client_.written.back()->objectForKey(QStringLiteral("alternate-row-color")));
             ASSERT_NE(color, nullptr);
             EXPECT_TRUE(color->color()->isEqual(red.get()));
         }},
        {"background",
         [&] {
             controls().cellBackgroundAttributesPicker()->setFillAttributesAndPropogateAction(
                 VXFillAttributes::fillAttributesWithBackgroundColor(VXBackgroundColor::backgroundColorWithColor(red).get()).get());
         },
         "multicell",
         [&] {
             auto* color = pf::as<VXBackgroundColor>(client_.written.back()->objectForKey(QStringLiteral("cell-background-color")));
             ASSERT_NE(color, nullptr);
             EXPECT_TRUE(color->color()->isEqual(red.get()));
         }},
        {"corner radius", [&] { type(controls().cellMeasureField(CellMeasure::CornerRadius), "4"); }, "multicell",
         [&] {
             // All corners are chosen at the start, so the one number typed is sent under four
             // keys in one dictionary, and the client still sees a single write.
             for (const char* key : {"corner-radius-top-leading", "corner-radius-top-trailing", "corner-radius-bottom-leading",
                                     "corner-radius-bottom-trailing"})
                 EXPECT_EQ(numberIn(client_.written.back().get(), key), 4) << key;
         }},
        {"repeating header rows",
         [&] {
             // "Don't repeat", a separator, "Repeat All".
             controls().repeatingHeaderModePopup()->selectItemAtIndex(2);
             // Selecting an item in code does not send it; calling the action does. The two
             // pop-ups further down are driven in the same two steps.
             controls().repeatingHeaderModePopup()->action(*controls().repeatingHeaderModePopup());
         },
         "configuration",
         [&] {
             auto* mode = pf::as<VXNewTableRepeatingHeaderMode>(
                 client_.written.back()->objectForKey(QStringLiteral("repeating-header-mode")));
             ASSERT_NE(mode, nullptr);
             // The mode that repeats all header rows has the value -1, while a mode for one row
             // carries that row's number.
             EXPECT_EQ(mode->value(), -1);
         }},
        {"vertical alignment",
         [&] {
             controls().cellVerticalAlignmentPopup()->selectItemAtIndex(1);
             controls().cellVerticalAlignmentPopup()->action(*controls().cellVerticalAlignmentPopup());
         },
         "multicell",
         [&] {
             // This compares pointers and not contents: the object sent must be the very one that
             // cellVerticalAlignmentWithValue(1) gives.
             EXPECT_EQ(client_.written.back()->objectForKey(QStringLiteral("vertical-alignment")),
                       VXCellVerticalAlignment::cellVerticalAlignmentWithValue(1));
         }},
        {"inner padding",
         [&] {
             // "None", a separator, "1 pt", "2 pt", "3 pt".
             controls().cellInnerPaddingPopup()->selectItemAtIndex(4);
             controls().cellInnerPaddingPopup()->action(*controls().cellInnerPaddingPopup());
         },
         "multicell", [&] { EXPECT_EQ(numberIn(client_.written.back().get(), "inner_padding"), 3); }},
        {"border", [&] {
             // Nothing more is checked here than the single write. What a stroke does to each
             // border on the table is the subject of the edge selector and border picker tests
             // below.
             controls().cellBorderAttributesPicker()->propogateStrokeAttributes(
                 VXStrokeAttributes::strokeAttributesWithAbsoluteWidth(2).get());
         }, "borders", [&] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client_.writes.clear();
        // Brings the controls back to the client's values after the case before. It runs after the
        // record is cleared, so a write caused by adjusting alone would fail the case too.
        palette_.adjust();
        c.act();
        // Has to stop the test on failure, because the checks call back() on the list of
        // dictionaries, which is not allowed while that list is empty.
        ASSERT_EQ(client_.writes, std::vector<std::string>{c.write});
        c.check();
    }
    // Leaving a field without typing in it, or choosing padding edges, writes nothing.
    client_.writes.clear();
    palette_.adjust();
    controls().countField(Count::Rows)->didEndEditing();
    controls().widthField()->didEndEditing();
    // Choosing edges decides which paddings the field shows and later writes; it is not a change
    // of the table.
    controls().cellMeasureSelectorAction(CellMeasure::OuterPadding);
    EXPECT_TRUE(client_.writes.empty());
}

// Follows a choice of lines down to the grid: the clicks must give the expected set, the stroke
// must go out as one write, and each of the eight border bits is then looked up on the table.
TEST_F(TablePalette, EdgeSelectorChoicesGiveExactlyTheseBordersOnTheTable)
{
    struct Case {
        const char* name;
        VXGridRect selection;
        std::function<void(VXTableEdgeSelector&)> choose;
        // The sum of the border bits that must be chosen and later carry the new width. The four
        // outer lines together make 15.
        uint64_t expected;
    };
    using B = VXTableEdgeSelector;
    const std::vector<Case> cases{
        {"outer", rect(0, 0, 2, 2),
         [&](B& s) {
             // The Option click narrows the choice to the top line and the plain clicks then add
             // the others. A first click without Option would turn the top line off, since it is
             // chosen to begin with.
             clickLine(s.top(), true);
             clickLine(s.bottom(), false);
             clickLine(s.left(), false);
             clickLine(s.right(), false);
         },
         B::Top | B::Bottom | B::Left | B::Right},
        {"inner", rect(0, 0, 3, 2),
         [&](B& s) {
             // A selection three wide and two high has inner lines in both directions, so both can
             // be offered and clicked.
             clickLine(s.horizontal(), true);
             clickLine(s.vertical(), false);
         },
         B::Horizontal | B::Vertical},
        {"one edge", rect(1, 1, 1, 1), [&](B& s) { clickLine(s.left(), true); }, B::Left},
        {"one diagonal", rect(1, 1, 1, 1), [&](B& s) { clickLine(s.diagonalLTR(), true); }, B::DiagonalLTR},
        {"everything offered", rect(0, 0, 2, 2), [&](B&) {}, B::Top | B::Bottom | B::Left | B::Right | B::Horizontal | B::Vertical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh grid for each case, so that 4 point borders left by the case before cannot pass
        // for, or spoil, this one's result.
        client_.table = gridTable(3, 3);
        client_.selection = c.selection;
        // Taking the client away empties the selector. The lines offered on the next registration
        // then count as new and start out chosen, except the diagonals, so no case inherits the
        // clicks of the one before.
        palette_.registerFrontTableUIClient(nullptr);
        palette_.registerFrontTableUIClient(&client_);
        c.choose(*palette_.borderEdgeSelector());
        // Stops here if the clicks gave another set, because the comparison with the table below
        // would then say nothing about the palette.
        ASSERT_EQ(palette_.borderEdgeSelector()->selectedBordersSet(), c.expected);
        client_.writes.clear();
        controls().cellBorderAttributesPicker()->propogateStrokeAttributes(
            VXStrokeAttributes::strokeAttributesWithAbsoluteWidth(4).get());
        ASSERT_EQ(client_.writes, std::vector<std::string>{"borders"});
        // Visits the bits 1, 2, 4 and so on to 128. For the outer case, with 15 expected, the
        // first four must be 4 points wide and the last four must not.
        for (uint64_t bit = 1; bit <= 128; bit <<= 1) {
            const std::vector<double> widths = widthsOf(bit);
            if (c.expected & bit) {
                // A single entry of 4 means the whole line has the new width. A second width along
                // it would make the vector longer.
                EXPECT_EQ(widths, std::vector<double>{4}) << "line " << bit;
            } else {
                // A line that was not chosen may have no border at all or one of another width.
                // Only the new width is ruled out.
                for (double width : widths)
                    EXPECT_NE(width, 4) << "line " << bit;
            }
        }
    }
}

// Two chosen lines with different types and widths get a new colour through the picker. Each must
// keep its own type and width, so the palette has to change the borders one by one and not write
// one common border to both.
TEST_F(TablePalette, BorderPickerChangesOnlyWhatThePersonChanged)
{
    client_.selection = rect(0, 0, 1, 1);
    palette_.registerFrontTableUIClient(&client_);
    VXTableEdgeSelector& selector = *palette_.borderEdgeSelector();
    // Top dashed and 2 wide, left solid and 5 wide.
    clickLine(selector.top(), true);
    // These two writes go straight to the client, and the palette is not told of them. The click
    // on the left line further down makes the picker read the borders of the chosen lines.
    client_.applyCellBordersOnBordersInSet(
        [](const VXCellBorder*) { return VXCellBorder::cellBorderWithBorderTypeWidthColor(2, 2, VXColor::blackColor()); },
        VXTableEdgeSelector::Top);
    client_.applyCellBordersOnBordersInSet(
        [](const VXCellBorder*) { return VXCellBorder::cellBorderWithBorderTypeWidthColor(1, 5, VXColor::blackColor()); },
        VXTableEdgeSelector::Left);
    // A plain click adds the left line to the top one, which the Option click had left as the only
    // choice.
    clickLine(selector.left(), false);
    ASSERT_EQ(selector.selectedBordersSet(), uint64_t(VXTableEdgeSelector::Top | VXTableEdgeSelector::Left));
    // Two borders: the picker shows both types and both widths.
    VXStrokeAttributes* shown = controls().cellBorderAttributesPicker()->strokeAttributes();
    ASSERT_NE(shown, nullptr);
    // The types are 2 and 1 and the widths 2 and 5, so the picker must list two of each and not
    // settle on one border's values.
    EXPECT_EQ(shown->types().size(), 2u);
    EXPECT_EQ(shown->widths().size(), 2u);

    auto red = VXColor::initWithSRGBRedGreenBlueAlpha(1, 0, 0, 1);
    // These attributes carry a colour only. A type or width they do not name has to be left alone
    // on every border.
    controls().cellBorderAttributesPicker()->propogateStrokeAttributes(
        VXStrokeAttributes::strokeAttributesWithColor(red.get()).get());
    const auto top = client_.table->bordersInGridRectBorderSet(client_.selection, VXTableEdgeSelector::Top);
    const auto left = client_.table->bordersInGridRectBorderSet(client_.selection, VXTableEdgeSelector::Left);
    // Both sizes are asserted before the elements are read, as indexing an empty vector is
    // undefined.
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(left.size(), 1u);
    // Type 2 and width 2 are what the top line was given above. The left line must likewise still
    // have 1 and 5.
    EXPECT_EQ(top[0]->type(), 2);
    EXPECT_EQ(top[0]->width(), 2);
    EXPECT_TRUE(top[0]->color()->isEqual(red.get()));
    EXPECT_EQ(left[0]->type(), 1);
    EXPECT_EQ(left[0]->width(), 5);
    EXPECT_TRUE(left[0]->color()->isEqual(red.get()));
}

// Checks the field while the selected cells disagree, then one edge typed over both cells, then
// all edges at once.
TEST_F(TablePalette, MixedOuterPaddingShowsAnEmptyFieldAndTypingWritesEveryChosenEdge)
{
    // Two cells side by side with top paddings 2 and 4.
    client_.selection = rect(0, 0, 2, 1);
    // A grid point is column first and then row, so {0, 0} and {1, 0} are neighbours in the top
    // row.
    client_.table->cellAtGridPoint({0, 0})->setOverrideForKey(pf::numDouble(2), QStringLiteral("outer-padding-top"));
    client_.table->cellAtGridPoint({1, 0})->setOverrideForKey(pf::numDouble(4), QStringLiteral("outer-padding-top"));
    palette_.registerFrontTableUIClient(&client_);
    // With the choice narrowed to the top edges, only the 2 and the 4 are compared, and the edges
    // without a padding of their own stay out of it.
    controls().cellOuterPaddingBorderSelector()->setAttributeMask(VXOuterPaddingEdgeSelector::Top);
    // Called by hand after the mask is set in code, so that the field and the stepper take up the
    // newly chosen edges.
    controls().cellMeasureSelectorAction(CellMeasure::OuterPadding);
    pf::ui::TextField* field = controls().cellMeasureField(CellMeasure::OuterPadding);
    // Empty means that the values differ, not that there is nothing to edit, so the field must
    // stay on.
    EXPECT_EQ(field->stringValue(), "");
    EXPECT_TRUE(controls().isFieldEnabled(field));
    // A stepper cannot be empty like the field, so it takes one of the values. Here 2 is both the
    // first cell's padding and the smallest, and the test does not tell these apart.
    EXPECT_EQ(controls().cellMeasureStepper(CellMeasure::OuterPadding)->doubleValue(), 2);

    type(field, "3");
    // One write for both cells; the grid spreads it over the selection.
    ASSERT_EQ(client_.writes, std::vector<std::string>{"multicell"});
    // Looks at the cells' own overrides and not at the dictionary that was sent, which shows that
    // the value arrived in both.
    for (int64_t x : {0, 1})
        EXPECT_EQ(pf::doubleValue(client_.table->cellAtGridPoint({x, 0})->overrides()->objectForKey(QStringLiteral("outer-padding-top")), -1),
                  3);
    // Every chosen edge of every selected cell.
    controls().cellOuterPaddingBorderSelector()->reset();
    // After the reset all edges are chosen again, so the 6 has to go out for all four and not just
    // for the top one.
    controls().cellMeasureSelectorAction(CellMeasure::OuterPadding);
    type(field, "6");
    const pf::Dictionary* sent = client_.written.back().get();
    for (const char* key : {"outer-padding-top", "outer-padding-bottom", "outer-padding-leading", "outer-padding-trailing"})
        EXPECT_EQ(numberIn(sent, key), 6) << key;
}

// Three kinds of input that must not be written: numbers below the limit, text that is no value,
// and a value typed while no edge is chosen.
TEST_F(TablePalette, TypedValuesOutOfRangeAreRefused)
{
    for (const char* key : {"outer-padding-top", "corner-radius-top-leading"})
        client_.table->cellAtGridPoint({0, 0})->setOverrideForKey(pf::numDouble(1), QString::fromLatin1(key));
    palette_.registerFrontTableUIClient(&client_);
    // Negative measures are refused with words, and nothing is written.
    for (const CellMeasure which : {CellMeasure::OuterPadding, CellMeasure::CornerRadius}) {
        client_.writes.clear();
        type(controls().cellMeasureField(which), "-5");
        EXPECT_TRUE(client_.writes.empty());
        // The reason is kept in the field itself, where the person typing can see what the limit
        // is.
        EXPECT_TRUE(controls().cellMeasureField(which)->refusal().contains(QLatin1String("at least 0")))
            << qPrintable(controls().cellMeasureField(which)->refusal());
    }

    // Counts the table cannot have, and text that is no value, write nothing
    // and bring the table's value back.
    struct Refused {
        // A function, so the field is looked up when its case runs and not while the list is being
        // built.
        std::function<pf::ui::TextField*()> field;
        const char* text;
        // Null where the text is not spelled out. The field must then show whatever it showed
        // before the typing.
        const char* shownAfter;
    };
    // The expected texts are the client's own values: 3 rows, 3 columns, 1 header row, 2 footer
    // rows and a width of 144. A table needs at least one row, so 0 is refused there.
    for (const Refused& r : {Refused{[&] { return controls().countField(Count::Rows); }, "0", "3"},
                             Refused{[&] { return controls().countField(Count::Columns); }, "-2", "3"},
                             Refused{[&] { return controls().countField(Count::HeaderRows); }, "-1", "1"},
                             Refused{[&] { return controls().countField(Count::FooterRows); }, "many", "2"},
                             Refused{[&] { return controls().cellMeasureField(CellMeasure::OuterPadding); }, "wide", nullptr},
                             Refused{[&] { return controls().widthField(); }, "abc", "144 pt"}}) {
        SCOPED_TRACE(r.text);
        client_.writes.clear();
        // Has to be read before type() replaces the text. Only the padding case relies on it.
        const QString before = r.field()->stringValue();
        type(r.field(), r.text);
        EXPECT_TRUE(client_.writes.empty());
        EXPECT_EQ(r.field()->stringValue(), r.shownAfter ? QString::fromUtf8(r.shownAfter) : before);
    }

    // With no edge chosen the field is off, and typing in it writes nothing.
    controls().cellOuterPaddingBorderSelector()->setAttributeMask(0);
    controls().cellMeasureSelectorAction(CellMeasure::OuterPadding);
    EXPECT_FALSE(controls().isFieldEnabled(controls().cellMeasureField(CellMeasure::OuterPadding)));
    EXPECT_FALSE(controls().cellMeasureStepper(CellMeasure::OuterPadding)->isEnabled());
    client_.writes.clear();
    // type() ends editing although the field is off, so the code that takes the value must itself
    // notice that no edge is chosen.
    type(controls().cellMeasureField(CellMeasure::OuterPadding), "7");
    EXPECT_TRUE(client_.writes.empty());
}

// Several editors may report to the palette, but it listens only to the one registered last. The
// test also settles when the chosen edges and corners are kept and when they start afresh.
TEST_F(TablePalette, FollowsOnlyItsFrontClient)
{
    // Destroyed at the end of the test, before the fixture's palette. By then the palette must no
    // longer have it as its front client, which registering none further down takes care of.
    TableTestClient other;
    // Five columns against the first client's three, so the column field alone tells whose table
    // is shown.
    other.table = gridTable(5, 4);
    palette_.registerFrontTableUIClient(&client_);
    EXPECT_EQ(palette_.frontClient(), &client_);

    // Another editor's adjust and resign change nothing.
    palette_.adjustForTableUIClient(&other);
    // Were this obeyed, an editor that resigns late would take the palette away from the one now
    // in front.
    palette_.resignFrontTableUIClient(&other);
    EXPECT_EQ(palette_.frontClient(), &client_);
    EXPECT_EQ(controls().countField(Count::Columns)->stringValue(), "3");

    // Re-registering the same editor keeps the chosen padding edges; a new
    // editor starts with every edge and corner chosen.
    controls().cellOuterPaddingBorderSelector()->setAttributeMask(VXOuterPaddingEdgeSelector::Top);
    controls().cellCornerRadiusCornerSelector()->setAttributeMask(VXCornerRadiusCornerSelector::TopLeading);
    palette_.registerFrontTableUIClient(&client_);
    // Registering the same client again counts as a refresh and not as a new start, so the choice
    // of the top edge survives.
    EXPECT_EQ(controls().cellOuterPaddingBorderSelector()->attributeMask(), uint64_t(VXOuterPaddingEdgeSelector::Top));
    palette_.registerFrontTableUIClient(&other);
    EXPECT_EQ(controls().countField(Count::Columns)->stringValue(), "5");
    // The full masks, 255 for the edges and 15 for the four corners, replace the narrower ones set
    // above, because this client is a different one.
    EXPECT_EQ(controls().cellOuterPaddingBorderSelector()->attributeMask(), 255u);
    EXPECT_EQ(controls().cellCornerRadiusCornerSelector()->attributeMask(), 15u);

    // Leaving the table registers none: the same as a resign.
    controls().cellOuterPaddingBorderSelector()->setAttributeMask(VXOuterPaddingEdgeSelector::Top);
    palette_.registerFrontTableUIClient(nullptr);
    EXPECT_EQ(palette_.frontClient(), nullptr);
    // Narrowed to the top edge two lines up, so the full mask shows that losing the client resets
    // the choice as well.
    EXPECT_EQ(controls().cellOuterPaddingBorderSelector()->attributeMask(), 255u);
    expectEverythingOff();
    // The count fields fall back to "0" instead of going blank or keeping the last table's
    // numbers.
    EXPECT_EQ(controls().countField(Count::Rows)->stringValue(), "0");
    EXPECT_EQ(palette_.borderEdgeSelector()->selectedBordersSet(), 0u);
}

TEST_F(TablePalette, WithoutAClientOrWhileDisabledNothingIsOnAndNothingIsWritten)
{
    // No client has been registered at this point, so this is the state the palette is built in.
    // It has to match the one after a client leaves.
    expectEverythingOff();
    EXPECT_EQ(controls().countField(Count::Columns)->stringValue(), "0");
    EXPECT_EQ(controls().widthFieldCaption()->text(), "Width");

    palette_.registerFrontTableUIClient(&client_);
    // Disabling leaves the client registered, which is why its 3 rows are still shown in the next
    // check.
    palette_.setPaletteEnabled(false);
    // Still the table's values, but every control is off.
    EXPECT_EQ(controls().countField(Count::Rows)->stringValue(), "3");
    expectEverythingOff();
    // The controls are used directly although they are off, one each of a stepper, a button, a
    // picker and a text field. None of these ways may reach the client, whatever the control's own
    // state lets through.
    controls().countStepper(Count::Rows)->step(true);
    controls().directionButton()->handleClick();
    controls().cellBorderAttributesPicker()->propogateStrokeAttributes(
        VXStrokeAttributes::strokeAttributesWithAbsoluteWidth(2).get());
    type(controls().cellMeasureField(CellMeasure::CornerRadius), "9");
    EXPECT_TRUE(client_.writes.empty());

    // Enabling is enough to bring the controls back. The client does not have to be registered a
    // second time.
    palette_.setPaletteEnabled(true);
    EXPECT_TRUE(controls().isFieldEnabled(controls().countField(Count::Rows)));
    EXPECT_TRUE(palette_.borderEdgeSelector()->isEnabled());
}

// The controls inside a popover belong to the palette's controller and not to the popover, so they
// must outlast it and serve again at the next showing.
TEST_F(TablePalette, PopoverButtonsShowTheirControlsOnceAndTakeThemBack)
{
    client_.table->cellAtGridPoint({0, 0})->setOverrideForKey(pf::numDouble(1), QStringLiteral("outer-padding-top"));
    palette_.registerFrontTableUIClient(&client_);
    // Kept to compare with after the second showing, which must present this same field and not a
    // newly made one.
    pf::ui::View* paddingField = controls().cellMeasureField(CellMeasure::OuterPadding);
    palette_.padding_and_corners_button();
    VXPopover* shown = palette_.paddingAndCornersPopover();
    ASSERT_NE(shown, nullptr);
    // The second click while it is up is ignored.
    palette_.padding_and_corners_button();
    EXPECT_EQ(palette_.paddingAndCornersPopover(), shown);
    // Its controls still work while it is shown.
    type(controls().cellMeasureField(CellMeasure::OuterPadding), "8");
    EXPECT_EQ(client_.writes, std::vector<std::string>{"multicell"});

    // The palette forgets its popover on dismissal, so from here on the test asks the palette
    // again and no longer uses this pointer.
    shown->dismiss();
    EXPECT_EQ(palette_.paddingAndCornersPopover(), nullptr);
    // The same controls come back for the next showing.
    palette_.padding_and_corners_button();
    ASSERT_NE(palette_.paddingAndCornersPopover(), nullptr);
    EXPECT_EQ(controls().cellMeasureField(CellMeasure::OuterPadding), paddingField);
    // Opened while the padding popover is still up, so one popover does not keep the other from
    // appearing.
    palette_.headers_and_footers_button_action();
    EXPECT_NE(palette_.headersAndFootersPopover(), nullptr);
}

// Follows a change from the popover through the button and the palette to the client. It must
// arrive as soon as it is made, and closing must not send it a second time.
TEST_F(TablePalette, CharacterAttributesButtonShowsTheCellTextsAndHandsEachPopoverChangeOver)
{
    // The popover's language pop-up reads the language library.
    QTemporaryDir dataFolder;
    // Set before the document format is registered, so what follows finds the temporary folder. It
    // is declared after the folder and therefore ends first, before the folder is removed.
    pftest::ScopedEnvironment dataHome{"XDG_DATA_HOME", dataFolder.path()};
    VXTarsinDocumentFormat::registerShared();
    VXCharacterAttributesButton* button = controls().characterAttributesButton();
    palette_.registerFrontTableUIClient(&client_);
    EXPECT_FALSE(button->isEnabled()) << "cells without text";

    // Having attributes at all is what turns the button on; the tracking of 20 then shows that it
    // holds the cells' values.
    client_.characters = pf::Dictionary::withStringKeys({{kCharacterTrackingKey, pf::Number::withInteger(20)}});
    palette_.adjustForTableUIClient(&client_);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(numberIn(button->attributes().get(), "characterTracking"), 20);

    pf::ui::Window window(pf::makeRect(100, 100, 300, 400), pf::ui::Window::Titled);
    window.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 300, 400)));
    window.makeKeyAndShow();
    button->presentPopover();
    // The cast is unchecked and relies on this button having a popover of exactly this class.
    auto* popover = static_cast<VXCharacterAttributesPopover*>(button->popover());
    ASSERT_TRUE(popover->isShown());
    popover->setCurrentCharacterAttribute(kCharacterTrackingKey, pf::Number::withInteger(45));
    // The popover is still open here, so the change was handed over at once and not kept until
    // closing.
    ASSERT_EQ(client_.writes, std::vector<std::string>{"characters"});
    EXPECT_EQ(numberIn(client_.written.back().get(), "characterTracking"), 45);
    popover->dismiss();
    EXPECT_EQ(client_.writes.size(), 1u) << "closing writes nothing";
    button->dismissPopover();
}

// The same path as for the characters, with two further points: the whole set of attributes
// travels with each change, and the button's action writes nothing while the palette is disabled.
TEST_F(TablePalette, ParagraphAttributesButtonShowsTheCellTextsAndHandsEachPopoverChangeOver)
{
    QTemporaryDir dataFolder;
    pftest::ScopedEnvironment dataHome{"XDG_DATA_HOME", dataFolder.path()};
    VXTarsinDocumentFormat::registerShared();
    VXParagraphAttributesButton* button = controls().paragraphAttributesButton();
    ASSERT_TRUE(button);
    // The two buttons sit in one palette, and overlapping frames would let one cover the other.
    EXPECT_FALSE(pf::rectIntersectsRect(button->frame(), controls().characterAttributesButton()->frame()));
    palette_.registerFrontTableUIClient(&client_);
    EXPECT_FALSE(button->isEnabled()) << "cells without text";

    // Two attributes that the test never changes, so that it can see below whether they are sent
    // along with the one it does change.
    client_.paragraphs = pf::Dictionary::withStringKeys(
        {{xml_space_above, VXFloat::floatWithNumber(6)}, {xml_direction, VXParagraphDirection::rightToLeft()}});
    palette_.adjustForTableUIClient(&client_);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(VXAttributeFloatValue(button->attributes()->objectForKey(xml_space_above)), 6);

    pf::ui::Window window(pf::makeRect(100, 100, 300, 400), pf::ui::Window::Titled);
    window.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 300, 400)));
    window.makeKeyAndShow();
    button->presentPopover();
    auto* popover = static_cast<VXParagraphAttributesPopover*>(button->popover());
    ASSERT_TRUE(popover->isShown());
    EXPECT_TRUE(client_.writes.empty()) << "opening writes nothing";
    // A key the client's set does not have yet. The dictionary sent must then hold three values: 9
    // below, 6 above and the direction.
    popover->setCurrentParagraphAttribute(xml_space_below, VXFloat::floatWithNumber(9));
    ASSERT_EQ(client_.writes, std::vector<std::string>{"paragraphs"});
    const pf::Dictionary* sent = client_.written.back().get();
    EXPECT_EQ(VXAttributeFloatValue(sent->objectForKey(xml_space_below)), 9);
    EXPECT_EQ(VXAttributeFloatValue(sent->objectForKey(xml_space_above)), 6) << "the rest of the set goes along";
    EXPECT_EQ(sent->objectForKey(xml_direction), VXParagraphDirection::rightToLeft());
    popover->dismiss();
    button->dismissPopover();

    // A disabled palette keeps its client's cells as they are.
    palette_.setPaletteEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    // Calls the action directly, past the disabled button. The count stays at 1, the write made
    // from the popover earlier.
    controls().paragraphAttributesButtonAction();
    EXPECT_EQ(client_.writes.size(), 1u);
}

TEST_F(TablePalette, CommandButtonOffersWhatTheClientCanDoAndSendsTheChosenCommand)
{
    // Finds an item by the command number it carries, or returns null. Items without a number
    // count as 0, so 0 must not be looked up. Each use searches the menu again, so no item pointer
    // is held while the palette changes the menu.
    auto commandItem = [&](int32_t command) -> pf::ui::MenuItem* {
        for (const auto& item : palette_.commandButton()->popupMenu()->items())
            if (pf::integerValue(item->representedObject.get(), 0) == command)
                return item.get();
        return nullptr;
    };
    palette_.registerFrontTableUIClient(&client_);
    ASSERT_NE(commandItem(VXTableCommandMergeCells), nullptr);
    // Follows the client's canPerformTableCommand(), which refuses merging and nothing else.
    EXPECT_FALSE(commandItem(VXTableCommandMergeCells)->enabled);
    EXPECT_TRUE(commandItem(VXTableCommandAddRowBelow)->enabled);
    // The title item and the separators are never on.
    for (const auto& item : palette_.commandButton()->popupMenu()->items())
        if (!item->representedObject)
            EXPECT_FALSE(item->enabled) << item->title.toStdString();

    // A chosen item is remembered and sent when the menu closes; a menu
    // closed without a choice sends nothing.
    commandItem(VXTableCommandAddRowBelow)->action(*commandItem(VXTableCommandAddRowBelow));
    EXPECT_EQ(palette_.commandButton()->lastTableCommand(), VXTableCommandAddRowBelow);
    // Takes the place of the menu closing: it sends the command that choosing the item has only
    // stored.
    palette_.command_button();
    EXPECT_EQ(client_.writes, std::vector<std::string>{"command 12"});
    // 0 stands for no choice. It is set by hand to imitate a menu that was closed without one, and
    // the number of writes must then stay at 1.
    palette_.commandButton()->setLastTableCommand(0);
    palette_.command_button();
    EXPECT_EQ(client_.writes.size(), 1u);

    // Disabled, or without a client, every command is off.
    palette_.setPaletteEnabled(false);
    EXPECT_FALSE(palette_.commandButton()->isEnabled());
    EXPECT_FALSE(commandItem(VXTableCommandAddRowBelow)->enabled);
    palette_.setPaletteEnabled(true);
    palette_.registerFrontTableUIClient(nullptr);
    // Covers the command items as well as the title and the separators, as no item can be used
    // without a client.
    for (const auto& item : palette_.commandButton()->popupMenu()->items())
        EXPECT_FALSE(item->enabled) << item->title.toStdString();
}

// The list is rebuilt when the number of header rows changes, so whether a mode can be selected
// depends on the rows there are.
TEST(TablePopups, RepeatingHeaderModesFollowTheHeaderRows)
{
    VXRepeatingHeaderModePopup popup(pf::makeRect(0, 0, 150, 22));
    // Writes separators as "-", so the expected lists show their places too.
    auto titles = [&] {
        std::vector<std::string> shown;
        for (int i = 0; i < popup.numberOfItems(); ++i)
            shown.push_back(popup.itemAtIndex(i)->isSeparator ? "-" : popup.itemAtIndex(i)->title.toStdString());
        return shown;
    };
    EXPECT_EQ(titles(), std::vector<std::string>{"Don't repeat"});
    popup.setHeaderRowCount(2);
    // Four items come before the rows, separators included, so two header rows make six items, and
    // one makes the five expected further down.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Don't repeat", "-", "Repeat All", "-", "Repeat Row 1", "Repeat Row 2"}));
    // Has to come first: the mode for row 3 can be selected only once there is an item for it.
    popup.setHeaderRowCount(3);
    popup.setRepeatingHeaderMode(VXNewTableRepeatingHeaderMode::repeatingHeaderModeWithNumber(3).get());
    EXPECT_EQ(popup.repeatingHeaderMode()->value(), 3);
    // Fewer header rows: the mode of row 3 has no item and changes nothing.
    popup.setHeaderRowCount(1);
    EXPECT_EQ(titles().size(), 5u);
    // Selects a known mode before the one without an item is tried. The -1 read afterwards then
    // proves that the failed attempt left the selection alone.
    popup.setRepeatingHeaderMode(VXNewTableRepeatingHeaderMode::all().get());
    popup.setRepeatingHeaderMode(VXNewTableRepeatingHeaderMode::repeatingHeaderModeWithNumber(3).get());
    EXPECT_EQ(popup.repeatingHeaderMode()->value(), -1);
}

// The two pop-ups treat a missing value differently: an unknown padding keeps the selection, while
// a null alignment clears it.
TEST(TablePopups, PaddingAndAlignmentSelectOnlyTheValuesTheyCarry)
{
    VXCellPaddingPopup padding(pf::makeRect(0, 0, 100, 22));
    padding.setCellPadding(2);
    EXPECT_EQ(padding.selectedItem()->title, "2 pt");
    EXPECT_EQ(padding.cellPadding(), 2);
    // A padding no item carries, a mixed one say, keeps the selection.
    padding.setCellPadding(2.5);
    EXPECT_EQ(padding.cellPadding(), 2);
    // Zero is a padding with an item of its own, "None", and does not count as a missing value.
    padding.setCellPadding(0);
    EXPECT_EQ(padding.selectedItem()->title, "None");

    VXCellVerticalAlignmentPopup alignment(pf::makeRect(0, 0, 100, 22));
    alignment.setCellVerticalAlignment(VXCellVerticalAlignment::cellVerticalAlignmentWithValue(3));
    EXPECT_EQ(alignment.selectedItem()->title, "Justify");
    EXPECT_EQ(alignment.cellVerticalAlignment(), VXCellVerticalAlignment::cellVerticalAlignmentWithValue(3));
    // Null must clear the "Justify" selected just before, so that the pop-up does not show an
    // alignment that nothing supports.
    alignment.setCellVerticalAlignment(nullptr);
    EXPECT_EQ(alignment.selectedItem(), nullptr);
    EXPECT_EQ(alignment.cellVerticalAlignment(), nullptr);
}

// Works on the shared palettes, which live on after the test, so the selected surface and the
// enabled state are put back before it ends.
TEST(TableTPalette, IsTheTableTabOverTheAttributesAndStylesSurfaces)
{
    VXTableTPalette& palette = VXTableTPalette::sharedPalette();
    EXPECT_EQ(palette.paletteIdentification(), "table");
    EXPECT_EQ(palette.paletteTitle(), "Table");
    EXPECT_EQ(palette.paletteSurfacesTitles(), (QStringList{"Attributes", "Styles"}));
    ASSERT_EQ(palette.paletteSurfaces().size(), 2u);
    // Compares pointers: the tab shows the surfaces of the two shared palettes themselves and
    // makes none of its own.
    EXPECT_EQ(palette.paletteSurfaces()[0], VXTablePalette::sharedPalette().paletteSurface());
    EXPECT_EQ(palette.paletteSurfaces()[1], VXTableStylePalette::sharedPalette().palette_surface());
    // A stored index beyond its two surfaces shows the first.
    palette.setSelectedSurfaceIndex(4);
    // An index that is too large falls back to the first surface and not to the nearest one, which
    // would be 1.
    EXPECT_EQ(palette.selectedSurfaceIndex(), 0);
    palette.setSelectedSurfaceIndex(1);
    EXPECT_EQ(palette.selectedSurfaceIndex(), 1);
    palette.setSelectedSurfaceIndex(0);

    // Choosing the tab starts the styles following the table, leaving it stops them.
    palette.willBecomeSelectedPalette();
    // The style palette follows the table only between these two calls, so a tab that is not
    // showing does no such work.
    EXPECT_TRUE(VXTableStylePalette::sharedPalette().isActivated());
    palette.didResignSelectedPalette();
    EXPECT_FALSE(VXTableStylePalette::sharedPalette().isActivated());
    palette.setPaletteEnabled(false);
    // Enabling and disabling are passed on to the shared style palette, whose state must change
    // together with the tab's.
    EXPECT_FALSE(VXTableStylePalette::sharedPalette().paletteEnabled());
    palette.setPaletteEnabled(true);
    EXPECT_TRUE(VXTableStylePalette::sharedPalette().paletteEnabled());
}
