// The accessible interface of a view that names an AccessibleText: Qt's
// bridge to the desktop's accessibility bus asks it for the text by ranges,
// the caret, the selection and the characters' places, and hears of changes
// through the events posted here. The objects of the text are its
// children: accessible objects made again whenever the text's list of them
// changes, each with its role, name and place, a table with its cells.

#include "pf/ui/AccessibleText.h"

#include "pf/ui/ScreenGeometry.h"
#include "pf/ui/View.h"
#include "pf/ui/ViewWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>
#include <vector>

namespace pf::ui {

namespace {

// A word, sentence or paragraph is looked for this far either side of an
// offset, so that a question about one never reads a long text whole; a
// longer unit is answered cut at the window's edge.
constexpr uint64_t BoundaryWindow = 4096;

// Qt's accessibility interfaces count in int while the text and its tables count in uint64_t, so
// each number that goes out passes through here. A value above INT_MAX is held at INT_MAX instead
// of wrapping negative: 3000000000 becomes 2147483647.
int clamped(uint64_t value) { return int(std::min<uint64_t>(value, INT_MAX)); }

// The paragraph search stops at these characters. U+2029 is Unicode's paragraph separator; U+2028,
// the line separator, is not among them, so a forced line break of that kind stays inside its
// paragraph.
bool isParagraphSeparator(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2029); }

// Deletes an interface the accessibility cache holds, unless it went with
// its object already.
void dropRegistered(QAccessible::Id id)
{
    // Id 0 stands for no registration, and the lookup gives null for an id the cache has let go
    // of, so dropping the same id twice does nothing the second time.
    if (id && QAccessible::accessibleInterface(id))
        QAccessible::deleteAccessibleInterface(id);
}

// Cells point to their table and the table to its text area, while the classes are defined in the
// opposite order. Members that need the other class complete are only declared in the class bodies
// and are defined below ViewTextAccessible.
class ViewTextAccessible;
class ElementAccessible;

// A cell of a table element: its text as its name.
class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // Holds the table by reference and its own position in the table's list of cells, not a copy
    // of the cell. The table must therefore outlive the cell, which holds because the table's
    // destructor drops its cells.
    CellAccessible(ElementAccessible& table, size_t index) : table_(table), index_(index) {}

    bool isValid() const override;
    // No QObject stands behind a cell, so Qt can't find its interface by object. That is why
    // makeCells registers each one by hand and keeps the id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    // A cell is a read-only view of the page; a reader edits its text
    // through the text area's own interface.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.selectable = true;
        state.selected = cell().selected;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The result travels as void*, so the cast to the exact interface type matters: the
        // table-cell base lies at another address in the object than the QAccessibleInterface
        // base, and a bare `this` would point the caller at the wrong one.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return cell().selected; }
    // The table model has no header cells: a header row is a row styled as
    // one, read as any other.
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return clamped(cell().column); }
    int rowIndex() const override { return clamped(cell().row); }
    int columnExtent() const override { return clamped(cell().columnSpan); }
    int rowExtent() const override { return clamped(cell().rowSpan); }
    QAccessibleInterface* table() const override;

private:
    const AccessibleCell& cell() const;
    ElementAccessible& table_;
    size_t index_;
};

