// The character inspector: what its controls show for a selection of one
// value, of mixed values and for nothing to edit; what each control sends
// its client (one attribute each); the OpenType features that exclude each
// other; the palette's front-client rules (registering twice, resigning
// another client, an unchanged snapshot costing no redraw); the steppers,
// the scale slider, the two stroke pickers and the script options popover;
// and the style and variation pop-ups.

#include "palettes/character/VXCharacterAttributePopups.h"
#include "palettes/styles/VXCharacterStylePalette.h"
#include "palettes/character/VXCharacterAttributesUIController.h"
#include "palettes/character/VXCharacterPalette.h"
#include "palettes/character/VXCharacterStylePopups.h"
#include "palettes/character/VXCharacterTPalette.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXPopoverButton.h"
#include "controls/buttons/VXStrokeAttributesRelativePickerButton.h"
#include "controls/popovers/VXPopover.h"
#include "controls/views/VXParagraphStepper.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/popups/VXFacePopup.h"
#include "controls/popups/VXFamilyPopup.h"
#include "controls/popups/VXSizePopup.h"

#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXStrokeAttributesRelative.h"
#include "pf/Dictionary.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/Slider.h"
#include "pf/ui/TextField.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Drives the character inspector without an application around it and checks both directions of
// its traffic. A snapshot built from key and value pairs goes through a recording client into the
// controller, the tests read the controls back, then work them and look at what the client wrote
// down. The controller tests share a fixture whose show() sets the target client before it shows
// the snapshot, while the palette tests register the client and let the palette ask for the
// snapshot itself. The later tests leave the controller out and give style sets, styles and
// variations straight to the pop-ups and table cells, whose menus are flattened into title lists
// for comparison.
const QString kInspectorFamily = QStringLiteral("DejaVu Sans");

// A client that answers a fixed snapshot and writes down what it is sent.
class RecordingCharacterClient : public VXCharacterAttributesUIClient {
public:
    // One call as the client received it. The key is an attribute key, or one of two plain labels
    // for the family setters, which have no key of their own. The value is held by reference, so
    // it can still be examined after the control that sent it has moved on.
    struct Sent {
        QString key;
        pf::Ref<pf::Object> value;
    };

    // Counts each request, which lets the palette test prove that registering the same client
    // again, or adjusting for a client that is not in front, asks for nothing. Until a test sets
    // attributes this answers null, which is the state with nothing to edit.
    pf::Ref<VXAppliedCharacterAttributes> getCurrentCharacterAttributes() override
    {
        ++reads;
        return attributes;
    }
    // Calls are appended in the order they arrive. The stroke test depends on that order, because
    // a line stroke has to be preceded by the line type.
    void setCurrentCharacterAttribute(const QString& key, const pf::Ref<pf::Object>& value) override
    {
        sent.push_back({key, value});
    }
    bool supportsNilCharacterAttributes() override { return nilAttributes; }
    // Both family setters write into the same list as the attributes, so a check for exactly one
    // entry also catches a control that sends a family and a font together. The const_cast is
    // there because pf::Ref holds a non-const object; the recorder itself does not change the
    // family.
    void setMainFontFamily(const pf::Object* family) override
    {
        sent.push_back({QStringLiteral("main family"), pf::Ref<pf::Object>(const_cast<pf::Object*>(family))});
    }
    void setSecondaryFontFamily(const pf::Object* family) override
    {
        sent.push_back({QStringLiteral("secondary family"), pf::Ref<pf::Object>(const_cast<pf::Object*>(family))});
    }
    // The two conversions leave no trace, so an empty list of sent values says nothing about
    // whether bold or italic was asked for.
    void convertCurrentFontFaceToBold(bool) override {}
    void convertCurrentFontFaceToItalic(bool) override {}
    // Feature changes go to a list of their own. A test that looks only at sent would miss them,
    // and the OpenType test therefore counts features instead.
    void setOpentypeFeatureBitsMask(uint32_t bits, uint32_t mask) override { features.push_back({bits, mask}); }
    double getCurrentViewScale() override { return 1; }
    bool editingEnabled() override { return true; }
    bool isBlocker() override { return false; }
    // Null stands for a selection of a single run. Once it holds an array, the palette has further
    // snapshots to compare with the one from getCurrentCharacterAttributes().
    pf::Ref<pf::Array> otherSelectedRunsAttributes() override { return otherRuns; }

    pf::Ref<VXAppliedCharacterAttributes> attributes;
    pf::Ref<pf::Array> otherRuns;
    // Says whether the client accepts the null object as a value. The tests set it before show(),
    // or hand the client to the controller again after changing it, so that the controller sees
    // the new answer along with the snapshot.
    bool nilAttributes = false;
    int reads = 0;
    // Grows until a test clears it; a test with several steps on one client clears it between
    // them, otherwise the key lists would run together.
    std::vector<Sent> sent;
    std::vector<std::pair<uint32_t, uint32_t>> features;
};

// A snapshot of the default style with these attributes over it.
pf::Ref<VXAppliedCharacterAttributes> inspectorSnapshot(
    const std::vector<std::pair<QString, pf::Ref<pf::Object>>>& values, bool allowNil)
{
    // The default style is entered first and the given pairs after it, so a pair with the style
    // key would replace the default. Keys that are not given stay absent, which is a different
    // case from a key that holds the null object; the tests use both.
    auto dictionary = pf::MutableDictionary::create();
    dictionary->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle()), kCharacterStyleKey);
    for (const auto& [key, value] : values)
        dictionary->setObjectForKey(value, key);
    // The flag has to suit the values: the callers that put the null object in a snapshot pass
    // true here, and set nilAttributes on the client as well.
    return pf::make<VXAppliedCharacterAttributes>(dictionary.get(), allowNil);
}

pf::Ref<pf::Object> inspectorFont(const QString& face)
{
    return VXCharacterFont::characterFontWithFamilyFace(kInspectorFamily, face);
}

// The null object wrapped as a value, for a key that is present but mixed. It is a real object,
// unlike an empty reference.
pf::Ref<pf::Object> inspectorNullValue() { return pf::Ref<pf::Object>(pf::Null::null()); }

// A null pointer and an object that is not a string both give an empty string, so comparing the
// result with a real name fails the check instead of dereferencing null.
QString inspectorString(const pf::Object* object)
{
    const QString* text = object ? object->textIfString() : nullptr;
    return text ? *text : QString();
}

// Compares whole titles and returns the first match, so of two items with the same title only the
// earlier can be found. Without a match the answer is NoSelection, which callers have to rule out
// before they use it as an index.
int inspectorIndexOf(const pf::ui::PopUpButton& popup, const QString& title)
{
    for (int i = 0; i < popup.numberOfItems(); ++i)
        if (popup.itemAtIndex(i)->title == title)
            return i;
    return pf::ui::PopUpButton::NoSelection;
}

// The view at the top of the view's superviews.
const pf::ui::View* inspectorTopView(const pf::ui::View* view)
{
    // The view must not be null. A view without a superview is its own top and comes straight
    // back.
    while (view->superview())
        view = view->superview();
    return view;
}

// Chooses the item as the user would and sends the popup's action.
void inspectorChoose(pf::ui::PopUpButton& popup, const QString& title)
{
    // The item is looked up by title, so a choice does not depend on how many items stand before
    // it in the menu.
    const int index = inspectorIndexOf(popup, title);
    // A missing title ends only this helper, not the test that called it. The caller carries on
    // with nothing chosen, and its own check of what was sent then fails too.
    ASSERT_NE(index, pf::ui::PopUpButton::NoSelection) << title.toStdString();
    // The selection moves before either action runs, so a handler that reads the popup's selection
    // finds the new item and not the old one.
    popup.selectItemAtIndex(index);
    pf::ui::MenuItem* item = popup.itemAtIndex(index);
    // The item's own action runs first and the popup's after it, each only if set. If both sent
    // the attribute, the client would record two entries, which the checks for exactly one would
    // catch.
    if (item->action)
        item->action(*item);
    if (popup.action)
        popup.action(popup);
}

