/*
 * Embeds a plain view in a VXTarsinFieldFrameView and checks the geometry and the drawn pixels as
 * the popup and auxiliary buttons are switched on and off. Each test starts from an Embedded,
 * which builds the container, the field and the frame in that order. The layout depends on the
 * interface direction, which is global state, so the tests that change it save the old value first
 * and put it back at the end.
 */
#include "controls/views/VXTarsinFieldFrameView.h"

#include "pf/ui/Appearance.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// Red, green, blue and alpha of a drawn pixel (y from the bottom).
std::array<int, 4> fieldPixel(pf::GraphicsContext& image, int x, int yUp)
{
    // Cairo stores rows from the top, so yUp is flipped: in an image 24 high, yUp 23 reads row 0.
    // The flush comes first because pending drawing may not yet be in the pixel memory. The bytes
    // lie as blue, green, red, alpha, hence the order 2, 1, 0, 3.
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    const uint8_t* p = cairo_image_surface_get_data(surface) + (h - 1 - yUp) * cairo_image_surface_get_stride(surface) + x * 4;
    return {p[2], p[1], p[0], p[3]};
}

// A field of 200 × 24 at (10, 10) in a container, embedded.
struct Embedded {
    // The comma operator makes sure the application exists before the container view is
    // constructed.
    Embedded() : container((uitest::application(), makeRect(0, 0, 300, 60)))
    {
        // The container takes over the field through the unique_ptr; the struct keeps only a plain
        // pointer to it.
        field = container.addSubview(std::make_unique<pf::ui::View>(makeRect(10, 10, 200, 24)));
        frame = VXTarsinFieldFrameView::frameViewByEmbeddingContentView(field);
    }
    pf::ui::View container;
    pf::ui::View* field = nullptr;
    VXTarsinFieldFrameView* frame = nullptr;
};

} // namespace

TEST(TarsinFieldFrameView, TakesTheFieldsPlaceAndHoldsItInAScrollView)
{
    Embedded e;
    ASSERT_TRUE(e.frame);
    EXPECT_EQ(e.frame->superview(), &e.container);
    EXPECT_EQ(e.frame->frame().origin.x, 10);
    EXPECT_EQ(e.frame->frame().size.width, 200);
    EXPECT_EQ(e.frame->scrollView()->documentView(), e.field);
    EXPECT_EQ(e.container.subviews().size(), 1u) << "the field stayed beside its frame";
    // A view without a superview has no place for a frame to take, so embedding gives null.
    pf::ui::View lone(makeRect(0, 0, 10, 10));
    EXPECT_EQ(VXTarsinFieldFrameView::frameViewByEmbeddingContentView(&lone), nullptr);
}

TEST(TarsinFieldFrameView, ButtonsTakeTheirEdgesAndGiveThemBack)
{
    struct Case {
        bool rtl;
        bool popup, aux;
        double scrollX, scrollWidth, leading, trailing;
    };
    // The frame is 200 wide with a rim of 1 on each side, which leaves 198 for the text. The popup
    // takes 17 of that, its 16 and a gap of 1, giving 181; the auxiliary button takes 25, giving
    // 173; both together give 156. From right to left the auxiliary button is at the left, so the
    // text starts at 1 + 25 = 26.
    const Case cases[] = {
        {false, false, false, 1, 198, 0, 0},
        {false, true, false, 18, 181, 16, 0},
        {false, false, true, 1, 173, 0, 25},
        {false, true, true, 18, 156, 16, 25},
        // Right to left the popup leads at the right.
        {true, true, false, 1, 181, 16, 0},
        {true, true, true, 26, 156, 16, 25},
    };
    const bool was = pf::ui::Appearance::interfaceIsRTL();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rtl ? "rtl" : "ltr") << " popup " << c.popup << " aux " << c.aux);
        pf::ui::Appearance::setInterfaceIsRTL(c.rtl);
        Embedded e;
        e.frame->setHasPopupButton(c.popup);
        e.frame->setHasAuxiliaryButton(c.aux);
        const pf::Rect scroll = e.frame->scrollView()->frame();
        EXPECT_EQ(scroll.origin.x, c.scrollX);
        EXPECT_EQ(scroll.size.width, c.scrollWidth);
        EXPECT_EQ(scroll.origin.y, 1);
        EXPECT_EQ(scroll.size.height, 22);
        EXPECT_EQ(e.frame->leadingAuxWidth(), c.leading);
        EXPECT_EQ(e.frame->trailingAuxWidth(), c.trailing);
        if (c.popup) {
            // From right to left the text ends at 182 in both popup cases (1 + 181 and 26 + 156),
            // and the popup follows after the gap of 1.
            EXPECT_EQ(e.frame->popupButton()->frame().origin.x, c.rtl ? 183 : 1);
        }
        // Switched off again, the text has its edges back.
        e.frame->setHasPopupButton(false);
        e.frame->setHasAuxiliaryButton(false);
        EXPECT_EQ(e.frame->scrollView()->frame().origin.x, 1);
        EXPECT_EQ(e.frame->scrollView()->frame().size.width, 198);
        EXPECT_EQ(e.frame->leadingAuxWidth(), 0);
        EXPECT_FALSE(e.frame->popupButton());
        // Only the scroll view may remain; a button that was merely hidden would still count here.
        EXPECT_EQ(e.frame->subviews().size(), 1u);
    }
    pf::ui::Appearance::setInterfaceIsRTL(was);
}

TEST(TarsinFieldFrameView, RoundsTheTrailingCornersOnlyBesideTheAuxiliaryButtonAndDrawsItsSeparator)
{
    const bool was = pf::ui::Appearance::interfaceIsRTL();
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "rtl" : "ltr");
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        Embedded e;
        e.frame->setHasPopupButton(true);
        auto plain = e.frame->drawIntoImage();
        e.frame->setHasAuxiliaryButton(true);
        auto rounded = e.frame->drawIntoImage();
        // Columns 0 and 199 are the outermost of the 200 wide frame, and row 23 is its top row.
        const int trailingCorner = rtl ? 0 : 199, leadingCorner = rtl ? 199 : 0;
        EXPECT_EQ(fieldPixel(*plain, trailingCorner, 23)[3], 255) << "a square corner was cut";
        EXPECT_EQ(fieldPixel(*rounded, trailingCorner, 23)[3], 0) << "the trailing corner is not rounded";
        EXPECT_EQ(fieldPixel(*rounded, leadingCorner, 23)[3], 255) << "the leading corner was rounded";
        // The separators: the leading one 16.5 from the leading edge, the
        // trailing one 25.5 from the trailing edge, in the rim's colour.
        const int leadingLine = rtl ? 200 - 17 : 16, trailingLine = rtl ? 25 : 200 - 26;
        // Column 100 is far from both separators, so it gives the plain background to compare
        // with.
        const auto ground = fieldPixel(*rounded, 100, 12);
        EXPECT_NE(fieldPixel(*rounded, leadingLine, 12), ground);
        EXPECT_NE(fieldPixel(*rounded, trailingLine, 12), ground);
        // Two columns from the trailing line towards the middle, 172 or 27, the background must be
        // back, so the line is thin and not the edge of a filled area.
        EXPECT_EQ(fieldPixel(*rounded, trailingLine - (rtl ? -2 : 2), 12), ground);
    }
    pf::ui::Appearance::setInterfaceIsRTL(was);
}
