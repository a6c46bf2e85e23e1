// The paragraph inspector over a client of plain attributes: what it shows
// for a paragraph and for none, what each control sends, how typed values
// outside their range are limited, the controls of the tab stop selected on
// the ruler and the steppers.

#include "palettes/character/VXCharacterStylePopups.h"
#include "palettes/paragraph/VXHyphenationDictionaryPopup.h"
#include "palettes/paragraph/VXLineSpacingMethodPopup.h"
#include "palettes/styles/VXParagraphStylePalette.h"
#include "palettes/paragraph/VXParagraphAttributesUIController.h"
#include "palettes/paragraph/VXParagraphPalette.h"
#include "controls/views/VXParagraphStepper.h"
#include "palettes/paragraph/VXParagraphTPalette.h"

#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/tabs/VXTabGroup.h"
#include "foundation/plist/VXPropertyList.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXOptional.h"
#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXParagraphAlignmentButton.h"
#include "controls/popups/VXAttributePopups.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Data.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Controller = VXParagraphAttributesUIController;

// A client whose selection's attributes are a dictionary the test fills;
// it records what it is sent and keeps it, as an editor would.
class InspectorTestClient : public VXParagraphAttributesUIClient {
public:
    // The dictionary is handed to the controller itself, not as a copy. A test may change it at
    // any time, but the controls follow after the next adjust().
    pf::Ref<pf::MutableDictionary> attributes = pf::MutableDictionary::create();
    bool hasSelection = true;
    // The factor between lines and points when the line spacing method changes: 2 lines become 2 ×
    // 14 = 28 points.
    double averageTextHeight = 14;
    // The identification of a tab stop, not its index. Zero means that no tab is selected.
    uint64_t selectedTab = 0;
    // One entry per change, in the order sent. Tests clear it before a step whose sends they
    // count.
    std::vector<std::pair<QString, pf::Ref<pf::Object>>> sent;
    // Borrowed from the test. It stays null unless a test sets it, and then the client offers no
    // styles.
    VXStyleEnvironment* environment = nullptr;

    VXStyleEnvironment* styleEnvironment() override { return environment; }
    void startContinuesChanges() override {}
    void finishContinuesChanges() override {}
    pf::Ref<pf::Dictionary> paragraphAttributes() override
    {
        // Null tells the controller that there is no paragraph to edit. That differs from an empty
        // dictionary, which is a paragraph with nothing set and leaves the controls on.
        return hasSelection ? pf::Ref<pf::Dictionary>(attributes.get()) : nullptr;
    }
    void setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value) override
    {
        // The value goes into the record and not into attributes. After a change the controller
        // therefore still reads what the test put there, and repeated edits in one test start from
        // the same paragraph.
        sent.emplace_back(key, value);
    }
    pf::Ref<VXTextFrameAccessor> getParagraphTextFrameAccessor() override { return nullptr; }
    double getCurrentViewScale() override { return 1; }
    double getAverageTextHeight() override { return averageTextHeight; }
    uint64_t getSelectedTab() override { return selectedTab; }
    // Ignored, so the selected tab changes when a test writes the field and at no other time.
    void setSelectedTab(uint64_t) override {}
    const VXAutotitleConfiguration* autotitleConfiguration() override { return nullptr; }
    bool editingEnabled() override { return true; }
};

// Measures in points and beeps counted, whatever the user chose before.
class ParagraphInspector : public ::testing::Test {
protected:
    // The headless services go in first, so that beeps are counted from the start. The stored unit
    // is read before points become the default, since reading it afterwards would return the value
    // set here.
    void SetUp() override
    {
        VXInterfaceServices::setShared(&services_);
        storedUnit_ = pf::UserDefaults::standard()->objectForKey(VXDefaultUnitsKey);
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        controller_.setTargetEditor(&client_);
        controller_.surface();
    }
    void TearDown() override
    {
        // services_ is a member and dies with the fixture, so the shared pointer must not outlast
        // it.
        VXInterfaceServices::setShared(nullptr);
        // A null value means that the defaults held no unit before SetUp, and there is nothing to
        // write back.
        if (storedUnit_)
            pf::UserDefaults::standard()->setObjectForKey(storedUnit_, VXDefaultUnitsKey);
    }
    // Types the text into the field and ends editing, as Return does.
    void type(pf::ui::TextField* field, const QString& text)
    {
        field->setStringValue(text);
        field->didEndEditing();
    }
    // Searches from the newest entry back and returns null if the key was never sent. The pointer
    // is borrowed from the record, so it must not be used after client_.sent is cleared. Searching
    // by key lets a test ignore other attributes sent by the same action.
    const pf::Object* lastSent(const QString& key) const
    {
        for (auto it = client_.sent.rbegin(); it != client_.sent.rend(); ++it)
            if (it->first == key)
                return it->second.get();
        return nullptr;
    }
    // Returns -1 when nothing was sent under the key or the value is not a VXFloat. The lengths
    // expected in these tests are not negative, so -1 cannot pass for one of them.
    double lastFloat(const QString& key) const
    {
        auto* value = pf::as<VXFloat>(lastSent(key));
        return value ? value->number() : -1;
    }

    VXHeadlessInterfaceServices services_;
    pf::Ref<pf::Object> storedUnit_;
    // Declared before the controller, which holds a pointer to it. Destruction runs the other way
    // round, so the controller goes first.
    InspectorTestClient client_;
    Controller controller_;
};

TEST_F(ParagraphInspector, ShowsTheSelectedParagraphsAttributes)
{
    client_.attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(1)), xml_alignment);
    client_.attributes->setObjectForKey(VXParagraphMargins::marginsWithStartEndIndent(10, 20, 5), xml_margins);
    client_.attributes->setObjectForKey(VXFloat::floatWithNumber(12), xml_space_above);
    client_.attributes->setObjectForKey(VXFloat::floatWithNumber(6), xml_space_below);
    // Method 1 counts in points and method 0 in lines, so the number field must show 18 as it is,
    // without conversion.
    client_.attributes->setObjectForKey(VXLineSpacing::initWithMethodNumber(1, 18), xml_line_spacing);
    client_.attributes->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), xml_keep_lines_together);
    // Writing to the dictionary does not notify the controller. adjust() makes it read the client
    // again and fill the controls.
    controller_.adjust();

    EXPECT_TRUE(controller_.alignmentButton()->isEnabled());
    EXPECT_EQ(controller_.alignmentButton()->paragraphAlignment(), 1);
    EXPECT_EQ(controller_.marginField(Controller::MarginField::Start)->floatValue(), 10.f);
    EXPECT_EQ(controller_.marginField(Controller::MarginField::End)->floatValue(), 20.f);
    EXPECT_EQ(controller_.marginField(Controller::MarginField::Indent)->floatValue(), 5.f);
    EXPECT_EQ(controller_.spaceAboveField()->floatValue(), 12.f);
    EXPECT_EQ(controller_.spaceBelowField()->floatValue(), 6.f);
    EXPECT_EQ(controller_.lineMethodPopup()->lineSpacingMethod(), 1);
    EXPECT_EQ(controller_.lineNumberField()->floatValue(), 18.f);
    EXPECT_TRUE(controller_.isFieldEnabled(controller_.spaceAboveField()));
    // Keep lines on, but the whole paragraph: the first and last counts stay off.
    EXPECT_TRUE(controller_.keepLinesTogetherTypePopup()->isEnabled());
    EXPECT_FALSE(controller_.isFieldEnabled(controller_.countField(Controller::CountField::KeepFirstLines)));
    // Not justified: compression shows 100 and is off.
    EXPECT_EQ(controller_.whitespaceCompressionField()->floatValue(), 100.f);
    EXPECT_FALSE(controller_.isFieldEnabled(controller_.whitespaceCompressionField()));
}