// gtest makes a new fixture object for each test, so no test sees a controller that another one
// has filled. The controller is a member and is therefore constructed before SetUp() runs.
class CharacterInspector : public testing::Test {
protected:
    // Runs before each test in the fixture, so both calls are repeated within one process. They
    // come before show(), because the snapshots are made with fonts from VXCharacterFont.
    void SetUp() override
    {
        uitest::application();
        VXRegisterCharacterFontConcrete();
    }

    // A controller following the client, showing its snapshot.
    const VXCharacterAttributesUIController::Outlets& show(RecordingCharacterClient& client)
    {
        // A reference to the controller's own outlets, not a copy. Tests keep it as o and go on
        // using it after later snapshots and further calls of show().
        const auto& outlets = controller_.outlets();
        // The target comes first so that the snapshot is shown under the right client, whose
        // answer about null values decides whether the any boxes appear. The snapshot is passed in
        // by hand, and the read counter goes up by one for it.
        controller_.setTargetEditor(&client);
        controller_.adjustToAppliedAttributes(client.getCurrentCharacterAttributes().get());
        return outlets;
    }

    VXCharacterAttributesUIController controller_;
};

TEST_F(CharacterInspector, ShowsTheValuesOfASelectionOfOneValue)
{
    RecordingCharacterClient client;
    // The scale is given without a secondary script on purpose. That shows two things apart: the
    // scale is still turned into a size for display, while the secondary font's pop-up stays
    // disabled.
    client.attributes = inspectorSnapshot({{kCharacterMainFontKey, inspectorFont("Bold")},
                                           {kCharacterMainSizeKey, pf::Number::withFloat(14)},
                                           {kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1))},
                                           {kCharacterTrackingKey, pf::Number::withInteger(50)},
                                           {kCharacterSecondaryFontScaleKey, pf::Number::withFloat(80)},
                                           {kCharacterLigaturesKey, pf::Ref<pf::Object>(VXBool::yes())}},
                                          false);
    const auto& o = show(client);

    EXPECT_EQ(inspectorString(o.main_font->selectedFamily()), kInspectorFamily);
    EXPECT_EQ(inspectorString(o.main_face->selectedFace()), QStringLiteral("Bold"));
    EXPECT_EQ(controller_.lastSize(), 14);
    // The title is turned back into a number, so the check holds whether the menu spells the size
    // as 14 or 14.0.
    EXPECT_EQ(o.main_size->selectedItem()->title.toDouble(), 14);
    // Compares pointers, which works only because lineTypeWithValue() hands out the same object
    // for the same value. The other enumerated values in these tests are compared in the same way.
    EXPECT_EQ(o.appear_line->lineType(), VXLineType::lineTypeWithValue(1));
    EXPECT_EQ(o.appear_trackingField->stringValue(), QStringLiteral("50"));
    EXPECT_TRUE(o.appear_ligatures->isOn());
    EXPECT_TRUE(o.appear_ligatures->isEnabled());
    EXPECT_TRUE(o.main_font->isEnabled());
    EXPECT_TRUE(o.opentype_popup->isEnabled());
    // Without mixed values the any boxes are hidden and the resulting size
    // of the secondary font is shown instead: 80 % of 14 pt.
    EXPECT_TRUE(o.appear_tracking_any->isHidden());
    EXPECT_FALSE(o.second_realSize->isHidden());
    EXPECT_EQ(o.second_realSize->stringValue(), QStringLiteral("11.2 pt"));
    // No secondary script is chosen: its font is not editable.
    EXPECT_FALSE(o.second_font->isEnabled());
    EXPECT_EQ(controller_.referenceFontSize(), 14);
}

TEST_F(CharacterInspector, ShowsMixedValuesAsAnyWhenTheClientTakesThem)
{
    RecordingCharacterClient client;
    client.nilAttributes = true;
    // The baseline shift has a real value among mixed ones, so the checks show that each any box
    // follows its own attribute and that one mixed value does not turn them all on.
    client.attributes = inspectorSnapshot({{kCharacterMainFontKey, inspectorNullValue()},
                                           {kCharacterMainSizeKey, inspectorNullValue()},
                                           {kCharacterTrackingKey, inspectorNullValue()},
                                           {kCharacterBaselineShiftKey, VXFloat::floatWithNumber(2.5)}},
                                          true);
    const auto& o = show(client);

    EXPECT_TRUE(controller_.allowNilAttributes());
    EXPECT_TRUE(pf::isNull(o.main_font->selectedFamily()));
    EXPECT_EQ(o.main_font->selectedItem()->title, QStringLiteral("<any family>"));
    EXPECT_TRUE(pf::isNull(o.main_face->selectedFace()));
    // Zero is how the controller reports a mixed size. It must not be taken for a usable size,
    // which is why referenceFontSize() answers 12 further down for the same snapshot.
    EXPECT_EQ(controller_.lastSize(), 0);
    EXPECT_TRUE(pf::isNull(o.main_size->selectedItem()->representedObject.get()));
    EXPECT_FALSE(o.appear_tracking_any->isHidden());
    EXPECT_TRUE(o.appear_tracking_any->isOn());
    // The field shows 0 both for a mixed tracking and for a real value of 0. Only the dimmed text
    // and the any box tell the two apart.
    EXPECT_EQ(o.appear_trackingField->stringValue(), QStringLiteral("0"));
    EXPECT_TRUE(o.appear_trackingField->isTextDimmed());
    EXPECT_FALSE(o.appear_baseline_any->isOn());
    EXPECT_FLOAT_EQ(o.appear_baselineField->floatValue(), 2.5f);
    EXPECT_FALSE(o.appear_baselineField->isTextDimmed());
    // The snapshot has no scale at all, and the box is on nevertheless: where null is allowed, a
    // missing scale is shown just as a mixed one.
    EXPECT_TRUE(o.second_size_any->isOn());
    EXPECT_TRUE(o.second_sizeField->isTextDimmed());
    EXPECT_TRUE(o.second_realSize->isHidden());
    // A snapshot with mixed values carries no ligatures or features.
    EXPECT_FALSE(o.appear_ligatures->isEnabled());
    EXPECT_FALSE(o.opentype_popup->isEnabled());
    EXPECT_TRUE(pf::isNull(o.appear_line->lineType()));
    EXPECT_EQ(controller_.referenceFontSize(), 12);

    // The size popup's any item sends the null object.
    inspectorChoose(*o.main_size, o.main_size->selectedItem()->title);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].key, kCharacterMainSizeKey);
    EXPECT_TRUE(pf::isNull(client.sent[0].value.get()));
}

