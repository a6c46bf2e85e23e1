#pragma once
// A press on a line of a table's grid in the paged view: held or dragged, an
// edge tracker follows it and the line's new place is written into the
// table once the button goes up, as one undoable change; a quick click
// selects the table as an object when the selection lies outside it.

#include "model/text/locations/VXDocumentTextRange.h"

#include "pf/ui/Events.h"

#include <cstdint>

class VXMultipartEditor;
class VXRenderingAccessor;
class VXTarsinDocumentModel;
struct VXTableHitTestResult;

namespace pf::ui {
class View;
}

// Where a table location's laid-out row group is hit by a point of the
// view: an all-zero result where the table is not laid out.
VXTableHitTestResult VXHitTestTableAtViewPoint(const pf::ui::View& view, pf::Point point,
                                               const VXDocumentTextRange* location,
                                               VXRenderingAccessor* renderingAccessor, bool constrain);

// `location` is the page's answer for the press: the table's placeholder
// made inline as a table. `editorModifierFlags` are the text editor's bits
// (Shift, Option) of the keys held. True when the press was taken.
bool VXHandleTableEdgeClick(pf::ui::View& view, const pf::ui::MouseEvent& press, const VXDocumentTextRange* location,
                            VXMultipartEditor& editor, VXTarsinDocumentModel& model,
                            VXRenderingAccessor* renderingAccessor, uint32_t editorModifierFlags);

// Gives the grid line `index` of the table the value (a row height, a column
// width or, for column line 0, the leading space) in the resize mode, no
// wider than the frame allows, in one undoable change. False, with the
// document untouched, when the range is no longer a whole table or the
// value is not a number.
bool VXResizeTableDimension(VXTarsinDocumentModel& model, const VXDocumentTextRange* tableRange, double value,
                            bool horizontal, uint64_t index, int32_t resizeMode, double maxTableWidth);
