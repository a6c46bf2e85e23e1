// The window's panes: one or two, stacked or side by side, carried over
// what the person looks at; the side pane's tabs chosen and hidden again;
// the window widened to its pages.

#include "window/tests/DocumentTestSupport.h"
#include "window/controls/VXDocumentAuxHeader.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/views/VXTextDocumentView.h"

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "document/settings/VXAspectConfiguration.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/ui/ScrollView.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXSplitView.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// Each test gets a freshly opened sample document in a window of its own, and works on panes by
// index, with 0 the first.
class WindowPanes : public DocumentTest {
protected:
    // The application has to exist before the window is made. If the document does not open, the
    // fatal check ends the setup here, and the test body is not run on an empty fixture.
    void SetUp() override
    {
        uitest::application();
        document_ = open(doctest::samplePath());
        ASSERT_TRUE(document_);
        fixture_ = std::make_unique<PaneWindowFixture>(document_);
        uitest::settle();
    }
    // The window goes while document_ still holds the document it shows.
    void TearDown() override { fixture_.reset(); }

    VXTarsinDocumentWindow& window() { return fixture_->window(); }
    size_t paneCount() { return window().allAspects().size(); }
    // The top of the visible part, in the document's own coordinates, so that two panes can be
    // compared directly.
    double visibleTop(size_t pane)
    {
        return fixture_->pane(pane).documentViewContainer()->documentVisibleRect().origin.y;
    }
    // Scrolls and then lets pending events through, so visibleTop can be read straight afterwards.
    void scrollPane(size_t pane, double y)
    {
        fixture_->pane(pane).documentViewContainer()->scrollPoint({0, y});
        uitest::settle();
    }

    pf::Ref<VXTarsinDocument> document_;
    std::unique_ptr<PaneWindowFixture> fixture_;
};

TEST_F(WindowPanes, SplitModeShowsTwoPanesWhereThePrimaryWasAndTheNewPaneTakesTheKeyboard)
{
    scrollPane(0, 900);
    // Read back, not taken as 900, since the view decides where a scroll ends up. The check after
    // it makes sure the pane has really left the start; at 0 the comparison below would prove
    // nothing.
    const double top = visibleTop(0);
    ASSERT_GT(top, 0);
    window().setSplitModeOn(true);
    uitest::settle();
    ASSERT_EQ(paneCount(), 2u);
    EXPECT_EQ(window().splitViewMode(), 1);
    // The pane added by the split is the current one and not the pane that was already there.
    EXPECT_EQ(window().currentAspect(), &fixture_->pane(1));
    EXPECT_TRUE(fixture_->pane(1).documentIsFocused());
    // Both at the point of the document the primary pane showed at its top.
    EXPECT_NEAR(visibleTop(1), visibleTop(0), 1);
    EXPECT_NEAR(visibleTop(0), top, 1);
}

TEST_F(WindowPanes, TheModesChangeOnlyWhatTheyNameAndUnknownModesNothing)
{
    // mode asked → panes, vertical split, mode read
    const struct {
        // The rows run on from each other, so their order matters. 7 is asked while mode 2 holds
        // and must leave it so. Going to 0 from there keeps the vertical preference, and the
        // following 1 has to set it back to stacked.
        int32_t asked;
        size_t panes;
        bool vertical;
        int32_t mode;
    } steps[] = {
        {1, 2, false, 1},  // from one pane: split, stacked
        {2, 2, true, 2},   // only the orientation changes
        {7, 2, true, 2},   // not a mode
        {0, 1, true, 0},   // one pane; the orientation is kept for the next split
        {1, 2, false, 1},
    };
    for (const auto& step : steps) {
        window().setSplitViewMode(step.asked);
        uitest::settle();
        EXPECT_EQ(paneCount(), step.panes) << step.asked;
        EXPECT_EQ(fixture_->model()->preferVerticalSplit(), step.vertical) << step.asked;
        EXPECT_EQ(window().splitViewMode(), step.mode) << step.asked;
        EXPECT_EQ(window().aspectContainer()->isVertical(), step.vertical) << step.asked;
    }
    // The last row left two panes, so toggling goes back to one.
    window().toggleSplitMode();
    uitest::settle();
    EXPECT_EQ(paneCount(), 1u);
}

