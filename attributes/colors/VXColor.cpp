/*
 * Holds a colour as a space type with that space's components, and carries it to and from
 * dictionaries, XML attributes, pasteboard lists and platform colours. The factories meet in
 * initWithColorSpaceTypeComponents(), which takes the numbers as they are, without clamping.
 * Storing goes through forEachStoredEntry(), which writes the colour twice: its own components,
 * then a calibrated copy under older keys. Reading prefers the first form and turns to the older
 * keys when "model-type" is absent. Comparison and hashing work on the exact stored numbers, space
 * included.
 */
#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXPlatformColor.h"

#include "attributes/interface/VXLocalization.h"
#include "foundation/logging/VXLog.h"
#include "attributes/interface/VXPasteboardTypes.h"
#include "foundation/strings/VXStringAdditions.h"
#include "foundation/codec/VXUnicodeConversion.h"
#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"
#include "pf/String.h"

#include <QtGlobal>

#include <charconv>
#include <cmath>

namespace {

const QString kModelTypeKey = QStringLiteral("model-type");
const QString kLegacyTypeKey = QStringLiteral("type");
const QString kCalibratedWhite = QStringLiteral("calibrated-white");
const QString kCalibratedBlack = QStringLiteral("calibrated-black");
const QString kCalibratedRGB = QStringLiteral("calibrated-rgb");

double legacyValue(const pf::Dictionary* dictionary, const char* key)
{
    return VXColor::componentValueFromString(pf::stringValue(dictionary->objectForKey(key)));
}

pf::Ref<VXColor> colorFromLegacyKeys(const pf::Dictionary* dictionary)
{
    const QString type = pf::stringValue(dictionary->objectForKey(kLegacyTypeKey));
    // Room for the largest space, CMYK with alpha; gray uses the first two slots and RGB the first
    // four.
    double converted[5] = {0, 0, 0, 0, 0};
    if (type == kCalibratedWhite || type == kCalibratedBlack) {
        double white = legacyValue(dictionary, "white");
        // The black variant stores its number under "white" too, but counts from the other end:
        // 0.2 becomes 0.8.
        if (type == kCalibratedBlack)
            white = 1 - white;
        const double source[2] = {white, legacyValue(dictionary, "alpha")};
        VXColorSpaceConvertComponentsFromCGColorSpaceWithName(source, VXColorSpaceNameGenericGray,
                                                              VXColorSpaceTypeGenericGrayGamma22, converted);
        return VXColor::initWithColorSpaceTypeComponents(VXColorSpaceTypeGenericGrayGamma22, converted);
    }
    if (type == kCalibratedRGB) {
        const double source[4] = {legacyValue(dictionary, "red"), legacyValue(dictionary, "green"),
                                  legacyValue(dictionary, "blue"), legacyValue(dictionary, "alpha")};
        VXColorSpaceConvertComponentsFromCGColorSpaceWithName(source, VXColorSpaceNameGenericRGB,
                                                              VXColorSpaceTypeSRGB, converted);
        return VXColor::initWithColorSpaceTypeComponents(VXColorSpaceTypeSRGB, converted);
    }
    // An unknown type is logged and read as opaque black, so the caller still gets a colour.
    VXLog_imp(1, "%s unknown or missing value for legacy type: %@", "-[VXColor initWithDictionaryRepresentation:]",
              type);
    const double black[2] = {0, 1};
    VXColorSpaceConvertComponentsFromCGColorSpaceWithName(black, VXColorSpaceNameGenericGray,
                                                          VXColorSpaceTypeGenericGrayGamma22, converted);
    return VXColor::initWithColorSpaceTypeComponents(VXColorSpaceTypeGenericGrayGamma22, converted);
}

// Components rounded to multiples of 1/1024, half away from zero.
long roundedTo1024(double v)
{
    // 0.9996 gives 1023.59 and rounds to 1024, so it passes for 1; 0.9995 gives 1023.49 and does
    // not.
    return std::lround(v * 1024);
}

// The list needs as many values as the space has components, alpha last, since its length is not
// checked. Its storage lasts for the call, and the constructor copies the values.
pf::Ref<VXColor> namedColor(VXColorSpaceType type, std::initializer_list<double> components)
{
    return VXColor::initWithColorSpaceTypeComponents(type, components.begin());
}

} // namespace

