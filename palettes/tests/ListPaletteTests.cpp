// The list palette over a client whose level the test sets: what it shows
// in a list, outside one and with no client, what each control sends, how
// the level buttons follow the paragraph's direction, and that it follows
// its front client alone.

#include "palettes/lists/VXListPalette.h"
#include "palettes/styles/VXListStylePalette.h"
#include "palettes/lists/VXListTPalette.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "controls/buttons/VXSquareButton.h"
#include "controls/popups/VXAttributePopups.h"

#include "pf/Dictionary.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Field = VXListPalette::PositionField;

// A client with one paragraph whose level, start number and direction the
// test sets; it records what it is sent.
class ListTestClient : public VXListAttributesUIClient {
public:
    // The margin, indent and symbol positions are 36, 54 and 18 points, the symbol type is 2 and
    // the format 4. All differ from each other and from the neutral 0, so a control that shows the
    // wrong value is noticed. A null level stands for a paragraph outside any list.
    pf::Ref<VXListLevelAttributes> level = VXListLevelAttributes::
        initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
            36, 54, 18, 2, 4, pf::Dictionary::create().get());
    int64_t startAt = 7;
    bool rtl = false;
    bool styleEditor = false;
    std::vector<std::string> calls;
    // Held by reference, so a test can still read an override after the palette's call has
    // returned.
    std::vector<pf::Ref<VXListLevelAttributesOverride>> overrides;
    std::vector<int64_t> starts;

    // Both out parameters are optional and skipped when null. They are filled in even when the
    // level returned is null, so a caller has to look at the level to know whether the paragraph
    // is in a list.
    pf::Ref<VXListLevelAttributes> getCurrentListLevelAttributesAndStartAtIndexIsRTL(int64_t* start, bool* isRTL) const override
    {
        if (start)
            *start = startAt;
        if (isRTL)
            *isRTL = rtl;
        return level;
    }
    bool isStyleEditorWindow() const override { return styleEditor; }
    void setCurrentListLevelOverride(VXListLevelAttributesOverride* levelOverride) override
    {
        overrides.emplace_back(levelOverride);
    }
    void incrementListLevel() override { calls.push_back("increment"); }
    void decrementListLevel() override { calls.push_back("decrement"); }
    void resetListLevelToLevelZero() override { calls.push_back("reset"); }
    // Outside a list this answers -1, unlike the combined getter above, which still writes startAt
    // there.
    int64_t getStartAtIndex() const override { return level ? startAt : -1; }
    bool getIsRTL() const override { return rtl; }
    void setCurrentListStartAtIndex(int64_t start) override { starts.push_back(start); }
    // Adds up all three records, so a result of 0 means that no setter or level step of any kind
    // reached this client.
    size_t stepsSent() const { return calls.size() + overrides.size() + starts.size(); }
};

// Measures in points, whatever the user chose before.
class ListPalette : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The members are built before SetUp runs, so palette_ already exists here; the services
        // and the unit are put in place before its surface is first asked for.
        VXInterfaceServices::setShared(&services_);
        // Has to be read before the next line replaces the default, or TearDown would have only
        // points to put back.
        storedUnit_ = VXMeasureUnit::defaultMeasureUnit();
        // Value 0 is points, so a level position of 36 is shown as 36 unless a test picks another
        // unit.
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        palette_.paletteSurface();
    }
    void TearDown() override
    {
        // The shared pointer refers to a member of this fixture and would dangle once the fixture
        // is destroyed.
        VXInterfaceServices::setShared(nullptr);
        // Through the unit, so that the unit read next is that one again.
        if (storedUnit_)
            storedUnit_->makeDefault();
    }
    // Types the text into the field and ends editing, as Return or leaving it does.
    void type(pf::ui::TextField* field, const QString& text)
    {
        field->setStringValue(text);
        field->didEndEditing();
    }
    // The values compared exactly, such as 36, 0.5 and 0.75, all have an exact float form, so
    // plain equality holds.
    float shown(Field field) { return palette_.positionField(field)->floatValue(); }
    // Every control but the level buttons is off and shows the neutral values.
    void expectNeutralAndOff()
    {
        for (Field field : {Field::Margin, Field::Indent, Field::Symbol}) {
            EXPECT_FALSE(palette_.positionField(field)->isEditable());
            EXPECT_EQ(shown(field), 0.f);
        }
        EXPECT_FALSE(palette_.symbolTypePopup()->isEnabled());
        EXPECT_EQ(palette_.symbolTypePopup()->numbericNotationType()->value(), 0);
        EXPECT_FALSE(palette_.symbolFormatPopup()->isEnabled());
        EXPECT_EQ(palette_.symbolFormatPopup()->listSymbolFormatType()->value(), 0);
        EXPECT_FALSE(palette_.startAtField()->isEditable());
        // The neutral start number is 1 while the client's is 7, so a leftover client value would
        // show.
        EXPECT_EQ(palette_.startAtField()->stringValue(), QStringLiteral("1"));
    }
    bool levelButtonsEnabled()
    {
        return palette_.levelLeftButton()->isEnabled() && palette_.levelRightButton()->isEnabled() &&
               palette_.levelResetButton()->isEnabled();
    }
    // Not the opposite of levelButtonsEnabled(): each asks that all three buttons agree. In a
    // style editor, where left and right are on and reset is off, both answer false.
    bool levelButtonsDisabled()
    {
        return !palette_.levelLeftButton()->isEnabled() && !palette_.levelRightButton()->isEnabled() &&
               !palette_.levelResetButton()->isEnabled();
    }

    VXHeadlessInterfaceServices services_;
    VXMeasureUnit* storedUnit_ = nullptr;
    ListTestClient client_;
    // Declared last and so destroyed first, while the client it may still have as its front one,
    // and the services, are alive.
    VXListPalette palette_;
};

