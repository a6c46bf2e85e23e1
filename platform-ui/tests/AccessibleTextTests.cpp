// A view's accessible text as Qt's bridge to the accessibility bus asks it:
// the text by ranges, words, lines and paragraphs around an offset, the
// selection and caret in both directions, the reading bounded however
// long the text, and the text's objects read as children of their own;
// controls without a name named by the label beside them.

#include "pf/ui/AccessibleControl.h"
#include "pf/ui/AccessibleText.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using namespace pf;
using namespace pf::ui;

namespace {

// A text held in a string, counting how many characters it was asked for.
class StringText final : public AccessibleText {
public:
    // The text is held by value, so it stays fixed for the object's life. What changes during a
    // test are the public members below, which the tests set or read directly.
    explicit StringText(QString text) : text_(std::move(text)) {}
    uint64_t characterCount() override { return uint64_t(text_.size()); }
    QString stringForRange(Range range) override
    {
        // Counts the length asked for, not the length returned: `mid` cuts a range that runs past
        // the end, yet the whole request is added. The bound checked on a very long text is thus
        // on what was requested.
        charactersRead += range.length;
        return text_.mid(qsizetype(range.location), qsizetype(range.length));
    }
    Range selectedRange() override { return selection; }
    // Stores the range as it comes, without clamping, so a test sees exactly what the interface
    // passed on after its own ordering and cutting.
    void setSelectedRange(Range range) override { selection = range; }
    // Lines of ten characters.
    Range lineRangeForIndex(uint64_t index) override
    {
        // Integer division rounds down to the line's start, and the last line is cut to what is
        // left. With 39 characters, index 12 gives 10 to 20, and index 35 starts at 30 with
        // min(10, 9) = 9 characters. The index must not lie so far past the end that its line
        // starts beyond the count, as the subtraction is unsigned.
        const uint64_t start = index / 10 * 10;
        return makeRange(start, std::min<uint64_t>(10, characterCount() - start));
    }
    // Geometry plays no part in these tests, so this and the next method answer with constants.
    Rect frameForRange(Range) override { return ZeroRect; }
    Range rangeForPoint(Point) override { return makeRange(0, 0); }
    // Returns a copy of the list as it is at the moment of the call, so a test that changes
    // `objects` changes the answer to the next question.
    std::vector<AccessibleElement> elements() override { return objects; }

    Range selection{};
    std::vector<AccessibleElement> objects;
    uint64_t charactersRead = 0;

private:
    QString text_;
};

// Null either when the view has no accessible interface or when that interface offers no text, so
// callers assert the result before they use it.
QAccessibleTextInterface* textInterfaceOf(View& view)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.nativeWidget());
    return accessible ? accessible->textInterface() : nullptr;
}

// One expected answer: the offset and kind of unit asked for, then the unit's text and its range.
// The range is half open, so "brave" at 6 to 11 has five characters.
struct Unit {
    int offset;
    QAccessible::TextBoundaryType type;
    const char* text;
    int start, end;
};

} // namespace