VXColor::VXColor(VXColorSpaceType type, const double* components) : colorSpaceType_(type)
{
    // The type decides how many values are read, so the array must hold at least that many: two
    // for gray, four for sRGB.
    const int n = VXColorSpaceTypeGetComponentCount(type);
    for (int i = 0; i < n; ++i)
        components_[i] = components[i];
}

pf::Ref<VXColor> VXColor::initWithColorSpaceTypeComponents(VXColorSpaceType type, const double* components)
{
    return pf::make<VXColor>(type, components);
}

pf::Ref<VXColor> VXColor::create()
{
    return initWithGenericGrayGamma22(0.5);
}

pf::Ref<VXColor> VXColor::initWithGenericGrayGamma22(double gray)
{
    const double components[2] = {gray, 1};
    return initWithColorSpaceTypeComponents(VXColorSpaceTypeGenericGrayGamma22, components);
}

pf::Ref<VXColor> VXColor::initWithSRGBRedGreenBlueAlpha(double red, double green, double blue, double alpha)
{
    const double components[4] = {red, green, blue, alpha};
    return initWithColorSpaceTypeComponents(VXColorSpaceTypeSRGB, components);
}

pf::Ref<VXColor> VXColor::initWithDictionaryRepresentation(const pf::Dictionary* dictionary)
{
    // A null dictionary is treated as an empty one and so takes the path of the older keys.
    static const pf::Ref<pf::Dictionary> empty = pf::Dictionary::create();
    if (!dictionary)
        dictionary = empty.get();
    const pf::Object* modelType = dictionary->objectForKey(kModelTypeKey);
    // The presence of "model-type" alone decides. The older entries stored beside it are then
    // ignored, which avoids a lossy trip through the calibrated space.
    if (!modelType)
        return colorFromLegacyKeys(dictionary);
    // An unknown name is read as gray, so c1 is then taken as the white value and c2 as alpha.
    const VXColorSpaceType type = colorSpaceTypeFromString(pf::stringValue(modelType));
    double components[5] = {0, 0, 0, 0, 0};
    const int n = VXColorSpaceTypeGetComponentCount(type);
    for (int i = 0; i < n; ++i)
        components[i] = componentValueFromString(pf::stringValue(dictionary->objectForKey(componentIndexToTag(i))));
    return initWithColorSpaceTypeComponents(type, components);
}

pf::Ref<VXColor> VXColor::initWithPlatformColor(const VXPlatformColor* color)
{
    // A null colour, or one that has no component form, is replaced by opaque mid-grey, the same
    // colour that create() gives.
    pf::Ref<VXPlatformColor> componentBased = color ? color->componentBasedColor() : nullptr;
    if (!componentBased) {
        const double gray[2] = {0.5, 1};
        componentBased = VXComponentPlatformColor::withSpaceComponents(
            VXColorSpace::withName(VXColorSpaceNameGenericGrayGamma22), gray);
    }
    // Gray and CMYK keep their model; every other model is converted to sRGB.
    VXColorSpaceType type = VXColorSpaceTypeSRGB;
    switch (componentBased->colorSpaceModel()) {
    case VXPlatformColor::Model::Gray: type = VXColorSpaceTypeGenericGrayGamma22; break;
    case VXPlatformColor::Model::CMYK: type = VXColorSpaceTypeGenericCMYK; break;
    default: break;
    }
    double components[5] = {0, 0, 0, 0, 0};
    if (!componentBased->getComponentsInSpace(colorSpaceForType(type), components)) {
        // After a failed conversion each slot is set to 0.5, alpha included, so the colour is half
        // transparent as well as middling.
        qWarning("%s", qPrintable(pf::stringWithFormat("failed to convert color: %@", color)));
        for (double& c : components)
            c = 0.5;
    }
    return initWithColorSpaceTypeComponents(type, components);
}

pf::Ref<VXColor> VXColor::colorWithFColor(VXFColor color)
{
    double components[5] = {0, 0, 0, 0, 0};
    VXFColorWriteComponents(color, components);
    return initWithColorSpaceTypeComponents(color.colorSpace, components);
}

