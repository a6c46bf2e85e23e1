#pragma once
// A stroke of text (its outline or a line through or under it) whose weight
// may be a share of the font size: a type, a weight and a colour, each of
// which may be the shared null object of a selection that mixes several.
// Immutable: the setters answer a changed copy.

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXAbsorelativeFloat.h"

#include "pf/Object.h"

class VXStrokeAttributesRelative : public pf::Object {
public:
    VXStrokeAttributesRelative(pf::Ref<pf::Object> type, pf::Ref<pf::Object> weight, pf::Ref<pf::Object> color)
        : type_(std::move(type)), weight_(std::move(weight)), color_(std::move(color))
    {
    }
    static pf::Ref<VXStrokeAttributesRelative> strokeAttributesWithTypeWeightColor(pf::Object* type, pf::Object* weight,
                                                                                   pf::Object* color);
    // Solid, 100 percent of the font size, black.
    static pf::Ref<VXStrokeAttributesRelative> strokeAttributes();

    // A VXStrokeType, a VXAbsorelativeFloat and a VXColor, or the null object.
    pf::Object* type() const { return type_.get(); }
    pf::Object* weight() const { return weight_.get(); }
    pf::Object* color() const { return color_.get(); }
    // The type as a stroke type; none for the null object.
    VXStrokeType* strokeType() const { return dynamic_cast<VXStrokeType*>(type_.get()); }
    bool typeIsNone() const { return strokeType() && strokeType()->value() == 0; }

    pf::Ref<VXStrokeAttributesRelative> strokeAttributesBySettingType(pf::Object* type) const;
    pf::Ref<VXStrokeAttributesRelative> strokeAttributesBySettingWeight(pf::Object* weight) const;
    pf::Ref<VXStrokeAttributesRelative> strokeAttributesBySettingColor(pf::Object* color) const;
    // Some part is the null object.
    bool anyIsAny() const;
    bool isEqualToStrokeAttributes(const VXStrokeAttributesRelative* other) const;
    bool isEqual(const pf::Object* other) const override;
    const char* className() const override { return "VXStrokeAttributesRelative"; }

private:
    pf::Ref<pf::Object> type_;
    pf::Ref<pf::Object> weight_;
    pf::Ref<pf::Object> color_;
};