// An object of the text: a table (with its cells as children), a note, a
// link or a picture.
class ElementAccessible final : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    // Takes its own copy of the element, which nothing in the class alters afterwards. Cell
    // indices and the references handed out by CellAccessible::cell therefore stay good for as
    // long as this object lives; a change in the text leads to a new object instead.
    ElementAccessible(ViewTextAccessible& text, AccessibleElement element) : text_(text), element_(std::move(element))
    {
    }
    ~ElementAccessible() override
    {
        // The cache owns the registered cells, so they are dropped by id and not deleted through
        // cells_. It also means that whoever drops a table need not know about its cells.
        for (QAccessible::Id id : cellIds_)
            dropRegistered(id);
    }
    // Makes and registers the cells' interfaces; once, after registering
    // this one.
    void makeCells()
    {
        // Builds cells_ in step with element_.cells: the interface at i speaks for the cell at i.
        // cellAt, selectedCellInterfaces and child rely on this pairing, and the first two index
        // cells_ without a check, so this has to run before a table is asked for its cells.
        for (size_t i = 0; i < element_.cells.size(); ++i) {
            cells_.push_back(new CellAccessible(*this, i));
            cellIds_.push_back(QAccessible::registerAccessibleInterface(cells_.back()));
        }
    }
    const AccessibleElement& element() const { return element_; }
    ViewTextAccessible& text() const { return text_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (CellAccessible* cell : cells_)
            if (cell->rect().contains(x, y))
                return cell;
        return nullptr;
    }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override
    {
        // The sign is tested before the cast, since -1 as a size_t would be a huge index. Kinds
        // without cells have an empty list and answer null for every index.
        return index >= 0 && size_t(index) < cells_.size() ? cells_[size_t(index)] : nullptr;
    }
    int childCount() const override { return int(cells_.size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto found = std::find(cells_.begin(), cells_.end(), child);
        return found == cells_.end() ? -1 : int(found - cells_.begin());
    }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return element_.name;
        case QAccessible::Description:
            return element_.description;
        case QAccessible::Value:
            // Only a link has a value, its address, which it also gives as its description. A
            // note's mark is given as a description alone.
            return element_.kind == AccessibleElement::Kind::Link ? element_.description : QString();
        default:
            return QString();
        }
    }
    // An object is a read-only view of the page; a reader edits through the
    // text area's own interface.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        switch (element_.kind) {
        case AccessibleElement::Kind::Table:
            return QAccessible::Table;
        case AccessibleElement::Kind::Note:
            return QAccessible::Note;
        case AccessibleElement::Kind::Link:
            return QAccessible::Link;
        case AccessibleElement::Kind::Picture:
            return QAccessible::Graphic;
        }
        // Reached only if kind holds a number outside the enumeration; the switch covers each
        // named kind and has no default, so compilers that check enum switches can point out a
        // newly added one.
        return QAccessible::Graphic;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.linked = element_.kind == AccessibleElement::Kind::Link;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Notes, links and pictures share this class but refuse the table interface, so that
        // assistive technologies don't take them for empty tables.
        if (type == QAccessible::TableInterface && element_.kind == AccessibleElement::Kind::Table)
            return static_cast<QAccessibleTableInterface*>(this);
        return nullptr;
    }

    // ---- a table ----
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // A merged cell answers for every grid place it covers. One at row 1, column 2 with a
        // column span of 2 is found at (1, 2) and (1, 3), but not at (1, 4), because 4 is not
        // below 2 + 2. A place no cell covers gives null. The sign checks stand first so that a
        // negative index is never compared as a huge unsigned one.
        for (size_t i = 0; i < cells_.size(); ++i) {
            const AccessibleCell& cell = element_.cells[i];
            if (row >= 0 && column >= 0 && uint64_t(row) >= cell.row && uint64_t(row) < cell.row + cell.rowSpan
                && uint64_t(column) >= cell.column && uint64_t(column) < cell.column + cell.columnSpan)
                return cells_[i];
        }
        return nullptr;
    }
    // The cells selected in the page (a selection of cells, or the table
    // selected whole); a row or column is selected when each of its cells is.
    int selectedCellCount() const override { return int(selectedCellInterfaces().size()); }
    QList<QAccessibleInterface*> selectedCells() const override { return selectedCellInterfaces(); }
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return clamped(element_.columns); }
    int rowCount() const override { return clamped(element_.rows); }
    QList<int> selectedColumns() const override { return wholeLinesSelected(false); }
    QList<int> selectedRows() const override { return wholeLinesSelected(true); }
    bool isColumnSelected(int column) const override { return isWholeLineSelected(false, column); }
    bool isRowSelected(int row) const override { return isWholeLineSelected(true, row); }
    // The reader reads the table; selecting its rows is the page's.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // Whether each cell is selected, to tell a change of them.
    std::vector<bool> cellSelection() const
    {
        // One flag per cell in the order of element_.cells, which is also the order of child().
        // postTableSelectionChanges uses a flag's position as the child index.
        std::vector<bool> selected;
        for (const AccessibleCell& cell : element_.cells)
            selected.push_back(cell.selected);
        return selected;
    }