pf::Ref<VXColor> VXColor::colorWithHexColorString(const QString& hex)
{
    // Six characters exactly: "fff" and "#ff0000" both give black.
    if (hex.size() != 6)
        return pf::Ref<VXColor>(blackColor());
    // Characters that are no hexadecimal digits are not refused; they count
    // as whatever the digit reader makes of them.
    auto channel = [&](int pair) {
        // Pair 1 reads characters 2 and 3. "80" gives 16 * 8 + 0 = 128, and 128 / 255 is about
        // 0.502. The division is done in float and then widened, so the result can differ in its
        // last digits from one computed in double, and isEqualToColor() would tell them apart.
        const int value = 16 * hexToInt(hex[2 * pair].unicode()) + hexToInt(hex[2 * pair + 1].unicode());
        return static_cast<double>(static_cast<float>(value) / 255.0f);
    };
    return initWithSRGBRedGreenBlueAlpha(channel(0), channel(1), channel(2), 1);
}

pf::Ref<VXColor> VXColor::colorByConvertingToColorSpaceType(VXColorSpaceType type) const
{
    // Returning the receiver keeps the components exact, where a conversion could shift them
    // slightly.
    if (type == colorSpaceType_)
        return pf::Ref<VXColor>(const_cast<VXColor*>(this));
    double converted[5] = {0, 0, 0, 0, 0};
    VXColorSpaceConvertComponentsToColorSpace(components_, colorSpaceType_, type, converted);
    return initWithColorSpaceTypeComponents(type, converted);
}

VXColor* VXColor::blackColor()
{
    // Made on the first call and then shared. The static holds a reference for the rest of the
    // run, so the bare pointer needs no release by the caller. The other named colours work the
    // same way.
    static const pf::Ref<VXColor> color = namedColor(VXColorSpaceTypeGenericGrayGamma22, {0, 1});
    return color.get();
}

VXColor* VXColor::greyColor()
{
    static const pf::Ref<VXColor> color = namedColor(VXColorSpaceTypeGenericGrayGamma22, {0.5, 1});
    return color.get();
}

VXColor* VXColor::whiteColor()
{
    static const pf::Ref<VXColor> color = namedColor(VXColorSpaceTypeGenericGrayGamma22, {1, 1});
    return color.get();
}

VXColor* VXColor::clearColor()
{
    // Black with zero alpha. Tests that look at the colour components alone cannot tell it from
    // blackColor().
    static const pf::Ref<VXColor> color = namedColor(VXColorSpaceTypeGenericGrayGamma22, {0, 0});
    return color.get();
}

VXColor* VXColor::redColor()
{
    static const pf::Ref<VXColor> color = namedColor(VXColorSpaceTypeSRGB, {1, 0, 0, 1});
    return color.get();
}

VXColor* VXColor::greenColor()
{
    static const pf::Ref<VXColor> color = namedColor(VXColorSpaceTypeSRGB, {0, 1, 0, 1});
    return color.get();
}

VXColor* VXColor::blueColor()
{
    static const pf::Ref<VXColor> color = namedColor(VXColorSpaceTypeSRGB, {0, 0, 1, 1});
    return color.get();
}

VXColor* VXColor::cyanColor()
{
    static const pf::Ref<VXColor> color = namedColor(VXColorSpaceTypeSRGB, {0, 1, 1, 1});
    return color.get();
}

VXColor* VXColor::magentaColor()
{
    static const pf::Ref<VXColor> color = namedColor(VXColorSpaceTypeSRGB, {1, 0, 1, 1});
    return color.get();
}

VXColor* VXColor::yellowColor()
{
    static const pf::Ref<VXColor> color = namedColor(VXColorSpaceTypeSRGB, {1, 1, 0, 1});
    return color.get();
}

pf::Ref<VXPlatformColor> VXColor::platformColor() const
{
    return VXComponentPlatformColor::withSpaceComponents(VXColorSpaceTypeToCGColorSpace(colorSpaceType_), components_);
}

