/*
 * Checks how a toolbar sizes and places its items, and what it gives up when it has too little
 * room. Items own their views and the toolbar owns the items, so the tests keep raw pointers to
 * look at them later. In the second test widthGivingWayTo decides for a given room which labels
 * and items stay and returns the width to use, which is then set as the frame before the layout is
 * checked.
 */
#include "controls/buttons/VXNormalToolbar.h"
#include "controls/buttons/VXToolbarItemContentView.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view 40 × 32 in the regular mode and 28 × 24 in the small one.
struct ToolbarSizingView : pf::ui::View, VXNormalToolbarItemView {
    // Starts at a size that neither mode returns, so a toolbar that failed to apply the mode's
    // size would be noticed.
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
    // The toolbar takes ownership and hands back a plain pointer, which stays usable as long as
    // the item is in the toolbar.
    VXToolbarItem* sized = toolbar.appendItem(std::make_unique<VXToolbarItem>("note", std::make_unique<ToolbarSizingView>()));
    VXToolbarItem* plain = toolbar.appendItem(
        std::make_unique<VXToolbarItem>("plain", std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 50, 20))));
    // Identifiers may repeat; a lookup takes the first match in order.
    toolbar.appendItem(std::make_unique<VXToolbarItem>("note", std::make_unique<ToolbarSizingView>()));
    EXPECT_EQ(toolbar.toolbarItemWithIdentifier("note"), sized);   // the first of that identifier
    EXPECT_EQ(toolbar.toolbarItemWithIdentifier("plain"), plain);
    EXPECT_EQ(toolbar.toolbarItemWithIdentifier("missing"), nullptr);

    struct Case {
        VXToolbarSizeMode mode;
        pf::Size size;
    };
    // Small width 28 puts the plain view at two spacings plus 28, one before the sized item and
    // one after it. Regular moves it on to two spacings plus 40.
    for (const Case& c : {Case{VXToolbarSizeMode::Small, {28, 24}}, Case{VXToolbarSizeMode::Regular, {40, 32}}}) {
        toolbar.setSizeMode(c.mode);
        EXPECT_EQ(sized->view()->frame().size.width, c.size.width);
        EXPECT_EQ(sized->view()->frame().size.height, c.size.height);
        EXPECT_EQ(toolbar.minSizeOfItem(sized).width, c.size.width);
        EXPECT_EQ(toolbar.maxSizeOfItem(sized).height, c.size.height);
        EXPECT_EQ(plain->view()->frame().size.width, 50);
        // A view without sizes of its own keeps its width of 50 but reports a minimum of 0.
        EXPECT_EQ(toolbar.minSizeOfItem(plain).width, 0);
        // In a row from the leading edge, each after the one before.
        EXPECT_EQ(plain->view()->frame().origin.x, VXNormalToolbar::kItemSpacing * 2 + c.size.width);
    }
}

// Short of room, the row drops its labels first, then sends its last
// picture items to the overflow button; a view it cannot offer from a menu
// stays, and the room coming back brings everything back as chosen.
TEST(NormalToolbar, ShortOfRoomTheLabelsGoFirstThenTheLastItemsOverflow)
{
    uitest::application();
    VXNormalToolbar toolbar(pf::makeRect(0, 0, 600, 24), "tarsin_document_toolbar");
    toolbar.appendItem(std::make_unique<VXToolbarItem>("plain", std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 50, 20))));
    std::vector<VXToolbarItemContentView*> pictures;
    // The label is the item's identifier too, which is what the overflow lists below compare.
    for (const char* label : {"Table", "Find", "Show"}) {
        auto view = std::make_unique<VXToolbarItemContentView>("doc_toolbar_show", VXToolbarItemContentView::SizeModeSmall, false);
        view->setLabel(QString::fromLatin1(label));
        view->setDisplayMode(VXToolbarDisplayMode::IconAndText);
        // Measured after the label and display mode are set, so the width includes the text.
        view->setFrame(pf::makeRect(0, 0, view->sizeForSizeMode(VXToolbarItemContentView::SizeModeSmall).width, 22));
        // The pointer has to be taken before the view is moved into its item.
        pictures.push_back(view.get());
        toolbar.appendItem(std::make_unique<VXToolbarItem>(label, std::move(view)));
    }
    auto button = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 16, 20));
    pf::ui::View* overflow = button.get();
    toolbar.setOverflowButton(std::move(button));
    const double spacing = VXNormalToolbar::kItemSpacing;
    // Read while the labels are showing and before any giving way, as the reference for full
    // width.
    const double labelled = toolbar.fittingSize().width;
    // Pictures only: 24 points each.
    const double bare = spacing + 50 + spacing + 3 * (24 + spacing);
    // The cases rely on a gap between the two widths: if pictures were as wide as labelled items,
    // one point short could not mean dropping labels alone.
    ASSERT_LT(bare, labelled);

    struct Case {
        const char* what;
        double room;
        bool picturesOnly;
        std::vector<std::string> overflowing;
    };
    // The cases run in order on one toolbar, so the last one shows recovery from the narrowest
    // state. At one point less than the pictures need, dropping the last picture frees 24 points
    // and the button takes 16, a net gain of 8, so a single item is enough.
    const Case cases[] = {
        {"room for the labels", labelled, false, {}},
        {"one point short", labelled - 1, true, {}},
        {"pictures only, just", bare, true, {}},
        {"one short of the pictures", bare - 1, true, {"Show"}},
        {"room for the plain view and the button", spacing + 50 + spacing + 16 + spacing, true, {"Table", "Find", "Show"}},
        {"no room at all", 0, true, {"Table", "Find", "Show"}},
        {"the room back", 1000, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The decision is made here and the frame follows from the returned width; checks on
        // positions hold after both.
        const double width = toolbar.widthGivingWayTo(c.room);
        toolbar.setFrame(pf::makeRect(0, 0, width, 24));
        EXPECT_EQ(toolbar.showsPicturesOnlyForRoom(), c.picturesOnly);
        std::vector<std::string> overflowing;
        for (VXToolbarItem* item : toolbar.overflowItems()) {
            overflowing.push_back(item->identifier().toStdString());
            // An overflowing item stays in the toolbar; its view is hidden, not removed.
            EXPECT_TRUE(item->view()->isHidden());
        }
        EXPECT_EQ(overflowing, c.overflowing);
        EXPECT_EQ(overflow->isHidden(), c.overflowing.empty());
        // Below this room the plain view and the button still stand, so the width may exceed what
        // was offered. The case with room 0 is such a one.
        if (c.room >= spacing + 50 + spacing + 16 + spacing)
            EXPECT_LE(width, c.room);
        for (VXToolbarItemContentView* view : pictures) {
            // Hidden pictures change their display mode as well, so they come back in step with
            // the rest.
            EXPECT_EQ(view->displayMode(), c.picturesOnly ? VXToolbarDisplayMode::IconOnly : VXToolbarDisplayMode::IconAndText);
            if (!view->isHidden())
                EXPECT_TRUE(pf::rectContainsRect(toolbar.bounds(), view->frame()));
        }
        if (!overflow->isHidden())
            EXPECT_TRUE(pf::rectContainsRect(toolbar.bounds(), overflow->frame()));
        EXPECT_FALSE(toolbar.items().front()->view()->isHidden()) << "the plain view left the row";
    }
    // The room given in the last case restored the labels, so the natural width must equal the
    // first reading exactly.
    EXPECT_EQ(toolbar.fittingSize().width, labelled);
}