TEST_F(CharacterInspector, NothingToEditDisablesTheControlsAndDisablingKeepsTheValues)
{
    RecordingCharacterClient client;
    const auto& o = show(client);  // answers no snapshot: nothing to edit
    // The loop takes pop-ups of several classes through their common base. The explicit list type
    // is needed because their pointer types differ and could not be deduced as one.
    for (pf::ui::PopUpButton* popup :
         std::initializer_list<pf::ui::PopUpButton*>{o.main_font, o.main_face, o.main_size, o.appear_line,
                                                     o.appear_direction, o.appear_caseType, o.opentype_popup})
        EXPECT_FALSE(popup->isEnabled());
    EXPECT_FALSE(o.appear_ligatures->isEnabled());
    EXPECT_FALSE(o.appear_ligatures->isOn());
    EXPECT_EQ(o.appear_trackingField->stringValue(), QStringLiteral("0"));
    EXPECT_FALSE(o.appear_baselineStepper->isEnabled());
    EXPECT_FALSE(o.appear_trackingStepper->isEnabled());
    EXPECT_FALSE(o.second_sizeSlider->isEnabled());
    EXPECT_FALSE(o.script_options_button->isEnabled());
    for (VXStrokeAttributesRelativePickerButton* picker : {o.stroke_attributes_picker, o.line_stroke_attributes_picker}) {
        EXPECT_FALSE(picker->isEnabled());
        // Compared by value with a freshly requested default stroke, so the picker may hold any
        // object as long as its parts are the default ones.
        EXPECT_TRUE(picker->strokeAttributes()->isEqual(VXStrokeAttributesRelative::strokeAttributes().get()));
    }
    // A disabled stepper takes no press.
    o.appear_trackingStepper->step(true);
    EXPECT_TRUE(client.sent.empty());
    // A family chosen while nothing is shown is not sent.
    controller_.main_font();
    EXPECT_TRUE(client.sent.empty());

    client.attributes = inspectorSnapshot({{kCharacterMainSizeKey, pf::Number::withFloat(9)}}, false);
    controller_.adjustToAppliedAttributes(client.attributes.get());
    EXPECT_TRUE(o.main_size->isEnabled());
    // Disabling is not the same as showing nothing: the size of 9 has to survive it, whereas a
    // null snapshot would have emptied the controls.
    controller_.setEnabled(false);
    EXPECT_FALSE(o.main_size->isEnabled());
    EXPECT_EQ(controller_.lastSize(), 9);
}