TEST_F(WindowPanes, UnsplittingFromTheSecondPaneKeepsItsZoomAndPlace)
{
    window().setSplitModeOn(true);
    uitest::settle();
    VXDocumentAspect& second = fixture_->pane(1);
    second.setNominalZoomValue(150);
    uitest::settle();
    scrollPane(1, 1500);
    // The place is kept as a fraction of the document's height, which allows comparison even if
    // the two views differ in height. It is worked out now because unsplitting drops one of the
    // two panes, and second is not used after that.
    const double fraction = visibleTop(1) / second.documentView()->bounds().size.height;
    ASSERT_EQ(window().currentAspect(), &second);

    window().setSplitModeOn(false);
    uitest::settle();
    ASSERT_EQ(paneCount(), 1u);
    // Fetched anew: whichever pane is left stands at index 0 and must have the zoom and place of
    // the second.
    VXDocumentAspect& remaining = fixture_->pane(0);
    EXPECT_EQ(window().currentAspect(), &remaining);
    EXPECT_EQ(remaining.aspectConfiguration()->nominalZoomValue(), 150);
    EXPECT_NEAR(visibleTop(0) / remaining.documentView()->bounds().size.height, fraction, 0.002);
    EXPECT_TRUE(remaining.documentIsFocused());
}

TEST_F(WindowPanes, SideBySidePanesKeepTheirSharesOnAResizeAndNeitherGoesBelowTheMinimum)
{
    window().setSplitViewMode(2);
    uitest::settle();
    VXSplitView* container = window().aspectContainer();
    container->setPositionOfDivider(container->bounds().size.width * 0.3);
    // Measured from the frame, not taken as 0.3, so that rounding and the divider are already in
    // it.
    const double share = fixture_->pane(0).rootView()->frame().size.width / container->bounds().size.width;
    // container width → the first pane's width
    for (const double width : {1200.0, 600.0, 200.0}) {
        container->setFrame(pf::makeRect(0, 0, width, 500));
        const double first = fixture_->pane(0).rootView()->frame().size.width;
        const double second = fixture_->pane(1).rootView()->frame().size.width;
        EXPECT_GE(first, VXTarsinDocumentWindow::kMinimumPaneWidth) << width;
        EXPECT_GE(second, VXTarsinDocumentWindow::kMinimumPaneWidth) << width;
        if (width >= 600)
            EXPECT_NEAR(first / width, share, 0.01) << width;
    }
}

TEST_F(WindowPanes, SwitchingPanesGivesTheOtherPaneTheKeyboardAndOnePaneNothingToSwitchTo)
{
    // With a single pane this changes nothing; the pane stays current.
    window().switchToNextAspect();
    EXPECT_EQ(window().currentAspect(), &fixture_->pane(0));
    window().setSplitModeOn(true);
    uitest::settle();
    // The split made the second pane current, so the next one wraps round to the first.
    window().switchToNextAspect();
    uitest::settle();
    EXPECT_EQ(window().currentAspect(), &fixture_->pane(0));
    EXPECT_TRUE(fixture_->pane(0).documentIsFocused());
}

TEST_F(WindowPanes, ATabChosenWhileAnotherShowsIsSelectedAndChosenAgainHidesTheSidePane)
{
    VXTarsinDocumentSplit* split = window().documentSplit();
    ASSERT_FALSE(split->auxVisible());
    // Outline opens the side pane, index switches the tab while it stays open, and index again
    // closes it. The header keeps index selected even when hidden.
    const QString order[] = {QStringLiteral("outline"), QStringLiteral("index"), QStringLiteral("index")};
    const bool visibleAfter[] = {true, true, false};
    for (size_t step = 0; step < 3; ++step) {
        window().toggleSidePaneItem(order[step]);
        EXPECT_EQ(split->auxVisible(), visibleAfter[step]) << step;
        EXPECT_EQ(window().auxHeader()->selectedItemID(), order[step]) << step;
    }
    // The side pane never goes below what its header needs.
    window().toggleSidePane();
    EXPECT_GE(split->auxWidth(), int64_t(window().auxHeader()->minWidthForView()));
}

TEST(WindowFitting, TheWindowWidensToTheStandardWidthAndMovesLeftOnlyPastTheScreensEdge)
{
    const pf::Rect visible = pf::makeRect(0, 0, 1600, 1000);
    const pf::Rect standard = pf::makeRect(350, 100, 900, 900);
    // window → fitted
    const std::pair<pf::Rect, pf::Rect> cases[] = {
        {pf::makeRect(100, 50, 600, 700), pf::makeRect(100, 50, 900, 700)},    // widened in place
        {pf::makeRect(800, 50, 600, 700), pf::makeRect(350, 50, 900, 700)},    // would pass the right edge
        {pf::makeRect(100, 50, 1000, 700), pf::makeRect(100, 50, 1000, 700)},  // never narrower
    };
    for (const auto& [window, fitted] : cases) {
        const pf::Rect got = VXTarsinDocumentWindow::fittedWindowFrame(window, visible, standard);
        EXPECT_EQ(got.origin.x, fitted.origin.x) << window.origin.x << " " << window.size.width;
        EXPECT_EQ(got.origin.y, fitted.origin.y);
        EXPECT_EQ(got.size.width, fitted.size.width) << window.origin.x << " " << window.size.width;
        EXPECT_EQ(got.size.height, fitted.size.height);
    }
}

