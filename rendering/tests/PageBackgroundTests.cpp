// What a page draws behind its text, read back from image contexts at
// points worked out from its geometry: its background image in each
// placement and tiled, and on screen the guides of its text area, header
// and footer for each combination of view and render options.

#include "rendering/page/VXRenderedPageImp.h"
#include "rendering/tests/PagePixels.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "strikes/images/VXImageRendererImp.h"

#include "foundation/testing/LogCapture.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "structures/objects/VXImageCodecImp.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <gtest/gtest.h>

namespace page_background_tests {

using namespace page_pixels;

const RGBA kTileRed = rgbaOf(1, 0, 0);
const RGBA kTileBlue = rgbaOf(0, 0, 1);

// A PNG of whole points, its left half red and its right half blue.
pf::Ref<VXImageData> twoColourImage(int width, int height)
{
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(width, height, {double(width), double(height)});
    auto* pixels = reinterpret_cast<uint32_t*>(bitmap->bitmapData());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = x < width / 2 ? 0xFFFF0000u : 0xFF0000FFu;
    const QByteArray png = VXImageCodec::shared()->dataWithBitmapFormatQuality(bitmap.get(), QStringLiteral("png"), 1);
    return VXImageData::initWithDataExtensionOriginalFileName(png, QStringLiteral("png"), QStringLiteral("tile"));
}

pf::Ref<VXPageBackgroundImage> backgroundOf(int width, int height, int32_t positioning, double alpha = 1)
{
    return VXPageBackgroundImage::initWithImageNameImageDataPositioningAlpha(
        QStringLiteral("tile"), twoColourImage(width, height),
        VXBackgroundImagePositioning::backgroundImagePositioningWithValue(positioning), alpha);
}

// A page of 300 × 400 points, its text area at (50, 60) of 200 × 280 with
// a header and a footer 20 points high.
pf::Ref<VXRenderedPageImp> guidedPage(double headerNeeds = 20, double footerNeeds = 20)
{
    auto header = VXRenderedHooterColumn::initWithBoxStrikesFlags(pf::makeRect(0, 0, 200, 20), nullptr, 0);
    auto footer = VXRenderedHooterColumn::initWithBoxStrikesFlags(pf::makeRect(0, 0, 200, 20), nullptr, 0);
    header->setUnadjustedHeight(headerNeeds);
    footer->setUnadjustedHeight(footerNeeds);
    auto page = VXRenderedPageImp::initWithPageBoundsContentBoundsBackgroundColorPlaceHeaderFooterFlachtasFloatingElements(
        pf::makeRect(0, 0, 300, 400), pf::makeRect(50, 60, 200, 280), nullptr, {}, header, footer, nullptr, nullptr);
    page->positionSubContainers();
    return page;
}

class ViewOptionsDelegate : public VXRenderingDelegate {
public:
    explicit ViewOptionsDelegate(uint32_t view) : view_(view) {}
    uint32_t documentViewOptions() override { return view_; }

private:
    uint32_t view_;
};

RGBA colourOf(VXFColor colour)
{
    auto swatch = pf::GraphicsContext::createImage(1, 1);
    VXFColorSetFillIn(swatch.get(), colour);
    swatch->fillRect({{0, 0}, {1, 1}});
    return surfacePixel(*swatch, 0, 0);
}

class PageBackground : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        VXImageCodecImp::registerShared();
        VXImageRendererImp::registerAsConcreteRenderer();
    }
};

TEST_F(PageBackground, TheImageStandsWhereItsPositioningSays)
{
    const pf::Rect page = pf::makeRect(10, 20, 200, 100);
    struct Case {
        int32_t positioning;
        int width, height;
        pf::Rect expected;
    };
    const Case cases[] = {
        {0, 40, 20, pf::makeRect(10, 100, 40, 20)},   {1, 40, 20, pf::makeRect(90, 100, 40, 20)},
        {2, 40, 20, pf::makeRect(170, 100, 40, 20)},  {3, 40, 20, pf::makeRect(10, 60, 40, 20)},
        {4, 40, 20, pf::makeRect(90, 60, 40, 20)},    {5, 40, 20, pf::makeRect(170, 60, 40, 20)},
        {6, 40, 20, pf::makeRect(10, 20, 40, 20)},    {7, 40, 20, pf::makeRect(90, 20, 40, 20)},
        {8, 40, 20, pf::makeRect(170, 20, 40, 20)},
        {9, 40, 20, pf::makeRect(10, 100, 40, 20)},   // the first tile, at the top left
        {10, 40, 10, pf::makeRect(10, 45, 200, 50)},  // scaled up to the page's width, centred
        {4, 400, 100, pf::makeRect(10, 45, 200, 50)}, // larger than the page: shrunk to fit, centred
        {0, 100, 400, pf::makeRect(10, 20, 25, 100)}, // taller: shrunk to the page's height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "positioning " << c.positioning << ", " << c.width << " x " << c.height);
        const pf::Rect r = VXRenderedPageImp::getBackgroundImageRectInPageBoundsRect(
            backgroundOf(c.width, c.height, c.positioning).get(), page);
        EXPECT_DOUBLE_EQ(r.origin.x, c.expected.origin.x);
        EXPECT_DOUBLE_EQ(r.origin.y, c.expected.origin.y);
        EXPECT_DOUBLE_EQ(r.size.width, c.expected.size.width);
        EXPECT_DOUBLE_EQ(r.size.height, c.expected.size.height);
    }
}

