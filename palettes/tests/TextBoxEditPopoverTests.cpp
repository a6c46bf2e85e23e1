// The text box edit popover over a copy of a box: what it shows for inline
// and floating boxes, what each control writes and hands to the opener, the
// wrap panes and placement, and where its controls sit.

#include "palettes/objects/VXTextBoxEditPopover.h"
#include "palettes/tests/ObjectPopoverTestSupport.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/values/VXFillAttributes.h"
#include "attributes/values/VXStrokeAttributes.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXFillAttributesPickerButton.h"
#include "controls/buttons/VXSquareButton.h"
#include "controls/buttons/VXStrokeAttributesPickerButton.h"
#include "controls/views/VXSimpleColorView.h"
#include "controls/views/VXParagraphStepper.h"

#include "pf/UserDefaults.h"
#include "pf/GraphicsContext.h"
#include "pf/ui/TextField.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/ui/Window.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cairo.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using pf::makeRect;

namespace {

// A popover over a 100 × 40 box (padding 2, wrapped both sides, line fit
// on) whose opener records every box it is handed. Lengths in points.
class TextBoxEditPopover : public ::testing::Test {
protected:
    // The default unit lives in the user defaults, which outlast a single test, so the old value
    // is kept for TearDown before it is replaced. With the unit fixed, a bare number typed into a
    // length field means the same on every machine.
    void SetUp() override
    {
        uitest::application();
        storedUnit_ = pf::UserDefaults::standard()->objectForKey(VXDefaultUnitsKey);
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        box_ = VXTextBox::initWithTextFrameSize(nullptr, {100, 40});
    }
    void TearDown() override
    {
        if (storedUnit_)
            pf::UserDefaults::standard()->setObjectForKey(storedUnit_, VXDefaultUnitsKey);
    }
    // A new popover, loaded and filled as its opener would before showing it.
    void open(bool floating, bool allowedToFloat = true)
    {
        // The old content goes before the popover that made it. Replacing popover_ first would
        // leave the view alive after its popover.
        content_.reset();
        popover_ = std::make_unique<VXTextBoxEditPopover>();
        // The box and both placement flags are set before the content is loaded and filled, so the
        // controls show them from the start.
        popover_->setGraphicObject(box_.get());
        popover_->setFloating(floating);
        popover_->setIsAllowedToFloat(allowedToFloat);
        popover_->setApplyBlock([this](VXGraphicObjectEditPopover& sender) {
            // The popover goes on editing its one box, so a copy is recorded. Keeping the box
            // itself would make every entry of applied_ show the latest values.
            applied_.push_back(pf::as<VXTextBox>(sender.graphicObject()->copyGraphicObject()));
            appliedFloating_.push_back(sender.floating());
        });
        content_ = popover_->popoverContentView();
        // The controls are filled from the popover's own box, not from box_, which later edits
        // must leave alone.
        popover_->adjustToTextBox(popover_->textbox());
    }
    // Types the text and ends editing, as Return or leaving the field does.
    static void type(pf::ui::TextField* field, const QString& text)
    {
        // Setting the text alone hands nothing over; the value is read and written when editing
        // ends.
        field->setStringValue(text);
        field->didEndEditing();
    }
    // The one box handed over since the popover opened.
    VXTextBox* onlyApplied()
    {
        // An ASSERT cannot be used in a function that returns a value, so a wrong count is only
        // recorded. The popover's own box is then returned when nothing was applied, which gives
        // callers something to read instead of a crash.
        EXPECT_EQ(applied_.size(), 1u);
        return applied_.empty() ? popover_->textbox() : applied_.back().get();
    }
    // The eleven buttons lie in one list: indices 0 to 4 are those of the floating pane, 5 to 10
    // those of the inline pane.
    VXSquareButton* button(int index) { return popover_->allAlignmentButtons()[index]; }

