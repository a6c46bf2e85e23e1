/*
 * Writes a toolkit colour as a document colour, refuses by exception to read one back, and
 * implements the colour that carries its own space and components. A colour without a space is
 * allowed: its model is Unknown, and it has no component-based form and converts to nothing.
 */
#include "attributes/colors/VXPlatformColor.h"

#include "attributes/colors/VXColor.h"
#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <stdexcept>

void VXPlatformColor::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    VXColor::colorWithPlatformColor(this)->encodeWithVXXMLCoder(encoder);
}

pf::Ref<VXXMLObjectBuilding> VXPlatformColor::xmlBuilder()
{
    throw std::logic_error("NSColor: tried to access xml builder");
}

pf::Ref<pf::Object> VXPlatformColor::initWithVXXMLCoderAttributes(VXXMLDecoder*, pf::Dictionary*)
{
    throw std::logic_error("NSColor: tried init with coder");
}

// Without a space the components pointer is not read. With one it must hold the space's colour
// components plus alpha.
VXComponentPlatformColor::VXComponentPlatformColor(const VXColorSpace* space, const double* components)
{
    color_.space = space;
    if (space) {
        const int n = space->colorComponentCount() + 1;
        for (int i = 0; i < n; ++i)
            color_.components[i] = components[i];
    }
}

pf::Ref<VXComponentPlatformColor> VXComponentPlatformColor::withSpaceComponents(const VXColorSpace* space,
                                                                                const double* components)
{
    return pf::make<VXComponentPlatformColor>(space, components);
}

VXPlatformColor::Model VXComponentPlatformColor::colorSpaceModel() const
{
    if (!color_.space)
        return Model::Unknown;
    switch (color_.space->model()) {
    case VXColorSpace::Model::Gray: return Model::Gray;
    case VXColorSpace::Model::RGB: return Model::RGB;
    case VXColorSpace::Model::CMYK: return Model::CMYK;
    }
    return Model::Unknown;
}

pf::Ref<VXPlatformColor> VXComponentPlatformColor::componentBasedColor() const
{
    // Hands out this same object, not a copy, so the const has to be cast away for the counted
    // reference.
    return color_.space ? pf::Ref<VXPlatformColor>(const_cast<VXComponentPlatformColor*>(this)) : nullptr;
}

bool VXComponentPlatformColor::getComponentsInSpace(const VXColorSpace* space, double* components) const
{
    if (!color_.space || !space)
        return false;
    // Spaces are matched by address. Equal spaces copy the stored doubles exactly; anything else
    // is converted by space name.
    if (space == color_.space) {
        for (int i = 0; i <= space->colorComponentCount(); ++i)
            components[i] = color_.components[i];
        return true;
    }
    ConvertColorComponents(color_.components, color_.space->name(), space->name(), components);
    return true;
}

bool VXComponentPlatformColor::isEqual(const pf::Object* other) const
{
    auto o = dynamic_cast<const VXComponentPlatformColor*>(other);
    if (!o || o->color_.space != color_.space)
        return false;
    // Compares all five slots exactly, including those beyond what the space uses.
    for (int i = 0; i < 5; ++i) {
        if (o->color_.components[i] != color_.components[i])
            return false;
    }
    return true;
}

size_t VXComponentPlatformColor::hash() const
{
    // Takes in the same fields as isEqual, so the two must change together. The space's address is
    // part of the hash, which therefore differs between runs and must not be stored.
    size_t h = std::hash<const void*>()(color_.space);
    for (double c : color_.components)
        h = pf::hashCombine(h, VXHashOfDouble(c));
    return h;
}

QString VXComponentPlatformColor::description() const
{
    QString text = color_.space ? color_.space->name() : QStringLiteral("(no space)");
    // The bound includes the slot after the colour components, which is alpha.
    for (int i = 0; color_.space && i <= color_.space->colorComponentCount(); ++i)
        text += QLatin1Char(' ') + QString::number(color_.components[i]);
    return text;
}
