// The built-in shaping: joining analysis (and its classes against the
// Unicode data), presentation forms and lam-alef, character ligatures,
// right-to-left hyphens and mirroring, and case mapping.

#include "typesetting/tests/GlyphFixture.h"

#include "unicode/database/VXUDB.h"
#include "typesetting/shaping/VXUSUB.h"
#include "typesetting/shaping/VXUSUBTables.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace {

// One glyph per character with the character database's classes; every
// glyph in one run that allows ligatures, drawn by `glypher`.
GlyphArray textGlyphs(const std::u32string& text, VXGlypher* glypher = nullptr, uint32_t language = VXOTDefaultLanguage)
{
    // The class lookups in the loop below read the character database, so it is initialized first.
    // Every array built through this helper repeats the call.
    VXUDB_Initialize();
    GlyphArray gg = makeGlyphs({});
    VXGlyphRunAttributes run;
    GRA_FillDefaultAttributes(&run, VXFontMetrics{});
    // Ligation is a property of the run, not of a glyph: CharacterLigatures copies this run and
    // clears the flag to make a stretch of text that must stay unligated.
    run.ligatures = 1;
    run.openTypeLanguage = language;
    GG_StartNewRun(gg.get(), run);
    for (size_t i = 0; i < text.size(); ++i) {
        VXGGGlyph g = plainGlyph(0, i);
        g.fGlyphUnicode = text[i];
        g.fGlyphGlypher = glypher;
        g.fGlyphScale = 12;
        // The shaping calls are handed the array and a range but not the text, so the direction
        // and joining class of each character are put on its glyph beforehand.
        g.fGlyphDirection = int16_t(VXUDBGetCharacaterDirection(text[i]));
        g.fGlyphJoiningClass = int16_t(VXUDBGetArabicJoiningClass(text[i]));
        if (glypher) {
            uint16_t gid = glypher->getGlyphID(text[i]);
            // 0xFFFF is the glypher's answer for a character it has no glyph for, and such a
            // character is given glyph 0. This is why the alef, the a and the x show up as 0 in
            // the mirroring test.
            g.fGlyphGID = gid == 0xFFFF ? 0 : gid;
        }
        GG_AppendGlyph(gg.get(), g);
    }
    return gg;
}

// Forms as letters: i initial, m medial, f final, s isolated, 2/3 Syriac
// second and third final, M second medial.
std::string formsOf(const VXGlyphGenerator* gg)
{
    // The form type is used directly as an index into the letters, so 0 reads as i, 3 as s and 6
    // as M. The string must keep the order of the type's values and grow with them: a value of 7
    // would pick the terminating null character.
    std::string out;
    for (uint64_t i = 0; i < gg->count; ++i)
        out += "imfs23M"[gg->glyphs[i].fGlyphContextualFormType];
    return out;
}

// Shaping writes a presentation form, ligature or capital back into fGlyphUnicode, so this one
// string shows replaced, merged and added glyphs together.
std::u32string charactersOf(const VXGlyphGenerator* gg)
{
    std::u32string out;
    for (uint64_t i = 0; i < gg->count; ++i)
        out += char32_t(gg->glyphs[i].fGlyphUnicode);
    return out;
}

// A glypher whose glyph for a character is the character's low 16 bits,
// for every character it is given.
pf::Ref<MapGlypher> fontWith(std::initializer_list<uint32_t> characters)
{
    // Keeping the glyph ID equal to the character lets a test tell from the ID alone which
    // character it was looked up for: 0xFB01 is drawn by glyph 0xFB01. Two characters 0x10000
    // apart would share a glyph, so the tests stay within 16 bits.
    std::map<uint32_t, uint16_t> map;
    for (uint32_t c : characters)
        map[c] = uint16_t(c);
    return pf::make<MapGlypher>(map);
}

}   // namespace

