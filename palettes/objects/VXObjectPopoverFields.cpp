/*
 * Holds the row geometry, rounding and Return handling of the popover fields. Return reaches the
 * handler put on the window, which first tries to end a field's editing and otherwise falls back
 * to the handler it replaced.
 */
#include "palettes/objects/VXObjectPopoverFields.h"
#include "controls/popovers/VXPopoverWindow.h"
#include "palettes/objects/VXObjectPopoverLayout.h"

#include "attributes/values/VXFloat.h"
#include "controls/popovers/VXPopover.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Events.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include <QApplication>
#include <QWidget>

#include <cmath>

namespace objectpopover {

pf::Rect rowRect(double viewHeight, int row, double x, double width)
{
    // Coordinates grow upwards, so a higher row number gives a smaller y.
    const double top = viewHeight - kMargin - row * kRowHeight;
    return pf::makeRect(x, top - kFieldHeight, width, kFieldHeight);
}

double roundToTenth(double value)
{
    const double tenths = value * 10;
    // The constant is the largest double below 0.5. With 0.5 itself, tenths just under one half
    // would add up to 1 and round up. 1.25 gives 1.3 and -1.25 gives -1.3.
    return std::trunc(tenths + std::copysign(0.49999999999999994, tenths)) / 10;
}

double numberOf(const pf::Object* object)
{
    if (auto* value = pf::as<VXFloat>(object))
        return value->number();
    return pf::doubleValue(object, 0);
}

bool endEditingOfFocusedField(FieldActions& actions, ShownTexts& shown, pf::ui::View* content)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    for (auto& [field, action] : actions) {
        // The focus may sit on a child widget of the field, so ancestors count as well.
        QWidget* widget = field->nativeWidget();
        if (widget != focus && !widget->isAncestorOf(focus))
            continue;
        // Clearing the focus alone would leave the floating window without
        // the keyboard, and its controls without clicks.
        if (QWidget* taker = content ? content->nativeWidget() : nullptr)
            taker->setFocus(Qt::OtherFocusReason);
        else
            focus->clearFocus();
        if (field->stringValue() != shown[field]) {
            // Recorded before the action runs, so ending the editing again from inside it does not
            // call it twice for one text.
            shown[field] = field->stringValue();
            action();
        }
        // True even for unchanged text: Return is used up and the popover stays open.
        return true;
    }
    return false;
}

void letFieldsTakeReturn(VXPopoverController& controller, std::function<bool()> endEditingOfFocusedField)
{
    VXPopoverWindow* window = controller.popover() ? controller.popover()->popoverWindow() : nullptr;
    if (!window)
        return;
    // The earlier handler is kept by value and may be empty, hence the test before calling it.
    auto closing = window->window().keyEquivalent;
    window->window().keyEquivalent = [closing, end = std::move(endEditingOfFocusedField)](const pf::ui::KeyEvent& event) {
        const bool isReturn = event.key == pf::ui::Key::Return || event.key == pf::ui::Key::Enter;
        if (isReturn && end())
            return true;
        return closing ? closing(event) : false;
    };
}

} // namespace objectpopover
