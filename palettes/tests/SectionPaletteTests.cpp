// The section palette over a client that keeps one section's attributes
// and applies what it is sent, as the editor does: what the controls show
// with and without a client, what each control sends, which column counts
// and gutter widths are refused, how line numbering is chosen, and that the
// palette follows its front client alone.

#include "palettes/section/VXSectionPalette.h"
#include "palettes/styles/VXSectionStylePalette.h"
#include "palettes/section/VXSectionStartOnPopup.h"
#include "palettes/section/VXSectionTPalette.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/styles/section/VXLineNumbering.h"
#include "attributes/styles/section/VXLineNumberingAttributes.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/values/VXFillAttributes.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXStrokeAttributes.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXFillAttributesPickerButton.h"
#include "controls/buttons/VXStrokeAttributesPickerButton.h"
#include "controls/views/VXLabelView.h"
#include "palettes/page-panels/VXLineNumberingAttributesPanel.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/popups/VXEnumPopup.h"
#include "controls/views/VXParagraphStepper.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One section under the default section style with the overrides the test
// gives; what it is sent it records and applies, then has the palette read
// it again, as the editor does after each step.
class SectionTestClient : public VXSectionAttributesUIClient {
public:
    // The default style is there from the start, so an attribute that a test leaves out resolves
    // to that style's value. This is where the single column comes from when no count is set.
    SectionTestClient() { attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey); }

    pf::Ref<pf::MutableDictionary> attributes = pf::MutableDictionary::create();
    // The order the client offers when a section goes from one column to more. A test changes it
    // to tell the client's order from the usual left to right.
    VXColumnOrder* order = VXColumnOrder::leftToRight();
    // Makes a registered client give no attributes, which is a different state from having no
    // client at all.
    bool blocked = false;
    // Left null, nothing is read again after a change. The fixture points it at its palette; a
    // client made inside a test stays without one.
    VXSectionAttributesUIController* readsAgain = nullptr;
    // Each key and value in the order sent. Direct calls of set do not appear here, so tests can
    // prepare or change a section without disturbing their counts.
    std::vector<std::pair<QString, pf::Ref<pf::Object>>> sent;

    void set(const QString& key, pf::Ref<pf::Object> value) { attributes->setObjectForKey(value, key); }
    // Built anew from the dictionary at each call, so a value put in with set shows up at the
    // palette's next reading.
    pf::Ref<VXEffectiveSectionAttributes> getCurrentSectionAttributes() override
    {
        return blocked ? nullptr : VXEffectiveSectionAttributes::initWithTextAttributes(attributes.get());
    }
    // The value is stored before the palette reads again, or the controls would go back to the old
    // one. Anything the palette sent in answer to that reading would land in sent as a further
    // entry and fail the tests that expect one.
    void setCurrentSectionAttribute(const QString& key, const pf::Ref<pf::Object>& value) override
    {
        sent.emplace_back(key, value);
        set(key, value);
        if (readsAgain)
            readsAgain->adjust();
    }
    VXColumnOrder* defaultColumnOrder() override { return order; }
    // Both permissions start off, so the plain palette tests run without the edit item in the line
    // numbering popup. The panel fixture below turns them on.
    bool startAtEditable = false;
    bool numberingEditable = false;
    bool canModifyStartAt() override { return startAtEditable; }
    bool canEditLineNumberingAttributes() override { return numberingEditable; }
    // The keys alone, in sending order, for tests where it matters that the count goes out before
    // the column order.
    std::vector<QString> sentKeys() const
    {
        std::vector<QString> keys;
        for (const auto& [key, value] : sent)
            keys.push_back(key);
        return keys;
    }
};

// Measures in points and beeps counted, whatever the user chose before.
class SectionPalette : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the palette is used, so that beeps reach services_ and can be counted.
        VXInterfaceServices::setShared(&services_);
        // Read before the next line makes points the default, since afterwards the user's own
        // choice could no longer be put back.
        storedUnit_ = pf::UserDefaults::standard()->objectForKey(VXDefaultUnitsKey);
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        client_.readsAgain = &palette_;
        // Called for its effect and not its result, before any test reaches for a control.
        palette_.paletteSurface();
    }
    void TearDown() override
    {
        // services_ belongs to this fixture, so the shared pointer must be cleared before the
        // fixture is destroyed.
        VXInterfaceServices::setShared(nullptr);
        if (storedUnit_)
            pf::UserDefaults::standard()->setObjectForKey(storedUnit_, VXDefaultUnitsKey);
    }
public:
    // Public, as choose is, because the case tables of the derived fixtures call it through a
    // SectionPalette reference, which would not give them access to a protected member.
    void type(pf::ui::TextField* field, const QString& text)
    {
        field->setStringValue(text);
        field->didEndEditing();
    }
    // Selects the item and then runs the popup's action by hand, the two things a user's choice
    // does at once. The index counts separators too.
    void choose(pf::ui::PopUpButton* popup, int index)
    {
        popup->selectItemAtIndex(index);
        popup->action(*popup);
    }

protected:
    void front(SectionTestClient& client) { palette_.registerFrontSectionAttributesUIClient(&client); }
    // A section of two columns with a gutter line.
    void twoColumnsWithALine()
    {
        client_.set(kColumnCountOverride, pf::num(2));
        client_.set(kColumnGutterWidthOverride, VXFloat::floatWithNumber(18));
        client_.set(kColumnGutterLineTypeOverride, pf::Ref<pf::Object>(VXStrokeType::strokeTypeWithValue(1)));
        client_.set(kColumnGutterLineWidthOverride, VXFloat::floatWithNumber(2));
        client_.set(kColumnGutterLineTopDistanceOverride, VXFloat::floatWithNumber(6));
        client_.set(kColumnGutterLineBottomDistanceOverride, VXFloat::floatWithNumber(8));
    }
    // Every control is off and shows one column of neutral values.
    void expectNeutralAndOff()
    {
        // Text fields are checked by isEditable, the other controls by isEnabled. Each is also
        // checked for its value, because a control that is off must not go on showing the last
        // section.
        EXPECT_FALSE(palette_.sectionStartOnPopup()->isEnabled());
        EXPECT_EQ(palette_.sectionStartOnPopup()->enumValue(), VXSectionStartOn::sectionStartOnWithValue(0));
        EXPECT_FALSE(palette_.columnCountField()->isEditable());
        EXPECT_EQ(palette_.columnCountField()->stringValue(), QStringLiteral("1"));
        EXPECT_FALSE(palette_.columnCountStepper()->isEnabled());
        EXPECT_FALSE(palette_.columnOrderPopup()->isEnabled());
        EXPECT_EQ(palette_.columnOrderPopup()->columnOrder(), VXColumnOrder::leftToRight());
        EXPECT_FALSE(palette_.balanceColumnsCheckbox()->isEnabled());
        // On although disabled: a single column counts as balanced, and the neutral state shows a
        // single column.
        EXPECT_TRUE(palette_.balanceColumnsCheckbox()->isOn());
        for (pf::ui::TextField* field : {palette_.spaceAboveColumnField(), palette_.gutterWidthField(),
                                         palette_.gutterLineTopDistanceField(), palette_.gutterLineBottomDistanceField()}) {
            EXPECT_FALSE(field->isEditable());
            EXPECT_EQ(field->floatValue(), 0.f);
        }
        EXPECT_FALSE(palette_.gutterLinePicker()->isEnabled());
        EXPECT_FALSE(palette_.backgroundColorPicker()->isEnabled());
        VXFillAttributes* fill = palette_.backgroundColorPicker()->fillAttributes();
        ASSERT_TRUE(fill);
        // A fill type of 1 is solid. A section with a clear background shows type 0 instead, so
        // having no client can be told from having no fill.
        EXPECT_EQ(fill->fillType(), VXFillType::fillTypeWithValue(1)) << "a solid white background";
        EXPECT_FALSE(palette_.lineNumberingPopup()->isEnabled());
        EXPECT_EQ(palette_.lineNumberingPopup()->indexOfSelectedItem(), 0);
    }

    // The order of these members matters. They are destroyed from the last up, so the palette goes
    // first, while the client it points to and the services it beeps through still exist.
    VXHeadlessInterfaceServices services_;
    pf::Ref<pf::Object> storedUnit_;
    SectionTestClient client_;
    VXSectionPalette palette_;
};

