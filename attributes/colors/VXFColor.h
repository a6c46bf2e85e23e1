#pragma once
// The colour record that drawing code passes by value: a colour-space type
// and up to five components scaled 0 to 65535, alpha last. Words beyond the
// type's component count are 0 in every record these functions make. A type
// word outside 0 to 2 is not a colour (callers use such words as markers);
// it counts two components, draws in sRGB and passes the alpha and dark-mode
// conversions unchanged.

#include "attributes/colors/VXColorSpace.h"

#include <QString>

#include <cstdint>

struct VXFColor {
    uint16_t colorSpace;       // a VXColorSpaceType
    uint16_t components[5];    // gray, alpha / red, green, blue, alpha / cyan, magenta, yellow, black, alpha
};

// Makers. Only the gray maker clamps; the others expect components in 0 to 1
// and keep the low 16 bits of what falls outside.
VXFColor VXFColorMakeSRGB(double red, double green, double blue, double alpha);   // words truncated
VXFColor VXFColorMakeGray(double gray, double alpha);                             // clamped, then truncated
VXFColor VXFColorMakeGrayHex(uint16_t gray, uint16_t alpha);
VXFColor VXFColorMakeSRGB8Bit(int red, int green, int blue, int alpha);           // 0 to 255 each
VXFColor VXFColorBlack();
VXFColor VXFColorWhite();
// One component per component of the type, each rounded half away from zero.
VXFColor VXColorMakeWithColorSpaceAndComponents(VXColorSpaceType type, const double* components);

// Accessors and comparison.
VXColorSpaceType VXFColorColorSpace(VXFColor color);
int VXColorGetComponentCount(VXFColor color);
// One double (word / 65535) per component of the type; nothing else is written.
void VXFColorWriteComponents(VXFColor color, double* components);
// Same type and the same words for the type's components; exact.
bool VXFColorsEqual(VXFColor a, VXFColor b);
// The six words, type first: "1,65535,0,0,65535,0".
QString VXFColorDescription(VXFColor color);

// Alpha.
VXFColor VXFColorConvertBySettingAlpha(VXFColor color, uint16_t alpha);
VXFColor VXFColorColorBySettingAlpha(VXFColor color, double alpha);
// Translucent colours drawn under the dark appearance: nothing fainter than
// about 0.44; opaque colours stay as they are.
VXFColor VXFColorConvertByReducingAlphaForDarkMode(VXFColor color);
// The colour that, drawn with opacity alpha (above 0) over white, looks like
// the given opaque colour.
VXFColor VXFColorByCrudeConvertToAlpha(VXFColor color, double alpha);

// Conversions.
VXFColor VXColorConvertCMYKToRGB(VXFColor cmyk);
// The colour for the dark appearance: black and white swap (white becomes a
// dark gray); other foreground colours are lifted into the upper half of each
// channel, background colours darkened into its lower part.
VXFColor VXFColorConvertToDarkMode(VXFColor color, bool forForeground);

// Drawing. A context that takes fill and stroke colours in a named space; the
// drawing layer implements it over its own surfaces.
class VXColorDrawingContext {
public:
    virtual ~VXColorDrawingContext() = default;
    virtual void setFillColor(const VXColorSpace* space, const double components[5]) = 0;
    virtual void setStrokeColor(const VXColorSpace* space, const double components[5]) = 0;

    // The context the current thread draws into, or none.
    static VXColorDrawingContext* current();
    // Makes a context current for the life of the scope.
    class CurrentScope {
    public:
        explicit CurrentScope(VXColorDrawingContext* context);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        VXColorDrawingContext* previous_;
    };
};

void VXFColorSetExt(VXFColor color, VXColorDrawingContext* context, bool setFill, bool setStroke);
void VXFColorSetFill(VXFColor color, VXColorDrawingContext* context);
void VXFColorSetStroke(VXFColor color, VXColorDrawingContext* context);
void VXFColorSet(VXFColor color, VXColorDrawingContext* context);
// Fill and stroke of the current context; nothing when there is none.
void VXFColorSetCurrent(VXFColor color);
