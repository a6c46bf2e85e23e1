#pragma once
// A press on a line of a table's grid in the paged view: held or dragged, an
// edge tracker follows it and the line's new place is written into the
// table once the button goes up, as one undoable change; a quick click
// selects the table as an object when the selection lies outside it.

#include "text/locations/VXDocumentTextRange.h"

#include "pf/ui/Events.h"

#include <cstdint>

class VXMultipartEditor;
class VXRenderingAccessor;
class VXTableTextHost;
class VXTarsinDocumentModel;
class VXTextDocumentView;
class VXTextFrameAccessorProvider;
struct VXTableHitTestResult;

namespace pf::ui {
class View;
}

// Where a table location's laid-out row group is hit by a point of the
// view: an all-zero result where the table is not laid out.
VXTableHitTestResult VXHitTestTableAtViewPoint(const pf::ui::View& view, pf::Point point,
                                               const VXDocumentTextRange* location,
                                               VXRenderingAccessor* renderingAccessor, bool constrain);
// The same among the frames of a provider (the frames the table is laid in).
VXTableHitTestResult VXHitTestTableAtViewPointInFrames(const pf::ui::View& view, pf::Point point,
                                                       const VXDocumentTextRange* location,
                                                       VXTextFrameAccessorProvider* provider, bool constrain);

// `location` is the page's answer for the press: the table's placeholder
// made inline as a table. `editorModifierFlags` are the text editor's bits
// (Shift, Option) of the keys held. True when the press was taken. While
// the line is dragged the view's value box shows its size beside it.
bool VXHandleTableEdgeClick(VXTextDocumentView& view, const pf::ui::MouseEvent& press, const VXDocumentTextRange* location,
                            VXMultipartEditor& editor, VXTarsinDocumentModel& model,
                            VXRenderingAccessor* renderingAccessor, uint32_t editorModifierFlags);

// A line of a table's grid as a double click on it finds it: its index in
// the whole table, the size it stands for now (the row above it, the column
// before it, or the leading space for the first column line) and the width
// the table may take. `valid` is false off the table's lines.
struct VXTableEdgeValue {
    bool valid = false;
    bool horizontal = false; // a row line
    uint64_t index = 0;
    double value = 0;
    double maxTableWidth = 0;
    pf::Ref<VXDocumentTextRange> table;
    // Where a value box for the line stands, in the view: on the line, level
    // with the point (at its x on a row line, at its y on a column line).
    pf::Point boxPosition{};
};
VXTableEdgeValue VXTableEdgeValueAtViewPoint(const pf::ui::View& view, pf::Point point,
                                             const VXDocumentTextRange* location, VXTarsinDocumentModel& model,
                                             VXRenderingAccessor* renderingAccessor);
// The same for the table of `table` (its whole run of row groups) among the
// frames of a provider.
VXTableEdgeValue VXTableEdgeValueAtViewPointInFrames(const pf::ui::View& view, pf::Point point,
                                                     const VXDocumentTextRange* location,
                                                     pf::Ref<VXDocumentTextRange> table,
                                                     VXTextFrameAccessorProvider* provider);
// The resize mode of the keys held (the text editor's modifier bits): Shift
// moves only the line, Option spreads the change over every row or column;
// else a row line moves alone and a column line takes its neighbour's width.
int32_t VXTableEdgeResizeMode(uint32_t editorModifierFlags, bool rowEdge);

// Gives the grid line `index` of the table the value (a row height, a column
// width or, for column line 0, the leading space) in the resize mode, no
// wider than the frame allows, in one undoable change. False, with the
// document untouched, when the range is no longer a whole table or the
// value is not a number.
bool VXResizeTableDimension(VXTarsinDocumentModel& model, const VXDocumentTextRange* tableRange, double value,
                            bool horizontal, uint64_t index, int32_t resizeMode, double maxTableWidth);
// The same in a text of the host's own.
bool VXResizeTableDimension(VXTableTextHost& host, const VXDocumentTextRange* tableRange, double value,
                            bool horizontal, uint64_t index, int32_t resizeMode, double maxTableWidth);