TEST_F(SectionPalette, ShowsTheSectionOfTheFrontClient)
{
    twoColumnsWithALine();
    // Replaces the helper's count of 2, so the 3 shown further down can come from nowhere but this
    // override.
    client_.set(kColumnCountOverride, pf::num(3));
    client_.set(kColumnGutterLineColorOverride, VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    client_.set(kBalanceColumnOverride, pf::Ref<pf::Object>(VXBool::no()));
    client_.set(kSpaceAboveColumns, VXFloat::floatWithNumber(12));
    client_.set(kColumnOrderKey, pf::Ref<pf::Object>(VXColumnOrder::rightToLeft()));
    client_.set(kSectionStartOnKey, pf::Ref<pf::Object>(VXSectionStartOn::sectionStartOnWithValue(2)));
    client_.set(kColumnBackColorOverride, VXBackgroundColor::clearColor());
    // The default numbering is not changed in place: setting the restart mode gives a new set of
    // attributes with mode 2, and that one is wrapped for the section.
    client_.set(kLineNumbering, VXLineNumbering::lineNumberingWithAttributes(
                                    VXLineNumberingAttributes::defaultLineNumberingAttributes()->lineNumberingAttributesBySettingRestartMode(
                                        VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(2))));
    // Registered after the section is complete, so the controls are filled by the reading that
    // registering brings about.
    front(client_);

    EXPECT_EQ(palette_.sectionStartOnPopup()->enumValue(), VXSectionStartOn::sectionStartOnWithValue(2));
    EXPECT_TRUE(palette_.sectionStartOnPopup()->isEnabled());
    EXPECT_EQ(palette_.columnCountField()->stringValue(), QStringLiteral("3"));
    EXPECT_TRUE(palette_.columnCountField()->isEditable());
    EXPECT_EQ(palette_.columnCountStepper()->doubleValue(), 3);
    EXPECT_EQ(palette_.columnOrderPopup()->columnOrder(), VXColumnOrder::rightToLeft());
    EXPECT_FLOAT_EQ(palette_.spaceAboveColumnField()->floatValue(), 12);
    EXPECT_FLOAT_EQ(palette_.gutterWidthField()->floatValue(), 18);
    EXPECT_TRUE(palette_.gutterWidthField()->isEditable());
    EXPECT_EQ(palette_.gutterWidthStepper()->doubleValue(), 18);
    EXPECT_TRUE(palette_.balanceColumnsCheckbox()->isEnabled());
    EXPECT_FALSE(palette_.balanceColumnsCheckbox()->isOn());
    VXStrokeAttributes* line = palette_.gutterLinePicker()->strokeAttributes();
    ASSERT_TRUE(line);
    // The picker holds lists of types, widths and colours. A section gives one of each, and the
    // size is asserted before front is called on the list.
    ASSERT_EQ(line->types().size(), 1u);
    EXPECT_EQ(line->types().front()->value(), 1);
    ASSERT_EQ(line->widths().size(), 1u);
    EXPECT_EQ(line->widths().front(), 2);
    ASSERT_EQ(line->colors().size(), 1u);
    // Colours are compared by value, since each call makes its own object. The enum values in this
    // test are compared by pointer.
    EXPECT_TRUE(line->colors().front()->isEqual(VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1).get()));
    EXPECT_FLOAT_EQ(palette_.gutterLineTopDistanceField()->floatValue(), 6);
    EXPECT_FLOAT_EQ(palette_.gutterLineBottomDistanceField()->floatValue(), 8);
    EXPECT_TRUE(palette_.gutterLineTopDistanceField()->isEditable());
    EXPECT_EQ(palette_.backgroundColorPicker()->fillAttributes()->fillType(), VXFillType::fillTypeWithValue(0))
        << "a clear background is no fill";
    EXPECT_EQ(palette_.lineNumberingPopup()->enumValue(), VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(2));
    // The test client has the palette read again after each value sent, so a palette that sent
    // while showing could keep itself going.
    EXPECT_TRUE(client_.sent.empty()) << "showing sends nothing";
}

TEST_F(SectionPalette, ASingleColumnHasNoGutterAndBalancesItsOneColumn)
{
    twoColumnsWithALine();
    // Only the count goes to 1. The gutter, the line and its distances are still stored, so the
    // zeros below are the palette's own way of showing one column and not missing data.
    client_.set(kColumnCountOverride, pf::num(1));
    client_.set(kBalanceColumnOverride, pf::Ref<pf::Object>(VXBool::no()));
    front(client_);

    // The section says no to balancing, yet the box is on: with one column the stored answer is
    // not shown.
    EXPECT_TRUE(palette_.balanceColumnsCheckbox()->isOn());
    EXPECT_FALSE(palette_.balanceColumnsCheckbox()->isEnabled());
    EXPECT_FALSE(palette_.gutterWidthField()->isEditable());
    EXPECT_EQ(palette_.gutterWidthField()->floatValue(), 0.f) << "the style's gutter is not shown";
    EXPECT_FALSE(palette_.gutterWidthStepper()->isEnabled());
    EXPECT_FALSE(palette_.gutterLinePicker()->isEnabled());
    EXPECT_EQ(palette_.gutterLinePicker()->strokeAttributes()->types().front()->value(), 0) << "no line";
    EXPECT_FALSE(palette_.gutterLineTopDistanceField()->isEditable());
    EXPECT_EQ(palette_.gutterLineTopDistanceField()->floatValue(), 0.f);
    EXPECT_TRUE(palette_.columnCountField()->isEditable()) << "the count itself stays editable";
}