// Each control sends one attribute (or one family, one feature mask).
TEST_F(CharacterInspector, EachControlSendsItsAttribute)
{
    // One row of the table: act works a control, and key and value describe the single entry the
    // client should then hold. act gets the controller as well as the outlets because setting a
    // field's text or a slider's value from code does not count as the user's action, so those
    // rows call the handler themselves.
    struct Case {
        const char* name;
        std::function<void(const VXCharacterAttributesUIController::Outlets&, VXCharacterAttributesUIController&)>
            act;
        QString key;
        std::function<bool(const pf::Object*)> value;
    };
    // Builds a check that accepts only a pf::Number. A VXFloat with the same value fails the cast,
    // so the check covers the type sent as well as the amount. Exact comparison is fine because
    // the expected values are whole numbers.
    const auto number = [](double expected) {
        return [expected](const pf::Object* v) {
            auto* n = dynamic_cast<const pf::Number*>(v);
            return n && n->doubleValue() == expected;
        };
    };
    // Checks for the very same object and not an equal one, for values that their classes hand out
    // as shared instances.
    const auto identical = [](const pf::Object* expected) {
        return [expected](const pf::Object* v) { return v == expected; };
    };
    const auto isNull = [](const pf::Object* v) { return pf::isNull(v); };
    const Case cases[] = {
        {"size", [](auto& o, auto&) { inspectorChoose(*o.main_size, QStringLiteral("18")); }, kCharacterMainSizeKey,
         number(18)},
        {"face",
         [](auto& o, auto&) { inspectorChoose(*o.main_face, QStringLiteral("Bold")); },
         kCharacterMainFontKey,
         [](const pf::Object* v) {
             // A face travels as a whole font under the main font key. The family has to come
             // through unchanged, since the user picked only the face and a font with another
             // family would alter both.
             auto* font = dynamic_cast<const VXCharacterFont*>(v);
             return font && inspectorString(font->family()) == kInspectorFamily &&
                    inspectorString(font->face()) == QStringLiteral("Bold");
         }},
        {"family", [](auto& o, auto&) { inspectorChoose(*o.main_font, kInspectorFamily); },
         QStringLiteral("main family"), [](const pf::Object* v) { return inspectorString(v) == kInspectorFamily; }},
        {"line", [](auto& o, auto&) { inspectorChoose(*o.appear_line, QStringLiteral("Double Underline")); },
         kCharacterLineTypeKey, identical(VXLineType::lineTypeWithValue(17))},
        {"direction", [](auto& o, auto&) { inspectorChoose(*o.appear_direction, QStringLiteral("Right to Left")); },
         kCharacterDirectionKey, identical(VXCharacterDirection::characterDirectionWithValue(2))},
        {"position", [](auto& o, auto&) { inspectorChoose(*o.appear_supersubType, QStringLiteral("Superscript")); },
         kCharacterSupersubKey, identical(VXSupersubType::superscript())},
        {"case", [](auto& o, auto&) { inspectorChoose(*o.appear_caseType, QStringLiteral("Small Caps")); },
         kCharacterCaseTypeKey, identical(VXCaseType::caseTypeWithValue(2))},
        {"ligatures", [](auto& o, auto&) { o.appear_ligatures->handleClick(); }, kCharacterLigaturesKey,
         identical(VXBool::yes())},
        {"kashida", [](auto& o, auto&) { o.appear_kashida->handleClick(); }, kCharacterKashidaKey,
         identical(VXBool::yes())},
        {"baseline",
         [](auto& o, auto& c) {
             // Puts in the text first and then calls the handler that reads it, as if the user had
             // typed and confirmed. Shifts are sent as a VXFloat, while tracking goes as a
             // pf::Number, hence the different check.
             o.appear_baselineField->setStringValue(QStringLiteral("-3.5"));
             c.appear_baselineField();
         },
         kCharacterBaselineShiftKey,
         [](const pf::Object* v) {
             auto* f = dynamic_cast<const VXFloat*>(v);
             return f && f->floatValue() == -3.5;
         }},
        {"tracking above the range",
         [](auto& o, auto& c) {
             // A value beyond the limit is brought back to it and still sent: 20000 arrives as
             // 10000, and in the next row -5000 arrives as -1000.
             o.appear_trackingField->setStringValue(QStringLiteral("20000"));
             c.appear_trackingField();
         },
         kCharacterTrackingKey, number(10000)},
        {"tracking below the range",
         [](auto& o, auto& c) {
             o.appear_trackingField->setStringValue(QStringLiteral("-5000"));
             c.appear_trackingField();
         },
         kCharacterTrackingKey, number(-1000)},
        {"script", [](auto& o, auto&) { inspectorChoose(*o.second_script, QStringLiteral("Hebrew")); },
         kCharacterSecondaryFontScriptKey, identical(VXScript::withValue(1))},
        {"scale",
         [](auto& o, auto& c) {
             o.second_sizeField->setStringValue(QStringLiteral("75"));
             c.second_sizeField();
         },
         kCharacterSecondaryFontScaleKey, number(75)},
        {"baseline stepper", [](auto& o, auto&) { o.appear_baselineStepper->step(false); }, kCharacterBaselineShiftKey,
         [](const pf::Object* v) {
             // The snapshot has no baseline shift, so the stepper starts at 0 and one press down
             // gives -1. The tracking stepper below starts at 0 too and gives 1 for a press up.
             auto* f = dynamic_cast<const VXFloat*>(v);
             return f && f->floatValue() == -1;
         }},
        {"tracking stepper", [](auto& o, auto&) { o.appear_trackingStepper->step(true); }, kCharacterTrackingKey,
         number(1)},
        {"scale slider",
         [](auto& o, auto& c) {
             o.second_sizeSlider->setDoubleValue(120);
             // The field and the slider show the same scale, and each has to move the other
             // without sending again. This row goes from slider to field, the next from field to
             // slider, and the single entry expected at the end proves that neither update echoes.
             c.second_sizeSlider();
             // The field follows the slider.
             EXPECT_EQ(o.second_sizeField->floatValue(), 120.f);
         },
         kCharacterSecondaryFontScaleKey, number(120)},
        {"scale field moves the slider",
         [](auto& o, auto& c) {
             o.second_sizeField->setStringValue(QStringLiteral("150"));
             c.second_sizeField();
             EXPECT_EQ(o.second_sizeSlider->doubleValue(), 150);
         },
         kCharacterSecondaryFontScaleKey, number(150)},
        {"any shift", [](auto& o, auto&) { o.appear_baseline_any->handleClick(); }, kCharacterBaselineShiftKey,
         isNull},
        {"any tracking", [](auto& o, auto&) { o.appear_tracking_any->handleClick(); }, kCharacterTrackingKey, isNull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each row, so the entries of one row cannot be counted in the next.
        // show() replaces the controller's target before the row's control is worked.
        RecordingCharacterClient client;
        // The starting values differ from what most rows choose: Book becomes Bold, 12 becomes 18,
        // and ligatures and kashida start off so that one click has to send yes.
        client.attributes = inspectorSnapshot({{kCharacterMainFontKey, inspectorFont("Book")},
                                               {kCharacterMainSizeKey, pf::Number::withFloat(12)},
                                               {kCharacterLigaturesKey, pf::Ref<pf::Object>(VXBool::no())},
                                               {kCharacterKashidaKey, pf::Ref<pf::Object>(VXBool::no())}},
                                              false);
        const auto& o = show(client);
        // The any boxes are the partial clients' controls.
        if (QString::fromUtf8(c.name).startsWith(QStringLiteral("any"))) {
            // The row is already showing under a client that refuses null. Changing the flag is
            // not enough, so the client is set as target once more and the snapshot shown again
            // before the any box is clicked.
            client.nilAttributes = true;
            controller_.setTargetEditor(&client);
            controller_.adjustToAppliedAttributes(client.attributes.get());
        }
        c.act(o, controller_);
        // Exactly one entry, neither none nor two. On failure the whole test ends here, because
        // the lines below would index into the list, and the rows after this one do not run.
        ASSERT_EQ(client.sent.size(), 1u);
        EXPECT_EQ(client.sent[0].key, c.key);
        EXPECT_TRUE(c.value(client.sent[0].value.get()));
    }
}

TEST_F(CharacterInspector, OpenTypeFiguresAndPositionsExcludeEachOther)
{
    // The mask names the bits a choice may touch and bits gives their new state, so the outcome is
    // (shown & ~mask) | bits. For the first row that is (0x1000 & ~0xF000) | 0x4000 = 0x4000: the
    // old figure style goes and the new one comes in a single call.
    struct Case {
        uint32_t shownFeatures;
        const char* item;
        uint32_t bits;
        uint32_t mask;
    };
    // The wide masks, 0xF000 and 0xF00, cover a group whose members exclude each other. Swash
    // stands alone with a mask of its own bit, and the two Swash rows show it toggling: shown as
    // 0x10 it sends 0, shown as 0 it sends 0x10.
    const Case cases[] = {
        {0x1000, "Proportional Old Style", 0x4000, 0xF000},  // replaces "Tabular Lining"
        {0x10, "Swash", 0, 0x10},                            // a checked feature goes off
        {0, "Swash", 0x10, 0x10},
        {0x100, "Numerator", 0x400, 0xF00},
        {0x12, "Clear All Features", 0, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        RecordingCharacterClient client;
        client.attributes = inspectorSnapshot({{kCharacterOpenTypeFeatureKey, VXOpenTypeFeatures::featuresWithValue(c.shownFeatures)}},
                                              false);
        const auto& o = show(client);
        inspectorChoose(*o.opentype_popup, QString::fromUtf8(c.item));
        ASSERT_EQ(client.features.size(), 1u);
        EXPECT_EQ(client.features[0], std::make_pair(c.bits, c.mask));
        // The selection goes back to the first item after each choice, since the state of the
        // features is carried by the marks on the items and not by which one is selected.
        EXPECT_EQ(o.opentype_popup->indexOfSelectedItem(), 0);
    }
    // "Clear All Features" is never shown checked.
    controller_.adjustOpenTypeFeatures(0xFFFFFFFF);
    const auto& o = controller_.outlets();
    const pf::ui::MenuItem* clear = o.opentype_popup->itemAtIndex(inspectorIndexOf(*o.opentype_popup, "Clear All Features"));
    EXPECT_EQ(clear->state, pf::ui::ItemState::Off);
    const pf::ui::MenuItem* swash = o.opentype_popup->itemAtIndex(inspectorIndexOf(*o.opentype_popup, "Swash"));
    EXPECT_EQ(swash->state, pf::ui::ItemState::On);
}

TEST_F(CharacterInspector, SteppersAndSliderShowTheSnapshotAndStopAtTheirLimits)
{
    RecordingCharacterClient client;
    // The shift is at its upper limit and the tracking at its lower one, so each stepper is
    // pressed in the direction that would leave its range: up from 2048 and down from -1000.
    client.attributes = inspectorSnapshot({{kCharacterMainSizeKey, pf::Number::withFloat(12)},
                                           {kCharacterSecondaryFontScriptKey, pf::Ref<pf::Object>(VXScript::withValue(1))},
                                           {kCharacterSecondaryFontScaleKey, pf::Number::withFloat(80)},
                                           {kCharacterBaselineShiftKey, VXFloat::floatWithNumber(2048)},
                                           {kCharacterTrackingKey, pf::Number::withInteger(-1000)}},
                                          false);
    const auto& o = show(client);
    EXPECT_EQ(o.appear_baselineStepper->doubleValue(), 2048);
    EXPECT_EQ(o.appear_trackingStepper->doubleValue(), -1000);
    EXPECT_EQ(o.second_sizeSlider->doubleValue(), 80);
    EXPECT_TRUE(o.second_sizeSlider->isEnabled());
    // At a limit a press past it sends nothing.
    o.appear_baselineStepper->step(true);
    o.appear_trackingStepper->step(false);
    EXPECT_TRUE(client.sent.empty());

    // No secondary script: the slider is off with the other secondary controls.
    client.attributes = inspectorSnapshot({{kCharacterSecondaryFontScaleKey, pf::Number::withFloat(80)}}, false);
    controller_.adjustToAppliedAttributes(client.attributes.get());
    EXPECT_FALSE(o.second_sizeSlider->isEnabled());

    // A mixed scale puts the slider at 100; mixed shifts and tracking at 0.
    client.nilAttributes = true;
    client.attributes = inspectorSnapshot({{kCharacterSecondaryFontScaleKey, inspectorNullValue()},
                                           {kCharacterBaselineShiftKey, inspectorNullValue()},
                                           {kCharacterTrackingKey, inspectorNullValue()}},
                                          true);
    show(client);
    EXPECT_EQ(o.second_sizeSlider->doubleValue(), 100);
    // This snapshot names no script either, yet the slider is enabled. For a client that takes
    // null, a missing script may be a mixed one, and the scale stays editable.
    EXPECT_TRUE(o.second_sizeSlider->isEnabled());
    EXPECT_EQ(o.appear_baselineStepper->doubleValue(), 0);
    EXPECT_EQ(o.appear_trackingStepper->doubleValue(), 0);
}

TEST_F(CharacterInspector, StrokePickersShowTheStrokesAndSendTheirThreeParts)
{
    // One relative weight serves several strokes in this test. It is compared with isEqual()
    // further down, so the picker is free to hold an object of its own.
    pf::Ref<VXAbsorelativeFloat> half = VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(50);
    RecordingCharacterClient client;
    client.attributes = inspectorSnapshot({{kCharacterMainSizeKey, pf::Number::withFloat(20)},
                                           {kCharacterStrokeTypeKey, pf::Ref<pf::Object>(VXStrokeType::withValue(1))},
                                           {kCharacterStrokeWeightKey, half},
                                           {kCharacterStrokeColorKey, pf::Ref<pf::Object>(VXColor::redColor())},
                                           {kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(0))}},
                                          false);
    const auto& o = show(client);
    VXStrokeAttributesRelativePickerButton* glyph = o.stroke_attributes_picker;
    VXStrokeAttributesRelativePickerButton* line = o.line_stroke_attributes_picker;
    ASSERT_TRUE(glyph && line);
    EXPECT_TRUE(glyph->isEnabled());
    EXPECT_EQ(glyph->strokeAttributes()->type(), VXStrokeType::withValue(1));
    EXPECT_TRUE(glyph->strokeAttributes()->weight()->isEqual(half.get()));
    EXPECT_EQ(glyph->strokeAttributes()->color(), VXColor::redColor());
    // The weights are relative to the shown main size.
    EXPECT_EQ(glyph->weightReferenceFontSize(), 20);
    EXPECT_EQ(line->weightReferenceFontSize(), 20);
    // A tolerance is used because 1/72 has no exact binary form and may be reached by a different
    // calculation. The line picker's factor is compared exactly, as a plain constant.
    EXPECT_NEAR(glyph->weightConvertionFactor(), 1.0 / 72, 1e-12);
    EXPECT_EQ(line->weightConvertionFactor(), 0.05);
    EXPECT_EQ(line->noneTitle(), QStringLiteral("Default"));

    // Captures by reference and reads the list when called, so the same helper serves again after
    // the list has been cleared. It gives the keys only; the values are checked one by one where
    // they matter.
    const auto keysSent = [&] {
        QStringList keys;
        for (const auto& sent : client.sent)
            keys << sent.key;
        return keys;
    };
    // Sets the strokes and reports them, as a choice in the picker would. The three parts reach
    // the client as three separate attributes in the order type, weight, colour.
    glyph->setStrokeAttributesAndPropogateAction(
        VXStrokeAttributesRelative::strokeAttributesWithTypeWeightColor(VXStrokeType::withValue(2), half.get(),
                                                                        VXColor::blueColor())
            .get());
    EXPECT_EQ(keysSent(), (QStringList{kCharacterStrokeTypeKey, kCharacterStrokeWeightKey, kCharacterStrokeColorKey}));
    // Guards the indexing below it. The comparison of keys above is only an expectation and would
    // let the test run on with a shorter list.
    ASSERT_EQ(client.sent.size(), 3u);
    EXPECT_EQ(client.sent[0].value.get(), VXStrokeType::withValue(2));
    EXPECT_EQ(client.sent[2].value.get(), VXColor::blueColor());

    // A line stroke for text without a line underlines it first.
    client.sent.clear();
    // Even the default stroke leads to the line type being sent first, because a line stroke has
    // nothing to draw on while the shown line type is 0. All three stroke keys follow it.
    line->setStrokeAttributesAndPropogateAction(VXStrokeAttributesRelative::strokeAttributes().get());
    EXPECT_EQ(keysSent(), (QStringList{kCharacterLineTypeKey, kCharacterLineStrokeTypeKey, kCharacterLineStrokeWeightKey,
                                       kCharacterLineStrokeColorKey}));
    ASSERT_FALSE(client.sent.empty());
    EXPECT_EQ(client.sent[0].value.get(), VXLineType::lineTypeWithValue(1));
    // Text with a line keeps it.
    client.sent.clear();
    // Line type 2 differs from the type 1 that the controller puts in for text without a line. If
    // it overrode the line here, an extra key at the front of the list would show it.
    client.attributes = inspectorSnapshot({{kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(2))}},
                                          false);
    controller_.adjustToAppliedAttributes(client.attributes.get());
    line->setStrokeAttributesAndPropogateAction(
        VXStrokeAttributesRelative::strokeAttributesWithTypeWeightColor(VXStrokeType::withValue(1), half.get(),
                                                                        VXColor::redColor())
            .get());
    EXPECT_EQ(keysSent(), (QStringList{kCharacterLineStrokeTypeKey, kCharacterLineStrokeWeightKey,
                                       kCharacterLineStrokeColorKey}));

    // A client of mixed values: the parts the snapshot lacks are the any value.
    client.nilAttributes = true;
    // Only the stroke type is present. The glyph picker has to keep that one part and show the
    // missing weight as any, while the line picker, which gets none of its parts, is any as well.
    // The absent main size brings the reference size back to 12.
    client.attributes = inspectorSnapshot({{kCharacterStrokeTypeKey, pf::Ref<pf::Object>(VXStrokeType::withValue(1))}},
                                          true);
    show(client);
    EXPECT_TRUE(glyph->allowsAnyValue());
    EXPECT_EQ(glyph->strokeAttributes()->type(), VXStrokeType::withValue(1));
    EXPECT_TRUE(pf::isNull(glyph->strokeAttributes()->weight()));
    EXPECT_TRUE(line->strokeAttributes()->anyIsAny());
    EXPECT_EQ(glyph->weightReferenceFontSize(), 12);
}

