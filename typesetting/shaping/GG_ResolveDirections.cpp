#include "typesetting/shaping/GG_ResolveDirections.h"

#include "unicode/bidi/VXBidiAlgorithm.h"
#include "unicode/database/VXUDB.h"

#include <vector>

namespace {

// Tab, line separator, the story-point end, the paragraph neutral and custom
// inline elements stand between the text's runs on the paragraph's side.
bool takesParagraphDirection(uint32_t c)
{
    return c == 0x0009 || c == 0x2028 || c == 0xF41B || c == 0xF500 || c == 0xF701;
}

// Takes the markers out; with levelZero, also puts the glyphs on level 0.
void removeMarkers(VXGlyphGenerator* gg, bool levelZero = false)
{
    uint64_t kept = 0;
    for (uint64_t i = 0; i < gg->count; ++i) {
        if (gg->glyphs[i].fGlyphIsMarker)
            continue;
        if (levelZero)
            gg->glyphs[i].fGlyphDirLevel = 0;
        if (kept != i)   // most paragraphs have no markers: nothing moves
            gg->glyphs[kept] = gg->glyphs[i];
        ++kept;
    }
    gg->count = kept;
}

// The classes that resolve to level 0 in a left-to-right paragraph holding
// nothing else: no right-to-left letter or Arabic number and no explicit
// embedding means every European number follows a left-to-right letter (or
// the paragraph's start) and so becomes one, and every neutral stands between
// left-to-right sides.
bool staysOnLevelZero(int32_t direction)
{
    switch (direction) {
    case VXDirL:
    case VXDirEN:
    case VXDirES:
    case VXDirET:
    case VXDirCS:
    case VXDirNSM:
    case VXDirBN:
    case VXDirB:
    case VXDirS:
    case VXDirWS:
    case VXDirON:
    case VXDirHyphenMinus:
    case VXDirOpeningBracket:
    case VXDirClosingBracket:
        return true;
    default:
        return false;
    }
}

// Scratch buffers shared by the paragraphs shaped on one thread; they only grow.
thread_local std::vector<int32_t> tClasses;
thread_local std::vector<uint16_t> tLevels;

}   // namespace

void GG_ResolveDirectionsAndRemoveMarkers(VXGlyphGenerator* gg, int32_t paragraphDirection, bool resolve)
{
    if (!resolve) {
        for (uint64_t i = 0; i < gg->count; ++i)
            gg->glyphs[i].fGlyphDirLevel = 0;
        removeMarkers(gg);
        return;
    }
    auto classOf = [paragraphDirection](const VXGGGlyph& g) {
        return takesParagraphDirection(g.fGlyphUnicode) ? paragraphDirection : int32_t(g.fGlyphDirection);
    };
    bool allOnLevelZero = paragraphDirection == 0;
    for (uint64_t i = 0; i < gg->count && allOnLevelZero; ++i)
        allOnLevelZero = staysOnLevelZero(classOf(gg->glyphs[i]));
    if (allOnLevelZero) {
        // Most paragraphs of left-to-right text: nothing to resolve.
        removeMarkers(gg, true);
        return;
    }
    if (tClasses.size() < gg->count) {
        tClasses.resize(gg->capacity);
        tLevels.resize(gg->capacity);
    }
    for (uint64_t i = 0; i < gg->count; ++i)
        tClasses[i] = classOf(gg->glyphs[i]);
    VXBidiAlgorithm::resolveDirectionsUnicodeDirectionsLevelsCount(uint32_t(paragraphDirection), tClasses.data(),
                                                                 tLevels.data(), gg->count);
    for (uint64_t i = 0; i < gg->count; ++i)
        gg->glyphs[i].fGlyphDirLevel = int16_t(tLevels[i]);
    removeMarkers(gg);
}
