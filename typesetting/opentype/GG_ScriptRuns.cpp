// Script tags for the glyphs of OpenType fonts, and the runs of one script
// and language and of one colour that the substitution works in.

#include "typesetting/opentype/GG_OpenTypeRun.h"

#include "typesetting/opentype/VXGSUB.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXGlypher.h"
#include "unicode/database/VXOTScript.h"

namespace {

constexpr uint32_t kLatn = VXOTTag('l', 'a', 't', 'n');

// Tags for a stretch of one font without a fixed script: each character's
// own, common characters taking the tag before them (at the start, the first
// real tag of the stretch, or Latin when there is none).
void resolveStretch(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    uint32_t rangeFirst = 1, rangeLast = 0, rangeTag = VXOTScriptDefault;
    uint32_t previous = VXOTScriptDefault;
    uint64_t pendingStart = first;   // glyphs from here on still wait for a real tag
    for (uint64_t i = first; i < end; ++i) {
        const uint32_t c = gg->glyphs[i].fGlyphUnicode;
        uint32_t tag;
        if (c < 0x80) {
            // What the blocks give ASCII, without searching them: Latin text
            // goes from letters to spaces and back at every word.
            tag = (c | 0x20) >= 'a' && (c | 0x20) <= 'z' ? kLatn : VXOTScriptDefault;
        } else {
            if (c < rangeFirst || c > rangeLast)
                rangeTag = GetOTScript(c, &rangeFirst, &rangeLast);
            tag = rangeTag;
        }
        if (tag == VXOTScriptDefault)
            tag = previous;
        if (tag != VXOTScriptDefault && previous == VXOTScriptDefault)
            for (uint64_t k = pendingStart; k < i; ++k)
                gg->glyphs[k].fGlyphScript = tag;
        gg->glyphs[i].fGlyphScript = tag;
        previous = tag;
    }
    if (previous == VXOTScriptDefault)
        for (uint64_t k = pendingStart; k < end; ++k)
            gg->glyphs[k].fGlyphScript = kLatn;
}

}   // namespace

void GG_ResolveScripts(VXGlyphGenerator* gg)
{
    if (gg->scriptsResolved)
        return;
    for (uint64_t i = 0; i < gg->count;) {
        VXGlypher* glypher = gg->glyphs[i].fGlyphGlypher;
        uint64_t end = i + 1;
        while (end < gg->count && gg->glyphs[end].fGlyphGlypher == glypher)
            ++end;
        uint32_t fixed = 0;
        if (glypher && (glypher->glypherFlags(&fixed) & VXGlypherFlagOpenType)) {
            if (fixed) {
                for (uint64_t k = i; k < end; ++k)
                    gg->glyphs[k].fGlyphScript = fixed;
            } else {
                resolveStretch(gg, i, end);
            }
        }
        i = end;
    }
    gg->scriptsResolved = 1;
}

uint64_t GG_FindNextScriptAndLanguageRun(const VXGlyphGenerator* gg, VXGSUB* gsub, uint64_t first, uint64_t end,
                                         uint32_t* script, uint32_t* language)
{
    if (end > gg->count)
        end = gg->count;
    if (first >= end)
        return end;
    const uint32_t runScript = gg->glyphs[first].fGlyphScript;
    // The language asked for when the font lists it for the script, else the default.
    uint64_t cachedRun = ~uint64_t(0);
    uint32_t cachedLanguage = VXOTDefaultLanguage;
    auto languageOf = [&](const VXGGGlyph& g) {
        if (g.fGlyphRunIndex != cachedRun) {
            cachedRun = g.fGlyphRunIndex;
            const uint32_t asked = g.fGlyphRunIndex < gg->runs->items.size()
                ? gg->runs->items[g.fGlyphRunIndex].openTypeLanguage : VXOTDefaultLanguage;
            cachedLanguage = asked != VXOTDefaultLanguage && VXGSUB_SupportsLanguage(gsub, runScript, asked)
                ? asked : VXOTDefaultLanguage;
        }
        return cachedLanguage;
    };
    const uint32_t runLanguage = languageOf(gg->glyphs[first]);
    uint64_t k = first + 1;
    while (k < end && gg->glyphs[k].fGlyphScript == runScript && languageOf(gg->glyphs[k]) == runLanguage)
        ++k;
    *script = runScript;
    *language = runLanguage;
    return k;
}

uint64_t GG_FindNextColorRun(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint32_t* featureBits)
{
    if (end > gg->count)
        end = gg->count;
    uint32_t bits = 0;
    uint64_t k = first;
    uint64_t lastRun = ~uint64_t(0);
    VXFColor color{};
    for (; k < end; ++k) {
        const uint64_t runIndex = gg->glyphs[k].fGlyphRunIndex;
        if (runIndex == lastRun)
            continue;
        const VXGlyphRunAttributes& run = GRA_RunAtIndex(gg->runs, runIndex);
        if (k == first)
            color = run.fillColor;
        else if (!VXFColorsEqual(run.fillColor, color))
            break;
        bits |= run.opentypeFeatures;
        lastRun = runIndex;
    }
    *featureBits = bits;
    return k;
}
