// The image edit popover over a copy of a picture: what it shows, what each
// control writes and hands to the opener as one change, the lower size
// limit, fitting and scale, the wrap panes, the cross-reference target and
// the title written on closing.

#include "palettes/objects/VXImageEditPopover.h"
#include "palettes/tests/ObjectPopoverTestSupport.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXImageCodecImp.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXLinkButton.h"
#include "controls/buttons/VXSquareButton.h"
#include "controls/popups/VXAssignVirtualTargetPopup.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXParagraphStepper.h"

#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using pf::makeRect;

namespace {

// A PNG of 200 × 100 pixels at 72 dots per inch: 200 × 100 points.
pf::Ref<VXImageData> iepTestPicture()
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // Qt stores resolution in dots per metre: 72 / 0.0254 is about 2834.6, rounded to 2835. At
    // that resolution one pixel is one point, which the expected sizes and scales in the tests
    // rely on.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes holds the whole PNG once save has returned.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return VXImageData::initWithDataExtensionOriginalFileName(bytes, "png", "pic");
}

// A popover over that picture framed at 100 × 50, whose opener records
// every image it is handed. Lengths in points.
class ImageEditPopover : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        VXImageCodecImp::registerShared();
        // The default unit is a stored user setting and outlives the test, so the old value is
        // kept here for TearDown to put back.
        storedUnit_ = pf::UserDefaults::standard()->objectForKey(VXDefaultUnitsKey);
        // Fields read a bare number in the default unit. With this unit a typed "60" means 60
        // points; under another default the expected sizes would not match.
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        // The frame is half the natural size of 200 × 100 on both axes, so the scale fields start
        // at 50 percent.
        image_ = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(iepTestPicture(), {100, 50}, 0);
        // Type 0 is the unwrapped state: the wrap checkbox starts off and the alignment buttons
        // are disabled until a test switches wrapping on.
        image_->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(0));
    }
    void TearDown() override
    {
        if (storedUnit_)
            pf::UserDefaults::standard()->setObjectForKey(storedUnit_, VXDefaultUnitsKey);
    }
    // Builds a fresh popover from image_ and xrefMap_ as they are now, so a test sets up both
    // before calling this. It can be called repeatedly, as the table tests do: the old content
    // view goes before the popover that made it, and the records start empty again.
    void open(bool floating = false, bool allowedToFloat = true)
    {
        content_.reset();
        applied_.clear();
        appliedFloating_.clear();
        popover_ = std::make_unique<VXImageEditPopover>();
        popover_->setXrefMap(xrefMap_.get());
        popover_->setGraphicObject(image_.get());
        popover_->setFloating(floating);
        popover_->setIsAllowedToFloat(allowedToFloat);
        popover_->setApplyBlock([this](VXGraphicObjectEditPopover& sender) {
            // A copy is stored so that each entry keeps the state of its own change. Tests compare
            // applied_[1] with applied_[2] while the same popover goes on editing.
            applied_.push_back(pf::as<VXInlineImage>(sender.graphicObject()->copyGraphicObject()));
            // Floating is asked of the popover, not of the image, so it is recorded separately at
            // the same index as the image in applied_.
            appliedFloating_.push_back(sender.floating());
        });
        // Ownership of the view tree passes to the fixture here. The controls the tests reach
        // through popover_ are used after this point, so content_ has to be kept for as long as
        // they are.
        content_ = popover_->popoverContentView();
        popover_->willShowPopover();
    }
    // Stands in for typing and leaving the field, without needing a window or keyboard focus.
    // Ending the edit is the step that makes the popover read the text and either write it or
    // refuse it.
    static void type(pf::ui::TextField* field, const QString& text)
    {
        field->setStringValue(text);
        field->didEndEditing();
    }
    // Checks that exactly one change was handed over since applied_ was last cleared, so a test
    // clears it between steps. The check does not stop the test, hence the fallback to the
    // popover's own image: callers can still dereference the result when nothing was applied.
    VXInlineImage* onlyApplied()
    {
        EXPECT_EQ(applied_.size(), 1u);
        return applied_.empty() ? popover_->image() : applied_.back().get();
    }
    VXSquareButton* button(int index) { return popover_->allAlignmentButtons()[index]; }

    pf::Ref<VXInlineImage> image_;
    // Declared before popover_, which gets only a raw pointer to the map. Members are destroyed in
    // reverse order, so the map outlives the popover.
    pf::Ref<VXXRefMap> xrefMap_;
    std::unique_ptr<VXImageEditPopover> popover_;
    // Declared after popover_ so that it is destroyed first, the same order open() uses.
    std::unique_ptr<pf::ui::View> content_;
    std::vector<pf::Ref<VXInlineImage>> applied_;
    std::vector<bool> appliedFloating_;
    pf::Ref<pf::Object> storedUnit_;
};

