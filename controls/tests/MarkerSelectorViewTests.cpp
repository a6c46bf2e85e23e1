// The marker selector strip: its dots' places at every width, which dot a
// point hits, what it draws for the selected and the pressed dot in both
// appearances, the press that selects on release over the dot pressed,
// and its following the user's markers.

#include "controls/markers/VXMarkerSelectorView.h"
#include "controls/tests/MarkerControlsTestSupport.h"

#include "libraries/markers/VXMarkersManager.h"

#include "pf/NotificationCenter.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include <gtest/gtest.h>

using namespace markertest;
using pf::makeRect;

namespace {

// A window holding a strip of 200 × 30 at (20, 20): spacing 4, the strip
// from x 19, the dots from y 7.5 to 20.5 (centre 14).
struct SelectorWindow {
    // As the first member, `window` is built before the body runs, so the application has to be
    // brought up inside its own initialiser.
    SelectorWindow() : window((uitest::application(), makeRect(100, 100, 260, 80)), pf::ui::Window::Titled)
    {
        strip = static_cast<VXMarkerSelectorView*>(
            window.contentView()->addSubview(std::make_unique<VXMarkerSelectorView>(makeRect(20, 20, 200, 30))));
        // The tracked marker has to be cleared before the action is sent, so that a handler
        // already sees the strip at rest.
        strip->setAction([this](VXMarkerSelectorView& sender) {
            ++actions;
            EXPECT_EQ(&sender, strip);
            EXPECT_FALSE(sender.trackedMarker());
        });
        window.makeKeyAndShow();
        uitest::settle(0.1);
    }
    pf::ui::Window window;
    // Owned by the window's content view; it must not be used once `window` is gone.
    VXMarkerSelectorView* strip = nullptr;
    int actions = 0;
};

// The dot of a marker in the 200 × 30 strip: its centre in widget pixels
// (y down) and in image pixels (y up).
int dotCentreX(int32_t value) { return value == 0 ? 25 : 19 + 21 * value - 4 + 4 + 6; }
// Marker 1 gives 19 + 21 + 6 = 46, the middle pixel of its dot from 40 to 53. Widget row 15 of 30
// is image row 14 counted from below, the row the drawing test reads.
QPoint onDot(int32_t value) { return QPoint(dotCentreX(value), 15); }

} // namespace