TEST_F(CharacterInspector, TheOptionsButtonShowsTheSecondaryFontInAPopoverOnce)
{
    RecordingCharacterClient client;
    client.attributes = inspectorSnapshot({{kCharacterSecondaryFontScriptKey, pf::Ref<pf::Object>(VXScript::withValue(1))}},
                                          false);
    const auto& o = show(client);
    EXPECT_TRUE(o.script_options_button->isEnabled());
    EXPECT_EQ(o.script_options_button->buttonTitle(), QStringLiteral("Options"));
    // The secondary font's controls are not on the surface itself.
    EXPECT_NE(inspectorTopView(o.second_sizeField), controller_.surfaceView());
    // The controls exist and can be reached through the outlets before the popover is opened; they
    // just have no window yet. That is why other tests can work the scale field without opening
    // it.
    EXPECT_EQ(o.second_sizeSlider->window(), nullptr);

    o.script_options_button->handleClick();
    VXPopover* shown = controller_.scriptOptionsPopover();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isShown());
    EXPECT_NE(o.second_sizeSlider->window(), nullptr);
    // A second click while the popover is open must keep the same object. A new one would have to
    // take the controls away from the popover that is still showing.
    o.script_options_button->handleClick();
    EXPECT_EQ(controller_.scriptOptionsPopover(), shown);
    // Its controls work while it is shown.
    o.second_sizeField->setStringValue(QStringLiteral("90"));
    controller_.second_sizeField();
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].key, kCharacterSecondaryFontScaleKey);

    // After dismissal the controller forgets the popover, so the test no longer uses its own
    // pointer to it and asks the controller again for the next showing.
    shown->dismiss();
    EXPECT_EQ(controller_.scriptOptionsPopover(), nullptr);
    EXPECT_EQ(o.second_sizeSlider->window(), nullptr);
    // The same controls come back for the next showing.
    o.script_options_button->handleClick();
    ASSERT_NE(controller_.scriptOptionsPopover(), nullptr);
    EXPECT_NE(o.second_sizeSlider->window(), nullptr);
}