TEST_F(ListPalette, ShowsTheLevelOfTheFrontClientsParagraph)
{
    // Registering alone fills the controls; no adjust() is needed after it.
    palette_.registerFrontListAttributesUIClient(&client_);

    EXPECT_TRUE(levelButtonsEnabled());
    EXPECT_EQ(shown(Field::Margin), 36.f);
    EXPECT_EQ(shown(Field::Indent), 54.f);
    EXPECT_EQ(shown(Field::Symbol), 18.f);
    EXPECT_TRUE(palette_.positionField(Field::Margin)->isEditable());
    EXPECT_TRUE(palette_.symbolTypePopup()->isEnabled());
    EXPECT_EQ(palette_.symbolTypePopup()->numbericNotationType()->value(), 2);
    EXPECT_EQ(palette_.symbolFormatPopup()->listSymbolFormatType()->value(), 4);
    EXPECT_TRUE(palette_.startAtField()->isEditable());
    EXPECT_EQ(palette_.startAtField()->stringValue(), QStringLiteral("7"));
    EXPECT_EQ(client_.stepsSent(), 0u) << "showing writes nothing";
}

TEST_F(ListPalette, NeutralAndOffWithoutAClientWhileDisabledAndOutsideAList)
{
    expectNeutralAndOff();
    EXPECT_TRUE(levelButtonsDisabled());

    palette_.registerFrontListAttributesUIClient(&client_);
    // The client stays registered while the palette is off, so the neutral values here come from
    // the disabled state and not from a lost client.
    palette_.setPaletteEnabled(false);
    expectNeutralAndOff();
    EXPECT_TRUE(levelButtonsDisabled());

    // Outside a list the paragraph can still be moved into one.
    palette_.setPaletteEnabled(true);
    client_.level = nullptr;
    // Changing the client's level tells the palette nothing; adjust() makes it read the client
    // again.
    palette_.adjust();
    expectNeutralAndOff();
    EXPECT_TRUE(levelButtonsEnabled());
}

TEST_F(ListPalette, StyleEditorHasNoStartNumberNorLevelReset)
{
    client_.styleEditor = true;
    palette_.registerFrontListAttributesUIClient(&client_);

    EXPECT_TRUE(palette_.positionField(Field::Margin)->isEditable());
    EXPECT_FALSE(palette_.startAtField()->isEditable());
    // The client still reports 7, but in a style editor the field shows the neutral 1.
    EXPECT_EQ(palette_.startAtField()->stringValue(), QStringLiteral("1"));
    EXPECT_TRUE(palette_.levelLeftButton()->isEnabled());
    EXPECT_FALSE(palette_.levelResetButton()->isEnabled());
    // Calling the action and ending the edit directly goes past the disabled controls, so the
    // palette itself has to hold back both the reset and the typed 4.
    palette_.levelResetAction();
    type(palette_.startAtField(), QStringLiteral("4"));
    EXPECT_EQ(client_.stepsSent(), 0u);

    // A document client again: both come back.
    client_.styleEditor = false;
    palette_.adjust();
    EXPECT_TRUE(palette_.levelResetButton()->isEnabled());
    EXPECT_TRUE(palette_.startAtField()->isEditable());
}