private:
    std::vector<size_t> selectedCellIndices() const
    {
        std::vector<size_t> found;
        for (size_t i = 0; i < element_.cells.size(); ++i)
            if (element_.cells[i].selected)
                found.push_back(i);
        return found;
    }
    QList<QAccessibleInterface*> selectedCellInterfaces() const
    {
        QList<QAccessibleInterface*> found;
        for (size_t i : selectedCellIndices())
            found.append(cells_[i]);
        return found;
    }
    // Whether each cell that covers the row (or column) is selected; false
    // for one no cell covers.
    bool isWholeLineSelected(bool row, int line) const
    {
        if (line < 0)
            return false;
        bool covered = false;
        for (const AccessibleCell& cell : element_.cells) {
            const uint64_t from = row ? cell.row : cell.column;
            const uint64_t span = row ? cell.rowSpan : cell.columnSpan;
            if (uint64_t(line) < from || uint64_t(line) >= from + span)
                continue;
            if (!cell.selected)
                return false;
            covered = true;
        }
        // Without this flag a line that no cell covers would count as selected, because no
        // unselected cell was met on it.
        return covered;
    }
    QList<int> wholeLinesSelected(bool rows) const
    {
        QList<int> found;
        const int count = rows ? rowCount() : columnCount();
        // With no cell selected no line can be, so the common case ends here and spares a pass
        // over all cells for each row or column.
        if (selectedCellIndices().empty())
            return found;
        for (int line = 0; line < count; ++line)
            if (isWholeLineSelected(rows, line))
                found.append(line);
        return found;
    }

    ViewTextAccessible& text_;
    AccessibleElement element_;
    std::vector<CellAccessible*> cells_;
    std::vector<QAccessible::Id> cellIds_;
};

