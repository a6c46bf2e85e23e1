// Fields from reference managers: temporary citations with the result last
// shown as their final text, bibliographies as tagged sections, EndNote
// records and reference-manager hyperlinks; and field text nested in field
// text.

#include "docx/import/VXDXIFieldFinishing.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/citations/VXExternalCitation.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

// Builds short strings in which marker characters stand for field begin, separator and end, runs
// the field-finishing pass over them and checks the text and attributes left. No package is read,
// so a failure here lies in that pass and not in XML reading. Each test goes through finished() or
// calls finalizeFields itself; citations are then looked up by attribute, and sections and plain
// results by exact text.
const QChar kBegin(kDXIFieldBeginMarker), kSeparator(kDXIFieldSeparatorMarker), kEnd(kDXIFieldEndMarker);

// Passes false so that fields are converted, not just reduced to their results. The pass edits the
// string in place, so the returned reference holds the finished text.
pf::Ref<pf::MutableAttributedString> finished(const QString& text)
{
    auto result = pf::MutableAttributedString::create(text);
    finalizeFields(result.get(), false);
    return result;
}

// Returns the first citation met from the start, or null when there is none. The pointer is
// unowned, so callers keep the string's reference alive while they use it.
VXExternalCitation* citationIn(const pf::AttributedString* text)
{
    for (uint64_t i = 0; i < text->length(); ++i)
        if (auto* citation = pf::as<VXExternalCitation>(text->attributeAtIndex(kInlineExternalCitationKey, i, nullptr)))
            return citation;
    return nullptr;
}

TEST(DocxFields, CitationsAndBibliographiesFromReferenceManagers)
{
    struct Case {
        QString field;
        QString temporary;   // null: no citation
        QString final;
        bool renderAsFinal;
    };
    // The rows differ in where the temporary text comes from: the braces, the Author and Year
    // elements ("Jones, 1999", or "unknown, 2000" for an empty Cite), or the hyperlink's tip with
    // its " #12" cut off. Only the first row's shown result becomes the final text; "(Jones 1999)"
    // and "12" do not.
    const Case cases[] = {
        {kBegin + QStringLiteral("ADDIN BEC {Smith 2000}") + kSeparator + QStringLiteral("(Smith, 2000)") + kEnd,
         QStringLiteral("Smith 2000"), QStringLiteral("(Smith, 2000)"), true},
        {kBegin + QStringLiteral("ADDIN BEC {Smith 2000}") + kEnd, QStringLiteral("Smith 2000"), QString(), false},
        {kBegin + QStringLiteral(" ADDIN EN.CITE <EndNote><Cite><Author>Jones</Author><Year>1999</Year></Cite></EndNote> ")
             + kSeparator + QStringLiteral("(Jones 1999)") + kEnd,
         QStringLiteral("Jones, 1999"), QString(), false},
        {kBegin + QStringLiteral(" ADDIN EN.CITE <EndNote><Cite></Cite></EndNote> ") + kEnd, QStringLiteral("unknown, 2000"),
         QString(), false},
        {kBegin + QStringLiteral(" HYPERLINK \\l \"_ENREF_12\" \\o \"Smith, 2000 #12\" ") + kSeparator + QStringLiteral("12")
             + kEnd,
         QStringLiteral("Smith, 2000"), QString(), false},
        // Braces the wrong way round make no citation: the result stays.
        {kBegin + QStringLiteral("ADDIN BEC }x{") + kSeparator + QStringLiteral("shown") + kEnd, QString(), QString(), false},
    };
    for (const Case& c : cases) {
        // The letters on either side show whether the conversion eats into neighbouring text.
        auto text = finished(QStringLiteral("a") + c.field + QStringLiteral("b"));
        VXExternalCitation* citation = citationIn(text.get());
        if (c.temporary.isNull()) {
            EXPECT_FALSE(citation) << qPrintable(c.field);
            // The expected text is fixed, so a row without a citation must have "shown" as its
            // result.
            EXPECT_EQ(text->string(), QStringLiteral("ashownb"));
            continue;
        }
        ASSERT_TRUE(citation) << qPrintable(c.field);
        EXPECT_EQ(citation->tempCitation()->string(), c.temporary);
        // Qt compares a null string equal to an empty one, so rows with QString() here accept an
        // empty final citation.
        EXPECT_EQ(citation->finalCitation()->string(), c.final);
        EXPECT_EQ(citation->renderAsFinal(), c.renderAsFinal);
        EXPECT_TRUE(text->string().startsWith(QLatin1Char('a')) && text->string().endsWith(QLatin1Char('b')));
    }
}

