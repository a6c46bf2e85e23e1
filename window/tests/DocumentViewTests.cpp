/*
 * Checks how a document view lays out planned pages, makes views for them and scrolls among them,
 * using blank A4 plans that draw nothing. A Pane ties together an owner holding the array of
 * plans, a scroll view and the document view; a test changes the owner's array and then calls
 * reloadPages, which is when the view takes up the change. The visible part decides which page
 * views exist, so several tests scroll first and then ask which views were made. Expected places
 * mostly come from the view's own positioning map instead of fixed numbers. The plans also count
 * how often their bounds are asked for, which shows how much work a reload does.
 */
#include "window/views/VXTextDocumentView.h"

#include "document/flow/VXPlannedPage.h"

#include "pf/ui/ScrollView.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "window/pages/VXPageView.h"

#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// A planned A4 page with a 72-point margin, drawing nothing.
struct BlankA4Plan : VXPlannedPage {
    // The number counts from 0, while the page numbers shown count from 1. The text ranges follow
    // from it, 100 characters to a page: number 2 covers offsets 200 to 299.
    explicit BlankA4Plan(int64_t number) : number_(number) {}
    uint64_t logicalOffset() const override { return uint64_t(number_) * 100; }
    uint64_t logicalLength() const override { return 100; }
    // Numbered from 1, as a document's pages are.
    QString pageNumberString() const override { return QString::number(number_ + 1); }
    int64_t pageNumber() const override { return number_ + 1; }
    void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(VXXRefMap*, VXLineNumberingState*,
                                                                                        VXCitationMap*,
                                                                                        VXStoryPointMap*) override
    {
    }
    double generateHooterUnadjustedHeight(bool, VXTextVariableProvider*, VXLayoutProcessOwner*, uint64_t,
                                          VXAutotitleMap*) override
    {
        return 0;
    }
    // Counts each call, so that a test can tell which pages a reload measured. The counter is
    // mutable because this method is const.
    pf::Rect pageBounds() const override
    {
        ++geometryAsked;
        return makeRect(0, 0, 595, 842);
    }
    // The A4 bounds less 72 points on each side: 595 - 144 = 451 wide and 842 - 144 = 698 high.
    // Calls to this one are not counted.
    pf::Rect contentBounds() const override { return makeRect(72, 72, 451, 698); }
    // Number 0 is shown as page 1, so an even number means an odd page.
    bool isOddPage() const override { return number_ % 2 == 0; }
    int64_t number_;
    mutable uint64_t geometryAsked = 0;
};

// Gives the document view its plans and has no document model. The view sees a new array at its
// next reloadPages.
struct PagesOwner : VXDocumentViewOwner {
    pf::Ref<pf::MutableArray> pages = pf::MutableArray::create();
    // Makes a new array of new plans, even for the same count. After it no plan is the same object
    // as before, so a reload can match old views to pages by position alone.
    void setPageCount(int count)
    {
        pages = pf::MutableArray::create();
        for (int i = 0; i < count; ++i)
            pages->addObject(pf::make<BlankA4Plan>(i));
    }
    VXTarsinDocumentModel* documentModel() override { return nullptr; }
    const pf::Array* plannedPagesForTextDocumentView(VXTextDocumentView&) override { return pages.get(); }
};

// A document view in a scroll view of 800 × 600 points, as a pane holds it.
struct Pane {
    // Declared before the scroll view and so destroyed after it: the document view keeps a pointer
    // to this owner and must not outlive it.
    PagesOwner owner;
    pf::ui::ScrollView scroll{makeRect(0, 0, 800, 600)};
    VXTextDocumentView* view = nullptr;