// Each text is analysed whole, with nothing on either side, and gives one form letter per
// character in text order. A mark gets a letter too: beh fatha beh kasra reads isfs, where the
// behs join across the fatha and both marks stay s.
TEST(BuiltInShaping, JoiningForms)
{
    struct Case {
        const char* what;
        std::u32string text;
        void (*analyse)(VXGlyphGenerator*, uint64_t, uint64_t, const VXJoiningContext&);
        std::string forms;
    };
    const Case cases[] = {
        {"beh beh beh", U"\u0628\u0628\u0628", VXUSUB_AnalyseArabicCursivity, "imf"},
        {"alef does not join to the left", U"\u0627\u0628", VXUSUB_AnalyseArabicCursivity, "ss"},
        {"tatweel keeps its form and joins its neighbours", U"\u0628\u0640\u0628", VXUSUB_AnalyseArabicCursivity, "isf"},
        {"marks are stepped over", U"\u0628\u064E\u0628\u0650", VXUSUB_AnalyseArabicCursivity, "isfs"},
        {"a space ends the word", U"\u0644\u0627 \u0628\u0645", VXUSUB_AnalyseArabicCursivity, "ifsif"},
        {"zero width joiner joins", U"\u0628\u200D", VXUSUB_AnalyseArabicCursivity, "is"},
        {"Syriac beth alaph at a word end", U"\u0712\u0710", VXUSUB_AnalyseSyriacCursivity, "if"},
        {"dalath alaph", U"\u0715\u0710", VXUSUB_AnalyseSyriacCursivity, "s3"},
        {"rish alaph", U"\u072A\u0710 ", VXUSUB_AnalyseSyriacCursivity, "s3s"},
        {"waw alaph", U"\u0718\u0710", VXUSUB_AnalyseSyriacCursivity, "s2"},
        {"a lone alaph", U"\u0710", VXUSUB_AnalyseSyriacCursivity, "2"},
        {"beth alaph beth", U"\u0712\u0710\u0712", VXUSUB_AnalyseSyriacCursivity, "iMs"},
        {"alaph before a letter, joined to nothing", U"\u0710\u0712", VXUSUB_AnalyseSyriacCursivity, "ss"},
        {"Mandaic ab ab", U"\u0840\u0841\u0840\u0841", VXUSUB_AnalyseMandaicCursivity, "sifs"},
    };
    for (const Case& c : cases) {
        GlyphArray gg = textGlyphs(c.text);
        // A function pointer carries no default arguments, so the empty context is spelled out
        // here, while the direct calls below leave it out.
        c.analyse(gg.get(), 0, gg->count, {});
        EXPECT_EQ(formsOf(gg.get()), c.forms) << c.what;
    }
    // The range limits the analysis; the regular path's looks past it.
    GlyphArray gg = textGlyphs(U"\u0628\u0628");
    // With a range of one glyph the first beh sees no neighbour and is isolated. The second lies
    // outside the range and reads as isolated too.
    VXUSUB_AnalyseArabicCursivity(gg.get(), 0, 1);
    EXPECT_EQ(formsOf(gg.get()), "ss");
    // The same range, but the beh at index 1 now counts as a neighbour, so the first becomes
    // initial. The second is looked at but not written to, hence s and not f.
    VXUSUB_AnalyseArabicCursivityToArrayEnd(gg.get(), 0, 1);
    EXPECT_EQ(formsOf(gg.get()), "is");
}

