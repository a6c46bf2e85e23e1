/*
 * Colours are converted between the five named spaces in two steps: the source components become
 * linear-light RGB, then that RGB becomes the destination's components. Alpha takes no part and is
 * carried across unchanged, moving only to the slot after the destination's last colour component.
 * The converters that take a type first turn it into a space name and end in
 * ConvertColorComponents, which looks both names up among shared, immutable space objects. The
 * CMYK polynomial at the end serves the step into RGB, while the way back uses a plain ink
 * separation.
 */
#include "attributes/colors/VXColorSpace.h"

#include <algorithm>
#include <cmath>

namespace {

// Guards the input of every tone curve here, so std::pow with a fractional exponent never gets a
// negative base.
double clamp01(double v)
{
    if (!(v >= 0))   // NaN included
        return 0;
    return v > 1 ? 1 : v;
}

// The sRGB tone curve.
double srgbDecode(double v)
{
    v = clamp01(v);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Inverse of srgbDecode: linear 0.5 encodes to about 0.735. The linear segment near zero avoids
// the steep start of the power curve.
double srgbEncode(double v)
{
    v = clamp01(v);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// Luminance of linear-light RGB with the sRGB primaries.
double luminance(const double rgb[3])
{
    return clamp01(0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]);
}

// The simple separation: all gray goes to black, the rest to the three inks.
void srgbToCMYK(const double rgb[3], double cmyk[4])
{
    const double r = clamp01(rgb[0]), g = clamp01(rgb[1]), b = clamp01(rgb[2]);
    // The brightest channel decides the black. For 0.5, 0.25, 0 black is 0.5, and the remaining
    // inks are rescaled by 1 - black to cyan 0, magenta 0.5, yellow 1.
    const double black = 1 - std::max({r, g, b});
    // Pure black has to leave early, because the divisions below would be by zero.
    if (black >= 1) {
        cmyk[0] = cmyk[1] = cmyk[2] = 0;
        cmyk[3] = 1;
        return;
    }
    cmyk[0] = clamp01((1 - r - black) / (1 - black));
    cmyk[1] = clamp01((1 - g - black) / (1 - black));
    cmyk[2] = clamp01((1 - b - black) / (1 - black));
    cmyk[3] = black;
}

// A gamma of 0 selects the sRGB curve for an RGB space; the CMYK entry's gamma is not read. All
// spaces share the sRGB primaries, so sRGB and GenericRGB differ in tone curve alone.
struct SharedSpaces {
    VXColorSpace grayGamma22{VXColorSpaceNameGenericGrayGamma22, VXColorSpace::Model::Gray, 2.2};
    VXColorSpace srgb{VXColorSpaceNameSRGB, VXColorSpace::Model::RGB, 0};
    VXColorSpace cmyk{VXColorSpaceNameGenericCMYK, VXColorSpace::Model::CMYK, 0};
    VXColorSpace genericGray{VXColorSpaceNameGenericGray, VXColorSpace::Model::Gray, 1.8};
    VXColorSpace genericRGB{VXColorSpaceNameGenericRGB, VXColorSpace::Model::RGB, 1.8};
};

const SharedSpaces& sharedSpaces()
{
    // Built on first use and kept until exit, so pointers to the members can be held and compared
    // without owning them.
    static const SharedSpaces spaces;
    return spaces;
}

} // namespace

VXColorSpace::VXColorSpace(QString name, Model model, double gamma)
    : name_(std::move(name)), model_(model), gamma_(gamma)
{
}

const VXColorSpace* VXColorSpace::withName(const QString& name)
{
    const auto& s = sharedSpaces();
    // The match is exact and case-sensitive: "srgb" finds nothing.
    for (const VXColorSpace* space : {&s.grayGamma22, &s.srgb, &s.cmyk, &s.genericGray, &s.genericRGB}) {
        if (space->name() == name)
            return space;
    }
    return nullptr;
}

int VXColorSpace::colorComponentCount() const
{
    switch (model_) {
    case Model::Gray: return 1;
    case Model::RGB: return 3;
    case Model::CMYK: return 4;
    }
    return 1;
}

void VXColorSpace::toLinearRGB(const double* c, double rgb[3]) const
{
    switch (model_) {
    case Model::Gray: {
        // Gray gives three equal channels; 0.5 at gamma 2.2 is about 0.218 in linear light.
        const double level = std::pow(clamp01(c[0]), gamma_);
        rgb[0] = rgb[1] = rgb[2] = level;
        return;
    }
    case Model::RGB:
        for (int i = 0; i < 3; ++i)
            rgb[i] = gamma_ > 0 ? std::pow(clamp01(c[i]), gamma_) : srgbDecode(c[i]);
        return;
    case Model::CMYK: {
        float channels[3];
        VXCMYKToSRGBChannels(float(clamp01(c[0])), float(clamp01(c[1])), float(clamp01(c[2])),
                             float(clamp01(c[3])), channels);
        // A channel can come out slightly above 255 (paper white gives red about 255.2); the clamp
        // inside srgbDecode brings it back to 1.
        for (int i = 0; i < 3; ++i)
            rgb[i] = srgbDecode(channels[i] / 255.0);
        return;
    }
    }
}

void VXColorSpace::fromLinearRGB(const double rgb[3], double* c) const
{
    switch (model_) {
    case Model::Gray:
        // The luminance weights add up to 1, so a gray keeps its level, while pure sRGB red
        // becomes about 0.495 at gamma 2.2.
        c[0] = std::pow(luminance(rgb), 1 / gamma_);
        return;
    case Model::RGB:
        for (int i = 0; i < 3; ++i)
            c[i] = gamma_ > 0 ? std::pow(clamp01(rgb[i]), 1 / gamma_) : srgbEncode(rgb[i]);
        return;
    case Model::CMYK: {
        // The separation works on encoded values, not linear light. It is not the inverse of the
        // polynomial in toLinearRGB, so CMYK does not survive a round trip: pure cyan 1, 0, 0, 0
        // comes back as about 1, 0.30, 0, 0.11.
        const double encoded[3] = {srgbEncode(rgb[0]), srgbEncode(rgb[1]), srgbEncode(rgb[2])};
        srgbToCMYK(encoded, c);
        return;
    }
    }
}

int VXColorSpaceTypeGetComponentCount(VXColorSpaceType type)
{
    switch (type) {
    case VXColorSpaceTypeGenericCMYK: return 5;
    case VXColorSpaceTypeSRGB: return 4;
    default: return 2;
    }
}

// Has to agree with VXColorSpaceTypeToCGColorSpace: most conversions by type go through this name,
// the one from a VXSpaceColor through the pointer.
QString VXColorSpaceTypeToCGColorSpaceName(VXColorSpaceType type)
{
    switch (type) {
    case VXColorSpaceTypeGenericGrayGamma22: return VXColorSpaceNameGenericGrayGamma22;
    case VXColorSpaceTypeGenericCMYK: return VXColorSpaceNameGenericCMYK;
    default: return VXColorSpaceNameSRGB;
    }
}

const VXColorSpace* VXColorSpaceTypeToCGColorSpace(VXColorSpaceType type)
{
    const auto& s = sharedSpaces();
    switch (type) {
    case VXColorSpaceTypeGenericGrayGamma22: return &s.grayGamma22;
    case VXColorSpaceTypeGenericCMYK: return &s.cmyk;
    default: return &s.srgb;
    }
}

namespace {

void convertBetweenSpaces(const double* source, const VXColorSpace& from, const VXColorSpace& to, double* destination)
{
    // Alpha sits at a different index per model, for example 1 for gray and 4 for CMYK. It and the
    // RGB are taken before anything is written, so source and destination may be the same array.
    const double alpha = source[from.colorComponentCount()];
    double rgb[3];
    from.toLinearRGB(source, rgb);
    to.fromLinearRGB(rgb, destination);
    destination[to.colorComponentCount()] = alpha;
}

} // namespace

void ConvertColorComponents(const double* source, const QString& sourceSpaceName,
                            const QString& destinationSpaceName, double* destination)
{
    const VXColorSpace* from = VXColorSpace::withName(sourceSpaceName);
    const VXColorSpace* to = VXColorSpace::withName(destinationSpaceName);
    // The caller gets no sign of a failed lookup, so a destination that may meet an unknown name
    // should be filled beforehand.
    if (!from || !to)
        return;
    convertBetweenSpaces(source, *from, *to, destination);
}

void VXColorSpaceConvertComponentsFromCGColorSpaceWithName(const double* source, const QString& sourceSpaceName,
                                                           VXColorSpaceType destinationType, double* destination)
{
    ConvertColorComponents(source, sourceSpaceName, VXColorSpaceTypeToCGColorSpaceName(destinationType), destination);
}

void VXColorSpaceConvertComponentsToCGColorSpaceWithName(const double* source, VXColorSpaceType sourceType,
                                                         const QString& destinationSpaceName, double* destination)
{
    ConvertColorComponents(source, VXColorSpaceTypeToCGColorSpaceName(sourceType), destinationSpaceName, destination);
}

void VXColorSpaceConvertComponentsToColorSpace(const double* source, VXColorSpaceType sourceType,
                                               VXColorSpaceType destinationType, double* destination)
{
    ConvertColorComponents(source, VXColorSpaceTypeToCGColorSpaceName(sourceType),
                           VXColorSpaceTypeToCGColorSpaceName(destinationType), destination);
}

void VXColorSpaceConvertCGColorToColorSpaceComponents(const VXSpaceColor& color, VXColorSpaceType destinationType,
                                                      double* destination)
{
    const VXColorSpace* to = VXColorSpaceTypeToCGColorSpace(destinationType);
    if (!color.space) {
        const int n = to->colorComponentCount();
        std::fill(destination, destination + n, 0.5);
        destination[n] = 1;
        return;
    }
    convertBetweenSpaces(color.components, *color.space, *to, destination);
}

void VXCMYKToSRGBChannels(float c, float m, float y, float k, float channels[3])
{
    // Inks are turned into the light they leave, 255 for no ink and 0 for full ink, so the
    // products below are largest on bare paper.
    const float C = 255.0f * (1.0f - c);
    const float M = 255.0f * (1.0f - m);
    const float Y = 255.0f * (1.0f - y);
    const float K = 255.0f * (1.0f - k);
    const float r0 = 80.0f + 0.5882f * C - 0.3529f * M - 0.1373f * Y + 0.00185f * C * M + 0.00046f * Y * C;
    const float g0 = 66.0f - 0.1961f * C + 0.2745f * M - 0.0627f * Y + 0.00215f * C * M + 0.00008f * Y * C
                     + 0.00062f * Y * M;
    const float b0 = 86.0f - 0.3255f * C - 0.1569f * M + 0.1647f * Y + 0.00046f * C * M + 0.00123f * Y * C
                     + 0.00215f * Y * M;
    // Black scales the whole result linearly, so full black gives 0 in each channel whatever the
    // other inks are.
    const float scaled[3] = {r0 * K / 255.0f, g0 * K / 255.0f, b0 * K / 255.0f};
    // The polynomial can go negative: pure cyan gives red about -45, which becomes 0.
    for (int i = 0; i < 3; ++i)
        channels[i] = scaled[i] < 0 ? 0.0f : scaled[i];
}
