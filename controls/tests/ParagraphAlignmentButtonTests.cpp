// The paragraph alignment control: its segments in both directions, the
// pictures' lines, a press that applies only on release over the segment
// pressed, and the dimmed drawing in a background window.
#include "controls/buttons/VXParagraphAlignmentButton.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// The surface must be an image with 32-bit pixels and the point must lie inside it. The flush
// comes first so that pending drawing is in memory. The stride counts bytes and may exceed four
// times the width, so the row is found in bytes before the cast to pixels. Callers read the alpha
// from the top eight bits.
uint32_t alignmentPixel(pf::GraphicsContext& image, int x, int yDown)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + yDown * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// Presses at a point, moves through the others and releases at the last,
// in the widget's coordinates (y downwards).
void alignmentPress(QWidget* widget, QPoint at, std::vector<QPoint> moves)
{
    // Steps are queued before the press, because a tracked press does not return until the release
    // and nothing after it could send one. The list must not be empty: its last point is the
    // release, those before it are moves. Three points give moves at 60 and 120 ms and the release
    // at 180.
    int delay = 60;
    for (size_t i = 0; i + 1 < moves.size(); ++i) {
        QTimer::singleShot(delay, widget, [widget, p = moves[i]] { QTest::mouseMove(widget, p); });
        delay += 60;
    }
    QTimer::singleShot(delay, widget,
                       [widget, p = moves.back()] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, p); });
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    // A press that is not tracked returns at once: its steps are handed out
    // here, not in the next press.
    uitest::settle(delay / 1000.0 + 0.05);
}

} // namespace

