/*
 * Drives a table view with direct calls and synthetic events and checks row geometry, view reuse,
 * selection, animated reloads and drag and drop. Most tests build a TableWindow, which holds the
 * data source, the window and the table; the scrolling test wires the same pieces by hand. The
 * table pulls heights, levels and cell views from the source and reports selection changes, clicks
 * and drops to it, where they are recorded for the checks. Changed heights take effect at a
 * reload, so tests edit the source first and reload after. Delayed effects such as soft clicks,
 * animations and spring opening need uitest::settle to let time pass.
 */
#include "controls/tables/VXNewTableView.h"
#include "controls/tables/VXNewTableViewDragIndicatorView.h"

#include "pf/ui/ScrollView.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// Rows of given heights; it counts the views it makes and records what the
// table tells it.
class RowsSource : public VXNewTableViewDataSource {
public:
    // Its size is the row count, so resizing it adds or removes rows at the next reload.
    std::vector<double> heights;
    // May be shorter than heights: rows past its end are at level 0.
    std::vector<uint64_t> levels;
    // Never reset, so a test that wants the views made by one step takes the difference of two
    // readings.
    int viewsMade = 0;
    std::vector<std::pair<VXIndexSet, VXIndexSet>> changes;
    // An empty function lets a proposed selection through unchanged; assigning nullptr switches
    // the filter off again.
    std::function<VXIndexSet(const VXIndexSet&)> filter;
    std::vector<uint64_t> softClicks, doubleClicks, opened;
    bool softClickHandled = true;
    bool acceptsDrops = false;
    std::set<uint64_t> springRows;
    // Replaces the position the table proposes while validate is true; otherwise the proposal is
    // returned as it came.
    VXNewTableViewDropPosition validatedAs{1, 0, 0};
    bool validate = false;
    std::vector<VXNewTableViewDropPosition> drops;

    uint64_t rowCountInTableView(VXNewTableView&) override { return heights.size(); }
    double rowHeightForRowIndexFittingWidthTableView(uint64_t row, double, VXNewTableView&) override
    {
        // Not range checked: the table must ask for rows below the count it was given, even after
        // heights has shrunk.
        return heights[row];
    }
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t, VXNewTableView&) override
    {
        ++viewsMade;
        auto content = std::make_unique<pf::ui::View>(makeRect(0, 0, 10, 10));
        // The content takes no mouse events, so it does not compete with the row for clicks.
        content->setIgnoresMouseEvents(true);
        return VXNewTableViewCellView::viewWithContentView(std::move(content));
    }
    uint64_t indentLevelForRowTableView(uint64_t row, VXNewTableView&) override
    {
        return row < levels.size() ? levels[row] : 0;
    }
    VXIndexSet filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&) override
    {
        return filter ? filter(proposed) : proposed;
    }
    void tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet& from, const VXIndexSet& to) override
    {
        changes.emplace_back(from, to);
    }
    void doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent&, VXNewTableView&) override
    {
        doubleClicks.push_back(row);
    }
    bool handleSoftClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent&) override
    {
        softClicks.push_back(row);
        return softClickHandled;
    }
    bool wantsSpringLoadedOpenForItemAtRow(uint64_t row) override { return springRows.count(row) != 0; }
    void tableViewSpringLoadOpenAtRow(VXNewTableView&, uint64_t row) override { opened.push_back(row); }
    bool implementsAcceptDrop() const override { return acceptsDrops; }
    VXNewTableViewDropPosition validateDropPositionWithDragPasteboard(VXNewTableViewDropPosition position,
                                                                     const pf::ui::Pasteboard&) override
    {
        return validate ? validatedAs : position;
    }
    bool acceptDropAtPositionPasteboard(VXNewTableViewDropPosition position, const pf::ui::Pasteboard&) override
    {
        drops.push_back(position);
        return true;
    }
};

