// The tab well on Qt's offscreen platform: where its six slots stand, which
// slot a point hits, what each slot stands for, and how it is drawn.

#include "window/controls/VXTabWell.h"

#include "attributes/enums/VXParagraphEnums.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using pf::makeRect;

TEST(TabWell, SlotsMapToTheirTypesAndDragStringsAndAnythingElseToRegular)
{
    struct Case {
        int32_t slot;
        int32_t type;
        const char* dragString;
    };
    for (const Case& c : {Case{1, 0, "VXComboTabDrag"}, Case{2, 3, "VXStrongTabDrag"}, Case{3, 2, "VXRegularTabDrag"},
                          Case{4, 5, "VXCenterTabDrag"}, Case{5, 4, "VXOppositeTabDrag"},
                          Case{6, 6, "VXDecimalTabDrag"}, Case{0, 2, ""}, Case{7, 2, ""}, Case{-1, 2, ""}}) {
        EXPECT_EQ(VXTabWell::tabTypeForTabWellTabType(c.slot), c.type) << c.slot;
        EXPECT_EQ(VXTabWell::pasteboardStringForSlot(c.slot), QString::fromLatin1(c.dragString)) << c.slot;
        if (*c.dragString)
            EXPECT_EQ(VXTabWell::tabTypeForPasteboardString(QString::fromLatin1(c.dragString)), c.type);
    }
    for (const char* foreign : {"", "VXRegularTab", "vxregulartabdrag", "VXRegularTabDrag "})
        EXPECT_EQ(VXTabWell::tabTypeForPasteboardString(QString::fromLatin1(foreign)), -1) << foreign;
}

TEST(TabWell, SlotPointsShareTheActiveBoundsAndTheSingleStopsStandTwoPointsRight)
{
    uitest::application();
    VXTabWell well;
    EXPECT_EQ(well.frame(), makeRect(0, 0, 68, 22));
    EXPECT_EQ(well.activeBounds(), makeRect(7, 4, 53, 15));
    const double segment = 53.0 / 6;
    for (int32_t slot = 1; slot <= 6; ++slot) {
        const pf::Point at = well.getTabPosition(slot);
        EXPECT_DOUBLE_EQ(at.x, 7 + (slot - 1) * segment + segment / 2 + (slot > 1 ? 2 : 0)) << slot;
        EXPECT_DOUBLE_EQ(at.y, 5) << slot;
    }
    for (int32_t slot : {0, 7, -3})
        EXPECT_EQ(well.getTabPosition(slot), (pf::Point{0, 0})) << slot;
    // A wider well spreads the slots; the active band keeps its height.
    well.setFrame(makeRect(10, 10, 128, 30));
    EXPECT_EQ(well.activeBounds(), makeRect(7, 4, 113, 15));
    EXPECT_DOUBLE_EQ(well.getTabPosition(6).x, 7 + 5 * (113.0 / 6) + 113.0 / 12 + 2);
}

TEST(TabWell, AHitIsTheSlotNearestInXInsideTheActiveBoundsOnly)
{
    uitest::application();
    // 48 points of slots: segments of 8, markers at whole points.
    VXTabWell well(makeRect(0, 0, 63, 22));
    ASSERT_EQ(well.getTabPosition(2).x, 21);
    const double x1 = well.getTabPosition(1).x, x2 = well.getTabPosition(2).x, x6 = well.getTabPosition(6).x;
    struct Case {
        pf::Point point;
        int32_t slot;
    };
    for (const Case& c : {
             Case{{x1, 10}, 1},
             Case{{x2, 10}, 2},
             Case{{well.getTabPosition(4).x + 1, 5}, 4},
             Case{{x6, 19}, 6},
             // The first of two equally near slots wins.
             Case{{(x1 + x2) / 2, 10}, 1},
             Case{{(x1 + x2) / 2 + 0.01, 10}, 2},
             // The ends of the active band belong to the outer slots.
             Case{{7, 4}, 1},
             Case{{55, 19}, 6},
             // Outside it: nothing, though the well's box is there.
             Case{{6.9, 10}, 0},
             Case{{55.1, 10}, 0},
             Case{{x2, 3.9}, 0},
             Case{{x2, 19.1}, 0},
             Case{{-5, -5}, 0},
         })
        EXPECT_EQ(well.hitTestTabWell(c.point), c.slot) << c.point.x << "," << c.point.y;
}

TEST(TabWell, EachSlotsTipNamesItsTypeOverSevenPointsAroundItsMarker)
{
    uitest::application();
    VXTabWell well;
    for (int32_t slot = 1; slot <= 6; ++slot) {
        const pf::Point at = well.getTabPosition(slot);
        const QString name =
            VXTabType::tabTypeWithValue(VXTabWell::tabTypeForTabWellTabType(slot))->stringDescription();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_EQ(well.toolTipForPoint({at.x - 3, 10}), name) << slot;
        EXPECT_EQ(well.toolTipForPoint({at.x + 4, 10}), name) << slot;
    }
    // Between two tips, and above the band, there is none.
    const double gap = (well.getTabPosition(3).x + well.getTabPosition(4).x) / 2;
    EXPECT_TRUE(well.toolTipForPoint({gap, 10}).isEmpty());
    EXPECT_TRUE(well.toolTipForPoint({well.getTabPosition(3).x, 20}).isEmpty());
}

struct RecordingDelegate : VXTabWellDelegate {
    void populateRulerWithTabOfType(int32_t typeValue) override { asked.push_back(typeValue); }
    std::vector<int32_t> asked;
};

