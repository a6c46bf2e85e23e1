/*
 * Colours are kept as small records of a type word and five 16-bit words, where 65535 stands for
 * 1.0 and alpha follows the type's last colour component. Doubles are turned into words by
 * truncation in the Make functions and by rounding in VXColorMakeWithColorSpaceAndComponents. The
 * transformations take a record by value and return a changed copy, and some of them return
 * another colour type than they were given. For drawing, a record is expanded to doubles again and
 * handed to a context, either passed in or the one current on the calling thread.
 */
#include "attributes/colors/VXFColor.h"

#include <cmath>

namespace {

constexpr uint16_t kFull = 65535;

// A whole number kept to its low 16 bits, without undefined conversions for
// values far outside (or not) a number.
uint16_t lowWord(double whole)
{
    // The limit lies just below 2^63, about 9.22e18, so the cast to int64_t stays in range. Values
    // in between wrap rather than saturate: 65536 becomes 0 and -1 becomes 65535.
    if (!std::isfinite(whole) || std::fabs(whole) >= 9.0e18)
        return 0;
    return static_cast<uint16_t>(static_cast<int64_t>(whole) & 0xFFFF);
}

// Truncation takes 0.5 to 32767, where wordByRounding gives 32768, so the two are not
// interchangeable when records are compared exactly.
uint16_t wordByTruncating(double fraction)
{
    return lowWord(std::trunc(fraction * 65535));
}

uint16_t wordByRounding(double fraction)
{
    return lowWord(std::round(fraction * 65535));
}

// NaN fails both comparisons and passes through; lowWord then turns it into 0.
double clampFraction(double v)
{
    if (v > 1.0)
        v = 1.0;
    if (v < 0.0)
        v = 0.0;
    return v;
}

// Index of the alpha among the components, or -1 for a type word that is not a colour.
int alphaWordIndex(uint16_t type)
{
    switch (type) {
    case VXColorSpaceTypeGenericGrayGamma22: return 1;
    case VXColorSpaceTypeSRGB: return 3;
    case VXColorSpaceTypeGenericCMYK: return 4;
    default: return -1;
    }
}

VXFColor grayRecord(uint16_t gray, uint16_t alpha)
{
    return VXFColor{VXColorSpaceTypeGenericGrayGamma22, {gray, alpha, 0, 0, 0}};
}

// Alpha is ignored, and the test is exact. CMYK counts as black on full black ink alone, whatever
// the other inks hold.
bool isExactBlack(const VXFColor& c)
{
    switch (c.colorSpace) {
    case VXColorSpaceTypeGenericGrayGamma22: return c.components[0] == 0;
    case VXColorSpaceTypeSRGB: return c.components[0] == 0 && c.components[1] == 0 && c.components[2] == 0;
    case VXColorSpaceTypeGenericCMYK: return c.components[3] == kFull;
    default: return false;
    }
}

bool isExactWhite(const VXFColor& c)
{
    switch (c.colorSpace) {
    case VXColorSpaceTypeGenericGrayGamma22: return c.components[0] == kFull;
    case VXColorSpaceTypeSRGB:
        return c.components[0] == kFull && c.components[1] == kFull && c.components[2] == kFull;
    case VXColorSpaceTypeGenericCMYK:
        return c.components[0] == 0 && c.components[1] == 0 && c.components[2] == 0 && c.components[3] == 0;
    default: return false;
    }
}

// Maps 0 to 65535 onto 32768 to 65535 in the same order, so even the darkest foreground channel
// ends up at about half brightness.
uint16_t darkForeground(uint16_t v)
{
    const float lifted = 65535.0f - 32767.0f * (65535.0f - float(v)) / 65535.0f;
    return static_cast<uint16_t>(lifted);
}

// Scales 0 to 65535 down to 0 to 24575, leaving a full channel at about 0.375.
uint16_t darkBackground(uint16_t v)
{
    const float darkened = float(v) * 24575.0f / 65535.0f;
    return static_cast<uint16_t>(darkened);
}

} // namespace

// Components are expected within 0 to 1. Unlike VXFColorMakeGray nothing is clamped here, so a red
// of 1.1 wraps to 6552.
VXFColor VXFColorMakeSRGB(double red, double green, double blue, double alpha)
{
    return VXFColor{VXColorSpaceTypeSRGB,
                    {wordByTruncating(red), wordByTruncating(green), wordByTruncating(blue), wordByTruncating(alpha), 0}};
}

