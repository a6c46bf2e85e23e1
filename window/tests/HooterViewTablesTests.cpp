// A table in the rich-text field under the mouse, on Qt's offscreen platform:
// a line of its grid dragged gives its columns or rows the sizes the move
// makes, a double click on a line types a size into the value box, each as
// one step of undo of the field's own; a quick click on a line selects the
// table as a whole. A click in a cell of the table the selection is in puts
// the caret in that cell: the keys then edit the cell's contents alone, and
// Tab and the arrows go on from cell to cell.

#include "window/fields/VXHooterView.h"
#include "window/tests/HooterViewTestWindow.h"

#include "window/accessibility/VXEditorAccessibility.h"
#include "window/controls/VXValuePopupBox.h"
#include "window/tests/DocumentTestSupport.h"
#include "window/trackers/VXDocumentViewTableEdges.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "table-editing/editor/VXTableEditor.h"
#include "table-editing/grid/VXEditableTable.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXTableFormula.h"
#include "structures/tables/VXTableGrid.h"
#include "structures/tables/VXTablePasteboardTypes.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "palettes/tables/VXInsertTableSheet.h"

#include "pf/Dictionary.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fieldtables {

void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
    uitest::stampMouseEvent(event);
    QApplication::sendEvent(w, &event);
}

// Each step 30 ms after the one before has run, while the press's own loop
// runs inside the field's mouse-down handling.
void runSteps(QWidget* w, std::shared_ptr<std::vector<std::function<void()>>> steps, size_t next,
              std::shared_ptr<bool> done)
{
    if (next == steps->size()) {
        *done = true;
        return;
    }
    QTimer::singleShot(30, w, [w, steps, next, done] {
        (*steps)[next]();
        runSteps(w, steps, next + 1, done);
    });
}

// The box (in the field's points, y up) of the pixels that differ between
// two drawings of a field of that height; none where none differ.
std::optional<pf::Rect> differingBox(pf::GraphicsContext& a, pf::GraphicsContext& b, double height)
{
    cairo_surface_t* sa = cairo_get_target(a.cairoContext());
    cairo_surface_t* sb = cairo_get_target(b.cairoContext());
    cairo_surface_flush(sa);
    cairo_surface_flush(sb);
    const int width = cairo_image_surface_get_width(sa), rows = cairo_image_surface_get_height(sa);
    int left = width, right = -1, top = rows, bottom = -1;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            const auto pa = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(sa) + y * cairo_image_surface_get_stride(sa))[x];
            const auto pb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(sb) + y * cairo_image_surface_get_stride(sb))[x];
            if (pa == pb)
                continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < 0)
        return std::nullopt;
    return pf::makeRect(left, height - bottom - 1, right - left + 1, bottom - top + 1);
}

pf::ui::KeyEvent typedKey(pf::ui::Key code, const QString& characters = QString())
{
    pf::ui::KeyEvent event;
    event.key = code;
    event.characters = characters;
    return event;
}

// "abc" with a table of two rows and two columns after the "a", in a field
// of a window of its own, owned by the sample's styles.
class HooterViewTables : public hooterviewtest::SampleStylesFieldTest {
protected:
    void SetUp() override
    {
        openField(kWidth, kHeight, QStringLiteral("abc"));
        if (HasFatalFailure())
            return;
        field_->editor()->setSelectedRange(pf::makeRange(1, 0));
        tableRun_ = insertTable(2, 2);
        ASSERT_NE(tableRun_.location, pf::NotFound);
        // Table… leaves the caret in the first cell: the tests start from
        // the field's own text, the caret before the table.
        ASSERT_EQ(caretCell(), std::make_pair(int64_t(0), int64_t(0)));
        field_->leaveTableCell(pf::makeRange(tableRun_.location, 0));
        field_->getUndoManager()->closeAllOpenGroups();
        window_->window->show();
        uitest::settle(0.1);
        ASSERT_EQ(grid()->gridSize().width, 2);
        ASSERT_EQ(grid()->gridSize().height, 2);
    }

    // The whole table's grid as the text holds it now.
    pf::Ref<VXTableGrid> grid() const
    {
        const VXTableRowGroupArray groups =
            VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(field_->text()->attributedString(), tableRun_.location);
        return pf::Ref<VXTableGrid>(VXEditableTable::initWithRowGroups(groups)->grid());
    }
    std::vector<double> columns() const { return grid()->columns(); }
    std::vector<double> rows() const { return grid()->rows(); }

