// The stroke value and its popover: what a selection of cell borders sums
// up to, how the popover shows one stroke and a mixed selection, and that
// each choice hands the owner one changed part (a solid type first when the
// part would go on no stroke) while the popover's own value stays.

#include "controls/buttons/VXStrokeAttributesRelativePickerButton.h"
#include "controls/pickers/VXStrokeAttributesPopoverController.h"
#include "controls/pickers/VXStrokeAttributesRelativePopoverController.h"
#include "controls/tests/ColorPaletteTestSupport.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/values/VXStrokeAttributes.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <cmath>

using pf::makeRect;

namespace {

// Builds a stroke value from plain numbers and colour pointers. One entry per list stands for a
// single stroke, several entries for a mixed selection, and empty lists are allowed: {0}, {}, {}
// is a stroke of type 0 with neither width nor colour.
pf::Ref<VXStrokeAttributes> stroke(std::vector<int32_t> types, std::vector<double> widths, std::vector<VXColor*> colors)
{
    std::vector<pf::Ref<VXStrokeType>> t;
    for (int32_t value : types)
        t.emplace_back(VXStrokeType::withValue(value));
    return VXStrokeAttributes::strokeAttributesWithTypesWidthsColors(t, std::move(widths),
                                                                     {colors.begin(), colors.end()});
}

// Scales each colour component from 0..1 to 0..255, rounds it and writes two hex digits padded
// with a zero, so 0.8 gives 204 and "cc". The loop stops before the fourth component, so two
// colours that differ in opacity alone give the same text.
QString hexOf(const VXColor* color)
{
    double rgba[4] = {0, 0, 0, 0};
    VXFColorGetRGBA(color->fColor(), rgba);
    QString hex;
    for (int i = 0; i < 3; ++i)
        hex += QStringLiteral("%1").arg(int(std::lround(rgba[i] * 255)), 2, 16, QLatin1Char('0'));
    return hex;
}

// A part handed on, as "t1", "w2.5", "c cc0000" joined by spaces.
QString partText(const VXStrokeAttributes* part)
{
    // Types come first, then widths, then colours, each list in its own order. A comparison with
    // this text therefore checks how many entries there are and how they are ordered, not just
    // which ones are present.
    QStringList out;
    for (const auto& type : part->types())
        out << QStringLiteral("t%1").arg(type->value());
    for (double width : part->widths())
        out << QStringLiteral("w%1").arg(width);
    for (const auto& color : part->colors())
        out << QStringLiteral("c ") + hexOf(color.get());
    return out.join(' ');
}

// Stands in for a user picking a weight: it selects the first item that carries the wanted object
// and then fires the popup's action by hand. When no item matches, the test is marked as failed
// but runs on, so the expectation after it will usually fail too.
void chooseWeight(VXLineThicknessPopup& popup, const pf::Object* represented)
{
    for (int i = 0; i < popup.numberOfItems(); ++i) {
        const pf::Object* item = popup.itemAtIndex(i)->representedObject.get();
        // Identity is tried first, which also lets a null argument match an item that carries no
        // object. Both pointers are then checked before isEqual, since separators and the like may
        // carry none.
        if (item == represented || (item && represented && item->isEqual(represented))) {
            popup.selectItemAtIndex(i);
            popup.action(popup);
            return;
        }
    }
    ADD_FAILURE() << "no such weight item";
}

// Puts a controller's view in a shown window and records what its apply block receives. The block
// captures this, so a Popover has to stay where it was built and must not be copied or moved.
struct Popover {
    Popover()
    {
        // The block reads the controller member, which is assigned when this call returns. It can
        // therefore run from the first user choice on, but not during the initialisation itself.
        controller = VXStrokeAttributesPopoverController::initWithTitleApplyBlock(
            QStringLiteral("Border"), [this](VXStrokeAttributes* part) {
                // Checked for each part in each test that uses this struct, so a controller that
                // handed on its own value object would fail everywhere at once.
                EXPECT_NE(part, controller->strokeAttributesValue()) << "a copy is handed on, not the value shown";
                sent << partText(part);
            });
        window.contentView()->addSubview(controller->rootView());
        window.show();
        uitest::settle(0.1);
    }
    // Empties the list as it returns it, so each expectation sees the parts sent since the
    // previous call. An empty result proves that nothing was sent in between.
    QStringList take() { return std::exchange(sent, {}); }

