/*
 * Keeps the fixed table of control words and serves it in two ways: the row for one word, and the
 * table as a whole. A lookup goes through a hash index that is built from the table on first use
 * and kept until the process ends, so later lookups do not walk the rows. Both ways hand out
 * pointers into the same constant rows, which callers neither free nor change. A word without a
 * row, `bin`, `u` and `uc` among them, gives null, and the caller has to deal with it by other
 * means.
 */
#include "rtf/rtfimport/VXRTFKeyword.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

// Rows in a fixed order; the words are unique.
constexpr VXRTFKeyword kRTFKeywords[] = {
    // document header
    {"rtf", 0, 0, 0}, {"ansicpg", 0, 1, 0}, {"mac", 0, 2, 0}, {"cocoartf", 0, 3, 0}, {"tarsinrtf", 0, 4, 0},
    {"revisions", 0, 5, 0}, {"deflang", 0, 6, 0},
    // destinations: the value is the output type the group gets, 0 skips it
    {"revtbl", 1, 8, 0}, {"colortbl", 1, 7, 0}, {"fonttbl", 1, 4, 0}, {"author", 1, 0, 0}, {"buptim", 1, 0, 0},
    {"comment", 1, 0, 0}, {"creatim", 1, 0, 0}, {"doccomm", 1, 0, 0}, {"footer", 1, 10, 0}, {"footerf", 1, 12, 0},
    {"footerl", 1, 14, 0}, {"footerr", 1, 16, 0}, {"footnote", 1, 2, 0}, {"ftnalt", 1, 3, 0}, {"ftncn", 1, 0, 0},
    {"ftnsep", 1, 0, 0}, {"ftnsepc", 1, 0, 0}, {"header", 1, 9, 0}, {"headerf", 1, 11, 0}, {"headerl", 1, 13, 0},
    {"headerr", 1, 15, 0}, {"info", 1, 0, 0}, {"keywords", 1, 0, 0}, {"operator", 1, 0, 0}, {"printim", 1, 0, 0},
    {"private1", 1, 0, 0}, {"revtim", 1, 0, 0}, {"rxe", 1, 0, 0}, {"stylesheet", 1, 0, 0}, {"subject", 1, 0, 0},
    {"tc", 1, 0, 0}, {"title", 1, 0, 0}, {"txe", 1, 0, 0}, {"xe", 1, 0, 0}, {"pntext", 1, 0, 0}, {"pntxta", 1, 0, 0},
    {"pntxtb", 1, 0, 0}, {"field", 1, 17, 0}, {"fldinst", 1, 18, 0}, {"fldrslt", 1, 19, 0}, {"shp", 1, 20, 0},
    {"shpinst", 1, 21, 0}, {"shptxt", 1, 22, 0}, {"shprslt", 1, 0, 0}, {"sp", 1, 23, 0}, {"sn", 1, 24, 0},
    {"sv", 1, 25, 0}, {"listtext", 1, 26, 0}, {"bkmkstart", 1, 33, 0}, {"bkmkend", 1, 0, 0}, {"shppict", 1, 6, 0},
    {"nonshppict", 1, 0, 0}, {"pict", 1, 5, 0}, {"atrfstart", 1, 27, 0}, {"atrfend", 1, 28, 0},
    {"atnauthor", 1, 29, 0}, {"annotation", 1, 30, 0}, {"atnref", 1, 31, 0}, {"atndate", 1, 32, 0},
    // special characters: the value is the UTF-16 unit
    {"{", 2, 0x007B, 0}, {"}", 2, 0x007D, 0}, {"\\", 2, 0x005C, 0}, {"par", 2, 0x000D, 0}, {"\n", 2, 0x000D, 0},
    {"\r", 2, 0x000D, 0}, {"tab", 2, 0x0009, 0}, {"ldblquote", 2, int16_t(0x201C), 0},
    {"rdblquote", 2, int16_t(0x201D), 0}, {"page", 2, 0x000C, 0}, {"line", 2, int16_t(0x2028), 0},
    {"bullet", 2, int16_t(0x2022), 0}, {"endash", 2, int16_t(0x2013), 0}, {"emdash", 2, int16_t(0x2014), 0},
    {"lquote", 2, int16_t(0x2018), 0}, {"rquote", 2, int16_t(0x2019), 0}, {"~", 2, int16_t(0x00A0), 0},
    {"-", 2, int16_t(0x00AD), 0}, {"_", 2, int16_t(0x2011), 0}, {"zwbo", 2, int16_t(0x200B), 0},
    {"zwj", 2, int16_t(0x200D), 0}, {"zwnj", 2, int16_t(0x200C), 0}, {"chpgn", 2, int16_t(0xF800), 0},
    {"column", 2, int16_t(0xF503), 0},
    // tables
    {"trowd", 3, 0, 0}, {"intbl", 3, 0, 0}, {"row", 3, 1, 0}, {"cell", 3, 2, 0}, {"cellx", 3, 4, 0},
    {"rtlrow", 3, 3, 1}, {"ltrrow", 3, 3, 0}, {"trleft", 3, 5, 0}, {"clbrdrt", 3, 6, 1}, {"clbrdrb", 3, 6, 2},
    {"clbrdrl", 3, 6, 3}, {"clbrdrr", 3, 6, 4}, {"cldgll", 3, 6, 5}, {"cldglu", 3, 6, 6},
    // character formatting
    {"deff", 4, 13, 0}, {"fnil", 4, 2, 0}, {"froman", 4, 2, 1}, {"fswiss", 4, 2, 2}, {"fmodern", 4, 2, 3},
    {"fscript", 4, 2, 4}, {"fdecor", 4, 2, 5}, {"ftech", 4, 2, 6}, {"fbidi", 4, 2, 7}, {"fcharset", 4, 3, 0},
    {"f", 4, 0, 0}, {"plain", 4, 1, 0}, {"fs", 4, 14, 0}, {"b", 4, 4, 0}, {"i", 4, 5, 0}, {"ul", 4, 6, 1},
    {"uld", 4, 6, 2}, {"uldash", 4, 6, 3}, {"uldashd", 4, 6, 4}, {"uldashdd", 4, 6, 5}, {"uldb", 4, 6, 6},
    {"ulhwave", 4, 6, 1}, {"ulldash", 4, 6, 13}, {"ulth", 4, 6, 7}, {"ulthd", 4, 6, 8}, {"ulthdash", 4, 6, 9},
    {"ulthdashd", 4, 6, 10}, {"ulthdashdd", 4, 6, 11}, {"ulthldash", 4, 6, 12}, {"ululdbwave", 4, 6, 1},
    {"ulw", 4, 6, 1}, {"ulwave", 4, 6, 1}, {"ulnone", 4, 7, 0}, {"strike", 4, 8, 0}, {"striked", 4, 8, 1},
    {"ulc", 4, 9, 0}, {"sub", 4, 10, 0}, {"super", 4, 11, 0}, {"nosupersub", 4, 12, 0}, {"cf", 4, 15, 0},
    {"up", 4, 17, 0}, {"dn", 4, 17, 1}, {"highlight", 4, 16, 0}, {"lang", 4, 20, 0}, {"expndtw", 4, 18, 0},
    {"scaps", 4, 19, 0},
    // revisions
    {"revised", 5, 0, 0}, {"revauth", 5, 1, 0}, {"revdttm", 5, 2, 0}, {"deleted", 5, 3, 0}, {"revauthdel", 5, 4, 0},
    {"revdttmdel", 5, 5, 0},
    // shape position
    {"shpleft", 6, 0, 0}, {"shptop", 6, 2, 0}, {"shpright", 6, 1, 0}, {"shpbottom", 6, 3, 0}, {"shpwr", 6, 4, 0},
    {"shpwrk", 6, 5, 0}, {"shpbxpage", 6, 6, 0}, {"shpbypage", 6, 7, 0}, {"shpbymargin", 6, 8, 0},
    // colour components
    {"red", 7, 0, 0}, {"green", 7, 1, 0}, {"blue", 7, 2, 0},
    // paragraph formatting
    {"pard", 8, 0, 0}, {"rtlpar", 8, 1, 1}, {"ltrpar", 8, 1, 0}, {"qc", 8, 2, 1}, {"ql", 8, 2, 0}, {"qr", 8, 2, 2},
    {"qj", 8, 2, 3}, {"qd", 8, 2, 3}, {"qnatural", 8, 2, 4}, {"fi", 8, 3, 0}, {"lin", 8, 4, 0}, {"rin", 8, 5, 0},
    {"ri", 8, 6, 0}, {"li", 8, 7, 0}, {"sb", 8, 11, 0}, {"sa", 8, 12, 0}, {"sl", 8, 13, 0}, {"slmult", 8, 14, 0},
    {"deftab", 8, 15, 0}, {"tx", 8, 8, 0}, {"tqr", 8, 9, 4}, {"tqc", 8, 9, 5}, {"tqdec", 8, 9, 6},
    {"tldot", 8, 10, 1}, {"tlmdot", 8, 10, 3}, {"tlhyph", 8, 10, 2}, {"tlul", 8, 10, 5}, {"tlth", 8, 10, 5},
    {"tleq", 8, 10, 5},
    // page
    {"paperw", 9, 0, 0}, {"paperh", 9, 1, 0}, {"margl", 9, 2, 0}, {"margr", 9, 3, 0}, {"margt", 9, 4, 0},
    {"margb", 9, 5, 0},
    // sections
    {"sect", 10, 0, 0}, {"sectd", 10, 2, 0}, {"sbkcol", 10, 1, 0}, {"sbkpage", 10, 1, 1}, {"sbkeven", 10, 1, 3},
    {"sbkodd", 10, 1, 2}, {"sbknone", 10, 1, 0}, {"cols", 10, 3, 0}, {"colsx", 10, 4, 0}, {"linebetcol", 10, 5, 0},
    {"rtlsect", 10, 6, 1}, {"ltrsect", 10, 6, 0}, {"titlepg", 10, 7, 0}, {"sftnbj", 10, 14, 0},
    {"sftntj", 10, 15, 0}, {"aendnotes", 10, 16, 0}, {"aenddoc", 10, 17, 0}, {"lndscpsxn", 10, 9, 0}, {"pgwsxn", 10, 18, 0}, {"pghsxn", 10, 19, 0},
    {"marglsxn", 10, 8, 1}, {"margrsxn", 10, 8, 2}, {"margtsxn", 10, 8, 3}, {"margbsxn", 10, 8, 4},
    {"linemod", 10, 10, 0}, {"linex", 10, 11, 0}, {"linestarts", 10, 12, 0}, {"linerestart", 10, 13, 1},
    {"lineppage", 10, 13, 0}, {"linecont", 10, 13, 2},
    // cell borders
    {"brdrw", 11, 0, 0}, {"brdrcf", 11, 1, 0},
    // facing pages
    {"facingp", 12, 0, 0},
    // pictures
    {"pngblip", 13, 0, 1}, {"jpegblip", 13, 0, 2}, {"macpict", 13, 0, 3}, {"wmetafile", 13, 0, 4},
    {"emfblip", 13, 0, 5}, {"picscalex", 13, 1, 0},
    {"picscaley", 13, 2, 0}, {"piccropt", 13, 3, 0}, {"piccropb", 13, 4, 0}, {"piccropl", 13, 5, 0},
    {"piccropr", 13, 6, 0},
    // notes
    {"chftn", 14, 0, 0}, {"ftnrstpg", 14, 1, 0}, {"ftnrestart", 14, 2, 0}, {"aftnrestart", 14, 2, 1},
    {"ftnstart", 14, 3, 0}, {"aftnstart", 14, 3, 1}, {"ftnnar", 14, 4, 0}, {"ftnnalc", 14, 4, 4},
    {"ftnnauc", 14, 4, 5}, {"ftnnrlc", 14, 4, 2}, {"ftnnruc", 14, 4, 3}, {"ftnnchi", 14, 4, 6},
    {"aftnnar", 14, 5, 0}, {"aftnnalc", 14, 5, 4}, {"aftnnauc", 14, 5, 5}, {"aftnnrlc", 14, 5, 2},
    {"aftnnruc", 14, 5, 3}, {"aftnnchi", 14, 5, 6},
};