// A table of 200 points' width in a window of its own, without a scroll view.
struct TableWindow {
    // The comma expression creates the application before the window, which is built in the
    // initializer list and so ahead of the body. Heights are filled before the source is attached
    // and the table reloaded, so the first layout already sees them.
    explicit TableWindow(std::vector<double> heights, double windowHeight = 400)
        : window((uitest::application(), makeRect(100, 100, 200, windowHeight)), pf::ui::Window::Titled)
    {
        source.heights = std::move(heights);
        table = static_cast<VXNewTableView*>(
            window.contentView()->addSubview(std::make_unique<VXNewTableView>(makeRect(0, 0, 200, windowHeight))));
        table->setDataSource(&source);
        table->reloadData();
    }
    // Aims at the middle of the row, taking its rectangle afresh from the table: with rows 20
    // high, row 3 spans 60 to 80 and the click lands at y 70. The row must exist.
    pf::ui::MouseEvent click(uint64_t row, uint32_t modifiers = 0, int clickCount = 1) const
    {
        pf::ui::MouseEvent e;
        const pf::Rect r = table->rowRectForRowIndex(row);
        e.location = {50, pf::midY(r)};
        e.modifiers = modifiers;
        e.clickCount = clickCount;
        return e;
    }
    // Calls the table directly, bypassing the window's event delivery. The click count stays 1
    // unless given, so two presses in a row do not make a double click.
    void press(uint64_t row, uint32_t modifiers = 0, int clickCount = 1)
    {
        table->mouseDown(click(row, modifiers, clickCount));
        table->mouseUp(click(row, modifiers, clickCount));
    }
    // Declared before the window so that it is destroyed after it: the table, owned by the
    // window's content view, is gone before its data source.
    RowsSource source;
    pf::ui::Window window;
    // Not owned; valid as long as the window keeps its content view.
    VXNewTableView* table;
};

// The call's parentheses also shield the commas of a braced list, which would otherwise split the
// arguments of a test macro.
VXIndexSet rowsOf(std::initializer_list<uint64_t> rows) { return VXIndexSet(rows); }

} // namespace

// A separator belongs to the row above it, and the last row has one too: 20+1, 30+1 and 40+1 put
// the tops at 0, 21 and 52 and the bottom at 93. So y 20.5, inside the first separator, still
// finds row 0. Positions outside the table are clamped to the first or last row.
TEST(NewTableView, RowsStackWithTheirSeparatorsAndPositionsFindTheirRow)
{
    TableWindow t({20, 30, 40});
    t.table->setSeparatorWidth(1);
    // The reload lays the rows out again with the new separator width before positions are read.
    t.table->reloadData();
    EXPECT_EQ(t.table->rowRectForRowIndex(0).origin.y, 0);
    EXPECT_EQ(t.table->rowRectForRowIndex(1).origin.y, 21);
    EXPECT_EQ(t.table->rowRectForRowIndex(2).origin.y, 52);
    EXPECT_EQ(t.table->frame().size.height, 93);
    struct Case {
        double y;
        uint64_t row;
    };
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{20.5, 0}, Case{21, 1}, Case{51.9, 1}, Case{52, 2}, Case{500, 2}})
        EXPECT_EQ(t.table->rowIndexForPosition(c.y), c.row) << "y " << c.y;
    // The rectangle spans from the first to the last row of the set, so the unselected row 1
    // between them is covered as well.
    EXPECT_EQ(pf::stringFromRect(t.table->rectForRows(rowsOf({0, 2}))), pf::stringFromRect(makeRect(0, 0, 200, 93)));
}

TEST(NewTableView, AnEmptyTableHasNoHeightNoViewsAndNothingToSelect)
{
    TableWindow t({});
    EXPECT_EQ(t.table->frame().size.height, 0);
    EXPECT_EQ(t.table->visibleRowRange(), pf::makeRange(0, 0));
    EXPECT_TRUE(t.table->visibleLayoutData().empty());
    // Without rows there is no last row to start from, so the move must leave the selection empty.
    t.table->moveSelectionWithUpExtend(false, false);
    EXPECT_TRUE(t.table->selection().empty());
    EXPECT_EQ(t.source.viewsMade, 0);
}