TEST_F(CharacterInspector, ThePaletteFollowsOnlyItsFrontClientAndSkipsUnchangedSnapshots)
{
    VXCharacterPalette palette;
    palette.palette_surface();
    // Both clients are declared after the palette and are therefore destroyed before it. The one
    // in front has to resign before the test ends, or the palette would be left pointing at a
    // client that is gone.
    RecordingCharacterClient first;
    RecordingCharacterClient second;
    first.attributes = inspectorSnapshot({{kCharacterMainSizeKey, pf::Number::withFloat(10)}}, false);
    second.attributes = inspectorSnapshot({{kCharacterMainSizeKey, pf::Number::withFloat(20)}}, false);

    int notices = 0;
    // Listens for this palette's notices only. The lambda counts into a local variable, so the
    // observer must be removed before the function returns.
    const auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXCharacterPalette::DidChangeFrontClientNotification, &palette, [&](const pf::Notification&) { ++notices; });

    palette.registerFrontCharacterAttributesUIClient(&first);
    EXPECT_EQ(palette.frontClient(), &first);
    EXPECT_EQ(palette.lastSize(), 10);
    // Registering reads the snapshot once by itself, with no call of adjust() needed. The next
    // registration of the same client must leave both this count and the number of notices at 1.
    EXPECT_EQ(first.reads, 1);
    palette.registerFrontCharacterAttributesUIClient(&first);  // already in front
    EXPECT_EQ(first.reads, 1);
    EXPECT_EQ(notices, 1);

    palette.adjustForCharacterAttributesUIClient(&second);  // not in front
    EXPECT_EQ(second.reads, 0);
    // Resigning a client that is not in front changes nothing. It posts no notice either, which
    // the final count of 2 confirms: one for the first registration and one for the real
    // resignation.
    palette.resignFrontCharacterAttributesUIClient(&second);
    EXPECT_EQ(palette.frontClient(), &first);

    // An equal snapshot is not shown again; a changed one is.
    VXAppliedCharacterAttributes* shown = palette.lastAttributes();
    first.attributes = inspectorSnapshot({{kCharacterMainSizeKey, pf::Number::withFloat(10)}}, false);
    palette.adjust();
    EXPECT_EQ(palette.lastAttributes(), shown);
    first.attributes = inspectorSnapshot({{kCharacterMainSizeKey, pf::Number::withFloat(11)}}, false);
    palette.adjust();
    EXPECT_EQ(palette.lastSize(), 11);

    palette.resignFrontCharacterAttributesUIClient(&first);
    EXPECT_EQ(palette.frontClient(), nullptr);
    EXPECT_EQ(palette.lastAttributes(), nullptr);
    EXPECT_FALSE(palette.outlets().main_size->isEnabled());
    EXPECT_EQ(notices, 2);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(CharacterInspector, AValueThatDiffersInAFurtherRunOfTheSelectionShowsMixed)
{
    VXCharacterPalette palette;
    palette.palette_surface();
    const auto& o = palette.outlets();
    RecordingCharacterClient client;
    // A bold 14 pt heading run with ligatures, tracking 50.
    client.attributes = inspectorSnapshot({{kCharacterMainFontKey, inspectorFont("Bold")},
                                           {kCharacterMainSizeKey, pf::Number::withFloat(14)},
                                           {kCharacterTrackingKey, pf::Number::withInteger(50)},
                                           {kCharacterLigaturesKey, pf::Ref<pf::Object>(VXBool::yes())}},
                                          false);
    palette.registerFrontCharacterAttributesUIClient(&client);
    ASSERT_EQ(o.main_size->selectedItem()->title.toDouble(), 14);

    // The body run after it: the same family and tracking, another face,
    // size and ligatures.
    auto runs = pf::MutableArray::create();
    // Family and tracking match the heading on purpose, so the checks can tell a control that
    // compares its own attribute from one that goes mixed as soon as the runs differ anywhere.
    runs->addObject(inspectorSnapshot({{kCharacterMainFontKey, inspectorFont("Regular")},
                                       {kCharacterMainSizeKey, pf::Number::withFloat(11)},
                                       {kCharacterTrackingKey, pf::Number::withInteger(50)},
                                       {kCharacterLigaturesKey, pf::Ref<pf::Object>(VXBool::no())}},
                                      false));
    client.otherRuns = runs;
    // The client's own snapshot is the same object as before and only the further run is new.
    // Skipping an unchanged snapshot must not skip this, so the palette has to take the other runs
    // into the comparison.
    palette.adjust();
    EXPECT_EQ(inspectorString(o.main_font->selectedFamily()), kInspectorFamily);
    EXPECT_EQ(o.main_face->selectedItem(), nullptr);
    EXPECT_EQ(o.main_size->selectedItem(), nullptr);
    // The mixed size is reported as 0 here too, although the mixture was found by comparing two
    // runs and not given by a null object.
    EXPECT_EQ(palette.lastSize(), 0);
    EXPECT_EQ(o.appear_trackingField->stringValue(), QStringLiteral("50"));
    EXPECT_TRUE(o.appear_ligatures->accessibleControl().mixed);
    // Mixed is not disabled: the face shows no selection but can still be chosen for all the runs
    // at once.
    EXPECT_TRUE(o.main_face->isEnabled());

    // Choosing a size over the mixed selection sends it for the whole.
    inspectorChoose(*o.main_size, QStringLiteral("18"));
    ASSERT_FALSE(client.sent.empty());
    EXPECT_EQ(client.sent.back().key, kCharacterMainSizeKey);

    // The selection back inside the heading: its own values again.
    client.otherRuns = nullptr;
    palette.adjust();
    EXPECT_EQ(o.main_size->selectedItem()->title.toDouble(), 14);
    EXPECT_EQ(inspectorString(o.main_face->selectedFace()), QStringLiteral("Bold"));
    EXPECT_FALSE(o.appear_ligatures->accessibleControl().mixed);
    EXPECT_TRUE(o.appear_ligatures->isOn());
    palette.resignFrontCharacterAttributesUIClient(&client);
}

TEST_F(CharacterInspector, TheDescriptorNamesThePaletteAndDisablesItsSurface)
{
    // The styles surface's language pop-up reads the run's language library.
    VXTarsinDocumentFormat::registerShared();
    VXTextLanguageManagerImp::installShared()->assetAccessor();
    VXCharacterTPalette& descriptor = VXCharacterTPalette::sharedPalette();
    EXPECT_EQ(descriptor.paletteIdentification(), QStringLiteral("character"));
    EXPECT_EQ(descriptor.paletteIconBaseName(), QStringLiteral("palette_icon_character"));
    // The attributes surface first, the styles beside it.
    ASSERT_EQ(descriptor.paletteSurfaces().size(), 2u);
    EXPECT_EQ(descriptor.paletteSurfaces()[1], VXCharacterStylePalette::sharedPalette().palette_surface());
    EXPECT_EQ(descriptor.paletteSurfacesTitles(), (QStringList{"Attributes", "Styles"}));
    EXPECT_EQ(descriptor.currentSurface(), VXCharacterPalette::sharedPalette().palette_surface());
    // One call has to reach both palettes. They are shared objects that outlive this test, so the
    // descriptor is enabled again afterwards to leave them usable for the tests that follow.
    descriptor.setPaletteEnabled(false);
    EXPECT_FALSE(VXCharacterStylePalette::sharedPalette().paletteEnabled());
    EXPECT_FALSE(VXCharacterPalette::sharedPalette().isEnabled());
    descriptor.setPaletteEnabled(true);
    EXPECT_TRUE(VXCharacterPalette::sharedPalette().isEnabled());
}

} // namespace