    // What the row group at `rowGroup` has under a point of the field,
    // lines reported.
    int32_t partAt(pf::Point p, uint64_t rowGroup) const
    {
        pf::Ref<VXDocumentTextRange> at = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                                              VXDocumentPart::mainColumnPart(), pf::makeRange(rowGroup, 0))
                                              ->locationByMakingInline(kILT_Table);
        pf::Ref<VXTextFrameAccessorProvider> provider = field_->textFrameAccessorProviderForTextEditor(field_->editor());
        return VXHitTestTableAtViewPointInFrames(*field_, p, at.get(), provider.get(), false).part;
    }
    // The table's rectangle in the field: the selection rectangles of its
    // placeholders.
    pf::Rect tableRect() const
    {
        auto rects = field_->strikeBox()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(tableRun_, true, false);
        EXPECT_TRUE(rects && !rects->empty());
        pf::Rect r = rects->front();
        for (const pf::Rect& more : *rects)
            r = pf::rectUnion(r, more);
        const pf::Point origin = field_->strikeBox()->box().origin;
        r.origin.x += origin.x;
        r.origin.y += origin.y;
        return r;
    }
    // The middle of the stretch, scanned in half points, over which the
    // point lies on a line of that kind.
    std::optional<double> lineAlong(pf::Point from, bool alongX, double length, int32_t part, uint64_t rowGroup) const
    {
        std::optional<double> first, last;
        for (double d = 0; d <= length; d += 0.5) {
            const pf::Point p = alongX ? pf::makePoint(from.x + d, from.y) : pf::makePoint(from.x, from.y + d);
            if (partAt(p, rowGroup) == part) {
                if (!first)
                    first = d;
                last = d;
            } else if (first) {
                break;
            }
        }
        if (!first)
            return std::nullopt;
        return (alongX ? from.x : from.y) + (*first + *last) / 2;
    }
    // The line between the two columns, a little below the table's top.
    pf::Point columnLinePoint() const
    {
        const pf::Rect r = tableRect();
        // The first row stands at the top: y runs upwards in the field.
        const double y = r.origin.y + r.size.height - 8;
        const std::optional<double> x =
            lineAlong(pf::makePoint(r.origin.x + columns()[0] / 2, y), true, r.size.width, VXTableHitColumnEdge,
                      tableRun_.location);
        EXPECT_TRUE(x) << "no line between the columns";
        return pf::makePoint(x.value_or(0), y);
    }
    // The line under the first row, halfway along the first column: the
    // first row group's lowest line, found from the table's bottom up.
    pf::Point rowLinePoint() const
    {
        const pf::Rect r = tableRect();
        const double x = r.origin.x + columns()[0] / 2;
        const std::optional<double> y =
            lineAlong(pf::makePoint(x, r.origin.y), false, r.size.height, VXTableHitRowEdge, tableRun_.location);
        EXPECT_TRUE(y) << "no line under the first row";
        return pf::makePoint(x, y.value_or(0));
    }

    // The text of a cell as the field's text stores it, its closing mark
    // left out.
    QString cellText(uint64_t rowGroup, uint64_t cell) const
    {
        auto* group = pf::as<VXNewTableRowGroup>(field_->text()->attributedString()->attributeAtIndex(
            kInlineTableRowGroupKey, tableRun_.location + rowGroup, nullptr));
        EXPECT_TRUE(group && cell < group->cellCount()) << "no cell " << cell << " in row group " << rowGroup;
        if (!group || cell >= group->cellCount())
            return QStringLiteral("<none>");
        const QString all = group->cellAtIndex(cell)->contents()->string();
        return all.left(all.size() - 1);
    }
    // Which cell the caret is in: (row group, cell index), or (-1, -1).
    std::pair<int64_t, int64_t> caretCell() const
    {
        pf::Ref<VXDocumentTextRange> at = field_->currentCellRange();
        if (!at)
            return {-1, -1};
        return {int64_t(at->tableOffset() - tableRun_.location), int64_t(at->cellIndex())};
    }
    // Inside the second cell of the first row, clear of its lines.
    pf::Point secondCellPoint() const
    {
        const pf::Rect r = tableRect();
        return pf::makePoint(columnLinePoint().x + 30, r.origin.y + r.size.height - 8);
    }
    // Inside the first cell of the first row, and the cells of the second row.
    pf::Point firstCellPoint() const
    {
        return pf::makePoint(tableRect().origin.x + columns()[0] / 2, secondCellPoint().y);
    }
    pf::Point lowerCellPoint(int column) const
    {
        const pf::Point upper = column == 0 ? firstCellPoint() : secondCellPoint();
        return pf::makePoint(upper.x, rowLinePoint().y - 8);
    }
    // The first click takes the table as a whole, the next puts the caret
    // in the cell.
    void clickIntoCell(pf::Point at)
    {
        field_->editor()->setSelectedRange(pf::makeRange(0, 0));
        press(at, {});
        pause();
        press(at, {});
    }

    // A press at the point, dragged through the points and released at the
    // last; `whileDown` runs after the last drag, before the release.
    void press(pf::Point at, std::vector<pf::Point> drags, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QWidget* w = field_->nativeWidget();
        auto steps = std::make_shared<std::vector<std::function<void()>>>();
        for (pf::Point to : drags) {
            const QPoint q = widgetPoint(to);
            steps->push_back([w, q, held] { sendMouse(w, QEvent::MouseMove, q, Qt::LeftButton, held); });
        }
        const QPoint last = widgetPoint(drags.empty() ? at : drags.back());
        steps->push_back([w, last, held] { sendMouse(w, QEvent::MouseButtonRelease, last, Qt::NoButton, held); });
        auto done = std::make_shared<bool>(false);
        runSteps(w, steps, 0, done);
        sendMouse(w, QEvent::MouseButtonPress, widgetPoint(at), Qt::LeftButton, held);
        for (int wait = 0; wait < 1000 && !*done; ++wait)
            uitest::settle(0.01);
        uitest::settle(0.05);
    }
    void doubleClick(pf::Point at)
    {
        press(at, {});
        press(at, {});
    }
    // A click on the field's own text, right of the table.
    void leaveCellForTest()
    {
        const pf::Rect r = tableRect();
        press(pf::makePoint(r.origin.x + r.size.width + 15, r.origin.y + 4), {});
    }
    void undo()
    {
        field_->getUndoManager()->closeAllOpenGroups();
        field_->undo();
    }
    // Apart from a click before, so that the next is no double click.
    static void pause() { uitest::clickApart(); }

    static constexpr double kWidth = 720;
    static constexpr double kHeight = 160;
    pf::Range tableRun_{};
};

} // namespace fieldtables