// The interface Qt holds for the widget itself. It keeps no copy of the characters, caret or
// selection and asks the view's AccessibleText at each call; only the list of objects in the text
// is stored between calls.
class ViewTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // The role is an editable text even where the text can't be edited; state() tells the two
    // apart through its editable and readOnly flags.
    explicit ViewTextAccessible(ViewWidget* widget) : QAccessibleWidget(widget, QAccessible::EditableText) {}
    ~ViewTextAccessible() override { dropElements(); }

    // ---- the objects of the text, after the widget's own children ----
    int childCount() const override
    {
        // The count must come from a fresh list, because callers commonly ask for the count and
        // then for children by index, and child() refreshes as well.
        refreshElements();
        return QAccessibleWidget::childCount() + int(elementInterfaces_.size());
    }
    QAccessibleInterface* child(int index) const override
    {
        // Indices run through the widget's own children first, then the objects of the text. With
        // 2 own children, index 3 is elementInterfaces_[1]. The early return for lower indices
        // also keeps the subtraction below from going negative.
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        refreshElements();
        const size_t at = size_t(index - own);
        return at < elementInterfaces_.size() ? elementInterfaces_[at] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Searches the list as it stands and does not refresh it: a refresh may delete the very
        // child being asked about.
        const auto found = std::find(elementInterfaces_.begin(), elementInterfaces_.end(), child);
        if (found != elementInterfaces_.end())
            return QAccessibleWidget::childCount() + int(found - elementInterfaces_.begin());
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Objects of the text are tried before the widget's own children, in the text's order, and
        // the first that holds the point wins. An object that isn't shown has an empty rectangle,
        // which contains no point.
        refreshElements();
        for (ElementAccessible* element : elementInterfaces_)
            if (element->rect().contains(x, y))
                return element;
        return QAccessibleWidget::childAt(x, y);
    }
    // Where a range of the text stands on the screen; the empty rectangle
    // where it is not shown.
    QRect screenRectForRange(Range range) const
    {
        AccessibleText* text = source();
        View* view = owner();
        // A view outside a window has no place on the screen, so this is settled before any
        // conversion. Elements take their rectangles from here.
        if (!text || !view || !view->window())
            return QRect();
        const Rect frame = text->frameForRange(range);
        // Only a frame with neither width nor height means "not shown". One that has a height but
        // no width, as an empty range may have, still goes on to be converted.
        if (frame.size.width == 0 && frame.size.height == 0)
            return QRect();
        return qtRectFromScreen(view->convertRectToScreen(frame));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        AccessibleText* text = source();
        state.multiLine = true;
        state.focusable = true;
        state.selectableText = true;
        state.editable = text && text->isEditable();
        // Set as the opposite of editable, so exactly one of the two holds. With no text to ask,
        // the view reads as read-only.
        state.readOnly = !state.editable;
        return state;
    }

    // ---- selection ----
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        AccessibleText* text = source();
        // The text has a single selection, so index 0 is the only one that can name it. For
        // another index, or for a bare caret, both ends stay at the 0 set above.
        if (!text || index != 0)
            return;
        const Range range = text->selectedRange();
        if (range.length == 0)
            return;
        *start = clamped(range.location);
        *end = clamped(maxRange(range));
    }
    int selectionCount() const override
    {
        AccessibleText* text = source();
        // A caret is an empty range and does not count as a selection, in keeping with
        // selection().
        return text && text->selectedRange().length > 0 ? 1 : 0;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        // Collapses the selection to its end, where the caret stands, and removes no text: a
        // selection from 2 to 6 becomes a caret at 6.
        if (AccessibleText* text = source(); text && index == 0)
            text->setSelectedRange(makeRange(cursorOffset(*text), 0));
    }
    void setSelection(int index, int start, int end) override
    {
        AccessibleText* text = source();
        if (!text || index != 0)
            return;
        // The ends may come in either order and beyond the text. In a text of 5 characters, a
        // start of 7 and an end of 3 select from 3 to 5. Sorting and cutting first keeps `to -
        // from`, an unsigned difference, from wrapping.
        const uint64_t count = text->characterCount();
        const uint64_t from = std::min<uint64_t>(std::max(0, std::min(start, end)), count);
        const uint64_t to = std::min<uint64_t>(std::max(0, std::max(start, end)), count);
        text->setSelectedRange(makeRange(from, to - from));
    }

    // ---- caret ----
    int cursorPosition() const override
    {
        AccessibleText* text = source();
        return text ? clamped(cursorOffset(*text)) : 0;
    }
    void setCursorPosition(int position) override
    {
        // Moving the caret is setting an empty selection, so a selection that was there is lost. A
        // position past the end puts the caret after the last character.
        if (AccessibleText* text = source())
            text->setSelectedRange(makeRange(std::min<uint64_t>(std::max(0, position), text->characterCount()), 0));
    }

    // ---- text ----
    int characterCount() const override
    {
        AccessibleText* text = source();
        return text ? clamped(text->characterCount()) : 0;
    }
    QString text(int start, int end) const override
    {
        AccessibleText* text = source();
        if (!text)
            return QString();
        const uint64_t count = text->characterCount();
        const uint64_t from = std::min<uint64_t>(std::max(0, start), count);
        // A negative end means the end of the text. An end at or before the start gives an empty
        // string, without asking the text for a range.
        const uint64_t to = end < 0 ? count : std::min<uint64_t>(end, count);
        return to > from ? text->stringForRange(makeRange(from, to - from)) : QString();
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        *start = *end = 0;
        AccessibleText* text = source();
        if (!text)
            return QString();
        // The unit is found first and its ends are reported even if it is empty; textBeforeOffset
        // and textAfterOffset finish through this same method, so all three cut the text alike.
        const Range unit = unitAt(*text, resolvedOffset(*text, offset), type);
        *start = clamped(unit.location);
        *end = clamped(maxRange(unit));
        return unit.length > 0 ? text->stringForRange(unit) : QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        *start = *end = 0;
        AccessibleText* text = source();
        if (!text)
            return QString();
        const Range at = unitAt(*text, resolvedOffset(*text, offset), type);
        // The first unit has nothing before it; stopping here also keeps `at.location - 1` from
        // wrapping below zero.
        if (at.location == 0)
            return QString();
        // The character just before this unit belongs to the previous one. In "ab cd" the word at
        // offset 4 runs from 3 to 5, so offset 2 is asked next and the answer is the space, from 2
        // to 3: the word finder gives the stretches between words as units too.
        return textAtOffset(clamped(at.location - 1), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        *start = *end = 0;
        AccessibleText* text = source();
        if (!text)
            return QString();
        const uint64_t count = text->characterCount();
        const Range at = unitAt(*text, resolvedOffset(*text, offset), type);
        // The last unit has nothing after it. The answer is then an empty range at the text's end,
        // not at 0, so the caller can see that it has arrived there.
        if (maxRange(at) >= count) {
            *start = *end = clamped(count);
            return QString();
        }
        return textAtOffset(clamped(maxRange(at)), type, start, end);
    }

    // ---- geometry ----
    QRect characterRect(int offset) const override
    {
        AccessibleText* text = source();
        View* view = owner();
        if (!text || !view || !view->window() || offset < 0)
            return QRect();
        // One UTF-16 unit is measured, as offsets count those units.
        const Rect frame = text->frameForRange(makeRange(uint64_t(offset), 1));
        if (frame.size.width == 0 && frame.size.height == 0)
            return QRect();
        return qtRectFromScreen(view->convertRectToScreen(frame));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        AccessibleText* text = source();
        View* view = owner();
        if (!text || !view || !view->window())
            return -1;
        // The way is the reverse of characterRect: Qt's screen point becomes a screen point of the
        // toolkit, then one in the view's coordinates, which is what rangeForPoint takes.
        const Range range = text->rangeForPoint(view->convertPointFromScreen(screenPointFromQt(QPointF(point))));
        return clamped(range.location);
    }
    void scrollToSubstring(int, int) override {}
    // The text carries no attributes for assistive technologies: one run.
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
    }

    // Reads the text's objects again and tells of each cell that was
    // selected or no longer is (a bridge that follows selections tells its
    // table too).
    void postTableSelectionChanges()
    {
        // The old flags have to be collected before refreshElements, which deletes the interfaces
        // that hold them when anything has changed.
        std::vector<std::vector<bool>> before;
        for (const ElementAccessible* element : elementInterfaces_)
            before.push_back(element->cellSelection());
        refreshElements();
        for (size_t i = 0; i < elementInterfaces_.size(); ++i) {
            ElementAccessible* element = elementInterfaces_[i];
            const std::vector<bool> now = element->cellSelection();
            // Old and new tables are matched by their place in the list. Where there was none at
            // that place, or it had another number of cells, all cells count as unselected before,
            // so each one selected now is told as added.
            const std::vector<bool> old = i < before.size() && before[i].size() == now.size()
                                              ? before[i]
                                              : std::vector<bool>(now.size(), false);
            for (size_t cell = 0; cell < now.size(); ++cell) {
                // Only differences are posted. If the flags were 1, 0, 0 and are now 0, 1, 0, the
                // first cell sends a removal, the second an addition and the third nothing.
                if (now[cell] == old[cell])
                    continue;
                QAccessibleEvent event(element->child(int(cell)),
                                       now[cell] ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
                QAccessible::updateAccessibility(&event);
            }
        }
    }

private:
    // Makes the objects' interfaces again when the text's objects changed.
    void refreshElements() const
    {
        AccessibleText* text = source();
        std::vector<AccessibleElement> now = text ? text->elements() : std::vector<AccessibleElement>();
        // Elements are compared by value, down to each cell's text and selected flag. While
        // nothing differs the interfaces and their ids live on; a single difference replaces all
        // of them, so pointers from child() must not be kept across a later refresh.
        if (now == elements_)
            return;
        // The old interfaces go before the new list is stored, since dropElements clears elements_
        // as well and would otherwise empty the list just read.
        dropElements();
        elements_ = std::move(now);
        auto* self = const_cast<ViewTextAccessible*>(this);
        for (const AccessibleElement& element : elements_) {
            auto* made = new ElementAccessible(*self, element);
            // The table is registered before its cells, whose parent() leads back to it. From here
            // on the cache owns the object, and elementInterfaces_ only points to it.
            elementIds_.push_back(QAccessible::registerAccessibleInterface(made));
            made->makeCells();
            elementInterfaces_.push_back(made);
        }
    }
    void dropElements() const
    {
        // Deleting an element also runs its destructor, which drops its cells. The three lists are
        // then cleared together, because they describe the same elements index by index.
        for (QAccessible::Id id : elementIds_)
            dropRegistered(id);
        elementIds_.clear();
        elementInterfaces_.clear();
        elements_.clear();
    }

    mutable std::vector<AccessibleElement> elements_;
    mutable std::vector<ElementAccessible*> elementInterfaces_;
    mutable std::vector<QAccessible::Id> elementIds_;

    View* owner() const
    {
        // The static cast relies on accessibleViewFactory, which creates this interface only for
        // an object it has checked to be a ViewWidget. The null test covers a widget that is gone.
        auto* widget = static_cast<ViewWidget*>(QAccessibleWidget::widget());
        return widget ? &widget->view() : nullptr;
    }
    AccessibleText* source() const
    {
        // Looked up anew at every call, so the interface follows when the view is given another
        // text, or none.
        View* view = owner();
        return view ? view->accessibleText() : nullptr;
    }
    // The caret stands at the selection's end.
    static uint64_t cursorOffset(AccessibleText& text) { return maxRange(text.selectedRange()); }
    // -2 names the caret's offset.
    uint64_t resolvedOffset(AccessibleText& text, int offset) const
    {
        if (offset == -2)
            return cursorOffset(text);
        // An offset equal to the count is allowed, since the caret may stand after the last
        // character; the searches below move it back onto that character.
        return std::min<uint64_t>(std::max(0, offset), text.characterCount());
    }

    static Range unitAt(AccessibleText& text, uint64_t offset, QAccessible::TextBoundaryType type)
    {
        const uint64_t count = text.characterCount();
        // An empty text must end here: the line case and both search helpers compute `count - 1`,
        // which would wrap for a count of 0.
        if (count == 0)
            return makeRange(0, 0);
        switch (type) {
        case QAccessible::NoBoundary:
            return makeRange(0, count);
        case QAccessible::LineBoundary: {
            const Range line = text.lineRangeForIndex(std::min(offset, count - 1));
            // An empty line range means the text isn't laid out there; the paragraph then stands
            // in for the line, so the reader still gets text.
            if (line.length > 0)
                return line;
            return paragraphAt(text, offset);
        }
        case QAccessible::ParagraphBoundary:
            return paragraphAt(text, offset);
        case QAccessible::CharBoundary:
            // Graphemes, not single UTF-16 units: a character stored as a surrogate pair comes
            // back whole, two units long, even when the offset points at its second half.
            return finderUnitAt(text, offset, QTextBoundaryFinder::Grapheme);
        case QAccessible::WordBoundary:
            return finderUnitAt(text, offset, QTextBoundaryFinder::Word);
        case QAccessible::SentenceBoundary:
            return finderUnitAt(text, offset, QTextBoundaryFinder::Sentence);
        }
        return makeRange(offset, 0);
    }

    // The text around the offset, within the window.
    static Range windowAround(AccessibleText& text, uint64_t offset)
    {
        const uint64_t count = text.characterCount();
        // The test before the subtraction keeps the start from wrapping near the beginning. Offset
        // 100 gives a window from 0 to at most 4196; offset 10000 in a long text gives 5904 to
        // 14096.
        const uint64_t from = offset > BoundaryWindow ? offset - BoundaryWindow : 0;
        const uint64_t to = std::min(count, offset + BoundaryWindow);
        return makeRange(from, to - from);
    }

    static Range finderUnitAt(AccessibleText& text, uint64_t offset, QTextBoundaryFinder::BoundaryType kind)
    {
        const uint64_t count = text.characterCount();
        if (offset >= count)
            offset = count - 1;
        const Range window = windowAround(text, offset);
        const QString around = text.stringForRange(window);
        QTextBoundaryFinder finder(kind, around);
        const int local = int(offset - window.location);
        finder.setPosition(local);
        int begin = local;
        // On a boundary the unit starts at the offset itself; inside a unit the finder steps back.
        // This also moves the finder, so toNextBoundary below searches from the unit's start. In
        // "ab cd" offset 4 steps back to 3 and then on to 5. Both calls answer -1 when they find
        // nothing, which is turned into the window's edge.
        if (!finder.isAtBoundary())
            begin = std::max(0, int(finder.toPreviousBoundary()));
        int stop = int(finder.toNextBoundary());
        if (stop < 0)
            stop = int(around.size());
        return makeRange(window.location + uint64_t(begin), uint64_t(stop - begin));
    }

    // From after the separator before the offset to after the one at or
    // after it.
    static Range paragraphAt(AccessibleText& text, uint64_t offset)
    {
        const uint64_t count = text.characterCount();
        if (offset >= count)
            offset = count - 1;
        const Range window = windowAround(text, offset);
        const QString around = text.stringForRange(window);
        const qsizetype local = qsizetype(offset - window.location);
        qsizetype begin = local;
        // Looks at the character before `begin`, so a separator at the offset itself belongs to
        // the paragraph it ends. In "ab\ncd" offset 2, the line feed, gives 0 to 3, and offset 3
        // gives 3 to 5.
        while (begin > 0 && !isParagraphSeparator(around[begin - 1]))
            --begin;
        qsizetype stop = local;
        while (stop < around.size() && !isParagraphSeparator(around[stop]))
            ++stop;
        // Takes the separator into the paragraph, so that paragraphs follow one another without
        // gaps and textAfterOffset lands on the next one's first character. At the window's edge
        // there is none to take.
        if (stop < around.size())
            ++stop;
        return makeRange(window.location + uint64_t(begin), uint64_t(stop - begin));
    }
};

