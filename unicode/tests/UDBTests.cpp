// The character database: the lookup structure against the compiled-in
// ranges, our own class assignments, and the Unicode 5.1 mappings against the
// UCD files of the machine.

#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The tests share one built database. Apart from the second VXUDB_Initialize call in the structure
// test, they only look things up, so each can run alone or in any order.
class UDBTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { VXUDB_Initialize(); }
};

// Binary search straight over the compiled-in ranges, as a second way to the record that does not
// go through the page structure. An entry is {first, end, record index} with the end excluded. The
// search needs the ranges sorted and free of overlaps.
const VXUDBCharacterData* recordFromRanges(uint32_t c)
{
    // A range that holds c lies in [low, high) throughout. When the two meet, no range holds it.
    size_t low = 0;
    size_t high = udb_character_range_count;
    while (low < high) {
        size_t mid = (low + high) / 2;
        const uint32_t* range = udb_character_ranges[mid];
        // The start belongs to the range and the end does not: for a range {0x30, 0x3A, n}, 0x39
        // is a hit and 0x3A moves on to the upper half.
        if (c < range[0])
            high = mid;
        else if (c >= range[1])
            low = mid + 1;
        else
            return &udb_character_data[range[2]];
    }
    // A code point in a gap between ranges gets the one shared default record, so callers can
    // compare addresses to recognise it.
    return &udb_default_character_data;
}

// A mapped value as the code points it stands for.
std::vector<uint32_t> expand(uint32_t mapped)
{
    // Zero stands for "no mapping", which is also how a character that maps to itself is stored.
    // It becomes an empty sequence, to match the empty expectations in the tests below.
    if (mapped == 0)
        return {};
    // Without the pool bit the value is itself the one target: 0x0061 gives {0x0061}.
    if (!(mapped & VXUDBPoolBit))
        return {mapped};
    std::vector<uint32_t> sequence;
    // With the bit removed, the rest is an offset into the character pool, where a zero ends the
    // sequence. For the folding of U+00DF the loop reads 0x0073 twice and stops at the zero.
    for (const uint32_t* p = VXUDBCharacterPoolGetStringAtOffset(mapped & ~VXUDBPoolBit); *p; ++p)
        sequence.push_back(*p);
    return sequence;
}

using Sequence = std::vector<uint32_t>;

}   // namespace

TEST_F(UDBTest, EveryCodePointFindsTheRecordOfItsRange)
{
    // Covers every code point, the last one included. The first mismatch ends the test, since a
    // misplaced page would otherwise report a failure for each of its characters.
    for (uint32_t c = 0; c <= 0x10FFFF; ++c) {
        const VXUDBCharacterData* expected = recordFromRanges(c);
        // Compares addresses, not contents: a different record with equal fields is still a
        // mismatch.
        if (&VXUDBGetCharacterData(c) != expected) {
            ADD_FAILURE() << "U+" << std::hex << c;
            return;
        }
    }
    // Only the low 24 bits count.
    EXPECT_EQ(&VXUDBGetCharacterData(0x41000041), &VXUDBGetCharacterData(0x41));
}

// The count is exact, so a change to the ranges that adds a first character to a 256-block, or
// empties one, changes the number here. With one root, three second-level pages and two blank
// pages, 186 leaves 180 leaf pages.
TEST_F(UDBTest, StructureHasOnePagePerUsedBlockAndIsBuiltOnce)
{
    // Root, second-level pages of planes 0-2, a leaf per 256-block with a
    // covered code point, and the two shared blank pages.
    EXPECT_EQ(VXUDBPageCount(), 186);
    // The address is kept across the second VXUDB_Initialize to show that the call neither adds
    // pages nor moves records, so a reference taken earlier still names the same record.
    const VXUDBCharacterData* before = &VXUDBGetCharacterData(0x05D0);
    VXUDB_Initialize();
    EXPECT_EQ(VXUDBPageCount(), 186);
    EXPECT_EQ(&VXUDBGetCharacterData(0x05D0), before);
}