TEST(DocxFields, BibliographyIsATaggedSection)
{
    auto placeholder = finished(QStringLiteral("a\r") + kBegin + QStringLiteral("ADDIN BB") + kEnd + QStringLiteral("\rb"));
    const QString plain = placeholder->string();
    const qsizetype first = plain.indexOf(QChar(VXSectionBreakCharacter));
    ASSERT_GE(first, 0);
    // Compares from the first break onward only; what precedes it is not checked.
    EXPECT_EQ(plain.mid(first), QString(QChar(VXSectionBreakCharacter)) + QStringLiteral("<bibliography>")
                                    + QChar(VXSectionBreakCharacter) + QStringLiteral("\rb"));
    // The opening break carries no tag; the tag starts one character later, on the placeholder's
    // "<".
    EXPECT_FALSE(placeholder->attributeAtIndex(kSectionTagKey, uint64_t(first), nullptr));
    EXPECT_EQ(pf::stringValue(placeholder->attributeAtIndex(kSectionTagKey, uint64_t(first + 1), nullptr)),
              QStringLiteral("bibliography"));
    // With a result: the result itself, between breaks where none stands.
    auto shown = finished(QStringLiteral("a") + kBegin + QStringLiteral("ADDIN BB") + kSeparator + QStringLiteral("Refs")
                          + kEnd + QStringLiteral("b"));
    EXPECT_EQ(shown->string(), QStringLiteral("a") + QChar(VXSectionBreakCharacter) + QStringLiteral("Refs")
                                   + QChar(VXSectionBreakCharacter) + QStringLiteral("b"));
}

TEST(DocxFields, NestedFieldsAndStrayMarkers)
{
    // The inner field is replaced first; the outer one keeps its result.
    auto nested = finished(kBegin + QStringLiteral(" IF ") + kBegin + QStringLiteral(" PAGE ") + kSeparator + QStringLiteral("1")
                           + kEnd + QStringLiteral(" = 1 ") + kSeparator + QStringLiteral("one") + kEnd);
    // The inner result "1" lands in the outer instruction, which is dropped along with it.
    EXPECT_EQ(nested->string(), QStringLiteral("one"));
    // Markers without their partners are removed; the text stays.
    auto stray = finished(QStringLiteral("a") + kEnd + QStringLiteral("b") + kSeparator + QStringLiteral("c") + kBegin);
    EXPECT_EQ(stray->string(), QStringLiteral("abc"));
    // Results only: no field is converted.
    auto link = pf::MutableAttributedString::create(kBegin + QStringLiteral(" PAGE ") + kSeparator + QStringLiteral("4") + kEnd);
    // Called directly because finished() passes false.
    finalizeFields(link.get(), true);
    EXPECT_EQ(link->string(), QStringLiteral("4"));
    // Fields nested past the bound lose only their own markers.
    QString deep;
    // Ten levels past the bound, with a matching end for each begin below, so the markers balance
    // and only the depth is unusual.
    for (uint64_t i = 0; i < kDXIMaximumFieldNesting + 10; ++i)
        deep += kBegin;
    deep += QStringLiteral("x");
    for (uint64_t i = 0; i < kDXIMaximumFieldNesting + 10; ++i)
        deep += kEnd;
    auto bounded = finished(deep);
    for (char16_t marker : {kDXIFieldBeginMarker, kDXIFieldSeparatorMarker, kDXIFieldEndMarker})
        EXPECT_FALSE(bounded->string().contains(QChar(marker)));
}

} // namespace