TEST(ParagraphAlignmentButton, SegmentsAndHitsInBothDirections)
{
    uitest::application();
    VXParagraphAlignmentButton button(makeRect(5, 5, 10, 10));
    button.sizeToFit();
    // Fitting changes the size and keeps the origin. The width is the sum of the segments: 28 + 25
    // + 25 + 27 = 105.
    EXPECT_EQ(button.frame(), makeRect(5, 5, 105, 22));
    struct Case {
        double x, y;
        int32_t ltr, rtl;
    };
    // Points are in the button's own coordinates. A segment includes its left edge and excludes
    // its right: 27.9 is in the first, 28 in the second. Right to left mirrors the result, 3 minus
    // the left-to-right value, and a point outside gives -1 in both directions.
    const Case cases[] = {
        {0, 10, 0, 3},   {27.9, 10, 0, 3}, {28, 10, 1, 2}, {52.9, 1, 1, 2}, {53, 21.9, 2, 1},
        {78, 10, 3, 0},  {104.9, 10, 3, 0}, {105, 10, -1, -1}, {-0.1, 10, -1, -1}, {50, 22, -1, -1}, {50, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        button.setParagraphDirection(0);
        EXPECT_EQ(button.hitTestAlignment({c.x, c.y}), c.ltr);
        button.setParagraphDirection(1);
        EXPECT_EQ(button.hitTestAlignment({c.x, c.y}), c.rtl);
    }
    // The loop leaves the direction at right to left, yet entry 0 is the leftmost rectangle: the
    // entries go by place, not by alignment.
    EXPECT_EQ(button.layoutInfo()[0].rect, makeRect(0, 0, 28, 22));
    EXPECT_EQ(button.layoutInfo()[3].rect, makeRect(78, 0, 27, 22));
    EXPECT_TRUE(button.acceptsFirstMouse());
}

TEST(ParagraphAlignmentButton, PictureLinesSitAtTheirSideForEachDirection)
{
    const pf::Rect segment = makeRect(28, 0, 25, 22);   // mid x 40.5: the picture spans 32 to 49
    struct Case {
        int32_t alignment;
        bool rtl;
        double xs[4];
    };
    // Alignment 2 mirrors like 0: right to left it is flush left, all lines at 32. Centred lines
    // do not depend on the direction. Justified lines fill the width, apart from the last, which
    // starts at 39 for right to left because it sits at the right side.
    const Case cases[] = {
        {0, false, {32, 32, 32, 32}},
        {0, true, {32, 37, 32, 39}},   // start flush right for right to left
        {1, false, {32.5, 34.5, 33.5, 35.5}},
        {1, true, {32.5, 34.5, 33.5, 35.5}},
        {2, false, {33, 38, 36, 40}},
        {2, true, {32, 32, 32, 32}},
        {3, false, {32, 32, 32, 32}},
        {3, true, {32, 32, 32, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignment << (c.rtl ? " rtl" : " ltr"));
        const auto lines = VXParagraphAlignmentButton::pictureLinesForAlignmentInRectRtl(c.alignment, segment, c.rtl);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(lines[i].origin.x, c.xs[i]) << "line " << i;
            EXPECT_EQ(lines[i].size.height, 1);
        }
        // 7, 10, 13 and 16 points below the top.
        EXPECT_EQ(pf::maxY(lines[0]), 22 - 7);
        // The y axis points up, so lines run from the top down with falling values: the first has
        // its top at 15, the last at 6.
        EXPECT_EQ(pf::maxY(lines[3]), 22 - 16);
    }
}

TEST(ParagraphAlignmentButton, APressAppliesOnReleaseOverTheSegmentPressed)
{
    uitest::application();
    pf::ui::Window window(makeRect(100, 100, 200, 60), pf::ui::Window::Titled);
    auto* button = static_cast<VXParagraphAlignmentButton*>(
        window.contentView()->addSubview(std::make_unique<VXParagraphAlignmentButton>(makeRect(10, 10, 105, 22))));
    window.makeKeyAndShow();
    uitest::settle();
    std::vector<int32_t> sent;
    // The callback reads the alignment from the button, so the new value must be stored before the
    // action is sent.
    button->setAction([&sent](VXParagraphAlignmentButton& b) { sent.push_back(b.paragraphAlignment()); });
    QWidget* w = button->nativeWidget();
    struct Case {
        const char* what;
        QPoint at;
        std::vector<QPoint> moves;
        int32_t direction;
        std::vector<int32_t> sent;
    };
    // The cases share one button, so each starts from the alignment the last one left. The first
    // click sets 1, and the second on the same segment sends nothing. A drag from 3 released at x
    // 60, over alignment 2, changes nothing; coming back to 90 before the release sends 3. Right
    // to left, x 5 is then alignment 3 again, and x 100 is 0.
    const Case cases[] = {
        {"click center", {40, 11}, {{40, 11}}, 0, {1}},
        {"click the current one", {40, 11}, {{40, 11}}, 0, {}},
        {"drag to another and release", {90, 11}, {{60, 11}, {60, 11}}, 0, {}},
        {"drag off and back", {90, 11}, {{60, 11}, {90, 11}, {90, 11}}, 0, {3}},
        {"outside every segment", {110, 11}, {{110, 11}}, 0, {}},
        {"right to left, leftmost", {5, 11}, {{5, 11}}, 1, {}},   // justify already
        {"right to left, rightmost", {100, 11}, {{100, 11}}, 1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        button->setParagraphDirection(c.direction);
        alignmentPress(w, c.at, c.moves);
        EXPECT_EQ(sent, c.sent);
        // Released or cancelled, a press must leave no segment highlighted.
        EXPECT_EQ(button->highlightedAlignment(), -1);
    }
    EXPECT_EQ(button->paragraphAlignment(), 0);

    button->setEnabled(false);
    sent.clear();
    // The direction is still right to left, so x 40 means alignment 2. That differs from the
    // current 0, and an enabled button would have sent it.
    alignmentPress(w, {40, 11}, {{40, 11}});
    EXPECT_TRUE(sent.empty()) << "a disabled control took a click";
}

TEST(ParagraphAlignmentButton, DrawsDimmedInABackgroundWindowAndSelectedInTheAccent)
{
    uitest::application();
    pf::ui::Window back(makeRect(100, 100, 200, 60), pf::ui::Window::Titled);
    pf::ui::Window front(makeRect(400, 100, 100, 60), pf::ui::Window::Titled);
    auto* button = static_cast<VXParagraphAlignmentButton*>(
        back.contentView()->addSubview(std::make_unique<VXParagraphAlignmentButton>(makeRect(0, 0, 105, 22))));
    button->setParagraphAlignment(1);
    back.makeKeyAndShow();
    uitest::settle(0.1);
    // Stops the test if the window did not become the main one, since the pictures compared below
    // would then say nothing.
    ASSERT_TRUE(back.isMainWindow());
    EXPECT_FALSE(button->drawsDisabled());
    // The picture shows the state at the time of the call, so this one must be drawn before the
    // other window comes to the front.
    auto lit = button->drawIntoImage();
    front.makeKeyAndShow();
    uitest::settle(0.1);
    ASSERT_FALSE(back.isMainWindow());
    EXPECT_TRUE(button->drawsDisabled()) << "enabled, but its window is in the background";
    auto dim = button->drawIntoImage();
    // A point of the selected segment's fill away from its picture's lines.
    const uint32_t selectedLit = alignmentPixel(*lit, 30, 2), selectedDim = alignmentPixel(*dim, 30, 2);
    // Alignment 1 covers x 28 to 53, and its picture begins at 32, 7 points down, so the point
    // (30, 2) is plain fill. Its alpha is full in the main window and must fall below 0xC0, about
    // three quarters, in the background.
    EXPECT_EQ(selectedLit >> 24, 0xFFu);
    EXPECT_LT(selectedDim >> 24, 0xC0u) << "the accent is not dimmed";
    back.makeKeyAndShow();
    uitest::settle(0.1);
    // Dimming follows the window in both directions: becoming main again restores the normal
    // drawing without touching the button.
    EXPECT_FALSE(button->drawsDisabled());
}