pf::ui::MouseEvent doubleClickAt(pf::Point point)
{
    pf::ui::MouseEvent event;
    event.location = point;
    event.clickCount = 2;
    return event;
}

TEST(TabWell, ADoubleClickAsksTheDelegateToPopulateWithTheSlotsTypeOrRegularOutsideTheSlots)
{
    uitest::application();
    VXTabWell well;
    RecordingDelegate delegate;
    well.setDelegate(&delegate);
    well.mouseDown(doubleClickAt(well.getTabPosition(4)));
    well.mouseDown(doubleClickAt(well.getTabPosition(1)));
    well.mouseDown(doubleClickAt({2, 2}));
    EXPECT_EQ(delegate.asked, (std::vector<int32_t>{5, 0, 2}));
    // The selected type is the click's business, not the double click's.
    EXPECT_EQ(well.selectedTabType(), 2);
    // A disabled well does nothing.
    well.setEnabled(false);
    well.mouseDown(doubleClickAt(well.getTabPosition(6)));
    EXPECT_EQ(delegate.asked.size(), 3u);
}

// The darkness (255 − gray, weighted by coverage) summed over the pixels of
// a column band of an image drawn from the view.
class Ink {
public:
    explicit Ink(const pf::ui::View& view) : image_(view.drawIntoImage(1))
    {
        surface_ = cairo_get_target(image_->cairoContext());
        cairo_surface_flush(surface_);
    }
    double around(double x, int halfWidth = 4) const
    {
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        const int width = cairo_image_surface_get_width(surface_);
        const int height = cairo_image_surface_get_height(surface_);
        double sum = 0;
        // Rows inside the box's border, columns of the slot.
        for (int y = 2; y < height - 2; ++y) {
            for (int col = int(std::round(x)) - halfWidth; col <= int(std::round(x)) + halfWidth; ++col) {
                if (col < 0 || col >= width)
                    continue;
                const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * col);
                const double alpha = double(pixel >> 24) / 255;
                const double green = double((pixel >> 8) & 0xFF);
                // Over white: premultiplied colour plus the white left.
                sum += 255 - (green + 255 * (1 - alpha));
            }
        }
        return sum;
    }

private:
    std::unique_ptr<pf::GraphicsContext> image_;
    cairo_surface_t* surface_ = nullptr;
};

TEST(TabWell, TheSelectedSlotIsDrawnHeavierAndADisabledWellAtHalfStrength)
{
    uitest::application();
    VXTabWell well;
    well.setSelectedTabType(5);
    const Ink centre(well);
    well.setSelectedTabType(2);
    const Ink regular(well);
    const double x3 = well.getTabPosition(3).x, x4 = well.getTabPosition(4).x;
    EXPECT_GT(regular.around(x3), centre.around(x3) * 1.15) << "regular highlighted";
    EXPECT_GT(centre.around(x4), regular.around(x4) * 1.15) << "centre highlighted";
    // The others do not change with the selection.
    EXPECT_NEAR(regular.around(well.getTabPosition(6).x), centre.around(well.getTabPosition(6).x), 1);

    // A combo half selects the combo slot.
    well.setSelectedTabType(1);
    const Ink combo(well);
    // The pair shares its band with its unchanged connecting line.
    EXPECT_GT(combo.around(well.getTabPosition(1).x, 6), regular.around(well.getTabPosition(1).x, 6) * 1.05);
    EXPECT_LT(combo.around(x3), regular.around(x3));

    // Disabled: every marker at half strength (the box behind dims too).
    well.setSelectedTabType(2);
    well.setEnabled(false);
    const Ink dimmed(well);
    for (int32_t slot = 1; slot <= 6; ++slot) {
        const double x = well.getTabPosition(slot).x;
        EXPECT_LT(dimmed.around(x), regular.around(x) * 0.75) << slot;
        EXPECT_GT(dimmed.around(x), 0) << slot;
    }
}

TEST(TabWell, RightToLeftSwapsTheRegularAndReversePicturesButNotTheirTypes)
{
    uitest::application();
    VXTabWell well;
    const double x3 = well.getTabPosition(3).x, x5 = well.getTabPosition(5).x;
    // The foot of the regular stop points right: more ink right of its stem.
    const Ink ltr(well);
    well.setIsRTL(true);
    const Ink rtl(well);
    EXPECT_GT(ltr.around(x3 + 3, 2), ltr.around(x3 - 3, 2));
    EXPECT_GT(rtl.around(x3 - 3, 2), rtl.around(x3 + 3, 2));
    EXPECT_GT(ltr.around(x5 - 3, 2), ltr.around(x5 + 3, 2));
    EXPECT_GT(rtl.around(x5 + 3, 2), rtl.around(x5 - 3, 2));
    EXPECT_EQ(VXTabWell::tabTypeForTabWellTabType(3), 2);
    EXPECT_EQ(VXTabWell::tabTypeForTabWellTabType(5), 4);
    // Drag pictures: a combo pair 10 wide, single stops 5; none elsewhere.
    EXPECT_FALSE(well.getTabImage(0, false));
    EXPECT_FALSE(well.getTabImage(7, false));
    ASSERT_TRUE(well.getTabImage(1, false));
    EXPECT_EQ(cairo_image_surface_get_width(cairo_get_target(well.getTabImage(1, false)->cairoContext())), 10);
    EXPECT_EQ(cairo_image_surface_get_width(cairo_get_target(well.getTabImage(3, true)->cairoContext())), 5);
}

} // namespace
