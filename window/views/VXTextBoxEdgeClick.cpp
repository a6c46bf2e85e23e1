/*
 * Tells whether a point touches the outline of the text box being typed in, by bringing the
 * frame's rectangle through window space into the view's and testing a narrow band around it.
 * Without an editor, a frame or a view for the frame the answer is no.
 */
#include "window/views/VXTextBoxEdgeClick.h"

#include "window/trackers/VXWindowTrackingEvents.h"

#include "text-editing/accessors/VXEditorView.h"
#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/ui/View.h"

#include <algorithm>
#include <cmath>

namespace {

// Minimum edges count in, maximum edges out.
bool textBoxEdgeRectHolds(const pf::Rect& r, pf::Point p)
{
    return p.x >= pf::minX(r) && p.x < pf::maxX(r) && p.y >= pf::minY(r) && p.y < pf::maxY(r);
}

} // namespace

bool VXCheckTextBoxEdgeClick(const pf::ui::View& view, pf::Point point, VXTextEditor* textBoxEditor)
{
    pf::Ref<VXTextFrameAccessor> frame = textBoxEditor ? textBoxEditor->textFrameAccessorAtOffset(0) : nullptr;
    if (!frame || !frame->view())
        return false;
    const pf::Rect inWindow = frame->view()->convertRectToView(
        frame->transRectToView({pf::ZeroPoint, frame->textFrameSize()}, nullptr), nullptr);
    // Window space and the view's may run their y axes apart.
    const pf::Point a = VXWindowTrackingEvents::viewPointOfWindowPoint(view, inWindow.origin);
    const pf::Point b = VXWindowTrackingEvents::viewPointOfWindowPoint(view, {pf::maxX(inWindow), pf::maxY(inWindow)});
    const pf::Rect box = pf::makeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    // Inside the outer rectangle but outside the inner one. At mid height, a box from 10 to 110
    // across is hit from 9 up to 11 and from 109 up to 111, upper ends excluded.
    return textBoxEdgeRectHolds(pf::insetRect(box, -1, -1), point) && !textBoxEdgeRectHolds(pf::insetRect(box, 1, 1), point);
}