    // The view needs its owner and its scroll view before it loads anything. The zoom and spread
    // are set first, so the closing reloadPages lays the pages out at one page a slot and zoom
    // 100.
    explicit Pane(int pages)
    {
        uitest::application();
        view = static_cast<VXTextDocumentView*>(scroll.setDocumentView(std::make_unique<VXTextDocumentView>()));
        view->setOwner(&owner);
        view->setEnclosingScrollView(&scroll);
        owner.setPageCount(pages);
        setOptions(0, 100);
        view->reloadPages();
    }
    // Answers whether the layout changed its total size, found by comparing the map before and
    // after. Setting the same options twice therefore answers false.
    bool setOptions(int32_t spread, double zoom)
    {
        const pf::Size before = view->pagePositioningMap().totalSize();
        view->setSpreadMode(spread, zoom, false, false, false, false, scroll.contentSizeForFrameSize(scroll.frame().size, true, false));
        const pf::Size after = view->pagePositioningMap().totalSize();
        return before.width != after.width || before.height != after.height;
    }
    // The document's y coordinate at the upper edge of what is visible; 0 means scrolled to the
    // beginning.
    double top() const { return scroll.documentVisibleRect().origin.y; }
    pf::Rect slot(uint64_t i) const { return view->pagePositioningMap().rectForSlotAtIndex(i); }
};

TEST(DocumentView, ReloadReusesPageViewsByPositionAndRemovesTheSurplusFromTheEnd)
{
    Pane pane(5);
    // Small enough for every page to be in sight, and so to have its view.
    pane.setOptions(0, 10);
    // At a tenth of its size a page is about 84 points high, so five take some 421 points and the
    // gaps between them out of the 600 in view.
    const std::vector<VXPageView*> before = pane.view->madePageViews();
    ASSERT_EQ(before.size(), 5u);
    EXPECT_EQ(pane.view->subviews().size(), 5u);
    // The three plans are new objects, so finding the old view pointers below proves reuse by
    // position: views 0 to 2 take new plans, and the views of pages 3 and 4 go.
    pane.owner.setPageCount(3);
    pane.view->reloadPages();
    ASSERT_EQ(pane.view->pageCount(), 3u);
    EXPECT_EQ(pane.view->subviews().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        VXPageView* page = pane.view->madePageViews()[i];
        EXPECT_EQ(page, before[i]);
        EXPECT_EQ(page->pagePlan(), pane.owner.pages->objectAtIndex(i));
        // Its position among the pages, whatever number the page shows.
        EXPECT_EQ(page->pageIndex(), i);
        EXPECT_EQ(page->frame(), pane.view->pagePositioningMap().frameForPageWithIndex(i, false));
    }
    EXPECT_EQ(pane.view->frame().size.height, pane.view->pagePositioningMap().totalSize().height);
    EXPECT_EQ(pane.view->getPageViewWithIndex(3), nullptr);
    EXPECT_EQ(pane.view->textRangeOfPageAtIndex(2), pf::makeRange(200, 100));
    // An index past the last page answers an empty range at 0 and does not fail.
    EXPECT_EQ(pane.view->textRangeOfPageAtIndex(9), pf::makeRange(0, 0));
}

TEST(DocumentView, WithoutPagesItTakesNoRoomAndScrollsNowhere)
{
    // No page means no slot to scroll to and no page to round a point to, so each call below has
    // to cope with an empty map.
    Pane pane(0);
    EXPECT_EQ(pane.view->frame().size.height, 0);
    pane.view->scrollToPage(3);
    pane.view->scrollPageDown();
    EXPECT_EQ(pane.top(), 0);
    EXPECT_EQ(pane.view->pageViewAtLocalPoint({10, 10}, true), nullptr);
    // Drawing paints the background only.
    const auto image = pane.view->drawIntoImage();
    EXPECT_NE(image, nullptr);
}

TEST(DocumentView, ScrollingToAPageBeyondTheLastGoesToTheLast)
{
    Pane pane(5);
    pane.view->scrollToPage(10);
    const pf::Rect last = pane.view->pagePositioningMap().frameForPageWithIndex(4, false);
    // The last page's top, as far as the document reaches.
    const double bottom = pane.view->frame().size.height - pane.scroll.contentSize().height;
    // A page of 842 points is taller than the view, so here its own top can be reached. The
    // minimum covers a page shorter than the view, where scrolling stops at the document's end
    // first.
    EXPECT_EQ(pane.top(), std::min(last.origin.y, bottom));
    pane.view->scrollToBeginningOfDocument();
    EXPECT_EQ(pane.top(), 0);
    pane.view->scrollToEndOfDocument();
    EXPECT_EQ(pane.top(), bottom);
}

