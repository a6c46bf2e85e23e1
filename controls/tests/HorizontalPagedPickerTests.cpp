/*
 * Drives a paged picker through a recording delegate and checks its page layout, page dots, hit
 * testing, paging and selection. A small wrapper builds the picker, sets insets and delegate and
 * reloads it, so a test starts with a finished layout. Hit testing is checked against the frames
 * the picker hands to its delegate while drawing, which ties the two together without repeating
 * the layout sums. The direction-dependent tests run left to right and right to left, and the last
 * one puts the picker in a window and sends it real mouse events.
 */
#include "controls/pickers/VXHorizontalPagedPicker.h"

#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using pf::makeRect;

namespace {

// Items of a size; remembers what it drew and what it was told.
struct PickerDelegate : VXHorizontalPagedPickerDelegate {
    uint64_t count = 4;
    pf::Size size{100, 80};
    // Grows with each drawing pass, so a test that has drawn before clears it to get the frames of
    // one pass.
    std::vector<std::pair<uint64_t, pf::Rect>> drawn;
    int selectionChanges = 0;
    int doubleClicks = 0;
    uint64_t itemCountForHorizontalPagedPicker(VXHorizontalPagedPicker&) override { return count; }
    pf::Size itemSizeForHorizontalPagedPicker(VXHorizontalPagedPicker&) override { return size; }
    void drawItemAtIndexInFrameDarkModeSelected(pf::GraphicsContext&, uint64_t index, const pf::Rect& frame, bool,
                                                bool) override
    {
        drawn.emplace_back(index, frame);
    }
    void selectionChangedForHorizontalPagedPicker(VXHorizontalPagedPicker&) override { ++selectionChanges; }
    void doubleClickForHorizontalPagedPicker(VXHorizontalPagedPicker&) override { ++doubleClicks; }
};

// A picker whose content frame is width × height (no insets but the
// bottom, which holds the dots, and the sides for the buttons).
struct Picker {
    // The insets are added to the frame, so width and height are what remains for the items.
    Picker(double width, double height, uint64_t count, pf::Size size, VXInset inset = VXInsetMake(0, 0, 0, 0))
    {
        uitest::application();
        delegate.count = count;
        delegate.size = size;
        picker = std::make_unique<VXHorizontalPagedPicker>(
            makeRect(0, 0, width + inset.leading + inset.trailing, height + inset.top + inset.bottom));
        picker->setContentInset(inset);
        // The picker gets the address of a member, so a Picker has to stay where it was built; a
        // moved one would leave that address pointing into the old object.
        picker->setDelegate(&delegate);
        picker->reload();
    }
    // Declared before the picker and therefore destroyed after it, so the delegate outlives the
    // picker that refers to it.
    PickerDelegate delegate;
    std::unique_ptr<VXHorizontalPagedPicker> picker;
};

} // namespace