    pf::ui::Window window{makeRect(100, 100, 260, 340), pf::ui::Window::Titled};
    pf::Ref<VXStrokeAttributesPopoverController> controller;
    QStringList sent;
};

} // namespace

// Each case sums up a list of borders and compares the result as text, then checks whether it
// counts as a mixed selection.
TEST(StrokeAttributes, CellBordersSumUpToOneEntryPerDistinctMember)
{
    const auto border = [](int32_t type, double width, VXColor* color) {
        return VXCellBorder::cellBorderWithBorderTypeWidthColor(type, width, pf::Ref<VXColor>(color));
    };
    // Case one has two equal reds from different sources, which merge into one entry. Case two
    // keeps the order of first appearance, w2 before w1, without sorting. In case three both
    // borders have type 0, so their differing widths and colours are dropped and the sum is not
    // multiple. In case four the type 0 border adds "t0" but not its width 2 or its red, and the
    // two types alone make the sum multiple.
    const struct {
        std::vector<pf::Ref<VXCellBorder>> borders;
        QString summary;
        bool multiple;
    } cases[] = {
        {{border(1, 2, VXColor::redColor()), border(1, 2, VXColor::colorWithHexColorString("ff0000").get())}, "t1 w2 c ff0000", false},
        {{border(1, 2, VXColor::redColor()), border(3, 1, VXColor::blueColor())}, "t1 t3 w2 w1 c ff0000 c 0000ff", true},
        {{border(0, 2, VXColor::redColor()), border(0, 1, VXColor::blueColor())}, "t0", false},
        {{border(0, 2, VXColor::redColor()), border(1, 1, VXColor::blueColor())}, "t0 t1 w1 c 0000ff", true},
    };
    for (const auto& c : cases) {
        pf::Ref<VXStrokeAttributes> summary = VXStrokeAttributes::strokeAttributesWithCellBorderArray(c.borders);
        // Has to stop the test on null, because partText reads through the pointer without a
        // check.
        ASSERT_TRUE(summary);
        EXPECT_EQ(partText(summary.get()), c.summary);
        EXPECT_EQ(summary->isMultiple(), c.multiple) << c.summary.toStdString();
    }
    // An empty selection gives a null reference, not a value with empty lists, so callers have to
    // test the result before they use it.
    EXPECT_FALSE(VXStrokeAttributes::strokeAttributesWithCellBorderArray({}));

    auto one = VXStrokeAttributes::strokeAttributesWithTypeWidthColor(VXStrokeType::withValue(2), 1.5, VXColor::redColor());
    EXPECT_EQ(partText(one.get()), "t2 w1.5 c ff0000");
    // The cast sends this comparison through the general pf::Object parameter, while the next line
    // uses the typed method. The two values are separate objects, so equality goes by content.
    EXPECT_TRUE(one->isEqual(static_cast<const pf::Object*>(stroke({2}, {1.5}, {VXColor::redColor()}).get())));
    EXPECT_FALSE(one->isEqualToStrokeAttributes(stroke({2}, {1.5}, {VXColor::blueColor()}).get()));
}