TEST_F(PageBackground, TilesRunFromTheTopLeftAndTheLastRowIsCutAtThePage)
{
    // A page of 100 × 50 points at (10, 10) of a larger image; tiles of
    // 30 × 20: rows at 40..60, 20..40 and a cut one at 10..20.
    auto page = VXRenderedPageImp::initWithPageBoundsContentBoundsBackgroundColorPlaceHeaderFooterFlachtasFloatingElements(
        pf::makeRect(10, 10, 100, 50), pf::makeRect(0, 0, 100, 50), nullptr, {}, nullptr, nullptr, nullptr, nullptr);
    page->setBackgroundImage(backgroundOf(30, 20, 9, 0.5));
    page->positionSubContainers();
    auto image = pf::GraphicsContext::createImage(130, 80);
    page->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 130, 80), image.get(),
                                                            VXRenderOptionPageBackground, nullptr);
    const RGBA halfRed = {255, 0, 0, 128}, halfBlue = {0, 0, 255, 128};
    struct Sample {
        int x, y;
        RGBA expected;
    };
    const Sample samples[] = {
        {12, 58, halfRed},   {27, 58, halfBlue}, {42, 58, halfRed},   // the top row, three tiles across
        {102, 58, halfRed},  {108, 58, halfRed},                      // the fourth tile, cut at the right edge
        {12, 30, halfRed},   {27, 30, halfBlue},                      // the second row
        {12, 11, halfRed},   {27, 11, halfBlue},                      // the cut bottom row
    };
    for (const Sample& s : samples)
        EXPECT_TRUE(near(surfacePixel(*image, s.x, s.y), s.expected, 3)) << "at " << s.x << ", " << s.y;
    for (auto [x, y] : {std::pair{12, 8}, std::pair{112, 30}, std::pair{5, 30}, std::pair{50, 62}})
        EXPECT_EQ(surfacePixel(*image, x, y)[3], 0) << "outside the page at " << x << ", " << y;

    // The null image, or no background option, draws nothing.
    page->setBackgroundImage(pf::Ref<VXPageBackgroundImage>(VXPageBackgroundImage::nullImage()));
    auto none = pf::GraphicsContext::createImage(130, 80);
    page->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 130, 80), none.get(),
                                                            VXRenderOptionPageBackground, nullptr);
    page->setBackgroundImage(backgroundOf(30, 20, 9));
    page->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 130, 80), none.get(),
                                                            VXRenderOptionPageContent, nullptr);
    EXPECT_EQ(surfacePixel(*none, 12, 58)[3], 0);

    // Bytes that do not decode draw nothing and say so.
    LogCapture log;
    page->setBackgroundImage(VXPageBackgroundImage::initWithImageNameImageDataPositioningAlpha(
        QStringLiteral("garbled"),
        VXImageData::initWithDataExtensionOriginalFileName(QByteArray("not a picture"), QStringLiteral("png"),
                                                           QStringLiteral("garbled")),
        VXBackgroundImagePositioning::backgroundImagePositioningWithValue(9), 1));
    page->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 130, 80), none.get(),
                                                            VXRenderOptionPageBackground, nullptr);
    EXPECT_TRUE(none->ok());
    EXPECT_EQ(surfacePixel(*none, 12, 58)[3], 0);
    EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QLatin1String("\"garbled\" cannot be decoded")));
}