VXFColor VXColor::fColorForDarkModeForForeground(bool darkMode, bool forForeground) const
{
    VXFColor record = VXColorMakeWithColorSpaceAndComponents(colorSpaceType_, components_);
    // forForeground matters in dark mode only; otherwise the record goes out unchanged.
    return darkMode ? VXFColorConvertToDarkMode(record, forForeground) : record;
}

// Allows for small rounding errors and ignores alpha, so a transparent white is white too. In CMYK
// white means no ink in any of the four channels.
bool VXColor::isWhite() const
{
    const double* c = components_;
    switch (colorSpaceType_) {
    case VXColorSpaceTypeGenericGrayGamma22:
        return roundedTo1024(c[0]) == 1024;
    case VXColorSpaceTypeSRGB:
        return roundedTo1024(c[0]) == 1024 && roundedTo1024(c[1]) == 1024 && roundedTo1024(c[2]) == 1024;
    case VXColorSpaceTypeGenericCMYK:
        return roundedTo1024(c[0]) == 0 && roundedTo1024(c[1]) == 0 && roundedTo1024(c[2]) == 0
               && roundedTo1024(c[3]) == 0;
    default:
        return false;
    }
}

// Matches exactly, unlike isWhite(): a gray of 0.9996 is white there but Other here. Alpha is
// ignored. Grey is given for sRGB with three equal channels, while a middling value in the gray
// space gives Other; stringDescription() words both as a grey percentage.
VXColor::ColorName VXColor::estimateColorName() const
{
    const double* c = components_;
    if (colorSpaceType_ == VXColorSpaceTypeGenericGrayGamma22) {
        if (c[0] == 0)
            return Black;
        return c[0] == 1 ? White : Other;
    }
    if (colorSpaceType_ != VXColorSpaceTypeSRGB)
        return Other;
    if (c[0] == c[1] && c[1] == c[2]) {
        if (c[0] == 1)
            return White;
        return c[0] == 0 ? Black : Grey;
    }
    if (c[0] == 1 && c[1] == 0 && c[2] == 0)
        return Red;
    if (c[0] == 0 && c[1] == 1 && c[2] == 0)
        return Green;
    if (c[0] == 0 && c[1] == 0 && c[2] == 1)
        return Blue;
    return Other;
}

QString VXColor::stringDescription() const
{
    const double* c = components_;
    switch (estimateColorName()) {
    case White: return VXLocalizedString("white");
    case Black: return VXLocalizedString("black");
    case Red: return VXLocalizedString("red");
    case Green: return VXLocalizedString("green");
    case Blue: return VXLocalizedString("blue");
    // The component is a fraction, so 0.5 reads as 50%. The doubled percent sign prints a single
    // one.
    case Grey: return pf::stringWithFormat(VXLocalizedString("grey %.0f%%"), c[0] * 100);
    case Other: break;
    }
    // Reached for colours without a simple name, which are described by the channels of their own
    // space; alpha is left out.
    switch (colorSpaceType_) {
    case VXColorSpaceTypeSRGB:
        return pf::stringWithFormat(VXLocalizedString("red: %.0f%%, green: %.0f%%, blue: %.0f%%"), c[0] * 100,
                                    c[1] * 100, c[2] * 100);
    case VXColorSpaceTypeGenericCMYK:
        return pf::stringWithFormat(VXLocalizedString("cyan: %.0f%%, magenta: %.0f%%, yellow: %.0f%%, black: %.0f%%"),
                                    c[0] * 100, c[1] * 100, c[2] * 100, c[3] * 100);
    case VXColorSpaceTypeGenericGrayGamma22:
        return pf::stringWithFormat(VXLocalizedString("grey %.0f%%"), c[0] * 100);
    default:
        return QString();
    }
}

QString VXColor::description() const
{
    QStringList parts;
    for (int i = 0; i < numberOfComponents(); ++i)
        parts << pf::stringWithFormat("%@ : %@", componentIndexToTag(i), componentValueToString(components_[i]));
    return pf::stringWithFormat("space: %@ ", colorSpaceTypeToString(colorSpaceType_)) + parts.join(QStringLiteral(", "));
}