TEST(HorizontalPagedPicker, LaysOutPagesThatShrinkToTheirItems)
{
    struct Case {
        const char* what;
        double width, height;
        uint64_t count;
        pf::Size item;
        // Gaps also stand outside the first and last item and are rounded down. Four items of 100
        // in 500 leave 100 for five gaps, 20 each; two rows of 80 in 200 leave 40 for three gaps,
        // 13 each. Columns go no higher than the number of items: eight items 50 wide take eight
        // columns though ten would fit.
        uint64_t columns, rows, pages, columnGap, rowGap;
        pf::Size fitted;
    };
    // Items are scaled down with their proportions kept. In the last case the height of 40 first
    // makes 100 × 80 into 50 × 40, then the width of 30 makes that 30 × 24; one fits a page, so
    // two items need two pages, and the spare 16 in height gives two gaps of 8.
    const Case cases[] = {
        {"four items fit one row", 500, 200, 4, {100, 80}, 4, 1, 1, 20, 60, {100, 80}},
        {"a full grid over pages", 500, 200, 25, {100, 80}, 5, 2, 3, 0, 13, {100, 80}},
        {"three items stand in one column", 100, 300, 3, {100, 80}, 1, 3, 1, 0, 15, {100, 80}},
        {"an item taller than the frame scales to its height", 500, 40, 8, {100, 80}, 8, 1, 1, 11, 0, {50, 40}},
        {"then to the width", 30, 40, 2, {100, 80}, 1, 1, 2, 0, 8, {30, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picker p(c.width, c.height, c.count, c.item);
        EXPECT_EQ(p.picker->columnsPerPage(), c.columns);
        EXPECT_EQ(p.picker->rowsPerPage(), c.rows);
        EXPECT_EQ(p.picker->pageCount(), c.pages);
        EXPECT_EQ(p.picker->columnGap(), c.columnGap);
        EXPECT_EQ(p.picker->rowGap(), c.rowGap);
        EXPECT_DOUBLE_EQ(p.picker->itemSize().width, c.fitted.width);
        EXPECT_DOUBLE_EQ(p.picker->itemSize().height, c.fitted.height);
    }
}

TEST(HorizontalPagedPicker, PageDotsFitTheirWidthAndHitTheirPages)
{
    // The total is the dots plus the gaps between them, with none outside: 24 × 6 + 23 × 2 = 190,
    // and for three pages 3 × 10 + 2 × 8 = 46. Many pages make the dots smaller and leave fewer
    // dots than pages.
    const VXPageDotMetrics m = VXHorizontalPagedPicker::dotMetricsForPageCountInWidth(30, 200);
    EXPECT_EQ(m.spacing, 2u);
    EXPECT_EQ(m.dotSize, 6u);
    EXPECT_EQ(m.visibleDots, 24u);
    EXPECT_EQ(m.totalWidth, 190u);
    const VXPageDotMetrics few = VXHorizontalPagedPicker::dotMetricsForPageCountInWidth(3, 200);
    EXPECT_EQ(few.dotSize, 10u);
    EXPECT_EQ(few.spacing, 8u);
    EXPECT_EQ(few.totalWidth, 46u);

    // Thirty pages of one item, the dots in a strip 200 wide and 20 high:
    // 24 dots of 6 at a step of 8.
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        Picker p(200, 100, 30, {200, 100}, VXInsetMake(0, 20, 40, 40));
        p.picker->setRightToLeft(rtl);
        ASSERT_EQ(p.picker->pageCount(), 30u);
        const pf::Rect area = p.picker->pageDotsAreaRect();
        ASSERT_EQ(area.size.width, 200);
        // The row of dots is 190 wide and centred, so it begins 95 left of the middle.
        const double left = std::floor(pf::midX(area)) - 95, y = pf::midY(area);
        // The centre of dot i, half a dot (3) in from its edge. Right to left, dot 0 is at the
        // right end: left + 187 instead of left + 3.
        const auto dot = [&](int i) { return rtl ? left + 190 - i * 8 - 3 : left + i * 8 + 3; };
        // With 30 pages on 24 dots a dot stands for more than one page. The expected pages agree
        // with (i + 1) × 30 / 24, rounded down and held to 29: dot 0 gives 1, dot 12 gives 16 and
        // dot 23 gives 29.
        EXPECT_EQ(p.picker->hitTestPageDots({dot(23), y}), 29u) << "the last dot is the last page";
        EXPECT_EQ(p.picker->hitTestPageDots({dot(12), y}), 16u);
        EXPECT_EQ(p.picker->hitTestPageDots({dot(0), y}), 1u);
        // Ten from the middle is well outside a dot that reaches only 3 up and down.
        EXPECT_EQ(p.picker->hitTestPageDots({dot(0), y + 10}), VXHorizontalPagedPicker::NotFound);
    }
}

TEST(HorizontalPagedPicker, ItemsRunInThePickersDirectionAndAreHitWhereDrawn)
{
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        Picker p(500, 200, 7, {100, 80});
        p.picker->setRightToLeft(rtl);
        // Makes the picker draw without a window, which fills the delegate's list of frames.
        p.picker->drawIntoImage();
        ASSERT_EQ(p.delegate.drawn.size(), 7u);
        // Index 4 stands one row below index 0. As y grows upward, the upper row has the larger y,
        // by one item height and one gap.
        const pf::Rect first = p.delegate.drawn[0].second;
        const pf::Rect second = p.delegate.drawn[1].second;
        // Item 0 stands in the top row, at the start side.
        EXPECT_EQ(first.origin.y, p.delegate.drawn[4].second.origin.y + 80 + p.picker->rowGap());
        EXPECT_EQ(rtl ? first.origin.x > second.origin.x : first.origin.x < second.origin.x, true);
        for (const auto& [index, frame] : p.delegate.drawn)
            EXPECT_EQ(p.picker->hitTestItem({pf::midX(frame), pf::midY(frame)}), index);
        EXPECT_EQ(p.picker->hitTestItem({-5, 5}), VXHorizontalPagedPicker::NotFound);
    }
}

