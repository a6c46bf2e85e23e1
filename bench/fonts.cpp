// Font tables against FreeType on the same glyphs: character-to-glyph
// lookups and advance lookups per second, the time to open a font by its
// PostScript name (a new font object, and the manager's shared one), and the
// fallback search for a character that no installed font has.

#include "typesetting/fonts/VXFont.h"
#include "typesetting/fonts/VXFontManager.h"
#include "typesetting/fonts/VXSystemFontCatalog.h"
#include "unicode/database/VXUDB.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The code points a font maps, in code point order (as FreeType lists them).
std::vector<uint32_t> mappedCodePoints(VXFont* font)
{
    std::vector<uint32_t> codes;
    FT_Face face = font->getCGFont()->ftFace();
    FT_UInt glyph = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph)) {
        if (c >= 0x20 && !(c >= 0xF300 && c <= 0xF800))
            codes.push_back(uint32_t(c));
    }
    return codes;
}

VXFont* fontNamed(const char* postscriptName)
{
    VXUDB_Initialize();
    return VXFontManager::fontManager()->getFontWithPostscriptName(postscriptName);
}

void BM_CmapLookup(benchmark::State& state, const char* postscriptName)
{
    VXFont* font = fontNamed(postscriptName);
    if (!font) {
        state.SkipWithError("font not installed");
        return;
    }
    const std::vector<uint32_t> codes = mappedCodePoints(font);
    for (auto _ : state) {
        uint32_t sum = 0;
        for (uint32_t c : codes)
            sum += font->getGlyphID(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(codes.size()));
}

void BM_CmapLookupFreeType(benchmark::State& state, const char* postscriptName)
{
    VXFont* font = fontNamed(postscriptName);
    if (!font) {
        state.SkipWithError("font not installed");
        return;
    }
    const std::vector<uint32_t> codes = mappedCodePoints(font);
    FT_Face face = font->getCGFont()->ftFace();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (uint32_t c : codes)
            sum += FT_Get_Char_Index(face, c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(codes.size()));
}

BENCHMARK_CAPTURE(BM_CmapLookup, format4_NotoSans, "NotoSans-Regular");
BENCHMARK_CAPTURE(BM_CmapLookupFreeType, format4_NotoSans, "NotoSans-Regular");
BENCHMARK_CAPTURE(BM_CmapLookup, format12_DejaVuSans, "DejaVuSans");
BENCHMARK_CAPTURE(BM_CmapLookupFreeType, format12_DejaVuSans, "DejaVuSans");

void BM_Advance(benchmark::State& state)
{
    VXFont* font = fontNamed("NotoSans-Regular");
    const uint16_t count = font->numOfGlyphs();
    for (auto _ : state) {
        double sum = 0;
        for (uint16_t g = 0; g < count; ++g)
            sum += font->getGlyphWidth(g);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_Advance);

void BM_AdvanceFreeType(benchmark::State& state)
{
    VXFont* font = fontNamed("NotoSans-Regular");
    FT_Face face = font->getCGFont()->ftFace();
    const uint16_t count = font->numOfGlyphs();
    for (auto _ : state) {
        FT_Fixed sum = 0;
        for (uint16_t g = 0; g < count; ++g) {
            FT_Fixed advance = 0;
            FT_Get_Advance(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance);
            sum += advance;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_AdvanceFreeType);

// A new font object each time: the face is loaded and the cmap read.
void BM_OpenFontByPostscriptNameCold(benchmark::State& state)
{
    VXSystemFontCatalog::shared();
    for (auto _ : state) {
        auto font = VXFont::initWithPostscriptName("NotoSansHebrew-Regular");
        benchmark::DoNotOptimize(font->getGlyphID(0x05D0));
    }
}
BENCHMARK(BM_OpenFontByPostscriptNameCold)->Unit(benchmark::kMicrosecond);

void BM_OpenFontByPostscriptNameWarm(benchmark::State& state)
{
    fontNamed("NotoSansHebrew-Regular")->getGlyphID(0x05D0);
    for (auto _ : state)
        benchmark::DoNotOptimize(VXFontManager::fontManager()->getFontWithPostscriptName("NotoSansHebrew-Regular"));
}
BENCHMARK(BM_OpenFontByPostscriptNameWarm);

// A character no installed font has: every candidate is asked.
void BM_FallbackForMissingCharacter(benchmark::State& state)
{
    VXFont* font = fontNamed("NotoSans-Regular");
    for (auto _ : state)
        benchmark::DoNotOptimize(VXFontManager::fontManager()->substituteFontToFontWithCharacter(font, 0x10FFFD));
}
BENCHMARK(BM_FallbackForMissingCharacter)->Unit(benchmark::kMillisecond);

// A character another font has, found through the cache after the first time.
void BM_FallbackForHebrewCached(benchmark::State& state)
{
    VXFont* font = fontNamed("NotoSans-Regular");
    for (auto _ : state)
        benchmark::DoNotOptimize(VXFontManager::fontManager()->substituteFontToFontWithCharacter(font, 0x05D0));
}
BENCHMARK(BM_FallbackForHebrewCached);

} // namespace
