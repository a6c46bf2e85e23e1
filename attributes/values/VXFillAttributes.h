#pragma once
// What the fill controls show and hand on: a fill type ("none" or "solid")
// and a colour. Either part may be the shared null object, standing for a
// selection whose fills differ there (the any value). Immutable: every
// change makes a new value.

#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"

#include "pf/Object.h"

class VXFillAttributes : public pf::Object {
public:
    // The type is a VXFillType or the null object; the colour a VXColor, the
    // null object or none.
    VXFillAttributes(pf::Ref<pf::Object> type, pf::Ref<pf::Object> color);

    static pf::Ref<VXFillAttributes> fillAttributesWithTypeColor(pf::Object* type, pf::Object* color);
    // Solid black.
    static pf::Ref<VXFillAttributes> fillAttributes();
    // Solid when the background is drawn, none when not; its colour.
    static pf::Ref<VXFillAttributes> fillAttributesWithBackgroundColor(const VXBackgroundColor* background);

    pf::Object* type() const { return type_.get(); }
    pf::Object* color() const { return color_.get(); }
    // The parts as values: none for the any value (and for no colour).
    VXFillType* fillType() const;
    VXColor* fillColor() const;
    bool anyIsAny() const;

    // Drawn exactly when the type is "solid". None for an any type, which
    // stands for no one background.
    pf::Ref<VXBackgroundColor> asBackgroundColor() const;
    pf::Ref<VXFillAttributes> fillAttributesBySettingType(pf::Object* type) const;
    pf::Ref<VXFillAttributes> fillAttributesBySettingColor(pf::Object* color) const;

    // The same type instance, and the same colour object or an equal colour.
    bool isEqualToFillAttributes(const VXFillAttributes* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    QString description() const override;
    const char* className() const override { return "VXFillAttributes"; }

private:
    pf::Ref<pf::Object> type_;
    pf::Ref<pf::Object> color_;
};
