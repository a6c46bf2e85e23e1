/*
 * Opens the sample document in a real window and checks the bar at its bottom, zooming with
 * Control and the wheel, and the row the toolbar shares with the menu bar. Each test builds its
 * own window through openSample, so no state passes from one test to the next. A test changes
 * something through a control, the pane, the model or the window, then reads the result back from
 * another of them. Where the effect comes later, as with scrolling, wheel zooming, a pressed split
 * button or a resized window, uitest::settle has to run before the result is read.
 */
#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "document/flow/VXPlannedPage.h"
#include "document/settings/VXAspectConfiguration.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/String.h"
#include "pf/ui/ScrollView.h"
#include "controls/buttons/VXToolbarItem.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXDocumentBottomBar.h"
#include "window/views/VXTextDocumentView.h"
#include "controls/buttons/VXNormalToolbar.h"
#include "controls/buttons/VXToolbarItemContentView.h"
#include "pf/ui/MenuBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

namespace {

class BottomBar : public DocumentTest {
protected:
    // The application is asked for before the test body runs, because widgets can't be created
    // without one.
    void SetUp() override { uitest::application(); }
    // Gives null when the sample doesn't open, so callers assert on the result before they use the
    // window.
    std::unique_ptr<PaneWindowFixture> openSample()
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        return document ? std::make_unique<PaneWindowFixture>(document) : nullptr;
    }
};

// Compares the whole title and gives the first match, or null if there is none. The menu keeps
// ownership of the item.
pf::ui::MenuItem* barZoomItem(VXDocumentBottomBar& bar, const QString& title)
{
    for (const auto& item : bar.zoomButton()->menu()->items())
        if (item->title == title)
            return item.get();
    return nullptr;
}

// Where a point of the document view lies on its page, in page points.
struct BarPagePlace {
    uint64_t page;
    pf::Point inPage;
};

BarPagePlace pagePlaceOf(VXTextDocumentView& view, pf::Point point)
{
    // The anchor's place is in scaled units; dividing by its scale makes places taken at different
    // zooms comparable. For example, 300 at scale 1.5 and 350 at scale 1.75 are both 200 page
    // points.
    const VXDocumentViewZoomAnchor anchor = view.zoomAnchorAtPoint(point);
    return {anchor.pageIndex, {anchor.inPage.x / anchor.scale, anchor.inPage.y / anchor.scale}};
}

} // namespace

TEST_F(BottomBar, ThePageStatusCountsThePagesOfTheLastFlowAndFollowsTheScroll)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentBottomBar& bar = *fixture->window().bottomBar();
    const uint64_t count = fixture->model()->lastFlowPageCount();
    const pf::Array* planned = fixture->model()->plannedPages();
    // With more than two pages, the last page can't be mistaken for the first or its neighbour.
    ASSERT_GT(count, 2u);
    ASSERT_EQ(planned->count(), count);
    // Takes a zero-based index: with five pages and a first page numbered "1", index 0 gives " 1
    // (1 of 5)". The leading space keeps a longer number such as "11" from matching at the end of
    // the status.
    auto expected = [&](uint64_t index) {
        auto* page = static_cast<VXPlannedPage*>(planned->objectAtIndex(index));
        return QStringLiteral(" %1 (%2 of %3)").arg(page->pageNumberString()).arg(index + 1).arg(count);
    };
    const QString first = bar.pageStatusButton()->stringValue();
    EXPECT_TRUE(first.startsWith("Page: ")) << first.toStdString();
    EXPECT_TRUE(first.endsWith(expected(0))) << first.toStdString();
    fixture->pane(0).documentView()->scrollToPage(count - 1);
    uitest::settle();
    const QString last = bar.pageStatusButton()->stringValue();
    EXPECT_TRUE(last.endsWith(expected(count - 1))) << last.toStdString();
}

TEST_F(BottomBar, TheZoomButtonAndTheCurrentPaneShowOneConfiguration)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentBottomBar& bar = *fixture->window().bottomBar();
    VXDocumentAspect& pane = fixture->pane(0);
    // A share set beforehand, so that the check on viewSize below shows it came through both menu
    // picks.
    pane.setAspectConfiguration(pane.aspectConfiguration()->aspectConfigurationBySettingViewSize(0.3));

    // Picked in the button's menu: the pane takes zoom and spread, keeping
    // its share of the split.
    for (const char* title : {"150%", "Two Up"})
        barZoomItem(bar, title)->action(*barZoomItem(bar, title));
    // Zoom was picked before the spread, so this also shows that the second pick kept the first
    // one's value.
    EXPECT_EQ(pane.aspectConfiguration()->nominalZoomValue(), 150);
    EXPECT_EQ(pane.aspectConfiguration()->spreadMode()->value(), 1);
    EXPECT_EQ(pane.aspectConfiguration()->viewSize(), 0.3);
    EXPECT_EQ(pane.actualZoomPercent(), 150);

    // Changed elsewhere (the View menu): the button follows.
    pane.setNominalZoomValue(1);
    // A nominal value of 1 selects fit width, not one percent.
    EXPECT_EQ(bar.zoomButton()->selectedItem()->title, "Fit Width");
    // Fit width answers the scale the pages came out at, which zoom in
    // steps from.
    const double fitted = pane.actualZoomPercent();
    // If the fitted scale were 100, the next check couldn't tell it from plain full size.
    EXPECT_NE(fitted, 100);
    EXPECT_EQ(bar.zoomButton()->getActualZoomValueForZoomManager(bar.zoomButton()->zoomManager()), fitted);
    pane.setNominalZoomValue(133);
    EXPECT_EQ(bar.zoomButton()->selectedItem()->title, "133%");
}