// Worked out at compile time from the size of the array, so it follows the table when a row is
// added or removed.
constexpr uint32_t kRTFKeywordCount = uint32_t(sizeof(kRTFKeywords) / sizeof(kRTFKeywords[0]));
// Stops the build when the number of rows changes, so adding or dropping a word means changing
// this number too. It checks the count alone: a word entered twice in place of another still
// compiles.
static_assert(kRTFKeywordCount == 265, "the keyword table has one row for each word import knows");

// A hash of the table instead of a walk down it: the words are unique, so
// the first equal row is the only one.
const std::unordered_map<std::string_view, const VXRTFKeyword*>& keywordIndex()
{
    // The language runs the initializer of a static local once, even when several threads arrive
    // together, so the index is complete before the first caller reads it.
    static const auto* index = [] {
        // Allocated and never freed, so the index still answers while static objects are destroyed
        // at exit. The keys are views of the table's string literals and the values are addresses
        // of its rows; both last as long as the program, so no text is copied.
        auto* map = new std::unordered_map<std::string_view, const VXRTFKeyword*>();
        // `emplace` leaves an existing key alone: if a word stood in two rows, the earlier one
        // would answer and the later one could be reached only by walking the table.
        for (const VXRTFKeyword& row : kRTFKeywords)
            map->emplace(row.word, &row);
        return map;
    }();
    return *index;
}

} // namespace