    pf::Ref<VXTextBox> box_;
    std::unique_ptr<VXTextBoxEditPopover> popover_;
    // Declared after popover_ and therefore destroyed before it, the same order that open() keeps.
    std::unique_ptr<pf::ui::View> content_;
    // open() does not empty this list. A test that opens several popovers clears it first, or its
    // counts and indices would include earlier changes.
    std::vector<pf::Ref<VXTextBox>> applied_;
    std::vector<bool> appliedFloating_;
    pf::Ref<pf::Object> storedUnit_;
};

using namespace objectpopovertest;

TEST_F(TextBoxEditPopover, ShowsAnInlineBox)
{
    // Line fit and vertical position are offered only for an inline box without wrap, and a new
    // box wraps on both sides. Type 0 has to be set before opening for those controls to be live.
    box_->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(0));
    box_->setVerticalPosition(-3);
    box_->setAlpha(0.25);
    box_->setFrameCornerRadius(4);
    open(false);

    EXPECT_EQ(popover_->width()->floatValue(), 100.f);
    EXPECT_EQ(popover_->height()->floatValue(), 40.f);
    EXPECT_TRUE(popover_->adjustLineToFit()->isOn());
    EXPECT_TRUE(popover_->adjustLineToFit()->isEnabled());
    EXPECT_EQ(popover_->verticalPosition()->floatValue(), -3.f);
    EXPECT_TRUE(popover_->verticalPosition()->isEditable());
    // The box stores opacity as a fraction and the field shows a percentage: 0.25 reads 25.
    EXPECT_EQ(popover_->alphaField()->floatValue(), 25.f);
    EXPECT_EQ(popover_->paddingField()->floatValue(), 2.f);
    EXPECT_EQ(popover_->paddingStepper()->doubleValue(), 2.0);
    EXPECT_EQ(popover_->cornerRadiusField()->floatValue(), 4.f);
    EXPECT_EQ(popover_->cornerRadiusStepper()->doubleValue(), 4.0);

    VXStrokeAttributes* stroke = popover_->frameStrokeAttributesPickerButton()->strokeAttributes();
    ASSERT_TRUE(stroke);
    ASSERT_EQ(stroke->types().size(), 1u);
    EXPECT_EQ(stroke->types()[0]->value(), 1);
    EXPECT_EQ(stroke->widths(), std::vector<double>{1.0});
    ASSERT_EQ(stroke->colors().size(), 1u);
    VXFillAttributes* fill = popover_->fillAttributesPickerButton()->fillAttributes();
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->fillType()->value(), 1);
    EXPECT_TRUE(fill->fillColor()->isDeeplyEqualIgnoreStyleIDs(VXColor::whiteColor(), false));
    EXPECT_EQ(popover_->fillAttributesPickerButton()->mainTitle(), QStringLiteral("Text Box Fill"));
    EXPECT_EQ(popover_->fillAttributesPickerButton()->noneTitle(), QStringLiteral("No fill"));
    EXPECT_EQ(popover_->frameStrokeAttributesPickerButton()->noneTitle(), QStringLiteral("No frame"));
    EXPECT_EQ(popover_->popoverSeparator()->backgroundColorType(), 6);

    // Wrap "none": every wrap control off and disabled.
    EXPECT_FALSE(popover_->causesWrapCheckbox()->isOn());
    for (VXSquareButton* each : popover_->allAlignmentButtons()) {
        EXPECT_FALSE(each->toggleState());
        EXPECT_FALSE(each->isEnabled());
    }
    // A wrapped box shows its extra space of 1 here, as the floating test below expects; without
    // wrap the field reads 0 and is closed to typing.
    EXPECT_EQ(popover_->wrapAroundExtraSpaceField()->floatValue(), 0.f);
    EXPECT_FALSE(popover_->wrapAroundExtraSpaceField()->isEditable());
    EXPECT_FALSE(popover_->wrapAroundExtraSpaceStepper()->isEnabled());

    // Column 0 is inline and column 1 is floating.
    EXPECT_EQ(popover_->placmentTypeRadioSelectedColumn(), 0);
    EXPECT_TRUE(popover_->placmentTypeRadioCell(0)->isEnabled());
    EXPECT_TRUE(applied_.empty()) << "showing writes nothing";
}