bool CellAccessible::isValid() const { return table_.isValid(); }
QWindow* CellAccessible::window() const { return table_.window(); }
QAccessibleInterface* CellAccessible::parent() const { return &table_; }
QAccessibleInterface* CellAccessible::table() const { return &table_; }
const AccessibleCell& CellAccessible::cell() const { return table_.element().cells[index_]; }
QString CellAccessible::text(QAccessible::Text t) const { return t == QAccessible::Name ? cell().text : QString(); }
QRect CellAccessible::rect() const { return table_.rect(); }

bool ElementAccessible::isValid() const { return text_.isValid(); }
QWindow* ElementAccessible::window() const { return text_.window(); }
QAccessibleInterface* ElementAccessible::parent() const { return &text_; }
QRect ElementAccessible::rect() const { return text_.screenRectForRange(element_.range); }

QAccessibleInterface* accessibleViewFactory(const QString&, QObject* object)
{
    auto* widget = dynamic_cast<ViewWidget*>(object);
    // Returning null leaves the object to Qt's other factories and its default interface. The text
    // is asked for at this moment, so a view without one gets no text interface from here.
    if (!widget || !widget->view().accessibleText())
        return nullptr;
    return new ViewTextAccessible(widget);
}

} // namespace

void View::setAccessibleText(AccessibleText* text)
{
    // A function-local static is initialised once, on the first call, so the factory is installed
    // when the first view names a text and not again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleViewFactory);
        return true;
    }();
    (void)installed;
    accessibleText_ = text;
}