// Checks a two-paragraph text of 39 characters: 22 for the first sentence, the newline at 22, and
// the second paragraph from 23 to 39. The offsets expected below all follow from this layout and
// from the ten-character lines.
TEST(AccessibleText, AViewWithATextIsAnEditableTextAreaReadByRangesAndUnits)
{
    uitest::application();
    View view(makeRect(0, 0, 100, 40));
    StringText text(QStringLiteral("Hello brave new world.\nSecond one here."));
    view.setAccessibleText(&text);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.nativeWidget());
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().multiLine);
    EXPECT_TRUE(accessible->state().editable);
    QAccessibleTextInterface* iface = accessible->textInterface();
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->characterCount(), 39);
    EXPECT_EQ(iface->text(6, 11), QStringLiteral("brave"));
    // An end of -1 means up to the end of the text, and an end past the text, as in the next
    // check, is cut to 39.
    EXPECT_EQ(iface->text(30, -1), QStringLiteral("one here."));
    EXPECT_EQ(iface->text(35, 500), QStringLiteral("ere."));

    // Offsets inside a unit must give the whole unit: 7 is the "r" of "brave", 12 lies in the
    // second ten-character line. A paragraph includes the newline that ends it, hence 0 to 23 for
    // the first one.
    const Unit units[] = {
        {7, QAccessible::WordBoundary, "brave", 6, 11},
        {0, QAccessible::CharBoundary, "H", 0, 1},
        {12, QAccessible::LineBoundary, "e new worl", 10, 20},
        {30, QAccessible::ParagraphBoundary, "Second one here.", 23, 39},
        {3, QAccessible::ParagraphBoundary, "Hello brave new world.\n", 0, 23},
        {25, QAccessible::SentenceBoundary, "Second one here.", 23, 39},
    };
    for (const Unit& unit : units) {
        // Reset for each row to a value no row expects, so a call that left the offsets untouched
        // would fail instead of passing on the last row's result.
        int start = -1, end = -1;
        EXPECT_EQ(iface->textAtOffset(unit.offset, unit.type, &start, &end), QString::fromUtf8(unit.text))
            << unit.offset << " " << unit.type;
        EXPECT_EQ(start, unit.start) << unit.offset << " " << unit.type;
        EXPECT_EQ(end, unit.end) << unit.offset << " " << unit.type;
    }
    int start = -1, end = -1;
    // The unit after a word may be the gap between words: "brave" ends at 11, so what follows is
    // the single space there, not "new".
    EXPECT_EQ(iface->textAfterOffset(7, QAccessible::WordBoundary, &start, &end), QStringLiteral(" "));
    EXPECT_EQ(iface->textBeforeOffset(12, QAccessible::LineBoundary, &start, &end), QStringLiteral("Hello brav"));
    // Offset 35 lies in the line from 30 to 39, which reaches the end of the text, so there is no
    // unit after it and the answer is empty.
    EXPECT_EQ(iface->textAfterOffset(35, QAccessible::LineBoundary, &start, &end), QString()) << "the last line";
    // `text` is declared after `view` and so is destroyed before it. Detaching it here keeps the
    // view from pointing at a text that is gone.
    view.setAccessibleText(nullptr);
}

// The first half sets the selection in the text and reads it through the interface; the second
// half sets it through the interface and reads it in the text. The interface speaks of start and
// end offsets, the text of a location and a length.
TEST(AccessibleText, TheSelectionAndCaretGoBothWays)
{
    uitest::application();
    View view(makeRect(0, 0, 100, 40));
    StringText text(QStringLiteral("abcdefghij"));
    view.setAccessibleText(&text);
    QAccessibleTextInterface* iface = textInterfaceOf(view);
    ASSERT_TRUE(iface);

    text.selection = makeRange(4, 0);
    EXPECT_EQ(iface->cursorPosition(), 4);
    EXPECT_EQ(iface->selectionCount(), 0) << "a caret is no selection";
    // Location 2 and length 3 must come out as offsets 2 and 5, and a selection that isn't empty
    // counts as one.
    text.selection = makeRange(2, 3);
    int start = -1, end = -1;
    iface->selection(0, &start, &end);
    EXPECT_EQ(iface->selectionCount(), 1);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(iface->cursorPosition(), 5) << "the caret stands at the selection's end";

    // Offsets 8 and 1 are put in order, giving location 1 and length 7. In the next call 400 is
    // cut to the ten characters, so 3 to 10 gives length 7 again.
    iface->setSelection(0, 8, 1);
    EXPECT_EQ(text.selection, makeRange(1, 7)) << "ends in either order";
    iface->setSelection(0, 3, 400);
    EXPECT_EQ(text.selection, makeRange(3, 7)) << "cut to the text";
    iface->setCursorPosition(6);
    EXPECT_EQ(text.selection, makeRange(6, 0));
    // Index 1 names a second selection, which doesn't exist, so the call must leave the caret set
    // just before at 6 where it is.
    iface->setSelection(1, 0, 2);
    EXPECT_EQ(text.selection, makeRange(6, 0)) << "there is one selection only";
    view.setAccessibleText(nullptr);
}