TEST_F(PageBackground, GuidesShowOnScreenOnlyAsTheViewAndTheEditedPartAsk)
{
    constexpr uint32_t kMargins = VXViewOptionPageMargins, kFrames = VXViewOptionHeaderFooterFrames;
    constexpr uint32_t kScreen = uint32_t(VXRenderOptionPageBackground) | VXRenderOptionOnScreen;
    // Pixels of the guides (page coordinates, one pixel a point): the text
    // area's left side, the lines under the header and over the footer,
    // and the top of the text area, where the header's outline and the
    // text area's guide meet (the compact view has neither).
    struct Guide {
        const char* what;
        int x, y;
    };
    const Guide guides[] = {
        {"text area", 49, 200}, {"under the header", 150, 319}, {"over the footer", 150, 80}, {"top", 150, 340}};
    struct Case {
        const char* name;
        uint32_t renderOptions;
        uint32_t viewOptions;
        bool shown[4];
    };
    const Case cases[] = {
        {"margins", kScreen, kMargins, {true, false, false, true}},
        {"margins and frames", kScreen, kMargins | kFrames, {true, true, true, true}},
        {"compact", kScreen | VXRenderOptionCompactView, kMargins | kFrames, {false, true, true, false}},
        {"header edited", kScreen | VXRenderOptionEditingHeader, kMargins | kFrames, {true, false, true, true}},
        {"footer edited", kScreen | VXRenderOptionEditingFooter, kMargins | kFrames, {true, true, false, true}},
        {"frames only", kScreen, kFrames, {false, true, true, true}},
        {"frames only, header edited", kScreen | VXRenderOptionEditingHeader, kFrames, {false, false, true, true}},
        {"frames only, footer edited", kScreen | VXRenderOptionEditingFooter, kFrames, {false, true, false, true}},
        {"nothing asked", kScreen, 0, {}},
        {"no backgrounds", VXRenderOptionOnScreen, kMargins | kFrames, {}},
        {"printed", VXRenderOptionPageBackground, kMargins | kFrames, {}},
    };
    auto page = guidedPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewOptionsDelegate delegate(c.viewOptions);
        auto image = pf::GraphicsContext::createImage(300, 400);
        image->setLineWidth(1);
        page->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 300, 400), image.get(),
                                                                c.renderOptions, &delegate);
        const RGBA guide = colourOf(VXFColor_FrameGuidesColor(c.renderOptions));
        for (int i = 0; i < 4; ++i) {
            const RGBA seen = surfacePixel(*image, guides[i].x, guides[i].y);
            if (c.shown[i])
                EXPECT_TRUE(near(seen, guide)) << guides[i].what;
            else
                EXPECT_EQ(seen[3], 0) << guides[i].what;
        }
        EXPECT_EQ(surfacePixel(*image, 150, 200)[3], 0) << "inside the text area";
    }
    // Without a delegate the view shows no guides.
    auto image = pf::GraphicsContext::createImage(300, 400);
    page->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 300, 400), image.get(), kScreen, nullptr);
    EXPECT_EQ(surfacePixel(*image, 49, 200)[3], 0);
}

TEST_F(PageBackground, AHeaderOrFooterTooLowForItsTextIsMarkedAtItsGuide)
{
    ViewOptionsDelegate delegate(VXViewOptionPageMargins | VXViewOptionHeaderFooterFrames);
    constexpr uint32_t kScreen = uint32_t(VXRenderOptionPageBackground) | VXRenderOptionOnScreen;
    const RGBA mark = colourOf(VXFColor_HooterOverflowIndicator(0));
    // The marks' vertical strokes, 4.5 points in from the guides' right
    // end: the header's through its guide's height, the footer's through
    // the text area's lower edge.
    struct Case {
        double headerNeeds, footerNeeds;
        bool headerMarked, footerMarked;
    };
    for (const Case& c : {Case{20, 20, false, false}, Case{30, 20, true, false}, Case{20, 25, false, true}}) {
        SCOPED_TRACE(testing::Message() << "header needs " << c.headerNeeds << ", footer " << c.footerNeeds);
        auto image = pf::GraphicsContext::createImage(300, 400);
        image->setLineWidth(1);
        guidedPage(c.headerNeeds, c.footerNeeds)
            ->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 300, 400), image.get(), kScreen,
                                                                &delegate);
        const RGBA header = surfacePixel(*image, 245, 322), footer = surfacePixel(*image, 245, 57);
        EXPECT_EQ(near(header, mark), c.headerMarked);
        EXPECT_EQ(near(footer, mark), c.footerMarked);
    }
}

} // namespace page_background_tests
