#pragma once
// A press on the edge of a text box whose text is being typed in: the box's
// frame, one point either side of its outline, belongs to the box as an
// object, not to its text.

#include "pf/Geometry.h"

namespace pf::ui {
class View;
}
class VXTextEditor;

// True when the point of the view lies within a point of the edge of the
// frame that shows the start of the editor's text.
bool VXCheckTextBoxEdgeClick(const pf::ui::View& view, pf::Point point, VXTextEditor* textBoxEditor);
