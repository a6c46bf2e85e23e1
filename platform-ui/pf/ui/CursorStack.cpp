/*
 * Keeps a list of pushed pointer kinds in step with Qt's stack of override cursors: push, setTop
 * and pop change both, while depth and top read the list. Override cursors changed directly
 * through Qt would break that match.
 */
#include "pf/ui/CursorStack.h"

#include "pf/ui/CursorShapes.h"
#include "pf/ui/ScreenGeometry.h"

#include <QCursor>
#include <QGuiApplication>

#include <vector>

namespace pf::ui {
namespace {

std::vector<Cursor>& stack()
{
    static std::vector<Cursor> pushed;
    return pushed;
}

} // namespace

void CursorStack::push(Cursor cursor)
{
    stack().push_back(cursor);
    QGuiApplication::setOverrideCursor(QCursor(shapeFor(cursor)));
}

void CursorStack::setTop(Cursor cursor)
{
    if (stack().empty()) {
        push(cursor);
        return;
    }
    stack().back() = cursor;
    QGuiApplication::changeOverrideCursor(QCursor(shapeFor(cursor)));
}

void CursorStack::pop()
{
    // Without this test, a pop too many could remove an override cursor that was not pushed here.
    if (stack().empty())
        return;
    stack().pop_back();
    QGuiApplication::restoreOverrideCursor();
}

size_t CursorStack::depth() { return stack().size(); }

std::optional<Cursor> CursorStack::top()
{
    return stack().empty() ? std::nullopt : std::optional<Cursor>(stack().back());
}

void CursorStack::movePointerTo(Point screenPoint) { QCursor::setPos(qtPointFromScreen(screenPoint).toPoint()); }

} // namespace pf::ui
