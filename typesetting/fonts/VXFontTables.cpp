/*
 * Turns the raw head, hhea, hmtx, name, post and OS/2 tables of a font into advances, strings,
 * glyph names and em-based metrics. The parsers take bare spans and keep no state, so they can run
 * in any order; the Get functions fetch the spans from a platform font and pass them on. Tables
 * that are short or absent lead to empty results or default values, not to errors. Measures stay
 * in design units until they are divided by the units per em.
 */
#include "typesetting/fonts/VXFontTables.h"

#include "typesetting/fonts/VXPlatformFont.h"
#include "unicode/encodings/VXTextEncodings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// A name's position is the glyph name index that a post table stores, so entries must not be
// reordered, inserted or dropped.
constexpr const char* kStandardMacGlyphNames[] = {
    ".notdef", ".null", "nonmarkingreturn", "space", "exclam", "quotedbl", "numbersign", "dollar", "percent",
    "ampersand", "quotesingle", "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less",
    "equal", "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright",
    "asciicircum", "underscore", "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde",
    "Adieresis", "Aring", "Ccedilla", "Eacute", "Ntilde", "Odieresis", "Udieresis", "aacute", "agrave",
    "acircumflex", "adieresis", "atilde", "aring", "ccedilla", "eacute", "egrave", "ecircumflex", "edieresis",
    "iacute", "igrave", "icircumflex", "idieresis", "ntilde", "oacute", "ograve", "ocircumflex", "odieresis",
    "otilde", "uacute", "ugrave", "ucircumflex", "udieresis", "dagger", "degree", "cent", "sterling", "section",
    "bullet", "paragraph", "germandbls", "registered", "copyright", "trademark", "acute", "dieresis", "notequal",
    "AE", "Oslash", "infinity", "plusminus", "lessequal", "greaterequal", "yen", "mu", "partialdiff", "summation",
    "product", "pi", "integral", "ordfeminine", "ordmasculine", "Omega", "ae", "oslash", "questiondown",
    "exclamdown", "logicalnot", "radical", "florin", "approxequal", "Delta", "guillemotleft", "guillemotright",
    "ellipsis", "nonbreakingspace", "Agrave", "Atilde", "Otilde", "OE", "oe", "endash", "emdash", "quotedblleft",
    "quotedblright", "quoteleft", "quoteright", "divide", "lozenge", "ydieresis", "Ydieresis", "fraction",
    "currency", "guilsinglleft", "guilsinglright", "fi", "fl", "daggerdbl", "periodcentered", "quotesinglbase",
    "quotedblbase", "perthousand", "Acircumflex", "Ecircumflex", "Aacute", "Edieresis", "Egrave", "Iacute",
    "Icircumflex", "Idieresis", "Igrave", "Oacute", "Ocircumflex", "apple", "Ograve", "Uacute", "Ucircumflex",
    "Ugrave", "dotlessi", "circumflex", "tilde", "macron", "breve", "dotaccent", "ring", "cedilla", "hungarumlaut",
    "ogonek", "caron", "Lslash", "lslash", "Scaron", "scaron", "Zcaron", "zcaron", "brokenbar", "Eth", "eth",
    "Yacute", "yacute", "Thorn", "thorn", "minus", "multiply", "onesuperior", "twosuperior", "threesuperior",
    "onehalf", "onequarter", "threequarters", "franc", "Gbreve", "gbreve", "Idotaccent", "Scedilla", "scedilla",
    "Cacute", "cacute", "Ccaron", "ccaron", "dcroat",
};
static_assert(std::size(kStandardMacGlyphNames) == 258);

// Covers the header up to and including the metrics count, the two bytes at offset 34.
constexpr size_t kHheaSize = 36;
constexpr size_t kPostHeader = 32;