TEST_F(BottomBar, ControlAndTheWheelZoomByAPresetKeepingThePlaceUnderThePointer)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTextDocumentView& view = *pane.documentView();
    // Wider than the pane from the start, so that the pages can scroll
    // sideways as well.
    pane.setNominalZoomValue(150);
    view.scrollToPage(1);
    uitest::settle();
    // Were the pages narrower than the pane, there would be no sideways scrolling to hold the
    // horizontal place with.
    ASSERT_GT(view.frame().size.width, pane.documentViewContainer()->documentVisibleRect().size.width);
    // Each step starts from the zoom the one before left. After the first -30 the zoom is 175; a
    // delta of 10 leaves it there, and the following 20 completes 30 and brings 200.
    struct Step {
        double deltaY;
        uint32_t modifiers;
        double zoom;
    };
    // Touchpad steps add up to a notch; without Control the wheel scrolls.
    const Step steps[] = {{30, pf::ui::ModifierControl, 175}, {30, pf::ui::ModifierControl, 200},
                          {-30, pf::ui::ModifierControl, 175}, {10, pf::ui::ModifierControl, 175},
                          {20, pf::ui::ModifierControl, 200},  {-30, 0, 200},
                          {-30, pf::ui::ModifierControl, 175}, {-30, pf::ui::ModifierControl, 150}};
    for (const Step& step : steps) {
        // Read anew for each step, since the step before may have scrolled or rescaled the view.
        const pf::Rect visible = pane.documentViewContainer()->documentVisibleRect();
        // A third across and two fifths down the visible part.
        const pf::Point offset{visible.size.width / 3, visible.size.height * 0.4};
        const pf::Point point{visible.origin.x + offset.x, visible.origin.y + offset.y};
        const BarPagePlace before = pagePlaceOf(view, point);
        pf::ui::WheelEvent wheel;
        wheel.location = point;
        wheel.deltaY = step.deltaY;
        wheel.modifiers = step.modifiers;
        view.scrollWheel(wheel);
        uitest::settle();
        EXPECT_EQ(pane.aspectConfiguration()->nominalZoomValue(), step.zoom) << step.deltaY;
        // A plain wheel turn moves the text under the pointer, so the place isn't compared.
        if (!step.modifiers)
            continue;
        // The pointer keeps its offset within the pane while the visible part's origin moves, so
        // the same offset is added to the new origin.
        const pf::Rect now = pane.documentViewContainer()->documentVisibleRect();
        const BarPagePlace after = pagePlaceOf(view, {now.origin.x + offset.x, now.origin.y + offset.y});
        EXPECT_EQ(after.page, before.page);
        // Within a pixel on the screen.
        const double scale = step.zoom / 100;
        // Multiplying by the scale turns page points into screen pixels: at 200%, half a page
        // point is already the whole pixel allowed.
        EXPECT_NEAR(after.inPage.x * scale, before.inPage.x * scale, 1) << step.zoom;
        EXPECT_NEAR(after.inPage.y * scale, before.inPage.y * scale, 1) << step.zoom;
    }
}

TEST_F(BottomBar, TheSplitToggleShowsTheSplitsDirectionAndState)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentBottomBarButton& toggle = *fixture->window().bottomBar()->toggleSplitButton();
    EXPECT_EQ(toggle.imageName(), "doc_bottom_split_toggle_horizontal_off");
    // Set before the split is made; the names below show that the direction stays vertical after
    // the panes are joined again.
    fixture->model()->setPreferVerticalSplit(true);
    fixture->model()->setAspectCount(2);
    EXPECT_EQ(toggle.imageName(), "doc_bottom_split_toggle_vertical_on");
    fixture->model()->setAspectCount(1);
    EXPECT_EQ(toggle.imageName(), "doc_bottom_split_toggle_vertical_off");

    // Pressed, it splits the window and joins it again, after the press.
    fixture->window().bottomBarButtonAction(toggle);
    uitest::settle();
    EXPECT_EQ(fixture->model()->aspectCount(), 2u);
    // The button is asked of the window again, so the check doesn't rely on the earlier reference
    // still being the bar's button.
    EXPECT_EQ(fixture->window().bottomBar()->toggleSplitButton()->imageName(), "doc_bottom_split_toggle_vertical_on");
    fixture->window().bottomBarButtonAction(*fixture->window().bottomBar()->toggleSplitButton());
    uitest::settle();
    EXPECT_EQ(fixture->model()->aspectCount(), 1u);
}