// Starts from type 1, width 2 and the red of box 6. The value is never set again, so each later
// choice is measured against these same parts and not against the choice before it.
TEST(StrokeAttributesPopoverController, OneStrokeShowsItsPartsAndEachChoiceHandsOnOneChange)
{
    // Qt needs its application object before the first widget exists, so this comes ahead of the
    // Popover.
    uitest::application();
    palettetest::ScopedPalette palette;
    const pf::Ref<pf::Array> known = palettetest::knownPalette();
    // A borrowed pointer: the known array holds the colour and has to outlive its use. The same
    // object is expected back from effectiveColor, and its position 6 from the index lookup.
    auto* red = static_cast<VXColor*>(known->objectAtIndex(6));
    Popover p;
    pf::Ref<VXStrokeAttributes> shown = stroke({1}, {2}, {red});
    p.controller->setStrokeAttributesValue(shown.get());
    VXStrokeTypePopup* type = p.controller->strokeTypePopup();
    VXLineThicknessPopup* weight = p.controller->strokeWeightPopup();
    ASSERT_TRUE(type && weight);
    EXPECT_EQ(type->strokeType()->value(), 1);
    EXPECT_FALSE(type->multipleState());
    EXPECT_TRUE(weight->lineWeight()->isEqual(pf::Number::withDouble(2).get()));
    EXPECT_EQ(p.controller->effectiveColor(), red);
    EXPECT_EQ(p.controller->selectedColorIndexForColorTable(nullptr), 6);

    // Setting the type from code sends nothing. The action on the next line does, which is why a
    // single "t3" is expected and not two.
    type->setStrokeType(VXStrokeType::withValue(3));
    type->action(*type);
    EXPECT_EQ(p.take(), QStringList{"t3"});
    // Sent as a width without a type, because the value shown still has the visible type 1.
    chooseWeight(*weight, pf::Number::withDouble(4).get());
    EXPECT_EQ(p.take(), QStringList{"w4"});
    // Width 0 is turned into type 0 instead of being sent as "w0", so the owner receives a change
    // of type and no width.
    chooseWeight(*weight, pf::Number::withDouble(0).get());
    EXPECT_EQ(p.take(), QStringList{"t0"}) << "no weight is no stroke";
    palettetest::clickColorBox(*p.controller->colorTableView(), 11);
    EXPECT_EQ(p.take(), QStringList{"c 005ac8"});
    EXPECT_EQ(p.controller->strokeAttributesValue(), shown.get()) << "the owner, not the popover, applies a change";

    // Another weight starts from the width shown; cancelled, nothing goes.
    std::vector<double> asked;
    std::optional<double> answer;
    // Replaces the question to the user. The answer is captured by reference, so the same callback
    // first returns an empty optional, which means cancelled, and later 7.5.
    p.controller->promptLineWeight = [&](double current) {
        asked.push_back(current);
        return answer;
    };
    chooseWeight(*weight, VXLineThicknessPopup::otherItemTag());
    EXPECT_EQ(p.take(), QStringList{});
    answer = 7.5;
    chooseWeight(*weight, VXLineThicknessPopup::otherItemTag());
    EXPECT_EQ(p.take(), QStringList{"w7.5"});
    // Both questions started at 2, although 4 had been sent on before the first one: the width
    // comes from the value shown, not from the last choice.
    EXPECT_EQ(asked, (std::vector<double>{2, 2}));
}