TEST(DocumentView, UnchangedOptionsChangeNothingAndANewZoomKeepsThePartOfTheSlotAtTheTop)
{
    Pane pane(6);
    pane.view->scrollToSlot(2);
    pane.scroll.scrollPoint({0, pane.top() + 100});
    // How far into slot 2 the top of the view lies, as a part of the slot's height: 100 points
    // into a slot of about 842 is some 0.12. At zoom 150 the same part is about 150 points.
    const double fraction = (pane.top() - pane.slot(2).origin.y) / pane.slot(2).size.height;
    const double top = pane.top();
    EXPECT_FALSE(pane.setOptions(0, 100));
    EXPECT_EQ(pane.top(), top);
    // Each zoom starts from where the last one left the view, so rounding must not add up over the
    // three. The tolerance is one point, expressed as a part of the slot's height.
    for (double zoom : {150.0, 50.0, 125.0}) {
        pane.setOptions(0, zoom);
        EXPECT_NEAR((pane.top() - pane.slot(2).origin.y) / pane.slot(2).size.height, fraction,
                    1 / pane.slot(2).size.height)
            << zoom;
    }
}

TEST(DocumentView, ASpreadChangeKeepsTheSlotIndexAtTheTop)
{
    // One page a slot to begin with, so slot 2 is page 2. After the change the view is still at
    // slot 2, which now starts with page 4: the slot's index is kept, not the page.
    Pane pane(9);
    pane.view->scrollToSlot(2);
    // Two up: slot 2 holds pages 4 and 5.
    pane.setOptions(1, 50);
    EXPECT_EQ(pane.top(), pane.slot(2).origin.y);
    EXPECT_EQ(pane.view->getVisiblePageIndex(), 4u);
    EXPECT_EQ(pane.view->visiblePageIndexesRange().location, 4u);
}

TEST(DocumentView, AltPageKeysScrollAScreenOrASlotByTheDefault)
{
    // The setting is shared by the whole process, so it is put back at the end. The loop uses
    // EXPECT and no ASSERT, since a failing ASSERT would return before the value is restored.
    const bool stored = VXTextDocumentView::reveresePageUpAndDownMethod();
    for (bool reverse : {false, true}) {
        VXTextDocumentView::setReveresePageUpAndDownMethod(reverse);
        Pane pane(6);
        // Alt with Page Down only scrolls (Page Down alone moves the caret).
        pf::ui::KeyEvent pageDownKey;
        pageDownKey.key = pf::ui::Key::PageDown;
        pageDownKey.modifiers = pf::ui::ModifierOption;
        pane.view->keyDown(pageDownKey);   // scrollPageDown
        const double slotStep = pane.slot(1).origin.y;
        // A screen step leaves 10 points of the old view in sight.
        const double screenStep = pane.scroll.contentSize().height - 10;
        // scrollPageDown and pageDown take opposite steps, and the setting swaps them: with false
        // the first moves a slot and the second a screen, with true the other way round.
        EXPECT_EQ(pane.top(), reverse ? screenStep : slotStep) << reverse;
        pane.view->scrollToBeginningOfDocument();
        pane.view->pageDown();
        EXPECT_EQ(pane.top(), reverse ? slotStep : screenStep) << reverse;
        pane.view->scrollToSlot(2);
        pane.view->scrollPageUp();
        EXPECT_EQ(pane.top(), reverse ? pane.slot(2).origin.y - screenStep : pane.slot(1).origin.y) << reverse;
    }
    VXTextDocumentView::setReveresePageUpAndDownMethod(stored);
}

