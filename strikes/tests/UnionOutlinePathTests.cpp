/*
 * Checks the outline drawn around a set of rectangles in two ways. Small hand-made sets are
 * compared corner by corner with the expected figures, and random sets are compared by area. For
 * the area, `filledArea` fills the path into a cairo image and sums its ink, while `unionArea`
 * marks the covered pixels without using the path at all. Corners at whole numbers make both
 * results exact, so they are compared without a tolerance.
 */
#include "strikes/outline/VXUnionOutlinePath.h"

#include "platform/testing/TestSeed.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <random>

namespace {

using Points = std::vector<pf::Point>;

TEST(UnionOutlinePath, StaircasesFollowTheirSides)
{
    struct Case {
        const char* name;
        std::vector<pf::Rect> rects;
        std::vector<Points> figures;
    };
    // Figures are compared point for point, so the starting corner, the direction and repeated
    // points all count: "stacked lines" expects {0, 10} twice in a row. Rectangles with no area
    // still give one figure, of four zero points, and not an empty path.
    const Case cases[] = {
        {"one rectangle", {{{5, 6}, {10, 20}}}, {{{5, 6}, {15, 6}, {15, 26}, {5, 26}}}},
        {"two apart", {{{0, 0}, {10, 10}}, {{20, 0}, {10, 10}}},
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{20, 0}, {30, 0}, {30, 10}, {20, 10}}}},
        {"stacked lines", {{{0, 10}, {100, 10}}, {{0, 0}, {60, 10}}},
         {{{0, 20}, {100, 20}, {100, 10}, {60, 10}, {60, 0}, {0, 0}, {0, 10}, {0, 10}, {0, 20}}}},
        {"touching at a corner", {{{0, 80}, {50, 20}}, {{50, 60}, {50, 20}}},
         {{{0, 100}, {50, 100}, {50, 80}, {100, 80}, {100, 60}, {50, 60}, {50, 80}, {0, 80}, {0, 100}}}},
        {"empty rectangles only", {{{3, 3}, {0, 5}}, {{1, 1}, {4, 0}}}, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
        // A range that starts in the middle of its first line.
        {"step up", {{{30, 10}, {70, 10}}, {{0, 0}, {60, 10}}},
         {{{30, 20}, {100, 20}, {100, 10}, {60, 10}, {60, 0}, {0, 0}, {0, 10}, {30, 10}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VXOutlinePath path = CreateUnionPathFromRectArray(c.rects);
        // A wrong number of figures must end the test here, since the loop indexes both lists by
        // the expected count.
        ASSERT_EQ(path.figures.size(), c.figures.size());
        for (size_t i = 0; i < c.figures.size(); ++i)
            EXPECT_EQ(path.figures[i], c.figures[i]) << i;
    }
}

TEST(UnionOutlinePath, TouchingCountsAsOverlap)
{
    // The first pair shares only the corner (10, 10). The second is 0.5 apart in x, and the third
    // ends at y -6 + 5 = -1, below the first rectangle.
    EXPECT_TRUE(RectsOverlap({{0, 0}, {10, 10}}, {{10, 10}, {5, 5}}));
    EXPECT_FALSE(RectsOverlap({{0, 0}, {10, 10}}, {{10.5, 0}, {5, 5}}));
    EXPECT_FALSE(RectsOverlap({{0, 0}, {10, 10}}, {{0, -6}, {5, 5}}));
}

// The ink of the path filled into an image (whole-point corners, so every
// pixel is wholly in or out), and the union's area counted pixel by pixel.
double filledArea(const VXOutlinePath& path, int size)
{
    auto image = pf::GraphicsContext::createImage(size, size);
    image->setFillColor(0, 0, 0, 1);
    path.addTo(image.get());
    image->fillPath();
    cairo_surface_t* surface = cairo_get_target(image->cairoContext());
    // Cairo may still hold drawing back, so the surface is flushed before its bytes are read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are `stride` bytes apart, which can be more than four bytes times the width, so the row
    // offset must not be worked out from `size`.
    const int stride = cairo_image_surface_get_stride(surface);
    double ink = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            ink += data[y * stride + x * 4 + 3] / 255.0;
    }
    return ink;
}

double unionArea(const std::vector<pf::Rect>& rects, int size)
{
    // A pixel is set to 1 and not counted up, so overlapping rectangles count once. The upper
    // bounds are exclusive, so an empty rectangle marks nothing. Every rectangle must lie within 0
    // to `size`, as the index is not checked.
    std::vector<char> covered(size_t(size * size), 0);
    for (const pf::Rect& r : rects) {
        for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height); ++y) {
            for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x)
                covered[size_t(y * size + x)] = 1;
        }
    }
    return double(std::count(covered.begin(), covered.end(), 1));
}

TEST(UnionOutlinePath, FilledOutlineCoversExactlyTheUnion)
{
    const uint32_t seed = testSeed(33228);
    std::mt19937 random(seed);
    constexpr int kSize = 64;
    for (int round = 0; round < 400; ++round) {
        std::vector<pf::Rect> rects;
        const int count = 1 + int(random() % 7);
        // Even rounds build rows like those of selected text, odd rounds place rectangles
        // anywhere.
        const bool textLike = round % 2 == 0;
        for (int i = 0; i < count; ++i) {
            if (textLike) {
                // Lines of a range: stacked rows with ragged ends.
                const double x = double(random() % 20);
                // Rows are 8 high and 8 apart, so neighbours touch exactly. The seventh row, `i` =
                // 6, starts at y 2, and x plus the width is at most 63, so all stay inside the
                // image.
                rects.push_back({{x, double(50 - 8 * i)}, {double(10 + random() % (kSize - 10 - int(x))), 8}});
            } else {
                const int x = int(random() % (kSize - 1));
                const int y = int(random() % (kSize - 1));
                // Width and height run from 0 up to the image's edge, so empty rectangles are
                // among the inputs: at x 60 the width is 0 to 4.
                rects.push_back({{double(x), double(y)},
                                 {double(random() % (kSize - x + 1)), double(random() % (kSize - y + 1))}});
            }
        }
        const VXOutlinePath path = CreateUnionPathFromRectArray(rects);
        // The round and the seed go into the message so that a failing set can be made again.
        ASSERT_EQ(filledArea(path, kSize), unionArea(rects, kSize)) << "round " << round << ", " << seedNote(seed);
    }
}

} // namespace