TEST(NewTableView, AHundredThousandRowsHaveViewsOnlyNearTheVisiblePart)
{
    // The window here is made without TableWindow, so the application has to be created first.
    uitest::application();
    pf::ui::Window window(makeRect(100, 100, 200, 200), pf::ui::Window::Titled);
    // The parents own the scroll view and the table; these raw pointers only reach them.
    auto* scroll = static_cast<pf::ui::ScrollView*>(
        window.contentView()->addSubview(std::make_unique<pf::ui::ScrollView>(makeRect(0, 0, 200, 200))));
    auto* table = static_cast<VXNewTableView*>(scroll->setDocumentView(std::make_unique<VXNewTableView>(makeRect(0, 0, 10, 10))));
    RowsSource source;
    source.heights.assign(100000, 20);
    table->setDataSource(&source);
    table->viewDidMoveToSuperview();
    table->reloadData();
    window.show();
    uitest::settle();
    EXPECT_EQ(table->frame().size.height, 2000000);
    const double visible = scroll->documentVisibleRect().size.height;
    // Half a visible height above and below: two visible heights of rows at most.
    auto viewsWithin = [&](double top) {
        // With a visible height of 200 the limit is 2 * 200 / 20 + 2 = 22 views. At top 100 the
        // first view must start at 20 or above and the last must end at 380 or below that, one row
        // of slack at either end. The subview count matches the layout, so views that scrolled
        // away have left the table.
        const auto& layout = table->visibleLayoutData();
        EXPECT_FALSE(layout.empty());
        EXPECT_LE(layout.size(), size_t(2 * visible / 20 + 2));
        EXPECT_LE(layout.front().frame.origin.y, std::max(0.0, top - visible / 2) + 20);
        EXPECT_GE(pf::maxY(layout.back().frame), top + visible + visible / 2 - 20);
        EXPECT_EQ(table->subviews().size(), layout.size());
    };
    viewsWithin(0);
    const int before = source.viewsMade;
    // A small scroll keeps the views it can and makes only the new rows'.
    scroll->scrollPoint({0, 100});
    uitest::settle();
    viewsWithin(100);
    // Scrolling by 100 points uncovers five rows of 20; the sixth allows for a row cut by the
    // edge.
    EXPECT_LE(source.viewsMade - before, 6);
    scroll->scrollPoint({0, 1000000});
    uitest::settle();
    viewsWithin(1000000);
    // With 200 points visible, the first view sits at 1000000 - 100 = 999900, which is row 49995.
    // Layout after a long jump must start there and not where the earlier views were.
    EXPECT_EQ(table->visibleLayoutData().front().rowIndex, table->rowIndexForPosition(1000000 - visible / 2));
}

TEST(NewTableView, SelectionsAreCutToExistingRowsFilteredAndSingleUnlessAllowed)
{
    TableWindow t({20, 20, 20, 20, 20, 20});
    t.table->setSelectionNotify(rowsOf({2, 5, 9}), true);
    // Row 9 does not exist, and of 2 and 5 the lowest stays because multiple selection is off.
    EXPECT_EQ(t.table->selection(), rowsOf({2}));
    ASSERT_EQ(t.source.changes.size(), 1u);
    EXPECT_EQ(t.source.changes[0].first, VXIndexSet());
    EXPECT_EQ(t.source.changes[0].second, rowsOf({2}));
    EXPECT_TRUE(t.table->cellForRowIndex(2)->selected());
    EXPECT_FALSE(t.table->cellForRowIndex(5)->selected());

    t.table->setSelection({});
    t.source.filter = [](VXIndexSet rows) {
        rows.erase(2);
        return rows;
    };
    // The filter has to run before the cut to one row. Cutting first would leave 2, which the
    // filter then removes, and nothing would be selected; filtering first leaves 5.
    t.table->setSelection(rowsOf({2, 5, 9}));
    EXPECT_EQ(t.table->selection(), rowsOf({5}));
    EXPECT_EQ(t.source.changes.size(), 1u);  // setSelection does not notify
    t.source.filter = nullptr;

    t.table->setAllowMultipleSelection(true);
    t.table->setSelectionNotify(rowsOf({1, 3, 4}), true);
    EXPECT_EQ(t.table->selection(), rowsOf({1, 3, 4}));
    // Turning multiple selection off trims the current selection at once to its first row.
    t.table->setAllowMultipleSelection(false);
    EXPECT_EQ(t.table->selection(), rowsOf({1}));
    // A reload keeps the selection of rows that still exist.
    t.table->setAllowMultipleSelection(true);
    t.table->setSelection(rowsOf({1, 5}));
    // Row 5 goes away while row 1 stays, so the reload must drop one of the two selected rows.
    t.source.heights.resize(3);
    t.table->reloadData();
    EXPECT_EQ(t.table->selection(), rowsOf({1}));
}

