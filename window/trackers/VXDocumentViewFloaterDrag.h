#pragma once
// A press on a floating element (a picture or text box placed on a page) in
// the paged view: once it moves or is held, the element follows the mouse
// over the pages, snapping to their guides; with the crop modifier on a
// cropped picture, the picture moves inside its frame instead. Each drag is
// one undo step.

#include "pf/ui/Events.h"

class VXMultipartEditor;
class VXTextDocumentView;

// False when the button went up before any move (nothing changed) or no
// floating element is selected.
bool VXHandleFloaterDrag(VXTextDocumentView& view, const pf::ui::MouseEvent& press, VXMultipartEditor& editor);

// Follows the press to its release, moving the selected floating picture
// inside its crop frame; the frame stays.
void VXHandleFloaterCropDrag(VXTextDocumentView& view, const pf::ui::MouseEvent& press, VXMultipartEditor& editor);
