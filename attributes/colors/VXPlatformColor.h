#pragma once
// The interface toolkit's colour, as the document values see it. Colour
// pickers, the pasteboard and importers hand colours over in this form; the
// interface layer wraps its own colour class in a subclass. Document colours
// (VXColor) convert to and from it.

#include "attributes/colors/VXColorSpace.h"
#include "attributes/colors/VXFColor.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXPlatformColor : public pf::Object, public VXXMLCoding {
public:
    // The kind of space the colour is defined in.
    enum class Model { Gray, RGB, CMYK, LAB, DeviceN, Indexed, Pattern, Unknown };

    virtual Model colorSpaceModel() const = 0;
    // The colour itself when it has components; for a pattern or catalogue
    // colour its component-based form, or none when it has none.
    virtual pf::Ref<VXPlatformColor> componentBasedColor() const = 0;
    // The colour's components (alpha last) in the given space; false when the
    // colour cannot be converted into it.
    virtual bool getComponentsInSpace(const VXColorSpace* space, double* components) const = 0;

    // A toolkit colour is never drawn from a document record: its record is
    // opaque black whatever the colour.
    VXFColor fColor() const { return VXFColorMakeGray(0, 1); }

    // Stored as the document colour it converts to; archives are read back
    // as document colours, never as toolkit colours.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // Both throw std::logic_error: readers use VXColor's builder.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
};

// A colour given by a space and its components. Document colours hand this
// out, and it stands in for the toolkit's colour where there is no toolkit.
class VXComponentPlatformColor : public VXPlatformColor {
public:
    VXComponentPlatformColor(const VXColorSpace* space, const double* components);
    static pf::Ref<VXComponentPlatformColor> withSpaceComponents(const VXColorSpace* space, const double* components);

    const VXColorSpace* space() const { return color_.space; }
    const double* components() const { return color_.components; }

    Model colorSpaceModel() const override;
    pf::Ref<VXPlatformColor> componentBasedColor() const override;
    bool getComponentsInSpace(const VXColorSpace* space, double* components) const override;

    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    QString description() const override;

private:
    VXSpaceColor color_;
};