TEST(NewTableView, ClicksWithShiftAndControlBuildMultipleSelections)
{
    TableWindow t(std::vector<double>(12, 20));
    t.table->setAllowMultipleSelection(true);
    t.press(3);
    EXPECT_EQ(t.table->selection(), rowsOf({3}));
    // Command and Control together toggle one row and leave the others: 3 becomes {3, 10}, and the
    // next press takes 3 out.
    t.press(10, pf::ui::ModifierCommand | pf::ui::ModifierControl);
    t.press(3, pf::ui::ModifierCommand | pf::ui::ModifierControl);  // removes row 3, anchor stays at 10
    EXPECT_EQ(t.table->selection(), rowsOf({10}));
    t.press(3);
    t.press(0, pf::ui::ModifierCommand | pf::ui::ModifierControl);
    // Puts the anchor on row 3 explicitly, so the Shift clicks below stretch from there and not
    // from row 0, the row toggled last.
    t.table->setLastSelectionStartEnd(3, 3);
    t.press(7, pf::ui::ModifierShift);
    EXPECT_EQ(t.table->selection(), rowsOf({0, 3, 4, 5, 6, 7}));
    // A second Shift click replaces the span of the first: 3 to 7 shrinks to 3 to 5, while row 0,
    // outside that span, is kept. The range checked next is start 3 and length 3.
    t.press(5, pf::ui::ModifierShift);
    EXPECT_EQ(t.table->selection(), rowsOf({0, 3, 4, 5}));
    EXPECT_EQ(t.table->lastSelectionRange(), pf::makeRange(3, 3));
    // A plain click on an unselected row selects it alone on release.
    t.table->mouseDown(t.click(9));
    EXPECT_EQ(t.table->selection(), rowsOf({0, 3, 4, 5}));
    t.table->mouseUp(t.click(9));
    EXPECT_EQ(t.table->selection(), rowsOf({9}));
}

TEST(NewTableView, ASecondClickOnTheSelectedRowIsSoftUnlessItBecomesADoubleClick)
{
    TableWindow t(std::vector<double>(4, 20));
    // The first press selects the row; the second finds it selected and starts a delayed soft
    // click. Nothing may be reported before the delay ends, since a double click could still
    // follow.
    t.press(1);
    t.press(1);
    EXPECT_TRUE(t.source.softClicks.empty());
    uitest::settle(0.4);
    EXPECT_EQ(t.source.softClicks, std::vector<uint64_t>{1});

    t.press(1);
    // Click count 2 arrives while the soft click of the press above is pending and cancels it. The
    // wait that follows outlasts the delay, so the unchanged soft click list shows that it was
    // dropped, not late.
    t.table->mouseDown(t.click(1, 0, 2));
    uitest::settle(0.4);
    EXPECT_EQ(t.source.softClicks, std::vector<uint64_t>{1});
    EXPECT_EQ(t.source.doubleClicks, std::vector<uint64_t>{1});

    // A soft click not handled selects the row alone again.
    t.table->setAllowMultipleSelection(true);
    t.table->setSelection(rowsOf({1, 2}));
    t.press(2);
    uitest::settle(0.4);
    EXPECT_EQ(t.table->selection(), rowsOf({2}));
}