TEST_F(ParagraphInspector, JustifiedTextOffersItsCompressionLimit)
{
    // Alignment 3 is justified text, for which the limit set below is shown and can be edited.
    // With alignment 1 the same field shows 100 and is off.
    client_.attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(3)), xml_alignment);
    client_.attributes->setObjectForKey(VXFloat::floatWithNumber(40), xml_whitespace_compression_limit);
    controller_.adjust();
    EXPECT_EQ(controller_.whitespaceCompressionField()->floatValue(), 40.f);
    EXPECT_TRUE(controller_.isFieldEnabled(controller_.whitespaceCompressionField()));
}

// Nothing to edit, no client, or the palettes off: every control is off and
// shows the neutral values.
TEST_F(ParagraphInspector, WithoutAttributesEveryControlIsOff)
{
    // The client is given styles so that the two style pop-ups are off because of the state under
    // test and not for want of an environment.
    pf::Ref<VXDocumentStyleEnvironment> environment =
        VXDocumentStyleEnvironment::initWithStyleSet(VXStyleSet::initWithName(QStringLiteral("Set")).get());
    client_.attributes->setObjectForKey(VXFloat::floatWithNumber(12), xml_space_above);
    // State 0 has no selection, state 1 no client and state 2 a disabled controller. The lines
    // below set all three conditions in each pass, so one state doesn't carry over into the next:
    // state 2 has its client and selection back and differs by the enabled flag alone.
    for (int state = 0; state < 3; ++state) {
        SCOPED_TRACE(state);
        client_.hasSelection = state != 0;
        controller_.setTargetEditor(state == 1 ? nullptr : &client_);
        controller_.setEnabled(state != 2);
        client_.environment = environment.get();
        controller_.adjust();
        EXPECT_FALSE(controller_.associatedCharacterStylePopup()->isEnabled());
        EXPECT_FALSE(controller_.nextParagraphStylePopup()->isEnabled());
        EXPECT_FALSE(controller_.alignmentButton()->isEnabled());
        EXPECT_FALSE(controller_.isFieldEnabled(controller_.marginField(Controller::MarginField::Start)));
        EXPECT_FALSE(controller_.isFieldEnabled(controller_.spaceAboveField()));
        EXPECT_FALSE(controller_.lineMethodPopup()->isEnabled());
        EXPECT_FALSE(controller_.hyphenOnCheckbox()->isEnabled());
        EXPECT_FALSE(controller_.isFieldEnabled(controller_.countField(Controller::CountField::KeepNextLines)));
        // The paragraph has 12 points above, so a zero shows that the field was reset. With the
        // controller merely disabled the paragraph is still there, and the value shown is not
        // checked.
        if (state < 2)
            EXPECT_EQ(controller_.spaceAboveField()->floatValue(), 0.f);
    }
}

// What each control sends, one attribute per change.
TEST_F(ParagraphInspector, EachControlSendsItsAttribute)
{
    controller_.adjust();
    // Setting the button's alignment sends nothing by itself, so the action that a click would run
    // is called next.
    controller_.alignmentButton()->setParagraphAlignment(2);
    controller_.alignAlignAction();
    // Compares pointers, not contents. This works because alignmentWithValue gives the same object
    // for the same number, and the checks of VXBool and VXKeepLinesType below rest on the same
    // rule.
    EXPECT_EQ(pf::as<VXParagraphAlignment>(lastSent(xml_alignment)), VXParagraphAlignment::alignmentWithValue(2));

    type(controller_.spaceAboveField(), "18");
    EXPECT_EQ(lastFloat(xml_space_above), 18);
    type(controller_.spaceBelowField(), "4.5");
    EXPECT_EQ(lastFloat(xml_space_below), 4.5);

    // handleClick both flips the checkbox and runs its action, so no separate action call is
    // needed here, unlike for the alignment button and the pop-up.
    controller_.spaceAboveAtColumnTopCheckbox()->handleClick();
    EXPECT_EQ(pf::as<VXBool>(lastSent(xml_space_above_top)), VXBool::yes());
    controller_.keepLinesTogetherCheckbox()->handleClick();
    EXPECT_EQ(pf::as<VXBool>(lastSent(xml_keep_lines_together)), VXBool::yes());
    controller_.keepLinesTogetherTypePopup()->selectItemAtIndex(1);
    controller_.keepLinesTogetherTypeAction();
    EXPECT_EQ(pf::as<VXKeepLinesType>(lastSent(xml_keep_line_together_type)), VXKeepLinesType::keepLinesTypeWithValue(1));

    controller_.hyphenOnCheckbox()->handleClick();
    EXPECT_EQ(pf::as<VXBool>(lastSent(xml_hyphenate)), VXBool::yes());
    // The second click sends no although the client never stored the yes: the checkbox goes by its
    // own state between two calls of adjust().
    controller_.hyphenOnCheckbox()->handleClick();
    EXPECT_EQ(pf::as<VXBool>(lastSent(xml_hyphenate)), VXBool::no());

    // The paragraph has no line spacing yet. The typed number is sent together with method 0, so a
    // bare 2 means two lines.
    type(controller_.lineNumberField(), "2");
    auto* spacing = pf::as<VXLineSpacing>(lastSent(xml_line_spacing));
    ASSERT_TRUE(spacing);
    EXPECT_EQ(spacing->method(), 0);
    EXPECT_EQ(spacing->number(), 2);

    // The three margins travel as one object. Typing the indent sends the start along with it,
    // unchanged at 0.
    type(controller_.marginField(Controller::MarginField::Indent), "12");
    auto* margins = pf::as<VXParagraphMargins>(lastSent(xml_margins));
    ASSERT_TRUE(margins);
    EXPECT_EQ(margins->indent(), 12);
    EXPECT_EQ(margins->start(), 0);
}

