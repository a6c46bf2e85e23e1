// The OpenType layout tables of a font: GDEF, GSUB and GPOS handles made from
// the font's own table bytes (read in place) the first time shaping asks for
// any of them, and kept for the font's life.
#pragma once

#include "typesetting/opentype/VXGDEF.h"
#include "typesetting/opentype/VXGPOS.h"
#include "typesetting/opentype/VXGSUB.h"

class VXFont;
class VXPlatformFont;

VXGDEF* VXGDEF_AllocWithFontRef(const VXPlatformFont* font);
VXGSUB* VXGSUB_AllocWithFontRef(const VXPlatformFont* font, VXGDEF* gdef);
VXGPOS* VXGPOS_AllocWithFontRef(const VXPlatformFont* font, VXGDEF* gdef);
// Whether the font's version string names the tools that stored the
// backtracks of chained contexts in reading order.
bool VXGSUB_FontHasBuggyType6Table(const VXPlatformFont* font);

struct VXFontOpenTypeTables {
    VXGDEF* gdef = nullptr;
    VXGSUB* gsub = nullptr;
    VXGPOS* gpos = nullptr;
};

// The font's tables; all none for a font that is not an OpenType font. The
// tables keep the font alive: fonts live as long as the process's font cache.
const VXFontOpenTypeTables& VXFontGetOpenTypeTables(VXFont* font);
inline VXGDEF* VXFontGDEF(VXFont* font) { return VXFontGetOpenTypeTables(font).gdef; }
inline VXGSUB* VXFontGSUB(VXFont* font) { return VXFontGetOpenTypeTables(font).gsub; }
inline VXGPOS* VXFontGPOS(VXFont* font) { return VXFontGetOpenTypeTables(font).gpos; }