VXFColor VXFColorMakeGray(double gray, double alpha)
{
    return grayRecord(wordByTruncating(clampFraction(gray)), wordByTruncating(clampFraction(alpha)));
}

VXFColor VXFColorMakeGrayHex(uint16_t gray, uint16_t alpha)
{
    return grayRecord(gray, alpha);
}

VXFColor VXFColorMakeSRGB8Bit(int red, int green, int blue, int alpha)
{
    // One 8-bit step is 257 words, since 65535 / 255 = 257. Values outside 0 to 255 wrap.
    auto word = [](int v) { return lowWord(std::trunc(v / 255.0 * 65535.0)); };
    return VXFColor{VXColorSpaceTypeSRGB, {word(red), word(green), word(blue), word(alpha), 0}};
}

VXFColor VXFColorBlack()
{
    return grayRecord(0, kFull);
}

VXFColor VXFColorWhite()
{
    return grayRecord(kFull, kFull);
}

VXFColor VXColorMakeWithColorSpaceAndComponents(VXColorSpaceType type, const double* components)
{
    VXFColor color{static_cast<uint16_t>(type), {0, 0, 0, 0, 0}};
    const int n = VXColorSpaceTypeGetComponentCount(type);
    // Rounding lets the output of VXFColorWriteComponents come back as the same words. Only the
    // type's own components are read; the other words stay 0.
    for (int i = 0; i < n; ++i)
        color.components[i] = wordByRounding(components[i]);
    return color;
}

VXColorSpaceType VXFColorColorSpace(VXFColor color)
{
    return color.colorSpace;
}

int VXColorGetComponentCount(VXFColor color)
{
    return VXColorSpaceTypeGetComponentCount(color.colorSpace);
}

void VXFColorWriteComponents(VXFColor color, double* components)
{
    // Only the type's components are written, so later slots of the caller's array keep their
    // contents.
    const int n = VXColorGetComponentCount(color);
    for (int i = 0; i < n; ++i)
        components[i] = color.components[i] / 65535.0;
}

bool VXFColorsEqual(VXFColor a, VXFColor b)
{
    if (a.colorSpace != b.colorSpace)
        return false;
    // Words beyond the type's components are not compared. VXFColorDescription prints all five, so
    // equal records can still have different descriptions.
    const int n = VXColorGetComponentCount(a);
    for (int i = 0; i < n; ++i) {
        if (a.components[i] != b.components[i])
            return false;
    }
    return true;
}

QString VXFColorDescription(VXFColor color)
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(color.colorSpace)
        .arg(color.components[0])
        .arg(color.components[1])
        .arg(color.components[2])
        .arg(color.components[3])
        .arg(color.components[4]);
}

VXFColor VXFColorConvertBySettingAlpha(VXFColor color, uint16_t alpha)
{
    const int index = alphaWordIndex(color.colorSpace);
    if (index >= 0)
        color.components[index] = alpha;
    return color;
}

VXFColor VXFColorColorBySettingAlpha(VXFColor color, double alpha)
{
    return VXFColorConvertBySettingAlpha(color, wordByTruncating(alpha));
}

VXFColor VXFColorConvertByReducingAlphaForDarkMode(VXFColor color)
{
    // A type word that is not a colour counts as alpha 0, and setting the alpha below then leaves
    // the record unchanged.
    const int index = alphaWordIndex(color.colorSpace);
    const uint16_t alpha = index >= 0 ? color.components[index] : 0;
    if (alpha == kFull)
        return color;
    // Squeezes alpha into the range from 28671 up to full: 0 becomes 28671 and 32768 becomes
    // 47103. The two constants add up to 65535, so the curve meets the opaque case above.
    const double raised = alpha / 65535.0 * 36864.0 + 28671.0;
    return VXFColorConvertBySettingAlpha(color, static_cast<uint16_t>(raised));
}

VXFColor VXFColorByCrudeConvertToAlpha(VXFColor color, double alpha)
{
    double components[5] = {0, 0, 0, 0, 0};
    VXFColorWriteComponents(color, components);
    const int n = VXColorGetComponentCount(color);
    for (int i = 0; i < n; ++i) {
        // For gray and sRGB this undoes blending over white: 0.8 at alpha 0.5 gives 0.6, and 0.6 *
        // 0.5 + 0.5 is 0.8 again. A component too dark to reach at that alpha goes negative and
        // becomes 0. With alpha 0 the quotient is minus infinity or NaN for components up to 1,
        // and the comparison turns both into 0.
        const double seen = (components[i] - 1 + alpha) / alpha;
        components[i] = seen > 0 ? seen : 0;
    }
    // The loop ran over the alpha slot too, so the real alpha has to be stored after it.
    components[n - 1] = alpha;
    return VXColorMakeWithColorSpaceAndComponents(color.colorSpace, components);
}