// For a stroke of type 0 a width or colour alone would stay invisible, so the controller calls the
// apply block twice: first with type 1, then with the part chosen.
TEST(StrokeAttributesPopoverController, NoStrokeGetsASolidTypeBeforeAWidthOrColour)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    Popover p;
    // The reference built here ends with the statement, so the controller has to hold the value
    // itself for the steps that follow.
    p.controller->setStrokeAttributesValue(stroke({0}, {}, {}).get());
    EXPECT_EQ(p.controller->effectiveColor(), nullptr);
    // With no colour to look up the index is -1, which callers must not use as a position in the
    // palette.
    EXPECT_EQ(p.controller->selectedColorIndexForColorTable(nullptr), -1);
    palettetest::clickColorBox(*p.controller->colorTableView(), 6);
    // These are two separate calls of the block, not one part with two members, and their order
    // matters to an owner that applies them one after the other.
    EXPECT_EQ(p.take(), (QStringList{"t1", "c cc0000"}));
    chooseWeight(*p.controller->strokeWeightPopup(), pf::Number::withDouble(3).get());
    // "t1" is sent again because the value shown still has type 0. Until the owner sets a new
    // value, each further width or colour brings the type with it.
    EXPECT_EQ(p.take(), (QStringList{"t1", "w3"}));
    std::vector<double> asked;
    // Returns an empty optional, so the question is cancelled and what is checked is the starting
    // width passed in.
    p.controller->promptLineWeight = [&](double current) {
        asked.push_back(current);
        return std::optional<double>();
    };
    chooseWeight(*p.controller->strokeWeightPopup(), VXLineThicknessPopup::otherItemTag());
    EXPECT_EQ(asked, std::vector<double>{1}) << "without a width the prompt starts at 1 point";
    // No value at all is no stroke too.
    p.controller->setStrokeAttributesValue(nullptr);
    // Setting the colour directly takes the same route as a click on a box. With a null value the
    // solid type still goes first, so null and type 0 behave alike here.
    p.controller->setEffectiveColor(VXColor::blueColor());
    EXPECT_EQ(p.take(), (QStringList{"t1", "c 0000ff"}));
}

// The value has two entries in each list. The popups report the mixture, the colour falls back to
// the first entry, and a choice sends one part that can replace the whole mixture.
TEST(StrokeAttributesPopoverController, AMixedSelectionShowsMixedPartsAndTakesOneChange)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    Popover p;
    p.controller->setStrokeAttributesValue(stroke({1, 3}, {1, 2}, {VXColor::blueColor(), VXColor::redColor()}).get());
    VXStrokeTypePopup* type = p.controller->strokeTypePopup();
    EXPECT_TRUE(type->multipleState());
    // In the mixed state there is no type object at all, so code that reads strokeType()->value()
    // has to check multipleState or the pointer first.
    EXPECT_EQ(type->strokeType(), nullptr);
    EXPECT_EQ(p.controller->strokeWeightPopup()->selectedLineWeights(), (std::vector<double>{1, 2}));
    // pf::as gives null for an object of another class, so this rules out a single number without
    // saying what lineWeight returns instead.
    EXPECT_FALSE(pf::as<pf::Number>(p.controller->strokeWeightPopup()->lineWeight())) << "no single weight is selected";
    EXPECT_EQ(p.controller->effectiveColor(), VXColor::blueColor()) << "the first colour";
    palettetest::clickColorBox(*p.controller->colorTableView(), 0);
    // The check for a visible stroke looks at the first type in the list, here 1, so no "t1"
    // precedes the colour.
    EXPECT_EQ(p.take(), QStringList{"c 000000"}) << "the first type is a visible one";
    type->setStrokeType(VXStrokeType::withValue(2));
    type->action(*type);
    EXPECT_EQ(p.take(), QStringList{"t2"});
}

namespace {

// Writes the three parts in a fixed order, such as "t1 2pt 000000". The any value is a shared
// object and is told apart by identity before the casts; a null pointer passes through each
// dynamic_cast as null and ends as "nil", so the two cannot be confused.
QString relativeText(const VXStrokeAttributesRelative* value)
{
    const auto part = [](const pf::Object* o) -> QString {
        if (o == pf::Null::null())
            return "any";
        if (const auto* type = dynamic_cast<const VXStrokeType*>(o))
            return QStringLiteral("t%1").arg(type->value());
        // The unit keeps the two kinds apart: an absolute 1 becomes "1pt" and a relative 50
        // becomes "50%".
        if (const auto* weight = dynamic_cast<const VXAbsorelativeFloat*>(o))
            return QStringLiteral("%1%2").arg(weight->value()).arg(weight->isAbsolute() ? "pt" : "%");
        if (const auto* color = dynamic_cast<const VXColor*>(o))
            return hexOf(color);
        return "nil";
    };
    return part(value->type()) + " " + part(value->weight()) + " " + part(value->color());
}

// Weight and colour are taken as plain objects so that pf::Null can be passed for "any". The type
// is always a real one here.
pf::Ref<VXStrokeAttributesRelative> relative(int32_t type, pf::Object* weight, pf::Object* color)
{
    return VXStrokeAttributesRelative::strokeAttributesWithTypeWeightColor(VXStrokeType::withValue(type), weight, color);
}

} // namespace