// Without a record of its own a character behaves as a left-to-right letter of no script, and
// smart paste puts spaces around it. 0x10FFFF is also the upper end of the lookup.
TEST_F(UDBTest, UncoveredCodePointsGetTheDefaultRecord)
{
    for (uint32_t c : {0x1F600u, 0x0904u, 0xFFFDu, 0x10FFFFu}) {
        // The trace prints the number in decimal, so a failure at 0x1F600 is shown as 128512.
        SCOPED_TRACE(c);
        EXPECT_EQ(&VXUDBGetCharacterData(c), &udb_default_character_data);
        EXPECT_EQ(VXUDBGetCharacaterDirection(c), VXDirL);
        EXPECT_EQ(VXUDBGetCharacterScript(c), VXUDBScriptNone);
        EXPECT_EQ(VXUDBGetArabicJoiningClass(c), VXJoiningNone);
        EXPECT_EQ(VXUDBGetCharacterWordBreakRole(c), VXWordBreakLetter);
        EXPECT_TRUE(VXUDBIsLetter(c));
        EXPECT_TRUE(VXUDBSmartPasteShouldAddSpaceAfterCharacter(c));
        EXPECT_TRUE(VXUDBSmartPasteShouldAddSpaceBeforeCharacter(c));
    }
}

// The records of the control and placeholder characters that line setting,
// paragraph handling and inline objects rely on.
TEST_F(UDBTest, ControlAndPlaceholderRecords)
{
    // Short names for the flags column. An expression such as After | Before has type int, but as
    // a constant that fits in uint8_t it may stand in the braces of a Row; a flag above 0xFF would
    // not compile.
    enum : uint8_t {
        Break = VXUDBFlagParagraphBreak,
        After = VXUDBFlagAddSpaceAfter,
        Before = VXUDBFlagAddSpaceBefore,
        Squeeze = VXUDBFlagSqueezeAtLineEnd,
        Quote = VXUDBFlagOpenQuoteAfter,
        Space = VXUDBFlagWhitespace,
    };
    struct Row {
        // Both ends are included; a single character repeats its code.
        uint32_t first, last;
        // Plain numbers instead of the named constants, so renumbering a class shows up as a
        // failure here.
        int32_t direction, lineBreak, wordBreak, justification;
        uint8_t flags;
    };
    // The codes from 0xF6FA to 0xF706 alternate between two groups and are listed group by group,
    // not in order: first those with word-break role 19, then those with role 0, such as 0xF6FB
    // and 0xF6FC. Neither 0x000A nor 0x2029 carries Break, while 0x000C and 0x000D do.
    const Row rows[] = {
        {0x0000, 0x0000, 17, 0, 0, 0, After | Before},
        {0x0002, 0x0002, 18, 0, 0, 1, After | Before | Squeeze},
        {0x0003, 0x0003, 18, 0, 0, 1, Break | After | Squeeze | Space},
        {0x0009, 0x0009, 18, 1, 0, 0, Quote | Space},
        {0x000A, 0x000A, 18, 0, 0, 0, After | Before},
        {0x000C, 0x000D, 18, 0, 0, 1, Break | Squeeze | Quote | Space},
        {0x2028, 0x2028, 18, 0, 0, 1, Squeeze | Quote | Space},
        {0x2029, 0x2029, 18, 0, 4, 0, After | Before},
        {0xF400, 0xF401, 18, 0, 1, 0, After | Before | Quote},
        {0xF40E, 0xF40F, 18, 0, 0, 0, After | Squeeze},
        {0xF410, 0xF410, 18, 0, 0, 0, After},
        {0xF41A, 0xF41A, 18, 0, 0, 0, After},
        {0xF41B, 0xF41B, 18, 0, 0, 0, After | Squeeze | Space},
        {0xF41C, 0xF41D, 18, 0, 5, 0, 0},
        {0xF500, 0xF500, 18, 1, 3, 1, Squeeze | Quote | Space},
        {0xF501, 0xF503, 18, 0, 0, 1, Break | Squeeze | Quote | Space},
        {0xF504, 0xF504, 17, 14, 3, 0, Squeeze | Quote | Space},
        {0xF600, 0xF600, 18, 13, 0, 0, After | Before},
        {0xF6FA, 0xF6FA, 18, 0, 19, 0, After | Before | Quote},
        {0xF6FD, 0xF6FD, 18, 0, 19, 0, After | Before | Quote},
        {0xF6FE, 0xF6FE, 18, 0, 19, 0, After | Before},
        {0xF702, 0xF702, 18, 0, 19, 0, After | Before},
        {0xF704, 0xF706, 18, 0, 19, 0, After | Before},
        {0xF6FB, 0xF6FC, 18, 0, 0, 0, After | Before},
        {0xF6FF, 0xF701, 18, 0, 0, 0, After | Before},
        {0xF703, 0xF703, 18, 0, 0, 0, After | Before},
        {0xF7EC, 0xF800, 18, 0, 0, 0, After | Before},
        {0xFFFC, 0xFFFC, 18, 0, 20, 0, After | Before},
    };
    for (const Row& row : rows) {
        for (uint32_t c = row.first; c <= row.last; ++c) {
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << c);
            const VXUDBCharacterData& d = VXUDBGetCharacterData(c);
            // Script 0 and no joining hold for all the rows, so they have no columns.
            EXPECT_EQ(d.script, 0);
            EXPECT_EQ(d.joiningClass, VXJoiningNone);
            EXPECT_EQ(d.direction, row.direction);
            EXPECT_EQ(d.lineBreakClass, row.lineBreak);
            EXPECT_EQ(d.wordBreakRole, row.wordBreak);
            EXPECT_EQ(d.justificationType, row.justification);
            // The whole flag byte must match, so an extra flag fails just as a missing one does.
            EXPECT_EQ(d.flags, row.flags);
        }
    }
}