// The steppers start from the paragraph's value and stop at 0 and 500.
TEST_F(ParagraphInspector, SteppersMoveTheSpaceByAPointWithinTheRange)
{
    // One point below the maximum, so the first step reaches 500 and the second has nowhere to go.
    client_.attributes->setObjectForKey(VXFloat::floatWithNumber(499), xml_space_above);
    controller_.adjust();
    controller_.spaceAboveStepper()->step(true);
    EXPECT_EQ(lastFloat(xml_space_above), 500);
    client_.sent.clear();
    // The client's dictionary still says 499 here. Nothing is sent all the same, because the
    // stepper already stands at 500 after the first step.
    controller_.spaceAboveStepper()->step(true);
    EXPECT_TRUE(client_.sent.empty());
    // The space below is not set and counts as 0. A step down sends nothing, and a step up sends
    // 1.
    controller_.spaceBelowStepper()->step(false);
    EXPECT_TRUE(client_.sent.empty());
    controller_.spaceBelowStepper()->step(true);
    EXPECT_EQ(lastFloat(xml_space_below), 1);
}

TEST_F(ParagraphInspector, SpaceBeforeAndAfterOutsideTheirRangeAreRefusedWithWords)
{
    controller_.adjust();
    // Words holds a part of the message, matched with contains. Three kinds of input are covered:
    // numbers outside 0 to 500, text that is no measure, and a number with an unknown unit. Unlike
    // the count fields, these fields don't replace the number with the nearest allowed one.
    const struct {
        pf::ui::TextField* field;
        const char* typed;
        const char* words;
    } refused[] = {
        {controller_.spaceAboveField(), "900", "Too large: at most 500"},
        {controller_.spaceBelowField(), "500.5", "Too large"},
        {controller_.spaceAboveField(), "wide", "is not a measure"},
        {controller_.spaceBelowField(), "-3", "cannot be negative"},
        {controller_.spaceAboveField(), "12 furlongs", "is not a unit"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        // Cleared per row, so that the check for an empty record speaks of this row's text alone.
        client_.sent.clear();
        type(r.field, r.typed);
        EXPECT_TRUE(client_.sent.empty());
        EXPECT_TRUE(r.field->refusal().contains(QLatin1String(r.words))) << qPrintable(r.field->refusal());
        // The typed text must be gone from the field while the refusal stays readable beside it.
        EXPECT_NE(r.field->stringValue(), QLatin1String(r.typed)) << "the old value is not shown again";
    }
    // The most is taken, and typing takes the words away.
    type(controller_.spaceAboveField(), "500");
    EXPECT_EQ(lastFloat(xml_space_above), 500);
}

// One typed count: the field, the text, the number that must reach the client and whether the
// limit was applied. A beep goes with a changed number, so a count within the range is sent as
// typed and in silence.
struct CountCase {
    Controller::CountField field;
    const char* typed;
    int sent;
    bool beeps;
};

// Combines the inspector fixture with a parameter, because these cases need a live controller and
// the beep counter. The margin and line spacing suites call static functions and do without the
// fixture.
class ParagraphInspectorCounts : public ParagraphInspector, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ParagraphInspectorCounts, LimitsTypedCountsWithABeep)
{
    const CountCase& c = GetParam();
    controller_.adjust();
    type(controller_.countField(c.field), c.typed);
    // keyOfCountField gives the attribute that belongs to the field. The fallback of -1 shows up
    // as a mismatch if nothing was sent under that key.
    EXPECT_EQ(pf::integerValue(lastSent(Controller::keyOfCountField(c.field)), -1), c.sent);
    // The services are new for each case, so the counter starts at zero and one limited value
    // makes exactly one beep.
    EXPECT_EQ(services_.beeps(), c.beeps ? 1 : 0);
}

// The rows show both ends of the ranges: 0 is raised to 1, 80 lowered to 50, 11 to 10 and 16 to
// 15. The rows with 3 and 25 lie inside their ranges and pass unchanged.
INSTANTIATE_TEST_SUITE_P(Counts, ParagraphInspectorCounts,
                         ::testing::Values(CountCase{Controller::CountField::KeepFirstLines, "0", 1, true},
                                           CountCase{Controller::CountField::KeepLastLines, "80", 50, true},
                                           CountCase{Controller::CountField::KeepLastLines, "3", 3, false},
                                           CountCase{Controller::CountField::KeepNextLines, "11", 10, true},
                                           CountCase{Controller::CountField::MinWordLength, "16", 15, true},
                                           CountCase{Controller::CountField::HyphenationLimit, "0", 1, true},
                                           CountCase{Controller::CountField::HyphenationLimit, "25", 25, false}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores. The typed text is part of the name, so a row with a
                             // sign or a decimal point would need another naming scheme.
                             return "Field" + std::to_string(int(info.param.field)) + "Typed" + info.param.typed;
                         });

TEST_F(ParagraphInspector, HyphenationZoneIsLimitedTo3000)
{
    controller_.adjust();
    // The beep count runs on through the test: 0 after the value in range, then 1 after 5000 has
    // been lowered to 3000. The zone is limited and sent, not refused with words as the spaces
    // are.
    type(controller_.hyphenZoneField(), "80");
    EXPECT_EQ(lastFloat(xml_hyphenation_zone), 80);
    EXPECT_EQ(services_.beeps(), 0);
    type(controller_.hyphenZoneField(), "5000");
    EXPECT_EQ(lastFloat(xml_hyphenation_zone), 3000);
    EXPECT_EQ(services_.beeps(), 1);
}

// The value typed into one margin field, the margins before it and the margins that must be sent.
// The two fields that were not typed into keep their current values in the result.
struct MarginCase {
    Controller::MarginField field;
    double typed;
    double start, end, indent;   // current
    double firstTab;             // < 0: no tabs
    double sentStart, sentEnd, sentIndent;
};

class ParagraphInspectorMargins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(ParagraphInspectorMargins, KeepsMarginsInsideTheFrame)
{
    const MarginCase& c = GetParam();
    std::optional<double> tab;
    // A negative position in the table stands for a paragraph without tab stops and becomes an
    // empty optional. Zero would still count as a tab position.
    if (c.firstTab >= 0)
        tab = c.firstTab;
    // 450 is the width of the frame. The rule is a static function of its arguments, so neither a
    // client nor a controller is needed.
    pf::Ref<VXParagraphMargins> sent = Controller::marginsForTypedValue(
        c.field, c.typed, 450, *VXParagraphMargins::marginsWithStartEndIndent(c.start, c.end, c.indent), tab);
    // The limits lie 0.01 short of a tab or margin, and 0.01 has no exact binary form, hence the
    // small tolerance.
    EXPECT_NEAR(sent->start(), c.sentStart, 1e-9);
    EXPECT_NEAR(sent->end(), c.sentEnd, 1e-9);
    EXPECT_NEAR(sent->indent(), c.sentIndent, 1e-9);
}

