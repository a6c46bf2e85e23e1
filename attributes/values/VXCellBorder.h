#pragma once
// One border of a table cell: a line type (a VXStrokeType value), a width in
// points and a colour. Immutable.

#include "attributes/colors/VXColor.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXCellBorder : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    VXCellBorder(int32_t type, double width, pf::Ref<VXColor> color)
        : type_(type), width_(width), color_(std::move(color)) {}
    static pf::Ref<VXCellBorder> initWithBorderTypeWidthColor(int32_t type, double width, const pf::Ref<VXColor>& color)
    {
        return pf::make<VXCellBorder>(type, width, color);
    }
    static pf::Ref<VXCellBorder> cellBorderWithBorderTypeWidthColor(int32_t type, double width,
                                                                    const pf::Ref<VXColor>& color)
    {
        return initWithBorderTypeWidthColor(type, width, color);
    }
    // A solid black line one point wide.
    static pf::Ref<VXCellBorder> cellBorder();
    // No line (one point wide, black, should it be turned on).
    static pf::Ref<VXCellBorder> none();

    int32_t type() const { return type_; }
    double width() const { return width_; }
    // None only for a border read from an archive without a colour.
    VXColor* color() const { return color_.get(); }

    // Each answers the receiver when the field already has the value.
    pf::Ref<VXCellBorder> borderWithNewType(int32_t type) const;
    pf::Ref<VXCellBorder> borderWithNewWidth(double width) const;
    pf::Ref<VXCellBorder> borderWithNewColor(const pf::Ref<VXColor>& color) const;

    // How far the line reaches beyond the cell edge: half its width, 0 when
    // there is no line.
    double bleed() const { return type_ != 0 ? width_ / 2 : 0; }
    // The same for layout's computations, which keep half a point for a cell
    // without a line.
    double calculateBleed() const { return type_ != 0 ? width_ / 2 : 0.5; }

    bool isEqualToCellBorder(const VXCellBorder* other) const;
    bool isEqual(const pf::Object* other) const override;   // exactly this class
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    const char* className() const override { return "VXCellBorder"; }
    QString description() const override;

    // The children "type" (a stroke type), "line-width" and "line-color".
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // A new builder that reads an element of this class.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Older archives: the type ("i"), the width ("f"), then a platform colour.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

private:
    int32_t type_;
    double width_;
    pf::Ref<VXColor> color_;
};
