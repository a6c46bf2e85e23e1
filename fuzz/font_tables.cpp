// Font table parsing: the input is taken as a whole font file (its table
// directory) and each of its tables, and as a bare table of every kind we
// read, so the fuzzer reaches the parsers both with and without a valid
// directory around them.
#include "typesetting/fonts/VXFont.h"
#include "typesetting/fonts/VXFontTables.h"
#include "typesetting/fonts/VXKern.h"
#include "typesetting/testing/SFNTFile.h"
#include "typesetting/fonts/VXUnicodeTable.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

// Parser results are added into this volatile so the compiler cannot drop the calls as unused. Its
// value is never checked, and unsigned wraparound does no harm.
volatile uint32_t sink;

void exerciseCmap(VXFontTableSpan cmap)
{
    VXUnicodeTable* table = UnicodeTableCreateFromCmap(cmap, 0x4801);   // a family ID that enables every repair
    if (!table)
        return;
    // Covers both sides of the 16-bit limit: ASCII, Hebrew, private-use values, 0xFFFF, then
    // 0x1F600 and 0x10FFFF, the last Unicode code point.
    for (uint32_t c : {0x20u, 0x41u, 0xA0u, 0x5BEu, 0x5D0u, 0x5EAu, 0xE802u, 0xF041u, 0xFFFFu, 0x1F600u, 0x10FFFFu})
        sink = sink + UnicodeTableLookupGlyphID(table, c);
    // Steps of 7 sample 110 code points, 0 to 763, rather than all 768.
    for (uint32_t c = 0; c < 0x300; c += 7)
        sink = sink + UnicodeTableLookupGlyphID(table, c);
    // Converted only after the lookups above, so the table is queried in its first form and again
    // in its flat one.
    UnicodeTableConvertToFlatSortedFormat(table, true);
    sink = sink + UnicodeTableLookupGlyphID(table, 0x5D0);
    UnicodeTableDispose(table);
}

// Hands the same bytes to each reader in turn, with no directory needed to reach it.
void exerciseTables(VXFontTableSpan bytes)
{
    exerciseCmap(bytes);
    VXKern* kern = VXKern_New(bytes);
    sink = sink + uint32_t(VXKern_Kern(kern, 1, 2)) + uint32_t(VXKern_Kern(kern, 0x24, 0x39));
    VXKern_Dispose(kern);
    sink = sink + uint32_t(VXNameTableString(bytes, 3, 1, 0x409, 1).size());
    sink = sink + uint32_t(VXNameTableString(bytes, 1, 0, 0, 5).size());
    if (auto post = VXReadPostTable(bytes))
        sink = sink + uint32_t(post->glyphNames.size());
    // One input plays both tables: the whole as the first, its second half as the second.
    sink = sink + uint32_t(VXReadDesignAdvances(bytes, bytes.from(bytes.size() / 2), 300).size());
    sink = sink + uint32_t(VXOpenTypeScriptTags(bytes).size());
    const VXFontMetrics metrics = VXReadFontMetrics(bytes, bytes, bytes, VXHeadUnitsPerEm(bytes), 0);
    sink = sink + uint32_t(metrics.ascent > 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const VXFontTableSpan bytes(data, size);
    exerciseTables(bytes);

    // The local reference keeps the file alive while the spans taken from it are in use.
    const auto file = VXSFNTFile::initWithFileData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const VXFontTableSpan cmap = file->tableSpan(VXFontTag("cmap"));
    exerciseCmap(cmap);
    const VXFontTableSpan hhea = file->tableSpan(VXFontTag("hhea"));
    const VXFontTableSpan hmtx = file->tableSpan(VXFontTag("hmtx"));
    sink = sink + uint32_t(VXReadDesignAdvances(hhea, hmtx, 1000).size());
    VXKern* kern = VXKern_New(file->tableSpan(VXFontTag("kern")));
    sink = sink + uint32_t(VXKern_Kern(kern, 3, 4));
    VXKern_Dispose(kern);
    sink = sink + uint32_t(VXNameTableString(file->tableSpan(VXFontTag("name")), 3, 1, 0x409, 4).size());
    if (auto post = VXReadPostTable(file->tableSpan(VXFontTag("post"))))
        sink = sink + uint32_t(post->glyphNames.size());
    sink = sink + uint32_t(VXOpenTypeScriptTags(file->tableSpan(VXFontTag("GSUB"))).size());
    // No result is compared here, so a failure shows only as a crash, sanitizer report or exceeded
    // limit.
    return 0;
}
