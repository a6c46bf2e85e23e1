// The header and footer editor's mouse and keys: the border line is picked
// and dragged (snapping to the text's height unless Shift is held, fitted by
// a double click), nudged by the arrow keys while picked, and shows the
// vertical-resize pointer over its grip; the measure's number runs its own
// drag and takes the keys first.

#include "window/fields/VXHooterTextEditorView.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/measures/VXMeasureUnit.h"

#include "pf/ui/TrackingLoop.h"

#include <algorithm>
#include <cmath>

void VXHooterTextEditorView::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!border_.hitTest(event.location)) {
        if (measure_.hitTest(event.location) != 0) {
            // The keys that follow go to the measure's picked bar.
            makeFirstResponder();
            measure_.trackMouse(event);
        }
        return;
    }
    makeFirstResponder();
    border_.setSelected(true);
    measure_.resetSelection();
    setNeedsDisplay();
    if (event.clickCount == 2) {
        setHeightAutoHeight(fittingHeight(), true);
        return;
    }
    trackBorder(event);
}

void VXHooterTextEditorView::trackBorder(const pf::ui::MouseEvent& event)
{
    // The grip keeps its place under the pointer.
    const pf::Point reference = border_.referencePoint();
    const pf::Point grab{reference.x - event.location.x, reference.y - event.location.y};
    pf::ui::TrackingLoop loop(*this);
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        if (e.type != pf::ui::EventType::MouseDragged)
            continue;
        sendBorderChangeWithReferencePointMaySnap({e.location.x + grab.x, e.location.y + grab.y},
                                                  !(e.modifiers & pf::ui::ModifierShift));
    }
    setNeedsDisplay();
}

// The top of a header's box stays where it is, and the bottom of a footer's.
void VXHooterTextEditorView::sendBorderChangeWithReferencePointMaySnap(pf::Point point, bool maySnap)
{
    const pf::Rect box = hooterRect();
    double height = isHeader_ ? pf::maxY(box) - (point.y + 0.5) : (point.y - 0.5) - box.origin.y;
    bool automatic = false;
    const double fitting = fittingHeight();
    if (maySnap && std::abs(height - fitting) <= SnapDistance) {
        height = fitting;
        automatic = true;
    }
    height = std::max(0.0, height);
    if (height == hooterHeight_ && automatic == autoHeight_)
        return;
    setHeightAutoHeight(height, automatic);
}

// With the border picked the arrows move it in their own direction by one
// step of the user's unit; every other key is refused with a beep.
void VXHooterTextEditorView::keyDown(const pf::ui::KeyEvent& event)
{
    if (measure_.keyDown(event))
        return;
    if (!border_.selected()) {
        pf::ui::View::keyDown(event);
        return;
    }
    const double height = effectiveHooterHeight();
    double changed = height;
    const int64_t down = isHeader_ ? 1 : -1;
    if (event.key == pf::ui::Key::Down)
        changed = VXMeasureUnit::incrementPointValueWithCountSnap(height, down, true);
    else if (event.key == pf::ui::Key::Up)
        changed = VXMeasureUnit::incrementPointValueWithCountSnap(height, -down, true);
    changed = std::max(0.0, changed);
    if (changed == height) {
        VXInterfaceServices::shared().beep();
        return;
    }
    setHeightAutoHeight(changed, autoHeight_);
}

void VXHooterTextEditorView::didResignFirstResponder()
{
    measure_.resetSelection();
    border_.setSelected(false);
    setNeedsDisplay();
}

void VXHooterTextEditorView::invalidateCursorMap() { setTracksMouseMoves(true); }

void VXHooterTextEditorView::mouseMoved(const pf::ui::MouseEvent& event)
{
    setCursor(border_.hitTest(event.location) ? pf::ui::Cursor::ResizeUpDown : pf::ui::Cursor::Arrow);
}