using fieldtables::HooterViewTables;

TEST_F(HooterViewTables, ADraggedColumnLineResizesByTheKeysHeldEachAsOneStepOfUndo)
{
    const std::vector<double> before = columns();
    const QString plain = field_->text()->getString();
    struct Case {
        Qt::KeyboardModifiers held;
        std::vector<double> after;
        const char* what;
    };
    // No key: the line moves and the next column gives up the width; Shift:
    // the first column alone grows.
    const Case cases[] = {
        {Qt::NoModifier, {before[0] + 20, before[1] - 20}, "the line moved between its columns"},
        {Qt::ShiftModifier, {before[0] + 20, before[1]}, "the first column alone grew"},
    };
    for (const Case& c : cases) {
        const pf::Point line = columnLinePoint();
        press(line, {pf::makePoint(line.x + 10, line.y), pf::makePoint(line.x + 20, line.y)}, c.held);
        const std::vector<double> now = columns();
        ASSERT_EQ(now.size(), 2u);
        EXPECT_NEAR(now[0], c.after[0], 0.5) << c.what;
        EXPECT_NEAR(now[1], c.after[1], 0.5) << c.what;
        EXPECT_EQ(field_->text()->getString(), plain) << "only the table's rows were replaced";
        EXPECT_FALSE(field_->valuePopupBox() && field_->valuePopupBox()->isShown()) << "the box outlived the drag";
        undo();
        EXPECT_EQ(columns(), before) << "one undo gives the columns back (" << c.what << ")";
        pause();
    }
}

TEST_F(HooterViewTables, ADoubleClickedRowLineOffersTheRowsHeightAndATypedHeightKeepsTwoPoints)
{
    const std::vector<double> before = rows();
    // A typed height, then one below two points, each in the box of a
    // double click on the line under the first row.
    // The first offer is the height the row's text gives it (no height of
    // its own is stored yet), the second the typed one.
    struct Case {
        const char* typed;
        std::optional<double> offered;
        double height;
    };
    const Case cases[] = {{"30", std::nullopt, 30}, {"1", 30.0, 2}};
    for (const Case& c : cases) {
        const pf::Point line = rowLinePoint();
        doubleClick(line);
        VXValuePopupBox* box = field_->valuePopupBox();
        ASSERT_TRUE(box && box->isShown()) << "no value box on the row line";
        EXPECT_TRUE(box->inputEnabled());
        if (c.offered)
            EXPECT_NEAR(box->value(), *c.offered, 0.01) << "the box offers the height of the row above the line";
        else
            EXPECT_GT(box->value(), before[0]);
        EXPECT_DOUBLE_EQ(box->popupPosition().x, std::round(line.x)) << "the box stands at the click's x";
        for (const char* k = c.typed; *k; ++k)
            box->popupView()->keyDown(fieldtables::typedKey(pf::ui::Key::Other, QString(QLatin1Char(*k))));
        box->popupView()->keyDown(fieldtables::typedKey(pf::ui::Key::Return));
        EXPECT_FALSE(box->isShown());
        EXPECT_DOUBLE_EQ(rows()[0], c.height) << "typed " << c.typed;
        EXPECT_EQ(rows()[1], before[1]);
        uitest::settle(0.05);
        pause();
    }
    undo();
    EXPECT_DOUBLE_EQ(rows()[0], 30) << "one undo takes back one typed height";
    undo();
    EXPECT_EQ(rows(), before);
    pause();

    // Escape leaves the table as it was.
    doubleClick(columnLinePoint());
    VXValuePopupBox* box = field_->valuePopupBox();
    ASSERT_TRUE(box && box->isShown());
    EXPECT_NEAR(box->value(), columns()[0], 0.01) << "the box offers the width of the column before the line";
    box->popupView()->cancelOperation();
    EXPECT_FALSE(box->isShown());
    EXPECT_EQ(rows(), before);
}

TEST_F(HooterViewTables, AQuickClickOnALineSelectsTheTableAsAWhole)
{
    field_->editor()->setSelectedRange(pf::makeRange(0, 0));
    const std::vector<double> before = columns();
    press(columnLinePoint(), {});
    EXPECT_EQ(field_->editor()->selectedRange(), tableRun_);
    EXPECT_EQ(columns(), before);
}