TEST(NewTableView, ArrowKeysMoveAndExtendTheSelection)
{
    TableWindow t(std::vector<double>(5, 20));
    struct Step {
        VXCommand command;
        VXIndexSet expected;
    };
    // With nothing selected, moving up enters from the end and takes the last row.
    t.table->moveSelectionWithUpExtend(true, false);
    EXPECT_EQ(t.table->selection(), rowsOf({4}));
    t.table->setAllowMultipleSelection(true);
    // Steps build on each other, so their order matters. Row 3 is the anchor: extending up grows
    // to {1, 2, 3}, extending down first shrinks back to {3}, then grows past the anchor to {3, 4}
    // and stops at the last row. A plain move up from {3, 4} goes to the row above the first
    // selected one, 2.
    for (const Step& step : {Step{VXCommand::MoveUp, rowsOf({3})}, Step{VXCommand::MoveUpAndModifySelection, rowsOf({2, 3})},
                             Step{VXCommand::MoveUpAndModifySelection, rowsOf({1, 2, 3})},
                             Step{VXCommand::MoveDownAndModifySelection, rowsOf({2, 3})},
                             Step{VXCommand::MoveDownAndModifySelection, rowsOf({3})},
                             Step{VXCommand::MoveDownAndModifySelection, rowsOf({3, 4})},
                             Step{VXCommand::MoveDownAndModifySelection, rowsOf({3, 4})}, Step{VXCommand::MoveUp, rowsOf({2})},
                             Step{VXCommand::MoveDown, rowsOf({3})}}) {
        EXPECT_TRUE(t.table->doCommand(step.command));
        EXPECT_EQ(t.table->selection(), step.expected) << int(step.command);
    }
    // A selection the program set extends from its first row downwards.
    t.table->setSelection(rowsOf({1, 2}));
    // Clears the remembered range, so the first row of the selection serves as the anchor.
    // Extending from 1 to 2 changes nothing, as 2 is selected already; the next step adds 3.
    t.table->setLastSelectionStartEnd(-1, -1);
    t.table->doCommand(VXCommand::MoveDownAndModifySelection);
    EXPECT_EQ(t.table->selection(), rowsOf({1, 2}));
    t.table->doCommand(VXCommand::MoveDownAndModifySelection);
    EXPECT_EQ(t.table->selection(), rowsOf({1, 2, 3}));
    EXPECT_FALSE(t.table->doCommand(VXCommand::InsertTab));

    // Keys reach the table as the window sends them.
    t.window.makeKeyAndShow();
    // Key events need the table to have the focus in a key window; the settle lets that change
    // take effect before keys are sent.
    t.table->makeFirstResponder();
    uitest::settle();
    t.table->setSelection(rowsOf({0}));
    QTest::keyClick(t.table->nativeWidget(), Qt::Key_Down);
    QTest::keyClick(t.table->nativeWidget(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(t.table->selection(), rowsOf({1, 2}));
}

TEST(NewTableView, ReloadsAskedForDuringAnAnimationBecomeOneReloadAtItsEnd)
{
    TableWindow t({20, 20, 20});
    // Changed before the reload is asked for, so the animation runs from height 20 to 60.
    t.source.heights[1] = 60;
    bool first = false, second = false;
    t.table->reloadRows(rowsOf({1}), [&] { first = true; });
    EXPECT_TRUE(t.table->inTransition());
    // The new row view grows from the old one's place, showing a picture.
    EXPECT_TRUE(t.table->cellForRowIndex(1)->sizeTransitionMode());
    t.source.heights.push_back(20);
    // Asked for while the first animation runs, so it starts none of its own. The full reload at
    // the end reads the source again and finds the fourth row, although just row 0 was named; this
    // call's completion is not run.
    t.table->reloadRows(rowsOf({0}), [&] { second = true; });
    uitest::settle(0.4);
    EXPECT_FALSE(t.table->inTransition());
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(t.table->rowCount(), 4u);
    EXPECT_FALSE(t.table->cellForRowIndex(1)->sizeTransitionMode());
    EXPECT_EQ(t.table->cellForRowIndex(1)->frame().size.height, 60);
    // Final places, not animated ones: row 2 starts at 20 + 60 = 80. Four subviews for four rows
    // mean the animation left no extra view behind.
    EXPECT_EQ(t.table->cellForRowIndex(2)->frame().origin.y, 80);
    EXPECT_EQ(t.table->subviews().size(), 4u);
}

// A position holds the row, the place (1 above, 2 on, 3 below) and the level. Row 1 spans 60 to
// 120 with sixths of 10 points: y 65 is in the first, 115 in the last, 90 between them. The level
// comes from x, 37 giving 3 and 15 giving 1, and is 0 for a drop on the row.
TEST(NewTableView, DropPositionsFollowTheSixthsOfARowAndTheIndicatorShowsThem)
{
    TableWindow t({60, 60, 60});
    t.source.acceptsDrops = true;
    t.source.levels = {0, 2, 0};
    struct Case {
        double x, y;
        VXNewTableViewDropPosition position;
        pf::Rect indicator;
        double indent;
    };
    // A line's indicator is 20 high and centred on the row edge: edge 60 gives 50 to 70, edge 120
    // gives 110 to 130. A drop on a row frames the whole row. The indent is ten points for each
    // level plus ten: level 3 gives 40, and on row 1 its own level 2 gives 30.
    for (const Case& c : {Case{37, 65, {1, 1, 3}, makeRect(0, 50, 200, 20), 40},
                          Case{5, 90, {1, 2, 0}, makeRect(0, 60, 200, 60), 30},
                          Case{15, 115, {1, 3, 1}, makeRect(0, 110, 200, 20), 20}}) {
        pf::ui::MemoryPasteboard board;
        EXPECT_EQ(t.table->draggingUpdated(board, {c.x, c.y}), pf::ui::DragOperation::Move);
        EXPECT_EQ(t.table->dragPosition(), c.position) << c.y;
        ASSERT_NE(t.table->dragIndicatorView(), nullptr);
        EXPECT_EQ(pf::stringFromRect(t.table->dragIndicatorView()->frame()), pf::stringFromRect(c.indicator)) << c.y;
        EXPECT_EQ(t.table->dragIndicatorView()->indent(), c.indent) << c.y;
    }
    // A validated drop after the last row shows the line under it at level 0.
    t.source.validate = true;
    t.source.validatedAs = {3, 1, 4};
    pf::ui::MemoryPasteboard board;
    t.table->draggingUpdated(board, {80, 10});
    // The pointer is over row 0, but the validated position decides: row 3 is past the end, so the
    // line is centred on the bottom edge at 180 and shown as below the last row.
    EXPECT_EQ(pf::stringFromRect(t.table->dragIndicatorView()->frame()), pf::stringFromRect(makeRect(0, 170, 200, 20)));
    EXPECT_EQ(t.table->dragIndicatorView()->indent(), 10);
    EXPECT_EQ(t.table->dragIndicatorView()->relativePosition(), 3);
    EXPECT_TRUE(t.table->performDragOperation(board, {80, 10}));
    ASSERT_EQ(t.source.drops.size(), 1u);
    // The source receives the validated position itself, level 4 included, not the level 0 that
    // the indicator showed. The extra parentheses keep the commas inside one macro argument.
    EXPECT_EQ(t.source.drops[0], (VXNewTableViewDropPosition{3, 1, 4}));
    EXPECT_EQ(t.table->dragIndicatorView(), nullptr);
    // Refused by validation: no indicator, no operation, no drop.
    t.source.validatedAs = VXNewTableViewDropPositionNone;
    EXPECT_EQ(t.table->draggingUpdated(board, {80, 10}), pf::ui::DragOperation::None);
    EXPECT_EQ(t.table->dragIndicatorView(), nullptr);
    // A refused drop must not reach the source; performing it reports failure.
    EXPECT_FALSE(t.table->performDragOperation(board, {80, 10}));
    // A table whose data source takes no drops refuses them all.
    t.source.acceptsDrops = false;
    EXPECT_EQ(t.table->draggingEntered(board, {80, 90}), pf::ui::DragOperation::None);
    EXPECT_EQ(t.table->dragIndicatorView(), nullptr);
}

TEST(NewTableView, ADragRestingOnACollapsedItemBlinksTwiceAndOpensIt)
{
    TableWindow t({60, 60, 60});
    t.source.acceptsDrops = true;
    t.source.springRows = {1};
    pf::ui::MemoryPasteboard board;
    board.setStringForType("item", pf::ui::PasteboardTypeString);
    // Points at the middle of row 1, a drop on the item; near its edges it would be a drop between
    // rows.
    t.table->draggingEntered(board, {50, 90});
    // Halfway through the wait the indicator is lit but the item is still closed; after one second
    // in all it has been opened once.
    uitest::settle(0.55);
    EXPECT_TRUE(t.table->dragIndicatorView()->hilight());
    EXPECT_TRUE(t.source.opened.empty());
    uitest::settle(0.45);
    EXPECT_EQ(t.source.opened, std::vector<uint64_t>{1});
    // Moving on before the time is up cancels the opening.
    t.source.opened.clear();
    // Leaving for row 0 and coming back starts a fresh wait on row 1.
    t.table->draggingUpdated(board, {50, 30});
    t.table->draggingUpdated(board, {50, 90});
    uitest::settle(0.3);
    t.table->draggingUpdated(board, {50, 150});
    // Together with the 0.3 before the move this is 1.1 seconds since row 1 was entered again,
    // longer than the opening took above. A wait that had survived the move to row 2 would
    // therefore show.
    uitest::settle(0.8);
    EXPECT_TRUE(t.source.opened.empty());
    t.table->draggingExited();
    EXPECT_EQ(t.table->dragPosition(), VXNewTableViewDropPositionNone);
}
