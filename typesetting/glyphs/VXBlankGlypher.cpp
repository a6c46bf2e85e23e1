#include "typesetting/glyphs/VXBlankGlypher.h"

VXBlankGlypher* VXBlankGlypher::sharedBlankGlypher()
{
    // Made once and never released: glyph records everywhere point to it.
    static VXBlankGlypher* shared = [] {
        auto* g = new VXBlankGlypher;
        g->retain();
        return g;
    }();
    return shared;
}