using namespace objectpopovertest;

TEST_F(ImageEditPopover, ShowsThePicture)
{
    // Stops the test here if the PNG did not decode to the expected size, since the 50 percent
    // scales below are 100 / 200 and 50 / 100.
    ASSERT_EQ(image_->imageSize().width, 200.0) << "the fixture's natural size";
    image_->setAlpha(0.5);
    image_->setFrameCornerRadius(3);
    image_->setVerticalPosition(-4);
    image_->setImageTitle(QStringLiteral("Harbour"));
    image_->setXRefTargetID(QStringLiteral("fig-harbour"));
    open();

    EXPECT_EQ(popover_->width()->floatValue(), 100.f);
    EXPECT_EQ(popover_->height()->floatValue(), 50.f);
    EXPECT_EQ(popover_->fittingTypePopup()->indexOfSelectedItem(), 0);
    EXPECT_EQ(popover_->xScale()->floatValue(), 50.f) << "frame over natural size";
    EXPECT_EQ(popover_->yScale()->floatValue(), 50.f);
    // Opacity is held as a fraction from 0 to 1 and shown as a percentage, so 0.5 reads 50 in both
    // the field and the slider.
    EXPECT_EQ(popover_->alphaField()->floatValue(), 50.f);
    EXPECT_DOUBLE_EQ(popover_->alphaSlider()->doubleValue(), 50);
    EXPECT_EQ(popover_->cornerRadiusField()->floatValue(), 3.f);
    EXPECT_EQ(popover_->verticalPosition()->floatValue(), -4.f);
    EXPECT_TRUE(popover_->verticalPosition()->isEditable());
    EXPECT_EQ(popover_->imageTitleField()->stringValue(), QStringLiteral("Harbour"));
    EXPECT_EQ(popover_->xRefTargetIDField()->stringValue(), QStringLiteral("fig-harbour"));
    // There is nothing to set until the identifier text is edited; TargetIdentifier shows the
    // button becoming enabled.
    EXPECT_FALSE(popover_->xRefSetButton()->isEnabled());
    EXPECT_TRUE(popover_->xRefNotUniqueCaption()->isHidden());
    EXPECT_TRUE(popover_->editEquationButton()->isHidden()) << "a picture, not an equation";
    EXPECT_EQ(popover_->constrainProportionsImageName(),
              image_->constrainProportions() ? "constrain_proportions_locked" : "constrain_proportions_unlocked");
    EXPECT_FALSE(popover_->imageCausesWrapCheckbox()->isOn());
    for (VXSquareButton* each : popover_->allAlignmentButtons())
        EXPECT_FALSE(each->isEnabled());
    EXPECT_FALSE(popover_->wrapAroundExtraSpaceField()->isEditable());
    EXPECT_TRUE(applied_.empty()) << "showing writes nothing";
}

TEST_F(ImageEditPopover, TheOpenersImageNeverChanges)
{
    open();
    type(popover_->alphaField(), QStringLiteral("30"));
    // The popover edits its own copy. The opener's image keeps its alpha of 1 even after a change
    // was applied, and it is up to the apply block to take the new state over.
    EXPECT_EQ(image_->alpha(), 1.0);
    EXPECT_NEAR(onlyApplied()->alpha(), 0.3, 1e-6);
}

