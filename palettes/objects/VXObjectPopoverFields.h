#pragma once
// What the object popovers' number fields share: where a row stands, how a
// shown number is rounded and read, and how a field's typed text takes
// effect when its editing ends by Return, leaving the popover open.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <functional>
#include <map>

namespace pf::ui {
class TextField;
class View;
}
class VXPopoverController;

namespace objectpopover {

using FieldActions = std::map<pf::ui::TextField*, std::function<void()>>;
using ShownTexts = std::map<pf::ui::TextField*, QString>;

// Rows count from the top of a view of the height, whose coordinates grow upwards.
pf::Rect rowRect(double viewHeight, int row, double x, double width);
// Half away from zero, to one decimal.
double roundToTenth(double value);
// A stored number, boxed as a float value or a plain number.
double numberOf(const pf::Object* object);

// Ends the editing of the field that has the keyboard focus, calling its
// action when its text differs from the one last shown; false when no field
// of the popover has the focus. The content view takes the keyboard, which
// keeps the popover's window key, so its controls go on taking clicks.
bool endEditingOfFocusedField(FieldActions& actions, ShownTexts& shown, pf::ui::View* content);
// The popover window closes on Return; a field being edited takes it first.
void letFieldsTakeReturn(VXPopoverController& controller, std::function<bool()> endEditingOfFocusedField);

} // namespace objectpopover
