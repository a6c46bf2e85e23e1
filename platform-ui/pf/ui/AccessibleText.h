#pragma once
// What assistive technologies (screen readers, magnifiers, braille displays,
// reached through the desktop's accessibility bus) read of a view that draws
// its own text: the characters by ranges (a long document is never handed
// over whole for a question about a few of them), the selection and caret,
// the lines, and where characters stand. A view fills one and names it with
// View::setAccessibleText; it tells of its changes with the post functions
// below, which cost nothing while no assistive technology listens.
//
// Objects that stand in the text (a table, a note, a link, a picture) are
// read as accessible objects of their own, children of the text area: a
// table with its rows, columns and cells, each cell with its text.
//
// Offsets count UTF-16 units of the view's text; points and rectangles are
// in the view's coordinates.

#include "pf/Geometry.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace pf::ui {

class View;

// A cell of a table as it is read: where it stands in the table's grid (a
// span of more than one row or column for merged cells), its text, and
// whether it is among the cells selected in the page.
struct AccessibleCell {
    uint64_t row = 0;
    uint64_t column = 0;
    uint64_t rowSpan = 1;
    uint64_t columnSpan = 1;
    QString text;
    bool selected = false;
    bool operator==(const AccessibleCell&) const = default;
};

// An object of the text read as one of its own.
struct AccessibleElement {
    enum class Kind { Table, Note, Link, Picture };
    Kind kind = Kind::Picture;
    // The characters of the text it stands on.
    Range range{};
    // A note's text, a link's shown text, a picture's title.
    QString name;
    // A note's mark, a link's address.
    QString description;
    // A table's size and cells.
    uint64_t rows = 0;
    uint64_t columns = 0;
    std::vector<AccessibleCell> cells;
    bool operator==(const AccessibleElement&) const = default;
};

class AccessibleText {
public:
    virtual ~AccessibleText() = default;
    virtual uint64_t characterCount() = 0;
    // The text of the range, cut to the text.
    virtual QString stringForRange(Range range) = 0;
    // The selection; a caret is an empty range at its offset.
    virtual Range selectedRange() = 0;
    virtual void setSelectedRange(Range range) = 0;
    // The laid-out line that holds the index; an empty range where the text
    // is not laid out.
    virtual Range lineRangeForIndex(uint64_t index) = 0;
    // Where the range stands; the zero rectangle where it is not shown.
    virtual Rect frameForRange(Range range) = 0;
    // The character at the point; an empty range where none is.
    virtual Range rangeForPoint(Point point) = 0;
    virtual bool isEditable() { return true; }
    // The objects of the text in the order they stand; none by default.
    virtual std::vector<AccessibleElement> elements() { return {}; }
};

// Whether an assistive technology listens now.
bool accessibilityIsActive();
// At the position, `removed` went and `inserted` came. Where the removed
// characters are no longer known, spaces as many stand for them, as Qt's own
// text views tell it.
void postAccessibleTextChanged(View& view, uint64_t position, const QString& removed, const QString& inserted);
// The selection or the caret moved; a table whose selected cells are
// others now is told so as well.
void postAccessibleSelectionChanged(View& view);
// The text as a whole is another (a new text shown, the pages reloaded).
void postAccessibleValueChanged(View& view);

} // namespace pf::ui
