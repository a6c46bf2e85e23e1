#pragma once
// What a table tracker asks of the view that shows the table: the cell under
// a point, and the switch between a cell's text editor and the table editor.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>

class VXCellSpec;
class VXTableTracker;

class VXTableTrackerOwner {
public:
    virtual ~VXTableTrackerOwner() = default;
    // The cell under the point (window coordinates), or the one of the table
    // nearest to it; none where no cell of the table can be found.
    virtual pf::Ref<VXCellSpec> findTableCellAtWindowPointExtraDataTableRange(pf::Point windowPoint,
                                                                              pf::Object* extraData,
                                                                              pf::Range tableRange) = 0;
    // True puts a caret into the cell (its text is edited again); false
    // selects the table in cell mode.
    virtual void tableTrackerSwitchToCellEditorTableOffsetCellIndexExtraData(VXTableTracker* tracker,
                                                                             bool cellEditor, uint64_t tableOffset,
                                                                             uint64_t cellIndex,
                                                                             pf::Object* extraData) = 0;
};
