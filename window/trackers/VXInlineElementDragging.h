#pragma once
// The two mouse interactions on a selected inline picture or text box that
// every editing view offers: moving a cropped picture inside its frame, and
// dragging the element out of the text with a picture of itself (dropped
// elsewhere, it is the element copied).

#include "pf/GraphicsContext.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/View.h"

#include <memory>

class VXInlineElementEditor;

// From the press to the release: the picture follows the pointer one to
// one, as one change of the document.
void VXInlineCroppingInteraction(pf::ui::View& view, const pf::ui::MouseEvent& press, VXInlineElementEditor* editor);

// What a drag of the element carries: its picture at the size shown, where
// it stands in the view that starts the drag, and the element as copied.
struct VXGraphicObjectDragItem {
    std::unique_ptr<pf::GraphicsContext> image;
    pf::Rect frame{};
    pf::ui::MemoryPasteboard contents;
};
// False when the element is not shown or cannot be drawn.
bool VXMakeGraphicObjectDragItem(const pf::ui::View& view, VXInlineElementEditor* editor, VXGraphicObjectDragItem* item);

// Waits for the press to move more than two points or to be held half a
// second; a release first ends it with `mouseWentUp` set. Otherwise the
// element is dragged out from the view until the drop, and the flag stays
// as it was (a drag took place). Answers whether a drag started.
bool VXViewBeginGraphicObjectDrag(pf::ui::View& view, const pf::ui::MouseEvent& press, VXInlineElementEditor* editor,
                                  bool* mouseWentUp);