using MF = Controller::MarginField;
// A margin stops 0.01 before what limits it. Start 100 with a tab at 36 gives 35.99. Start 500
// with an end margin of 50 gives 450 - 50 - 0.01 = 399.99. End 400 with start 20 and indent 60
// gives 450 - 60 - 0.01 = 389.99, as the larger of the two counts.
INSTANTIATE_TEST_SUITE_P(Margins, ParagraphInspectorMargins,
                         ::testing::Values(
                             // Before the first tab stop.
                             MarginCase{MF::Start, 100, 0, 0, 0, 36, 35.99, 0, 0},
                             MarginCase{MF::Indent, 100, 0, 0, 0, 36, 0, 0, 35.99},
                             // Short of the end margin without tabs.
                             MarginCase{MF::Start, 500, 0, 50, 0, -1, 399.99, 50, 0},
                             MarginCase{MF::Start, 30, 0, 50, 0, -1, 30, 50, 0},
                             // The end leaves the room of the larger of start and indent.
                             MarginCase{MF::End, 400, 20, 0, 60, -1, 20, 389.99, 60},
                             // Nothing below zero.
                             MarginCase{MF::Indent, -10, 5, 0, 0, -1, 5, 0, 0},
                             MarginCase{MF::End, -1, 0, 10, 0, -1, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<MarginCase>& info) { return "Case" + std::to_string(info.index); });

// With tab stops, the first tab's position comes from the resolved group.
TEST_F(ParagraphInspector, TypedStartMarginStaysBeforeTheFirstTab)
{
    // One regular stop at 36 points with identification 1. The static cases pass the first tab in
    // directly, while here the controller has to find it in the paragraph's tab group.
    auto tabs = pf::MutableArray::create();
    tabs->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::regularTab(), 36, u'.', VXTabLeaderType::tabLeaderTypeWithValue(0), 1));
    client_.attributes->setObjectForKey(VXTabGroup::initWithTabs(tabs.get()), xml_tab_stops);
    controller_.adjust();
    // 100 lies beyond the tab, so the start margin is cut to 36 - 0.01 = 35.99 on its way from the
    // field to the client.
    type(controller_.marginField(MF::Start), "100");
    auto* margins = pf::as<VXParagraphMargins>(lastSent(xml_margins));
    ASSERT_TRUE(margins);
    EXPECT_NEAR(margins->start(), 35.99, 1e-9);
}

// A spacing and the method to change it to. Method 0 counts in lines and method 1 in points, so
// the number has to be converted to keep the spacing the same where the new range allows it.
struct SpacingCase {
    int32_t method;
    double number;
    int32_t newMethod;
    double sentNumber;
};

class ParagraphInspectorLineSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(ParagraphInspectorLineSpacing, ConvertsBetweenLinesAndPoints)
{
    const SpacingCase& c = GetParam();
    // The last argument, 14, is the text height in points that one line stands for.
    pf::Ref<VXLineSpacing> sent = Controller::lineSpacingConvertedToMethod(
        *VXLineSpacing::initWithMethodNumber(c.method, c.number), c.newMethod, 14);
    EXPECT_EQ(sent->method(), c.newMethod);
    EXPECT_NEAR(sent->number(), c.sentNumber, 1e-9);
}

// Lines times 14 give points: 2 becomes 28 and 7 becomes 98. The result is then kept in the range
// of the new method. 3 points would be about 0.21 lines and are raised to 0.5, 0.01 lines would be
// 0.14 points and become 1, and 255 points would be about 18.2 lines and are lowered to 7.
INSTANTIATE_TEST_SUITE_P(LineSpacing, ParagraphInspectorLineSpacing,
                         ::testing::Values(SpacingCase{0, 2, 1, 28}, SpacingCase{1, 28, 0, 2}, SpacingCase{1, 3, 0, 0.5},
                                           SpacingCase{0, 7, 1, 98}, SpacingCase{0, 0.01, 1, 1},
                                           SpacingCase{1, 255, 0, 7}),
                         [](const ::testing::TestParamInfo<SpacingCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(ParagraphInspector, ChoosingTheSameMethodSendsNothing)
{
    client_.attributes->setObjectForKey(VXLineSpacing::initWithMethodNumber(0, 2), xml_line_spacing);
    controller_.adjust();
    // The pop-up still shows method 0 after adjust(), so the action finds nothing to change.
    // Sending anyway would give the editor a change that alters nothing.
    controller_.spaceLineMethodAction();
    EXPECT_TRUE(client_.sent.empty());
    // Setting the method from code sends nothing, and the action does. The 2 lines are converted
    // with the client's text height of 14, which gives 28 points.
    controller_.lineMethodPopup()->setLineSpacingMethod(1);
    controller_.spaceLineMethodAction();
    auto* spacing = pf::as<VXLineSpacing>(lastSent(xml_line_spacing));
    ASSERT_TRUE(spacing);
    EXPECT_EQ(spacing->method(), 1);
    EXPECT_EQ(spacing->number(), 28);
}

TEST_F(ParagraphInspector, ANewMeasureUnitRewritesTheLengthFields)
{
    client_.attributes->setObjectForKey(VXFloat::floatWithNumber(72), xml_space_above);
    controller_.adjust();
    const QString inPoints = controller_.spaceAboveField()->stringValue();
    // No adjust() follows: choosing a new default unit is enough for the controller to rewrite the
    // fields. 72 points then read as a text that starts with 1.
    VXMeasureUnit::measureUnitWithValue(2)->makeDefault();
    EXPECT_NE(controller_.spaceAboveField()->stringValue(), inPoints);
    EXPECT_TRUE(controller_.spaceAboveField()->stringValue().startsWith("1"));
    // Going back gives the very same text, so the change of unit affects what is shown and not the
    // length behind it. It also leaves points in place for the rest of the fixture.
    VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
    EXPECT_EQ(controller_.spaceAboveField()->stringValue(), inPoints);
}

// A regular stop (1) at 72 points and a decimal one (2) at 144 aligning on ".".
pf::Ref<VXTabGroup> inspectorTwoTabs()
{
    // Both identifications differ from zero, since a client reports zero when no tab is selected.
    // Tests put 1 or 2 into selectedTab to pick one of these stops.
    auto tabs = pf::MutableArray::create();
    tabs->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::regularTab(), 72, u'.', VXTabLeaderType::tabLeaderTypeWithValue(0), 1));
    tabs->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::decimalTab(), 144, u'.', VXTabLeaderType::tabLeaderTypeWithValue(0), 2));
    return VXTabGroup::initWithTabs(tabs.get());
}

