// Objects placed beside the text: floating elements and wrapped inlines
// drawn inside the owner's hooks with their cursor zones, and the ghost dot
// that marks invisible inline objects.

#include "strikes/features/VXViewFeatureZone.h"
#include "strikes/placed/VXFloatingElementRendering.h"
#include "strikes/features/VXGhostInlineIndicator.h"
#include "strikes/placed/VXWrappableInlineElementRendering.h"
#include "strikes/tests/SurfacePixels.h"

#include "attributes/colors/VXColor.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace placed_rendering_tests {

using namespace surface_pixels;

// A red 20 × 10 frame with a 2-point blue outline: 22 × 12 with it.
pf::Ref<VXGraphicObjectRendering> redBox()
{
    // The 2-point outline is centred on the frame's edge, so one point falls outside on each side:
    // 20 + 2 by 10 + 2 gives the 22 × 12 the tests expect. Placed at {10, 10}, the outline covers
    // x 10 to 12 and the fill starts at 12.
    return VXGraphicObjectRendering::
        initWithFrameSizeFrameStrokeTypeFrameLineWidthFrameCornerRadiusFrameLineColorFillTypeFillColorAdjustLineToFitVerticalPositionAlphaRuntimeID(
            VXGraphicObjectRendering::Frame{.size = {20, 10},
                                            .strokeType = VXStrokeType::strokeTypeWithValue(1),
                                            .lineWidth = 2,
                                            .lineColor = VXColor::initWithSRGBRedGreenBlueAlpha(0, 0, 1, 1),
                                            .fillType = VXFillType::fillTypeWithValue(1),
                                            .fillColor = VXColor::initWithSRGBRedGreenBlueAlpha(1, 0, 0, 1),
                                            .runtimeID = 7});
}

// Records the hooks as strings in the order they run, so that one list comparison checks which
// hooks ran, how often and in what order.
class HookDelegate : public VXRenderingDelegate {
public:
    QStringList calls;
    pf::GraphicsContext* image = nullptr;
    void drawBackgroundForObjectContextRenderOptions(pf::Object* object, pf::GraphicsContext*, uint32_t) override
    {
        // The class name shows which object the hook receives: the tests expect the placement
        // itself, not the graphic object inside it.
        calls << QStringLiteral("behind %1").arg(object->className());
    }
    void drawForegroundForObjectContextRenderOptions(pf::Object* object, pf::GraphicsContext* context,
                                                     uint32_t) override
    {
        // What was drawn of the object by then.
        calls << QStringLiteral("over, object drawn: %1").arg(surfaceAlpha(*context, 15, 15) > 0);
        (void)object;
    }
    // Adds a 1 × 1 tooltip zone at the translation it is given. Its type differs from the cursor
    // zone, which lets a test tell the two apart by cast.
    void addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object*, pf::Point translation) override
    {
        zones->addObject(VXTooltipRect::tooltipRectWithRectTooltipOwner({translation, {1, 1}}, nullptr));
    }
};

// The foreground hook samples pixel (15, 15), which lies in the fill only because the box stands
// at {10, 10}; moving the box here means moving that sample too.
TEST(PlacedRendering, DrawnAtItsPlaceOnlyWithObjectsAndTheHooksOnlyWithTheOwnersDrawing)
{
    struct Case {
        uint32_t options;
        bool objectDrawn;
        QStringList calls;
    };
    // Going from 0x5 to 0x7 adds 0x2 and the hooks start to run; going from 0x7 to 0x3 drops 0x4
    // and the object disappears while both hooks still run.
    const Case cases[] = {
        {0x5, true, {}},
        {0x7, true, {"behind VXFloatingElementRendering", "over, object drawn: 1"}},
        {0x3, false, {"behind VXFloatingElementRendering", "over, object drawn: 0"}},
        {0x0, false, {}},
    };
    for (const Case& c : cases) {
        auto floating = VXFloatingElementRendering::initWithGraphicObjectRenderingIdentificationOrigin(
            redBox(), QStringLiteral("float-1"), {10, 10});
        // The size comes from the graphic object with its outline, not from the bare 20 × 10
        // frame.
        EXPECT_EQ(floating->frame(), (pf::Rect{{10, 10}, {22, 12}}));
        EXPECT_EQ(floating->contentTransform().tx, 10);
        EXPECT_EQ(floating->identification(), QStringLiteral("float-1"));
        // A fresh image for each case keeps pixels of an earlier case from passing for this one's.
        auto image = pf::GraphicsContext::createImage(40, 30);
        HookDelegate delegate;
        floating->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), c.options, &delegate);
        EXPECT_EQ(delegate.calls, c.calls) << c.options;
        // Inside the fill, on the outline, and beside the frame.
        EXPECT_EQ(near(surfacePixel(*image, 20, 15), rgbaOf(1, 0, 0)), c.objectDrawn) << c.options;
        // With the origin at 10 the outline fills x 10 to 12, so this pixel is blue, not red. When
        // the object is not drawn the match must fail.
        EXPECT_EQ(near(surfacePixel(*image, 10, 15), rgbaOf(0, 0, 1)), c.objectDrawn) << c.options;
        // The right edge is at 10 + 22 = 32, so x 33 is just past it; y 8 in the next check is
        // above the top edge at 10. Both stay transparent in every case.
        EXPECT_EQ(surfaceAlpha(*image, 33, 15), 0) << c.options;
        EXPECT_EQ(surfaceAlpha(*image, 20, 8), 0) << c.options;
    }
    // Without a context or a delegate nothing breaks.
    auto floating = VXFloatingElementRendering::initWithGraphicObjectRenderingIdentificationOrigin(redBox(), {}, {});
    // 0x7 asks for the object and both hooks, so the null context and the null delegate are both
    // put to the test.
    floating->renderInRectContextRenderOptionsRenderingDelegate({}, nullptr, 0x7, nullptr);
    auto image = pf::GraphicsContext::createImage(40, 30);
    // The box now stands at the origin, with its fill from x 2 to 20 and y 2 to 10, which is why
    // (5, 5) is red.
    floating->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), 0x7, nullptr);
    EXPECT_TRUE(near(surfacePixel(*image, 5, 5), rgbaOf(1, 0, 0)));
}