TEST_F(HooterViewTables, APressInACellTakesTheTableAsAWholeAndAPressOnItSoSelectedDragsItOut)
{
    field_->editor()->setSelectedRange(pf::makeRange(0, 0));
    const pf::Rect r = tableRect();
    // Inside the second cell of the first row, clear of its lines.
    const pf::Point inCell = pf::makePoint(columnLinePoint().x + 30, r.origin.y + r.size.height - 8);
    int drags = 0;
    field_->startDrag = [&](const pf::ui::Pasteboard&) { ++drags; };
    press(inCell, {});
    EXPECT_EQ(field_->editor()->selectedRange(), tableRun_) << "the click took the table as a whole";
    EXPECT_EQ(drags, 0) << "a click is no drag";
    pause();

    press(inCell, {pf::makePoint(inCell.x + 10, inCell.y), pf::makePoint(inCell.x + 20, inCell.y)});
    EXPECT_EQ(drags, 1) << "the selected table was not dragged out";
    EXPECT_EQ(field_->editor()->selectedRange(), tableRun_);
}

TEST_F(HooterViewTables, TextTypedInAClickedCellLandsInThatCellAloneAndBackspaceAndUndoTakeItBack)
{
    ASSERT_TRUE(field_->makeFirstResponder());
    const QString plain = field_->text()->getString();
    clickIntoCell(secondCellPoint());
    ASSERT_EQ(caretCell(), std::make_pair(int64_t(0), int64_t(1))) << "the click put no caret in the second cell";
    EXPECT_EQ(field_->currentEditor(), field_->cellEditor());
    EXPECT_FALSE(field_->editor()->isWorking()) << "the field's own caret still shows";

    QWidget* w = field_->nativeWidget();
    QTest::keyClicks(w, QStringLiteral("Cell"));
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Cell"));
    for (auto [group, cell] : {std::pair<uint64_t, uint64_t>{0, 0}, {1, 0}, {1, 1}})
        EXPECT_EQ(cellText(group, cell), QString()) << "row group " << group << " cell " << cell << " changed";
    EXPECT_EQ(field_->text()->getString(), plain) << "the field's own text changed";
    EXPECT_EQ(field_->currentCellRange()->fineRange(), pf::makeRange(4, 0));
    // An input method's window goes beside the caret in the cell.
    const pf::Rect caret = field_->firstRectForMarkedText();
    EXPECT_GT(caret.origin.x, columnLinePoint().x) << "the caret's rectangle is not in the second cell";
    EXPECT_LT(caret.origin.x, tableRect().origin.x + tableRect().size.width);
    EXPECT_GT(caret.origin.y + caret.size.height / 2, rowLinePoint().y);

    // Shift and a click at the cell's left take the typed word.
    pause();
    press(pf::makePoint(columnLinePoint().x + 3, secondCellPoint().y), {}, Qt::ShiftModifier);
    EXPECT_EQ(field_->currentCellRange()->fineRange(), pf::makeRange(0, 4)) << "Shift-click extended no selection";
    QTest::keyClick(w, Qt::Key_Right);
    ASSERT_EQ(field_->currentCellRange()->fineRange(), pf::makeRange(4, 0));
    // A step of its own: Backspace right after typing joins the typing's.
    field_->getUndoManager()->closeAllOpenGroups();
    QTest::keyClick(w, Qt::Key_Backspace);
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Cel"));
    undo();
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Cell")) << "undo gives the deleted letter back";
    undo();
    EXPECT_EQ(cellText(0, 1), QString()) << "undo takes the typing back";
    EXPECT_EQ(caretCell(), std::make_pair(int64_t(0), int64_t(1))) << "undo leaves the caret in the cell";
    field_->redo();
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Cell"));

    // A click on the field's own text leaves the cell.
    pause();
    const pf::Rect r = tableRect();
    press(pf::makePoint(r.origin.x + r.size.width + 15, r.origin.y + 4), {});
    EXPECT_EQ(caretCell(), std::make_pair(int64_t(-1), int64_t(-1)));
    EXPECT_EQ(field_->currentEditor(), field_->editor());
    QTest::keyClicks(w, QStringLiteral("z"));
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Cell"));
    EXPECT_EQ(field_->text()->getString().count(QLatin1Char('z')), 1) << "the letter went into the field's text";
}