TEST_F(ParagraphInspector, TabControlsShowTheSelectedTabAndSendTheGroupWithItChanged)
{
    client_.attributes->setObjectForKey(inspectorTwoTabs(), xml_tab_stops);
    // The start margin of 20 is the lower bound for the tab positions typed further down.
    client_.attributes->setObjectForKey(VXParagraphMargins::marginsWithStartEndIndent(20, 0, 0), xml_margins);
    // Selects the decimal stop by its identification. Its position of 144 must then show in the
    // field.
    client_.selectedTab = 2;
    controller_.adjust();
    EXPECT_TRUE(controller_.tabLeaderPopup()->isEnabled());
    EXPECT_EQ(controller_.tabPositionField()->floatValue(), 144.f);
    EXPECT_TRUE(controller_.isFieldEnabled(controller_.tabAlignmentCharacterField()));
    EXPECT_EQ(controller_.tabAlignmentCharacterField()->stringValue(), QStringLiteral("."));
    // A decimal tab keeps its character field while the inspector is off.
    controller_.setEnabled(false);
    EXPECT_FALSE(controller_.tabLeaderPopup()->isEnabled());
    EXPECT_FALSE(controller_.isFieldEnabled(controller_.tabPositionField()));
    EXPECT_TRUE(controller_.isFieldEnabled(controller_.tabAlignmentCharacterField()));
    controller_.setEnabled(true);

    // Looks up a tab in the group sent last. It returns null if no group was sent or the group
    // lacks the tab, which is why ASSERT_TRUE comes before each use. The pointer is good until the
    // record is cleared.
    const auto sentTab = [&](uint64_t identification) -> const VXTab* {
        auto* group = pf::as<VXTabGroup>(lastSent(xml_tab_stops));
        return group ? group->tabWithIdentification(identification) : nullptr;
    };
    // The whole group is sent for a change to one tab. The check on tab 1 makes sure that its
    // neighbour came along untouched.
    type(controller_.tabAlignmentCharacterField(), ",");
    ASSERT_TRUE(sentTab(2));
    EXPECT_EQ(sentTab(2)->alignmentCharacter(), u',');
    EXPECT_EQ(sentTab(1)->position(), 72);

    // An empty character beeps and sends nothing.
    client_.sent.clear();
    type(controller_.tabAlignmentCharacterField(), "");
    EXPECT_TRUE(client_.sent.empty());
    // The first beep of the test, so the comma before it was accepted in silence.
    EXPECT_EQ(services_.beeps(), 1);
    // The field returns to the paragraph's character. That is still the full stop and not the
    // comma, because the client records what it is sent without changing its attributes.
    EXPECT_EQ(controller_.tabAlignmentCharacterField()->stringValue(), QStringLiteral("."));

    // The regular stop: no character; its position stays past the start
    // margin and inside the frame.
    client_.selectedTab = 1;
    controller_.adjust();
    EXPECT_FALSE(controller_.isFieldEnabled(controller_.tabAlignmentCharacterField()));
    EXPECT_TRUE(controller_.tabAlignmentCharacterField()->stringValue().isEmpty());
    struct PositionCase {
        const char* typed;
        double sent;
    };
    // 100 fits and is sent as typed. 10 lies before the start margin and becomes 20 + 0.01 =
    // 20.01. 1000 lies outside the frame and becomes its width, 450. Each row starts from the stop
    // at 72, since the client doesn't take over the positions sent.
    for (const PositionCase& c : {PositionCase{"100", 100}, PositionCase{"10", 20.01}, PositionCase{"1000", 450}}) {
        SCOPED_TRACE(c.typed);
        type(controller_.tabPositionField(), c.typed);
        ASSERT_TRUE(sentTab(1));
        EXPECT_NEAR(sentTab(1)->position(), c.sent, 1e-9);
    }
    // The leader goes to the selected tab alone. The decimal stop in the same group must keep
    // leader type 0.
    controller_.tabLeaderPopup()->setTabLeaderType(VXTabLeaderType::tabLeaderTypeWithValue(1));
    controller_.marginTabLeaderTypeAction();
    ASSERT_TRUE(sentTab(1));
    EXPECT_EQ(sentTab(1)->leaderType(), VXTabLeaderType::tabLeaderTypeWithValue(1));
    EXPECT_EQ(sentTab(2)->leaderType(), VXTabLeaderType::tabLeaderTypeWithValue(0));

    // No tab selected on the ruler: the three are off and send nothing.
    client_.selectedTab = 0;
    controller_.adjust();
    EXPECT_FALSE(controller_.tabLeaderPopup()->isEnabled());
    EXPECT_FALSE(controller_.isFieldEnabled(controller_.tabPositionField()));
    EXPECT_FALSE(controller_.isFieldEnabled(controller_.tabAlignmentCharacterField()));
    // With no tab to show, the controls fall back to position 0 and leader type 0 and don't keep
    // the values of the tab selected before.
    EXPECT_EQ(controller_.tabPositionField()->floatValue(), 0.f);
    EXPECT_EQ(controller_.tabLeaderPopup()->tabLeaderType(), VXTabLeaderType::tabLeaderTypeWithValue(0));
    client_.sent.clear();
    // Calls the field's and the pop-up's handlers although both controls are off. Without a
    // selected tab there is nothing to change in the group, so the handlers themselves have to
    // hold back.
    type(controller_.tabPositionField(), "90");
    controller_.marginTabLeaderTypeAction();
    EXPECT_TRUE(client_.sent.empty());
}

// The line spacing stepper steps by half lines or by points, within the
// method's range; the compression stepper only for justified text.
TEST_F(ParagraphInspector, LineSpacingAndCompressionSteppersFollowTheirRanges)
{
    // A spacing, the direction of one step and the number that must be sent. A negative number
    // marks a step that would leave the range.
    struct Case {
        int32_t method;
        double number;
        bool up;
        double sent;  // < 0: nothing sent
    };
    // With method 0 a step is half a line: 2 goes to 2.5, and 0.5 is the least. With method 1 a
    // step is one point: 12 goes to 13 or 11, and 255 is the most.
    for (const Case& c : {Case{0, 2, true, 2.5}, Case{0, 0.5, false, -1}, Case{1, 12, true, 13}, Case{1, 255, true, -1},
                          Case{1, 12, false, 11}}) {
        SCOPED_TRACE(c.number);
        // The record must be empty before the step, or lastSent would find the spacing of an
        // earlier case and hide a step that sent nothing.
        client_.sent.clear();
        client_.attributes->setObjectForKey(VXLineSpacing::initWithMethodNumber(c.method, c.number), xml_line_spacing);
        controller_.adjust();
        // The stepper stays on at the ends of its range. A step past the end is dropped and not
        // prevented by a disabled control.
        EXPECT_TRUE(controller_.lineNumberStepper()->isEnabled());
        controller_.lineNumberStepper()->step(c.up);
        auto* spacing = pf::as<VXLineSpacing>(lastSent(xml_line_spacing));
        if (c.sent < 0) {
            EXPECT_EQ(spacing, nullptr);
            continue;
        }
        ASSERT_TRUE(spacing);
        EXPECT_EQ(spacing->method(), c.method);
        EXPECT_EQ(spacing->number(), c.sent);
        // One step is one change for the client, with no second attribute sent along.
        EXPECT_EQ(client_.sent.size(), 1u);
    }

    // No alignment has been set so far, so the text is not justified: the stepper is off and
    // stands at 100, like the field beside it.
    controller_.adjust();
    EXPECT_FALSE(controller_.whitespaceCompressionStepper()->isEnabled());
    EXPECT_EQ(controller_.whitespaceCompressionStepper()->doubleValue(), 100);
    client_.attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(3)), xml_alignment);
    client_.attributes->setObjectForKey(VXFloat::floatWithNumber(40), xml_whitespace_compression_limit);
    controller_.adjust();
    EXPECT_TRUE(controller_.whitespaceCompressionStepper()->isEnabled());
    // Compression moves by one, from the paragraph's 40 to 39 and not from the 100 shown before.
    controller_.whitespaceCompressionStepper()->step(false);
    EXPECT_EQ(lastFloat(xml_whitespace_compression_limit), 39);

    // The attributes still describe justified text with a line spacing. Both steppers must go off
    // on the missing selection alone.
    client_.hasSelection = false;
    controller_.adjust();
    EXPECT_FALSE(controller_.lineNumberStepper()->isEnabled());
    EXPECT_FALSE(controller_.whitespaceCompressionStepper()->isEnabled());
}