// The value is changed by copying: each setter returns a new object with one part replaced, and
// the original can go on being shared.
TEST(StrokeAttributesRelative, DefaultSettersAndEquality)
{
    auto standard = VXStrokeAttributesRelative::strokeAttributes();
    EXPECT_EQ(relativeText(standard.get()), "t1 100% 000000");
    EXPECT_FALSE(standard->anyIsAny());
    auto twoPoints = VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(2);
    auto changed = standard->strokeAttributesBySettingWeight(twoPoints.get());
    EXPECT_EQ(relativeText(changed.get()), "t1 2pt 000000");
    EXPECT_EQ(relativeText(standard.get()), "t1 100% 000000") << "the setter makes a copy";
    // The weight is built afresh for this comparison, so equality has to look into the parts and
    // not compare pointers.
    EXPECT_TRUE(changed->isEqual(relative(1, VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(2).get(),
                                          VXColor::blackColor())
                                     .get()));
    EXPECT_FALSE(changed->isEqual(standard.get()));
    // One part set to any is enough for anyIsAny, even though type and weight are still definite.
    EXPECT_TRUE(standard->strokeAttributesBySettingColor(pf::Null::null())->anyIsAny());
}

// Each case gets a new controller, one value and one choice, and compares the whole value that is
// sent.
TEST(StrokeAttributesRelativePopoverController, WeightAndColourRulesWithAndWithoutTheAnyValue)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    auto point = VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(1);
    // Without the any value, weight 0 means no stroke: the type becomes 0 and the old 1pt is kept,
    // even if the type was 0 already. A real weight or a colour on type 0 turns the type to 1, as
    // in "t1 50% ff0000". With the any value, a choice changes its own part and leaves the type
    // alone, hence "t0 0pt ff0000" and "t0 1pt 0000ff".
    const struct {
        bool any;
        pf::Ref<VXStrokeAttributesRelative> value;
        pf::Ref<pf::Object> weight;   // none: a colour is chosen instead
        QString result;
    } cases[] = {
        {false, relative(1, point.get(), VXColor::redColor()), pf::Ref<pf::Object>(VXAbsorelativeFloat::zero()), "t0 1pt ff0000"},
        {false, relative(0, point.get(), VXColor::redColor()), pf::Ref<pf::Object>(VXAbsorelativeFloat::zero()), "t0 1pt ff0000"},
        {false, relative(0, point.get(), VXColor::redColor()), VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(50), "t1 50% ff0000"},
        {true, relative(0, point.get(), VXColor::redColor()), pf::Ref<pf::Object>(VXAbsorelativeFloat::zero()), "t0 0pt ff0000"},
        {false, relative(0, point.get(), VXColor::redColor()), nullptr, "t1 1pt 0000ff"},
        {true, relative(0, point.get(), pf::Null::null()), nullptr, "t0 1pt 0000ff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        QStringList sent;
        auto controller = VXStrokeAttributesRelativePopoverController::
            initWithTitleAllowsAnyValueWeightReferenceFontSizeWeightConvertionFactorApplyBlock(
                "Stroke", c.any, 12, 1, [&sent](VXStrokeAttributesRelative* v) { sent << relativeText(v); });
        // The views are handed over to the caller, and root keeps them for the rest of the case
        // because the weight popup is used further down. Being declared after the controller, they
        // are destroyed before it.
        std::unique_ptr<pf::ui::View> root = controller->rootView();
        controller->setStrokeAttributesValue(c.value.get());
        if (c.weight) {
            VXStrokeWeightAbsorelativePopup* popup = controller->strokeWeightPopup();
            popup->setStrokeWeight(c.weight.get());
            popup->action(*popup);
        } else {
            controller->setEffectiveColor(VXColor::blueColor());
        }
        // One entry shows two things: setting the value sent nothing, and a change of both type
        // and weight goes out as one complete value, not as two parts.
        EXPECT_EQ(sent, QStringList{c.result});
        // Unlike VXStrokeAttributesPopoverController, this controller takes the change into its
        // own value, so the next choice would build on it.
        EXPECT_EQ(relativeText(controller->strokeAttributesValue()), c.result) << "the popover shows what it sent";
    }
}