bool VXColor::isEqualToColor(const VXColor* other) const
{
    if (other == this)
        return true;   // also when a component is NaN
    // No conversion is tried: gray 1 and sRGB 1, 1, 1 are different colours here, though both are
    // white.
    if (!other || other->colorSpaceType_ != colorSpaceType_)
        return false;
    for (int i = 0; i < numberOfComponents(); ++i) {
        // Exact comparison. A NaN component makes two separate objects unequal, even when both
        // hold NaN in the same place.
        if (!(components_[i] == other->components_[i]))
            return false;
    }
    return true;
}

bool VXColor::isEqual(const pf::Object* other) const
{
    return isEqualToColor(dynamic_cast<const VXColor*>(other));
}

size_t VXColor::hash() const
{
    // Built from the space and components that equality compares. Since 0.0 and -0.0 compare
    // equal, VXHashOfDouble() has to give the same value for both.
    size_t h = std::hash<int>()(colorSpaceType_);
    for (int i = 0; i < numberOfComponents(); ++i)
        h = pf::hashCombine(h, VXHashOfDouble(components_[i]));
    return h;
}

namespace {

// Ready-made strings that spare building a tag for each component written. They must match
// componentIndexToTag(), which the reader uses: index 0 is "c1".
const QString kComponentTags[5] = {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3"), QStringLiteral("c4"),
                                   QStringLiteral("c5")};
const QString kWhiteKey = QStringLiteral("white");
const QString kAlphaKey = QStringLiteral("alpha");
const QString kRedKey = QStringLiteral("red");
const QString kGreenKey = QStringLiteral("green");
const QString kBlueKey = QStringLiteral("blue");

} // namespace

// Passes each stored key and value to put, so that the dictionary and the XML form cannot drift
// apart. Opaque white in the gray space gives model-type "gray", c1 "1" and c2 "1", then type
// "calibrated-white" with white and alpha. The values are temporaries, so put must not keep a
// reference to one after it returns.
template <class Put>
void VXColor::forEachStoredEntry(Put&& put) const
{
    put(kModelTypeKey, colorSpaceTypeToString(colorSpaceType_));
    for (int i = 0; i < numberOfComponents(); ++i)
        put(i < 5 ? kComponentTags[i] : componentIndexToTag(i), componentValueToString(components_[i]));

    // The same colour in a calibrated space, for readers of older versions.
    double legacy[5] = {0, 0, 0, 0, 0};
    if (colorSpaceType_ == VXColorSpaceTypeGenericGrayGamma22) {
        VXColorSpaceConvertComponentsToCGColorSpaceWithName(components_, colorSpaceType_, VXColorSpaceNameGenericGray,
                                                            legacy);
        put(kLegacyTypeKey, kCalibratedWhite);
        put(kWhiteKey, componentValueToString(legacy[0]));
        put(kAlphaKey, componentValueToString(legacy[1]));
    } else {
        // CMYK comes here as well as sRGB, so its older form is a calibrated RGB approximation;
        // the true components are those stored above.
        VXColorSpaceConvertComponentsToCGColorSpaceWithName(components_, colorSpaceType_, VXColorSpaceNameGenericRGB,
                                                            legacy);
        put(kLegacyTypeKey, kCalibratedRGB);
        put(kRedKey, componentValueToString(legacy[0]));
        put(kGreenKey, componentValueToString(legacy[1]));
        put(kBlueKey, componentValueToString(legacy[2]));
        put(kAlphaKey, componentValueToString(legacy[3]));
    }
}

pf::Ref<pf::Dictionary> VXColor::dictionaryRepresentation() const
{
    auto dictionary = pf::MutableDictionary::create();
    forEachStoredEntry([&](const QString& key, const QString& value) { dictionary->setObjectForKey(pf::str(value), key); });
    return dictionary;
}

pf::Ref<pf::Object> VXColor::initWithVXXMLCoderAttributes(VXXMLDecoder*, pf::Dictionary* attributes)
{
    // The whole colour sits in the element's attributes, so the decoder is not needed.
    return initWithDictionaryRepresentation(attributes);
}