// Here the neighbours are given in a VXJoiningContext and have no glyphs in the array, so the
// forms cover the characters of the text alone. One beh is f with a beh before it, i with one
// after it and m between two.
TEST(BuiltInShaping, JoiningFormsTakeTheLettersEitherSideOfTheRange)
{
    struct Case {
        const char* what;
        uint32_t before;   // 0: none
        std::u32string text;
        uint32_t after;
        void (*analyse)(VXGlyphGenerator*, uint64_t, uint64_t, const VXJoiningContext&);
        std::string forms;
    };
    const Case cases[] = {
        {"beh after beh", 0x0628, U"\u0628", 0, VXUSUB_AnalyseArabicCursivity, "f"},
        {"beh before beh", 0, U"\u0628", 0x0628, VXUSUB_AnalyseArabicCursivity, "i"},
        {"beh between behs", 0x0628, U"\u0628", 0x0628, VXUSUB_AnalyseArabicCursivity, "m"},
        {"beh after alef, which joins nothing after it", 0x0627, U"\u0628", 0, VXUSUB_AnalyseArabicCursivity, "s"},
        {"beh before alef", 0, U"\u0628", 0x0627, VXUSUB_AnalyseArabicCursivity, "i"},
        {"beh after a zero width joiner", 0x200D, U"\u0628", 0, VXUSUB_AnalyseArabicCursivity, "f"},
        {"beh before a zero width non-joiner", 0, U"\u0628", 0x200C, VXUSUB_AnalyseArabicCursivity, "s"},
        {"a kasra then beh, after beh", 0x0628, U"\u0650\u0628", 0, VXUSUB_AnalyseArabicCursivity, "sf"},
        {"a space then beh, after beh", 0x0628, U" \u0628", 0, VXUSUB_AnalyseArabicCursivity, "ss"},
        {"beh beh inside a word", 0x0628, U"\u0628\u0628", 0x0628, VXUSUB_AnalyseArabicCursivityToArrayEnd, "mm"},
        {"alaph after beth", 0x0712, U"\u0710", 0, VXUSUB_AnalyseSyriacCursivity, "f"},
        {"alaph after rish", 0x072A, U"\u0710", 0, VXUSUB_AnalyseSyriacCursivity, "3"},
        {"alaph between beths", 0x0712, U"\u0710", 0x0712, VXUSUB_AnalyseSyriacCursivity, "M"},
        {"Mandaic halqa after ab", 0x0841, U"\u0840", 0, VXUSUB_AnalyseMandaicCursivity, "f"},
    };
    for (const Case& c : cases) {
        // A new context for each case, so that a side given as 0 keeps its default and no
        // neighbour is carried over from the case before.
        VXJoiningContext context;
        if (c.before) {
            context.beforeClass = VXUDBGetArabicJoiningClass(c.before);
            // The class alone does not settle the form of an alaph: rish and waw both join on the
            // right only, yet an alaph takes the third final form after rish and the second after
            // waw. The character has to come along with the class.
            context.beforeCharacter = c.before;
        }
        if (c.after) {
            context.afterClass = VXUDBGetArabicJoiningClass(c.after);
            context.afterCharacter = c.after;
        }
        GlyphArray gg = textGlyphs(c.text);
        c.analyse(gg.get(), 0, gg->count, context);
        EXPECT_EQ(formsOf(gg.get()), c.forms) << c.what;
    }
}

