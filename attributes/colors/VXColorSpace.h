#pragma once
// The named colour spaces colours live in, and the conversion of component
// arrays between them.
//
// There is no system colour management underneath: each space is defined
// here by a tone curve (and, for CMYK, the polynomial the colour records use)
// over the sRGB primaries, and conversions pass through linear-light RGB.
// The README.md of this library (Colour spaces) says what this approximates.

#include <QString>

#include <cstdint>

// The colour-space type of colour records and document colours.
using VXColorSpaceType = int;
enum : VXColorSpaceType {
    VXColorSpaceTypeGenericGrayGamma22 = 0,
    VXColorSpaceTypeSRGB = 1,
    VXColorSpaceTypeGenericCMYK = 2,
};

// Names of the spaces. The first three are the spaces of the three types; the
// last two are the calibrated spaces older documents wrote colours in.
inline const QString VXColorSpaceNameGenericGrayGamma22 = QStringLiteral("GenericGrayGamma2_2");
inline const QString VXColorSpaceNameSRGB = QStringLiteral("sRGB");
inline const QString VXColorSpaceNameGenericCMYK = QStringLiteral("GenericCMYK");
inline const QString VXColorSpaceNameGenericGray = QStringLiteral("GenericGray");
inline const QString VXColorSpaceNameGenericRGB = QStringLiteral("GenericRGB");

class VXColorSpace {
public:
    enum class Model { Gray, RGB, CMYK };

    // The shared space of that name, made once; none for an unknown name.
    static const VXColorSpace* withName(const QString& name);

    const QString& name() const { return name_; }
    Model model() const { return model_; }
    // Colour components, alpha not counted: 1, 3 or 4.
    int colorComponentCount() const;

    // Linear-light RGB (sRGB primaries) of the colour components.
    void toLinearRGB(const double* components, double rgb[3]) const;
    // The colour components, each within 0 to 1, of a linear-light RGB colour.
    void fromLinearRGB(const double rgb[3], double* components) const;

    VXColorSpace(QString name, Model model, double gamma);

private:
    QString name_;
    Model model_;
    double gamma_;   // of the gray and generic RGB spaces; 0 for the sRGB curve
};

// The number of components of a type, alpha included: 5 for CMYK, 4 for sRGB,
// 2 for gray and for any other value.
int VXColorSpaceTypeGetComponentCount(VXColorSpaceType type);
// The name of the type's space: gray for 0, CMYK for 2, sRGB for anything else.
QString VXColorSpaceTypeToCGColorSpaceName(VXColorSpaceType type);
// The shared space of the type (same mapping).
const VXColorSpace* VXColorSpaceTypeToCGColorSpace(VXColorSpaceType type);

// Converts colour components (alpha last) from one named space to another.
// `destination` needs room for the destination's colour components and alpha;
// five doubles always do. An unknown space name leaves `destination` as it is.
void ConvertColorComponents(const double* source, const QString& sourceSpaceName,
                            const QString& destinationSpaceName, double* destination);
void VXColorSpaceConvertComponentsFromCGColorSpaceWithName(const double* source, const QString& sourceSpaceName,
                                                           VXColorSpaceType destinationType, double* destination);
void VXColorSpaceConvertComponentsToCGColorSpaceWithName(const double* source, VXColorSpaceType sourceType,
                                                         const QString& destinationSpaceName, double* destination);
void VXColorSpaceConvertComponentsToColorSpace(const double* source, VXColorSpaceType sourceType,
                                               VXColorSpaceType destinationType, double* destination);

// A colour held by a space and its components (alpha last): what drawing and
// the interface hand over when they speak of a colour of some space.
struct VXSpaceColor {
    const VXColorSpace* space = nullptr;
    double components[5] = {0, 0, 0, 0, 0};
};
// Matches the colour to the type's space and copies its components (alpha
// included) to `destination`. A colour without a space gives 0.5 for every
// colour component and alpha 1.
void VXColorSpaceConvertCGColorToColorSpaceComponents(const VXSpaceColor& color, VXColorSpaceType destinationType,
                                                      double* destination);

// The sRGB channels (0 to 255, clamped below at 0 but not above) of a CMYK
// colour, by the polynomial the colour records use. Single precision
// throughout, as the records compute it.
void VXCMYKToSRGBChannels(float cyan, float magenta, float yellow, float black, float channels[3]);