// The palette follows its one front client only.
TEST(ParagraphPalette, FollowsOnlyItsFrontClient)
{
    // The palette is shared by the whole process, while both clients are local variables. The
    // front client has to resign before the test ends, or the palette would keep a pointer to an
    // object that is gone.
    VXParagraphPalette& palette = VXParagraphPalette::sharedPalette();
    InspectorTestClient front, other;
    front.attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(1)), xml_alignment);
    other.attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(2)), xml_alignment);
    // Registering reads the client at once, so no adjust call is needed before the first check.
    palette.registerFrontParagraphAttributesUIClient(&front);
    EXPECT_EQ(palette.alignmentButton()->paragraphAlignment(), 1);
    EXPECT_TRUE(palette.alignmentButton()->isEnabled());

    // The change is made in silence. A notice from the other client must neither show that
    // client's alignment 2 nor make the palette read the front client again, so the button stays
    // at 1 until the front client itself reports.
    front.attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(3)), xml_alignment);
    palette.adjustForParagraphAttributesUIClient(&other);
    EXPECT_EQ(palette.alignmentButton()->paragraphAlignment(), 1);
    palette.adjustForParagraphAttributesUIClient(&front);
    EXPECT_EQ(palette.alignmentButton()->paragraphAlignment(), 3);

    // A client that is not in front may resign without effect. This matters when a new client
    // registers before the old one has resigned.
    palette.resignFrontParagraphAttributesUIClient(&other);
    EXPECT_EQ(palette.frontClient(), &front);
    palette.resignFrontParagraphAttributesUIClient(&front);
    EXPECT_EQ(palette.frontClient(), nullptr);
    EXPECT_FALSE(palette.alignmentButton()->isEnabled());
}

TEST(ParagraphTPalette, DescribesThePaletteAndKeepsItsSurface)
{
    VXParagraphTPalette& palette = VXParagraphTPalette::sharedPalette();
    EXPECT_EQ(palette.paletteIdentification(), "paragraph");
    EXPECT_EQ(palette.paletteIconBaseName(), "palette_icon_paragraph");
    EXPECT_EQ(palette.paletteTitle(), "Paragraph");
    EXPECT_EQ(palette.paletteShortTitle(), "Paragraph");
    // The attributes surface first, the styles beside it.
    ASSERT_EQ(palette.paletteSurfaces().size(), 2u);
    EXPECT_EQ(palette.paletteSurfaces()[1], VXParagraphStylePalette::sharedPalette().palette_surface());
    EXPECT_EQ(palette.paletteSurfacesTitles(), (QStringList{"Attributes", "Styles"}));
    EXPECT_EQ(palette.currentSurface(), VXParagraphPalette::sharedPalette().paletteSurface());
    // Choosing a surface writes its index to the user defaults, from which the following line
    // reads it back.
    palette.setSelectedSurfaceIndex(0);
    EXPECT_EQ(pf::UserDefaults::standard()->integerForKey(VXParagraphTPaletteSelectedSurfaceKey), 0);
    // The switch is passed on to both palettes behind the surfaces. It is turned on again at the
    // end, because the shared palettes live on after this test and a disabled one would affect
    // those that follow.
    palette.setPaletteEnabled(false);
    EXPECT_FALSE(VXParagraphStylePalette::sharedPalette().paletteEnabled());
    EXPECT_FALSE(VXParagraphPalette::sharedPalette().isEnabled());
    palette.setPaletteEnabled(true);
    EXPECT_TRUE(VXParagraphPalette::sharedPalette().isEnabled());
}

} // namespace

// Return in a field ends its editing too: the typed value goes to the
// paragraph once, one step of the editor's undo.
TEST_F(ParagraphInspector, ReturnInAFieldSendsItsValueOnce)
{
    // The native line edit inside the field is used here, so that real key events run through the
    // same path as a user's typing. The other tests set the text and end the editing by hand.
    QLineEdit* edit = controller_.spaceAboveField()->nativeWidget()->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    client_.sent.clear();
    // Empties the edit first, so that the typed 18 is the whole text and is not added to the value
    // shown.
    edit->setText(QString());
    QTest::keyClicks(edit, "18");
    QTest::keyClick(edit, Qt::Key_Return);
    // Return could send the value once for the key and once more for the end of editing. The exact
    // count rules out the second send.
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_EQ(lastFloat(xml_space_above), 18);
}

namespace {

// A set of two character and three paragraph styles (one of them a
// separator) that the client offers as its style environment.
class ParagraphInspectorStyles : public ParagraphInspector {
protected:
    void SetUp() override
    {
        // The base comes first, since it sets up the services, the unit and the controller. The
        // controls don't know the styles yet when this SetUp ends, so each test calls adjust() or
        // show() before it looks at them.
        ParagraphInspector::SetUp();
        for (const char* name : {"Emphasis", "Code"}) {
            characterStyles.push_back(VXCharacterStyle::initWithCharacterStyleName(QString::fromLatin1(name)));
            styleSet->characterStylesArray()->addStyle(characterStyles.back().get());
        }
        // The vector and the set are filled in the same order: Body 0, the separator 1, Quote 2,
        // Heading 3. Tests use these positions to get at a style.
        for (const char* name : {"Body", "-", "Quote", "Heading"}) {
            paragraphStyles.push_back(VXParagraphStyle::initWithParagraphStyleName(QString::fromLatin1(name)));
            styleSet->paragraphStylesArray()->addStyle(paragraphStyles.back().get());
        }
        environment = VXDocumentStyleEnvironment::initWithStyleSet(styleSet.get());
        client_.environment = environment.get();
    }
    // Changes one attribute and makes the controller read them all again. Attributes set earlier
    // in the test stay in place.
    void show(const QString& key, const pf::Ref<pf::Object>& value)
    {
        client_.attributes->setObjectForKey(value, key);
        controller_.adjust();
    }
    // Turns a menu into a list that can be compared at one go. The selected item stands in
    // brackets, and a separator is written as a dash whatever its title is.
    static QStringList titlesOf(const pf::ui::PopUpButton& popup)
    {
        QStringList titles;
        for (int i = 0; i < popup.numberOfItems(); ++i) {
            const pf::ui::MenuItem* item = popup.itemAtIndex(i);
            const QString title = item->isSeparator ? QStringLiteral("-") : item->title;
            titles << (i == popup.indexOfSelectedItem() ? "[" + title + "]" : title);
        }
        return titles;
    }
    // Picks the item as a click in the open menu would: the pop-up's action.
    static void choose(pf::ui::PopUpButton* popup, int index)
    {
        // Selecting an item from code doesn't run the action, so it is called here with the pop-up
        // as its argument.
        popup->selectItemAtIndex(index);
        popup->action(*popup);
    }