TEST_F(HooterViewTables, TabAndTheArrowsGoFromCellToCellAndTabPastTheLastAddsARow)
{
    ASSERT_TRUE(field_->makeFirstResponder());
    QWidget* w = field_->nativeWidget();
    clickIntoCell(secondCellPoint());
    ASSERT_EQ(caretCell(), std::make_pair(int64_t(0), int64_t(1)));
    QTest::keyClick(w, Qt::Key_Tab);
    EXPECT_EQ(caretCell(), std::make_pair(int64_t(1), int64_t(0))) << "Tab goes on to the next row's first cell";
    QTest::keyClicks(w, QStringLiteral("x"));
    EXPECT_EQ(cellText(1, 0), QStringLiteral("x"));
    EXPECT_EQ(cellText(0, 1), QString());

    // Left from the start of a cell goes into the cell before it, at its
    // end; Right at its end comes back.
    QTest::keyClick(w, Qt::Key_Left);
    QTest::keyClick(w, Qt::Key_Left);
    EXPECT_EQ(caretCell(), std::make_pair(int64_t(0), int64_t(1)));
    QTest::keyClick(w, Qt::Key_Right);
    EXPECT_EQ(caretCell(), std::make_pair(int64_t(1), int64_t(0)));
    EXPECT_EQ(field_->currentCellRange()->fineRange(), pf::makeRange(0, 0));

    QTest::keyClick(w, Qt::Key_Tab);
    EXPECT_EQ(caretCell(), std::make_pair(int64_t(1), int64_t(1)));
    QTest::keyClick(w, Qt::Key_Tab);
    EXPECT_EQ(grid()->gridSize().height, 3) << "Tab in the last cell adds a row";
    EXPECT_EQ(caretCell(), std::make_pair(int64_t(2), int64_t(0)));
    EXPECT_EQ(cellText(1, 0), QStringLiteral("x")) << "the new row kept the cells' texts";
}

TEST_F(HooterViewTables, TheKeysOfLinesAndOfTheTextKeepToTheCellsOwnText)
{
    ASSERT_TRUE(field_->makeFirstResponder());
    QWidget* w = field_->nativeWidget();
    clickIntoCell(secondCellPoint());
    QTest::keyClicks(w, QStringLiteral("one two"));
    ASSERT_EQ(cellText(0, 1), QStringLiteral("one two"));
    struct Step {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers held;
        pf::Range selected;
    };
    const Step steps[] = {
        {"Home", Qt::Key_Home, Qt::NoModifier, pf::makeRange(0, 0)},
        {"End", Qt::Key_End, Qt::NoModifier, pf::makeRange(7, 0)},
        {"End at the end", Qt::Key_End, Qt::NoModifier, pf::makeRange(7, 0)},
        {"Control+Home", Qt::Key_Home, Qt::ControlModifier, pf::makeRange(0, 0)},
        {"Control+End", Qt::Key_End, Qt::ControlModifier, pf::makeRange(7, 0)},
        {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, pf::makeRange(0, 7)},
        {"Home", Qt::Key_Home, Qt::NoModifier, pf::makeRange(0, 0)},
        {"Shift+Control+End", Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier, pf::makeRange(0, 7)},
    };
    for (const Step& step : steps) {
        QTest::keyClick(w, step.key, step.held);
        EXPECT_EQ(caretCell(), std::make_pair(int64_t(0), int64_t(1))) << step.what << " left the cell";
        EXPECT_EQ(field_->currentCellRange()->fineRange(), step.selected) << step.what;
    }
    // What is typed then replaces the selected text of this cell alone.
    QTest::keyClicks(w, QStringLiteral("Z"));
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Z"));
    for (auto [group, cell] : {std::pair<uint64_t, uint64_t>{0, 0}, {1, 0}, {1, 1}})
        EXPECT_EQ(cellText(group, cell), QString()) << "row group " << group << " cell " << cell << " changed";
}

TEST_F(HooterViewTables, TheSelectionInACellIsDrawnInThatCell)
{
    ASSERT_TRUE(field_->makeFirstResponder());
    clickIntoCell(secondCellPoint());
    QWidget* w = field_->nativeWidget();
    QTest::keyClicks(w, QStringLiteral("Cell"));
    // A selection, not a caret: it does not blink.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(field_->currentCellRange()->fineRange(), pf::makeRange(0, 4)) << "select all took more than the cell";
    uitest::settle(0.05);
    std::unique_ptr<pf::GraphicsContext> selected = field_->drawIntoImage(1);
    field_->resignFirstResponder();
    uitest::settle(0.05);
    std::unique_ptr<pf::GraphicsContext> unselected = field_->drawIntoImage(1);

    const std::optional<pf::Rect> drawn = fieldtables::differingBox(*selected, *unselected, kHeight);
    ASSERT_TRUE(drawn) << "no selection drawn";
    // The second cell: right of the line between the columns, above the
    // line under the first row.
    const pf::Rect table = tableRect();
    EXPECT_GE(drawn->origin.x, columnLinePoint().x - 1);
    EXPECT_LE(drawn->origin.x + drawn->size.width, table.origin.x + table.size.width + 1);
    EXPECT_GE(drawn->origin.y, rowLinePoint().y - 1);
    EXPECT_LE(drawn->origin.y + drawn->size.height, table.origin.y + table.size.height + 1);
}

TEST_F(HooterViewTables, InACellACharacterFromTheMenusGoesIntoTheCellAndObjectsAndStylesAreRefused)
{
    ASSERT_TRUE(field_->makeFirstResponder());
    const QString plain = field_->text()->getString();
    clickIntoCell(secondCellPoint());
    ASSERT_EQ(caretCell(), std::make_pair(int64_t(0), int64_t(1)));
    field_->tarsinInsertSpacialCharacter(QStringLiteral("\u00A7"));
    EXPECT_EQ(cellText(0, 1), QStringLiteral("\u00A7"));
    // They would go into the field's own text, out of sight of the caret.
    for (const char* action : {"tarsinInsertTable:", "tarsinInsertImage:", "tarsinInsertTextBox:", "tarsinInsertDate:",
                               "tarsinSetDirectionRTL:", "setTarsinCharacterStyle:"})
        EXPECT_FALSE(field_->validateAction(QString::fromLatin1(action))) << action;
    field_->tarsinInsertTextBox();
    EXPECT_EQ(field_->text()->getString(), plain) << "a text box went into the field's text";
}