TEST_F(TextBoxEditPopover, AFloatingBoxHasNoLineFit)
{
    // A position other than zero is stored on purpose: the field must still read 0, because the
    // value has no use for a floating box.
    box_->setVerticalPosition(5);
    open(true);
    EXPECT_FALSE(popover_->adjustLineToFit()->isOn());
    EXPECT_FALSE(popover_->adjustLineToFit()->isEnabled());
    EXPECT_EQ(popover_->verticalPosition()->floatValue(), 0.f);
    EXPECT_FALSE(popover_->verticalPosition()->isEditable());
    EXPECT_EQ(popover_->placmentTypeRadioSelectedColumn(), 1);
    // Both panes exist all the time, and the placement decides which one hangs in the wrap pane.
    // The other has no superview.
    EXPECT_TRUE(popover_->wrapAroundFloatingPane()->superview() == popover_->wrapAroundPane());
    EXPECT_FALSE(popover_->wrapAroundInlinePane()->superview());
    EXPECT_TRUE(button(WafBoth)->toggleState());
    EXPECT_EQ(popover_->wrapAroundExtraSpaceField()->floatValue(), 1.f);
}

TEST_F(TextBoxEditPopover, AnInlineBoxWithWrapHasNoLineFit)
{
    // The box keeps its default wrap on both sides. Its own line fit flag is on, yet the checkbox
    // shows off because wrap rules line fit out.
    open(false);
    EXPECT_FALSE(popover_->adjustLineToFit()->isOn());
    EXPECT_FALSE(popover_->adjustLineToFit()->isEnabled());
    EXPECT_TRUE(popover_->wrapAroundInlinePane()->superview() == popover_->wrapAroundPane());
    EXPECT_FALSE(popover_->wrapAroundFloatingPane()->superview());
}

TEST_F(TextBoxEditPopover, APlacementThatMayNotChangeShowsInlineDisabled)
{
    // Floating is asked for but not allowed, and the second flag wins: the radio shows inline, and
    // both cells are disabled so that the user cannot switch.
    open(true, false);
    EXPECT_EQ(popover_->placmentTypeRadioSelectedColumn(), 0);
    EXPECT_TRUE(popover_->placmentTypeRadioCell(0)->isOn());
    EXPECT_FALSE(popover_->placmentTypeRadioCell(1)->isOn());
    EXPECT_FALSE(popover_->placmentTypeRadioCell(0)->isEnabled());
    EXPECT_FALSE(popover_->placmentTypeRadioCell(1)->isEnabled());
}

TEST_F(TextBoxEditPopover, TheOpenersBoxNeverChanges)
{
    open(false);
    // A unit may be typed after the number; 9 pt is stored as 9.
    type(popover_->paddingField(), QStringLiteral("9 pt"));
    EXPECT_EQ(box_->padding(), 2.0);
    EXPECT_EQ(onlyApplied()->padding(), 9.0);
    // Copying keeps the runtime ID, so the box handed over can still be matched to the one the
    // opener gave.
    EXPECT_EQ(onlyApplied()->runtimeID(), box_->runtimeID());
}