TEST_F(UDBTest, ClassesOfOurOwn)
{
    struct Row {
        uint32_t c;
        // The order differs from the Row of the test above: joining stands between line break and
        // word break. The columns are all int32_t and filled by position, so two swapped values
        // would still compile.
        int32_t script, direction, lineBreak, joining, wordBreak, justification;
    };
    const Row rows[] = {
        {0x05D0, 1, 19, 0, 4, 8, 0},    // Hebrew letter
        {0x05B8, 1, 19, 0, 5, 8, 0},    // Hebrew point: transparent
        {0x05BE, 1, 19, 0, 4, 4, 0},    // maqaf: punctuation for words
        {0xFB2A, 1, 19, 0, 4, 8, 0},    // presentation form
        {0x002D, 0, 20, 7, 4, 4, 0},    // hyphen-minus
        {0x0028, 0, 21, 4, 4, 6, 0},    // opening bracket
        {0x003E, 0, 22, 5, 4, 4, 0},    // closing bracket
        {0x0627, 5, 4, 0, 0, 15, 3},    // alef: right-joining
        {0x0628, 5, 4, 0, 2, 15, 3},    // beh: dual-joining
        {0x0640, 5, 4, 0, 3, 15, 3},    // tatweel: join-causing
        {0x0661, 5, 11, 2, 4, 14, 0},   // Arabic-Indic digit
        {0x06F1, 5, 8, 2, 4, 14, 0},    // extended Arabic-Indic digit
        {0x0710, 7, 3, 0, 0, 15, 3},    // Syriac alaph
        {0x0840, 14, 3, 0, 0, 15, 0},   // Mandaic halqa
        {0x200D, 0, 14, 0, 3, 3, 0},    // zero-width joiner
        {0x00AD, 0, 18, 0, 5, 5, 0},    // soft hyphen
        {0x4E00, 6, 0, 10, 4, 17, 2},   // ideograph
        {0x3002, 6, 18, 13, 4, 4, 2},   // ideographic full stop
        {0x3041, 6, 0, 12, 4, 1, 2},    // small kana: non-starter
        {0x2014, 0, 18, 8, 4, 4, 4},    // em dash
        {0x00A0, 0, 17, 14, 4, 3, 1},   // no-break space: glue
        {0x10900, 0, 3, 0, 4, 15, 0},   // Phoenician
    };
    // Reads through the accessor functions, where the test above reads the fields of the record,
    // so the pairing of accessor and field is checked too.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << row.c);
        EXPECT_EQ(VXUDBGetCharacterScript(row.c), row.script);
        EXPECT_EQ(VXUDBGetCharacaterDirection(row.c), row.direction);
        EXPECT_EQ(VXUDBGetCharacterLineBreakClass(row.c), row.lineBreak);
        EXPECT_EQ(VXUDBGetArabicJoiningClass(row.c), row.joining);
        EXPECT_EQ(VXUDBGetCharacterWordBreakRole(row.c), row.wordBreak);
        EXPECT_EQ(VXUDBGetJustificationType(row.c), row.justification);
    }
}