// The expected class of a character comes from ArabicShaping.txt, or from its general category if
// it is not listed there, and an entry in the deviations map overrides both. The database's answer
// is compared with the result.
TEST(BuiltInShaping, JoiningClassesFollowArabicShapingWithOurDeviations)
{
    // Where our classes differ from the Unicode data (ArabicShaping.txt, and
    // marks not listed there being transparent), for the characters of 5.1:
    // the letters of the Arabic Supplement and U+063B..U+063F do not join;
    // the small high marks U+0616..U+061A and the vowel signs U+0659..U+065E
    // are not transparent; the high hamza U+0674 is; heh goal with hamza
    // U+06C2 joins on the right only.
    std::map<uint32_t, char> deviations;
    for (uint32_t c = 0x0616; c <= 0x061A; ++c)
        deviations[c] = 'U';
    for (uint32_t c = 0x063B; c <= 0x063F; ++c)
        deviations[c] = 'U';
    for (uint32_t c = 0x0659; c <= 0x065E; ++c)
        deviations[c] = 'U';
    deviations[0x0674] = 'T';
    deviations[0x06C2] = 'R';
    for (uint32_t c = 0x0750; c <= 0x077F; ++c)
        deviations[c] = 'U';

    QFile file("/usr/share/unicode/ArabicShaping.txt");
    QFile data("/usr/share/unicode/UnicodeData.txt");
    QFile ages("/usr/share/unicode/DerivedAge.txt");
    // The data files are read from the system when the test runs, and the test ends here if one of
    // them cannot be opened.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && data.open(QIODevice::ReadOnly) && ages.open(QIODevice::ReadOnly));
    std::map<uint32_t, char> types;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The third field is the joining type. Cutting at # first makes comment lines and blank
        // lines come out with fewer than three fields, so the size check drops them.
        const QList<QByteArray> f = line.split('#').first().split(';');
        if (f.size() >= 3)
            types[f[0].trimmed().toUInt(nullptr, 16)] = f[2].trimmed().at(0);
    }
    std::map<uint32_t, QByteArray> categories;
    for (const QByteArray& line : data.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(';');
        if (f.size() > 2)
            categories[f[0].toUInt(nullptr, 16)] = f[2];
    }
    std::map<uint32_t, bool> old;   // assigned by Unicode 5.1
    for (const QByteArray& line : ages.readAll().split('\n')) {
        const QList<QByteArray> f = line.split('#').first().split(';');
        if (f.size() < 2)
            continue;
        // A range such as 0600..0603 splits at its dots into 0600, an empty part and 0603, so the
        // first and last parts are its ends. A single code point gives one part, which serves as
        // both.
        const QList<QByteArray> r = f[0].trimmed().split('.');
        const uint32_t lo = r.first().toUInt(nullptr, 16), hi = r.last().toUInt(nullptr, 16);
        const double age = f[1].trimmed().toDouble();
        // Ages are compared as numbers, so 10.0 counts as later than 5.1, which a comparison of
        // the text would get wrong.
        for (uint32_t c = lo; c <= hi; ++c)
            old[c] = age <= 5.1;
    }
    VXUDB_Initialize();
    // Indexed by the joining class, so the letters must stand in the order of the class values: 0
    // is R, 2 is D and 5 is T.
    const char ours[] = "RLDCUT";
    int checked = 0;
    std::vector<uint32_t> blocks;
    for (uint32_t c = 0x0600; c < 0x0780; ++c)
        blocks.push_back(c);
    for (uint32_t c = 0x0840; c < 0x0860; ++c)
        blocks.push_back(c);
    for (uint32_t c : {0x00ADu, 0x200Cu, 0x200Du})
        blocks.push_back(c);
    for (uint32_t c : blocks) {
        // Code points without a category are unassigned and are passed over, as are those added
        // after 5.1. A code point that DerivedAge.txt does not list gets false from the map and is
        // skipped as well.
        if (!categories.count(c) || !old[c])
            continue;
        // For characters not listed, nonspacing marks, enclosing marks and format characters count
        // as transparent, and the rest as not joining.
        char expected = types.count(c) ? types[c] : (categories[c] == "Mn" || categories[c] == "Me" || categories[c] == "Cf") ? 'T' : 'U';
        if (deviations.count(c))
            expected = deviations[c];
        EXPECT_EQ(ours[VXUDBGetArabicJoiningClass(c)], expected) << std::hex << c;
        ++checked;
    }
    // The loop skips what it has no data for, so a data file that parsed to nothing would let the
    // test pass without one comparison. The minimum count rules that out.
    EXPECT_GT(checked, 350);
}

TEST(BuiltInShaping, ArabicPresentationFormsAndLamAlef)
{
    // beh beh beh, lam fatha alef, lam alef at the end after a beh.
    pf::Ref<MapGlypher> font = fontWith({0xFE91, 0xFE92, 0xFE90, 0xFEFB, 0xFEFC, 0xFEDF, 0xFEE0});
    GlyphArray gg = textGlyphs(U"\u0628\u0628\u0628 \u0644\u064E\u0627 \u0628\u0644\u0627", font.get());
    // No analysis call comes first: the shaping finds the joining forms itself. It returns the
    // change in glyph count, here 11 glyphs to 9, as each of the two lam alefs merges into one.
    const int64_t change = VXUSUB_ShapeArabic(gg.get(), 0, gg->count);
    EXPECT_EQ(change, -2);
    // The first lam alef starts a word and takes the isolated ligature U+FEFB; the second follows
    // a joining beh and takes the final one, U+FEFC. The font also has the initial and medial
    // forms of lam, but before an alef the ligature is used.
    EXPECT_EQ(charactersOf(gg.get()), U"\uFE91\uFE92\uFE90 \uFEFB\u064E \uFE91\uFEFC");
    // The fatha between lam and alef takes the alef's character.
    EXPECT_EQ(countsOf(gg.get()), (std::vector<int>{1, 1, 1, 1, 1, 2, 1, 1, 2}));
    EXPECT_EQ(gg->glyphs[4].fGlyphGID, 0xFEFB);
    // A lam joins on both sides, but the ligature ends in an alef, so its glyph must be
    // reclassified or a following letter would try to join to it.
    EXPECT_TRUE(gg->glyphs[4].fGlyphJoiningClass == VXJoiningRight);

    GlyphArray lamAlef = textGlyphs(U"\u0644\u0651\u0623x\u0644", font.get());
    // The shadda at index 1 is stepped over, and an alef with hamza counts as an alef. Index 4 is
    // a lam with nothing after it, and index 2 is the alef itself, not a lam.
    EXPECT_TRUE(VXUSUB_IsLamAlef(lamAlef.get(), 0));
    EXPECT_FALSE(VXUSUB_IsLamAlef(lamAlef.get(), 4));
    EXPECT_FALSE(VXUSUB_IsLamAlef(lamAlef.get(), 2));
    // The table: every form of a character is a presentation form of it or the character itself.
    EXPECT_EQ(usub_presentation_forms[0x28][0], 0xFE91);
    // The row is the character's offset from U+0600 and the column its form, numbered as in
    // formsOf. Alef has no medial form, so column 1 holds alef itself.
    EXPECT_EQ(usub_presentation_forms[0x27][1], 0x0627);
}