TEST(WindowFitting, TheStandardFrameIsThePagesAndChromeWithinTheScreenCentredAtTheTop)
{
    // The area starts at 40 and its top is at 1000, which the expected frames below hang from.
    const pf::Rect screen = pf::makeRect(0, 40, 1600, 960);
    // wanted content, chrome, minimum → frame
    const struct {
        pf::Size wanted, chrome, minimum;
        pf::Rect frame;
    } cases[] = {
        {{800, 700}, {20, 60}, {455, 300}, pf::makeRect(390, 240, 820, 760)},
        {{2000, 2000}, {20, 60}, {455, 300}, pf::makeRect(0, 40, 1600, 960)},   // the screen at most
        {{100, 100}, {20, 60}, {455, 300}, pf::makeRect(572.5, 700, 455, 300)}, // the minimum at least
    };
    for (const auto& c : cases) {
        const pf::Rect got = VXTarsinDocumentWindow::standardFrame(screen, c.wanted, c.chrome, c.minimum);
        EXPECT_EQ(got.origin.x, c.frame.origin.x) << c.wanted.width;
        EXPECT_EQ(got.origin.y, c.frame.origin.y) << c.wanted.width;
        EXPECT_EQ(got.size.width, c.frame.size.width) << c.wanted.width;
        EXPECT_EQ(got.size.height, c.frame.size.height) << c.wanted.width;
    }
}

TEST(WindowFitting, AStoredFrameIsTakenOnTheScreenShowingMostOfItAndRefusedOffEveryScreen)
{
    // Two screens side by side; the second's panel takes 40 points at its bottom.
    const std::vector<pf::ui::Screen> screens = {
        {pf::makeRect(0, 0, 1280, 1024), pf::makeRect(0, 0, 1280, 1024), 1},
        {pf::makeRect(1280, 0, 1920, 1080), pf::makeRect(1280, 40, 1920, 1040), 1},
    };
    const pf::Size minimum{300, 300};
    // The text is x, y, width and height. The frame at 1000 has 280 points of its width on the
    // first screen and 620 on the second, so it moves to 1280. The one at 2900 would end at 3800,
    // so it goes back to 3200 - 900 = 2300 and up to 40. Too few or too many numbers, or a value
    // that is not a usable number, give no frame at all.
    const struct {
        const char* stored;
        std::optional<pf::Rect> frame;
    } cases[] = {
        {"100 50 900 800", pf::makeRect(100, 50, 900, 800)},
        {"1500 100 900 800", pf::makeRect(1500, 100, 900, 800)},    // on the second screen
        {"1000 100 900 800", pf::makeRect(1280, 100, 900, 800)},    // mostly on the second: moved into it
        {"2900 10 900 800", pf::makeRect(2300, 40, 900, 800)},      // past the second's edge and panel
        {"100 50 3000 3000", pf::makeRect(1280, 40, 1920, 1040)},   // no larger than the screen
        {"-5000 -5000 900 800", std::nullopt},                      // off every screen
        {"1250 -760 900 800", std::nullopt},                        // a corner of 30 × 40 shows
        {"100 50 200 800", std::nullopt},                           // below the minimum
        {"100 50 900", std::nullopt},
        {"100 50 900 800 7", std::nullopt},
        {"a b c d", std::nullopt},
        {"nan 50 900 800", std::nullopt},
        {"1e300 50 900 800", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<pf::Rect> got =
            VXTarsinDocumentWindow::restorableFrame(QString::fromLatin1(c.stored), screens, minimum);
        // Fatal, because the checks after it look into both frames. Where none is expected and
        // none came, the row is done.
        ASSERT_EQ(got.has_value(), c.frame.has_value()) << c.stored;
        if (!got)
            continue;
        EXPECT_EQ(got->origin.x, c.frame->origin.x) << c.stored;
        EXPECT_EQ(got->origin.y, c.frame->origin.y) << c.stored;
        EXPECT_EQ(got->size.width, c.frame->size.width) << c.stored;
        EXPECT_EQ(got->size.height, c.frame->size.height) << c.stored;
    }
    // What is written reads back as it was.
    const pf::Rect frame = pf::makeRect(120, 64, 880, 900);
    const std::optional<pf::Rect> again =
        VXTarsinDocumentWindow::restorableFrame(VXTarsinDocumentWindow::frameString(frame), screens, minimum);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->origin.x, frame.origin.x);
    EXPECT_EQ(again->origin.y, frame.origin.y);
    EXPECT_EQ(again->size.width, frame.size.width);
    EXPECT_EQ(again->size.height, frame.size.height);
}

} // namespace
