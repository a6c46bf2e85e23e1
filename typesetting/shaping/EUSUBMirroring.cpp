// Right-to-left text: soft hyphens become the marks the line setter shows as
// a hyphen of the right kind, and paired punctuation on right-to-left levels
// is drawn with its mirror image's glyph.

#include "typesetting/shaping/VXUSUB.h"

#include "unicode/database/VXUDB.h"

namespace {

uint32_t mirrorOf(uint32_t c)
{
    switch (c) {
    case '(':
        return ')';
    case ')':
        return '(';
    case '<':
        return '>';
    case '>':
        return '<';
    case '[':
        return ']';
    case ']':
        return '[';
    case '{':
        return '}';
    case '}':
        return '{';
    case 0x00AB:
        return 0x00BB;
    case 0x00BB:
        return 0x00AB;
    case 0x2039:
        return 0x203A;
    case 0x203A:
        return 0x2039;
    default:
        return 0;
    }
}

}   // namespace

void EUSUB_ResolveRTLHyphensAndMirroring(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    for (uint64_t i = first; i < end && i < gg->count; ++i) {
        VXGGGlyph& g = gg->glyphs[i];
        if (g.fGlyphUnicode == 0x00AD) {
            if (i > 0)
                g.fGlyphUnicode = gg->glyphs[i - 1].fGlyphDirection == VXDirHebrew ? VXGGHebrewHyphenMarkCharacter
                                                                                  : VXGGHyphenMarkCharacter;
        } else if (g.fGlyphDirLevel & 1) {
            if (const uint32_t mirror = mirrorOf(g.fGlyphUnicode))
                GG_OverrideGIDWithGIDOfUnicode(gg, i, mirror);
        }
    }
}