TEST_F(SectionPalette, TwoColumnsWithoutALineHaveNoLineDistances)
{
    twoColumnsWithALine();
    // The line type becomes 0 while the distances 6 and 8 stay stored. The distances must show
    // nothing, but the picker stays enabled, as it is the way to give the gutter a line.
    client_.set(kColumnGutterLineTypeOverride, pf::Ref<pf::Object>(VXStrokeType::strokeTypeWithValue(0)));
    front(client_);
    EXPECT_TRUE(palette_.gutterLinePicker()->isEnabled());
    EXPECT_TRUE(palette_.gutterWidthField()->isEditable());
    EXPECT_FALSE(palette_.gutterLineTopDistanceField()->isEditable());
    EXPECT_EQ(palette_.gutterLineTopDistanceField()->floatValue(), 0.f);
    EXPECT_FALSE(palette_.gutterLineBottomDistanceField()->isEditable());
}

TEST_F(SectionPalette, WithoutAClientOrWithABlockedOneEverythingIsOffAndNeutral)
{
    {
        // The same checks run four times in this test, and the trace tells which state a failure
        // belongs to.
        SCOPED_TRACE("never a client");
        expectNeutralAndOff();
    }
    twoColumnsWithALine();
    front(client_);
    // A client with two columns was in front until now, so the neutral values have to replace real
    // ones and not merely stay from the start.
    palette_.registerFrontSectionAttributesUIClient(nullptr);
    EXPECT_EQ(palette_.frontClient(), nullptr);
    EXPECT_EQ(palette_.targetEditor(), nullptr);
    {
        SCOPED_TRACE("no client registered over one");
        expectNeutralAndOff();
    }
    front(client_);
    palette_.resignFrontSectionAttributesUIClient(&client_);
    {
        SCOPED_TRACE("resigned");
        expectNeutralAndOff();
    }
    // Set before registering, so the palette has a front client but gets null when it asks for the
    // attributes.
    client_.blocked = true;
    front(client_);
    {
        SCOPED_TRACE("blocked");
        expectNeutralAndOff();
    }
    // Acting on off controls writes nothing.
    palette_.columnCountStepper()->setDoubleValue(3);
    // Setting the stepper's value runs no action, so the actions are called directly. The blocked
    // client is still in front here: had the palette sent anything, it would have been recorded.
    palette_.columnCountStepperAction();
    palette_.balanceColumnsAction();
    palette_.gutterWidthStepperAction();
    EXPECT_TRUE(client_.sent.empty());
}

TEST_F(SectionPalette, ItFollowsItsFrontClientAlone)
{
    SectionTestClient other;
    other.set(kColumnCountOverride, pf::num(4));
    front(client_);
    // The palette is told that a client in the background changed. Its count is 4, and the 1 that
    // stays is the front client's, taken from the default style.
    palette_.adjustForSectionAttributesUIClient(&other);
    EXPECT_EQ(palette_.columnCountField()->stringValue(), QStringLiteral("1"));
    palette_.resignFrontSectionAttributesUIClient(&other);
    EXPECT_EQ(palette_.frontClient(), &client_) << "another client's resign is ignored";

    client_.set(kColumnCountOverride, pf::num(2));
    palette_.adjustForSectionAttributesUIClient(&client_);
    EXPECT_EQ(palette_.columnCountField()->stringValue(), QStringLiteral("2"));

    front(other);
    EXPECT_EQ(palette_.columnCountField()->stringValue(), QStringLiteral("4"));
    // Steps from 4 to 5. Since there was more than one column already, no column order follows and
    // a single entry is expected.
    palette_.columnCountStepper()->step(true);
    EXPECT_TRUE(client_.sent.empty());
    ASSERT_EQ(other.sent.size(), 1u) << "a change goes to the client in front";
    EXPECT_EQ(pf::integerValue(other.sent[0].second.get()), 5);
}

TEST_F(SectionPalette, TurningThePaletteOffDisablesItsControls)
{
    twoColumnsWithALine();
    front(client_);
    palette_.setPaletteEnabled(false);
    EXPECT_FALSE(palette_.columnCountField()->isEditable());
    EXPECT_FALSE(palette_.gutterWidthField()->isEditable());
    EXPECT_FALSE(palette_.sectionStartOnPopup()->isEnabled());
    EXPECT_EQ(palette_.columnCountField()->stringValue(), QStringLiteral("2")) << "the values stay";
    // The popup is not bound to the palette's switch as the other controls checked here are, so it
    // cannot be used to tell whether the palette is on.
    EXPECT_TRUE(palette_.lineNumberingPopup()->isEnabled()) << "line numbering stays choosable";
    // The 3 differs from the section's 2, so the action has a real change to send and must hold it
    // back because the palette is off.
    palette_.columnCountStepper()->setDoubleValue(3);
    palette_.columnCountStepperAction();
    EXPECT_TRUE(client_.sent.empty());
    palette_.setPaletteEnabled(true);
    EXPECT_TRUE(palette_.columnCountField()->isEditable());
}

// Each control sends one key and value, the change it shows.
struct SectionControlCase {
    // Serves twice: as the trace when a case fails and, with its blanks replaced, as part of the
    // test's name.
    const char* name;
    // Gets the fixture for its type and choose helpers, and the palette on its own because the
    // fixture keeps it protected.
    std::function<void(SectionPalette&, VXSectionPalette&)> act;
    QString key;
    std::function<bool(const pf::Object*)> valueIs;
};

// The parameter is an index into the table and not the case itself, so the test and the naming
// function below can both look up the same row.
class SectionPaletteControls : public SectionPalette, public ::testing::WithParamInterface<size_t> {
public:
    // Static, because the range of parameters and the test names are worked out without a fixture
    // object.
    static const std::vector<SectionControlCase>& cases();
};

// Compares exactly, which holds because the numbers used here, such as 4.5 and 72, have exact
// binary forms. An object that is no VXFloat gives false.
bool isFloat(const pf::Object* value, double expected)
{
    auto* number = pf::as<VXFloat>(value);
    return number && number->number() == expected;
}

