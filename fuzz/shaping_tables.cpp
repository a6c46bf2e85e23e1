// Shaping a fixed text with fuzzed layout tables: the input is split into a
// GSUB, a GPOS and a GDEF table, which shape a mixed Arabic, Hebrew, Syriac
// and Latin text set in an installed font (whose cmap and advances are real)
// in the direction and with the scripts of the runs the input chooses. One
// direction an input: a hostile table spends the shaper's whole budget in
// each, so shaping both would halve the inputs tried for no new paths.
#include "typesetting/opentype/GG_OpenTypeRun.h"
#include "typesetting/shaping/GG_ResolveDirections.h"
#include "typesetting/fonts/VXFont.h"
#include "typesetting/opentype/VXFontOpenTypeTables.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "unicode/database/VXOTScript.h"
#include "unicode/database/VXUDB.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

uint8_t* copyOf(const uint8_t* data, size_t size)
{
    auto* p = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size)
        std::memcpy(p, data, size);
    return p;
}

VXFont* font()
{
    static VXFont* f = [] {
        VXUDB_Initialize();
        pf::Ref<VXFont> loaded = VXFont::initWithPostscriptName("NotoNaskhArabic-Regular");
        if (!loaded)
            std::abort();
        loaded->retain();   // kept for the whole run
        return loaded.get();
    }();
    return f;
}

constexpr uint32_t kScripts[] = {VXOTTag('a', 'r', 'a', 'b'), VXOTTag('l', 'a', 't', 'n'), VXOTTag('h', 'e', 'b', 'r'),
                                 VXOTTag('s', 'y', 'r', 'c'), VXOTTag('m', 'a', 'n', 'd'), VXOTTag('g', 'r', 'e', 'k')};

void shape(const VXFontOpenTypeTables& tables, int32_t direction, uint8_t scriptChoice, uint32_t features)
{
    static const QString text = QString::fromUtf8("بِسْمِ اللَّهِ لَا ـــ ffi AVA שָׁלוֹם ܫܠܡܐ ۖ");
    VXFont* f = font();
    VXGlyphGenerator* gg = GG_Alloc();
    VXGlyphRunAttributes run;
    GRA_FillDefaultAttributes(&run, f->metrics());
    run.opentypeFeatures = features;
    GG_StartNewRun(gg, run);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uint32_t c = text.at(i).unicode();
        VXGGGlyph g{};
        g.fGlyphUnicode = c;
        g.fGlyphOffset = uint64_t(i);
        g.fGlyphGlypher = f;
        g.fGlyphScale = 12;
        g.fClusterSize = 1;
        g.fGlyphCharacterCount = 1;
        g.fGlyphDirection = int16_t(VXUDBGetCharacaterDirection(c));
        g.fGlyphJoiningClass = int16_t(VXUDBGetArabicJoiningClass(c));
        g.fGlyphContextualFormType = 3;
        const uint16_t gid = f->getGlyphID(c);
        g.fGlyphGID = gid == 0xFFFF ? 0 : gid;
        g.fGlyphScript = kScripts[(scriptChoice + uint8_t(i / 8)) % 6];
        GG_AppendGlyph(gg, g);
    }
    gg->scriptsResolved = 1;
    GG_ResolveDirectionsAndRemoveMarkers(gg, direction, true);
    for (uint64_t a = 0; a < gg->count;) {
        uint64_t b = a + 1;
        while (b < gg->count && gg->glyphs[b].fGlyphDirLevel == gg->glyphs[a].fGlyphDirLevel)
            ++b;
        a = uint64_t(int64_t(b) + GG_ShapeOpenTypeRunWithTables(gg, a, b, tables));
    }
    GG_Dispose(gg);
}

}   // namespace

// fontconfig keeps what it parsed from its configuration for the life of the
// process; the leak checker is told to ignore it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const size_t gsubSize = std::min<size_t>((size_t(data[0]) << 8) | data[1], size - 8);
    const size_t gposSize = std::min<size_t>((size_t(data[2]) << 8) | data[3], size - 8 - gsubSize);
    const uint8_t flags = data[4];
    const uint32_t features = (uint32_t(data[5]) << 16) | (uint32_t(data[6]) << 8) | data[7];
    const uint8_t* gsubBytes = data + 8;
    const uint8_t* gposBytes = gsubBytes + gsubSize;
    const uint8_t* gdefBytes = gposBytes + gposSize;
    const size_t gdefSize = size - 8 - gsubSize - gposSize;

    VXFontOpenTypeTables tables;
    tables.gdef = VXGDEF_AllocWithBufferNoCopy(copyOf(gdefBytes, gdefSize), gdefSize);
    tables.gsub = VXGSUB_AllocWithBufferNoCopy(copyOf(gsubBytes, gsubSize), gsubSize, tables.gdef, flags & 1);
    tables.gpos = VXGPOS_AllocWithBufferNoCopy(copyOf(gposBytes, gposSize), gposSize, tables.gdef);
    shape(tables, (flags & 2) ? 3 : 0, flags >> 2, features);
    VXGSUB_Dispose(tables.gsub);
    VXGPOS_Dispose(tables.gpos);
    VXGDEF_Dispose(tables.gdef);
    return 0;
}
