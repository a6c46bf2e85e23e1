#pragma once
// What the stroke controls show and hand on: the stroke types, widths and
// colours of a selection. An empty list leaves that part as it is when the
// value is applied, so a change of one part is a value with only that part.
// Immutable.

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXCellBorder.h"

#include "pf/Object.h"

#include <vector>

class VXStrokeAttributes : public pf::Object {
public:
    VXStrokeAttributes(std::vector<pf::Ref<VXStrokeType>> types, std::vector<double> widths,
                       std::vector<pf::Ref<VXColor>> colors);

    static pf::Ref<VXStrokeAttributes> strokeAttributesWithTypesWidthsColors(std::vector<pf::Ref<VXStrokeType>> types,
                                                                             std::vector<double> widths,
                                                                             std::vector<pf::Ref<VXColor>> colors);
    static pf::Ref<VXStrokeAttributes> strokeAttributesWithTypeWidthColor(VXStrokeType* type, double width, VXColor* color);
    static pf::Ref<VXStrokeAttributes> strokeAttributesWithType(VXStrokeType* type);
    static pf::Ref<VXStrokeAttributes> strokeAttributesWithColor(VXColor* color);
    static pf::Ref<VXStrokeAttributes> strokeAttributesWithAbsoluteWidth(double width);

    // What a selection of table cell borders shows: each type once, and the
    // widths and colours of the visible ones, each once. None for no border.
    static pf::Ref<VXStrokeAttributes> strokeAttributesWithCellBorderArray(const std::vector<pf::Ref<VXCellBorder>>& borders);

    const std::vector<pf::Ref<VXStrokeType>>& types() const { return types_; }
    const std::vector<double>& widths() const { return widths_; }
    const std::vector<pf::Ref<VXColor>>& colors() const { return colors_; }
    // A selection of more than one type, width or colour.
    bool isMultiple() const;
    bool isEqual(const VXStrokeAttributes* other) const;
    bool isEqualToStrokeAttributes(const VXStrokeAttributes* other) const { return isEqual(other); }
    bool isEqual(const pf::Object* other) const override { return isEqual(dynamic_cast<const VXStrokeAttributes*>(other)); }
    QString description() const override;

private:
    std::vector<pf::Ref<VXStrokeType>> types_;
    std::vector<double> widths_;
    std::vector<pf::Ref<VXColor>> colors_;
};