VXFColor VXColorConvertCMYKToRGB(VXFColor cmyk)
{
    float channels[3];
    VXCMYKToSRGBChannels(cmyk.components[0] / 65535.0f, cmyk.components[1] / 65535.0f,
                         cmyk.components[2] / 65535.0f, cmyk.components[3] / 65535.0f, channels);
    VXFColor rgb{VXColorSpaceTypeSRGB, {0, 0, 0, cmyk.components[4], 0}};
    // Channels may exceed 255, and scaling those would overflow the 16-bit word, hence the direct
    // step to full.
    for (int i = 0; i < 3; ++i)
        rgb.components[i] = channels[i] >= 255.0f ? kFull : static_cast<uint16_t>(channels[i] / 255.0f * 65535.0f);
    return rgb;
}

VXFColor VXFColorConvertToDarkMode(VXFColor color, bool forForeground)
{
    const int alphaIndex = alphaWordIndex(color.colorSpace);
    if (alphaIndex < 0)
        return color;
    const uint16_t alpha = color.components[alphaIndex];
    // Black and white are tested before the CMYK conversion, while the inks can still be compared
    // exactly. Both results are gray records whatever the input type, and neither depends on
    // forForeground. Only exact values match: black becomes white, yet an sRGB blue word of 1
    // stays nearly black as a background.
    if (isExactBlack(color))
        return grayRecord(kFull, alpha);
    if (isExactWhite(color))
        return grayRecord(0x2D2D, alpha);
    // The dark curves work on amounts of light, and ink runs the other way, so CMYK becomes sRGB
    // first. From here on the type is gray or sRGB.
    if (color.colorSpace == VXColorSpaceTypeGenericCMYK)
        color = VXColorConvertCMYKToRGB(color);
    const int colorComponents = color.colorSpace == VXColorSpaceTypeSRGB ? 3 : 1;
    for (int i = 0; i < colorComponents; ++i)
        color.components[i] = forForeground ? darkForeground(color.components[i]) : darkBackground(color.components[i]);
    return color;
}

namespace {

// Each thread has its own current context, so a scope opened on one thread has no effect on
// another.
thread_local VXColorDrawingContext* currentDrawingContext = nullptr;

} // namespace

VXColorDrawingContext* VXColorDrawingContext::current()
{
    return currentDrawingContext;
}

// Remembers the previous context before replacing it, so scopes nest and must end in reverse
// order. The context is held by plain pointer and has to outlive the scope.
VXColorDrawingContext::CurrentScope::CurrentScope(VXColorDrawingContext* context)
    : previous_(currentDrawingContext)
{
    currentDrawingContext = context;
}

VXColorDrawingContext::CurrentScope::~CurrentScope()
{
    currentDrawingContext = previous_;
}

void VXFColorSetExt(VXFColor color, VXColorDrawingContext* context, bool setFill, bool setStroke)
{
    if (!context || (!setFill && !setStroke))
        return;
    double components[5];
    // All five words are expanded whatever the type, so the context gets a fully initialised
    // array, with alpha right after the space's colour components.
    for (int i = 0; i < 5; ++i)
        components[i] = color.components[i] / 65535.0;
    const VXColorSpace* space = VXColorSpaceTypeToCGColorSpace(color.colorSpace);
    if (setFill)
        context->setFillColor(space, components);
    if (setStroke)
        context->setStrokeColor(space, components);
}

void VXFColorSetFill(VXFColor color, VXColorDrawingContext* context)
{
    VXFColorSetExt(color, context, true, false);
}

void VXFColorSetStroke(VXFColor color, VXColorDrawingContext* context)
{
    VXFColorSetExt(color, context, false, true);
}

void VXFColorSet(VXFColor color, VXColorDrawingContext* context)
{
    VXFColorSetExt(color, context, true, true);
}

// With no current context on this thread the pointer is null and the call does nothing.
void VXFColorSetCurrent(VXFColor color)
{
    VXFColorSet(color, VXColorDrawingContext::current());
}