TEST_F(ListPalette, EachLevelControlSendsAnOverrideOfItsValueAlone)
{
    palette_.registerFrontListAttributesUIClient(&client_);
    // Ties each position field to the override bit it must set and the getter that reads its value
    // back.
    struct Case {
        Field field;
        uint32_t bit;
        // The getter belongs to the level attributes but is called on an override below, which
        // works because the override type derives from them.
        double (VXListLevelAttributes::*value)() const;
    };
    for (const Case& c : {Case{Field::Margin, VXListOverrideMarginPosition, &VXListLevelAttributes::marginPosition},
                          Case{Field::Indent, VXListOverrideIndentPosition, &VXListLevelAttributes::indentPosition},
                          Case{Field::Symbol, VXListOverrideSymbolPosition, &VXListLevelAttributes::symbolPosition}}) {
        // Emptied on each round, so that entry 0 is the override of the field under test.
        client_.overrides.clear();
        // 42 is none of the positions the client holds, so each field really changes; an unchanged
        // field would send nothing.
        type(palette_.positionField(c.field), QStringLiteral("42"));
        ASSERT_EQ(client_.overrides.size(), 1u);
        // Compared for equality and not masked, so a second bit set beside the expected one fails
        // too.
        EXPECT_EQ(client_.overrides[0]->activeOverrides(), c.bit);
        EXPECT_EQ((client_.overrides[0].get()->*c.value)(), 42);
    }

    client_.overrides.clear();
    palette_.symbolTypePopup()->setNumbericNotationType(VXNumericNotationType::numericNotationTypeWithValue(9));
    // Setting the popup's value and firing its action are separate steps; the action comes second,
    // so the override carries the new 9 and not the 2 shown before.
    palette_.symbolTypePopup()->action(*palette_.symbolTypePopup());
    palette_.symbolFormatPopup()->setListSymbolFormatType(VXListSymbolFormatType::listSymbolFormatTypeWithValue(1));
    palette_.symbolFormatPopup()->action(*palette_.symbolFormatPopup());
    ASSERT_EQ(client_.overrides.size(), 2u);
    EXPECT_EQ(client_.overrides[0]->activeOverrides(), uint32_t(VXListOverrideSymbolType));
    EXPECT_EQ(client_.overrides[0]->symbolType(), 9);
    EXPECT_EQ(client_.overrides[1]->activeOverrides(), uint32_t(VXListOverrideSymbolFormat));
    EXPECT_EQ(client_.overrides[1]->symbolFormat(), 1);

    type(palette_.startAtField(), QStringLiteral("12"));
    // The start number goes to the client by its own call and not as a level override.
    EXPECT_EQ(client_.starts, (std::vector<int64_t>{12}));
}

TEST_F(ListPalette, LeavingAFieldUnchangedSendsNothing)
{
    palette_.registerFrontListAttributesUIClient(&client_);
    // The edit ends with the text still as the palette filled it in, as when a person only tabs
    // through the fields.
    for (Field field : {Field::Margin, Field::Indent, Field::Symbol})
        palette_.positionField(field)->didEndEditing();
    palette_.startAtField()->didEndEditing();
    EXPECT_EQ(client_.stepsSent(), 0u);
}

TEST_F(ListPalette, PositionsAreTypedInTheUsersUnit)
{
    // Value 2 is inches, at 72 points each. It is set before the client is registered, so the
    // fields are filled in that unit from the start.
    VXMeasureUnit::measureUnitWithValue(2)->makeDefault();
    palette_.registerFrontListAttributesUIClient(&client_);
    EXPECT_EQ(shown(Field::Margin), 0.5f) << "36 points in inches";

    type(palette_.positionField(Field::Indent), QStringLiteral("1"));
    ASSERT_EQ(client_.overrides.size(), 1u);
    // The typed 1 inch has to reach the client as 72 points. The small tolerance leaves room for
    // rounding in the conversion.
    EXPECT_NEAR(client_.overrides[0]->indentPosition(), 72, 1e-9);
}

TEST_F(ListPalette, ChangingTheUnitRedrawsThePositions)
{
    palette_.registerFrontListAttributesUIClient(&client_);
    ASSERT_EQ(shown(Field::Indent), 54.f);
    // No adjust() follows, so the palette has to notice the new unit by itself. The 54 points of
    // the indent become 54 / 72 = 0.75 inches, and only the display changes.
    VXMeasureUnit::measureUnitWithValue(2)->makeDefault();
    EXPECT_EQ(shown(Field::Indent), 0.75f);
    EXPECT_EQ(client_.stepsSent(), 0u);
}

TEST_F(ListPalette, UnreadableTextSendsNothingAndShowsTheLevelAgain)
{
    palette_.registerFrontListAttributesUIClient(&client_);
    type(palette_.positionField(Field::Margin), QStringLiteral("wide"));
    type(palette_.startAtField(), QStringLiteral("first"));
    EXPECT_EQ(client_.stepsSent(), 0u);
    // The typed words are replaced by the values the client still holds, 36 for the margin and 7
    // for the start number.
    EXPECT_EQ(shown(Field::Margin), 36.f);
    EXPECT_EQ(palette_.startAtField()->stringValue(), QStringLiteral("7"));
}