TEST_F(UDBTest, DigitsAreNeverLettersAndShareTheirRunsRecord)
{
    // Each entry is the zero of ten digits in a row. 0x1D7CE and 0x1D7F6 begin the first and the
    // last of the five runs of mathematical digits.
    const uint32_t zeros[] = {0x0030, 0x0660, 0x06F0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66,
                              0x0BE6, 0x0C66, 0x0CE6, 0x0D66, 0x0E50, 0x0ED0, 0x0F20, 0x1040,
                              0x17E0, 0x1810, 0x1946, 0x19D0, 0xFF10, 0x104A0, 0x1D7CE, 0x1D7F6};
    for (uint32_t zero : zeros) {
        for (uint32_t c = zero; c < zero + 10; ++c) {
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << c);
            EXPECT_TRUE(VXUDBIsDigit(c));
            EXPECT_FALSE(VXUDBIsLetter(c));
            EXPECT_TRUE(VXUDBIsAlphanumeric(c));
        }
    }
    // Zero and nine have the same record address, so the record cannot tell which digit a
    // character is; the value has to come from the code point.
    for (uint32_t zero : {0x0660u, 0x0E50u, 0x104A0u})
        EXPECT_EQ(&VXUDBGetCharacterData(zero), &VXUDBGetCharacterData(zero + 9));
    // Being a digit is wider than 0 to 9: the fraction one half counts as well.
    EXPECT_TRUE(VXUDBIsDigit(0x00BD));
    // 0x0EDA comes right after the Lao digit nine and checks the end of that run.
    EXPECT_FALSE(VXUDBIsDigit(0x0ED9 + 1));
    EXPECT_FALSE(VXUDBIsAlphanumeric(0x0021));
}

TEST_F(UDBTest, BreaksAndSpaces)
{
    // These six end a paragraph. The line feed and even U+2029, the Unicode paragraph separator,
    // do not, as the next loop checks.
    for (uint32_t c : {0x0003u, 0x000Cu, 0x000Du, 0xF501u, 0xF502u, 0xF503u})
        EXPECT_TRUE(VXUDBCharacterIsParagraphBreak(c)) << std::hex << c;
    for (uint32_t c : {0x000Au, 0x2029u, 0x2028u, 0x0020u})
        EXPECT_FALSE(VXUDBCharacterIsParagraphBreak(c)) << std::hex << c;

    // The properties are separate from what a character looks like: zero-width U+FEFF is
    // whitespace but zero-width U+200C is not, and a thin space can be squeezed at a line end
    // where a zero-width space cannot.
    EXPECT_TRUE(VXUDBIsWhitespace(0xFEFF));
    EXPECT_FALSE(VXUDBIsWhitespace(0x200C));
    EXPECT_TRUE(VXUDBCanSqueezeAtLineEnd(0x2009));
    EXPECT_FALSE(VXUDBCanSqueezeAtLineEnd(0x200B));
    EXPECT_TRUE(VXUDBShouldOpenQuoteAfter(0x2010));
    EXPECT_FALSE(VXUDBShouldOpenQuoteAfter(0x0041));

    // 0xF501 and 0xF502 are both paragraph breaks in the loop above; these predicates tell the
    // kinds apart.
    EXPECT_TRUE(VXUDB_IsSectionBreak(0xF502));
    EXPECT_FALSE(VXUDB_IsPageStyleBreak(0xF502));
    EXPECT_TRUE(VXUDB_IsPageStyleBreak(0xF501));
    EXPECT_TRUE(VXUDB_IsEOT(0xF41A));
    EXPECT_FALSE(VXUDB_IsEOT(0xF41C));
}

TEST_F(UDBTest, ScriptResolutionCarriesTheScriptOverMarks)
{
    // The second argument is read and written. A Hebrew letter stores its script there, and the
    // accent after it returns the stored script, so a mark stays in the run of its base letter.
    int32_t current = VXUDBScriptNone;
    EXPECT_EQ(VXUDBResolveCharacterScript(0x05D1, &current), VXUDBScriptHebrew);
    EXPECT_EQ(current, VXUDBScriptHebrew);
    EXPECT_EQ(VXUDBResolveCharacterScript(0x0301, &current), VXUDBScriptHebrew);   // mark after Hebrew

    // A space returns no script but leaves the carried one alone, so the accent after it still
    // resolves to Greek.
    current = VXUDBScriptGreek;   // whatever the caller carries in
    EXPECT_EQ(VXUDBResolveCharacterScript(0x0020, &current), VXUDBScriptNone);
    EXPECT_EQ(current, VXUDBScriptGreek);
    EXPECT_EQ(VXUDBResolveCharacterScript(0x0301, &current), VXUDBScriptGreek);
}