TEST(DocumentView, APointBesideThePagesOfASlotFindsTheNearerPageOnlyWhenRounding)
{
    Pane pane(4);
    // Two pages to a slot at half size, so that pages 0 and 1 stand side by side with a gap
    // between them to point into.
    pane.setOptions(1, 50);
    const pf::Rect left = pane.view->getPageViewWithIndex(0)->frame();
    const pf::Rect right = pane.view->getPageViewWithIndex(1)->frame();
    ASSERT_LT(left.origin.x + left.size.width, right.origin.x);
    const double y = left.origin.y + 50;
    const double gapStart = left.origin.x + left.size.width;
    EXPECT_EQ(pane.view->pageViewAtLocalPoint({gapStart + 1, y}, false), nullptr);
    EXPECT_EQ(pane.view->pageViewAtLocalPoint({gapStart + 1, y}, true), pane.view->getPageViewWithIndex(0));
    EXPECT_EQ(pane.view->pageViewAtLocalPoint({right.origin.x - 1, y}, true), pane.view->getPageViewWithIndex(1));
    EXPECT_EQ(pane.view->pageViewAtLocalPoint({left.origin.x + 5, y}, false), pane.view->getPageViewWithIndex(0));
}

TEST(DocumentView, SlotAndPageRangesCoverEverySlotTouched)
{
    Pane pane(6);
    const pf::Rect first = pane.slot(0);
    const pf::Rect second = pane.slot(1);
    // Starts 10 points below the top of slot 0 and is as high as the distance between the two
    // tops, so it ends 10 points into slot 1 and touches both.
    const pf::Rect both = makeRect(0, first.origin.y + 10, 100, second.origin.y - first.origin.y);
    // The two ranges count differently. A slot range's length is the number of slots after the
    // first, so slots 0 and 1 are (0, 1) and a single slot is (0, 0); a page range's length is the
    // number of pages, here 2 and 1.
    EXPECT_EQ(pane.view->slotRangeForRect(both), pf::makeRange(0, 1));
    EXPECT_EQ(pane.view->pageIndexRangeInRect(both), pf::makeRange(0, 2));
    EXPECT_EQ(pane.view->slotRangeForRect(makeRect(0, 5, 100, 10)), pf::makeRange(0, 0));
    EXPECT_EQ(pane.view->pageIndexRangeInRect(makeRect(0, 5, 100, 10)), pf::makeRange(0, 1));
}

// The views made stand where the map puts their pages and show the plan of
// their index; they are few, whatever the length of the document.
void expectFewViewsShowingTheirPages(const Pane& pane, uint64_t nearPage)
{
    const std::vector<VXPageView*> made = pane.view->madePageViews();
    // Equal counts show that no view is left among the subviews after the document view has
    // stopped listing it as made.
    EXPECT_EQ(pane.view->subviews().size(), made.size());
    EXPECT_LE(made.size(), 24u);
    for (VXPageView* page : made) {
        const uint64_t i = page->pageIndex();
        // The indexes are unsigned, so the smaller is taken from the larger: 2495 - 2500 would
        // wrap round to a huge number, while this gives 5.
        EXPECT_LE(std::max(i, nearPage) - std::min(i, nearPage), 12u) << i;
        EXPECT_EQ(page->pagePlan(), pane.owner.pages->objectAtIndex(i)) << i;
        EXPECT_EQ(page->frame(), pane.view->pagePositioningMap().frameForPageWithIndex(i, false)) << i;
    }
}

TEST(DocumentView, ALongDocumentHasViewsOnlyForThePagesNearTheVisiblePart)
{
    Pane pane(3000);
    EXPECT_EQ(pane.view->pageCount(), 3000u);
    EXPECT_EQ(pane.view->frame().size.height, pane.view->pagePositioningMap().totalSize().height);
    expectFewViewsShowingTheirPages(pane, 0);
    ASSERT_NE(pane.view->pageViewIfMade(0), nullptr);

    pane.view->scrollToPage(2500);
    expectFewViewsShowingTheirPages(pane, 2500);
    // Scrolling away removes views as well as making new ones; otherwise the number of views would
    // grow with the distance scrolled.
    EXPECT_EQ(pane.view->pageViewIfMade(0), nullptr);
    const pf::Rect frame = pane.view->pagePositioningMap().frameForPageWithIndex(2500, false);
    VXPageView* hit = pane.view->pageViewAtLocalPoint({pf::midX(frame), pf::midY(frame)}, false);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->pageIndex(), 2500u);
    EXPECT_EQ(hit, pane.view->pageViewIfMade(2500));

    // A page out of sight that the editing asks for is made, and goes
    // again with the next scroll.
    VXDocumentPage* far = pane.view->documentPageForIndex(12);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(static_cast<VXPageView*>(far)->pagePlan(), pane.owner.pages->objectAtIndex(12));
    pane.scroll.scrollPoint({0, pane.top() + 50});
    EXPECT_EQ(pane.view->pageViewIfMade(12), nullptr);
    // Page 2492 is well above the visible part and still has its view: a band of pages around that
    // part is kept, while page 12, made on request, lies far outside it.
    EXPECT_NE(pane.view->pageViewIfMade(2492), nullptr);
    expectFewViewsShowingTheirPages(pane, 2500);

    pane.view->scrollToEndOfDocument();
    expectFewViewsShowingTheirPages(pane, 2999);
    EXPECT_NE(pane.view->pageViewIfMade(2999), nullptr);
}

