/*
 * Drives go to page from the number typed in the panel to the page in sight, the caret and the
 * number offered next time. The panel is modal, so a helper answers it from a timer that fires
 * while the panel waits, then lets the event loop settle before a test looks at the view. Pages
 * count from 1 in the panel and on the status button but from 0 in the view and the pane, so
 * expected values shift by one between the two.
 */
#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "text-editing/typing/VXTextEditor.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "controls/panels/VXModalGetterPanels.h"

#include "pf/String.h"
#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/views/VXTextDocumentView.h"
#include "window/container/VXDocumentBottomBar.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

namespace {

class GoToPage : public DocumentTest {
protected:
    void SetUp() override { uitest::application(); }
    // Gives null when the sample can't be opened, so a test asserts the fixture before it uses it.
    std::unique_ptr<PaneWindowFixture> openSample()
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        return document ? std::make_unique<PaneWindowFixture>(document) : nullptr;
    }
    // Runs go to page, answering the panel with `typed` (none: Cancel);
    // answers the number the panel offered.
    static QString answerGoToPage(VXTarsinDocumentWindow& window, const std::optional<QString>& typed)
    {
        QString offered;
        window.gotoPage([&](VXModalNumberGetterPanel& panel) {
            // The callback only leaves a timer behind, and the answer comes 50 ms later, when the
            // panel is up. The typed text is copied into the timer, while the offered number is
            // written back by reference.
            QTimer::singleShot(50, [&panel, &offered, typed] {
                // Read before the field is overwritten, or it would give back the typed text.
                offered = panel.field()->stringValue();
                if (!typed) {
                    panel.cancel();
                    return;
                }
                panel.field()->setStringValue(*typed);
                panel.ok();
            });
        });
        // If the panel was never answered, the result stays an empty string, which matches no page
        // number.
        uitest::settle();
        return offered;
    }
};

// The caret's offset in the main text.
uint64_t caretOffset(VXDocumentAspect& pane) { return pane.currentTextEditor()->selectedRange().location; }

} // namespace

TEST(GoToPageNumber, NumbersBelowTwoAreTheFirstPageOthersTheirOwnTruncated)
{
    // The fraction is dropped first and one taken off after: 2.7 becomes 2 and so index 1, 1.9
    // becomes 1 and so index 0. 1e30 and infinity don't fit in 64 bits, where a plain conversion
    // from double would be undefined, so they give kNoGoToPage. NaN falls to the first page.
    const struct {
        double entered;
        uint64_t index;
    } cases[] = {{0, 0},    {1, 0},     {1.9, 0}, {-1, 0}, {-300, 0}, {2, 1}, {2.7, 1}, {5, 4},
                 {1e30, VXDocumentAspect::kNoGoToPage}, {std::numeric_limits<double>::infinity(), VXDocumentAspect::kNoGoToPage},
                 {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VXTarsinDocumentWindow::pageIndexForEnteredPageNumber(c.entered), c.index) << c.entered;
}

TEST_F(GoToPage, TheEnteredPageIsShownWithTheCaretOnItAndOfferedNextTime)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTextDocumentView& view = *pane.documentView();
    const uint64_t count = view.pageCount();
    // The table below enters 4 and expects index 3, which a shorter sample would cut to its last
    // page.
    ASSERT_GE(count, 4u);
    const struct {
        const char* typed;
        // No entry leads to the page the one before it showed, so each has to move the view. The
        // 99 stands for a page past the end and needs a sample of at most 99 pages.
        uint64_t index;
    } cases[] = {{"3", 2}, {"0", 0}, {"4", 3}, {"1", 0}, {"2.7", 1}, {"99", count - 1}};
    // Before any go to page the panel offers the page in sight.
    uint64_t offered = view.getVisiblePageIndex();
    for (const auto& c : cases) {
        // The panel offers the page reached in the round before: after "3" it offers 3, and after
        // "2.7" it offers 2, the page shown and not the text typed.
        EXPECT_EQ(answerGoToPage(fixture->window(), QString::fromLatin1(c.typed)), QString::number(offered + 1))
            << c.typed;
        EXPECT_EQ(view.getVisiblePageIndex(), c.index) << c.typed;
        EXPECT_TRUE(fixture->window().bottomBar()->pageStatusButton()->stringValue().endsWith(
            QStringLiteral("(%1 of %2)").arg(c.index + 1).arg(count)))
            << c.typed;
        // The end of the range counts as inside, since a caret can stand after the last character.
        const pf::Range text = pane.textRangeOfPageAtIndex(c.index);
        EXPECT_GE(caretOffset(pane), text.location) << c.typed;
        EXPECT_LE(caretOffset(pane), text.location + text.length) << c.typed;
        offered = c.index;
    }
    // The first page's text begins at its top left corner.
    answerGoToPage(fixture->window(), QStringLiteral("1"));
    EXPECT_EQ(caretOffset(pane), pane.textRangeOfPageAtIndex(0).location);
}