namespace {

// Turns a menu into text that can be compared in one go: brackets mark the selected item and a
// hyphen stands for a separator. With Code selected in a menu of three the result reads Emphasis,
// -, [Code].
QStringList characterStyleMenuTitles(const pf::ui::PopUpButton& popup)
{
    QStringList titles;
    for (int i = 0; i < popup.numberOfItems(); ++i) {
        const pf::ui::MenuItem* item = popup.itemAtIndex(i);
        const QString title = item->isSeparator ? QStringLiteral("-") : item->title;
        titles << (i == popup.indexOfSelectedItem() ? "[" + title + "]" : title);
    }
    return titles;
}

TEST(CharacterStylePopups, TheStyleMenuFollowsTheSetItsSeparatorsOverridesAndAPrivateStyle)
{
    uitest::application();
    pf::Ref<VXStyleSet> set = VXStyleSet::initWithName(QStringLiteral("Set"));
    pf::Ref<VXCharacterStyle> emphasis = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Emphasis"));
    // A style whose name is a single hyphen marks a separator in the set's list. It sits between
    // two ordinary styles so that its place in the menu can be checked.
    pf::Ref<VXCharacterStyle> dash = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("-"));
    pf::Ref<VXCharacterStyle> code = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Code"));
    pf::Ref<VXCharacterStyle> own = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Own"));
    for (VXCharacterStyle* style : {emphasis.get(), dash.get(), code.get()})
        set->characterStylesArray()->addStyle(style);

    VXCharacterStylePopup popup(pf::makeRect(0, 0, 150, 22));
    popup.setShowsNoneItemItemString(true, QString());
    popup.setStyleSet(set.get());
    const QStringList base = characterStyleMenuTitles(popup);
    ASSERT_GE(base.size(), 5) << base.join(", ").toStdString();
    // The position is searched for and not assumed, because the none item and whatever follows it
    // come before the set's styles. From there the three entries must follow in the set's order.
    const int first = base.indexOf(QStringLiteral("Emphasis"));
    ASSERT_GE(first, 0) << base.join(", ").toStdString();
    EXPECT_EQ(base.mid(first, 3), (QStringList{"Emphasis", "-", "Code"}));
    EXPECT_TRUE(base[0] == QStringLiteral("[None]") || base[0] == QStringLiteral("None"));

    // Selects the style and marks it in one call, which is why the brackets and the plus sign
    // appear together. The mark is part of the title only, and characterStyle() still answers the
    // plain style.
    popup.setCharacterStyleHasOverrides(code.get(), true);
    EXPECT_TRUE(characterStyleMenuTitles(popup).contains(QStringLiteral("[Code+]")));
    EXPECT_EQ(popup.characterStyle(), code.get());
    // A mixed selection leaves the popup as it was.
    popup.setCharacterStyle(pf::Null::null());
    EXPECT_EQ(popup.characterStyle(), code.get());
    // A change of the set's styles drops the override mark.
    pf::NotificationCenter::defaultCenter().postNotification(
        VXStyleSetManagerChangedCharacterStyleContainmentNotification, nullptr);
    EXPECT_TRUE(characterStyleMenuTitles(popup).contains(QStringLiteral("[Code]")));

    // A style the set lacks comes last, after a separator.
    popup.setCharacterStyle(own.get());
    const QStringList withOwn = characterStyleMenuTitles(popup);
    // (a style outside the set is named as the set's names show it)
    EXPECT_EQ(withOwn[withOwn.size() - 2], QStringLiteral("-"));
    EXPECT_TRUE(withOwn.last().startsWith('[') && withOwn.last().endsWith(QStringLiteral("Own]")))
        << withOwn.last().toStdString();
    popup.setCharacterStyle(nullptr);
    EXPECT_EQ(popup.indexOfSelectedItem(), 0);
    EXPECT_EQ(popup.characterStyle(), nullptr);
}

// The same notation as for the pop-ups, but the selection is passed in because a bare menu has
// none. Passing -1 matches no item and leaves every title without brackets.
QStringList characterStyleCellTitles(const pf::ui::Menu& menu, int selected)
{
    QStringList titles;
    for (size_t i = 0; i < menu.items().size(); ++i) {
        const pf::ui::MenuItem* item = menu.items()[i].get();
        const QString title = item->isSeparator ? QStringLiteral("-") : item->title;
        titles << (int(i) == selected ? "[" + title + "]" : title);
    }
    return titles;
}

// A table column's cell: the same menu as the popup's, the row's selection
// kept as an item index and answered as the style.
TEST(CharacterStylePopups, TheCellListsAsThePopupAndAnswersTheRowsStyle)
{
    uitest::application();
    pf::Ref<VXStyleSet> set = VXStyleSet::initWithName(QStringLiteral("Set"));
    pf::Ref<VXCharacterStyle> emphasis = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Emphasis"));
    pf::Ref<VXCharacterStyle> code = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Code"));
    for (VXCharacterStyle* style : {emphasis.get(), code.get()})
        set->characterStylesArray()->addStyle(style);

    VXCharacterStylePopupCell cell;
    cell.setShowsNoneItemItemString(true, QStringLiteral("Don't map"));
    cell.setStyleSet(set.get());
    VXCharacterStylePopup popup(pf::makeRect(0, 0, 150, 22));
    popup.setShowsNoneItemItemString(true, QStringLiteral("Don't map"));
    popup.setStyleSet(set.get());
    // The popup marks its selected item and the cell's list was made without one, so the brackets
    // are stripped before the two menus are compared.
    EXPECT_EQ(characterStyleCellTitles(cell.menu(), -1), characterStyleMenuTitles(popup).replaceInStrings("[", "").replaceInStrings("]", ""));
    EXPECT_EQ(cell.menu().items()[0]->title, QStringLiteral("Don't map"));

    cell.setObjectValue(code.get());
    EXPECT_EQ(cell.objectValue(), code.get());
    // Follows the stored index back into the menu, to show that it points at the item that carries
    // the style and not merely at one with the right title.
    EXPECT_EQ(cell.menu().items()[size_t(cell.index())]->representedObject.get(), code.get());
    // A mixed value leaves the row as it was; none is the none item.
    cell.setObjectValue(pf::Null::null());
    EXPECT_EQ(cell.objectValue(), code.get());
    cell.setCharacterStyleHasOverrides(emphasis.get(), true);
    EXPECT_TRUE(characterStyleCellTitles(cell.menu(), cell.index()).contains(QStringLiteral("[Emphasis+]")));

    // A copy goes its own way: its own menu, selection and observer.
    auto copy = std::make_unique<VXCharacterStylePopupCell>(cell);
    EXPECT_EQ(copy->objectValue(), emphasis.get());
    EXPECT_NE(&copy->menu(), &cell.menu());
    EXPECT_EQ(copy->noneItemString(), QStringLiteral("Don't map"));
    cell.setObjectValue(nullptr);
    EXPECT_EQ(cell.index(), 0);
    EXPECT_EQ(cell.objectValue(), nullptr);
    EXPECT_EQ(copy->objectValue(), emphasis.get());

    // A change of the set's styles sets the row's style again, unmarked.
    copy->setCharacterStyleHasOverrides(code.get(), true);
    pf::NotificationCenter::defaultCenter().postNotification(
        VXStyleSetManagerChangedCharacterStyleContainmentNotification, nullptr);
    EXPECT_TRUE(characterStyleCellTitles(copy->menu(), copy->index()).contains(QStringLiteral("[Code]")));
    EXPECT_EQ(copy->objectValue(), code.get());
}

