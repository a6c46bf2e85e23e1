#pragma once
// What the table palette asks of its front client, and the registry through
// which an editor becomes that client. The editors of a table answer it:
// the cell editor for its one cell, the table editor for its cell selection
// or the whole table.

#include "foundation/records/VXGridRecords.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

class VXCellBorder;
class VXStyleEnvironment;

// The table palette and the table style palette follow the focused editor
// of a table: it registers as their front client when it is focused, has
// them read it again after each change and resigns when it stops working.
// What they read of a client is its table operations.
class VXTableUIClient {
public:
    virtual ~VXTableUIClient() = default;
    // Width in columns, height in rows.
    virtual VXGridSize tableGridSize() = 0;
    virtual void setTableGridSize(VXGridSize size) = 0;
    // The selected columns and rows: (0, 0) with nothing selected in a
    // table, (-1, -1) when the table is selected as a whole.
    virtual VXGridSize tableSelectionGridSize() = 0;
    // The width of the selected columns in points.
    virtual double tableSelectionPointWidth() = 0;
    // With `relative` a percentage of the selected columns' width.
    virtual void setTableSelectionPointWidth(double value, bool relative) = 0;
    // 0 the leading side, 100 the trailing one.
    virtual double relativeTablePosition() = 0;
    virtual void setRelativeTablePosition(double position) = 0;
    // Direction, header, footer, leading and trailing counts, repeating mode.
    virtual pf::Ref<pf::Dictionary> tableConfigurationAttributes() = 0;
    virtual void addTableConfigurationAttributes(const pf::Dictionary* attributes) = 0;
    // The row colour alternation.
    virtual pf::Ref<pf::Dictionary> tableStylingAttributes() = 0;
    virtual void addTableStylingAttributes(const pf::Dictionary* attributes) = 0;
    virtual bool canPerformTableCommand(int32_t command) = 0;
    virtual void performTableCommand(int32_t command) = 0;
    // Whether the selection has inner lines each way.
    virtual void hasEdgesVerticalHorizontal(bool* vertical, bool* horizontal) = 0;
    // The distinct borders of the selection's lines in the set (the bits of
    // the table edge selector).
    virtual std::vector<pf::Ref<VXCellBorder>> cellBordersInBorderSet(uint64_t set) = 0;
    virtual void applyCellBordersOnBordersInSet(
        const std::function<pf::Ref<VXCellBorder>(const VXCellBorder*)>& modification, uint64_t set) = 0;
    // Each cell attribute key with the distinct values the selected cells
    // have for it; adding gives every selected cell the one value.
    virtual pf::Ref<pf::Dictionary> multicellAttributes() = 0;
    virtual void addMulticellAttributes(const pf::Dictionary* attributes) = 0;
    // Where the cell texts' styles come from; none without a document.
    virtual VXStyleEnvironment* styleEnvironment() = 0;
    // The character attributes at the start of the first selected cell's
    // text; setting gives each to the whole text of every selected cell, in
    // one undo step.
    virtual pf::Ref<pf::Dictionary> cellCharacterAttributes() = 0;
    virtual void setCellCharacterAttributes(const pf::Dictionary* attributes) = 0;
    // The same for the paragraph attributes of the cell texts.
    virtual pf::Ref<pf::Dictionary> cellParagraphAttributes() = 0;
    virtual void setCellParagraphAttributes(const pf::Dictionary* attributes) = 0;
};

class VXTableUI {
public:
    virtual ~VXTableUI() = default;
    // None leaves the palette without a table client.
    virtual void registerFrontTableUIClient(VXTableUIClient* client) = 0;
    virtual void resignFrontTableUIClient(VXTableUIClient* client) = 0;
    virtual void adjustForTableUIClient(VXTableUIClient* client) = 0;
};