// Guards against an answer that reads the text from its start, or to its end, to find one unit.
// Sentences and paragraphs are the hard cases: the text has no full stop and no newline, so a
// search for their ends has to give up somewhere.
TEST(AccessibleText, AWordOfAVeryLongTextIsFoundWithoutReadingItWhole)
{
    uitest::application();
    View view(makeRect(0, 0, 100, 40));
    // Some 1,000 pages of words without a paragraph's end.
    QString words;
    // Each round adds 27 characters, so the loop stops at 4,000,023, the first multiple of 27 that
    // isn't below the limit.
    while (words.size() < 4'000'000)
        words += QStringLiteral("lorem ipsum dolor sit amet ");
    StringText text(words);
    view.setAccessibleText(&text);
    QAccessibleTextInterface* iface = textInterfaceOf(view);
    ASSERT_TRUE(iface);
    const QAccessible::TextBoundaryType types[] = {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                                   QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                                                   QAccessible::LineBoundary};
    // Offset 2,000,001 is near the middle, so a scan from either end would ask for about two
    // million characters, a hundred times the limit below. It falls in a "lorem" that starts at
    // 1,999,998.
    for (QAccessible::TextBoundaryType type : types) {
        text.charactersRead = 0;
        int start = -1, end = -1;
        const QString unit = iface->textAtOffset(2'000'001, type, &start, &end);
        EXPECT_FALSE(unit.isEmpty()) << type;
        // A unit cut short by the bounded reading is accepted, provided that it isn't empty and
        // still covers the offset asked about.
        EXPECT_LE(start, 2'000'001) << type;
        EXPECT_GT(end, 2'000'001) << type;
        EXPECT_LT(text.charactersRead, 20'000u) << type;
    }
    text.charactersRead = 0;
    // A plain range needs no search, so exactly its ten characters are read and nothing around
    // them.
    EXPECT_EQ(iface->text(2'000'000, 2'000'010).size(), 10);
    EXPECT_EQ(text.charactersRead, 10u);
    view.setAccessibleText(nullptr);
}

TEST(AccessibleText, ViewsWithoutATextShowNone)
{
    uitest::application();
    View view(makeRect(0, 0, 100, 40));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.nativeWidget());
    // Both answers are right for a view without a text: no accessible interface at all, or one
    // that doesn't offer a text.
    EXPECT_TRUE(!accessible || !accessible->textInterface());
}

// The text's objects must appear as children in their order, with parent and index agreeing both
// ways. The table stands at the replacement character at index 4, the link on "site" at 14 to 18.
TEST(AccessibleText, TheTextsObjectsAreItsChildrenATableFoundByEveryPlaceOfItsCells)
{
    uitest::application();
    auto view = std::make_unique<View>(makeRect(0, 0, 100, 40));
    StringText text(QStringLiteral("See \uFFFC and the site."));
    AccessibleElement table;
    table.kind = AccessibleElement::Kind::Table;
    table.range = makeRange(4, 1);
    table.rows = 2;
    table.columns = 3;
    // The first row's last two cells merged; the second row whole.
    table.cells = {{0, 0, 1, 1, QStringLiteral("a")}, {0, 1, 1, 2, QStringLiteral("merged")},
                   {1, 0, 1, 3, QStringLiteral("whole row")}};
    AccessibleElement link;
    link.kind = AccessibleElement::Kind::Link;
    link.range = makeRange(14, 4);
    link.name = QStringLiteral("site");
    link.description = QStringLiteral("https://example.org/");
    text.objects = {table, link};
    view->setAccessibleText(&text);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view->nativeWidget());
    ASSERT_TRUE(accessible);
    ASSERT_EQ(accessible->childCount(), 2);

    QAccessibleInterface* read = accessible->child(0);
    ASSERT_TRUE(read && read->tableInterface());
    EXPECT_EQ(read->role(), QAccessible::Table);
    EXPECT_EQ(read->parent(), accessible);
    EXPECT_EQ(accessible->indexOfChild(read), 0);
    QAccessibleTableInterface* grid = read->tableInterface();
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->columnCount(), 3);
    // A merged cell answers for each place it covers: "merged" starts at column 1 and spans two,
    // so column 2 gives it as well. A row or column outside the 2 by 3 grid, negative ones
    // included, gives null.
    const struct {
        int row, column;
        const char* text;   // none: no cell there
    } places[] = {{0, 0, "a"}, {0, 1, "merged"}, {0, 2, "merged"}, {1, 2, "whole row"}, {2, 0, nullptr}, {0, 3, nullptr},
                  {-1, 0, nullptr}};
    for (const auto& place : places) {
        QAccessibleInterface* cell = grid->cellAt(place.row, place.column);
        if (!place.text) {
            EXPECT_FALSE(cell) << place.row << "," << place.column;
            continue;
        }
        ASSERT_TRUE(cell) << place.row << "," << place.column;
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(place.text));
        EXPECT_EQ(cell->parent(), read);
        EXPECT_GE(read->indexOfChild(cell), 0);
    }
    // Asked for by the second place it covers, the cell still reports where it starts, row 0 and
    // column 1, and its extent of one row by two columns.
    QAccessibleTableCellInterface* merged = grid->cellAt(0, 2)->tableCellInterface();
    ASSERT_TRUE(merged);
    EXPECT_EQ((std::pair{merged->rowIndex(), merged->columnIndex()}), (std::pair{0, 1}));
    EXPECT_EQ((std::pair{merged->rowExtent(), merged->columnExtent()}), (std::pair{1, 2}));
    EXPECT_EQ(merged->table(), read);

    QAccessibleInterface* site = accessible->child(1);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->role(), QAccessible::Link);
    EXPECT_EQ(site->text(QAccessible::Name), QStringLiteral("site"));
    EXPECT_EQ(site->text(QAccessible::Description), QStringLiteral("https://example.org/"));
    EXPECT_FALSE(site->tableInterface()) << "a link is no table";

    // Asked again with the same objects, the same children answer; with
    // others, new ones, and the old are gone from the cache.
    EXPECT_EQ(accessible->child(0), read);
    // The ids are taken while the objects live. An id can still be looked up once its object is
    // gone, whereas `read` and `grid` must not be used after the list changes.
    const QAccessible::Id oldTable = QAccessible::uniqueId(read);
    const QAccessible::Id oldCell = QAccessible::uniqueId(grid->cellAt(0, 0));
    // Nothing tells the view of the change: the next `childCount` has to notice that the list
    // differs, drop the old children together with the table's cells, and make new ones.
    text.objects = {link};
    ASSERT_EQ(accessible->childCount(), 1);
    EXPECT_EQ(accessible->child(0)->role(), QAccessible::Link);
    EXPECT_FALSE(QAccessible::accessibleInterface(oldTable));
    EXPECT_FALSE(QAccessible::accessibleInterface(oldCell));
    EXPECT_FALSE(accessible->child(1));

    // The view gone, its objects go with it.
    const QAccessible::Id linkId = QAccessible::uniqueId(accessible->child(0));
    view.reset();
    EXPECT_FALSE(QAccessible::accessibleInterface(linkId));
}

