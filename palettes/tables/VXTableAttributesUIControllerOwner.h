#pragma once
// Where the table attributes controls read and write: the table palette
// (over the front table editor), and any other view that edits a table or
// a table style's template the same way. Every call names the asking
// controller last, so that one owner may serve several.

#include "foundation/records/VXGridRecords.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <functional>
#include <vector>

class VXCellBorder;
class VXStyleEnvironment;
class VXTableAttributesUIController;

class VXTableAttributesUIControllerOwner {
public:
    using BorderModification = std::function<pf::Ref<VXCellBorder>(const VXCellBorder*)>;

    virtual ~VXTableAttributesUIControllerOwner() = default;
    virtual bool uiEnabledForUIControllr(VXTableAttributesUIController* controller) = 0;
    // Width in columns, height in rows.
    virtual VXGridSize tableGridSizeForUIController(VXTableAttributesUIController* controller) = 0;
    virtual void setTableGridSizeForUIController(VXGridSize size, VXTableAttributesUIController* controller) = 0;
    // (0, 0) with nothing selected in a table, (-1, -1) for the whole table.
    virtual VXGridSize tableSelectionGridSizeForUIController(VXTableAttributesUIController* controller) = 0;
    // An absolute or relative measure (VXAbsorelativeFloat); none without a table.
    virtual pf::Ref<pf::Object> tableSelectionPointWidthForUIController(VXTableAttributesUIController* controller) = 0;
    virtual void setTableSelectionPointWidthForUIController(const pf::Object* width,
                                                            VXTableAttributesUIController* controller) = 0;
    virtual double relativeTablePositionForUIController(VXTableAttributesUIController* controller) = 0;
    virtual void setRelativeTablePositionForUIController(double position, VXTableAttributesUIController* controller) = 0;
    virtual pf::Ref<pf::Dictionary> tableConfigurationAttributesForUIController(VXTableAttributesUIController* controller) = 0;
    virtual void addTableConfigurationAttributesForUIController(const pf::Dictionary* attributes,
                                                                VXTableAttributesUIController* controller) = 0;
    virtual pf::Ref<pf::Dictionary> tableStylingAttributesForUIController(VXTableAttributesUIController* controller) = 0;
    virtual void addTableStylingAttributesForUIController(const pf::Dictionary* attributes,
                                                          VXTableAttributesUIController* controller) = 0;
    // Each cell key with the distinct values of the selected cells.
    virtual pf::Ref<pf::Dictionary> multicellAttributesForUIController(VXTableAttributesUIController* controller) = 0;
    // One value per key, for every selected cell.
    virtual void addMulticellellAttributesForUIController(const pf::Dictionary* attributes,
                                                          VXTableAttributesUIController* controller) = 0;
    // The borders of the lines the owner has chosen.
    virtual std::vector<pf::Ref<VXCellBorder>> cellBordersForUIController(VXTableAttributesUIController* controller) = 0;
    virtual void applyTableBordersForUIController(const BorderModification& modification,
                                                  VXTableAttributesUIController* controller) = 0;
    // The styles the cell texts' character and paragraph attributes name.
    virtual VXStyleEnvironment* styleEnvironmentForUIController(VXTableAttributesUIController* controller) = 0;
    // The character attributes of the selected cells' texts; setting gives
    // them to those texts.
    virtual pf::Ref<pf::Dictionary> tableCellCharacterAttributesForUIController(
        VXTableAttributesUIController* controller) = 0;
    virtual void setTableCellCharacterAttributesForUIController(const pf::Dictionary* attributes,
                                                                VXTableAttributesUIController* controller) = 0;
    // The same for their paragraph attributes.
    virtual pf::Ref<pf::Dictionary> tableCellParagraphAttributesForUIController(
        VXTableAttributesUIController* controller) = 0;
    virtual void setTableCellParagraphAttributesForUIController(const pf::Dictionary* attributes,
                                                                VXTableAttributesUIController* controller) = 0;
};
