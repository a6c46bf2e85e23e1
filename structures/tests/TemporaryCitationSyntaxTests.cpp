// The plain-text form of citations: filtering, options, groups, extras, the
// citation made from text and the short display form.

#include "structures/citations/VXCitationScanning.h"
#include "structures/citations/VXTemporaryCitationSyntax.h"

#include <gtest/gtest.h>

// Checks the cleaned text and the three option flags together, since one call yields both.
TEST(TemporaryCitationSyntax, FilteringAndOptions)
{
    struct Case {
        const char* temp;
        const char* filtered;   // after filtering and the options
        bool selfRemove, dontEnclose, suppressSuperscript;
    };
    // In "[ !*_Smith]" the enclosing pair goes first, then the space, and then each leading sign
    // sets its flag. In "|{Doe}~ 1999|" the inner braces and the tilde go as well.
    const Case cases[] = {
        {"[Smith, 2001 #12]", "Smith, 2001 #12", false, false, false},
        {"|{Doe}~ 1999|", "Doe 1999", false, false, false},
        {"[ !*_Smith]", "Smith", true, true, true},
        {"*!Smith", "!Smith", false, true, false},   // "!" after "*" is no option
        {"[x", "[x", false, false, false},           // no enclosing pair
        {"\u00A0 !Doe", "Doe", true, false, false},   // white space of the character database
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.temp);
        // All start as true, so a function that left a flag unwritten would fail the cases
        // expecting false.
        bool a = true, b = true, d = true;
        filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript(&text, &a, &b, &d);
        EXPECT_EQ(text, QString::fromUtf8(c.filtered)) << c.temp;
        EXPECT_EQ(std::tuple(a, b, d), std::tuple(c.selfRemove, c.dontEnclose, c.suppressSuperscript)) << c.temp;
    }
    EXPECT_EQ(stringByFilteringForTempCitation("{A}"), "A");
}

TEST(TemporaryCitationSyntax, GroupsExtrasAndTheCitationMadeFromText)
{
    EXPECT_EQ(stripCitationExtras("Smith #1@p. 4"), "Smith #1");
    // Splits at semicolons, cuts each piece from its "@" on, trims it and drops the blank one in
    // the middle.
    EXPECT_EQ(breakToIndividualCitationsAndStripExras(" A #1@3 ; ;B #2 "), (QStringList{"A #1", "B #2"}));

    // Filled beforehand to show that the call overwrites both.
    QString prefix = "x", suffix = "y";
    // The two marks enclose the citation; the text before them becomes the prefix, the text after
    // them the suffix. The "*" turns into the dontEnclose flag and leaves the text.
    auto citation = stringToCitationPrefixTextSuffixText(QString("see ") + QChar(3) + "*Smith #4" + QChar(3) + ", p.",
                                                         nullptr, &prefix, &suffix);
    ASSERT_TRUE(citation);
    EXPECT_EQ(citation->tempCitation()->string(), "Smith #4");
    EXPECT_TRUE(citation->dontEnclose());
    EXPECT_FALSE(citation->selfRemove());
    EXPECT_EQ(prefix, "see ");
    EXPECT_EQ(suffix, ", p.");
    // Only options: no citation; without two end-of-text marks, no prefix.
    EXPECT_FALSE(stringToCitationPrefixTextSuffixText(" !*", nullptr, &prefix, &suffix));
    // The prefix still held "see ", so it is cleared even when no citation is returned.
    EXPECT_TRUE(prefix.isEmpty());
}

TEST(TemporaryCitationSyntax, DisplayForm)
{
    EXPECT_EQ(stringByStrippingCitationForDisplay("Smith and Jones, 1999 #12;", false), "Smith and Jones, 1999");
    // The short form replaces "and" by "&" and " et al." by "+", and cuts 1999 to '99. Dropping
    // "#12" leaves the spaces on both sides of it, hence two before "p".
    EXPECT_EQ(stringByStrippingCitationForDisplay("Smith and Jones et al., 1999 #12 p", true), "Smith & Jones+, '99  p");
    EXPECT_EQ(stringByStrippingCitationForDisplay("  Doe 2005.", true), "Doe '05");
    // Five digits are not taken for a year and stay whole.
    EXPECT_EQ(stringByStrippingCitationForDisplay("Doe 19999", true), "Doe 19999");
}
