#include "window/views/VXTextDocumentView.h"

#include "document/flow/VXPlannedPage.h"

#include "pf/ui/ScrollView.h"
#include "platform/ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// A planned A4 page with a 72-point margin, drawing nothing.
struct BlankA4Plan : VXPlannedPage {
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
    pf::Rect pageBounds() const override { return makeRect(0, 0, 595, 842); }
    pf::Rect contentBounds() const override { return makeRect(72, 72, 451, 698); }
    bool isOddPage() const override { return number_ % 2 == 0; }
    int64_t number_;
};

struct PagesOwner : VXDocumentViewOwner {
    pf::Ref<pf::MutableArray> pages = pf::MutableArray::create();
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
    PagesOwner owner;
    pf::ui::ScrollView scroll{makeRect(0, 0, 800, 600)};
    VXTextDocumentView* view = nullptr;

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
    bool setOptions(int32_t spread, double zoom)
    {
        const pf::Size before = view->pagePositioningMap().totalSize();
        view->setSpreadMode(spread, zoom, false, false, false, false, scroll.contentSizeForFrameSize(scroll.frame().size, true, false));
        const pf::Size after = view->pagePositioningMap().totalSize();
        return before.width != after.width || before.height != after.height;
    }
    double top() const { return scroll.documentVisibleRect().origin.y; }
    pf::Rect slot(uint64_t i) const { return view->pagePositioningMap().rectForSlotAtIndex(i); }
};

TEST(DocumentView, ReloadReusesPageViewsByPositionAndRemovesTheSurplusFromTheEnd)
{
    Pane pane(5);
    const std::vector<VXPageView*> before = pane.view->pageViews();
    ASSERT_EQ(before.size(), 5u);
    EXPECT_EQ(pane.view->subviews().size(), 5u);
    pane.owner.setPageCount(3);
    pane.view->reloadPages();
    ASSERT_EQ(pane.view->pageCount(), 3u);
    EXPECT_EQ(pane.view->subviews().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pane.view->pageViews()[i], before[i]);
        EXPECT_EQ(pane.view->pageViews()[i]->pagePlan(), pane.owner.pages->objectAtIndex(i));
        // Its position among the pages, whatever number the page shows.
        EXPECT_EQ(pane.view->pageViews()[i]->pageIndex(), i);
        EXPECT_EQ(pane.view->pageViews()[i]->frame(), pane.view->pagePositioningMap().frameForPageWithIndex(i, false));
    }
    EXPECT_EQ(pane.view->frame().size.height, pane.view->pagePositioningMap().totalSize().height);
    EXPECT_EQ(pane.view->getPageViewWithIndex(3), nullptr);
    EXPECT_EQ(pane.view->textRangeOfPageAtIndex(2), pf::makeRange(200, 100));
    EXPECT_EQ(pane.view->textRangeOfPageAtIndex(9), pf::makeRange(0, 0));
}

TEST(DocumentView, WithoutPagesItTakesNoRoomAndScrollsNowhere)
{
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
    const pf::Rect last = pane.view->pageViews().back()->frame();
    // The last page's top, as far as the document reaches.
    const double bottom = pane.view->frame().size.height - pane.scroll.contentSize().height;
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
    const double fraction = (pane.top() - pane.slot(2).origin.y) / pane.slot(2).size.height;
    const double top = pane.top();
    EXPECT_FALSE(pane.setOptions(0, 100));
    EXPECT_EQ(pane.top(), top);
    for (double zoom : {150.0, 50.0, 125.0}) {
        pane.setOptions(0, zoom);
        EXPECT_NEAR((pane.top() - pane.slot(2).origin.y) / pane.slot(2).size.height, fraction,
                    1 / pane.slot(2).size.height)
            << zoom;
    }
}

TEST(DocumentView, ASpreadChangeKeepsTheSlotIndexAtTheTop)
{
    Pane pane(9);
    pane.view->scrollToSlot(2);
    // Two up: slot 2 holds pages 4 and 5.
    pane.setOptions(1, 50);
    EXPECT_EQ(pane.top(), pane.slot(2).origin.y);
    EXPECT_EQ(pane.view->getVisiblePageIndex(), 4u);
    EXPECT_EQ(pane.view->visiblePageIndexesRange().location, 4u);
}

TEST(DocumentView, PageKeysMoveAScreenOrASlotByTheDefault)
{
    const bool stored = VXTextDocumentView::reveresePageUpAndDownMethod();
    for (bool reverse : {false, true}) {
        VXTextDocumentView::setReveresePageUpAndDownMethod(reverse);
        Pane pane(6);
        pf::ui::KeyEvent pageDownKey;
        pageDownKey.key = pf::ui::Key::PageDown;
        pane.view->keyDown(pageDownKey);   // scrollPageDown
        const double slotStep = pane.slot(1).origin.y;
        const double screenStep = pane.scroll.contentSize().height - 10;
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
    pane.setOptions(1, 50);
    const pf::Rect left = pane.view->pageViews()[0]->frame();
    const pf::Rect right = pane.view->pageViews()[1]->frame();
    ASSERT_LT(left.origin.x + left.size.width, right.origin.x);
    const double y = left.origin.y + 50;
    const double gapStart = left.origin.x + left.size.width;
    EXPECT_EQ(pane.view->pageViewAtLocalPoint({gapStart + 1, y}, false), nullptr);
    EXPECT_EQ(pane.view->pageViewAtLocalPoint({gapStart + 1, y}, true), pane.view->pageViews()[0]);
    EXPECT_EQ(pane.view->pageViewAtLocalPoint({right.origin.x - 1, y}, true), pane.view->pageViews()[1]);
    EXPECT_EQ(pane.view->pageViewAtLocalPoint({left.origin.x + 5, y}, false), pane.view->pageViews()[0]);
}

TEST(DocumentView, SlotAndPageRangesCoverEverySlotTouched)
{
    Pane pane(6);
    const pf::Rect first = pane.slot(0);
    const pf::Rect second = pane.slot(1);
    const pf::Rect both = makeRect(0, first.origin.y + 10, 100, second.origin.y - first.origin.y);
    EXPECT_EQ(pane.view->slotRangeForRect(both), pf::makeRange(0, 1));
    EXPECT_EQ(pane.view->pageIndexRangeInRect(both), pf::makeRange(0, 2));
    EXPECT_EQ(pane.view->slotRangeForRect(makeRect(0, 5, 100, 10)), pf::makeRange(0, 0));
    EXPECT_EQ(pane.view->pageIndexRangeInRect(makeRect(0, 5, 100, 10)), pf::makeRange(0, 1));
}

} // namespace