// Each typed entry is one change handed over once, with the value as stored.
TEST_F(TextBoxEditPopover, TypedFieldsWriteTheBox)
{
    // Each case pairs the getter of a field with a function that reads the stored value back. The
    // lambdas capture nothing, which is what lets them convert to plain function pointers.
    struct Case {
        const char* name;
        pf::ui::TextField* (VXTextBoxEditPopover::*field)() const;
        const char* text;
        double (*read)(const VXTextBox&);
        double expected;
    };
    // Sizes are kept to a tenth: 12.25, an exact tie, becomes 12.3, while 12.24 becomes 12.2 and
    // 0.04 becomes 0. The height case checks both sides in one number: an untouched width of 100
    // times 1000 plus 12.2 is 100012.2.
    const Case cases[] = {
        {"width rounds half away from zero", &VXTextBoxEditPopover::width, "12.25",
         [](const VXTextBox& b) { return b.frameSize().width; }, 12.3},
        {"width has no lower limit", &VXTextBoxEditPopover::width, "0.04",
         [](const VXTextBox& b) { return b.frameSize().width; }, 0},
        {"height keeps the width", &VXTextBoxEditPopover::height, "12.24",
         [](const VXTextBox& b) { return b.frameSize().height + b.frameSize().width * 1000; }, 100012.2},
        {"alpha is a percentage", &VXTextBoxEditPopover::alphaField, "40",
         [](const VXTextBox& b) { return b.alpha(); }, 0.4},
        {"padding may be negative", &VXTextBoxEditPopover::paddingField, "-2",
         [](const VXTextBox& b) { return b.padding(); }, -2},
        {"corner radius", &VXTextBoxEditPopover::cornerRadiusField, "6.5",
         [](const VXTextBox& b) { return b.frameCornerRadius(); }, 6.5},
        {"extra space", &VXTextBoxEditPopover::wrapAroundExtraSpaceField, "7",
         [](const VXTextBox& b) { return b.wrapAroundExtraSpace(); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list must start empty for each case, since exactly one change is expected and entry
        // 0 is read.
        applied_.clear();
        box_ = VXTextBox::initWithTextFrameSize(nullptr, {100, 40});
        open(false);
        // A unique_ptr has no ->* operator, so it is dereferenced first and the getter is then
        // called through the member pointer.
        type(((*popover_).*c.field)(), QString::fromLatin1(c.text));
        ASSERT_EQ(applied_.size(), 1u);
        EXPECT_NEAR(c.read(*applied_[0]), c.expected, 1e-6);
    }
}

TEST_F(TextBoxEditPopover, VerticalPositionIsWrittenForAnUnwrappedInlineBox)
{
    box_->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(0));
    open(false);
    // The field accepts this only because the box is inline and its wrap type is 0; the value may
    // be negative.
    type(popover_->verticalPosition(), QStringLiteral("-1.5"));
    EXPECT_NEAR(onlyApplied()->verticalPosition(), -1.5, 1e-6);
    EXPECT_EQ(popover_->verticalPosition()->floatValue(), -1.5f);
}

TEST_F(TextBoxEditPopover, RefusedTextWritesNothing)
{
    open(false);
    type(popover_->width(), QStringLiteral("wide"));
    // A size below zero is refused, unlike padding, which accepts -2, and unlike a width of 0.04,
    // which is accepted and rounds to 0.
    type(popover_->height(), QStringLiteral("-5"));
    type(popover_->cornerRadiusField(), QStringLiteral("-1"));
    type(popover_->alphaField(), QStringLiteral("half"));
    EXPECT_TRUE(applied_.empty());
    // The popover's own box is looked at too, so a refused entry cannot have been written there
    // without being handed over.
    EXPECT_EQ(popover_->textbox()->frameSize().width, 100.0);
    EXPECT_EQ(popover_->textbox()->frameSize().height, 40.0);
}

TEST_F(TextBoxEditPopover, AFieldLeftAsShownWritesNothing)
{
    open(false);
    // Editing ends although the text was not touched. Were this taken for a change, moving through
    // the fields with the keyboard would hand over a box for each one.
    popover_->width()->didEndEditing();
    popover_->paddingField()->didEndEditing();
    EXPECT_TRUE(applied_.empty());
}

TEST_F(TextBoxEditPopover, SteppersWriteTheirValue)
{
    open(false);
    // One step is 1, so the padding goes from 2 to 3, and the field beside the stepper must
    // follow.
    popover_->paddingStepper()->step(true);
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(applied_[0]->padding(), 3.0);
    EXPECT_EQ(popover_->paddingField()->floatValue(), 3.f);

    popover_->cornerRadiusStepper()->step(true);
    ASSERT_EQ(applied_.size(), 2u);
    EXPECT_EQ(applied_[1]->frameCornerRadius(), 1.0);
    // The radius goes from 1 to 0, and the second step down has to stay at 0.
    popover_->cornerRadiusStepper()->step(false);
    popover_->cornerRadiusStepper()->step(false);
    EXPECT_EQ(popover_->textbox()->frameCornerRadius(), 0.0) << "never below the stepper's minimum";

    popover_->wrapAroundExtraSpaceStepper()->step(true);
    // The last entry is read without a count, because the test does not fix whether the step that
    // stayed at 0 was handed over.
    EXPECT_EQ(applied_.back()->wrapAroundExtraSpace(), 2.0);
    EXPECT_EQ(popover_->wrapAroundExtraSpaceField()->floatValue(), 2.f);
}

TEST_F(TextBoxEditPopover, TypingThenClickingKeepsTheTypedValue)
{
    open(false);
    // Typed but not yet ended: the next control's change ends the editing first.
    popover_->width()->setStringValue(QStringLiteral("80"));
    popover_->causesWrapCheckbox()->handleClick();
    // One box carries both changes. The pending width is written before the click is handled, and
    // it must not be handed over separately or lost.
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(applied_[0]->frameSize().width, 80.0);
    EXPECT_EQ(applied_[0]->wrapAroundType()->value(), 0);
}

TEST_F(TextBoxEditPopover, PickersWriteFrameAndFill)
{
    open(false);
    // The three picks below build on each other in one popover, so each also shows that what was
    // set earlier is kept.
    auto red = VXColor::initWithSRGBRedGreenBlueAlpha(1, 0, 0, 1);
    // A weight alone leaves the type and colour as they were.
    popover_->frameStrokeAttributesPickerButton()->propogateStrokeAttributes(
        VXStrokeAttributes::strokeAttributesWithAbsoluteWidth(3).get());
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(applied_[0]->frameLineWidth(), 3.0);
    EXPECT_EQ(applied_[0]->frameStrokeType()->value(), 1);
    EXPECT_TRUE(applied_[0]->frameLineColor()->isDeeplyEqualIgnoreStyleIDs(VXColor::blackColor(), false));

    popover_->frameStrokeAttributesPickerButton()->propogateStrokeAttributes(
        VXStrokeAttributes::strokeAttributesWithColor(red.get()).get());
    ASSERT_EQ(applied_.size(), 2u);
    EXPECT_TRUE(applied_[1]->frameLineColor()->isDeeplyEqualIgnoreStyleIDs(red.get(), false));
    // The colour came alone this time, so the width of 3 from the first pick must still be there.
    EXPECT_EQ(applied_[1]->frameLineWidth(), 3.0);

    // Type and colour are given together and both must reach the box, the colour also with type 0.
    popover_->fillAttributesPickerButton()->setFillAttributesAndPropogateAction(
        VXFillAttributes::fillAttributesWithTypeColor(VXFillType::fillTypeWithValue(0), red.get()).get());
    ASSERT_EQ(applied_.size(), 3u);
    EXPECT_EQ(applied_[2]->fillType()->value(), 0);
    EXPECT_TRUE(applied_[2]->fillColor()->isDeeplyEqualIgnoreStyleIDs(red.get(), false));
}

TEST_F(TextBoxEditPopover, LineFitCheckbox)
{
    box_->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(0));
    open(false);
    // The box starts with line fit on, so one click turns it off.
    popover_->adjustLineToFit()->handleClick();
    EXPECT_FALSE(onlyApplied()->adjustLineToFit());
    EXPECT_FALSE(popover_->adjustLineToFit()->isOn());
}

