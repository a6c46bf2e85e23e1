// The glyph definition table: which glyphs are bases, ligatures, marks and
// components, and the marks' attachment classes. Every glyph of a shaping run
// gets its class as lookup-flag bits in fGlyphDefinition, which is how the
// lookups' flags skip glyphs.
#pragma once

#include "typesetting/glyphs/VXGGGlyph.h"
#include "typesetting/opentype/VXOTBytes.h"
#include "typesetting/opentype/VXOTCommon.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class VXFont;

struct VXGDEF {
    VXFontTableSpan bytes;   // the font's table, or the owned copy
    uint8_t* owned;          // malloc'd copy this handle owns, if any
    uint32_t loggedFaults;
    size_t glyphClassDef;         // 0 when absent
    size_t markAttachClassDef;    // 0 when absent
    VXOTClassDefProc glyphClassOf;
    VXOTClassDefProc markAttachClassOf;
    // The class bits of every glyph the class tables name, worked out once:
    // every shaping run asks for the class of each of its glyphs.
    std::vector<uint16_t> definitions;

    VXOTBytes view() const { return {bytes, const_cast<uint32_t*>(&loggedFaults)}; }
};

// Takes over a malloc'd table; none for a null table.
VXGDEF* VXGDEF_AllocWithBufferNoCopy(uint8_t* table, size_t size);
// Reads the font's table in place; none for an empty span.
VXGDEF* VXGDEF_AllocWithSpan(VXFontTableSpan table);
void VXGDEF_Dispose(VXGDEF* gdef);

// The class bits of one glyph (0 without a GDEF or a glyph class table).
uint16_t VXGDEF_GlyphDefinition(const VXGDEF* gdef, uint16_t glyph);

// Classifies count glyphs. With setBaseIndex, each glyph's fBaseIndex becomes
// the number of glyphs up to and including it that are not marks (joiners of
// base class do not count), so a mark knows which base, or which component of
// a ligature formed later, it followed.
void VXGDEF_ProcessGlyphs(const VXGDEF* gdef, VXGGGlyph* glyphs, uint64_t count, bool setBaseIndex);
