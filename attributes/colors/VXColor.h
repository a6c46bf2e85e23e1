#pragma once
// The colour value that documents, styles and user libraries store: a
// colour-space type and its components as doubles. Immutable.
//
// In archives a colour is the attributes of the element its owner opens: the
// model and components ("model-type", "c1"…"c5"), and beside them the same
// colour in a calibrated space ("type" with "white"/"red"…"alpha") for
// readers of older versions. On the pasteboard it travels under its own type
// as the same dictionary, with its description as plain text.

#include "attributes/colors/VXColorSpace.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/colors/VXFColor.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>
#include <QStringList>

class VXPlatformColor;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXColor : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    VXColor(VXColorSpaceType type, const double* components);

    // Making.
    static pf::Ref<VXColor> initWithColorSpaceTypeComponents(VXColorSpaceType type, const double* components);
    static pf::Ref<VXColor> create();   // gray 0.5, opaque
    static pf::Ref<VXColor> initWithGenericGrayGamma22(double gray);
    static pf::Ref<VXColor> colorWithWhite(double gray) { return initWithGenericGrayGamma22(gray); }
    static pf::Ref<VXColor> initWithSRGBRedGreenBlueAlpha(double red, double green, double blue, double alpha);
    static pf::Ref<VXColor> colorWithRedGreenBlueAlpha(double red, double green, double blue, double alpha)
    {
        return initWithSRGBRedGreenBlueAlpha(red, green, blue, alpha);
    }
    static pf::Ref<VXColor> initWithDictionaryRepresentation(const pf::Dictionary* dictionary);
    static pf::Ref<VXColor> colorWithDictionaryRepresentation(const pf::Dictionary* dictionary)
    {
        return initWithDictionaryRepresentation(dictionary);
    }
    static pf::Ref<VXColor> initWithPlatformColor(const VXPlatformColor* color);
    static pf::Ref<VXColor> colorWithPlatformColor(const VXPlatformColor* color) { return initWithPlatformColor(color); }
    static pf::Ref<VXColor> colorWithFColor(VXFColor color);
    // Six characters RRGGBB, opaque sRGB; black for any other length.
    static pf::Ref<VXColor> colorWithHexColorString(const QString& hex);
    // The receiver when it already is of that type.
    pf::Ref<VXColor> colorByConvertingToColorSpaceType(VXColorSpaceType type) const;

    // The shared named colours, each made once.
    static VXColor* blackColor();
    static VXColor* greyColor();
    static VXColor* whiteColor();
    static VXColor* clearColor();
    static VXColor* redColor();
    static VXColor* greenColor();
    static VXColor* blueColor();
    static VXColor* cyanColor();
    static VXColor* magentaColor();
    static VXColor* yellowColor();

    // Reading.
    VXColorSpaceType colorSpaceType() const { return colorSpaceType_; }
    const double* components() const { return components_; }
    int numberOfComponents() const { return VXColorSpaceTypeGetComponentCount(colorSpaceType_); }
    pf::Ref<VXPlatformColor> platformColor() const;
    VXFColor fColorForDarkModeForForeground(bool darkMode, bool forForeground) const;
    VXFColor fColor() const { return fColorForDarkModeForForeground(false, false); }
    // White within 1/1024 in each colour component; alpha is not considered.
    bool isWhite() const;

    enum ColorName { White = 0, Black = 1, Red = 2, Green = 3, Blue = 4, Grey = 5, Other = 6 };
    ColorName estimateColorName() const;
    // The colour in words for the interface.
    QString stringDescription() const;
    QString description() const override;

    // Comparing: same type and every component of the type equal, exactly.
    bool isEqualToColor(const VXColor* other) const;
    bool isEqual(const pf::Object* other) const override;   // any VXColor, subclasses included
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    const char* className() const override { return "VXColor"; }

    // The stored forms.
    pf::Ref<pf::Dictionary> dictionaryRepresentation() const;
    // The dictionary's entries as attributes of the owner's element.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // A new builder that reads an element of this class.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static QString colorSpaceTypeToString(VXColorSpaceType type);
    static VXColorSpaceType colorSpaceTypeFromString(const QString& text);
    static QString componentValueToString(double value);
    static double componentValueFromString(const QString& text);
    static QString componentIndexToTag(int index);
    // The space of the type; none for a value outside 0 to 2.
    static const VXColorSpace* colorSpaceForType(VXColorSpaceType type);

    // The pasteboard.
    static QString pasteboardUTI();
    QStringList writableTypesForPasteboard() const;
    // The dictionary for the colour type, the description for plain text,
    // none for any other type.
    pf::Ref<pf::Object> pasteboardPropertyListForType(const QString& type) const;
    static QStringList readableTypesForPasteboard();
    static pf::Ref<VXColor> initWithPasteboardPropertyListOfType(const pf::Object* propertyList, const QString& type);

private:
    // Each entry of the stored form in turn, as `put(key, value)`: the
    // dictionary and the element's attributes are made from the same walk.
    template <class Put>
    void forEachStoredEntry(Put&& put) const;

    VXColorSpaceType colorSpaceType_;
    double components_[5] = {0, 0, 0, 0, 0};
};
