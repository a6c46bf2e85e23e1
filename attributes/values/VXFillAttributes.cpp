/*
 * Pairs a fill type with a colour and converts the pair to and from a background colour, where
 * type value 1 means drawn and 0 not drawn. The factories and both setters go through
 * fillAttributesWithTypeColor, so a change builds a new pair that takes over the untouched part.
 * Readers get the raw objects or, through fillType and fillColor, typed pointers that are null
 * when a part has no real value.
 */
#include "attributes/values/VXFillAttributes.h"

#include "pf/Null.h"

#include <functional>

VXFillAttributes::VXFillAttributes(pf::Ref<pf::Object> type, pf::Ref<pf::Object> color)
    : type_(std::move(type)), color_(std::move(color))
{
}

pf::Ref<VXFillAttributes> VXFillAttributes::fillAttributesWithTypeColor(pf::Object* type, pf::Object* color)
{
    return pf::make<VXFillAttributes>(pf::Ref<pf::Object>(type), pf::Ref<pf::Object>(color));
}

pf::Ref<VXFillAttributes> VXFillAttributes::fillAttributes()
{
    return fillAttributesWithTypeColor(VXFillType::fillTypeWithValue(1), VXColor::blackColor());
}

pf::Ref<VXFillAttributes> VXFillAttributes::fillAttributesWithBackgroundColor(const VXBackgroundColor* background)
{
    // A null background gives type 0 with no colour. An undrawn one also gives type 0 but keeps
    // its colour, so asBackgroundColor can hand the colour back.
    const bool drawn = background && background->isDrawn();
    return fillAttributesWithTypeColor(VXFillType::fillTypeWithValue(drawn ? 1 : 0),
                                       background ? background->color() : nullptr);
}

VXFillType* VXFillAttributes::fillType() const { return dynamic_cast<VXFillType*>(type_.get()); }

VXColor* VXFillAttributes::fillColor() const { return dynamic_cast<VXColor*>(color_.get()); }

bool VXFillAttributes::anyIsAny() const { return pf::isNull(type_.get()) || pf::isNull(color_.get()); }

pf::Ref<VXBackgroundColor> VXFillAttributes::asBackgroundColor() const
{
    const VXFillType* type = fillType();
    if (!type)
        return nullptr;
    // An any colour does not stop the conversion: fillColor returns null for it, and the
    // background is made with a null colour.
    return VXBackgroundColor::initWithColorIsDrawn(pf::Ref<VXColor>(fillColor()), type->value() == 1);
}

pf::Ref<VXFillAttributes> VXFillAttributes::fillAttributesBySettingType(pf::Object* type) const
{
    return fillAttributesWithTypeColor(type, color_.get());
}

pf::Ref<VXFillAttributes> VXFillAttributes::fillAttributesBySettingColor(pf::Object* color) const
{
    return fillAttributesWithTypeColor(type_.get(), color);
}

bool VXFillAttributes::isEqualToFillAttributes(const VXFillAttributes* other) const
{
    if (!other || type_.get() != other->type_.get())
        return false;
    if (color_.get() == other->color_.get())
        return true;
    // Reached only when the colour objects differ. If this side holds the null object or nothing,
    // mine is null and the values are unequal; otherwise VXColor compares by value.
    const VXColor* mine = fillColor();
    return mine && mine->isEqual(other->fillColor());
}

bool VXFillAttributes::isEqual(const pf::Object* other) const
{
    if (other == this)
        return true;
    const auto* fill = dynamic_cast<const VXFillAttributes*>(other);
    return fill && isEqualToFillAttributes(fill);
}

size_t VXFillAttributes::hash() const
{
    // Equal colours may be different objects: only the type's identity and
    // the colour's own hash are shared by equal values.
    const size_t typeHash = std::hash<const void*>()(type_.get());
    const VXColor* color = fillColor();
    return typeHash ^ (color ? color->hash() : std::hash<const void*>()(color_.get()));
}

QString VXFillAttributes::description() const
{
    const auto part = [](const pf::Object* object) {
        return object ? object->description() : QStringLiteral("none");
    };
    return QStringLiteral("fill %1, %2").arg(part(type_.get()), part(color_.get()));
}