    // Made by its initialiser before SetUp runs, so the loops there can add styles to it straight
    // away.
    pf::Ref<VXStyleSet> styleSet = VXStyleSet::initWithName(QStringLiteral("Set"));
    std::vector<pf::Ref<VXCharacterStyle>> characterStyles;
    std::vector<pf::Ref<VXParagraphStyle>> paragraphStyles;
    pf::Ref<VXDocumentStyleEnvironment> environment;
};

} // namespace

TEST_F(ParagraphInspectorStyles, TheAssociatedCharacterStyleShowsTheParagraphsStyleOrNone)
{
    VXCharacterStylePopup* popup = controller_.associatedCharacterStylePopup();
    VXCharacterStyle* code = characterStyles[1].get();
    controller_.adjust();
    EXPECT_TRUE(popup->isEnabled());
    EXPECT_EQ(popup->styleSet(), styleSet.get());
    // Item 0 stands for no style and carries none, so characterStyle() is null while it is
    // selected.
    EXPECT_EQ(popup->indexOfSelectedItem(), 0) << "no style: the none item";
    EXPECT_EQ(popup->characterStyle(), nullptr);

    // The attribute is an optional around the style. An empty optional says that the paragraph has
    // no associated style, which is not the same as the null object used further down.
    show(xml_x_associated_character_style, VXOptional::optionalWithObjectOrNil(pf::Ref<pf::Object>(code)));
    EXPECT_EQ(popup->characterStyle(), code);
    // A selection of paragraphs that disagree reports the null object: the
    // pop-up keeps what it showed.
    show(xml_x_associated_character_style, pf::Null::null());
    EXPECT_EQ(popup->characterStyle(), code);
    // The empty optional does change the pop-up, back to the none item, where the null object left
    // it alone.
    show(xml_x_associated_character_style, VXOptional::optionalWithObjectOrNil(nullptr));
    EXPECT_EQ(popup->indexOfSelectedItem(), 0);

    client_.sent.clear();
    // The item is found by the style it represents, because the none item at the front shifts the
    // menu against the order of the set.
    choose(popup, popup->indexOfItemWithRepresentedObject(characterStyles[0].get()));
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_EQ(client_.sent[0].first, xml_x_associated_character_style);
    auto* chosen = pf::as<VXOptional>(client_.sent[0].second.get());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->object(), characterStyles[0].get());
    choose(popup, 0);
    ASSERT_EQ(client_.sent.size(), 2u);
    chosen = pf::as<VXOptional>(client_.sent[1].second.get());
    ASSERT_TRUE(chosen) << "the none item clears the style with an empty optional";
    EXPECT_EQ(chosen->object(), nullptr);
}

