/*
 * Runs the two mouse interactions of an inline element: a crop drag through the tracking loop, and
 * a drag of the element out of its view. For the second, the wait for movement comes first, then
 * the drag item is built from the element's frame, image and copied data, and the view starts the
 * drag with it. Frames pass through window space, because the editor's view and the view that
 * starts the drag may differ.
 */
#include "window/trackers/VXInlineElementDragging.h"

#include "window/trackers/VXWindowTrackingEvents.h"
#include "window/views/VXMouseWaiting.h"

#include "object-editing/editors/VXInlineCropTracker.h"
#include "object-editing/editors/VXInlineElementDragImage.h"
#include "text-editing/pasteboard/VXPasteboard.h"

#include <algorithm>
#include <cmath>

void VXInlineCroppingInteraction(pf::ui::View& view, const pf::ui::MouseEvent& press, VXInlineElementEditor* editor)
{
    VXWindowTrackingEvents events(view);
    VXInlineCropTracker tracker(editor);
    // No host: the picture moves inside its frame, the view does not scroll.
    VXTrackingLoop(&events, nullptr)
        .runTrackerWithMouseDown(&tracker, VXWindowTrackingEvents::trackingEventForMouseEvent(view, press));
}

namespace {

// A rectangle of window space in the view's coordinates.
pf::Rect windowRectInView(const pf::ui::View& view, pf::Rect rect)
{
    const pf::Point a = VXWindowTrackingEvents::viewPointOfWindowPoint(view, rect.origin);
    const pf::Point b = VXWindowTrackingEvents::viewPointOfWindowPoint(
        view, pf::makePoint(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height));
    // The two corners may swap order when the y axis turns over. In a flipped view 100 high at the
    // window's origin, a rectangle at (10, 20) sized 30 by 40 gives corners (10, 80) and (40, 40),
    // hence origin (10, 40) and the same size.
    return pf::makeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void copyElementForDrag(VXInlineElementEditor* editor, pf::ui::MemoryPasteboard* contents)
{
    auto copied = pf::make<VXMemoryPasteboard>();
    editor->copyToPasteboard(VXPasteboard::pasteboardWithPlatformPasteboard(copied).get());
    contents->clearContents();
    for (const QString& type : copied->types()) {
        // Bytes are taken first, and text is stored as UTF-8 when there are none. A type with
        // neither is left out.
        if (std::optional<QByteArray> data = copied->dataForType(type))
            contents->setDataForType(*data, type);
        else if (std::optional<QString> text = copied->stringForType(type))
            contents->setDataForType(text->toUtf8(), type);
    }
}

} // namespace

bool VXMakeGraphicObjectDragItem(const pf::ui::View& view, VXInlineElementEditor* editor, VXGraphicObjectDragItem* item)
{
    pf::Rect frame{};
    VXEditorView* shownIn = editor ? editor->getObjectFrameAndView(&frame) : nullptr;
    if (!shownIn)
        return false;
    item->frame = windowRectInView(view, shownIn->convertRectToView(frame, nullptr));
    item->image = VXInlineElementDragImage(editor->graphicObjectRendering(), item->frame.size);
    if (!item->image)
        return false;
    // Copied last, so an element that cannot be drawn leaves the contents untouched, though the
    // frame is already filled in.
    copyElementForDrag(editor, &item->contents);
    return true;
}

bool VXViewBeginGraphicObjectDrag(pf::ui::View& view, const pf::ui::MouseEvent& press, VXInlineElementEditor* editor,
                                  bool* mouseWentUp)
{
    // A release during the wait ends it here, before anything is drawn or copied.
    if (VXWaitMouseMovedMouseWentUp(view, press, mouseWentUp))
        return false;
    VXGraphicObjectDragItem item;
    if (!VXMakeGraphicObjectDragItem(view, editor, &item))
        return false;
    // The press's place in the picture, from its top left.
    const pf::Rect r = item.frame;
    // Measured down from the top in both kinds of view. With a frame at y 100, 50 high, and a
    // press at y 130, the spot is 30 down in a flipped view and 20 down in one whose y runs
    // upwards.
    const pf::Point hotSpot = pf::makePoint(press.location.x - r.origin.x,
                                            view.isFlipped() ? press.location.y - r.origin.y
                                                             : r.origin.y + r.size.height - press.location.y);
    view.beginDragging(item.contents, item.image.get(), hotSpot);
    return true;
}