// One button is used throughout, so the steps build on each other: the colour and weight checked
// at the end come from earlier steps, and the action counter is never reset.
TEST(StrokeAttributesRelativePickerButton, LabelAndColoursFromItsMenu)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    VXStrokeAttributesRelativePickerButton button(makeRect(0, 0, 120, 22));
    button.setAnyPlaceholder("<several>");
    int actions = 0;
    button.setAction([&actions](VXBlockBasedButton&) { ++actions; });
    auto image = pf::GraphicsContext::createImage(120, 22);
    // An empty optional means that the button drew the stroke itself; a text means that words took
    // its place.
    const auto label = [&] {
        return button.drawButtonLabelInContentRectBigStateDarkModeRtl(*image, makeRect(6, 0, 98, 22), false, 0, false, false);
    };
    EXPECT_EQ(label(), std::nullopt) << "the default stroke is drawn";
    auto point = VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(1);
    button.setStrokeAttributes(relative(0, point.get(), VXColor::redColor()).get());
    EXPECT_EQ(label(), QString("No stroke"));
    button.setAllowsAnyValue(true);
    // A single any part is enough for the placeholder, although type and weight are definite here.
    button.setStrokeAttributes(relative(1, point.get(), pf::Null::null()).get());
    EXPECT_EQ(label(), QString("<several>"));

    // With the any value, a colour for no stroke is ignored; without it the
    // stroke turns solid.
    button.setStrokeAttributes(relative(0, point.get(), VXColor::redColor()).get());
    // The action count is still 0 after this, which also shows that the earlier calls of
    // setStrokeAttributes do not fire the action.
    button.setEffectiveColor(VXColor::blueColor());
    EXPECT_EQ(actions, 0);
    button.setAllowsAnyValue(false);
    button.setEffectiveColor(VXColor::blueColor());
    EXPECT_EQ(actions, 1);
    // The solid type and the new colour arrive in one action, and the weight of 1pt is kept.
    EXPECT_EQ(relativeText(button.strokeAttributes()), "t1 1pt 0000ff");

    // The menu's types, and another weight asked for or cancelled.
    std::unique_ptr<pf::ui::Menu> menu = button.buildMenu();
    // Has to stop the test here, because the next line indexes the first two items.
    ASSERT_GE(menu->items().size(), 2u);
    ASSERT_TRUE(menu->items()[0]->submenu && menu->items()[1]->submenu);
    pf::ui::MenuItem unnamed("x");
    button.applyTypeAction(unnamed);
    EXPECT_EQ(actions, 1) << "an item without a value is ignored";
    pf::Ref<VXAbsorelativeFloat> answer;
    // A null reference stands for a cancelled question. It is captured by reference, so assigning
    // the answer later changes what the same callback returns.
    button.askOtherWeight = [&answer](const VXAbsorelativeFloat*, double, double) { return answer; };
    pf::ui::MenuItem other("Other...");
    // The tag object is what marks the item as a request for another weight; without it the item
    // would count as one without a value and be ignored.
    other.representedObject = pf::Ref<pf::Object>(VXStrokeWeightAbsorelativePopup::otherItemTag());
    button.applyWeightAction(other);
    EXPECT_EQ(actions, 1);
    answer = VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(80);
    button.applyWeightAction(other);
    // The weight changes from 1pt to the relative 80, while the type and the blue from the earlier
    // step stay.
    EXPECT_EQ(relativeText(button.strokeAttributes()), "t1 80% 0000ff");
}