// Covers selection in a table with merged cells, where one selected cell can fill several columns
// and a row can consist of one cell.
TEST(AccessibleText, ATablesSelectedCellsAreItsSelectionAWholeRowOrColumnSelectedWhenEachOfItsCellsIs)
{
    uitest::application();
    auto view = std::make_unique<View>(makeRect(0, 0, 100, 40));
    StringText text(QStringLiteral("\uFFFC"));
    AccessibleElement table;
    table.kind = AccessibleElement::Kind::Table;
    table.range = makeRange(0, 1);
    table.rows = 2;
    table.columns = 3;
    // "merged" spans the first row's last two columns; the second row is
    // one cell. The merged cell and the second row are selected.
    table.cells = {{0, 0, 1, 1, QStringLiteral("a")}, {0, 1, 1, 2, QStringLiteral("merged"), true},
                   {1, 0, 1, 3, QStringLiteral("whole row"), true}};
    text.objects = {table};
    view->setAccessibleText(&text);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view->nativeWidget());
    ASSERT_TRUE(accessible && accessible->childCount() == 1);
    QAccessibleTableInterface* grid = accessible->child(0)->tableInterface();
    ASSERT_TRUE(grid);
    QStringList names;
    for (QAccessibleInterface* cell : grid->selectedCells())
        names << cell->text(QAccessible::Name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("merged"), QStringLiteral("whole row")}));
    // Cells are counted, not the places they cover: "merged" and "whole row" fill five places but
    // are two cells.
    EXPECT_EQ(grid->selectedCellCount(), 2);
    // Row 0 is out because "a" isn't selected. Columns 1 and 2 are in because both cells that
    // cover them, "merged" and "whole row", are selected; column 0 fails on "a".
    EXPECT_EQ(grid->selectedRows(), QList<int>{1});
    EXPECT_EQ(grid->selectedColumns(), (QList<int>{1, 2}));
    const struct {
        int row, column;
        bool selected;
    } cells[] = {{0, 0, false}, {0, 1, true}, {0, 2, true}, {1, 0, true}};
    for (const auto& cell : cells) {
        QAccessibleInterface* read = grid->cellAt(cell.row, cell.column);
        ASSERT_TRUE(read);
        // The selection is told in two ways, by the table cell interface and by the general state,
        // and the two must agree.
        EXPECT_EQ(read->tableCellInterface()->isSelected(), cell.selected) << cell.row << "," << cell.column;
        EXPECT_EQ(bool(read->state().selected), cell.selected) << cell.row << "," << cell.column;
    }
    EXPECT_FALSE(grid->isRowSelected(0));
    EXPECT_FALSE(grid->isColumnSelected(0));
    // A check that looked just for an unselected cell would find none in an empty row and answer
    // true, so a row without cells needs a case of its own.
    EXPECT_FALSE(grid->isRowSelected(2)) << "no cell covers a row past the last";

    // Nothing selected: no row or column either.
    for (AccessibleCell& cell : text.objects[0].cells)
        cell.selected = false;
    // The flags were cleared in `text.objects`, which holds a copy of `table`. The interface is
    // fetched again because changed objects can be given new children, leaving the old `grid`
    // unusable.
    grid = accessible->child(0)->tableInterface();
    EXPECT_TRUE(grid->selectedCells().isEmpty());
    EXPECT_TRUE(grid->selectedRows().isEmpty());
    EXPECT_TRUE(grid->selectedColumns().isEmpty());
}

