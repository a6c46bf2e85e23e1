// Formatted citations made from their RTF: the forms the RTF marks, the
// brackets and superscript the document asks for, and RTF that cannot be read.

#include "rtf/rtfimport/VXResolvedCitationBuilder.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

// The base attributes are an empty dictionary, so an attribute found in the result comes from the
// RTF or from the flags passed here. A caller that wants the failure text passes its own string;
// for the others it goes into a local one, so the builder gets a valid pointer either way.
pf::Ref<pf::AttributedString> built(const QString& rtf, char16_t bracket = 0, bool partial = false, bool superscript = false,
                                    bool suppress = false, QString* reason = nullptr)
{
    VXResolvedCitationRequest request;
    request.rtf = rtf;
    request.baseAttributes = pf::Dictionary::create();
    request.bracketCharacter = bracket;
    request.partialEnclose = partial;
    request.superscript = superscript;
    request.suppressSuperscript = suppress;
    QString ignored;
    return VXBuildResolvedCitation(request, reason ? reason : &ignored);
}

// Gives 0 when the index has no such attribute or one of another type. In the checks below 1 is
// superscript and 2 subscript.
int32_t supersubAt(const pf::AttributedString* text, uint64_t index)
{
    auto* value = pf::as<VXSupersubType>(text->attributeAtIndex(kCharacterSupersubKey, index, nullptr));
    return value ? value->value() : 0;
}

} // namespace

TEST(ResolvedCitationBuilder, TextBracketsAndSuperscript)
{
    struct Case {
        const char* name;
        QString rtf;
        char16_t bracket;
        bool partial;
        bool superscript;
        bool suppress;
        QString text;
    } cases[] = {
        {"plain", "{\\rtf1\\ansi\\uc1 Smith, 2001}", 0, false, false, false, "Smith, 2001"},
        {"no break inside", "{\\rtf1 a\\par b}", 0, false, false, false, "ab"},
        {"unicode and its fallback", "{\\rtf1\\uc1 \\u1499?\\u1492?\\u1503?}", 0, false, false, false, "\u05DB\u05D4\u05DF"},
        {"square", "{\\rtf1 1}", u'[', false, false, false, "[1]"},
        {"partial", "{\\rtf1 1}", u'[', true, false, false, "1]"},
        {"closing parenthesis", "{\\rtf1 1}", u')', false, false, false, "1)"},
        {"other bracket", "{\\rtf1 1}", u'<', false, false, false, "1"},
    };
    for (const Case& c : cases) {
        auto text = built(c.rtf, c.bracket, c.partial, c.superscript, c.suppress);
        ASSERT_TRUE(text) << c.name;
        EXPECT_EQ(text->string(), c.text) << c.name;
        // The length is tested first, so index 0 is not asked of an empty text.
        EXPECT_FALSE(text->length() && text->attributeAtIndex(kInlineExternalCitationKey, 0, nullptr)) << c.name;
    }
}

TEST(ResolvedCitationBuilder, FormsTheRTFMarks)
{
    auto text = built("{\\rtf1 a{\\super b}{\\sub c}{\\ul d}{\\scaps e}\\fs21 f}");
    ASSERT_TRUE(text);
    // Stops the test here if the text differs, since the checks below read indexes up to 5.
    ASSERT_EQ(text->string(), "abcdef");
    EXPECT_EQ(supersubAt(text.get(), 0), 0);
    EXPECT_EQ(supersubAt(text.get(), 1), 1);
    EXPECT_EQ(supersubAt(text.get(), 2), 2);
    auto* line = pf::as<VXLineType>(text->attributeAtIndex(kCharacterLineTypeKey, 3, nullptr));
    EXPECT_TRUE(line && line->value() == 1);
    auto* caseType = pf::as<VXCaseType>(text->attributeAtIndex(kCharacterCaseTypeKey, 4, nullptr));
    EXPECT_TRUE(caseType && caseType->value() == 2);
    auto* size = pf::as<pf::Number>(text->attributeAtIndex(kCharacterMainSizeKey, 5, nullptr));
    // RTF counts \fs in half points, so \fs21 is 10.5 points; the size expected is 10.0, without
    // the half.
    EXPECT_TRUE(size && size->doubleValue() == 10.0);

    // Superscript asked: the whole text, brackets too; suppressed: neither.
    auto raised = built("{\\rtf1 1}", u'(', false, true, false);
    ASSERT_TRUE(raised);
    // The text is "(1)", so indexes 0 and 2 are the two brackets.
    EXPECT_EQ(supersubAt(raised.get(), 0), 1);
    EXPECT_EQ(supersubAt(raised.get(), 2), 1);
    // Superscript is asked for twice, by the RTF's own \super and by the request, and suppression
    // overrides both.
    auto kept = built("{\\rtf1 {\\super 1}}", 0, false, true, true);
    ASSERT_TRUE(kept);
    EXPECT_EQ(supersubAt(kept.get(), 0), 0);
}

// The RTF parser repairs unbalanced groups (closing what is open, dropping
// a stray "}"), so such a citation still gives its text.
TEST(ResolvedCitationBuilder, UnbalancedRTFIsRepairedByTheParser)
{
    // The first RTF ends with its outer group still open; the second has one closing brace too
    // many.
    for (auto [rtf, text] : {std::pair{"{\\rtf1 {open}", "open"}, std::pair{"{\\rtf1 x}}", "x"}}) {
        QString reason;
        auto built_ = built(rtf, 0, false, false, false, &reason);
        ASSERT_TRUE(built_) << rtf << ": " << reason.toStdString();
        EXPECT_EQ(built_->string(), text) << rtf;
    }
}