TEST(BuiltInShaping, CharacterLigatures)
{
    struct Case {
        const char* what;
        // An initializer_list does not own its elements. The lists written inside cases live as
        // long as that array does, but a Case copied out of the test would point at elements that
        // are gone.
        std::initializer_list<uint32_t> font;
        std::u32string text;
        std::u32string result;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"ffi where the font has it", {'f', 'i', 0xFB03, 0xFB01}, U"ffi", U"\uFB03", {3}},
        {"ffi where the font has only fi", {'f', 'i', 0xFB01}, U"ffi", U"f\uFB01", {1, 2}},
        {"a font without ligatures", {'f', 'i'}, U"ffi", U"ffi", {1, 1, 1}},
        {"a composition", {'e', 0x0301, 0x00E9}, U"e\u0301e", U"\u00E9e", {2, 1}},
        {"a Hebrew presentation form", {0x05E9, 0x05C1, 0xFB2A}, U"\u05E9\u05C1", U"\uFB2A", {2}},
        {"L with middle dot", {'L', 0xB7, 0x013F}, U"L\u00B7", U"\u013F", {2}},
    };
    for (const Case& c : cases) {
        pf::Ref<MapGlypher> font = fontWith(c.font);
        GlyphArray gg = textGlyphs(c.text, font.get());
        const int64_t change = VXUSUB_GenerateLigatures(gg.get(), 0, gg->count);
        EXPECT_EQ(charactersOf(gg.get()), c.result) << c.what;
        EXPECT_EQ(countsOf(gg.get()), c.counts) << c.what;
        // The sizes are unsigned, so each is cast before subtracting: ffi merged into one glyph
        // gives 1 - 3 = -2.
        EXPECT_EQ(change, int64_t(c.result.size()) - int64_t(c.text.size())) << c.what;
        // The glyph ID must have been looked up again for the new character, which this font makes
        // visible because ID and character are equal.
        EXPECT_EQ(gg->glyphs[0].fGlyphGID, uint16_t(gg->glyphs[0].fGlyphUnicode)) << c.what;
    }
    // Not across runs that may not ligate, nor in a run without ligatures.
    pf::Ref<MapGlypher> font = fontWith({'f', 'i', 0xFB01});
    GlyphArray gg = textGlyphs(U"fifi", font.get());
    VXGlyphRunAttributes red = gg->runs->items[0];
    red.fillColor = VXFColorMakeSRGB(1, 0, 0, 1);
    gg->glyphs[1].fGlyphRunIndex = GG_StartNewRun(gg.get(), red);
    red.ligatures = 0;
    const uint64_t plain = GG_StartNewRun(gg.get(), red);
    gg->glyphs[2].fGlyphRunIndex = plain;
    gg->glyphs[3].fGlyphRunIndex = plain;
    // The first f and i both allow ligatures but belong to different runs; the second pair shares
    // a run that has them turned off. Neither merges, so the count does not change.
    EXPECT_EQ(VXUSUB_GenerateLigatures(gg.get(), 0, gg->count), 0);
}

