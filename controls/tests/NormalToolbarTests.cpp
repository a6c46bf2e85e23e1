#include "controls/buttons/VXNormalToolbar.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

namespace {

// A view 40 × 32 in the regular mode and 28 × 24 in the small one.
struct ToolbarSizingView : pf::ui::View, VXNormalToolbarItemView {
    ToolbarSizingView() : View(pf::makeRect(0, 0, 10, 10)) {}
    pf::Size sizeForSizeMode(VXToolbarSizeMode mode) const override
    {
        return mode == VXToolbarSizeMode::Small ? pf::Size{28, 24} : pf::Size{40, 32};
    }
};

} // namespace

TEST(NormalToolbar, SizingViewsFollowTheSizeModeAndOthersKeepTheirs)
{
    uitest::application();
    VXNormalToolbar toolbar(pf::makeRect(0, 0, 400, 40), "tarsin_document_toolbar");
    VXToolbarItem* sized = toolbar.appendItem(std::make_unique<VXToolbarItem>("note", std::make_unique<ToolbarSizingView>()));
    VXToolbarItem* plain = toolbar.appendItem(
        std::make_unique<VXToolbarItem>("plain", std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 50, 20))));
    toolbar.appendItem(std::make_unique<VXToolbarItem>("note", std::make_unique<ToolbarSizingView>()));
    EXPECT_EQ(toolbar.toolbarItemWithIdentifier("note"), sized);   // the first of that identifier
    EXPECT_EQ(toolbar.toolbarItemWithIdentifier("plain"), plain);
    EXPECT_EQ(toolbar.toolbarItemWithIdentifier("missing"), nullptr);

    struct Case {
        VXToolbarSizeMode mode;
        pf::Size size;
    };
    for (const Case& c : {Case{VXToolbarSizeMode::Small, {28, 24}}, Case{VXToolbarSizeMode::Regular, {40, 32}}}) {
        toolbar.setSizeMode(c.mode);
        EXPECT_EQ(sized->view()->frame().size.width, c.size.width);
        EXPECT_EQ(sized->view()->frame().size.height, c.size.height);
        EXPECT_EQ(toolbar.minSizeOfItem(sized).width, c.size.width);
        EXPECT_EQ(toolbar.maxSizeOfItem(sized).height, c.size.height);
        EXPECT_EQ(plain->view()->frame().size.width, 50);
        EXPECT_EQ(toolbar.minSizeOfItem(plain).width, 0);
        // In a row from the leading edge, each after the one before.
        EXPECT_EQ(plain->view()->frame().origin.x, VXNormalToolbar::kItemSpacing * 2 + c.size.width);
    }
}
