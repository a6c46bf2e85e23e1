// hb-shape (a separate program, a test oracle only, run through the
// typesetting testing library) on the runs of a generated paragraph: each stretch of glyphs of one font, size, level and
// feature set is compared with what hb-shape makes of that stretch's text in
// that font, direction and features. Positions are compared absolutely, in
// the font's design units.
#pragma once

#include "typesetting/testing/HbShapeOracle.h"
#include "typesetting/testing/ShapedText.h"

#include "typesetting/fonts/VXFont.h"
#include "typesetting/fonts/VXSystemFontCatalog.h"
#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "unicode/database/VXOTScript.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

// One stretch of a generated paragraph that hb-shape can shape as a whole.
struct OracleRun {
    uint64_t first = 0, end = 0;   // glyphs
    VXFont* font = nullptr;
    bool rtl = false;
    uint32_t script = 0;           // OpenType tag of its first glyph
    uint32_t features = 0;
    uint64_t textStart = 0, textEnd = 0;
    ShapedText ours;
};

inline QString isoScriptOf(uint32_t tag)
{
    switch (tag) {
    case VXOTTag('h', 'e', 'b', 'r'): return "Hebr";
    case VXOTTag('a', 'r', 'a', 'b'): return "Arab";
    case VXOTTag('s', 'y', 'r', 'c'): return "Syrc";
    case VXOTTag('m', 'a', 'n', 'd'): return "Mand";
    case VXOTTag('g', 'r', 'e', 'k'): return "Grek";
    case VXOTTag('c', 'y', 'r', 'l'): return "Cyrl";
    default: return "Latn";
    }
}

// The features our run shaping does not apply, by script (hb-shape applies
// them by default), and the optional ones a style switches on.
inline QString hbFeaturesForRun(const QString& script, uint32_t featureBits)
{
    QString features = "-rclt,-dist,-abvm,-blwm,-mset,-stch,-rtlm,-ltra,-ltrm,-rtla";
    if (!(featureBits & 0x1))
        features += ",-liga,-clig";
    if (script == "Arab" || script == "Syrc" || script == "Mand")
        features += ",-locl";
    else
        features += ",-rlig,-calt";
    if (script != "Arab")
        features += ",-curs";
    if (script == "Hebr" || script == "Mand")
        features += ",-mkmk";
    if (featureBits & 0x80)
        features += ",+smcp";
    if (featureBits & 0x2)
        features += ",+dlig";
    return features;
}

inline uint32_t runFeaturesOf(const VXGlyphGenerator* gg, const VXGGGlyph& g)
{
    return GRA_RunAtIndex(gg->runs, g.fGlyphRunIndex).opentypeFeatures;
}

// Absolute positions of the glyphs [first, end) (advances and mark offsets
// in points) in design units.
inline ShapedText absoluteShape(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t textStart,
                              double unitsPerPoint, bool rtl)
{
    ShapedText out;
    double width = 0;
    for (uint64_t i = first; i < end; ++i)
        if (gg->glyphs[i].fOffsetInsideCluster == 0)
            width += gg->glyphs[i].fGlyphX.fFloat;
    double pen = rtl ? width : 0, base = 0;
    for (uint64_t i = first; i < end; ++i) {
        const VXGGGlyph& g = gg->glyphs[i];
        double x;
        if (g.fOffsetInsideCluster == 0) {
            if (rtl)
                pen -= g.fGlyphX.fFloat;
            x = base = pen;
            if (!rtl)
                pen += g.fGlyphX.fFloat;
        } else {
            x = base + g.fGlyphX.fFloat;
        }
        out.glyphs.push_back({g.fGlyphGID, g.fGlyphOffset - textStart, llround(x * unitsPerPoint),
                              llround(g.fGlyphY.fFloat * unitsPerPoint)});
    }
    out.advance = llround(width * unitsPerPoint);
    return out;
}

// The stretches of one font, size, level and feature set.
inline std::vector<OracleRun> oracleRuns(const VXGlyphGenerator* gg)
{
    std::vector<OracleRun> runs;
    for (uint64_t a = 0; a < gg->count;) {
        const VXGGGlyph& lead = gg->glyphs[a];
        uint64_t b = a + 1;
        while (b < gg->count && gg->glyphs[b].fGlyphGlypher == lead.fGlyphGlypher
               && gg->glyphs[b].fGlyphScale == lead.fGlyphScale && gg->glyphs[b].fGlyphDirLevel == lead.fGlyphDirLevel
               && runFeaturesOf(gg, gg->glyphs[b]) == runFeaturesOf(gg, lead))
            ++b;
        OracleRun run;
        run.first = a;
        run.end = b;
        run.font = dynamic_cast<VXFont*>(lead.fGlyphGlypher);
        run.rtl = lead.fGlyphDirLevel & 1;
        run.script = lead.fGlyphScript;
        run.features = runFeaturesOf(gg, lead);
        run.textStart = ~uint64_t(0);
        for (uint64_t i = a; i < b; ++i) {
            run.textStart = std::min(run.textStart, gg->glyphs[i].fGlyphOffset);
            run.textEnd = std::max(run.textEnd, gg->glyphs[i].fGlyphOffset + gg->glyphs[i].fGlyphCharacterCount);
        }
        if (run.font)
            run.ours = absoluteShape(gg, a, b, run.textStart, run.font->getUnitsPerEM() / lead.fGlyphScale, run.rtl);
        runs.push_back(std::move(run));
        a = b;
    }
    return runs;
}

// hb-shape's answer for a text in the run's font, direction, script and
// features, with the paragraph's text either side of it as its context.
inline std::optional<ShapedText> hbShapeRun(const OracleRun& run, const QString& text, const QString& before = {},
                                            const QString& after = {})
{
    const VXSystemFontEntry* entry = VXSystemFontCatalog::shared().entryForPostscriptName(run.font->postscriptName());
    if (!entry)
        return std::nullopt;
    const QString script = isoScriptOf(run.script);
    const auto answers = hbShape({QString::fromUtf8(entry->file), script, run.rtl, hbFeaturesForRun(script, run.features)},
                                 QStringList{text}, before, after);
    if (!answers || answers->size() != 1)
        return std::nullopt;
    return answers->front();
}