// Nine dots of 13 make 117, and each step of spacing adds 16, as it stands on both sides of the
// eight gaps: 4 gives 181, 3 gives 165, 0 gives 117. The widest spacing that fits is taken, so a
// width of 180 falls to 3.
TEST(MarkerSelectorView, TheGapsNarrowWithTheWidthAndTheStripEndsAtTheRightEdge)
{
    uitest::application();
    struct Case {
        double width;
        double spacing;
        double stripWidth;
    };
    for (const Case& c : {Case{250, 4, 181}, Case{181, 4, 181}, Case{180, 3, 165}, Case{149, 2, 149},
                          Case{133, 1, 133}, Case{132, 0, 117}, Case{100, 0, 117}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(VXMarkerSelectorView::markerBitSpacingForWidth(c.width), c.spacing);
        VXMarkerSelectorView strip(makeRect(0, 0, c.width, 24));
        // The nine press rectangles tile the strip, "none" first.
        double x = c.width - c.stripWidth;
        for (int32_t value = 0; value <= 8; ++value) {
            const pf::Rect hit = strip.markerBitRectForMarkerType(value);
            EXPECT_DOUBLE_EQ(hit.origin.x, x) << value;
            // The press rectangles are 20 high and centred, which leaves 2 below and above in a
            // height of 24.
            EXPECT_EQ(hit.origin.y, 2);
            EXPECT_EQ(hit.size.height, 20);
            const pf::Rect dot = strip.markerBitRectForMarkerTypeExactSize(value, {13, 13});
            // "None" has no margin on its left, so its dot begins with its rectangle; the other
            // dots begin one spacing in.
            EXPECT_DOUBLE_EQ(dot.origin.x, x + (value == 0 ? 0 : c.spacing)) << value;
            // Half the view less half the dot, and one lower: 4.5 here, 7.5 in a strip 30 high.
            EXPECT_DOUBLE_EQ(dot.origin.y, 12 - 6.5 - 1);
            // The right edge found becomes the next left edge expected, so a gap or an overlap
            // between two rectangles fails at once.
            x = pf::maxX(hit);
        }
        EXPECT_DOUBLE_EQ(x, c.width);
    }

    // The worked numbers of a strip whose right edge is at 200.
    VXMarkerSelectorView strip(makeRect(0, 0, 200, 30));
    const auto span = [&](int32_t value) {
        const pf::Rect r = strip.markerBitRectForMarkerType(value);
        return std::pair{pf::minX(r), pf::maxX(r)};
    };
    // The first and last rectangles are 17 wide, a dot and one spacing; those between are 21, with
    // a spacing on both sides.
    EXPECT_EQ(span(0), (std::pair{19.0, 36.0}));
    EXPECT_EQ(span(1), (std::pair{36.0, 57.0}));
    EXPECT_EQ(span(8), (std::pair{183.0, 200.0}));
    const pf::Rect dot = strip.markerBitRectForMarkerTypeExactSize(1, {13, 13});
    EXPECT_EQ(std::pair(pf::minX(dot), pf::maxX(dot)), (std::pair{40.0, 53.0}));
}

// Left and lower edges belong to a rectangle, right and upper ones do not: x 36 is already marker
// 1, while x 200 and y 25 hit nothing. A miss gives null, which is not the same as hitting the
// "none" dot, marker 0.
TEST(MarkerSelectorView, APointHitsTheMarkerWhoseRectangleHoldsItAndNeverAny)
{
    uitest::application();
    VXMarkerSelectorView strip(makeRect(0, 0, 200, 30));
    struct Case {
        pf::Point point;
        int32_t value;   // -1: none hit
    };
    for (const Case& c : {Case{{19, 15}, 0}, Case{{35.9, 15}, 0}, Case{{36, 15}, 1}, Case{{56.9, 24.9}, 1},
                          Case{{199.9, 5}, 8}, Case{{18.9, 15}, -1}, Case{{200, 15}, -1}, Case{{100, 25}, -1},
                          Case{{100, 4.9}, -1}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        VXMarkerType* hit = strip.hitTestMarkerBit(c.point);
        if (c.value < 0)
            EXPECT_EQ(hit, nullptr);
        else
            EXPECT_EQ(hit, marker(c.value));
    }
}

TEST(MarkerSelectorView, DrawsTheUsersColoursTheSelectedCentreAndThePressedShade)
{
    uitest::application();
    TestMarkers markers;
    VXMarkerSelectorView strip(makeRect(0, 0, 200, 30));
    const int y = 14;
    // A point of a dot's ring (between its centre and its edge) and its centre.
    const auto ring = [](int32_t value) { return dotCentreX(value) - 4; };
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        pf::ui::Appearance::setDarkOverride(dark);
        // Set anew in each pass, because the pass before left marker 0 selected.
        strip.setMarker(marker(2));
        auto image = strip.drawIntoImage();
        for (int32_t value = 1; value <= 8; ++value) {
            EXPECT_EQ(rgbAt(*image, ring(value), y), testColor(value)) << value;
            // The centre of a selected coloured dot is the same dark grey in both appearances;
            // only that of "none", checked below, turns light in the dark.
            const RGB centre = value == 2 ? RGB{74, 74, 74} : testColor(value);
            EXPECT_EQ(rgbAt(*image, dotCentreX(value), y), centre) << value;
        }
        // "none" is a ring only, with nothing inside while not selected.
        EXPECT_EQ(markerPixelAt(*image, dotCentreX(0), y)[3], 0);
        // Pixel 19 is the first of the strip and lies on the left edge of the "none" ring.
        EXPECT_GT(markerPixelAt(*image, 19, y)[3], 100);
        EXPECT_EQ(markerPixelAt(*image, 10, y)[3], 0) << "drawn left of the strip";

        strip.setMarker(marker(0));
        image = strip.drawIntoImage();
        const int centre = dark ? 228 : 74;
        EXPECT_EQ(rgbAt(*image, dotCentreX(0), y), (RGB{centre, centre, centre}));
        EXPECT_EQ(rgbAt(*image, dotCentreX(2), y), testColor(2));

        // The pressed dot is shaded a fifth towards black, or white in the dark.
        strip.setTrackedMarker(marker(5));
        // Naming a tracked marker is enough to shade it; the pointer counts as on the dot until
        // setTrackingIn(false) says otherwise.
        image = strip.drawIntoImage();
        const RGB plain = testColor(5);
        const RGB shaded = rgbAt(*image, ring(5), y);
        // A fifth towards white adds 0.2 × 255 = 51: a channel of 100 becomes 80 in the light and
        // 131 in the dark. The tolerance of 1 takes up rounding.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(shaded[size_t(i)], dark ? plain[size_t(i)] * 0.8 + 51 : plain[size_t(i)] * 0.8, 1) << i;
        strip.setTrackingIn(false);
        EXPECT_EQ(rgbAt(*strip.drawIntoImage(), ring(5), y), plain) << "shaded while the pointer is off it";
        strip.setTrackedMarker(nullptr);
        strip.setTrackingIn(true);
        EXPECT_FALSE(strip.trackingIn()) << "tracking without a tracked marker";
    }
    pf::ui::Appearance::clearOverride();
}

TEST(MarkerSelectorView, ReleasingOnThePressedDotSelectsItAndSendsTheAction)
{
    SelectorWindow w;
    struct Case {
        const char* what;
        std::vector<QPoint> path;
        int32_t selected;   // -1: none
        int actions;
    };
    // The cases run on one strip, so selection and action count carry over. Releasing on the
    // selected marker sends the action again, though nothing changes. A press at x 5, left of the
    // strip, tracks nothing, and moving onto a dot afterwards does not start it. Marker 8's
    // rectangle begins at 183 and its dot at 187, so 185 is in the gap before it.
    const Case cases[] = {
        {"dragged off marker 2 and released", {onDot(2), onDot(3), QPoint(190, 2)}, -1, 0},
        {"dragged off marker 2 and back", {onDot(2), onDot(4), onDot(2), onDot(2)}, 2, 1},
        {"the selected marker again", {onDot(2), onDot(2)}, 2, 2},
        {"pressed beside the strip", {QPoint(5, 15), onDot(0), onDot(0)}, 2, 2},
        {"none", {onDot(0), onDot(0)}, 0, 3},
        {"the gap before marker 8's dot is marker 8's", {QPoint(185, 15), QPoint(185, 15)}, 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pressMoveRelease(*w.strip, c.path);
        // Until a first choice is made the strip's marker is null, which differs from marker 0,
        // the "none" dot.
        EXPECT_EQ(w.strip->marker(), c.selected < 0 ? nullptr : marker(c.selected));
        EXPECT_EQ(w.actions, c.actions);
        EXPECT_FALSE(w.strip->trackedMarker());
        EXPECT_FALSE(w.strip->trackingIn());
    }
}

TEST(MarkerSelectorView, RedrawsWhenTheUsersMarkersChange)
{
    struct CountingStrip : VXMarkerSelectorView {
        using VXMarkerSelectorView::VXMarkerSelectorView;
        void drawRect(pf::GraphicsContext& context, const pf::Rect& dirty) override
        {
            ++draws;
            VXMarkerSelectorView::drawRect(context, dirty);
        }
        int draws = 0;
    };
    TestMarkers markers;
    uitest::application();
    pf::ui::Window window(makeRect(100, 100, 260, 80), pf::ui::Window::Titled);
    auto* strip = static_cast<CountingStrip*>(
        window.contentView()->addSubview(std::make_unique<CountingStrip>(makeRect(20, 20, 200, 30))));
    window.makeKeyAndShow();
    uitest::settle(0.1);
    const int before = strip->draws;
    ASSERT_GT(before, 0);
    uitest::settle(0.1);
    // A strip that redrew by itself would make the last check pass without the notification, so it
    // is first shown to stay idle.
    EXPECT_EQ(strip->draws, before) << "it redraws with nothing changed";
    pf::NotificationCenter::defaultCenter().postNotification(VXMarkersManager::markersDidChangeNotificationName(), nullptr);
    // The redraw is looked for only after the event loop has run, not directly after the post.
    uitest::settle(0.1);
    EXPECT_GT(strip->draws, before);
}