TEST_F(TextBoxEditPopover, WrapCheckboxAndButtons)
{
    open(false);
    // The box starts with type 3, both sides, so the first click removes the wrap and writes 0.
    popover_->causesWrapCheckbox()->handleClick();
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(applied_[0]->wrapAroundType()->value(), 0);
    EXPECT_FALSE(button(WaiBoth)->isEnabled());
    EXPECT_TRUE(popover_->adjustLineToFit()->isEnabled()) << "unwrapped inline: line fit again";

    // Turning wrap on again gives type 3, and the matching button of the inline pane lights.
    popover_->causesWrapCheckbox()->handleClick();
    ASSERT_EQ(applied_.size(), 2u);
    EXPECT_EQ(applied_[1]->wrapAroundType()->value(), 3);
    EXPECT_TRUE(button(WaiBoth)->toggleState());

    button(WaiSkipRight)->handleClick();
    ASSERT_EQ(applied_.size(), 3u);
    EXPECT_EQ(applied_[2]->wrapAroundType()->value(), 7);
    // All eleven buttons are checked, including those of the pane not shown: picking one must put
    // out the one lit before it.
    for (int index = 0; index < 11; ++index)
        EXPECT_EQ(button(index)->toggleState(), index == WaiSkipRight) << index;
}

// Which button lights for each wrap type, inline and floating.
TEST_F(TextBoxEditPopover, WrapButtonFollowsTheType)
{
    struct Case {
        int32_t type;
        int inlineButton, floatingButton;
    };
    // Type 4 has a button only in the floating pane, and types 6 and 7 only in the inline pane.
    // These light that one button whatever the placement, so exactly one of the eleven is on in
    // every case.
    const Case cases[] = {{1, WaiLeft, WafLeft},       {2, WaiRight, WafRight},          {3, WaiBoth, WafBoth},
                          {4, WafBigger, WafBigger},   {5, WaiSkipCenter, WafSkip},      {6, WaiSkipLeft, WaiSkipLeft},
                          {7, WaiSkipRight, WaiSkipRight}};
    open(false);
    for (const Case& c : cases)
        for (bool floating : {false, true}) {
            // The controls are set directly, without touching the box. That is why one popover
            // serves all cases, and why nothing may have been handed over at the end.
            popover_->adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(floating, c.type, 4);
            const int lit = floating ? c.floatingButton : c.inlineButton;
            for (int index = 0; index < 11; ++index)
                EXPECT_EQ(button(index)->toggleState(), index == lit) << "type " << c.type << " button " << index;
            EXPECT_TRUE(popover_->causesWrapCheckbox()->isOn());
            EXPECT_EQ(popover_->wrapAroundExtraSpaceField()->floatValue(), 4.f);
        }
    EXPECT_TRUE(applied_.empty());
}