bool accessibilityIsActive() { return QAccessible::isActive(); }

void postAccessibleTextChanged(View& view, uint64_t position, const QString& removed, const QString& inserted)
{
    // The activity check comes first, so that with no listener nothing further is done. A change
    // that neither removes nor inserts anything is not told.
    if (!QAccessible::isActive() || !view.accessibleText() || (removed.isEmpty() && inserted.isEmpty()))
        return;
    QWidget* widget = view.nativeWidget();
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(widget, clamped(position), inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(widget, clamped(position), removed);
        QAccessible::updateAccessibility(&event);
    } else {
        // A replacement goes out as one event instead of a removal and an insertion, so listeners
        // see no state in between: "ab" replaced by "c" at 5 is told once, with both strings.
        QAccessibleTextUpdateEvent event(widget, clamped(position), removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void postAccessibleSelectionChanged(View& view)
{
    AccessibleText* text = view.accessibleText();
    if (!QAccessible::isActive() || !text)
        return;
    const Range range = text->selectedRange();
    // The caret is reported at the selection's end, the same place cursorPosition() answers, so
    // the event and a question that follows it agree.
    QAccessibleTextCursorEvent caret(view.nativeWidget(), clamped(maxRange(range)));
    QAccessible::updateAccessibility(&caret);
    QAccessibleTextSelectionEvent selection(view.nativeWidget(), clamped(range.location), clamped(maxRange(range)));
    QAccessible::updateAccessibility(&selection);
    // The cast gives null when the widget's interface is of another class or there is none, and
    // the tables are then left out.
    if (auto* area = dynamic_cast<ViewTextAccessible*>(QAccessible::queryAccessibleInterface(view.nativeWidget())))
        area->postTableSelectionChanges();
}

void postAccessibleValueChanged(View& view)
{
    AccessibleText* text = view.accessibleText();
    if (!QAccessible::isActive() || !text)
        return;
    // The event's value is the number of characters, not the text, so announcing a long document
    // doesn't copy it; a listener then reads the ranges it wants.
    QAccessibleValueChangeEvent event(view.nativeWidget(), QVariant::fromValue(qulonglong(text->characterCount())));
    QAccessible::updateAccessibility(&event);
}

} // namespace pf::ui
