/*
 * Exercises a table view as a plain list: row geometry, selection rules, indentation, images,
 * checkmarks and clicks. A scripted data source answers the list's questions from public fields
 * and records what the list reports back, so a test changes the fields, reloads, and then reads
 * both the list and the record. A small fixture ties source, window and list together. Changes to
 * the source's rows reach the list through reloadData(), and some results, such as the indent
 * unit, stay cached until then.
 */
#include "controls/tables/VXTableView.h"

#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// Rows are looked up without a range check, so `levels` must have at least as many entries as
// `names`. Tests may shrink `names` alone, but growing it means growing `levels` too.
class ListSource : public VXTableViewDataSource {
public:
    std::vector<QString> names;
    std::vector<uint64_t> levels;
    std::set<int64_t> unselectable, disabled;
    // Both lists keep the order of the calls. In `told`, -1 stands for a selection that was
    // cleared.
    std::vector<int64_t> told, doubleClicked;
    bool images = false;

    uint64_t numberOfRowsForVXTableView(VXTableView&) override { return names.size(); }
    QString stringForRowTableView(int64_t row, VXTableView&) override { return names[size_t(row)]; }
    int cellStateForRowTableView(int64_t, VXTableView&) override { return 1; }
    void tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent&) override
    {
        doubleClicked.push_back(row);
    }
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView&, int64_t row) override { told.push_back(row); }
    bool tableViewCanSelectRow(VXTableView&, int64_t row) override { return !unselectable.count(row); }
    bool tableViewRowEnabled(VXTableView&, int64_t row) override { return !disabled.count(row); }
    uint64_t indentForRowTableView(int64_t row, VXTableView&) override { return levels[size_t(row)]; }
    bool implementsImageForRow() const override { return images; }
};

// The list keeps a pointer to `source`, which is declared before `window` and so is destroyed
// after the window and the list inside it.
struct ListWindow {
    // The comma expression makes sure the application exists before the window is built, since a
    // Qt widget cannot be created without one.
    explicit ListWindow(std::vector<QString> names)
        : window((uitest::application(), makeRect(100, 100, 150, 100)), pf::ui::Window::Titled)
    {
        source.names = std::move(names);
        source.levels.assign(source.names.size(), 0);
        // The window's content view owns the list; `list` only borrows it and is valid as long as
        // the window lives.
        list = static_cast<VXTableView*>(window.contentView()->addSubview(std::make_unique<VXTableView>(makeRect(0, 0, 150, 100))));
        list->setDataSource(&source);
        list->reloadData();
    }
    ListSource source;
    pf::ui::Window window;
    VXTableView* list;
};

// Columns of the image with ink (alpha above 0), from the left.
std::vector<bool> inkedColumns(pf::GraphicsContext& image)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<bool> inked(size_t(w), false);
    // Each pixel takes 4 bytes, and on a little-endian machine the last of them, at offset 3, is
    // the alpha. One inked pixel in any row is enough to mark its column.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (data[y * cairo_image_surface_get_stride(surface) + x * 4 + 3])
                inked[size_t(x)] = true;
    return inked;
}

} // namespace

TEST(SimpleListView, RowsOfOneHeightAndThePointsThatHitThem)
{
    ListWindow t({"a", "b", "c", "d", "e"});
    // Reloading fits the height to the rows: five rows of 13 give 65, although the list was
    // created 100 high.
    EXPECT_EQ(t.list->frame().size.height, 65);
    struct Case {
        double y;
        int64_t row;
    };
    // A row includes its first edge and excludes its last: 12.9 is still row 0 and 13 is row 1.
    // Points at 65 or above the list hit nothing and give -1.
    for (const Case c : {Case{0, 0}, Case{12.9, 0}, Case{13, 1}, Case{64, 4}, Case{65, -1}, Case{-1, -1}})
        EXPECT_EQ(t.list->localPointToRowIndex({5, c.y}), c.row) << c.y;
    EXPECT_EQ(pf::stringFromRect(t.list->itemRectForRowIndex(2)), pf::stringFromRect(makeRect(0, 26, 150, 13)));
}

TEST(SimpleListView, SelectionRefusesRowsThatCannotBeSelectedAndReloadsDropVanishedOnes)
{
    ListWindow t({"a", "b", "c"});
    // The source can refuse a row in two separate ways, as not selectable or as disabled, and
    // either one is enough to keep it from being selected.
    t.source.unselectable = {1};
    t.source.disabled = {2};
    EXPECT_FALSE(t.list->setSelectedRowNotify(1, true));
    EXPECT_FALSE(t.list->setSelectedRowNotify(2, true));
    EXPECT_EQ(t.list->selectedRow(), -1);
    EXPECT_TRUE(t.list->setSelectedRowNotify(0, true));
    // Selecting the selected row again succeeds but is not reported a second time, so `told` holds
    // a single 0.
    EXPECT_TRUE(t.list->setSelectedRowNotify(0, true));
    EXPECT_EQ(t.source.told, std::vector<int64_t>{0});
    // A selected row that turns disabled is cleared at the next reload, and said so.
    t.source.disabled = {0};
    t.list->reloadData();
    EXPECT_EQ(t.list->selectedRow(), -1);
    EXPECT_EQ(t.source.told, (std::vector<int64_t>{0, -1}));
    // Blocked: a reload that drops the selected row clears it silently.
    t.source.disabled.clear();
    t.list->setBlocksSelectionChangeWhenReloading(true);
    // Row 2 is valid now but vanishes when the names shrink to two. That `told` does not grow also
    // shows that setSelectedRow() itself reports nothing.
    t.list->setSelectedRow(2);
    t.source.names.resize(2);
    t.list->reloadData();
    EXPECT_EQ(t.list->selectedRow(), -1);
    EXPECT_EQ(t.source.told, (std::vector<int64_t>{0, -1}));
}

