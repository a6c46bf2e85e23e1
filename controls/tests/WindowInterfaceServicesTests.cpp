/*
 * Checks that an interface image found by name draws into whichever view is drawing at the moment,
 * and that the services follow the appearance override. A small view draws the image without
 * passing on its context, and the test reads the alpha of the rendered pixels to see where the
 * image landed and how strongly.
 */
#include "controls/services/VXWindowInterfaceServices.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/View.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

// A view that draws one interface image through the services, naming no
// context, as the foundation's callers do.
struct ImageDrawingView : pf::ui::View {
    using View::View;
    void drawRect(pf::GraphicsContext&, const pf::Rect&) override
    {
        // The context parameter goes unused because the image has to find the current one itself.
        if (image)
            image->drawInRectFromRectAlpha(destination, source, alpha);
    }
    pf::Ref<VXInterfaceImage> image;
    pf::Rect destination, source;
    double alpha = 1;
};

int servicesAlphaAt(pf::GraphicsContext& image, int x, int yUp)
{
    // Cairo may hold drawing back, so the surface is flushed before its bytes are read. Rows are
    // stored from the top: in a 32 high image yUp 0 is row 31. Offset 3 is the alpha byte of a
    // little-endian ARGB pixel.
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    return cairo_image_surface_get_data(surface)[(h - 1 - yUp) * cairo_image_surface_get_stride(surface) + x * 4 + 3];
}

} // namespace

TEST(WindowInterfaceServices, NamedImagesDrawIntoTheViewDrawingNow)
{
    uitest::application();
    VXWindowInterfaceServices services;
    EXPECT_FALSE(services.imageNamed("no such image"));
    pf::Ref<VXInterfaceImage> image = services.imageNamed("icon_16_cogwheel");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size().width, 16);

    ImageDrawingView view(pf::makeRect(0, 0, 64, 32));
    view.image = image;
    // The image's left half, twice as large, into the view's left 16 × 32.
    view.destination = pf::makeRect(0, 0, 16, 32);
    view.source = pf::makeRect(0, 0, 8, 16);
    auto drawn = view.drawIntoImage();
    int inside = 0, outside = 0;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 32; ++y)
            (x < 16 ? inside : outside) += servicesAlphaAt(*drawn, x, y) > 0;
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);

    view.alpha = 0.5;
    auto half = view.drawIntoImage();
    int fullest = 0;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 32; ++y)
            fullest = std::max(fullest, servicesAlphaAt(*half, x, y));
    // Half of 255 is about 128, reached where the icon is opaque.
    EXPECT_NEAR(fullest, 128, 3);

    // Outside drawing there is no context to draw into: nothing happens.
    EXPECT_EQ(pf::ui::View::currentDrawingContext(), nullptr);
    image->drawInRectFromRectAlpha(pf::makeRect(0, 0, 10, 10), pf::makeRect(0, 0, 10, 10), 1);

    pf::ui::Appearance::setDarkOverride(true);
    EXPECT_TRUE(services.applicationAppearanceIsDark());
    pf::ui::Appearance::setDarkOverride(false);
    EXPECT_FALSE(services.drawingAppearanceIsDark());
    // The override is static state, so it is cleared for the tests that follow.
    pf::ui::Appearance::clearOverride();
}