TEST(BuiltInShaping, RightToLeftHyphensAndMirroring)
{
    pf::Ref<MapGlypher> font = fontWith({'(', ')', '[', ']', 0xAB, 0xBB, 0xAD});
    GlyphArray gg = textGlyphs(U"\u00AD\u05D0\u00ADa\u00AD(x)[\u00AB\u00BB", font.get());
    // Odd levels run right to left. The Latin letters are put on level 1 too, so that the soft
    // hyphen after the a is resolved as part of right-to-left text.
    for (uint64_t i = 0; i < gg->count; ++i)
        gg->glyphs[i].fGlyphDirLevel = 1;
    gg->glyphs[8].fGlyphDirLevel = 2;   // '[' on a left-to-right level keeps its glyph
    EUSUB_ResolveRTLHyphensAndMirroring(gg.get(), 0, gg->count);
    // The soft hyphen after the alef becomes U+F41D and the one after the a U+F41C, while the
    // first, with nothing before it, stays as it is. Mirrored brackets keep their characters.
    EXPECT_EQ(charactersOf(gg.get()), U"\u00AD\u05D0\uF41Da\uF41C(x)[\u00AB\u00BB");
    // The reverse of the characters: the hyphens keep glyph 0xAD although two of them changed
    // character, and the brackets and guillemets on level 1 swap glyphs.
    EXPECT_EQ(gidsOf(gg.get()), (std::vector<uint16_t>{0xAD, 0, 0xAD, 0, 0xAD, ')', 0, '(', '[', 0xBB, 0xAB}));
}

TEST(BuiltInShaping, CaseMapping)
{
    pf::Ref<MapGlypher> font = fontWith({'a', 'B', 'c', 'A', 'C', 'S', 0x130, 'I', 'x', 'X'});
    GlyphArray small = textGlyphs(U"aBc", font.get());
    EXPECT_EQ(VXUSUB_ChangeCaseInRun(small.get(), 2, 0, 3), 0);
    EXPECT_EQ(charactersOf(small.get()), U"ABC");
    // With 2 as its second argument the call makes small capitals: a and c become capitals at 0.7
    // of their size, 8.4 for 12, while B was a capital already and keeps 12.
    EXPECT_DOUBLE_EQ(small->glyphs[0].fGlyphScale, 12 * 0.7);
    EXPECT_DOUBLE_EQ(small->glyphs[1].fGlyphScale, 12);
    EXPECT_DOUBLE_EQ(small->glyphs[2].fGlyphScale, 12 * 0.7);

    // Sharp s becomes two glyphs for one character; the walk goes on after them.
    GlyphArray sharp = textGlyphs(U"\u00DF\u00DFx", font.get());
    // Two sharp s become four S, hence +2. The range was given as three glyphs before any were
    // added, yet the x, by then at index 4, is still mapped, so the end of the walk has to move
    // with the insertions.
    EXPECT_EQ(VXUSUB_ChangeCaseInRun(sharp.get(), 1, 0, 3), 2);
    EXPECT_EQ(charactersOf(sharp.get()), U"SSSSX");
    // A negative count marks one character drawn by several glyphs: each S of a pair holds -2. A
    // positive count is the number of characters in one glyph.
    EXPECT_EQ(countsOf(sharp.get()), (std::vector<int>{-2, -2, -2, -2, 1}));

    // A capital the font lacks leaves the glyph alone; Turkish i has a dot.
    GlyphArray missing = textGlyphs(U"\u00E9i", font.get());
    VXUSUB_ChangeCaseInRun(missing.get(), 1, 0, 2);
    EXPECT_EQ(charactersOf(missing.get()), U"\u00E9I");
    GlyphArray turkish = textGlyphs(U"i", font.get(), 0x54524B20);
    VXUSUB_ChangeCaseInRun(turkish.get(), 1, 0, 1);
    EXPECT_EQ(charactersOf(turkish.get()), U"\u0130");
}