TEST_F(HooterViewTables, ADragOutOfTheFirstCellSelectsCellsAndBackInItSelectsItsText)
{
    ASSERT_TRUE(field_->makeFirstResponder());
    clickIntoCell(secondCellPoint());
    QTest::keyClicks(field_->nativeWidget(), QStringLiteral("Cell"));
    pause();
    const pf::Point second = secondCellPoint();
    const pf::Point first = pf::makePoint(tableRect().origin.x + columns()[0] / 2, second.y);
    press(second, {first});
    EXPECT_EQ(caretCell(), std::make_pair(int64_t(-1), int64_t(-1)));
    ASSERT_TRUE(field_->hasCellSelection()) << "a drag across the cells selected no cells";
    EXPECT_TRUE(VXGridRectsEqual(field_->cellSelectionEditor()->selectionGridRect(), VXGridRectMake(0, 0, 2, 1)));
    pause();

    // With the caret in the cell again (a click on the table so selected
    // that moves would drag it out), pressed at the cell's left, dragged
    // out and back to its right.
    press(second, {});
    ASSERT_EQ(caretCell(), std::make_pair(int64_t(0), int64_t(1)));
    pause();
    const pf::Point start = pf::makePoint(columnLinePoint().x + 4, second.y);
    press(start, {first, pf::makePoint(tableRect().origin.x + tableRect().size.width - 4, second.y)});
    ASSERT_EQ(caretCell(), std::make_pair(int64_t(0), int64_t(1)));
    EXPECT_EQ(field_->currentCellRange()->fineRange(), pf::makeRange(0, 4)) << "back in the cell, its text is selected";
}

TEST_F(HooterViewTables, TypingIntoACellComputesTheTablesFormulasAgain)
{
    // The second row's second cell sums its column.
    const pf::AttributedString* text = field_->text()->attributedString();
    auto* second = pf::as<VXNewTableRowGroup>(text->attributeAtIndex(kInlineTableRowGroupKey, tableRun_.location + 1, nullptr));
    ASSERT_TRUE(second);
    pf::MutableAttributedString* sum = second->cellAtIndex(1)->contents();
    pf::Ref<VXTableFormula> formula = VXTableFormula::tableFormulatWithCode(QStringLiteral("SUM(col_all)"));
    sum->insertAttributedStringAtIndex(formula->modelString(sum->attributesAtIndex(0, nullptr)).get(), 0);
    second->cellAtIndex(1)->updateFlags();
    second->tableDefinition()->setContainsFormulas(true);

    ASSERT_TRUE(field_->makeFirstResponder());
    clickIntoCell(secondCellPoint());
    ASSERT_EQ(caretCell(), std::make_pair(int64_t(0), int64_t(1)));
    QTest::keyClicks(field_->nativeWidget(), QStringLiteral("7"));
    auto* solved = pf::as<VXTableFormula>(sum->attributeAtIndex(xml_table_formula, 0, nullptr));
    ASSERT_TRUE(solved);
    EXPECT_FALSE(solved->errorFlag());
    EXPECT_EQ(solved->value(), 7) << "the column's sum was not computed again";
}

TEST_F(HooterViewTables, AVariationKeyInACellSetsTheVariationAtTheCellsSelectionAndTypesNothing)
{
    ASSERT_TRUE(field_->makeFirstResponder());
    const QString plain = field_->text()->getString();
    clickIntoCell(secondCellPoint());
    QWidget* w = field_->nativeWidget();
    QTest::keyClicks(w, QStringLiteral("Cell"));
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(field_->currentCellRange()->fineRange(), pf::makeRange(0, 4));
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Cell")) << "the key typed into the cell";
    EXPECT_EQ(field_->text()->getString(), plain) << "the key reached the field's own text";
    auto* group = pf::as<VXNewTableRowGroup>(
        field_->text()->attributedString()->attributeAtIndex(kInlineTableRowGroupKey, tableRun_.location, nullptr));
    ASSERT_TRUE(group);
    const pf::AttributedString* contents = group->cellAtIndex(1)->contents();
    for (uint64_t i = 0; i < 4; ++i) {
        auto* variation = pf::as<VXCharacterStyleVariation>(contents->attributeAtIndex(kCharacterStyleVariationKey, i, nullptr));
        ASSERT_TRUE(variation) << "no variation at " << i;
        EXPECT_EQ(variation->value(), 2) << "F3 is the third variation, at " << i;
    }
    auto variationAt = [](const pf::AttributedString* text, uint64_t i) {
        auto* v = pf::as<VXCharacterStyleVariation>(text->attributeAtIndex(kCharacterStyleVariationKey, i, nullptr));
        return v ? int(v->value()) : -1;
    };
    EXPECT_NE(variationAt(field_->text()->attributedString(), 0), 2) << "the field's own text took the variation";
    undo();
    EXPECT_NE(variationAt(contents, 0), 2) << "one undo takes the variation back";
}

