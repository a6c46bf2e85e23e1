// The row colour alternation's popover: it opens showing the owner's value,
// the interval field and stepper and the colour table each hand on one new
// value (a colour for no alternation alternates every row), the field and
// stepper always agree, and the interval row reads from the right in a
// right-to-left interface.

#include "controls/pickers/VXColorAlternationAttributesPopoverController.h"
#include "controls/tests/ColorPaletteTestSupport.h"
#include "controls/views/VXParagraphStepper.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/values/VXColorAlternationAttributes.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <cmath>

using pf::makeRect;

namespace {

pf::Ref<VXColorAlternationAttributes> alternation(uint64_t interval, VXColor* color)
{
    return VXColorAlternationAttributes::colorAlternationAttributesWithIntervalColor(interval, color);
}

QString alternationHex(const VXColor* color)
{
    if (!color)
        return QStringLiteral("-");
    double rgba[4] = {0, 0, 0, 0};
    VXFColorGetRGBA(color->fColor(), rgba);
    QString hex;
    for (int i = 0; i < 3; ++i)
        hex += QStringLiteral("%1").arg(int(std::lround(rgba[i] * 255)), 2, 16, QLatin1Char('0'));
    return hex;
}

// A value handed on, as "3 005ac8" ("-" for no colour).
QString valueText(const VXColorAlternationAttributes* value)
{
    return QStringLiteral("%1 %2").arg(value->interval()).arg(alternationHex(value->color()));
}

struct AlternationPopover {
    AlternationPopover()
    {
        controller = VXColorAlternationAttributesPopoverController::initWithTitleApplyBlock(
            QStringLiteral("Color Alternation"), [this](VXColorAlternationAttributes* value) { sent << valueText(value); });
        window.contentView()->addSubview(controller->rootView());
        window.show();
        uitest::settle(0.1);
    }
    QStringList take() { return std::exchange(sent, {}); }
    // The number the field and the stepper show, or -1 when they differ.
    int shownInterval() const
    {
        const int typed = controller->intervalField()->stringValue().toInt();
        return typed == int(controller->intervalStepper()->doubleValue()) ? typed : -1;
    }
    void type(const QString& text)
    {
        controller->intervalField()->setStringValue(text);
        controller->intervalField()->didEndEditing();
    }

    pf::ui::Window window{makeRect(100, 100, 260, 360), pf::ui::Window::Titled};
    pf::Ref<VXColorAlternationAttributesPopoverController> controller;
    QStringList sent;
};

} // namespace

TEST(ColorAlternationAttributesPopoverController, OpensWithTheValueAndHandsOnEachChange)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    const pf::Ref<pf::Array> known = palettetest::knownPalette();
    auto* red = static_cast<VXColor*>(known->objectAtIndex(6));
    AlternationPopover p;
    ASSERT_TRUE(p.controller->intervalField() && p.controller->intervalStepper());
    p.controller->setColorAlternationAttributesValue(alternation(3, red).get());
    EXPECT_EQ(p.shownInterval(), 3);
    EXPECT_EQ(p.controller->effectiveColor(), red);
    EXPECT_EQ(p.controller->selectedColorIndexForColorTable(nullptr), 6);
    EXPECT_EQ(p.take(), QStringList{}) << "showing the owner's value reports nothing";

    // A colour keeps the interval; a stepper click and a typed count hand on
    // the same kind of value, and field and stepper follow.
    palettetest::clickColorBox(*p.controller->colorTableView(), 11);
    EXPECT_EQ(p.take(), QStringList{"3 005ac8"});
    p.controller->intervalStepper()->step(true);
    EXPECT_EQ(p.take(), QStringList{"4 005ac8"});
    EXPECT_EQ(p.shownInterval(), 4);
    p.type(QStringLiteral("9"));
    EXPECT_EQ(p.take(), QStringList{"9 005ac8"});
    EXPECT_EQ(p.shownInterval(), 9);

    // 0 alternates nothing but keeps the colour; so does what is no count;
    // a count past the most the button offers stops there.
    const struct {
        const char* typed;
        const char* sent;
    } typedCases[] = {{"5000", "1000 005ac8"}, {"-4", "0 005ac8"}, {"many", "0 005ac8"}, {"0", "0 005ac8"}};
    for (const auto& c : typedCases) {
        p.type(QString::fromLatin1(c.typed));
        EXPECT_EQ(p.take(), QStringList{c.sent}) << c.typed;
        EXPECT_EQ(p.shownInterval(), QString::fromLatin1(c.sent).section(' ', 0, 0).toInt()) << c.typed;
    }

    // A colour chosen while nothing alternates turns it on at every row.
    palettetest::clickColorBox(*p.controller->colorTableView(), 6);
    EXPECT_EQ(p.take(), QStringList{"1 cc0000"});
    EXPECT_EQ(p.shownInterval(), 1);
}

TEST(ColorAlternationAttributesPopoverController, AMixedColourShowsTheIntervalAndNoSelectedColour)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    AlternationPopover p;
    // Rows whose colours differ come without a colour.
    p.controller->setColorAlternationAttributesValue(alternation(2, nullptr).get());
    EXPECT_EQ(p.shownInterval(), 2);
    EXPECT_FALSE(p.controller->effectiveColor());
    EXPECT_EQ(p.controller->selectedColorIndexForColorTable(nullptr), -1);
    p.controller->intervalStepper()->step(false);
    EXPECT_EQ(p.take(), QStringList{"1 -"});
    palettetest::clickColorBox(*p.controller->colorTableView(), 7);
    EXPECT_EQ(p.take(), QStringList{"1 e67800"});

    // No value at all: nothing alternates; a click turns it on.
    p.controller->setColorAlternationAttributesValue(nullptr);
    EXPECT_EQ(p.shownInterval(), 0);
    p.controller->intervalStepper()->step(true);
    EXPECT_EQ(p.take(), QStringList{"1 -"});
}

TEST(ColorAlternationAttributesPopoverController, TheIntervalRowReadsFromTheRightInARightToLeftInterface)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    double leftToRightFieldX = -1;
    for (bool rtl : {false, true}) {
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        auto controller = VXColorAlternationAttributesPopoverController::initWithTitleApplyBlock(QString(), nullptr);
        std::unique_ptr<pf::ui::View> root = controller->rootView();
        pf::ui::Appearance::setInterfaceIsRTL(false);
        const pf::Rect field = controller->intervalField()->frame();
        const pf::Rect stepper = controller->intervalStepper()->frame();
        EXPECT_EQ(pf::minX(stepper) > pf::maxX(field), !rtl) << rtl;
        if (!rtl)
            leftToRightFieldX = pf::minX(field);
        else
            EXPECT_DOUBLE_EQ(root->frame().size.width - pf::maxX(field), leftToRightFieldX) << "mirrored in place";
        root.reset();
        EXPECT_FALSE(controller->intervalField()) << "the controls went with their view";
    }
}