TEST_F(TextBoxEditPopover, ButtonsCarryTheirWrapTypes)
{
    open(false);
    // The first five belong to the floating pane and the other six to the inline pane. Types 1, 3,
    // 2 and 5 appear in both, 4 only among the first, 6 and 7 only among the last.
    const int32_t expected[] = {1, 3, 2, 4, 5, 1, 3, 2, 6, 5, 7};
    for (int index = 0; index < 11; ++index)
        EXPECT_EQ(pf::as<VXWrapAroundType>(button(index)->representedObject())->value(), expected[index]) << index;
}

// Changing the placement converts the wrap type and swaps the panes.
TEST_F(TextBoxEditPopover, PlacementConvertsTheWrapType)
{
    struct Case {
        bool floating;
        int32_t before, after;
    };
    // A type that the new placement has no button for is replaced: 4 becomes 3 on going inline,
    // while 7 becomes 1 and 6 becomes 2 on going floating. Types 5 and 1 exist in both panes and
    // stay as they are.
    const Case cases[] = {{true, 4, 3}, {false, 7, 1}, {false, 6, 2}, {false, 5, 5}, {true, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Both lists are emptied together so that entry 0 of each belongs to the same change.
        applied_.clear();
        appliedFloating_.clear();
        box_->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(c.before));
        open(c.floating);
        // The click goes to the cell of the other placement: column 0 takes a floating box inline,
        // column 1 makes an inline box float.
        popover_->placmentTypeRadioCell(c.floating ? 0 : 1)->handleClick();
        ASSERT_EQ(applied_.size(), 1u);
        EXPECT_EQ(applied_[0]->wrapAroundType()->value(), c.after);
        // The placement is not part of the box. The opener learns of it from the popover that is
        // passed to the apply block.
        EXPECT_EQ(appliedFloating_[0], !c.floating);
        EXPECT_EQ(popover_->placmentTypeRadioSelectedColumn(), c.floating ? 0 : 1);
        pf::ui::View* shown = c.floating ? popover_->wrapAroundInlinePane() : popover_->wrapAroundFloatingPane();
        EXPECT_TRUE(shown->superview() == popover_->wrapAroundPane());
    }
}

