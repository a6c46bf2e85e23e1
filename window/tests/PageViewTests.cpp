#include "window/pages/VXPageView.h"

#include "pf/ui/Appearance.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

namespace {

std::string rectText(const pf::Rect& r) { return pf::stringFromRect(r).toStdString(); }

// A rendered page that paints its page red and counts its drawings.
struct RedPage : VXRenderedPage {
    explicit RedPage(pf::Size size) : size_(size) {}
    pf::Rect bounds() const override { return pf::Rect{{0, 0}, size_}; }
    pf::Ref<VXDocumentTextRange> documentLocationIgnoringFloatersAtPoint(pf::Point point) const override
    {
        asked = point;
        return nullptr;
    }
    void renderInRectContextRenderOptionsRenderingDelegate(pf::Rect rect, pf::GraphicsContext* context,
                                                           uint32_t options, VXRenderingDelegate*) override
    {
        ++drawings;
        lastOptions = options;
        context->setFillColor(1, 0, 0, 1);
        context->fillRect(rect);
    }
    pf::Size size_;
    mutable pf::Point asked{};
    int drawings = 0;
    uint32_t lastOptions = 0;
};

// An A4 page with a 72-point margin that makes a new red page each time.
struct A4Plan : VXPlannedPage {
    uint64_t logicalOffset() const override { return 0; }
    uint64_t logicalLength() const override { return 0; }
    QString pageNumberString() const override { return "1"; }
    void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(VXXRefMap*, VXLineNumberingState*,
                                                                                        VXCitationMap*,
                                                                                        VXStoryPointMap*) override
    {
    }
    double generateHooterUnadjustedHeight(bool, VXTextVariableProvider*, VXLayoutProcessOwner*, uint64_t,
                                          VXAutotitleMap*) override
    {
        return 0;
    }
    pf::Rect pageBounds() const override { return makeRect(0, 0, 595, 842); }
    pf::Rect contentBounds() const override { return makeRect(72, 72, 451, 698); }
    bool isOddPage() const override { return true; }
    pf::Ref<VXRenderedPage> makeRenderedPage(VXTarsinDocumentModel*) const override
    {
        ++made;
        last = pf::make<RedPage>(pf::Size{595, 842});
        return last;
    }
    mutable int made = 0;
    mutable pf::Ref<RedPage> last;
};

struct GreyOwner : VXPageViewOwner {
    VXTarsinDocumentModel* documentModel() override { return nullptr; }
    VXFColor screenBackgroundColor() override { return VXFColorMakeSRGB8Bit(0, 0, 255, 255); }
};

uint32_t pagePixel(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)
                                             + (h - 1 - yUp) * cairo_image_surface_get_stride(surface))[x];
}

} // namespace

TEST(PageView, MeasurementsOfThePageAndThePane)
{
    const pf::Size a4{595, 842};
    const pf::Rect content = makeRect(72, 72, 451, 698);
    // Outside compact view, without the pane, the page is as wide as the view.
    VXPageViewMeasurements plain = VXPageView::measurementsForViewSize({297, 421}, a4, content, false, true, false);
    EXPECT_EQ(plain.visiblePageRect.size.width, 297);
    EXPECT_DOUBLE_EQ(plain.pageScale, 297.0 / 595);
    EXPECT_DOUBLE_EQ(pf::maxY(plain.visiblePageRect), 421);   // aligned to the top
    EXPECT_EQ(rectText(plain.wholePageRect), rectText(plain.visiblePageRect));
    EXPECT_EQ(rectText(plain.annotationsPaneRect), rectText(pf::ZeroRect));

    // Compact view with the pane: pane, 20 points of strip, content flush right.
    VXPageViewMeasurements compact = VXPageView::measurementsForViewSize({639, 698}, a4, content, true, false, true);
    EXPECT_EQ(compact.pageScale, 1);
    EXPECT_EQ(rectText(compact.visiblePageRect), rectText(makeRect(188, 0, 451, 698)));
    EXPECT_EQ(rectText(compact.annotationsPaneRect), rectText(makeRect(0, 0, 168, 698)));
    EXPECT_EQ(compact.annotationsPaneScale, 1);
    EXPECT_EQ(compact.annotationsPanePageOffset, 72);
    EXPECT_EQ(rectText(compact.wholePageRect), rectText(makeRect(116, -72, 595, 842)));

    // Compact with the marks strip only: the strip at the left of the content.
    VXPageViewMeasurements strip = VXPageView::measurementsForViewSize({471, 698}, a4, content, false, true, true);
    EXPECT_EQ(strip.visiblePageRect.origin.x, 20);
}

