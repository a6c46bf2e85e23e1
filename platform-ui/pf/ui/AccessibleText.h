#pragma once
// What assistive technologies (screen readers, magnifiers, braille displays,
// reached through the desktop's accessibility bus) read of a view that draws
// its own text: the characters by ranges (a long document is never handed
// over whole for a question about a few of them), the selection and caret,
// the lines, and where characters stand. A view fills one and names it with
// View::setAccessibleText; it tells of its changes with the post functions
// below, which cost nothing while no assistive technology listens.
//
// Offsets count UTF-16 units of the view's text; points and rectangles are
// in the view's coordinates.

#include "pf/Geometry.h"

#include <QString>

#include <cstdint>

namespace pf::ui {

class View;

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
};

// Whether an assistive technology listens now.
bool accessibilityIsActive();
// At the position, `removed` went and `inserted` came. Where the removed
// characters are no longer known, spaces as many stand for them, as Qt's own
// text views tell it.
void postAccessibleTextChanged(View& view, uint64_t position, const QString& removed, const QString& inserted);
// The selection or the caret moved.
void postAccessibleSelectionChanged(View& view);
// The text as a whole is another (a new text shown, the pages reloaded).
void postAccessibleValueChanged(View& view);

} // namespace pf::ui
