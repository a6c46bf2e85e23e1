#pragma once
// The application's pointer stack: a pointer pushed shows over every window
// until it is popped, the one below it showing again; the top one can be
// changed in place. Views that show their own pointers over zones of their
// content push one while the mouse is over such a zone.

#include "pf/ui/View.h"

#include <cstddef>
#include <optional>

namespace pf::ui {

class CursorStack {
public:
    static void push(Cursor cursor);
    // Changes the pointer on top (pushes when the stack is empty).
    static void setTop(Cursor cursor);
    // Nothing when the stack is empty.
    static void pop();
    static size_t depth();
    static std::optional<Cursor> top();
    // Puts the pointer at the point (screen coordinates, y up), where a
    // tracker holds it while it constrains a drag.
    static void movePointerTo(Point screenPoint);
};

} // namespace pf::ui