// The style the list shows may be held by its item alone once the set lets
// it go; setting it again must keep it alive while the menu is rebuilt, and
// then show it as a style the set lacks.
TEST(CharacterStylePopups, AStyleTakenOutOfTheSetStaysShownAfterTheSetChanges)
{
    uitest::application();
    // Each list alone, so that no other list's items keep the style.
    const auto takeOutTheSelectedStyle = [](const std::function<void(VXStyleSet*, VXCharacterStyle*)>& show) {
        pf::Ref<VXStyleSet> set = VXStyleSet::initWithName(QStringLiteral("Set"));
        set->characterStylesArray()->addStyle(VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Emphasis")).get());
        set->characterStylesArray()->addStyle(VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Gone")).get());
        // Passed as a plain pointer, and the references made while adding the styles are already
        // gone. Once the style leaves the array the test holds nothing that would keep it alive.
        show(set.get(), static_cast<VXCharacterStyle*>(set->characterStylesArray()->styleAtIndex(1)));
        // The removal comes before the notice, so when the list rebuilds itself the set no longer
        // has the style and it must be placed as one from outside.
        set->characterStylesArray()->deleteStyleAtIndex(1);
        pf::NotificationCenter::defaultCenter().postNotification(
            VXStyleSetManagerChangedCharacterStyleContainmentNotification, nullptr);
    };
    const auto expectShownLast = [](const QStringList& titles) {
        // At least three entries are needed to read the last two safely with Emphasis before them.
        // A failure here leaves only this lambda, and the checks after the call still run.
        ASSERT_GE(titles.size(), 3) << titles.join(", ").toStdString();
        EXPECT_EQ(titles[titles.size() - 2], QStringLiteral("-"));
        // (named as the set's names show a style outside it)
        EXPECT_TRUE(titles.last().startsWith('[') && titles.last().endsWith(QStringLiteral("Gone]")))
            << titles.join(", ").toStdString();
    };

    VXCharacterStylePopup popup(pf::makeRect(0, 0, 150, 22));
    takeOutTheSelectedStyle([&popup](VXStyleSet* set, VXCharacterStyle* gone) {
        popup.setStyleSet(set);
        // Shown with the override mark, although the expected title ends in the name and the
        // closing bracket. The rebuild has to drop the plus sign while it keeps the style.
        popup.setCharacterStyleHasOverrides(gone, true);
    });
    expectShownLast(characterStyleMenuTitles(popup));
    // Checked first because the next line reads the name through the pointer. The name is
    // compared, not the address, as the test has kept no reference to compare with.
    ASSERT_TRUE(popup.characterStyle());
    EXPECT_EQ(popup.characterStyle()->styleName(), QStringLiteral("Gone"));

    VXCharacterStylePopupCell cell;
    takeOutTheSelectedStyle([&cell](VXStyleSet* set, VXCharacterStyle* gone) {
        cell.setStyleSet(set);
        cell.setCharacterStyleHasOverrides(gone, true);
    });
    expectShownLast(characterStyleCellTitles(cell.menu(), cell.index()));
    ASSERT_TRUE(cell.objectValue());
    EXPECT_EQ(cell.objectValue()->styleName(), QStringLiteral("Gone"));
}

// Renaming a variation (as the document setup's list does) retitles the
// open lists at once, the any item left alone.
TEST(CharacterStylePopups, ARenamedVariationRetitlesThePopupsAndCellsThatListIt)
{
    uitest::application();
    // Declared before the object that puts the name back and therefore destroyed after it, so the
    // restoring rename still happens inside the sandbox.
    pftest::SandboxedHome home;
    VXCharacterStyleVariation* second = VXCharacterStyleVariation::characterStyleVariationWithValue(1);
    // The variations are shared by all lists, so the new name would reach later tests. The
    // destructor restores the old one even when an assertion ends the test early.
    struct PutBack {
        VXCharacterStyleVariation* variation;
        QString name;
        ~PutBack() { variation->setVariationName(name); }
    } putBack{second, second->variationName()};
    VXCharacterStyleVariationPopup popup(pf::makeRect(0, 0, 150, 22));
    popup.setAllowNilValue(true);
    popup.setCharacterStyleVariation(second);
    VXCharacterStyleVariationPopupCell cell;
    cell.setObjectValue(second);

    second->setVariationName(QStringLiteral("Strong"));
    // Ten items are the eight variations and two more that come with allowing null. The first of
    // them is the any item, which stands for no variation and so has no name to follow.
    ASSERT_EQ(popup.numberOfItems(), 10);
    EXPECT_EQ(popup.itemAtIndex(0)->title, QStringLiteral("<any variation>"));
    EXPECT_EQ(popup.selectedItem()->title, QStringLiteral("Strong"));
    EXPECT_EQ(cell.menu().items()[size_t(cell.index())]->title, QStringLiteral("Strong"));
    // Only the title may change. The cell has to go on answering the same variation, since a
    // rename does not make a new object.
    EXPECT_EQ(cell.objectValue(), second);
}

// The cell selects by value and keeps its row when given a value it lacks.
TEST(CharacterStylePopups, TheVariationCellSelectsByValueAndKeepsItThroughTheAnyItem)
{
    uitest::application();
    VXCharacterStyleVariationPopupCell cell;
    ASSERT_EQ(cell.menu().items().size(), 8u);
    EXPECT_EQ(cell.menu().items()[7]->keyEquivalent, QStringLiteral("F8"));
    VXCharacterStyleVariation* third = VXCharacterStyleVariation::characterStyleVariationWithValue(2);
    cell.setObjectValue(third);
    EXPECT_EQ(cell.objectValue(), third);
    // The cell has no item for the null object yet, so the value is ignored and the third
    // variation stays. The same call after null has been allowed does select the any item.
    cell.setObjectValue(pf::Null::null());
    EXPECT_EQ(cell.objectValue(), third) << "no any item yet";
    cell.setAllowNilValue(true);
    ASSERT_EQ(cell.menu().items().size(), 10u);
    // The menu has grown from eight items to ten, so an old index could now point at another
    // variation. The cell has to find its row again by value.
    EXPECT_EQ(cell.objectValue(), third);
    cell.setObjectValue(pf::Null::null());
    EXPECT_TRUE(pf::isNull(cell.objectValue()));
}

TEST(CharacterStylePopups, TheVariationMenuOffersEightVariationsOnF1ToF8)
{
    uitest::application();
    VXCharacterStyleVariationPopup popup(pf::makeRect(0, 0, 150, 22));
    ASSERT_EQ(popup.numberOfItems(), 8);
    // Position, value and key run in step: item 0 carries the variation of value 0 and the key F1,
    // item 7 the variation of value 7 and F8.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(popup.itemAtIndex(i)->keyEquivalent, QStringLiteral("F%1").arg(i + 1));
        EXPECT_EQ(popup.itemAtIndex(i)->representedObject.get(),
                  VXCharacterStyleVariation::characterStyleVariationWithValue(i));
    }
    popup.setCharacterStyleVariation(VXCharacterStyleVariation::characterStyleVariationWithValue(3));
    EXPECT_EQ(popup.characterStyleVariation(), VXCharacterStyleVariation::characterStyleVariationWithValue(3));

    popup.setAllowNilValue(true);
    ASSERT_EQ(popup.numberOfItems(), 10);
    EXPECT_EQ(popup.itemAtIndex(0)->title, QStringLiteral("<any variation>"));
    // Selects the any item, which exists only since null was allowed above. The popup then answers
    // null in place of the variation of value 3 it had before.
    popup.setCharacterStyleVariation(pf::Null::null());
    EXPECT_TRUE(pf::isNull(popup.characterStyleVariation()));
}

} // namespace