TEST(PlacedRendering, AMovedWrappedInlineKeepsItsSizeAndZonesFollowIt)
{
    auto wrapped = VXWrappableInlineElementRendering::initWithGraphicObjectRenderingFrameOffset(
        redBox(), {{0, 0}, {22, 12}}, 42);
    // Moving replaces the origin only: the 22 × 12 size and the offset 42 given at creation must
    // survive.
    wrapped->setFrameOrigin({5, 30});
    EXPECT_EQ(wrapped->frame(), (pf::Rect{{5, 30}, {22, 12}}));
    EXPECT_EQ(wrapped->offset(), 42u);

    auto zones = pf::MutableArray::create();
    HookDelegate delegate;
    wrapped->addViewFeatureZonesViewTranslationRenderingDelegate(zones.get(), {100, 200}, &delegate);
    // Stops the test here on a wrong count, since both entries are read by index below.
    ASSERT_EQ(zones->count(), 2u);
    auto* cursor = dynamic_cast<VXCursorRect*>(zones->objectAtIndex(0));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->cursorType(), VXCursorArrow);
    // The zone is the moved frame shifted by the view translation: 5 + 100 and 30 + 200, with the
    // size unchanged.
    EXPECT_EQ(cursor->rect(), (pf::Rect{{105, 230}, {22, 12}}));
    // The owner's zones come after the placement's own.
    EXPECT_TRUE(dynamic_cast<VXTooltipRect*>(zones->objectAtIndex(1)));

    auto image = pf::GraphicsContext::createImage(40, 50);
    wrapped->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), 0x5, nullptr);
    EXPECT_TRUE(near(surfacePixel(*image, 15, 36), rgbaOf(1, 0, 0)));
    // This pixel would be covered had the box been drawn at its first origin, where it reached
    // from y 0 to 12.
    EXPECT_EQ(surfaceAlpha(*image, 15, 10), 0);
    // An image or a frame holds no links: nothing to set up, nothing breaks.
    wrapped->setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(image.get(), {}, nullptr);
    // Neither a zone array nor a delegate is given; the call only has to return.
    wrapped->addViewFeatureZonesViewTranslationRenderingDelegate(nullptr, {}, nullptr);
}

TEST(GhostIndicator, ADotOutlinedOnlyWhileLit)
{
    struct Case {
        uint32_t options;
        bool lit;
        RGBA centre, rim;
    };
    // Black at half opacity (white in the dark), outlined in opaque black (white).
    const RGBA none{0, 0, 0, 0};
    // Adding 0x400 to the options turns black into white, while lighting the dot leaves its centre
    // as it was. Half of 255 is 127.5, hence alpha 128 and a small tolerance in the comparison.
    const Case cases[] = {
        {0x5, false, {0, 0, 0, 128}, none},
        {0x5, true, {0, 0, 0, 128}, {0, 0, 0, 255}},
        {0x405, false, {255, 255, 255, 128}, none},
        {0x405, true, {255, 255, 255, 128}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        auto ghost = VXGhostInlineIndicator::initWithFrameDocumentTextRange({{4, 4}, {12, 8}}, nullptr);
        ghost->setHilight(c.lit);
        EXPECT_EQ(ghost->hilight(), c.lit);
        auto image = pf::GraphicsContext::createImage(20, 16);
        ghost->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), c.options, nullptr);
        // The frame {4, 4, 12, 8} puts the ellipse's centre at (10, 8), which this pixel touches.
        EXPECT_TRUE(near(surfacePixel(*image, 9, 7), c.centre, 3)) << c.options << c.lit;
        // Just outside the ellipse's left end, where only the outline's outer half reaches.
        const RGBA rim = surfacePixel(*image, 3, 7);
        // The outline covers this pixel only in part, so a threshold is used instead of full
        // opacity. An unlit dot must stay at or below it.
        EXPECT_EQ(rim[3] > 60, c.lit) << c.options << " rim alpha " << rim[3];
        // The corner of the frame lies outside the ellipse.
        EXPECT_EQ(surfaceAlpha(*image, 4, 4), 0) << c.options;
    }
    // An empty frame must be drawable with and without a context, and the missing text range reads
    // as "(null)" in the description.
    auto empty = VXGhostInlineIndicator::initWithFrameDocumentTextRange({{4, 4}, {0, 0}}, nullptr);
    auto image = pf::GraphicsContext::createImage(8, 8);
    empty->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), 0x5, nullptr);
    empty->renderInRectContextRenderOptionsRenderingDelegate({}, nullptr, 0x5, nullptr);
    EXPECT_EQ(empty->description(), QStringLiteral("frame: %1, location: (null)").arg(pf::stringFromRect({{4, 4}, {0, 0}})));
}

} // namespace placed_rendering_tests
