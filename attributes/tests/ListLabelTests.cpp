// The labels a list level gives its items: the number in the level's
// notation inside the level's decoration. Letters past z count on in
// bijective base 26 (z, aa, az, ba, zz, aaa); roman numbers from 1 to 3999
// agree with ICU's rule-based "%roman-upper" and "%roman-lower".

#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/list/VXListLevelAttributes.h"

#include "pf/AttributedString.h"

#include <unicode/fieldpos.h>
#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Numbering notations: 0 arabic, 1 roman caps, 2 roman small, 4 latin caps,
// 5 latin small, 9 bullet. Formats: 0 none, 1 "1.", 2 "1)", 4 "(1)", 5 "[1]".
QString levelLabel(int32_t type, int32_t format, int64_t number)
{
    auto level = VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
        18, 36, 0, type, format, nullptr);
    const QString text = level->symbolStringForIndexIsRTLStartIndex(number - 1, false, 1)->string();
    return text.left(text.size() - 1);
}

TEST(ListLabels, EachNotationInsideEachDecoration)
{
    struct Case {
        int32_t type;
        int32_t format;
        int64_t number;
        const char* label;
    };
    const Case cases[] = {
        {0, 1, 1, "1."},     {0, 2, 12, "12)"},   {0, 4, 7, "(7)"},      {0, 5, 3, "[3]"},
        {5, 2, 1, "a)"},     {5, 2, 26, "z)"},    {5, 2, 27, "aa)"},     {5, 2, 52, "az)"},
        {5, 1, 53, "ba."},   {5, 0, 702, "zz"},   {5, 0, 703, "aaa"},    {4, 1, 28, "AB."},
        {2, 1, 1, "i."},     {2, 2, 4, "iv)"},    {1, 1, 9, "IX."},      {1, 0, 3999, "MMMCMXCIX"},
        {9, 1, 5, "\u2022."}, {9, 0, 40, "\u2022"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelLabel(c.type, c.format, c.number), QString::fromUtf8(c.label))
            << c.type << " " << c.format << " " << c.number;
}

TEST(ListLabels, RomanNumbersUpTo3999AreICUs)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat spellout(icu::URBNF_NUMBERING_SYSTEM, icu::Locale::getEnglish(), status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    struct RuleSet {
        const char16_t* name;
        int32_t type;
    };
    for (const RuleSet& set : {RuleSet{u"%roman-upper", 1}, RuleSet{u"%roman-lower", 2}}) {
        int mismatches = 0;
        for (int32_t n = 1; n <= 3999; ++n) {
            icu::UnicodeString expected;
            icu::FieldPosition position;
            status = U_ZERO_ERROR;
            spellout.format(n, icu::UnicodeString(set.name), expected, position, status);
            ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
            const QString ours = levelLabel(set.type, 0, n);
            const QString theirs = QString::fromUtf16(expected.getBuffer(), expected.length());
            if (ours != theirs && ++mismatches <= 5)
                ADD_FAILURE() << n << ": " << ours.toStdString() << " against " << theirs.toStdString();
        }
        EXPECT_EQ(mismatches, 0);
    }
}

} // namespace
