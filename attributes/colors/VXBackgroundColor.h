#pragma once
// A background: a colour and whether it is painted at all. When it is not
// drawn the colour is kept, so turning the background on again restores it.
// Immutable.

#include "attributes/colors/VXColor.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXBackgroundColor : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    VXBackgroundColor(pf::Ref<VXColor> color, bool isDrawn);

    static pf::Ref<VXBackgroundColor> initWithColorIsDrawn(const pf::Ref<VXColor>& color, bool isDrawn);
    // A drawn background of the colour.
    static pf::Ref<VXBackgroundColor> backgroundColorWithColor(const pf::Ref<VXColor>& color);
    // White, not drawn.
    static pf::Ref<VXBackgroundColor> clearColor();

    VXColor* color() const { return color_.get(); }
    bool isDrawn() const { return isDrawn_; }
    // The receiver when the flag is already that.
    pf::Ref<VXBackgroundColor> backgroundColorWithIsDrawn(bool isDrawn) const;

    // The colour's description when drawn, else "none".
    QString stringDescription() const;

    bool isEqualToBackgroundColor(const VXBackgroundColor* other) const;
    bool isEqual(const pf::Object* other) const override;   // exactly this class
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override;
    const char* className() const override { return "VXBackgroundColor"; }
    QString description() const override;

    // The colour as the child "value" (none without a colour), the flag as
    // the child "opaque".
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // A new builder that reads an element of this class.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Older archives: a platform colour, then the drawn flag ("c").
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

private:
    pf::Ref<VXColor> color_;
    bool isDrawn_;
};