TEST_F(UDBTest, StatsLookup)
{
    // Left unset on purpose of the call: the function fills all three through the pointers, and
    // its return value is the word-break role.
    bool mark, paragraphBreak, separator;
    EXPECT_EQ(VXUDBGetStuffForStats(0x0300, &mark, &paragraphBreak, &separator), VXWordBreakCombiningMark);
    EXPECT_TRUE(mark);
    EXPECT_FALSE(paragraphBreak);
    EXPECT_EQ(VXUDBGetStuffForStats(0x000D, &mark, &paragraphBreak, &separator), VXWordBreakControl);
    EXPECT_TRUE(paragraphBreak);
    for (uint32_t c : {0x002Bu, 0x002Cu, 0x002Eu, 0x003Au}) {
        VXUDBGetStuffForStats(c, &mark, &paragraphBreak, &separator);
        EXPECT_TRUE(separator) << std::hex << c;
    }
    // The loop above left separator true, so this passes only if the call writes false for the
    // percent sign.
    VXUDBGetStuffForStats(0x0025, &mark, &paragraphBreak, &separator);
    EXPECT_FALSE(separator);
}

TEST_F(UDBTest, MappingsSingleAndPooled)
{
    struct Row {
        // Used only in the failure trace.
        const char* field;
        uint32_t (*get)(uint32_t);
        uint32_t c;
        Sequence expected;
        // Whether the value must carry the pool bit: single targets are stored in place, sequences
        // in the pool.
        bool pooled;
    };
    // Decomposition goes one level only: U+1EA5 gives 0x00E2 0x0301, with 0x00E2 not taken apart
    // further. It also covers compatibility mappings, as for U+00A0 and U+FB00.
    const Row rows[] = {
        {"fold", VXUDBGetCaseFolding, 0x0041, {0x0061}, false},
        {"fold", VXUDBGetCaseFolding, 0x00B5, {0x03BC}, false},
        {"fold", VXUDBGetCaseFolding, 0x017F, {0x0073}, false},
        {"fold", VXUDBGetCaseFolding, 0x00DF, {0x0073, 0x0073}, true},
        {"fold", VXUDBGetCaseFolding, 0x0130, {0x0069, 0x0307}, true},
        {"fold", VXUDBGetCaseFolding, 0x1E9E, {0x0073, 0x0073}, true},   // new in 5.1
        {"fold", VXUDBGetCaseFolding, 0x0061, {}, false},
        {"upper", VXUDBGetUppercase, 0x0061, {0x0041}, false},
        {"upper", VXUDBGetUppercase, 0x00DF, {0x0053, 0x0053}, true},
        {"upper", VXUDBGetUppercase, 0x0149, {0x02BC, 0x004E}, true},
        {"upper", VXUDBGetUppercase, 0x0041, {}, false},
        {"decomposition", VXUDBGetCanonicalDecomposition, 0x00C0, {0x0041, 0x0300}, true},
        {"decomposition", VXUDBGetCanonicalDecomposition, 0x1EA5, {0x00E2, 0x0301}, true},
        {"decomposition", VXUDBGetCanonicalDecomposition, 0x00A0, {0x0020}, false},
        {"decomposition", VXUDBGetCanonicalDecomposition, 0x2070, {0x0030}, false},
        {"decomposition", VXUDBGetCanonicalDecomposition, 0xFB00, {0x0066, 0x0066}, true},
        {"decomposition", VXUDBGetCanonicalDecomposition, 0x212B, {0x00C5}, false},
        {"decomposition", VXUDBGetCanonicalDecomposition, 0xAC00, {}, false},   // Hangul: none
        // Mappings that came after 5.1 are not there.
        {"upper", VXUDBGetUppercase, 0x10D0, {}, false},    // Georgian capitals: 11.0
        {"upper", VXUDBGetUppercase, 0x0252, {}, false},    // U+2C70: 5.2
        {"upper", VXUDBGetUppercase, 0x0250, {0x2C6F}, false},
        {"fold", VXUDBGetCaseFolding, 0x13F8, {}, false},    // Cherokee small letters: 8.0
        {"fold", VXUDBGetCaseFolding, 0xA78D, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.field << " U+" << std::hex << row.c);
        uint32_t mapped = row.get(row.c);
        EXPECT_EQ((mapped & VXUDBPoolBit) != 0, row.pooled);
        EXPECT_EQ(expand(mapped), row.expected);
    }
}

namespace {

// Splits each data line at its semicolons. Fields keep their blanks, and an empty field after the
// last semicolon is dropped. A file that cannot be opened gives no lines and no error.
std::vector<std::vector<std::string>> ucdLines(const std::string& name)
{
    std::ifstream in("/usr/share/unicode/" + name);
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        // Without a '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        if (line.find(';') == std::string::npos)
            continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string f; std::getline(parts, f, ';');)
            fields.push_back(f);
        lines.push_back(fields);
    }
    return lines;
}