const VXXMLClass* VXColor::xmlClass()
{
    static const VXXMLClass xmlClass{"VXColor", &VXColor::initWithVXXMLCoderAttributes, &VXColor::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

pf::Ref<VXXMLObjectBuilding> VXColor::xmlBuilder()
{
    // No builders for children, because a colour element stores everything as attributes.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}

void VXColor::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Straight to the element: a book's table styles write thousands of
    // colours, and a dictionary made and walked for each was most of their cost.
    forEachStoredEntry([&](const QString& key, const QString& value) { encoder->addAttributeStringValue(key, value); });
}

// These words are part of the stored format and must stay in step with colorSpaceTypeFromString().
// Any other type is written as "gray".
QString VXColor::colorSpaceTypeToString(VXColorSpaceType type)
{
    switch (type) {
    case VXColorSpaceTypeSRGB: return QStringLiteral("rgb");
    case VXColorSpaceTypeGenericCMYK: return QStringLiteral("cmyk");
    default: return QStringLiteral("gray");
    }
}

VXColorSpaceType VXColor::colorSpaceTypeFromString(const QString& text)
{
    if (text == QLatin1String("gray"))
        return VXColorSpaceTypeGenericGrayGamma22;
    if (text == QLatin1String("rgb"))
        return VXColorSpaceTypeSRGB;
    if (text == QLatin1String("cmyk"))
        return VXColorSpaceTypeGenericCMYK;
    // Logged but not refused, so a colour with an unfamiliar space still loads, as gray.
    VXLog_imp(1, "unknown string for model type: %@", text);
    return VXColorSpaceTypeGenericGrayGamma22;
}

QString VXColor::componentValueToString(double value)
{
    // The digits printf's "%0.17g" writes in the C locale, without its
    // format parsing and locale switch; infinities and NaN still go
    // through printf.
    if (!std::isfinite(value))
        return pf::stringWithFormat("%0.17g", value);
    // Large enough for every finite value: a sign, 17 digits, a point and an exponent such as
    // e-308 take 24 characters, so the conversion cannot run out of room.
    char digits[32];
    // Seventeen significant digits identify any double exactly, at the price of longer text: 0.1
    // is written as 0.10000000000000001.
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 17);
    // to_chars() writes no terminating zero, so the length comes from the end pointer.
    return QString::fromLatin1(digits, end.ptr - digits);
}

double VXColor::componentValueFromString(const QString& text)
{
    return vxfloatValue(text);
}

QString VXColor::componentIndexToTag(int index)
{
    // Tags count from one while indexes count from zero.
    return QStringLiteral("c%1").arg(index + 1);
}

const VXColorSpace* VXColor::colorSpaceForType(VXColorSpaceType type)
{
    switch (type) {
    case VXColorSpaceTypeGenericGrayGamma22:
    case VXColorSpaceTypeSRGB:
    case VXColorSpaceTypeGenericCMYK:
        return VXColorSpaceTypeToCGColorSpace(type);
    // A type outside the three has no space here, and the caller gets null.
    default:
        return nullptr;
    }
}

QString VXColor::pasteboardUTI()
{
    return VXPasteboardTypeColor;
}

QStringList VXColor::writableTypesForPasteboard() const
{
    // Offers the full colour first and its description as plain text second. Reading accepts the
    // colour type alone, because the text is localized and rounded to whole percents.
    return {VXPasteboardTypeColor, VXPasteboardTypeString};
}

pf::Ref<pf::Object> VXColor::pasteboardPropertyListForType(const QString& type) const
{
    if (type == VXPasteboardTypeColor)
        return dictionaryRepresentation();
    if (type == VXPasteboardTypeString)
        return pf::str(stringDescription());
    // Types that were not offered give null.
    return nullptr;
}

QStringList VXColor::readableTypesForPasteboard()
{
    return {VXPasteboardTypeColor};
}

pf::Ref<VXColor> VXColor::initWithPasteboardPropertyListOfType(const pf::Object* propertyList, const QString&)
{
    auto dictionary = dynamic_cast<const pf::Dictionary*>(propertyList);
    // Null means that the list is no dictionary. Any dictionary gives a colour, if need be through
    // the fallbacks of initWithDictionaryRepresentation().
    return dictionary ? initWithDictionaryRepresentation(dictionary) : nullptr;
}
