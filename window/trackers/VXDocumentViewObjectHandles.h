#pragma once
// A press on a handle of the selected picture, equation or text box (in the
// text or floating on the page) in the paged view: once it moves or is
// held, a resize tracker follows it and the object takes its new size, one
// undo step for the whole drag.

#include "pf/ui/Events.h"

class VXMultipartEditor;
class VXGraphicObjectEditor;
class VXRenderingAccessor;
class VXTextDocumentView;

namespace pf {
class Object;
}
namespace pf::ui {
class View;
}

// The selected object's editor, as the object and as its editing side;
// none while no picture, equation or text box is selected.
VXGraphicObjectEditor* VXCurrentGraphicObjectEditor(VXMultipartEditor& editor, pf::Object** editorObject);

// Whether a point of the view lies on a handle of the object the editor
// edits.
bool VXPointIsOnObjectHandle(const pf::ui::View& view, pf::Point point, VXGraphicObjectEditor* editor);

// True when the press was on a handle and was followed to the release.
// A release before any move or hold sets `mouseWentUp` and answers false,
// so that the press goes on as a click. A floating element snaps to the
// guides of its page, which the view shows while the button is down.
bool VXHandleGraphicObjectHandlePress(VXTextDocumentView& view, const pf::ui::MouseEvent& press,
                                      VXMultipartEditor& editor, bool& mouseWentUp);

// A press on a handle of the table selected as an object (the trailing
// side, the bottom, the trailing bottom corner of one of its laid-out
// sections): a table object tracker follows it at once, and the table takes
// the new size when the button goes up, one undo step. False when no table
// is selected as an object or the press is off its handles.
bool VXHandleTableObjectHandlePress(pf::ui::View& view, const pf::ui::MouseEvent& press, VXMultipartEditor& editor,
                                    VXRenderingAccessor* renderingAccessor);