// Reads hexadecimal words and skips tags in angle brackets, so "<compat> 0066 0066" gives {0x0066,
// 0x0066}. An empty field gives an empty sequence.
Sequence codePoints(const std::string& text)
{
    std::istringstream in(text);
    Sequence result;
    for (std::string word; in >> word;)
        if (word[0] != '<')
            result.push_back(std::stoul(word, nullptr, 16));
    return result;
}

}   // namespace

// Every mapping of the 5.1 repertoire against the UCD files, read here
// independently of the generator: full case folding (C and F), uppercase
// (the simple mapping unless an unconditional special casing replaces it)
// and one level of decomposition, each only where all its characters are 5.1.
TEST_F(UDBTest, MappingsMatchTheUnicodeFiles)
{
    // Code points that the age file does not list stay false and count as outside the repertoire.
    std::vector<bool> inRepertoire(0x110000);
    for (const auto& f : ucdLines("DerivedAge.txt")) {
        auto dots = f[0].find("..");
        uint32_t first = std::stoul(f[0].substr(0, dots), nullptr, 16);
        uint32_t last = dots == std::string::npos ? first : std::stoul(f[0].substr(dots + 2), nullptr, 16);
        // A limit between 5.1 and 5.2 avoids testing a parsed floating-point number for equality.
        bool old = std::stod(f[1]) < 5.15;
        for (uint32_t c = first; c <= last; ++c)
            inRepertoire[c] = old;
    }
    // One target from a later version drops the whole mapping: U+0252 has U+2C70 as its uppercase,
    // which is too new, so no mapping is expected. An empty sequence means the file gives none.
    auto known = [&](uint32_t c, const Sequence& s) {
        if (!inRepertoire[c] || s.empty())
            return false;
        for (uint32_t m : s)
            if (!inRepertoire[m])
                return false;
        return true;
    };

    std::map<uint32_t, Sequence> folding, uppercase, decomposition;
    for (const auto& f : ucdLines("UnicodeData.txt")) {
        uint32_t c = std::stoul(f[0], nullptr, 16);
        if (known(c, codePoints(f[5])))
            decomposition[c] = codePoints(f[5]);
        if (known(c, codePoints(f[12])))
            uppercase[c] = codePoints(f[12]);
    }
    // Has to come after UnicodeData.txt, because the assignment overwrites the simple uppercase
    // stored there.
    for (const auto& f : ucdLines("SpecialCasing.txt")) {
        uint32_t c = std::stoul(f[0], nullptr, 16);
        // The fifth field holds the condition. Without one it is only the blank left in front of
        // the comment, so a field of blanks counts as unconditional.
        bool conditional = f.size() > 4 && f[4].find_first_not_of(' ') != std::string::npos;
        if (!conditional && known(c, codePoints(f[3])))
            uppercase[c] = codePoints(f[3]);
    }
    for (const auto& f : ucdLines("CaseFolding.txt")) {
        uint32_t c = std::stoul(f[0], nullptr, 16);
        // The blank after the semicolon is still part of the field. Simple and Turkic entries are
        // passed over, so U+0130 folds to 0x0069 0x0307.
        bool full = f[1] == " C" || f[1] == " F";
        if (full && known(c, codePoints(f[2])))
            folding[c] = codePoints(f[2]);
    }
    // Stops here, as with no expectations every mapped character would count as a mismatch. The
    // map is also empty when the age file is absent, since known() then refuses everything.
    ASSERT_FALSE(folding.empty()) << "UCD files missing (package unicode-data)";

    // A missing entry and a mapping to itself both become an empty sequence, the same as
    // expand(0).
    auto expected = [](const std::map<uint32_t, Sequence>& map, uint32_t c) {
        auto found = map.find(c);
        return found == map.end() || found->second == Sequence{c} ? Sequence{} : found->second;
    };
    int mismatches = 0;
    // Ten wrong code points are enough to show a pattern without flooding the log.
    for (uint32_t c = 0; c < 0x110000 && mismatches < 10; ++c) {
        bool ok = expand(VXUDBGetCaseFolding(c)) == expected(folding, c)
            && expand(VXUDBGetUppercase(c)) == expected(uppercase, c)
            && expand(VXUDBGetCanonicalDecomposition(c)) == expected(decomposition, c);
        if (!ok) {
            ++mismatches;
            ADD_FAILURE() << "mappings of U+" << std::hex << c;
        }
    }
}