// Typed sizes: rounded to a tenth, kept in proportion when constrained, and
// raised to the two-point lower limit; no upper limit.
TEST_F(ImageEditPopover, TypedSizes)
{
    struct Case {
        const char* name;
        bool constrain;
        bool widthField;
        const char* text;
        pf::Size expected;
    };
    // 12.25 is exact in binary, so it is a true tie and goes up to 12.3. In "constrained below the
    // limit", width 1 gives height 0.5 by the 2:1 natural ratio; the height is raised to 2 and the
    // width follows to 4. Unconstrained, the other side keeps its old value.
    const Case cases[] = {
        {"rounds half away from zero", false, true, "12.25", {12.3, 50}},
        {"rounds down below the half", false, true, "12.24", {12.2, 50}},
        {"constrained follows the natural ratio", true, true, "60", {60, 30}},
        {"constrained height", true, false, "40", {80, 40}},
        {"constrained below the limit", true, true, "1", {4, 2}},
        {"unconstrained below the limit", false, true, "0.5", {2, 50}},
        {"unconstrained height below the limit", false, false, "0", {100, 2}},
        {"larger than any page is kept", false, true, "5000", {5000, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image_->setConstrainProportions(c.constrain);
        image_->setFrameSize({100, 50});
        open();
        type(c.widthField ? popover_->width() : popover_->height(), QString::fromLatin1(c.text));
        // The limit is applied before the opener hears of the change: a size that had to be raised
        // still arrives as one change, not as the typed size followed by a correction.
        ASSERT_EQ(applied_.size(), 1u);
        // A tolerance is needed because values such as 12.3 and 12.2 have no exact binary form.
        EXPECT_NEAR(applied_[0]->frameSize().width, c.expected.width, 1e-4);
        EXPECT_NEAR(applied_[0]->frameSize().height, c.expected.height, 1e-4);
    }
}

TEST_F(ImageEditPopover, LowerLimit)
{
    using P = VXImageEditPopover;
    const pf::Size natural{200, 100};
    // A size already at the limit comes back untouched. The 2:1 ratio is not forced on it,
    // although constraining is on.
    EXPECT_EQ(P::limitNewImageSizeOldSizeConstrainProportions({2, 2}, natural, true), (pf::Size{2, 2}));
    // The height 0.5 is raised to 2, and the width is then taken from the natural ratio: 2 × 200 /
    // 100 = 4.
    EXPECT_EQ(P::limitNewImageSizeOldSizeConstrainProportions({1, 0.5}, natural, true), (pf::Size{4, 2}));
    EXPECT_EQ(P::limitNewImageSizeOldSizeConstrainProportions({0.5, 1}, natural, true), (pf::Size{2, 1}));
    // Without the constraint each side stands alone: the width goes from 1 to 2 and the height
    // stays 30.
    EXPECT_EQ(P::limitNewImageSizeOldSizeConstrainProportions({1, 30}, natural, false), (pf::Size{2, 30}));
    EXPECT_EQ(P::limitNewImageSizeOldSizeConstrainProportions({1, 1}, {0, 0}, true), (pf::Size{2, 2}))
        << "a picture without a size divides by nothing";
}

TEST_F(ImageEditPopover, RefusedTextWritesNothingAndSaysWhy)
{
    open();
    struct Refused {
        pf::ui::TextField* field;
        const char* typed;
        const char* words;
    };
    // A negative size is refused as text, unlike the "0" in TypedSizes, which is accepted and
    // raised to 2. Each entry pairs the input with a fragment of the message the field should
    // give.
    const Refused refused[] = {
        {popover_->width(), "wide", "is not a measure"},
        {popover_->width(), "12 furlongs", "is not a unit"},
        {popover_->height(), "-5", "cannot be negative"},
        {popover_->cornerRadiusField(), "-1", "cannot be negative"},
        {popover_->xScale(), "big", "is not a number"},
        {popover_->alphaField(), "-20", "cannot be negative"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.typed);
        // Read before typing, because a refused entry has to bring back exactly this text.
        const QString old = r.field->stringValue();
        type(r.field, QString::fromLatin1(r.typed));
        EXPECT_TRUE(r.field->refusal().contains(QLatin1String(r.words))) << qPrintable(r.field->refusal());
        EXPECT_EQ(r.field->stringValue(), old) << "the old value is shown again";
    }
    // Ending the edit once more on a field that has just refused its text must not count as an
    // entry, since the old value is showing again.
    popover_->alphaField()->didEndEditing();
    EXPECT_TRUE(applied_.empty());
    EXPECT_EQ(popover_->image()->frameSize(), (pf::Size{100, 50}));
    // A measure the field reads is taken.
    type(popover_->width(), QStringLiteral("2 in"));
    // 2 inches × 72 points = 144. The earlier refusals on the same field do not block a later
    // valid entry.
    EXPECT_EQ(onlyApplied()->frameSize().width, 144);
}

TEST_F(ImageEditPopover, ConstrainingResetsToTheNaturalSize)
{
    // The button toggles, so the constraint has to start off for the first click to switch it on.
    image_->setConstrainProportions(false);
    image_->setScaling({2, 3});
    image_->setOffsetFromOrigin({5, 6});
    open();
    popover_->constrainProportionsButton()->handleClick();
    // Frame, scaling and offset are all reset in the same change; onlyApplied() would fail if they
    // arrived one by one.
    VXInlineImage* on = onlyApplied();
    EXPECT_TRUE(on->constrainProportions());
    EXPECT_EQ(on->frameSize(), (pf::Size{200, 100}));
    EXPECT_EQ(on->scaling(), (pf::Size{1, 1}));
    EXPECT_EQ(on->offsetFromOrigin(), (pf::Point{0, 0}));
    EXPECT_EQ(popover_->constrainProportionsImageName(), QStringLiteral("constrain_proportions_locked"));

    // The pointer held in "on" refers to an entry of applied_, so it must not be used after this
    // clear.
    applied_.clear();
    popover_->constrainProportionsButton()->handleClick();
    EXPECT_FALSE(onlyApplied()->constrainProportions());
    // The frame stays at the natural size and does not return to the 100 × 50 it had before
    // constraining.
    EXPECT_EQ(onlyApplied()->frameSize(), (pf::Size{200, 100})) << "switching off changes nothing else";
}

TEST_F(ImageEditPopover, ScaleWritesTheFrameOrTheScaling)
{
    // With proportions free, a new horizontal scale changes the width alone: 25 percent of 200 is
    // 50, and the height stays 50.
    image_->setConstrainProportions(false);
    open();
    type(popover_->xScale(), QStringLiteral("25"));
    EXPECT_EQ(onlyApplied()->frameSize(), (pf::Size{50, 50})) << "scale fitting sizes the frame";

    popover_->fittingTypePopup()->selectItemAtIndex(1);
    // Selecting an item from code does not run the popup's action, so it is called by hand, as a
    // user's choice would do.
    popover_->fittingTypeAction();
    ASSERT_EQ(applied_.size(), 2u);
    EXPECT_EQ(applied_[1]->fittingValue(), 1);
    popover_->fittingTypeAction();
    EXPECT_EQ(applied_.size(), 2u) << "the same fitting again applies nothing";

    // With crop fitting the percentage goes into the image's scaling, so 150 becomes a vertical
    // factor of 1.5 while the horizontal factor stays 1.
    type(popover_->yScale(), QStringLiteral("150"));
    ASSERT_EQ(applied_.size(), 3u);
    EXPECT_EQ(applied_[2]->frameSize(), (pf::Size{50, 50})) << "crop fitting keeps the frame";
    EXPECT_NEAR(applied_[2]->scaling().height, 1.5, 1e-6);
    EXPECT_NEAR(applied_[2]->scaling().width, 1.0, 1e-6);
    EXPECT_EQ(popover_->yScale()->floatValue(), 150.f);
}

// The opacity slider as a person moves it: each key press is one change,
// and the field shows what the slider wrote.
TEST_F(ImageEditPopover, TheOpacitySliderWritesOneChangeAndTheFieldFollows)
{
    image_->setAlpha(0.5);
    open();
    QSlider* knob = nativeSlider(popover_->alphaSlider());
    ASSERT_TRUE(knob);
    // Page Down moves the slider by 10 points, from 50 to 40, which is written as an alpha of 0.4.
    QTest::keyClick(knob, Qt::Key_PageDown);
    EXPECT_NEAR(onlyApplied()->alpha(), 0.4, 1e-9);
    EXPECT_EQ(popover_->alphaField()->floatValue(), 40.f);
    // Home jumps to the slider's minimum, 0.
    QTest::keyClick(knob, Qt::Key_Home);
    ASSERT_EQ(applied_.size(), 2u);
    EXPECT_EQ(applied_.back()->alpha(), 0.0) << "the slider reaches full transparency";
}

TEST_F(ImageEditPopover, ControlsSitApart)
{
    open(true);
    expectControlsSitApart(popover_->editorView(), popover_->wrapAroundPane(), popover_->wrapAroundInlinePane(),
                           popover_->wrapAroundFloatingPane());
}

TEST_F(ImageEditPopover, FieldsAndSteppers)
{
    open();
    type(popover_->cornerRadiusField(), QStringLiteral("6.5"));
    EXPECT_NEAR(onlyApplied()->frameCornerRadius(), 6.5, 1e-6);
    applied_.clear();
    // This passes the number directly instead of through the field. A typed "-1" is refused with a
    // message, while a negative value arriving this way is clamped to 0.
    popover_->cornerRadiusAction(-3);
    EXPECT_EQ(onlyApplied()->frameCornerRadius(), 0.0) << "negative radius taken as 0";
    applied_.clear();
    // The vertical position may be negative, unlike the sizes and the corner radius.
    type(popover_->verticalPosition(), QStringLiteral("-1.5"));
    EXPECT_NEAR(onlyApplied()->verticalPosition(), -1.5, 1e-6);
    applied_.clear();
    popover_->adjustLineToFit()->handleClick();
    // Compared with the checkbox itself, so the test holds whichever state the image started in.
    EXPECT_EQ(onlyApplied()->adjustLineToFit(), popover_->adjustLineToFit()->isOn());
}

TEST_F(ImageEditPopover, WrapCheckboxButtonsAndSpace)
{
    open();
    popover_->imageCausesWrapCheckbox()->handleClick();
    // Switching wrapping on selects type 3, the one shown by the WaiBoth button, and enables the
    // alignment buttons.
    EXPECT_EQ(onlyApplied()->wrapAroundType()->value(), 3);
    EXPECT_TRUE(button(WaiBoth)->toggleState());
    EXPECT_TRUE(button(WaiLeft)->isEnabled());
    EXPECT_FALSE(popover_->verticalPosition()->isEditable()) << "a wrapped inline image has no line fit";
    EXPECT_FALSE(popover_->adjustLineToFit()->isEnabled());

    applied_.clear();
    button(WaiSkipRight)->handleClick();
    // The alignment buttons act as one group: choosing another writes its type, here 7, and
    // releases the one that was on.
    EXPECT_EQ(onlyApplied()->wrapAroundType()->value(), 7);
    EXPECT_TRUE(button(WaiSkipRight)->toggleState());
    EXPECT_FALSE(button(WaiBoth)->toggleState());

    applied_.clear();
    type(popover_->wrapAroundExtraSpaceField(), QStringLiteral("7"));
    EXPECT_NEAR(onlyApplied()->wrapAroundExtraSpace(), 7, 1e-6);
    EXPECT_EQ(popover_->wrapAroundExtraSpaceStepper()->doubleValue(), 7.0);
}

TEST_F(ImageEditPopover, PlacementConvertsTheWrapType)
{
    struct Case {
        bool floating;
        int32_t before, after;
    };
    // Types 4, 7 and 6 are replaced when the placement changes, while 5 is carried over as it is.
    // Each case starts in one placement and clicks the radio cell of the other.
    const Case cases[] = {{true, 4, 3}, {false, 7, 1}, {false, 6, 2}, {false, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        image_->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(c.before));
        open(c.floating);
        // Column 0 is inline and column 1 floating, so a floating image clicks 0 and an inline one
        // clicks 1.
        popover_->placmentTypeRadioCell(c.floating ? 0 : 1)->handleClick();
        // The new placement and the converted wrap type reach the opener together, so it never
        // sees the old type with the new placement.
        ASSERT_EQ(applied_.size(), 1u);
        EXPECT_EQ(applied_[0]->wrapAroundType()->value(), c.after);
        EXPECT_EQ(appliedFloating_[0], !c.floating);
    }
}

TEST_F(ImageEditPopover, HeaderObjectsStayInline)
{
    open(false, false);
    EXPECT_EQ(popover_->placmentTypeRadioSelectedColumn(), 0);
    EXPECT_FALSE(popover_->placmentTypeRadioCell(1)->isEnabled());
}

TEST_F(ImageEditPopover, TitleTypedWithoutReturnIsWrittenOnClosing)
{
    open();
    popover_->willCallCompletion();
    EXPECT_TRUE(applied_.empty()) << "nothing typed, nothing written";
    popover_->imageTitleField()->setStringValue(QStringLiteral("Quay"));
    // This reports the text as edited by the user. Closing writes the title after such an edit
    // even though the field never ended editing.
    popover_->imageTitleField()->textDidChange();
    popover_->willCallCompletion();
    EXPECT_EQ(onlyApplied()->imageTitle(), QStringLiteral("Quay"));
}

// A map where one identifier is taken by another item.
class OneTakenTarget : public VXXRefMap {
public:
    // Every identifier except "taken" counts as unique, including the empty one.
    bool xRefItemIDIsUnique(const QString& id) const override { return id != QLatin1String("taken"); }
};

TEST_F(ImageEditPopover, TargetIdentifier)
{
    // The map has to be in place before open(), which hands it to the popover.
    xrefMap_ = pf::make<OneTakenTarget>();
    image_->setXRefTargetID(QStringLiteral("mine"));
    open();
    pf::ui::TextField* field = popover_->xRefTargetIDField();
    field->setStringValue(QStringLiteral("taken"));
    field->textDidChange();
    EXPECT_TRUE(popover_->xRefSetButton()->isEnabled());
    // Typing only enables the button; the uniqueness check and the write happen on the click. On
    // refusal the caption appears and the field goes back to "mine".
    popover_->xRefSetButton()->handleClick();
    EXPECT_TRUE(applied_.empty()) << "a used identifier is refused";
    EXPECT_FALSE(popover_->xRefNotUniqueCaption()->isHidden());
    EXPECT_EQ(field->stringValue(), QStringLiteral("mine"));

    // The empty string is accepted too and clears the target identifier. Both rounds use the
    // popover that has just refused "taken", so the first also shows that the caption is hidden
    // again.
    for (const char* accepted : {"free", ""}) {
        SCOPED_TRACE(accepted);
        applied_.clear();
        field->setStringValue(QString::fromLatin1(accepted));
        field->textDidChange();
        popover_->xRefSetButton()->handleClick();
        EXPECT_EQ(onlyApplied()->xRefTargetID(), QString::fromLatin1(accepted));
        EXPECT_TRUE(popover_->xRefNotUniqueCaption()->isHidden());
    }
}

// A map where two identifiers are used by references only.
class TwoVirtualTargets : public VXXRefMap {
public:
    std::vector<QString> allVirtualTargetKeys() const override { return {"ghost", "later"}; }
};

TEST_F(ImageEditPopover, AVirtualTargetChosenInThePopupBecomesTheTargetIdentifierAtOnce)
{
    xrefMap_ = pf::make<TwoVirtualTargets>();
    image_->setXRefTargetID(QStringLiteral("mine"));
    open();
    VXAssignVirtualTargetPopup* popup = popover_->assignVirtualTargetID();
    ASSERT_TRUE(popup);
    // The title item plus the two virtual targets.
    ASSERT_EQ(popup->numberOfItems(), 3);
    EXPECT_TRUE(popup->isEnabled());
    // The title item does nothing.
    popup->selectItemAtIndex(0);
    popup->action(*popup);
    EXPECT_TRUE(applied_.empty());
    popup->selectItemAtIndex(1);
    popup->action(*popup);
    // The choice is written without a click on the Set button, and the field follows it.
    EXPECT_EQ(onlyApplied()->xRefTargetID(), QStringLiteral("ghost"));
    EXPECT_EQ(popover_->xRefTargetIDField()->stringValue(), QStringLiteral("ghost"));

    // Without virtual targets there is nothing to choose.
    xrefMap_ = pf::make<OneTakenTarget>();
    // A popover made with a map that lists no virtual targets is left with the title item alone,
    // so the popup is disabled.
    open();
    EXPECT_FALSE(popover_->assignVirtualTargetID()->isEnabled());
    EXPECT_EQ(popover_->assignVirtualTargetID()->numberOfItems(), 1);
}

TEST_F(ImageEditPopover, ARecursiveChangeAppliesOnce)
{
    open();
    int calls = 0;
    // This block replaces the recording one and reports a change from inside the apply call. The
    // popover has to ignore that nested report, or the two would call each other without end.
    popover_->setApplyBlock([&](VXGraphicObjectEditPopover&) {
        ++calls;
        popover_->didChangeImage();
    });
    popover_->didChangeImage();
    EXPECT_EQ(calls, 1);
}

TEST_F(ImageEditPopover, ReturnInAFieldKeepsThePopoverOpen)
{
    // Unlike the other tests, this one sends real key events, so the popover needs a shown window
    // where a field can take the focus.
    pf::ui::Window window(makeRect(100, 100, 500, 500), pf::ui::Window::Titled);
    pf::ui::View* parent = window.setContentView(std::make_unique<pf::ui::View>(makeRect(0, 0, 500, 500)));
    window.makeKeyAndShow();
    uitest::settle();

    VXImageEditPopover popover;
    int completions = 0;
    popover.setGraphicObject(image_.get());
    popover.setIsAllowedToFloat(true);
    popover.setApplyBlock([this](VXGraphicObjectEditPopover& sender) {
        applied_.push_back(pf::as<VXInlineImage>(sender.graphicObject()->copyGraphicObject()));
    });
    popover.setCompletionBlock([&](VXPopoverController&) { ++completions; });
    popover.setFocusRectGetterBlock([](VXPopoverController&) { return makeRect(200, 200, 10, 10); });
    popover.showInParent(parent);
    uitest::settle();
    ASSERT_TRUE(popover.popover()->isShown());

    // Selecting the old text makes the typed "80" replace it instead of being added to the old
    // number.
    popover.width()->selectText();
    // The keys go to the inner widget that holds the focus, not to the outer native widget of the
    // field.
    QWidget* field = popover.width()->nativeWidget()->focusWidget();
    ASSERT_TRUE(field);
    QTest::keyClicks(field, QStringLiteral("80"));
    QTest::keyClick(field, Qt::Key_Return);
    uitest::settle();
    // Return ends the edit, and the field losing focus could end it a second time; the same entry
    // must not be applied twice.
    ASSERT_EQ(applied_.size(), 1u) << "Return ends the entry once";
    EXPECT_EQ(applied_[0]->frameSize().width, 80.0);
    EXPECT_TRUE(popover.popover()->isShown());

    popover.dismiss();
    uitest::settle();
    // The completion runs once for the whole close, and the width already entered with Return is
    // not written again.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(applied_.size(), 1u) << "closing writes nothing more";
}

} // namespace
