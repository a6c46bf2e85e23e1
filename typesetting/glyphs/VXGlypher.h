// What stands behind the glyphs of a run: a font, or an inline element that
// sits in a line as one placeholder glyph. Shaping asks a glyph's glypher
// for glyphs of characters, for its metrics, and whether it is an OpenType
// font whose tables shape its runs.
#pragma once

#include "typesetting/fonts/VXFontMetrics.h"
#include "typesetting/glyphs/VXStrikeGlyph.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXRenderingDelegate;
namespace pf {
class MutableArray;
}

// Glypher flags.
enum : uint32_t {
    VXGlypherFlagOpenType = 0x4,   // shaping goes through the font's OpenType tables
};

// The glyphs of a strike to draw and how: the baseline origin at the point,
// the direction, the scale, the advance of the base glyph a cluster began
// with in the strike before, the kashida stretch, the glyph effect, the
// render options and the view owner's delegate (may be none).
struct VXGlyphDrawing {
    const VXStrikeGlyph* glyphs = nullptr;
    uint64_t count = 0;
    pf::Point atPoint{};
    pf::GraphicsContext* context = nullptr;
    bool rtl = false;
    double scale = 1;
    double previousBaseWidth = 0;
    double kashidaExtension = 0;
    uint8_t glyphEffect = 0;
    int32_t renderOptions = 0;
    VXRenderingDelegate* delegate = nullptr;
};

class VXGlypher : public pf::Object {
public:
    // Metrics per unit of the glyph's scale (in points for a glypher that does not scale).
    virtual const VXFontMetrics& metrics() = 0;
    // The glyph of a character; 0xFFFF when there is none.
    virtual uint16_t getGlyphID(uint32_t character) = 0;
    // VXGlypherFlag bits; a font gives its fixed OpenType script (0 for none)
    // through defaultScript when it is given, every other glypher 0.
    virtual uint32_t glypherFlags(uint32_t* defaultScript) = 0;

    // Drawing of a strike's glyphs with the baseline origin at the point.
    // The delegate is the view owner's (defined with the strikes, above this
    // layer); glyphers that do not ask it ignore it. Inline elements that
    // draw nothing keep the empty default.
    virtual void drawGlyphs(const VXGlyphDrawing& drawing) { (void)drawing; }
    // Whether a point hits the glyph (glyphers that hit-test themselves).
    virtual bool hitTestPoint(pf::Point point, pf::Point origin, double scale, bool rtl)
    {
        (void)point, (void)origin, (void)scale, (void)rtl;
        return false;
    }
    // The height of an object above the baseline (objects with a vertical position).
    virtual double verticalPosition() { return 0; }
    // Whether an object with a vertical position makes its line tall enough
    // to hold it (an inline image under exact line spacing).
    virtual bool adjustLineToFit() { return false; }
    // PDF destinations and links of the glyphs; the translation is the baseline point.
    virtual void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double scale, pf::Point translation,
                                         VXRenderingDelegate* delegate)
    {
        (void)context, (void)scale, (void)translation, (void)delegate;
    }
    virtual QString firstPDFDestination() { return {}; }
    virtual void clearSpellingMarksRendering() {}
    // Cursor and tooltip zones over the glyphs; the translation is the
    // baseline point in the collecting view's space.
    virtual void addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double scale,
                                     VXRenderingDelegate* delegate)
    {
        (void)zones, (void)viewTranslation, (void)scale, (void)delegate;
    }
};