// Platforms 0 and 3 are read as big-endian UTF-16, platform 1 with encoding 0 as Mac Roman, and
// everything else byte for byte as Latin-1.
QString decodeNameBytes(VXFontTableSpan bytes, uint16_t platformID, uint16_t encodingID)
{
    if (platformID == 0 || platformID == 3) {
        QString text;
        text.reserve(qsizetype(bytes.size() / 2));
        // Stopping at i + 1 drops an odd last byte. Surrogate pairs need no handling, as both
        // halves are appended in order.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            text.append(QChar(bytes.u16(i)));
        return text;
    }
    if (platformID == 1 && encodingID == 0) {
        std::vector<char16_t> units(bytes.size());
        const size_t made = VXConvertFrom8BitToUnicode(VXEncodingMacRoman, bytes.data(), bytes.size(), units.data(),
                                                       units.size());
        return QString::fromUtf16(units.data(), qsizetype(std::min(made, units.size())));
    }
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

const char* VXStandardMacGlyphName(uint16_t index)
{
    return index < std::size(kStandardMacGlyphNames) ? kStandardMacGlyphNames[index] : nullptr;
}

// The result is never 0, so callers may divide by it: a short table and a stored 0 both give 2048.
uint16_t VXHeadUnitsPerEm(VXFontTableSpan head)
{
    const uint16_t units = head.contains(18, 2) ? head.u16(18) : 0;
    return units ? units : 2048;
}

// Gives one advance per glyph in design units, or an empty vector when the header is short, there
// are no glyphs, or hmtx cannot hold all the records that hhea announces.
std::vector<uint16_t> VXReadDesignAdvances(VXFontTableSpan hhea, VXFontTableSpan hmtx, uint32_t glyphCount)
{
    if (!hhea.contains(0, kHheaSize) || hmtx.empty() || glyphCount == 0)
        return {};
    const uint16_t metricsCount = hhea.u16(34);
    if (metricsCount == 0 || !hmtx.containsArray(0, metricsCount, 4))
        return {};
    std::vector<uint16_t> advances(glyphCount);
    // Records are 4 bytes with the advance first. Glyphs beyond the last record share its advance,
    // as in monospaced fonts: with 3 records, glyph 7 reads record 2 at byte 8.
    for (uint32_t glyph = 0; glyph < glyphCount; ++glyph)
        advances[glyph] = hmtx.u16(4 * size_t(std::min<uint32_t>(glyph, metricsCount - 1u)));
    return advances;
}

std::vector<uint16_t> GetDesignUnitsWidthTable(const VXPlatformFont* font)
{
    if (!font)
        return {};
    return VXReadDesignAdvances(font->tableSpan(VXFontTag("hhea")), font->tableSpan(VXFontTag("hmtx")),
                                font->numberOfGlyphs());
}

// Advances as fractions of the em: 1024 units in a 2048-unit font become 0.5. A font without a
// head table gets no widths, although VXHeadUnitsPerEm would supply a default.
std::vector<double> GetWidthsTable(const VXPlatformFont* font)
{
    if (!font || font->tableSpan(VXFontTag("head")).empty())
        return {};
    const std::vector<uint16_t> advances = GetDesignUnitsWidthTable(font);
    const double unitsPerEm = VXHeadUnitsPerEm(font->tableSpan(VXFontTag("head")));
    std::vector<double> widths(advances.size());
    for (size_t i = 0; i < advances.size(); ++i)
        widths[i] = advances[i] / unitsPerEm;
    return widths;
}

// Reads format 0 name tables only. Records of 12 bytes start at byte 6, and their string offsets
// count from the storage area whose position is stored at byte 4.
QString VXNameTableString(VXFontTableSpan name, uint16_t platformID, uint16_t encodingID, uint16_t languageID,
                          uint16_t nameID)
{
    if (!name.contains(0, 6) || name.u16(0) != 0)
        return {};
    const uint16_t count = name.u16(2);
    const VXFontTableSpan storage = name.from(name.u16(4));
    // The count is not trusted alone: the scan also ends at the first record that does not fit in
    // the table.
    for (size_t i = 0; i < count && name.contains(6 + 12 * i, 12); ++i) {
        const size_t at = 6 + 12 * i;
        // All four IDs must match exactly, with no fallback to another language. The first match
        // decides, even if its string turns out to be unreadable.
        if (name.u16(at) != platformID || name.u16(at + 2) != encodingID || name.u16(at + 4) != languageID ||
            name.u16(at + 6) != nameID)
            continue;
        const size_t length = name.u16(at + 8);
        const size_t offset = name.u16(at + 10);
        if (!storage.contains(offset, length))
            return {};   // a record that points outside the table has no string
        return decodeNameBytes(storage.sub(offset, length), platformID, encodingID);
    }
    return {};
}

QString GetNameTableString(const VXPlatformFont* font, uint16_t platformID, uint16_t encodingID, uint16_t languageID,
                           uint16_t nameID)
{
    if (!font)
        return {};
    return VXNameTableString(font->tableSpan(VXFontTag("name")), platformID, encodingID, languageID, nameID);
}

// Only a short header gives nullopt. Versions other than 1 and 2 give the header values with no
// glyph names, so callers must not assume that glyphNames covers every glyph.
std::optional<VXPostTable> VXReadPostTable(VXFontTableSpan post)
{
    if (!post.contains(0, kPostHeader))
        return std::nullopt;
    VXPostTable table;
    table.version = post.u32(0);
    // A 16.16 fixed-point number: the stored value 0xFFF40000 is -786432, which gives -12 degrees.
    table.italicAngle = post.s32(4) / 65536.0;
    // Both underline values stay in design units here; VXReadFontMetrics scales them.
    table.underlinePosition = post.s16(8);
    table.underlineThickness = post.s16(10);
    table.isFixedPitch = post.u32(12) != 0;
    if (table.version == 0x00010000) {
        for (const char* name : kStandardMacGlyphNames)
            table.glyphNames.emplace_back(name);
    } else if (table.version == 0x00020000 && post.contains(kPostHeader, 2)) {
        const uint16_t glyphCount = post.u16(kPostHeader);
        const size_t indexAt = kPostHeader + 2;
        if (!post.containsArray(indexAt, glyphCount, 2))
            return table;   // names unreadable; the header still counts
        // The Pascal strings that follow the indices, in order.
        std::vector<QByteArray> extraNames;
        // Each string is a length byte followed by that many characters. An empty string still
        // takes an entry and one byte, which keeps later indices right and the loop moving.
        for (size_t at = indexAt + 2 * size_t(glyphCount); at < post.size();) {
            const size_t length = post.u8(at);
            const VXFontTableSpan text = post.sub(at + 1, length);
            // A string cut off by the end of the table is dropped, while those before it are kept.
            if (text.size() != length)
                break;
            extraNames.emplace_back(reinterpret_cast<const char*>(text.data()), qsizetype(length));
            at += 1 + length;
        }
        table.glyphNames.reserve(glyphCount);
        for (size_t glyph = 0; glyph < glyphCount; ++glyph) {
            // Indices below 258 pick a standard name and the rest count into the extra strings, so
            // 260 means extraNames[2]. An index without a string adds an empty name, so that
            // positions still equal glyph numbers.
            const uint16_t index = post.u16(indexAt + 2 * glyph);
            if (index < 258)
                table.glyphNames.emplace_back(kStandardMacGlyphNames[index]);
            else if (size_t(index - 258) < extraNames.size())
                table.glyphNames.push_back(extraNames[index - 258]);
            else
                table.glyphNames.emplace_back();
        }
    }
    return table;
}

// The fallback x-height is in design units, since it is divided by the em like the table's own
// value. A short hhea leaves ascent, descent and leading at 0.
VXFontMetrics VXReadFontMetrics(VXFontTableSpan hhea, VXFontTableSpan os2, VXFontTableSpan post, uint16_t unitsPerEm,
                                int32_t xHeightFallback)
{
    VXFontMetrics metrics;
    const double em = unitsPerEm ? unitsPerEm : 2048;
    if (hhea.contains(0, kHheaSize)) {
        metrics.ascent = hhea.s16(4) / em;
        // The descent is usually stored as a negative number, but the metrics keep it positive:
        // -200 in a 1000-unit font gives 0.2.
        metrics.descent = std::fabs(hhea.s16(6) / em);
        metrics.leading = hhea.s16(8) / em;
    }
    const std::optional<VXPostTable> postTable = VXReadPostTable(post);
    const double underline = postTable ? std::fabs(postTable->underlinePosition / em) : 0;
    const double thickness = postTable ? postTable->underlineThickness / em : 0;
    // A missing post table and a stored 0 look alike here; both give an underline 0.1 em deep and
    // 0.05 em thick.
    metrics.underlinePosition = underline != 0 ? underline : 0.1;
    metrics.underlineThickness = thickness != 0 ? thickness : 0.05;
    int32_t xHeight = xHeightFallback;
    // The x-height field exists from OS/2 version 2 on and ends at byte 88. A zero or negative
    // value keeps the fallback.
    if (os2.contains(0, 88) && os2.u16(0) >= 2 && os2.s16(86) > 0)
        xHeight = os2.s16(86);
    metrics.xHeight = xHeight / em;
    return metrics;
}