namespace {

// A minimal label: it draws nothing and just reports the label role with its text as name, which
// is what the naming of controls looks for.
class Label final : public View {
public:
    Label(const Rect& frame, QString text) : View(frame), text_(std::move(text)) {}
    AccessibleControl accessibleControl() const override
    {
        AccessibleControl control;
        control.role = AccessibleRole::Label;
        control.name = text_;
        return control;
    }

private:
    QString text_;
};

// Builds a view in place and hands it to `root`, which owns it from then on. The returned pointer
// is borrowed and valid while `root` keeps the view; the cast relies on `addSubview` returning the
// view it was given.
template <class V, class... A> V* add(View& root, A&&... args)
{
    return static_cast<V*>(root.addSubview(std::make_unique<V>(std::forward<A>(args)...)));
}

} // namespace

// Naming goes by the frames alone here, so the coordinates are the test. All views are put in
// place first, then one pass over `root` names them.
TEST(AccessibleControlNames, AControlWithoutANameTakesTheLabelBeforeItOnItsLine)
{
    uitest::application();
    View root(makeRect(0, 0, 400, 200));
    // A line of two labelled fields: each takes its own label, not the
    // first one's across the first field.
    add<Label>(root, makeRect(10, 10, 50, 20), QStringLiteral("Width:"));
    auto* width = add<TextField>(root, makeRect(65, 10, 60, 20));
    add<Label>(root, makeRect(130, 10, 50, 20), QStringLiteral("Height:"));
    // Both labels stand to the left of this field, and the nearer must win: "Height:" ends at 180,
    // 5 points before it, "Width:" already at 60.
    auto* height = add<TextField>(root, makeRect(185, 10, 60, 20));
    // A unit after a field names nothing; the field has no label before it.
    auto* scale = add<TextField>(root, makeRect(10, 50, 40, 20));
    add<Label>(root, makeRect(55, 50, 20, 20), QStringLiteral("%"));
    // A pop-up whose only label stands after it (a right-to-left line).
    auto* fitting = add<PopUpButton>(root, makeRect(10, 90, 80, 20));
    add<Label>(root, makeRect(95, 90, 60, 20), QStringLiteral("Fitting…"));
    // A field named already keeps its name; a label on another line, or
    // too far, or hidden, names nothing.
    add<Label>(root, makeRect(10, 130, 50, 20), QStringLiteral("Other:"));
    auto* named = add<TextField>(root, makeRect(65, 130, 60, 20));
    named->setAccessibleName(QStringLiteral("Mine"));
    // Its line does have a label, but that ends at 60 and the field starts at 300, a gap of 240
    // points with another field in between.
    auto* far = add<TextField>(root, makeRect(300, 130, 60, 20));
    auto* hiddenLabel = add<Label>(root, makeRect(10, 170, 50, 20), QStringLiteral("Gone:"));
    hiddenLabel->setHidden(true);
    auto* alone = add<TextField>(root, makeRect(65, 170, 60, 20));

    nameControlsByTheirLabels(root);
    const std::pair<View*, const char*> expected[] = {
        {width, "Width"}, {height, "Height"}, {scale, ""}, {fitting, "Fitting"},
        {named, "Mine"},  {far, ""},          {alone, ""},
    };
    // The names lose the label's closing mark: "Width:" gives "Width" and "Fitting…" gives
    // "Fitting". An empty string means that the control stayed without a name.
    for (const auto& [view, name] : expected)
        EXPECT_EQ(view->accessibleName(), QString::fromUtf8(name)) << name;
}