TEST_F(ListPalette, LevelButtonsFollowTheParagraphsDirection)
{
    palette_.registerFrontListAttributesUIClient(&client_);
    EXPECT_EQ(palette_.levelRightButton()->toolTip(), QStringLiteral("Increase"));
    EXPECT_EQ(palette_.levelLeftButton()->toolTip(), QStringLiteral("Decrease"));
    EXPECT_EQ(palette_.levelResetButton()->toolTip(), QStringLiteral("Reset"));
    palette_.levelRightAction();
    palette_.levelLeftAction();
    palette_.levelResetAction();
    EXPECT_EQ(client_.calls, (std::vector<std::string>{"increment", "decrement", "reset"}));

    client_.calls.clear();
    // The direction is only a field of the test client, so the palette learns of it through the
    // adjust call that follows.
    client_.rtl = true;
    palette_.adjustForListAttributesUIClient(&client_);
    EXPECT_TRUE(palette_.isRTL());
    EXPECT_EQ(palette_.levelRightButton()->toolTip(), QStringLiteral("Decrease"));
    EXPECT_EQ(palette_.levelLeftButton()->toolTip(), QStringLiteral("Increase"));
    // The buttons keep their sides and swap their meaning: in a right-to-left paragraph the right
    // one decreases the level and the left one increases it, in line with the tooltips.
    palette_.levelRightAction();
    palette_.levelLeftAction();
    EXPECT_EQ(client_.calls, (std::vector<std::string>{"decrement", "increment"}));
}

TEST_F(ListPalette, FollowsOnlyItsFrontClient)
{
    // This client is destroyed at the end of the test, before the fixture's palette. Registering
    // null further down makes the palette let go of it in time.
    ListTestClient other;
    // Differs from the 7 of client_, so the start field tells which client is shown.
    other.startAt = 3;
    palette_.registerFrontListAttributesUIClient(&client_);

    // Another client's adjust or resign leaves the front one shown.
    palette_.adjustForListAttributesUIClient(&other);
    palette_.resignFrontListAttributesUIClient(&other);
    EXPECT_EQ(palette_.frontClient(), &client_);
    EXPECT_EQ(palette_.startAtField()->stringValue(), QStringLiteral("7"));

    // Takes the place of the front client directly, without a resign from the first one.
    palette_.registerFrontListAttributesUIClient(&other);
    EXPECT_EQ(palette_.startAtField()->stringValue(), QStringLiteral("3"));
    palette_.levelResetAction();
    EXPECT_TRUE(client_.calls.empty());
    EXPECT_EQ(other.calls.size(), 1u);

    // Registering none clears the front client as a resign does.
    palette_.registerFrontListAttributesUIClient(nullptr);
    EXPECT_EQ(palette_.frontClient(), nullptr);
    expectNeutralAndOff();
    EXPECT_TRUE(levelButtonsDisabled());
    palette_.levelResetAction();
    type(palette_.positionField(Field::Margin), QStringLiteral("5"));
    // The one step is the reset sent while this client was in front; neither the later reset nor
    // the typed 5 was added to it.
    EXPECT_EQ(other.stepsSent(), 1u);
}

TEST(ListTPalette, DescribesThePaletteAndKeepsItsSurface)
{
    // Works on the process-wide palettes and not on a fixture, so what is changed here outlasts
    // the test.
    VXListTPalette& palette = VXListTPalette::sharedPalette();
    EXPECT_EQ(palette.paletteIdentification(), "list");
    EXPECT_EQ(palette.paletteIconBaseName(), "palette_icon_list");
    EXPECT_EQ(palette.paletteTitle(), "List");
    // The attributes surface first, the styles beside it.
    ASSERT_EQ(palette.paletteSurfaces().size(), 2u);
    // Compared by address with the shared style palette's own surface, so a second copy of that
    // surface would not pass.
    EXPECT_EQ(palette.paletteSurfaces()[1], VXListStylePalette::sharedPalette().palette_surface());
    EXPECT_EQ(palette.paletteSurfacesTitles(), (QStringList{"Attributes", "Styles"}));
    EXPECT_EQ(palette.currentSurface(), VXListPalette::sharedPalette().paletteSurface());
    palette.setSelectedSurfaceIndex(0);
    // Choosing a surface also writes its index to the user defaults under this key.
    EXPECT_EQ(pf::UserDefaults::standard()->integerForKey(VXListTPaletteSelectedSurfaceKey), 0);
    // Switching the combined palette off has to reach both palettes behind it.
    palette.setPaletteEnabled(false);
    EXPECT_FALSE(VXListStylePalette::sharedPalette().paletteEnabled());
    EXPECT_FALSE(VXListPalette::sharedPalette().isPaletteEnabled());
    // Also leaves the shared palettes switched on again for whatever uses them later in the same
    // process.
    palette.setPaletteEnabled(true);
    EXPECT_TRUE(VXListPalette::sharedPalette().isPaletteEnabled());
}

} // namespace
