// Shapes a text in one font the way the paragraph pipeline does for an
// OpenType font: one glyph per character, bidi levels, right-to-left
// mirroring, then each run of one level through the OpenType run shaping.
// Glyphs are set at the font's units-per-em, so positions come out in font
// units; they are made absolute (baseline pen positions, left to right on
// the page) to compare with other shapers.
#pragma once

#include "typesetting/tests/GlyphFixture.h"
#include "typesetting/testing/ShapedText.h"

#include "typesetting/opentype/GG_OpenTypeRun.h"
#include "typesetting/shaping/GG_ResolveDirections.h"
#include "typesetting/fonts/VXFont.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "unicode/database/VXOTScript.h"
#include "unicode/database/VXUDB.h"
#include "typesetting/shaping/VXUSUB.h"

#include <QString>

#include <vector>

inline GlyphArray pushText(VXFont* font, const QString& text, uint32_t featureBits, uint32_t language)
{
    VXUDB_Initialize();
    GlyphArray gg = makeGlyphs({});
    VXGlyphRunAttributes run;
    GRA_FillDefaultAttributes(&run, font->metrics());
    run.opentypeFeatures = featureBits;
    run.openTypeLanguage = language;
    run.ligatures = 1;
    GG_StartNewRun(gg.get(), run);
    GG_RetainGlypher(gg.get(), font);
    const double scale = font->getUnitsPerEM();
    for (qsizetype i = 0; i < text.size();) {
        const uint32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
            ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        const uint32_t units = c > 0xFFFF ? 2 : 1;
        VXGGGlyph g = plainGlyph(0, uint64_t(i));
        g.fGlyphUnicode = c;
        g.fGlyphScript = VXOTScriptDefault;
        g.fGlyphGlypher = font;
        g.fGlyphScale = scale;
        g.fGlyphCharacterCount = units;
        g.fGlyphDirection = int16_t(VXUDBGetCharacaterDirection(c));
        g.fGlyphJoiningClass = int16_t(VXUDBGetArabicJoiningClass(c));
        const uint16_t gid = font->getGlyphID(c);
        g.fGlyphGID = gid == 0xFFFF ? 0 : gid;
        GG_AppendGlyph(gg.get(), g);
        i += units;
    }
    return gg;
}

// Shapes the text; paragraphDirection 0 or 3.
inline ShapedText shapeText(VXFont* font, const QString& text, int32_t paragraphDirection, uint32_t featureBits = 0,
                            uint32_t language = VXOTDefaultLanguage)
{
    GlyphArray gg = pushText(font, text, featureBits, language);
    GG_ResolveDirectionsAndRemoveMarkers(gg.get(), paragraphDirection, true);
    EUSUB_ResolveRTLHyphensAndMirroring(gg.get(), 0, gg->count);
    for (uint64_t a = 0; a < gg->count;) {
        uint64_t b = a + 1;
        while (b < gg->count && gg->glyphs[b].fGlyphDirLevel == gg->glyphs[a].fGlyphDirLevel)
            ++b;
        b = uint64_t(int64_t(b) + GG_ShapeOpenTypeRun(gg.get(), a, b));
        a = b;
    }

    ShapedText out;
    if (gg->count == 0)
        return out;
    out.level = gg->glyphs[0].fGlyphDirLevel;
    for (uint64_t i = 0; i < gg->count; ++i)
        out.oneLevel = out.oneLevel && gg->glyphs[i].fGlyphDirLevel == out.level;
    double width = 0;
    for (uint64_t i = 0; i < gg->count; ++i)
        if (gg->glyphs[i].fOffsetInsideCluster == 0)
            width += gg->glyphs[i].fGlyphX.fFloat;
    const bool rtl = out.level & 1;
    double pen = rtl ? width : 0;
    double base = 0;
    for (uint64_t i = 0; i < gg->count; ++i) {
        const VXGGGlyph& g = gg->glyphs[i];
        double x;
        if (g.fOffsetInsideCluster == 0) {
            if (rtl)
                pen -= g.fGlyphX.fFloat;
            x = pen;
            base = pen;
            if (!rtl)
                pen += g.fGlyphX.fFloat;
        } else {
            x = base + g.fGlyphX.fFloat;
        }
        out.glyphs.push_back({g.fGlyphGID, g.fGlyphOffset, llround(x), llround(g.fGlyphY.fFloat)});
    }
    out.advance = llround(width);
    return out;
}