// The word comes without its backslash and ends with a zero byte. For example, `qc` gives group 8,
// value 2, parameter 1, and `qr` gives the same group and value with parameter 2, so a caller can
// handle both in one branch and read the difference from `parameter`.
const VXRTFKeyword* VXRTFKeywordLookup(const char* word)
{
    // Tested first because `strlen` must not be given null.
    if (!word)
        return nullptr;
    const auto& index = keywordIndex();
    // Hashing and comparing go by the bytes and not by the pointer, so a word in a caller's stack
    // buffer finds its row. An empty word may be asked for but matches no row.
    const auto found = index.find(std::string_view(word, std::strlen(word)));
    // The `parameter` of the row belongs to the table and is not the number written in the input:
    // for `\fs24` the row holds 0, and the 24 reaches the sink separately.
    return found == index.end() ? nullptr : found->second;
}

// Gives the first row; the others follow in table order. `value` is a signed 16-bit field, so a
// character above 0x7FFF is stored as a negative number: `chpgn`, 0xF800, reads as -2048 and has
// to pass through `uint16_t` to become 0xF800 again.
const VXRTFKeyword* VXRTFKeywordTable(uint32_t* count)
{
    // The count may be declined with null, but the table has no end marker, so a caller that walks
    // it needs the number.
    if (count)
        *count = kRTFKeywordCount;
    return kRTFKeywords;
}