const std::vector<SectionControlCase>& SectionPaletteControls::cases()
{
    // Built on the first call and kept, so the references handed out stay valid. The expected
    // values differ from what twoColumnsWithALine stores, or the palette would have no change to
    // send: the gutter stepper goes from 18 to 19, and the line's top distance from 6 to 3. The
    // balance case needs a section with balancing off, which the test sets.
    static const std::vector<SectionControlCase> all = {
        {"balance", [](SectionPalette&, VXSectionPalette& p) { p.balanceColumnsCheckbox()->handleClick(); },
         kBalanceColumnOverride, [](const pf::Object* v) { return v == VXBool::yes(); }},
        {"gutter width field", [](SectionPalette& t, VXSectionPalette& p) { t.type(p.gutterWidthField(), "24"); },
         kColumnGutterWidthOverride, [](const pf::Object* v) { return isFloat(v, 24); }},
        {"gutter width of nothing", [](SectionPalette& t, VXSectionPalette& p) { t.type(p.gutterWidthField(), "0"); },
         kColumnGutterWidthOverride, [](const pf::Object* v) { return isFloat(v, 0); }},
        {"gutter width stepper", [](SectionPalette&, VXSectionPalette& p) { p.gutterWidthStepper()->step(true); },
         kColumnGutterWidthOverride, [](const pf::Object* v) { return isFloat(v, 19); }},
        {"gutter line top", [](SectionPalette& t, VXSectionPalette& p) { t.type(p.gutterLineTopDistanceField(), "3"); },
         kColumnGutterLineTopDistanceOverride, [](const pf::Object* v) { return isFloat(v, 3); }},
        {"gutter line bottom", [](SectionPalette& t, VXSectionPalette& p) { t.type(p.gutterLineBottomDistanceField(), "4.5"); },
         kColumnGutterLineBottomDistanceOverride, [](const pf::Object* v) { return isFloat(v, 4.5); }},
        {"space above", [](SectionPalette& t, VXSectionPalette& p) { t.type(p.spaceAboveColumnField(), "10"); },
         kSpaceAboveColumns, [](const pf::Object* v) { return isFloat(v, 10); }},
        {"column order", [](SectionPalette& t, VXSectionPalette& p) { t.choose(p.columnOrderPopup(), 1); },
         kColumnOrderKey, [](const pf::Object* v) { return v == VXColumnOrder::rightToLeft(); }},
        {"section start", [](SectionPalette& t, VXSectionPalette& p) { t.choose(p.sectionStartOnPopup(), 3); },
         kSectionStartOnKey, [](const pf::Object* v) { return v == VXSectionStartOn::sectionStartOnWithValue(3); }},
        {"background",
         [](SectionPalette&, VXSectionPalette& p) {
             // Goes through the picker's own way of handing on a choice, so the palette's handler
             // runs as it would for a user.
             p.backgroundColorPicker()->setFillAttributesAndPropogateAction(VXFillAttributes::fillAttributesWithTypeColor(
                 VXFillType::fillTypeWithValue(1), VXColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1).get()).get());
         },
         kColumnBackColorOverride,
         [](const pf::Object* v) {
             // The background is sent as a VXBackgroundColor, unlike the gutter line's colour,
             // which goes out as a plain VXColor. The fill type is not sent beside it.
             auto* background = pf::as<VXBackgroundColor>(v);
             return background && background->isEqual(
                 VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1)).get());
         }},
        {"gutter line colour",
         [](SectionPalette&, VXSectionPalette& p) {
             // The stroke handed on carries a colour and nothing else. The palette must send the
             // colour alone and leave the section's line type and width as they are.
             p.gutterLinePicker()->propogateStrokeAttributes(
                 VXStrokeAttributes::strokeAttributesWithColor(VXColor::colorWithRedGreenBlueAlpha(0, 1, 0, 1).get()).get());
         },
         kColumnGutterLineColorOverride,
         [](const pf::Object* v) { return v && v->isEqual(VXColor::colorWithRedGreenBlueAlpha(0, 1, 0, 1).get()); }},
        {"gutter line width",
         [](SectionPalette&, VXSectionPalette& p) {
             // A width of 3 against the stored 2, again without a type or a colour, so one key is
             // expected.
             p.gutterLinePicker()->propogateStrokeAttributes(VXStrokeAttributes::strokeAttributesWithAbsoluteWidth(3).get());
         },
         kColumnGutterLineWidthOverride, [](const pf::Object* v) { return isFloat(v, 3); }},
        {"gutter line type",
         [](SectionPalette&, VXSectionPalette& p) {
             // Type 2 against the stored type 1. Both are lines, so the gutter keeps its line and
             // the distances stay in force.
             p.gutterLinePicker()->propogateStrokeAttributes(
                 VXStrokeAttributes::strokeAttributesWithType(VXStrokeType::strokeTypeWithValue(2)).get());
         },
         kColumnGutterLineTypeOverride, [](const pf::Object* v) { return v == VXStrokeType::strokeTypeWithValue(2); }},
    };
    return all;
}