TEST_F(HooterViewTables, WithTheCaretInACellAScreenReaderReadsAndSelectsTheCellsText)
{
    ASSERT_TRUE(field_->makeFirstResponder());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field_->nativeWidget());
    QAccessibleTextInterface* text = accessible ? accessible->textInterface() : nullptr;
    ASSERT_TRUE(text);
    const int fieldLength = text->characterCount();
    clickIntoCell(secondCellPoint());
    QTest::keyClicks(field_->nativeWidget(), QStringLiteral("Cell"));
    EXPECT_EQ(text->characterCount(), 5) << "the cell's four letters and its end mark";
    EXPECT_EQ(text->text(0, 4), QStringLiteral("Cell"));
    EXPECT_EQ(text->cursorPosition(), 4);

    text->setSelection(0, 1, 3);
    EXPECT_EQ(field_->currentCellRange()->fineRange(), pf::makeRange(1, 2)) << "the reader's selection is the cell's";
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 3));

    // Where a letter stands: inside the second cell, and found there again.
    auto* reader = static_cast<VXEditorAccessibility*>(field_->accessibleText());
    const pf::Rect second = reader->accessibilityFrameForRange(pf::makeRange(1, 1));
    EXPECT_GT(second.size.width, 0);
    EXPECT_GE(second.origin.x, columnLinePoint().x - 1) << pf::stringFromRect(second).toStdString();
    EXPECT_LE(pf::maxX(second), tableRect().origin.x + tableRect().size.width + 1);
    EXPECT_EQ(reader->accessibilityRangeForPosition(pf::makePoint(pf::midX(second), pf::midY(second))),
              pf::makeRange(1, 1));

    // Out of the cell, the field's own text again.
    pause();
    const pf::Rect r = tableRect();
    press(pf::makePoint(r.origin.x + r.size.width + 15, r.origin.y + 4), {});
    ASSERT_EQ(caretCell(), std::make_pair(int64_t(-1), int64_t(-1)));
    EXPECT_EQ(text->characterCount(), fieldLength);
}

TEST_F(HooterViewTables, CellsSelectedByADragAreTintedCopiedAndEmptiedByDeleteAsOneStepOfUndo)
{
    ASSERT_TRUE(field_->makeFirstResponder());
    QWidget* w = field_->nativeWidget();
    clickIntoCell(firstCellPoint());
    for (const char* words : {"One", "Two", "Three", "Four"}) {
        QTest::keyClicks(w, QString::fromLatin1(words));
        if (QLatin1String(words) != QLatin1String("Four"))
            QTest::keyClick(w, Qt::Key_Tab);
    }
    ASSERT_EQ(cellText(1, 1), QStringLiteral("Four"));
    const QString plain = field_->text()->getString();
    pause();
    // Drawn without the cell's caret, to compare with.
    field_->resignFirstResponder();
    uitest::settle(0.05);
    std::unique_ptr<pf::GraphicsContext> before = field_->drawIntoImage(1);
    ASSERT_TRUE(field_->makeFirstResponder());

    // Pressed in the first cell, dragged into the second: the first row.
    press(firstCellPoint(), {secondCellPoint()});
    ASSERT_TRUE(field_->hasCellSelection());
    EXPECT_TRUE(VXGridRectsEqual(field_->cellSelectionEditor()->selectionGridRect(), VXGridRectMake(0, 0, 2, 1)));
    EXPECT_EQ(caretCell(), std::make_pair(int64_t(-1), int64_t(-1)));
    EXPECT_FALSE(field_->editor()->isWorking()) << "the field's caret shows beside the cells";
    EXPECT_FALSE(field_->cellEditor()->isWorking()) << "a cell's caret shows beside the cells";

    // Tinted as the pages tint cells: the first row, nothing else.
    uitest::settle(0.05);
    std::unique_ptr<pf::GraphicsContext> selected = field_->drawIntoImage(1);
    const std::optional<pf::Rect> tinted = fieldtables::differingBox(*selected, *before, kHeight);
    ASSERT_TRUE(tinted) << "the selected cells are not drawn";
    const pf::Rect table = tableRect();
    EXPECT_LE(tinted->origin.x, table.origin.x + 2);
    EXPECT_GE(pf::maxX(*tinted), columnLinePoint().x + 20) << "the second cell is not tinted";
    EXPECT_GE(tinted->origin.y, rowLinePoint().y - 2) << "the second row is tinted";

    // A right click inside keeps the cells; typing changes nothing.
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, widgetPoint(secondCellPoint()));
    EXPECT_TRUE(field_->hasCellSelection()) << "a right click dropped the cells";
    QTest::keyClicks(w, QStringLiteral("x"));
    EXPECT_EQ(field_->text()->getString(), plain) << "a letter went into the field's text";
    EXPECT_EQ(cellText(0, 0), QStringLiteral("One"));

    // Copied: the cells' texts, the second row's not.
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
    const QString copied = VXPasteboard::generalPasteboard()->plainString().value_or(QString());
    EXPECT_TRUE(copied.contains(QStringLiteral("One")) && copied.contains(QStringLiteral("Two")))
        << copied.toStdString();
    EXPECT_FALSE(copied.contains(QStringLiteral("Three"))) << copied.toStdString();

    // Delete empties the selected cells alone; one undo gives both back,
    // the cells selected again.
    field_->getUndoManager()->closeAllOpenGroups();
    QTest::keyClick(w, Qt::Key_Delete);
    EXPECT_EQ(cellText(0, 0), QString());
    EXPECT_EQ(cellText(0, 1), QString());
    EXPECT_EQ(cellText(1, 0), QStringLiteral("Three"));
    EXPECT_EQ(cellText(1, 1), QStringLiteral("Four"));
    EXPECT_EQ(field_->text()->getString(), plain) << "only the cells' texts changed";
    undo();
    EXPECT_EQ(cellText(0, 0), QStringLiteral("One"));
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Two"));
    ASSERT_TRUE(field_->hasCellSelection()) << "undo did not select the cells again";
    EXPECT_TRUE(VXGridRectsEqual(field_->cellSelectionEditor()->selectionGridRect(), VXGridRectMake(0, 0, 2, 1)));

    // A click on the field's own text leaves the cells.
    pause();
    press(pf::makePoint(table.origin.x + table.size.width + 15, table.origin.y + 4), {});
    EXPECT_FALSE(field_->hasCellSelection());
    EXPECT_EQ(field_->currentEditor(), field_->editor());
    EXPECT_TRUE(field_->editor()->isWorking());
}