TEST(SimpleListView, TheIndentUnitShrinksSoThatTheDeepestLongRowFits)
{
    ListWindow t({"A long style name", "Body"});
    t.source.levels = {6, 0};
    // This must be set before setDrawsImages(), which has no effect while the source says it has
    // no images.
    t.source.images = true;
    t.list->setDrawsCheckmarks(true);
    t.list->setDrawsImages(true);
    t.list->setDrawsIndented(true);
    // The text is measured at run time, so the room left for indents is exact whatever font is
    // installed.
    const double text = VXSizeOfString("A long style name", VXInterfaceTextAttributes(10)).width;
    // Besides the text, 23 is not available for indenting, which leaves 47 for six levels: 47 / 6
    // = 7.83, rounded down to 7.
    t.list->setFrame(makeRect(0, 0, text + 23 + 47, 100));
    t.list->reloadData();
    EXPECT_EQ(t.list->effectiveIndentUnit(), 7);  // floor(47 / 6)
    t.list->setFrame(makeRect(0, 0, text + 23 + 200, 100));
    EXPECT_EQ(t.list->effectiveIndentUnit(), 7);  // cached until the next reload
    // Now 200 is left, and 200 / 6 would give 33, but the unit is capped at 10.
    t.list->reloadData();
    EXPECT_EQ(t.list->effectiveIndentUnit(), 10);
    // Here the row lacks 3 even without any indent; the unit stops at 1 rather than falling to
    // zero or below.
    t.list->setFrame(makeRect(0, 0, text + 20, 100));
    t.list->reloadData();
    EXPECT_EQ(t.list->effectiveIndentUnit(), 1);
}

TEST(SimpleListView, ImagesNeedADataSourceThatHasThem)
{
    ListWindow t({"a"});
    t.list->setDrawsImages(true);
    EXPECT_FALSE(t.list->drawsImages());
    // The setter asks the source when it is called, so it is called again once the answer has
    // changed.
    t.source.images = true;
    t.list->setDrawsImages(true);
    EXPECT_TRUE(t.list->drawsImages());
}

TEST(SimpleListView, TheCheckmarkColumnStandsAtTheLeadingEdge)
{
    for (const bool rtl : {false, true}) {
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        // The title is empty, so the checkmark is the only thing that can leave ink. The direction
        // is set before the list is built.
        ListWindow t({""});
        t.list->setDrawsCheckmarks(true);
        auto image = t.list->drawIntoImage();
        const std::vector<bool> ink = inkedColumns(*image);
        // Only the outer ten columns on one side may hold ink, and the count further down makes
        // sure the middle stays empty.
        const bool left = std::find(ink.begin(), ink.begin() + 10, true) != ink.begin() + 10;
        const bool right = std::find(ink.end() - 10, ink.end(), true) != ink.end();
        EXPECT_EQ(left, !rtl) << rtl;
        EXPECT_EQ(right, rtl) << rtl;
        EXPECT_EQ(std::count(ink.begin() + 10, ink.end() - 10, true), 0) << rtl;
    }
    pf::ui::Appearance::setInterfaceIsRTL(false);
}

TEST(SimpleListView, AClickSelectsADoubleClickOpensAndADisabledListIgnoresBoth)
{
    ListWindow t({"a", "b", "c"});
    t.window.show();
    uitest::settle();
    QWidget* w = t.list->nativeWidget();
    // Clicks are counted by the events' times, which the test's events
    // keep apart: a second quick click comes as the double click the
    // window system tells.
    auto click = [w](int y, bool second = false) {
        // The release is queued first because the press does not return before the button is up.
        QTimer::singleShot(20, w, [w, y] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, y)); });
        if (second)
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
        else
            QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
        uitest::settle();
    };
    // With rows 13 high, y 20 falls in row 1 (13 to 26), while y 80 lies below the third row's end
    // at 39 and clears the selection.
    click(20);
    EXPECT_EQ(t.list->selectedRow(), 1);
    EXPECT_EQ(t.source.told, std::vector<int64_t>{1});
    click(20, true);
    EXPECT_EQ(t.source.doubleClicked, std::vector<int64_t>{1});
    click(80);
    EXPECT_EQ(t.list->selectedRow(), -1);
    t.list->setEnabled(false);
    // A disabled list does not wait for the release, so both events can be sent one after the
    // other. At y 5 an enabled list would have selected row 0.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    EXPECT_EQ(t.list->selectedRow(), -1);
}