TEST(PageView, KeepsItsRenderingUntilThePageOrTheMarksChange)
{
    uitest::application();
    auto plan = pf::make<A4Plan>();
    GreyOwner owner;
    VXPageView view(plan, &owner);
    EXPECT_EQ(rectText(view.frame()), rectText(makeRect(0, 0, 595, 842)));
    EXPECT_FALSE(view.hasRendering());
    ASSERT_TRUE(view.documentPageRendering());
    view.documentPageRendering();
    EXPECT_EQ(plan->made, 1);
    view.setAnnotationsPaneVisible(true);   // the rendering stays
    view.documentPageRendering();
    EXPECT_EQ(plan->made, 1);
    view.setRevisionMarksVisible(true);
    EXPECT_FALSE(view.hasRendering());
    view.documentPageRendering();
    EXPECT_EQ(plan->made, 2);
    view.setPagePlan(plan);
    EXPECT_FALSE(view.hasRendering());
}

TEST(PageView, DrawsThePageScaledToItsTopWithGuidesAndExtraDrawers)
{
    uitest::application();
    pf::ui::Appearance::setDarkOverride(false);
    auto plan = pf::make<A4Plan>();
    GreyOwner owner;
    VXPageView view(plan, &owner);
    view.setFrame(makeRect(0, 0, 297, 500));
    // A vertical guide at x = 300 of the page, over its whole height.
    view.setTrackingGuides(
        {VXTrackingGuideLocation::trackingGuideLocationWithPositionLimitVertical(300, VXFloatRangeMake(0, 842), true)});
    struct Corner : VXExtraDrawingHandler {
        void extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext* c, bool) override
        {
            c->setFillColor(0, 1, 0, 1);
            c->fillRect(makeRect(0, 0, 4, 4));
        }
    } corner;
    view.setExtraDrawingHandler(&corner);
    Corner stranger;
    view.removeExtraDrwingHandler(&stranger);   // never registered: the list stays
    auto image = view.drawIntoImage();
    const double scale = 297.0 / 595;
    const int pageBottom = int(std::ceil(500 - 842 * scale));
    EXPECT_EQ(pagePixel(*image, 10, 490), 0xFFFF0000u);              // the page, at the top
    EXPECT_EQ(pagePixel(*image, 10, pageBottom - 3), 0xFF0000FFu);   // the owner's screen colour below it
    EXPECT_EQ(pagePixel(*image, 1, 1), 0xFF00FF00u);                 // the extra drawer, last
    // The guide, half a pixel wide here, tints its column magenta; the page
    // beside it stays red.
    const int guideX = int(300 * scale);
    EXPECT_GT(pagePixel(*image, guideX, 300) & 0xFF, 0x40u);
    EXPECT_EQ(pagePixel(*image, guideX + 5, 300), 0xFFFF0000u);
    EXPECT_EQ(pagePixel(*image, guideX - 5, 300), 0xFFFF0000u);
    EXPECT_EQ(plan->last->lastOptions, VXPageView::BaseRenderOptions | 0x100u);

    // A point of the page view's top left is the page's top left, counted
    // upwards from the page's bottom as rendered pages count.
    view.documentLocationAtPoint({0, 499.9});
    EXPECT_NEAR(plan->last->asked.y, 842, 0.5);
    pf::ui::Appearance::clearOverride();
}