TEST(DocumentView, AFlowAsksOnlyThePagesItChangedForTheirGeometryAndMovesTheViewsAfterThem)
{
    Pane pane(3000);
    pane.view->scrollToPage(1000);
    VXPageView* following = pane.view->pageViewIfMade(1000);
    ASSERT_NE(following, nullptr);
    // The plan is remembered along with its view, because after the reload the two must still
    // belong together at a new index.
    pf::Object* followingPlan = pane.owner.pages->objectAtIndex(1000);

    // The flow laid page 990, above those in sight, out again as two pages
    // and kept the others.
    pf::Ref<pf::MutableArray> pages = pf::MutableArray::create();
    for (uint64_t i = 0; i < 3000; ++i) {
        auto* plan = static_cast<BlankA4Plan*>(pane.owner.pages->objectAtIndex(i));
        // Set to zero just before the reload, so that what the first layout and the scrolling
        // asked for is not counted.
        plan->geometryAsked = 0;
        if (i == 990) {
            pages->addObject(pf::make<BlankA4Plan>(990));
            pages->addObject(pf::make<BlankA4Plan>(991));
        } else {
            // The same plan object goes into the new array, which is how a kept page can be told
            // from one laid out again.
            pages->addObject(pf::Ref<pf::Object>(plan));
        }
    }
    // Holds on to the old array, so that the plans can still be looked up by their old indexes
    // once the owner has the new one.
    const pf::Ref<pf::MutableArray> old = pane.owner.pages;
    pane.owner.pages = pages;
    pane.view->reloadPages();

    // Those the flow kept are not asked, but for the views that show them.
    uint64_t askedOfKept = 0;
    // Indexes here are the old ones. Pages after 990 have moved down by one, so old page 1000 is
    // looked for at 1001; pages that have a view are left out, since a view may ask for the bounds
    // itself.
    for (uint64_t i = 0; i < 3000; ++i)
        if (i != 990 && !pane.view->pageViewIfMade(i < 990 ? i : i + 1))
            askedOfKept += static_cast<BlankA4Plan*>(old->objectAtIndex(i))->geometryAsked;
    EXPECT_EQ(askedOfKept, 0u);
    EXPECT_GT(static_cast<BlankA4Plan*>(pages->objectAtIndex(991))->geometryAsked, 0u);
    ASSERT_EQ(pane.view->pageCount(), 3001u);
    // The view of the page after the changed one follows it.
    EXPECT_EQ(following->pagePlan(), followingPlan);
    EXPECT_EQ(following->pageIndex(), 1001u);
    EXPECT_EQ(pane.view->pageViewIfMade(1001), following);
    expectFewViewsShowingTheirPages(pane, 1000);
    // Placed as a map made from the new pages alone would place them.
    Pane scratch(0);
    scratch.owner.pages = pages;
    scratch.view->reloadPages();
    EXPECT_EQ(pane.view->pagePositioningMap().totalSize().height,
              scratch.view->pagePositioningMap().totalSize().height);
    // The pages on both sides of the split, and the last one, where an error in shifting the later
    // pages would show however far down it began.
    for (uint64_t i : {989u, 990u, 991u, 992u, 3000u})
        EXPECT_EQ(pane.view->pagePositioningMap().frameForPageWithIndex(i, false),
                  scratch.view->pagePositioningMap().frameForPageWithIndex(i, false))
            << i;
}

} // namespace