TEST(HorizontalPagedPicker, ScrollButtonsWrapInThePickersDirection)
{
    struct Case {
        bool rtl;
        bool left;
        uint64_t from, to;
    };
    // Left to right, the left button goes back, so from page 0 it wraps to page 2. Right to left
    // the same button goes forward, to page 1, and the right button wraps.
    const Case cases[] = {
        {false, true, 0, 2}, {false, false, 0, 1}, {false, false, 2, 0},
        {true, true, 0, 1},  {true, false, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rtl ? "rtl" : "ltr") << (c.left ? " left" : " right") << " from " << c.from);
        Picker p(100, 100, 3, {100, 100}, VXInsetMake(0, 20, 40, 40));
        p.picker->setRightToLeft(c.rtl);
        // With one item to a page, item and page numbers are the same, so selecting an item also
        // sets the starting page.
        p.picker->setSelectedItemIndex(c.from);
        ASSERT_EQ(p.picker->visiblePageIndex(), c.from);
        p.picker->movePickerWithMoveLeft(c.left);
        EXPECT_TRUE(p.picker->isAnimating());
        // A second move while the page slides is ignored.
        p.picker->movePickerWithMoveLeft(c.left);
        // Long enough for the slide to end. Had the second move counted, the step right from page
        // 0 would end on page 2 and not on 1.
        uitest::settle(0.5);
        EXPECT_FALSE(p.picker->isAnimating());
        EXPECT_EQ(p.picker->visiblePageIndex(), c.to);
    }
}

TEST(HorizontalPagedPicker, ClicksPageSelectAndDoubleClickWithoutChangingTheSelectionFurther)
{
    Picker p(100, 100, 6, {50, 50}, VXInsetMake(0, 20, 40, 40));
    // 4 items a page: pages of 4 and 2.
    ASSERT_EQ(p.picker->pageCount(), 2u);
    // The comma expression runs uitest::application() before the window is constructed, as Qt
    // requires.
    pf::ui::Window window((uitest::application(), makeRect(100, 100, 300, 200)), pf::ui::Window::Titled);
    // Ownership passes to the window and p.picker is empty from here on, so the test goes on with
    // the returned pointer. The delegate stays in p, which was declared before the window and so
    // outlives it.
    VXHorizontalPagedPicker* picker =
        static_cast<VXHorizontalPagedPicker*>(window.contentView()->addSubview(std::move(p.picker)));
    window.show();
    uitest::settle();
    QWidget* w = picker->nativeWidget();
    const double height = picker->bounds().size.height;
    // View coordinates grow upward and widget coordinates downward, so y is turned over: a point
    // 10 above the bottom becomes height − 10.
    const auto widgetPoint = [&](pf::Point v) { return QPoint(int(v.x), int(height - v.y)); };

    // The right scroll button: a press and release on it shows page 1.
    const pf::Rect right = picker->scrollButtonRectForLeft(false);
    const QPoint button = widgetPoint({pf::midX(right), pf::midY(right)});
    // The release is scheduled before the press is sent, so it arrives even if the press handler
    // tracks the mouse and does not return until then.
    QTimer::singleShot(30, w, [w, button] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, button); });
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, button);
    uitest::settle(0.5);
    EXPECT_EQ(picker->visiblePageIndex(), 1u);

    // The second item of page 1 (item 5): a click selects it, a double click
    // tells the delegate only.
    p.delegate.drawn.clear();
    picker->drawIntoImage();
    pf::Rect item5;
    for (const auto& [index, frame] : p.delegate.drawn)
        if (index == 5)
            item5 = frame;
    // If item 5 was not drawn, its frame is still empty and the clicks below would land on some
    // other place, so the test stops here.
    ASSERT_GT(item5.size.width, 0);
    const QPoint at = widgetPoint({pf::midX(item5), pf::midY(item5)});
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    uitest::settle();
    EXPECT_EQ(picker->selectedItemIndex(), 5u);
    EXPECT_EQ(p.delegate.selectionChanges, 1);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    uitest::settle();
    EXPECT_EQ(p.delegate.doubleClicks, 1);
    // The double click falls on the item that is already selected, so the count stays at 1.
    EXPECT_EQ(p.delegate.selectionChanges, 1);
}