TEST_P(SectionPaletteControls, EachControlSendsItsChangeAsOneStep)
{
    const SectionControlCase& c = cases()[GetParam()];
    SCOPED_TRACE(c.name);
    twoColumnsWithALine();
    // Off before the click, so the balance case can expect a yes. The other cases do not depend on
    // it.
    client_.set(kBalanceColumnOverride, pf::Ref<pf::Object>(VXBool::no()));
    front(client_);
    c.act(*this, palette_);
    // Exactly one entry: a control that sent a second key would give the user two changes for one
    // act. The assertion also guards the indexing below.
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_EQ(client_.sent[0].first, c.key);
    // The description is taken only when there is a value, so a case that sent null fails with
    // "none" instead of crashing.
    EXPECT_TRUE(c.valueIs(client_.sent[0].second.get())) << (client_.sent[0].second ? client_.sent[0].second->description().toStdString() : "none");
    EXPECT_EQ(services_.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, SectionPaletteControls,
                         ::testing::Range(size_t(0), SectionPaletteControls::cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // Test names may hold letters, digits and underscores, so "gutter
                             // width field" becomes "gutter_width_field". The names in the table
                             // must still differ after this, as the framework refuses duplicates.
                             std::string name = SectionPaletteControls::cases()[info.param].name;
                             // The loop changes the string in place, hence the reference. The cast
                             // below is needed because isalnum is undefined for negative char
                             // values.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(SectionPalette, AFieldLeftAsItWasSendsNothing)
{
    twoColumnsWithALine();
    front(client_);
    // Ends editing in each field with its text untouched, as tabbing through the palette would.
    // This neither sends nor beeps, while typing "03" over a count of 3 in the next test is
    // refused with a beep.
    for (pf::ui::TextField* field : {palette_.columnCountField(), palette_.gutterWidthField(), palette_.spaceAboveColumnField(),
                                     palette_.gutterLineTopDistanceField(), palette_.gutterLineBottomDistanceField()})
        field->didEndEditing();
    EXPECT_TRUE(client_.sent.empty());
    EXPECT_EQ(services_.beeps(), 0);
}

struct ColumnCountCase {
    const char* typed;
    int64_t written;   // 0: refused
};

TEST_F(SectionPalette, ATypedColumnCountFrom1To1023OtherThanTheCurrentOneIsWritten)
{
    // The rows stand on both sides of each limit: 0 and 1, 1023 and 1024. "99999999999" is too
    // large for 32 bits and must not wrap into the range, "2.7" loses its fraction and gives 2,
    // and "many" holds no number.
    const ColumnCountCase cases[] = {
        {"0", 0}, {"-2", 0}, {"1024", 0}, {"99999999999", 0}, {"03", 0} /* the current count */,
        {"many", 0}, {"1023", 1023}, {"1", 1}, {"2.7", 2},
    };
    for (const ColumnCountCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts the count back to 3 in each round, since an accepted row such as "1023" was applied
        // to the section. Clearing sent lets each round expect one entry or none.
        client_.set(kColumnCountOverride, pf::num(3));
        client_.sent.clear();
        front(client_);
        // The client was already in front after the first round, so the palette is told outright
        // to read the restored count.
        palette_.adjust();
        // Beeps add up over the whole test, so each row compares with the number before it.
        const int beeps = services_.beeps();
        type(palette_.columnCountField(), QString::fromUtf8(c.typed));
        // Zero can mark a refused row because it is itself outside the allowed range and so is
        // never a count to be written.
        if (c.written) {
            ASSERT_EQ(client_.sent.size(), 1u) << "three columns take no new order";
            EXPECT_EQ(client_.sent[0].first, kColumnCountOverride);
            EXPECT_EQ(pf::integerValue(client_.sent[0].second.get()), c.written);
            EXPECT_EQ(services_.beeps(), beeps);
        } else {
            EXPECT_TRUE(client_.sent.empty());
            EXPECT_EQ(services_.beeps(), beeps + 1);
            EXPECT_EQ(palette_.columnCountField()->stringValue(), QStringLiteral("3")) << "the count in force comes back";
        }
    }
}

TEST_F(SectionPalette, TheStepperReachesOneColumnTooManyAndIsRefusedThere)
{
    // Starts one below the limit: the first step gives 1023 and is sent, the second gives 1024 and
    // is refused.
    client_.set(kColumnCountOverride, pf::num(1022));
    front(client_);
    palette_.columnCountStepper()->step(true);
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_EQ(pf::integerValue(client_.sent[0].second.get()), 1023);
    EXPECT_EQ(palette_.columnCountField()->stringValue(), QStringLiteral("1023"));

    // The stepper itself must be able to move to 1024. If it stopped at 1023 there would be
    // nothing to refuse, and the user would hear no beep.
    palette_.columnCountStepper()->step(true);
    EXPECT_EQ(client_.sent.size(), 1u) << "1024 is refused";
    EXPECT_EQ(services_.beeps(), 1);
    EXPECT_EQ(palette_.columnCountStepper()->doubleValue(), 1023) << "the stepper returns to the count in force";
}

TEST_F(SectionPalette, MoreThanOneColumnTakesTheClientsColumnOrderAfterTheCount)
{
    // Set to right to left, so the order sent can be told from the left to right that the popup
    // shows by default.
    client_.order = VXColumnOrder::rightToLeft();
    front(client_);
    // From the style's one column to two. The count goes first and the order after it, as two
    // separate entries.
    palette_.columnCountStepper()->step(true);
    EXPECT_EQ(client_.sentKeys(), (std::vector<QString>{kColumnCountOverride, kColumnOrderKey}));
    EXPECT_EQ(client_.sent[1].second.get(), VXColumnOrder::rightToLeft());
    EXPECT_EQ(palette_.columnOrderPopup()->columnOrder(), VXColumnOrder::rightToLeft());

    client_.sent.clear();
    // From two columns to three. The section has an order by now, and sending the client's again
    // could overwrite one the user chose.
    type(palette_.columnCountField(), "3");
    EXPECT_EQ(client_.sentKeys(), (std::vector<QString>{kColumnCountOverride})) << "from two columns the order stays";
}

TEST_F(SectionPalette, ANegativeOrUnreadableMeasureIsRefused)
{
    twoColumnsWithALine();
    front(client_);
    // The first is a number but below zero, the second no number at all. Both end the same way:
    // one beep, no entry, and the field back at 18.
    for (const char* typed : {"-1", "wide"}) {
        SCOPED_TRACE(typed);
        const int beeps = services_.beeps();
        type(palette_.gutterWidthField(), QString::fromUtf8(typed));
        EXPECT_TRUE(client_.sent.empty());
        EXPECT_EQ(services_.beeps(), beeps + 1);
        EXPECT_FLOAT_EQ(palette_.gutterWidthField()->floatValue(), 18);
    }
    type(palette_.spaceAboveColumnField(), "wide");
    EXPECT_TRUE(client_.sent.empty());
}

TEST_F(SectionPalette, MeasuresAreReadAndShownInTheUsersUnit)
{
    twoColumnsWithALine();
    front(client_);
    // Inches: 18 points are a quarter inch.
    VXMeasureUnit::measureUnitWithValue(2)->makeDefault();
    // The test does not call adjust, so the palette must notice the change of unit by itself. With
    // 72 points to the inch, 18 / 72 gives 0.25.
    EXPECT_FLOAT_EQ(palette_.gutterWidthField()->floatValue(), 0.25f) << "shown again in the new unit";
    // Typed in inches but stored in points: 1 inch is sent as 72. The section's values do not
    // depend on the unit the user has chosen.
    type(palette_.gutterWidthField(), "1");
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_TRUE(isFloat(client_.sent[0].second.get(), 72));
}

TEST_F(SectionPalette, LineNumberingIsChosenByRestartModeOrNone)
{
    // None and a separator come before the modes, so an item's index is not the value of its mode.
    // For that reason the mode is looked up below by its represented object.
    ASSERT_EQ(palette_.lineNumberingPopup()->itemAtIndex(0)->title, QStringLiteral("None"));
    ASSERT_TRUE(palette_.lineNumberingPopup()->itemAtIndex(1)->isSeparator);
    front(client_);
    EXPECT_EQ(palette_.lineNumberingPopup()->indexOfSelectedItem(), 0) << "no numbering shows None";

    // A section without numbering starts from the default numbering.
    choose(palette_.lineNumberingPopup(), palette_.lineNumberingPopup()->indexOfItemWithRepresentedObject(
                                              VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(1)));
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_EQ(client_.sent[0].first, kLineNumbering);
    auto* numbering = pf::as<VXLineNumbering>(client_.sent[0].second.get());
    // The attributes are checked as well as the object, because choosing None also sends a
    // VXLineNumbering, one without attributes.
    ASSERT_TRUE(numbering && numbering->attributes());
    EXPECT_TRUE(numbering->attributes()->isEqual(VXLineNumberingAttributes::defaultLineNumberingAttributes()
                                                     ->lineNumberingAttributesBySettingRestartMode(
                                                         VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(1))
                                                     .get()));
    EXPECT_EQ(palette_.lineNumberingPopup()->enumValue(), VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(1));

    choose(palette_.lineNumberingPopup(), 0);
    // Two entries by now: the mode and then None. The second is a numbering object and not a null
    // value, so the section states that it has no numbering.
    ASSERT_EQ(client_.sent.size(), 2u);
    numbering = pf::as<VXLineNumbering>(client_.sent[1].second.get());
    ASSERT_TRUE(numbering);
    EXPECT_EQ(numbering->attributes(), nullptr) << "None writes no numbering";
}

// ---- the line numbering panel, opened from the popup's edit item ----

class SectionLineNumberingPanel : public SectionPalette {
protected:
    void SetUp() override
    {
        // The base has to run first, as it installs the services and builds the palette. The
        // permissions are then in place before a test brings the client to the front.
        SectionPalette::SetUp();
        client_.startAtEditable = true;
        client_.numberingEditable = true;
    }
    void TearDown() override
    {
        // Removes what the user defaults hold under the panel's frame name, so that no window
        // position passes from one test to the next.
        pf::UserDefaults::standard()->removeObjectForKey(VXLineNumberingAttributesPanel::frameName);
        SectionPalette::TearDown();
    }
    using Values = VXLineNumberingAttributes::Values;
    // Puts a numbering into the section, made of the default values with the test's changes. It
    // goes in through set and not through the palette, so nothing is recorded and the palette does
    // not show it until it reads the client again.
    void numbering(const std::function<void(Values&)>& change)
    {
        Values values = VXLineNumberingAttributes::defaultValues();
        change(values);
        client_.set(kLineNumbering,
                    VXLineNumbering::lineNumberingWithAttributes(VXLineNumberingAttributes::initWithValues(std::move(values))));
    }
    // Opens the panel as a user would, by the popup's last item. That is the edit item only while
    // numberingEditable is true; otherwise the last item would be a restart mode, and choosing it
    // would send a numbering.
    VXLineNumberingAttributesPanel& open()
    {
        front(client_);
        VXEnumPopup* popup = palette_.lineNumberingPopup();
        choose(popup, popup->numberOfItems() - 1);
        VXLineNumberingAttributesPanel* panel = palette_.lineNumberingPanel();
        // An EXPECT, because an ASSERT returns without a value and cannot stand in a function that
        // returns a reference.
        EXPECT_TRUE(panel && panel->panel() && panel->panel()->isVisible());
        return *panel;
    }
    // The attributes of the one line numbering sent.
    VXLineNumberingAttributes* sentAttributes()
    {
        EXPECT_EQ(client_.sent.size(), 1u);
        // Gives null where the count or the key is wrong. Callers assert on that before they use
        // the pointer, so a failure here does not become a crash there.
        if (client_.sent.size() != 1 || client_.sent[0].first != kLineNumbering)
            return nullptr;
        auto* sent = pf::as<VXLineNumbering>(client_.sent[0].second.get());
        return sent ? sent->attributes() : nullptr;
    }
};

TEST_F(SectionLineNumberingPanel, OnlyAClientThatEditsNumberingOffersTheEditItem)
{
    client_.numberingEditable = false;
    front(client_);
    VXEnumPopup* popup = palette_.lineNumberingPopup();
    // Without the permission the last item is something else. The title is compared rather than
    // the number of items, so new modes would not disturb the test.
    EXPECT_NE(popup->itemAtIndex(popup->numberOfItems() - 1)->title, QStringLiteral("Edit Attributes..."));
    // Takes the client away before its permission changes, so that bringing it to the front again
    // is a true change of client and the popup's items are worked out anew.
    palette_.registerFrontSectionAttributesUIClient(nullptr);

    client_.numberingEditable = true;
    numbering([](Values& v) { v.restartMode = VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(1); });
    front(client_);
    EXPECT_EQ(popup->itemAtIndex(popup->numberOfItems() - 1)->title, QStringLiteral("Edit Attributes..."));
    EXPECT_TRUE(popup->itemAtIndex(popup->numberOfItems() - 2)->isSeparator);
    // Choosing the edit item selects it in the popup, although it is a command and not a mode. The
    // palette has to set the selection back to mode 1.
    choose(popup, popup->numberOfItems() - 1);
    EXPECT_EQ(popup->enumValue(), VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(1))
        << "the popup shows the real mode again";
    ASSERT_NE(palette_.lineNumberingPanel(), nullptr);
    EXPECT_TRUE(palette_.lineNumberingPanel()->panel()->isVisible());
    EXPECT_TRUE(client_.sent.empty());
}

TEST_F(SectionLineNumberingPanel, ThePanelShowsTheSectionsNumbering)
{
    // Most of these are not the default values, so the panel must read them from the section. The
    // fields left out, such as alwaysDisplayLast and ignoreEmptyLines, are expected at their
    // defaults further down.
    numbering([](Values& v) {
        v.restartMode = VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(0);
        v.increment = pf::num(5);
        v.numberingChannel = VXLineNumberingChannel::lineNumberingChannelWithValue(3);
        v.numberWhat = VXLineNumberingWhat::lineNumberingWhatWithValue(1);
        v.displayEvery = pf::num(2);
        v.alwaysDisplayFirst = pf::Ref<VXBool>(VXBool::yes());
        v.numberingDistanceFromLine = VXFloat::floatWithNumber(20);
        v.seperatorLineType = VXStrokeType::strokeTypeWithValue(1);
        v.seperatorWeight = VXFloat::floatWithNumber(2);
        v.seperatorDistanceFromLine = VXFloat::floatWithNumber(4);
    });
    // The start number is kept under its own key in the section and is not one of the numbering's
    // values, so it is set apart from them.
    client_.set(kLineNumberingStartAt, pf::num(7));
    VXLineNumberingAttributesPanel& panel = open();

    EXPECT_EQ(panel.restartMode()->enumValue(), VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(0));
    EXPECT_FALSE(panel.startAt()->isHidden());
    EXPECT_EQ(panel.startAt()->stringValue(), QStringLiteral("7"));
    EXPECT_EQ(panel.increment()->stringValue(), QStringLiteral("5"));
    EXPECT_EQ(panel.incrementSteps()->doubleValue(), 5);
    EXPECT_EQ(panel.numberingChannel()->enumValue(), VXLineNumberingChannel::lineNumberingChannelWithValue(3));
    // The caption follows numberWhat: value 1 counts paragraphs.
    EXPECT_EQ(panel.displayEveryCaption()->text(), QStringLiteral("Paragraphs"));
    EXPECT_TRUE(panel.alwaysDisplayFirst()->isOn());
    // Enabled because every second line is shown. With a number on each line the box would be off,
    // as the next test shows.
    EXPECT_TRUE(panel.alwaysDisplayFirst()->isEnabled());
    EXPECT_FALSE(panel.alwaysDisplayLast()->isOn());
    EXPECT_TRUE(panel.ignoreEmptyLines()->isOn());
    EXPECT_FLOAT_EQ(panel.numberingDistance()->floatValue(), 20);
    EXPECT_TRUE(panel.seperatorDistance()->isEditable());
    EXPECT_FLOAT_EQ(panel.seperatorDistance()->floatValue(), 4);
    EXPECT_EQ(panel.seperatorLinePicker()->strokeAttributes()->types().front()->value(), 1);
    EXPECT_TRUE(client_.sent.empty());

    // A client that keeps its own start shows none.
    client_.startAtEditable = false;
    // The palette is told to read again, not the panel. The panel open beside it must follow.
    palette_.adjust();
    EXPECT_TRUE(panel.startAt()->isHidden());
    EXPECT_TRUE(panel.startAtSteps()->isHidden());
    EXPECT_TRUE(panel.startAtCaption()->isHidden());
}

TEST_F(SectionLineNumberingPanel, EveryLineNumberedLeavesNothingToShowFirstLastOrCount)
{
    numbering([](Values& v) {
        // With a number at each line there is no first or last line to single out and none left
        // uncounted. The three stored yes values therefore show as off and disabled.
        v.displayEvery = pf::num(1);
        v.alwaysDisplayFirst = pf::Ref<VXBool>(VXBool::yes());
        v.alwaysDisplayLast = pf::Ref<VXBool>(VXBool::yes());
        v.onlyCountNumbered = pf::Ref<VXBool>(VXBool::yes());
    });
    VXLineNumberingAttributesPanel& panel = open();
    for (VXCheckboxButton* box : {panel.alwaysDisplayFirst(), panel.alwaysDisplayLast(), panel.onlyCountNumbered()}) {
        EXPECT_FALSE(box->isOn());
        EXPECT_FALSE(box->isEnabled());
    }
    // Changing the interval to 2 gives the three boxes a meaning again. They come back on, which
    // shows that the panel had hidden the stored values and not overwritten them.
    type(panel.displayEvery(), "2");
    ASSERT_NE(sentAttributes(), nullptr);
    EXPECT_EQ(sentAttributes()->displayEvery()->longLongValue(), 2);
    for (VXCheckboxButton* box : {panel.alwaysDisplayFirst(), panel.alwaysDisplayLast(), panel.onlyCountNumbered()}) {
        EXPECT_TRUE(box->isOn()) << "the stored states come back";
        EXPECT_TRUE(box->isEnabled());
    }
}

struct NumberingEditCase {
    const char* name;
    std::function<void(SectionPalette&, VXLineNumberingAttributesPanel&)> act;
    // Looks at the whole set of attributes that was sent, so a case can check several fields at
    // once, as the separator line does.
    std::function<bool(const VXLineNumberingAttributes*)> holds;
};

TEST_F(SectionLineNumberingPanel, EachControlHandsBackOneChangedCopy)
{
    // Selects by value where choose selects by index, so the cases do not depend on the order of
    // the items. The action is run by hand here too.
    auto choice = [](VXEnumPopup* popup, const VXEnum* value) {
        popup->setEnumValue(value);
        popup->action(*popup);
    };
    // The expected numbers follow from the defaults that each round starts with: an increment of 1
    // steps to 2, display every 1 steps to 2, and the empty lines ignored by default are counted
    // after the click.
    const NumberingEditCase cases[] = {
        {"increment field", [](SectionPalette& t, VXLineNumberingAttributesPanel& p) { t.type(p.increment(), "3"); },
         [](const VXLineNumberingAttributes* a) { return a->increment()->longLongValue() == 3; }},
        {"increment stepper", [](SectionPalette&, VXLineNumberingAttributesPanel& p) { p.incrementSteps()->step(true); },
         [](const VXLineNumberingAttributes* a) { return a->increment()->longLongValue() == 2; }},
        {"type", [&](SectionPalette&, VXLineNumberingAttributesPanel& p) { choice(p.numberingType(), VXNumericNotationType::numericNotationTypeWithValue(2)); },
         [](const VXLineNumberingAttributes* a) { return a->numberingType() == VXNumericNotationType::numericNotationTypeWithValue(2); }},
        {"channel", [&](SectionPalette&, VXLineNumberingAttributesPanel& p) { choice(p.numberingChannel(), VXLineNumberingChannel::lineNumberingChannelWithValue(9)); },
         [](const VXLineNumberingAttributes* a) { return a->numberingChannel()->value() == 9; }},
        {"paragraphs", [&](SectionPalette&, VXLineNumberingAttributesPanel& p) { choice(p.numberWhat(), VXLineNumberingWhat::lineNumberingWhatWithValue(1)); },
         [](const VXLineNumberingAttributes* a) { return a->numberWhat()->value() == 1; }},
        {"display every stepper", [](SectionPalette&, VXLineNumberingAttributesPanel& p) { p.displayEverySteps()->step(true); },
         [](const VXLineNumberingAttributes* a) { return a->displayEvery()->longLongValue() == 2; }},
        {"ignore empty lines", [](SectionPalette&, VXLineNumberingAttributesPanel& p) { p.ignoreEmptyLines()->handleClick(); },
         [](const VXLineNumberingAttributes* a) { return !a->ignoreEmptyLines()->boolValue(); }},
        {"position", [&](SectionPalette&, VXLineNumberingAttributesPanel& p) { choice(p.numberingPosition(), VXLineNumberingPosition::lineNumberingPositionWithValue(2)); },
         [](const VXLineNumberingAttributes* a) { return a->numberingPosition()->value() == 2; }},
        {"distance", [](SectionPalette& t, VXLineNumberingAttributesPanel& p) { t.type(p.numberingDistance(), "20"); },
         [](const VXLineNumberingAttributes* a) { return a->numberingDistanceFromLine()->number() == 20; }},
        {"alignment", [&](SectionPalette&, VXLineNumberingAttributesPanel& p) { choice(p.numberingAlignment(), VXLineNumberingAlignment::lineNumberingAlignmentWithValue(1)); },
         [](const VXLineNumberingAttributes* a) { return a->numberingAlignment()->value() == 1; }},
        {"separator line", [](SectionPalette&, VXLineNumberingAttributesPanel& p) {
             p.seperatorLinePicker()->propogateStrokeAttributes(
                 VXStrokeAttributes::strokeAttributesWithType(VXStrokeType::strokeTypeWithValue(1)).get()); },
         [](const VXLineNumberingAttributes* a) {
             // The picker hands on a type alone, yet a weight of 1 and a distance of 6 are
             // expected with it, so that a newly chosen line has a size and a place.
             return a->seperatorLineType()->value() == 1 && a->seperatorWeight()->number() == 1 && a->seperatorDistanceFromLine()->number() == 6; }},
    };
    for (const NumberingEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied in each round, because sentAttributes accepts exactly one entry.
        client_.sent.clear();
        // Starts each round from the defaults with restart mode 2, which undoes the change applied
        // by the case before.
        numbering([](Values& v) { v.restartMode = VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(2); });
        VXLineNumberingAttributesPanel& panel = open();
        c.act(*this, panel);
        VXLineNumberingAttributes* sent = sentAttributes();
        ASSERT_NE(sent, nullptr);
        EXPECT_TRUE(c.holds(sent));
        // The whole numbering is sent for each change, not the single field. The mode still being
        // 2 shows that it is a copy of the section's numbering and not a new one from the
        // defaults.
        EXPECT_EQ(sent->restartMode()->value(), 2) << "the other fields stay";
    }
    EXPECT_EQ(services_.beeps(), 0);

    // The start number is a section attribute of its own.
    client_.sent.clear();
    VXLineNumberingAttributesPanel& panel = open();
    type(panel.startAt(), "12");
    ASSERT_EQ(client_.sent.size(), 1u);
    // Sent under its own key and as a plain number, so changing the start does not send the
    // numbering again.
    EXPECT_EQ(client_.sent[0].first, kLineNumberingStartAt);
    EXPECT_EQ(pf::integerValue(client_.sent[0].second.get()), 12);
    // Counting paragraphs renames the display-every caption.
    EXPECT_EQ(panel.displayEveryCaption()->text(), QStringLiteral("Lines"));
    // The caption must change after the palette has read the new value back, without the panel
    // being opened again.
    choice(panel.numberWhat(), VXLineNumberingWhat::lineNumberingWhatWithValue(1));
    EXPECT_EQ(panel.displayEveryCaption()->text(), QStringLiteral("Paragraphs"));
}

TEST_F(SectionLineNumberingPanel, RefusedValuesSayWhyAndSendNothing)
{
    numbering([](Values& v) { v.restartMode = VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(2); });
    VXLineNumberingAttributesPanel& panel = open();
    client_.sent.clear();
    // Each row pairs a field with a text it must refuse and a part of the reason. "-5 pt" has a
    // known unit and fails for its sign; "3 furlongs" has a good number and fails for its unit.
    const struct {
        pf::ui::TextField* field;
        const char* typed;
        const char* words;
    } refused[] = {
        {panel.increment(), "abc", "is not a number"},
        {panel.numberingDistance(), "-5 pt", "cannot be negative"},
        {panel.numberingDistance(), "3 furlongs", "is not a unit"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        type(r.field, r.typed);
        // Looks for the phrase inside the message, so the rest of the wording can change. The full
        // message is printed when the phrase is missing.
        EXPECT_TRUE(r.field->refusal().contains(QLatin1String(r.words))) << qPrintable(r.field->refusal());
    }
    EXPECT_TRUE(client_.sent.empty());
    // One beep for each of the three rows, so no refusal is silent and none beeps twice.
    EXPECT_EQ(services_.beeps(), 3);
}

TEST_F(SectionLineNumberingPanel, ASectionWithoutNumberingShowsTheDefaultsOff)
{
    VXLineNumberingAttributesPanel& panel = open();
    // No numbering was stored in this test, so the first item, None, is selected.
    EXPECT_EQ(panel.restartMode()->indexOfSelectedItem(), 0);
    // The one way to turn numbering on from the panel, so it stays enabled while the fields that
    // describe the numbering are off.
    EXPECT_TRUE(panel.restartMode()->isEnabled());
    EXPECT_FALSE(panel.increment()->isEditable());
    EXPECT_FALSE(panel.ignoreEmptyLines()->isEnabled());
    EXPECT_TRUE(panel.ignoreEmptyLines()->isOn()) << "the default shown";
    EXPECT_FALSE(panel.seperatorDistance()->isEditable()) << "no separator line";
    // The defaults are shown even though the section has none of its own; 12 is the default
    // distance.
    EXPECT_FLOAT_EQ(panel.numberingDistance()->floatValue(), 12);

    // A mode turns numbering on with the defaults; None turns it off.
    panel.restartMode()->setEnumValue(VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(2));
    panel.restartMode()->action(*panel.restartMode());
    ASSERT_NE(sentAttributes(), nullptr);
    EXPECT_TRUE(sentAttributes()->isEqual(VXLineNumberingAttributes::defaultLineNumberingAttributes()
                                              ->lineNumberingAttributesBySettingRestartMode(
                                                  VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(2))
                                              .get()));
    EXPECT_TRUE(panel.increment()->isEditable()) << "the panel follows the palette";
    choose(panel.restartMode(), 0);
    // The second entry follows the one for the mode, and as with the palette's own popup it is a
    // numbering without attributes.
    ASSERT_EQ(client_.sent.size(), 2u);
    EXPECT_EQ(pf::as<VXLineNumbering>(client_.sent[1].second.get())->attributes(), nullptr);

    // A blocked client leaves the whole panel off.
    client_.blocked = true;
    // With the client blocked the palette gets no attributes at all. Even the restart mode goes
    // off then, unlike in a section that merely has no numbering.
    palette_.adjust();
    EXPECT_FALSE(panel.restartMode()->isEnabled());
}

TEST_F(SectionLineNumberingPanel, CharacterAttributesEqualToTheNumbersStyleAreNotStored)
{
    // Changes nothing, but still stores a numbering made of the defaults. Without it the section
    // would have no numbering for the character attributes to belong to.
    numbering([](Values&) {});
    VXLineNumberingAttributesPanel& panel = open();
    // Confirming what the button shows stores nothing of its own.
    panel.characterAttributesButton();
    ASSERT_NE(sentAttributes(), nullptr);
    // The dictionary is there but empty: attributes equal to those of the style are left out, so
    // the numbers go on following the style when it changes.
    ASSERT_NE(sentAttributes()->numberingCharacterAttributes(), nullptr);
    EXPECT_EQ(sentAttributes()->numberingCharacterAttributes()->count(), 0u);
}

TEST(SectionTPalette, IsTheSectionPaletteOfThePalettesMenu)
{
    // Works on the shared palettes and not on a fixture's own, so it should leave no client or
    // setting behind.
    VXSectionTPalette& palette = VXSectionTPalette::sharedPalette();
    EXPECT_EQ(palette.paletteIdentification(), QStringLiteral("section"));
    EXPECT_EQ(palette.paletteTitle(), QStringLiteral("Section"));
    EXPECT_EQ(palette.paletteIconBaseName(), QStringLiteral("palette_icon_section"));
    // The attributes surface first, the styles beside it.
    ASSERT_EQ(palette.paletteSurfaces().size(), 2u);
    // The surfaces and their titles are matched by position: index 0 is the attributes surface,
    // index 1 the styles. Both are compared by identity with the shared palettes' own surfaces, so
    // a second copy would fail.
    EXPECT_EQ(palette.paletteSurfaces()[1], VXSectionStylePalette::sharedPalette().palette_surface());
    EXPECT_EQ(palette.paletteSurfacesTitles(), (QStringList{"Attributes", "Styles"}));
    EXPECT_EQ(palette.paletteSurfaces()[0], VXSectionPalette::sharedPalette().paletteSurface());
}

} // namespace