TEST_F(TextBoxEditPopover, ClosingWritesNothing)
{
    open(false);
    // Called directly, this runs the popover's closing step without having to show it.
    popover_->willCallCompletion();
    EXPECT_TRUE(applied_.empty());
}

TEST_F(TextBoxEditPopover, ARecursiveChangeAppliesOnce)
{
    open(false);
    int calls = 0;
    // This replaces the recording block from open() with one that reports a change while a change
    // is being applied. If the popover did not ignore the inner call, the two would call each
    // other without end.
    popover_->setApplyBlock([&](VXGraphicObjectEditPopover&) {
        ++calls;
        popover_->didChangeTextBox();
    });
    popover_->didChangeTextBox();
    EXPECT_EQ(calls, 1);
}

// Every control sits inside the view, and no two of the same parent overlap.
TEST_F(TextBoxEditPopover, ControlsSitApart)
{
    open(false);
    // Only one wrap pane hangs in the view at a time, here the inline one, so both panes are
    // passed by name for the floating one to be checked as well.
    expectControlsSitApart(popover_->editorView(), popover_->wrapAroundPane(), popover_->wrapAroundInlinePane(),
                           popover_->wrapAroundFloatingPane());
}

// The opacity slider beside the field: it shows the box's opacity, a key
// moves it and writes one change, and the field follows (and leads).
TEST_F(TextBoxEditPopover, TheOpacitySliderAndTheFieldWriteTheSameValue)
{
    box_->setAlpha(0.25);
    open(false);
    pf::ui::Slider* slider = popover_->alphaSlider();
    ASSERT_TRUE(slider);
    EXPECT_TRUE(slider->isEnabled());
    // The slider runs on the same percentage scale as the field, not on the stored fraction.
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 25);
    QSlider* knob = nativeSlider(slider);
    ASSERT_TRUE(knob);
    // Page Up moves the slider by 10, from 25 to 35, and the key goes to the native widget as a
    // user's would.
    QTest::keyClick(knob, Qt::Key_PageUp);
    EXPECT_NEAR(onlyApplied()->alpha(), 0.35, 1e-9);
    EXPECT_EQ(popover_->alphaField()->floatValue(), 35.f);
    EXPECT_EQ(box_->alpha(), 0.25) << "the opener's box never changes";

    // onlyApplied() expects a single entry, so the slider's change is dropped before the field is
    // tried.
    applied_.clear();
    type(popover_->alphaField(), QStringLiteral("80"));
    // The count of one is also the proof that moving the slider along with the field did not hand
    // over a second box.
    EXPECT_NEAR(onlyApplied()->alpha(), 0.8, 1e-6);
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 80) << "the slider follows the typed value and sends nothing";
}

// The separator line is drawn between the side margins, nothing beside it.
TEST_F(TextBoxEditPopover, DrawsTheSeparatorBetweenTheMargins)
{
    open(false);
    pf::ui::View* separator = popover_->popoverSeparator();
    std::unique_ptr<pf::GraphicsContext> image = popover_->editorView()->drawIntoImage();
    cairo_surface_t* surface = cairo_get_target(image->cairoContext());
    cairo_surface_flush(surface);
    const int rows = cairo_image_surface_get_height(surface);
    // Alpha at a point of the view, whose y grows upwards.
    auto alphaAt = [&](int x, int yUp) {
        // Image rows run from the top, so the y is turned over: yUp = 0 is the last row, rows - 1.
        // The + 3 picks the alpha byte of a 32-bit ARGB pixel on a little-endian machine.
        return cairo_image_surface_get_data(surface)[(rows - 1 - yUp) * cairo_image_surface_get_stride(surface) + x * 4 + 3];
    };
    const int y = int(separator->frame().origin.y);
    EXPECT_GT(alphaAt(int(VXTextBoxEditPopover::kWidth / 2), y), 0);
    // Four units in from either edge is still margin. Alpha 0 there means that nothing at all was
    // painted, neither line nor background.
    EXPECT_EQ(alphaAt(4, y), 0);
    EXPECT_EQ(alphaAt(int(VXTextBoxEditPopover::kWidth) - 4, y), 0);
}

