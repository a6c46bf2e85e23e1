// Composition with the Hebrew mark order: pointed and cantillated Hebrew
// words, typed in the order fonts expect, survive composition unchanged;
// canonical order comes back to ours.

#include "unicode/database/VXNormalizationFixup.h"

#include <gtest/gtest.h>

namespace {

// Reads up to the terminating zero, so a text with U+0000 inside would be cut there.
QString u(const char16_t* text) { return QString::fromUtf16(text); }

}   // namespace

TEST(Composition, HebrewMarksTakeOurOrder)
{
    // Input and expected are the same where a word is already in our order; those cases prove that
    // composition does not disturb it.
    struct Case {
        const char* word;
        const char16_t* input;
        const char16_t* expected;
    };
    // Marks after a letter sort by rising level, and marks of equal level keep their order. Shin,
    // qamats (4), dagesh (2), shin dot (1) becomes shin, shin dot, dagesh, qamats. Canonical
    // ordering comes first: in the Latin accent case it moves the dagesh in front of U+0301, which
    // the level sort alone could not do, as the accent has level 0 and ends the run.
    const Case cases[] = {
        {"shin, qamats, dagesh, shin dot (canonical order)", u"\u05E9\u05B8\u05BC\u05C1", u"\u05E9\u05C1\u05BC\u05B8"},
        {"bereshit", u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA",
         u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA"},
        {"bereshit with tipcha", u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u0596\u05D9\u05EA",
         u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u0596\u05D9\u05EA"},
        {"bereshit, marks in canonical order", u"\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u0596\u05D9\u05EA",
         u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u0596\u05D9\u05EA"},
        {"kol: dagesh before holam", u"\u05DB\u05BC\u05B9\u05DC", u"\u05DB\u05BC\u05B9\u05DC"},
        {"yisrael: sin dot before sheva", u"\u05D9\u05B4\u05E9\u05C2\u05B0\u05E8\u05B8\u05D0\u05B5\u05DC",
         u"\u05D9\u05B4\u05E9\u05C2\u05B0\u05E8\u05B8\u05D0\u05B5\u05DC"},
        {"shabbat", u"\u05E9\u05C1\u05B7\u05D1\u05BC\u05B8\u05EA", u"\u05E9\u05C1\u05B7\u05D1\u05BC\u05B8\u05EA"},
        {"ha'arets with meteg", u"\u05D4\u05B8\u05BD\u05D0\u05B8\u05E8\u05B6\u05E5",
         u"\u05D4\u05B8\u05BD\u05D0\u05B8\u05E8\u05B6\u05E5"},
        {"elohim with hataf segol", u"\u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD",
         u"\u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD"},
        {"qubuts after dagesh", u"\u05D3\u05BB\u05BC", u"\u05D3\u05BC\u05BB"},
        {"qamats qatan after dagesh", u"\u05DB\u05BC\u05C7", u"\u05DB\u05BC\u05C7"},
        {"qamats qatan after dagesh (canonical order)", u"\u05DB\u05C7\u05BC", u"\u05DB\u05BC\u05C7"},
        {"upper dot before the vowel", u"\u05D0\u05B8\u05C4", u"\u05D0\u05C4\u05B8"},
        {"kol with a cantillation mark", u"\u05DB\u05B9\u0596\u05BC\u05DC", u"\u05DB\u05BC\u05B9\u0596\u05DC"},
        {"two cantillation marks keep their order", u"\u05D0\u05A9\u0592", u"\u05D0\u05A9\u0592"},
        {"a Latin accent splits the run and stays last", u"\u05D0\u05B8\u0301\u05BC", u"\u05D0\u05BC\u05B8\u0301"},
        {"presentation form decomposes", u"\uFB2A\u05B8", u"\u05E9\u05C1\u05B8"},
        {"Latin is only composed", u"e\u0301a\u0308", u"\u00E9\u00E4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(precomposedStringWithCanonicalMapping_WithAdditionalFixes(u(c.input)), u(c.expected)) << c.word;
}

TEST(Composition, NothingMovedMeansNoCopy)
{
    const QString ordered = u(u"\u05E9\u05C1\u05B7\u05D1\u05BC\u05B8\u05EA");
    QString result = normalization_fixup_doit(ordered);
    // QString shares its buffer until someone writes to it, so equal pointers prove that no copy
    // was made. constData() matters here: data() on the non-const result would detach it and make
    // the pointers differ.
    EXPECT_EQ(result.constData(), ordered.constData());

    const QString empty;
    // Runs the whole path, composition and reordering, on a string without characters. Only
    // emptiness is checked, not whether the result is a null string.
    EXPECT_TRUE(precomposedStringWithCanonicalMapping_WithAdditionalFixes(empty).isEmpty());

    const QString canonical = u(u"\u05E9\u05B8\u05BC\u05C1");
    QString fixed = normalization_fixup_doit(canonical);
    // Here the marks do have to move, so the result needs a buffer of its own. Writing into the
    // shared one would change the caller's string as well.
    EXPECT_NE(fixed.constData(), canonical.constData());
    EXPECT_EQ(canonical, u(u"\u05E9\u05B8\u05BC\u05C1"));   // the input is left alone
}

// Level 0 means that a character is not reordered and marks do not move across it. Levels 1 to 5
// give the order after the letter: shin or sin dot, dagesh, rafe, vowels, cantillation.
TEST(Composition, MarkLevels)
{
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05C2), 1);
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05BC), 2);
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05BF), 3);
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05BB), 4);
    // U+05C7 lies apart from the other vowel points, which end at U+05BB, so a check on that range
    // alone would miss it.
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05C7), 4);   // qamats qatan
    // The last code of the cantillation marks, so this pins the upper edge of their range.
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05AF), 5);
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05BE), 0);   // maqaf is not a mark
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05C3), 0);
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05D0), 0);
    // A combining mark, but not a Hebrew one: the level depends on more than being a mark.
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x0301), 0);
}