TEST_F(HooterViewTables, ADragDownACellsColumnSelectsTheColumnAndTheArrowsEndTheCellSelection)
{
    ASSERT_TRUE(field_->makeFirstResponder());
    clickIntoCell(secondCellPoint());
    pause();
    press(secondCellPoint(), {lowerCellPoint(1)});
    ASSERT_TRUE(field_->hasCellSelection());
    EXPECT_TRUE(VXGridRectsEqual(field_->cellSelectionEditor()->selectionGridRect(), VXGridRectMake(1, 0, 1, 2)));
    QTest::keyClick(field_->nativeWidget(), Qt::Key_Right);
    EXPECT_FALSE(field_->hasCellSelection());
    EXPECT_TRUE(field_->editor()->isWorking());
    EXPECT_GT(field_->editor()->selectedRange().location, tableRun_.location) << "the caret did not move on from the table";
}

TEST_F(HooterViewTables, TextDroppedOnACellLandsInThatCellAtTheDropPointAndObjectsAreRefusedThere)
{
    ASSERT_TRUE(field_->makeFirstResponder());
    clickIntoCell(secondCellPoint());
    QTest::keyClicks(field_->nativeWidget(), QStringLiteral("ab"));
    pause();
    leaveCellForTest();
    const QString plain = field_->text()->getString();
    field_->getUndoManager()->closeAllOpenGroups();

    // What typing in a cell refuses, a drop there refuses too.
    for (const QString& type : {pf::ui::PasteboardTypePNG, VXTarsinTextBoxPasteboardType, VXTarsinTableObjectPasteboardType}) {
        pf::ui::MemoryPasteboard object;
        object.setDataForType(QByteArray("XY"), type);
        object.setDataForType(QByteArray("XY"), pf::ui::PasteboardTypeString);
        EXPECT_EQ(field_->draggingEntered(object, secondCellPoint()), pf::ui::DragOperation::None) << type.toStdString();
        EXPECT_FALSE(field_->dropCell());
        EXPECT_FALSE(field_->performDragOperation(object, secondCellPoint())) << type.toStdString();
        field_->draggingExited();
    }
    EXPECT_EQ(cellText(0, 1), QStringLiteral("ab"));

    // Text dropped at the cell's left goes in before the cell's text, and
    // nowhere else.
    pf::ui::MemoryPasteboard text;
    text.setDataForType(QByteArray("Dropped"), pf::ui::PasteboardTypeString);
    const pf::Point left = pf::makePoint(columnLinePoint().x + 3, secondCellPoint().y);
    EXPECT_EQ(field_->draggingEntered(text, left), pf::ui::DragOperation::Copy);
    ASSERT_TRUE(field_->dropCell());
    EXPECT_EQ(field_->dropCell()->cellIndex(), 1u);
    EXPECT_FALSE(field_->dropSpot()) << "a drop spot in the field's own text too";
    ASSERT_TRUE(field_->performDragOperation(text, left));
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Droppedab"));
    for (auto [group, cell] : {std::pair<uint64_t, uint64_t>{0, 0}, {1, 0}, {1, 1}})
        EXPECT_EQ(cellText(group, cell), QString()) << "row group " << group << " cell " << cell;
    EXPECT_EQ(field_->text()->getString(), plain) << "the drop reached the field's own text";
    EXPECT_EQ(caretCell(), std::make_pair(int64_t(0), int64_t(1))) << "the caret is not in the cell dropped on";
    undo();
    EXPECT_EQ(cellText(0, 1), QStringLiteral("ab")) << "one undo takes the drop back";
}