TEST_F(BottomBar, TheToolbarSharesTheMenuBarsRowAtItsEnd)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXTarsinDocumentWindow& window = fixture->window();
    ASSERT_TRUE(window.documentToolbar());
    EXPECT_EQ(window.documentToolbar()->identifier(), "tarsin_document_toolbar");
    EXPECT_TRUE(window.documentToolbar()->allowsUserCustomization());
    EXPECT_FALSE(window.documentToolbar()->showsBaselineSeparator());
    window.setToolbarShown(false);
    // Measured without the toolbar; the same height once it is shown proves that it takes no row
    // of its own.
    const double hidden = window.documentSplit()->frame().size.height;
    const pf::Rect menuAlone = window.menuBar()->frame();
    window.setToolbarShown(true);
    const pf::Size items = window.documentToolbar()->fittingSize();
    EXPECT_EQ(window.documentSplit()->frame().size.height, hidden);
    EXPECT_GE(menuAlone.size.height, items.height);
    const pf::Rect toolbar = window.documentToolbar()->frame();
    const pf::Rect menu = window.menuBar()->frame();
    EXPECT_EQ(toolbar.origin.y, menu.origin.y);
    EXPECT_EQ(toolbar.size.height, menu.size.height);
    // The toolbar ends where the menu bar alone ended, and the menu bar gives up that width. In a
    // row 800 wide, items needing 220.4 get 221, from 579 to 800, and the menus end at 579.
    EXPECT_EQ(pf::maxX(toolbar), pf::maxX(menuAlone));
    EXPECT_EQ(pf::maxX(menu), toolbar.origin.x);
    EXPECT_EQ(toolbar.size.width, std::ceil(items.width));
    // Every item's view stands inside the row.
    for (const auto& item : window.documentToolbar()->items())
        EXPECT_TRUE(pf::rectContainsRect(window.documentToolbar()->bounds(), item->view()->frame())) << item->identifier().toStdString();

    // A window too narrow for the menus and every item: the menus keep the
    // width their titles need, the toolbar the rest, its last items in the
    // overflow button's menu; widened again, they come back.
    const pf::Rect content = window.window().contentRect();
    const double titles = std::ceil(window.menuBar()->preferredWidth());
    // Forty short of what both need: with titles of 300 and items of 221 the window is 481 wide,
    // which leaves the toolbar 181.
    const double narrow = titles + std::ceil(items.width) - 40;
    window.window().setContentRect(pf::makeRect(content.origin.x, content.origin.y, narrow, content.size.height));
    uitest::settle();
    VXNormalToolbar& row = *window.documentToolbar();
    EXPECT_GE(window.menuBar()->frame().size.width, titles);
    EXPECT_EQ(pf::maxX(window.menuBar()->frame()), row.frame().origin.x);
    EXPECT_LE(pf::maxX(row.frame()), narrow);
    const std::vector<VXToolbarItem*> overflowing = row.overflowItems();
    ASSERT_FALSE(overflowing.empty());
    ASSERT_TRUE(row.overflowButton());
    EXPECT_FALSE(row.overflowButton()->isHidden());
    EXPECT_TRUE(pf::rectContainsRect(row.bounds(), row.overflowButton()->frame()))
        << row.bounds().size.width;
    pf::ui::Menu* offered = static_cast<VXToolbarItemContentView*>(row.overflowButton())->itemMenu();
    ASSERT_TRUE(offered);
    // The menu is updated before its entries are read, so that they can be compared with the
    // current overflow.
    offered->update();
    std::vector<QString> titlesOffered, labels;
    for (const auto& entry : offered->items())
        titlesOffered.push_back(entry->title);
    for (VXToolbarItem* item : overflowing)
        labels.push_back(item->label());
    // Comparing the vectors checks order and number as well as the titles.
    EXPECT_EQ(titlesOffered, labels);
    window.window().setContentRect(content);
    uitest::settle();
    EXPECT_TRUE(row.overflowItems().empty());
    EXPECT_TRUE(row.overflowButton()->isHidden());
    EXPECT_EQ(row.frame().size.width, std::ceil(items.width));

    window.setToolbarShown(false);
    // Hiding the toolbar hands its width back to the menu bar, while the toolbar object itself
    // stays with the window.
    EXPECT_EQ(window.menuBar()->frame(), menuAlone);
    ASSERT_TRUE(window.documentToolbar());
}