TEST_F(ParagraphInspectorStyles, TheNextStyleMenuLeavesOutTheParagraphsOwnStyle)
{
    pf::ui::PopUpButton* popup = controller_.nextParagraphStylePopup();
    // Body is the paragraph's own style and stays so for all the cases, as show() replaces the
    // next style name alone.
    client_.attributes->setObjectForKey(pf::Ref<pf::Object>(paragraphStyles[0].get()), xml_paragraph_style);
    // In each list the first dash follows "Same Style" and the second is the set's own separator.
    // Body is missing from all four. A name that cannot be offered selects "Same Style", and with
    // Heading chosen one case earlier, the Body row also shows that the old selection is given up.
    const struct {
        const char* name;   // inside the optional; null: an empty optional
        QStringList titles;
    } cases[] = {
        {nullptr, {"[Same Style]", "-", "-", "Quote", "Heading"}},
        {"Heading", {"Same Style", "-", "-", "Quote", "[Heading]"}},
        // The own style is not offered, nor is a style the set lacks.
        {"Body", {"[Same Style]", "-", "-", "Quote", "Heading"}},
        {"Gone", {"[Same Style]", "-", "-", "Quote", "Heading"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "none");
        show(xml_x_next_style_name,
            VXOptional::optionalWithObjectOrNil(c.name ? pf::Ref<pf::Object>(pf::str(c.name)) : nullptr));
        EXPECT_TRUE(popup->isEnabled());
        EXPECT_EQ(titlesOf(*popup), c.titles);
    }

    client_.sent.clear();
    // Index 3 is Quote: "Same Style", two separators and then the first style offered. The style's
    // name is sent inside an optional, not the style object.
    choose(popup, 3);
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_EQ(client_.sent[0].first, xml_x_next_style_name);
    auto* chosen = pf::as<VXOptional>(client_.sent[0].second.get());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(pf::stringValue(chosen->object()), QStringLiteral("Quote"));
    choose(popup, 0);
    ASSERT_EQ(client_.sent.size(), 2u);
    chosen = pf::as<VXOptional>(client_.sent[1].second.get());
    ASSERT_TRUE(chosen) << "\"Same Style\" sends an empty optional";
    EXPECT_EQ(chosen->object(), nullptr);
}

TEST_F(ParagraphInspectorStyles, StylePopupsAreOffForAClientWithoutStyles)
{
    client_.environment = nullptr;
    controller_.adjust();
    EXPECT_FALSE(controller_.associatedCharacterStylePopup()->isEnabled());
    EXPECT_FALSE(controller_.nextParagraphStylePopup()->isEnabled());
    // The menu is still there without styles, reduced to "Same Style" and the separator after it.
    EXPECT_EQ(titlesOf(*controller_.nextParagraphStylePopup()), (QStringList{"[Same Style]", "-"}));
    // The rest of the inspector still edits the paragraph.
    EXPECT_TRUE(controller_.hyphenOnCheckbox()->isEnabled());
}

namespace {

// Two dictionaries in the shared manager for the test's length; a
// dictionary file needs only its keys to be listed.
class ParagraphInspectorHyphenation : public ParagraphInspector {
protected:
    void SetUp() override
    {
        ParagraphInspector::SetUp();
        // The manager is shared by the process, so its list is kept before it is replaced. This
        // comes ahead of the checks that can fail, because googletest runs TearDown even when an
        // ASSERT ends SetUp early, and TearDown writes this list back.
        VXHyphenationManager* manager = VXHyphenationManager::sharedManager();
        saved_ = manager->hyphenatationDictionaries();
        std::vector<pf::Ref<VXHyphenationDictionary>> made;
        // Basque comes before Zulu by name and is thus the default dictionary in the tests below.
        for (const char* name : {"Basque", "Zulu"}) {
            // Builds the property list of one dictionary file: title, three texts, empty patterns
            // and three minimum lengths. The file is written to the temporary folder and loaded by
            // path, as an installed dictionary would be.
            auto keys = pf::MutableDictionary::create();
            keys->setObjectForKey(pf::str(name), VXHyphenationTitleKey);
            for (const QString& key : {VXHyphenationVersionKey, VXHyphenationDescriptionKey, VXHyphenationCreditKey})
                keys->setObjectForKey(pf::str("1.0"), key);
            keys->setObjectForKey(pf::data(QByteArray()), VXHyphenationPatternsKey);
            for (const QString& key : {VXHyphenationWordLengthMinimumKey, VXHyphenationPreHyphenMinimumKey,
                                       VXHyphenationPostHyphenMinimumKey})
                keys->setObjectForKey(pf::Number::withInt(2), key);
            const QString path = folder_.path() + QLatin1Char('/') + QString::fromLatin1(name) + ".mhyphen";
            ASSERT_TRUE(VXWritePropertyListToFile(keys.get(), path, nullptr));
            made.push_back(VXHyphenationDictionary::initWithPath(path));
            ASSERT_TRUE(made.back());
        }
        manager->setHyphenatationDictionaries(made);
        // The pop-up lists the dictionaries there are when it is made.
        inspector_ = std::make_unique<Controller>();
        inspector_->setTargetEditor(&client_);
        inspector_->surface();
    }
    void TearDown() override
    {
        // The controller goes first, while the dictionaries it lists are still installed and the
        // base's services are still shared. Then the old list returns, and the base cleans up
        // last.
        inspector_.reset();
        VXHyphenationManager::sharedManager()->setHyphenatationDictionaries(saved_);
        ParagraphInspector::TearDown();
    }
    // A null dictionary removes the key, so a name from an earlier call cannot linger and the
    // paragraph really names none.
    void show(bool hyphenate, const char* dictionary)
    {
        client_.attributes->setObjectForKey(pf::Ref<pf::Object>(hyphenate ? VXBool::yes() : VXBool::no()), xml_hyphenate);
        if (dictionary)
            client_.attributes->setObjectForKey(pf::str(dictionary), xml_hyphenation_dictionary_name);
        else
            client_.attributes->removeObjectForKey(xml_hyphenation_dictionary_name);
        inspector_->adjust();
    }
    // The same notation as for the style menus, with the selected item in brackets. An unlisted
    // name thus appears in both: brackets for the selection, parentheses from the pop-up.
    QStringList titles() const
    {
        QStringList titles;
        const VXHyphenationDictionaryPopup* popup = inspector_->hyphenDictionaryPopup();
        for (int i = 0; i < popup->numberOfItems(); ++i)
            titles << (i == popup->indexOfSelectedItem() ? "[" + popup->itemAtIndex(i)->title + "]"
                                                         : popup->itemAtIndex(i)->title);
        return titles;
    }

    QTemporaryDir folder_;
    std::vector<pf::Ref<VXHyphenationDictionary>> saved_;
    std::unique_ptr<Controller> inspector_;
};

} // namespace

TEST_F(ParagraphInspectorHyphenation, TheDictionaryPopupShowsTheParagraphsDictionary)
{
    // The order of the rows matters. The row after Klingon expects two items again, which shows
    // that the extra item is taken out and not left behind for the next paragraph.
    const struct {
        bool hyphenate;
        const char* name;
        QStringList titles;
        QString shown;
    } cases[] = {
        {true, "Zulu", {"Basque", "[Zulu]"}, "Zulu"},
        // No name: the default dictionary, the first by name.
        {true, "", {"[Basque]", "Zulu"}, "Basque"},
        // A name no dictionary has stays the paragraph's, in parentheses...
        {true, "Klingon", {"Basque", "Zulu", "[(Klingon)]"}, "Klingon"},
        // ... until the paragraph names one there is.
        {true, "Basque", {"[Basque]", "Zulu"}, "Basque"},
        {false, "Zulu", {"Basque", "[Zulu]"}, "Zulu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.hyphenate, c.name);
        EXPECT_EQ(titles(), c.titles);
        // The name is given without the parentheses of the menu title, so that Klingon stays the
        // name the paragraph uses.
        EXPECT_EQ(inspector_->hyphenDictionaryPopup()->hyphenationDictionaryName(), c.shown);
        // Hyphenation off turns the pop-up off but leaves the dictionary selected, as the last row
        // shows with Zulu.
        EXPECT_EQ(inspector_->hyphenDictionaryPopup()->isEnabled(), c.hyphenate);
    }
    // The paragraph hyphenates and names a dictionary that exists, so the disabled controller is
    // the one reason left for the pop-up to be off.
    inspector_->setEnabled(false);
    show(true, "Zulu");
    EXPECT_FALSE(inspector_->hyphenDictionaryPopup()->isEnabled());
}

TEST_F(ParagraphInspectorHyphenation, ChoosingADictionarySendsItsName)
{
    // Starts from a name that no dictionary has. The menu is then Basque, Zulu and the selected
    // extra item, so choosing index 1 is a real change to Zulu.
    show(true, "Klingon");
    client_.sent.clear();
    VXHyphenationDictionaryPopup* popup = inspector_->hyphenDictionaryPopup();
    popup->selectItemAtIndex(1);
    popup->action(*popup);
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_EQ(client_.sent[0].first, xml_hyphenation_dictionary_name);
    // The name goes out as a plain string, not wrapped in an optional as the next style's name is.
    EXPECT_EQ(pf::stringValue(client_.sent[0].second.get()), QStringLiteral("Zulu"));
}

// Switching hyphenation on names the default dictionary for a paragraph
// that names none, and leaves a named one alone.
TEST_F(ParagraphInspectorHyphenation, HyphenationOnNamesTheDefaultDictionaryOnlyWhereNoneIsNamed)
{
    // The cast gives both elements the type const char*. A bare nullptr beside a string literal
    // would leave the list without a common type.
    for (const char* named : {static_cast<const char*>(nullptr), "Zulu"}) {
        SCOPED_TRACE(named ? named : "none");
        // Hyphenation starts off, so the single click below switches it on.
        show(false, named);
        client_.sent.clear();
        inspector_->hyphenOnCheckbox()->handleClick();
        ASSERT_FALSE(client_.sent.empty());
        // The order is fixed: first the switch, then the dictionary. Both arrive as separate
        // changes, and a paragraph that names Zulu gets the switch alone.
        EXPECT_EQ(client_.sent[0].first, xml_hyphenate);
        EXPECT_EQ(pf::as<VXBool>(client_.sent[0].second.get()), VXBool::yes());
        if (named) {
            EXPECT_EQ(client_.sent.size(), 1u);
        } else {
            // Without a name two changes are sent, and the second makes the default explicit in
            // the paragraph. Checking the count with ASSERT guards the access to the second entry.
            ASSERT_EQ(client_.sent.size(), 2u);
            EXPECT_EQ(client_.sent[1].first, xml_hyphenation_dictionary_name);
            EXPECT_EQ(pf::stringValue(client_.sent[1].second.get()), QStringLiteral("Basque"));
        }
    }
}