TEST_F(GoToPage, ACancelLeavesThePageAndTheCaretAsTheyWere)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    // Plain scrolling, with no go to page before it, so the 2 offered below comes from the page in
    // sight.
    pane.documentView()->scrollToPage(1);
    uitest::settle();
    const uint64_t caret = caretOffset(pane);
    // The exact offset also catches a small scroll within the page, which the page index would
    // miss.
    const double top = pane.documentViewContainer()->documentVisibleRect().origin.y;
    EXPECT_EQ(answerGoToPage(fixture->window(), std::nullopt), QStringLiteral("2"));
    EXPECT_EQ(pane.documentView()->getVisiblePageIndex(), 1u);
    EXPECT_EQ(pane.documentViewContainer()->documentVisibleRect().origin.y, top);
    EXPECT_EQ(caretOffset(pane), caret);
}

TEST_F(GoToPage, APageBeyondTheDocumentIsItsLastPage)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    const uint64_t count = pane.documentView()->pageCount();
    ASSERT_GE(count, 2u);
    // Goes to the pane directly, without the panel. What is remembered is the page reached, count
    // - 1, and not the count + 5 asked for.
    pane.gotoPageIndex(count + 5);
    uitest::settle();
    EXPECT_EQ(pane.documentView()->getVisiblePageIndex(), count - 1);
    EXPECT_EQ(pane.lastGotoPage(), count - 1);

    // The document shrinks to one page: the page chosen is gone, and the
    // last page is offered in its place.
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("selectAll:")));
    // Typing over the whole selection leaves one short line, while the page remembered from above
    // is still at least index 1.
    pane.currentTextEditor()->insertStringAtSelection(QStringLiteral("Only this."));
    uitest::settle();
    ASSERT_EQ(pane.documentView()->pageCount(), 1u);
    EXPECT_EQ(answerGoToPage(fixture->window(), std::nullopt), QStringLiteral("1"));
    // The remembered page is brought back into the document even though the panel was cancelled.
    EXPECT_EQ(pane.lastGotoPage(), 0u);
}

TEST_F(GoToPage, TheBottomBarsButtonAsksAfterThePress)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentBottomBar& bar = *fixture->window().bottomBar();
    bool askedDuringThePress = true;
    bool askedAfter = false;
    fixture->window().bottomBarButtonAction(*bar.gotoPageButton());
    // The action has returned by now with no modal panel up: the question waits for the event loop
    // to run.
    askedDuringThePress = pf::ui::Application::shared()->isRunningModal();
    // Set before settling, so that it fires while the panel waits. Stopping the modal session ends
    // the panel without a number, which is why the first page is still in sight at the end.
    QTimer::singleShot(50, [&] {
        askedAfter = pf::ui::Application::shared()->isRunningModal();
        if (askedAfter)
            pf::ui::Application::shared()->stopModal();
    });
    uitest::settle();
    EXPECT_FALSE(askedDuringThePress);
    EXPECT_TRUE(askedAfter);
    EXPECT_EQ(fixture->pane(0).documentView()->getVisiblePageIndex(), 0u);
}