// Shown over a window as its opener shows it, worked by pointer and keys.
TEST_F(TextBoxEditPopover, WorksWhenShown)
{
    pf::ui::Window window(makeRect(100, 100, 500, 400), pf::ui::Window::Titled);
    pf::ui::View* parent = window.setContentView(std::make_unique<pf::ui::View>(makeRect(0, 0, 500, 400)));
    window.makeKeyAndShow();
    uitest::settle();

    // A popover of its own is used instead of open(), because showing it has to load and fill the
    // content. It is declared after the window and so is destroyed before it.
    VXTextBoxEditPopover popover;
    int completions = 0;
    popover.setGraphicObject(box_.get());
    popover.setIsAllowedToFloat(true);
    popover.setApplyBlock([this](VXGraphicObjectEditPopover& sender) {
        applied_.push_back(pf::as<VXTextBox>(sender.graphicObject()->copyGraphicObject()));
    });
    popover.setCompletionBlock([&](VXPopoverController&) { ++completions; });
    popover.setFocusRectGetterBlock([](VXPopoverController&) { return makeRect(200, 200, 10, 10); });
    popover.showInParent(parent);
    uitest::settle();
    ASSERT_TRUE(popover.popover()->isShown());
    // Nothing in this test calls adjustToTextBox, so the 100 can only come from showing the
    // popover.
    EXPECT_EQ(popover.width()->floatValue(), 100.f) << "filled before showing";

    QWidget* checkbox = popover.causesWrapCheckbox()->nativeWidget();
    // The button tracks the press until the release comes.
    const QPoint point(6, checkbox->height() / 2);
    // The release is put on a timer before the press is sent, because the press may not return
    // until the button has seen a release. In the other order the test would hang.
    QTimer::singleShot(30, checkbox, [checkbox, point] { QTest::mouseRelease(checkbox, Qt::LeftButton, Qt::NoModifier, point); });
    QTest::mousePress(checkbox, Qt::LeftButton, Qt::NoModifier, point);
    uitest::settle(0.1);
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(applied_[0]->wrapAroundType()->value(), 0);

    // With the whole text selected, the typed digits replace the 100 instead of being added to it.
    popover.width()->selectText();
    // Keys have to go to the inner widget that holds the focus, which need not be the field's
    // outer native widget.
    QWidget* field = popover.width()->nativeWidget()->focusWidget();
    ASSERT_TRUE(field);
    QTest::keyClicks(field, QStringLiteral("80"));
    QTest::keyClick(field, Qt::Key_Return);
    uitest::settle();
    // Return ends the editing, and nothing that follows from it, such as a change of focus, may
    // hand over the same width again.
    ASSERT_EQ(applied_.size(), 2u) << "Return ends the entry once";
    EXPECT_EQ(applied_[1]->frameSize().width, 80.0);
    EXPECT_TRUE(popover.popover()->isShown()) << "Return keeps the popover open";
    // The popover keeps the keyboard, so Escape still reaches it.
    QWidget* content = popover.editorView()->nativeWidget();
    EXPECT_TRUE(QApplication::focusWidget() == content
                || (QApplication::focusWidget() && content->isAncestorOf(QApplication::focusWidget())))
        << "the popover let go of the keyboard";

    popover.dismiss();
    uitest::settle();
    // The completion block runs once for one dismissal, and the count of boxes stays at the two
    // made by the click and the typed width.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(applied_.size(), 2u) << "closing writes nothing";
}

} // namespace
