// A reference format as the dialog's one line of text: tokens in angle
// brackets, everything else text, and what the line cannot show (texts by
// where the target lies, styles) kept from the format it was made from.

#include "window/sheets/VXReferenceFormatText.h"

#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

using RFTElement = VXReferenceFormatElement;

QString describe(const VXReferenceFormat* format)
{
    QStringList parts;
    for (const auto& element : format->elements()) {
        const pf::Object* text = element->contents() ? element->contents()->objectForKey(VXReferenceContentsDefault) : nullptr;
        const pf::Object* level = element->contents() ? element->contents()->objectForKey(VXReferenceContentsPreviousLevelIndex) : nullptr;
        QString part = RFTElement::referenceFormatElementTypeToString(element->type());
        if (element->type() == RFTElement::FreeText)
            part += QLatin1Char('"') + pf::stringValue(text) + QLatin1Char('"');
        if (level)
            part += QLatin1Char('@') + QString::number(pf::integerValue(level));
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

TEST(ReferenceFormatText, LinesReadAsElements)
{
    const struct {
        QString line;
        QString elements;
    } cases[] = {
        {"see p. <Page #>", R"(free-text"see p. " page-number)"},
        {"<auto-title format> on page <PAGE #>", R"(autotitle-format free-text" on page " page-number)"},
        {"<Auto-title Parent Level #>.<Auto-title Parent Level 3 #>", R"(autotitle-previous-number free-text"." autotitle-previous-number@2)"},
        // Not tokens: the text stays as typed.
        {"a < b <Page> <Page #", R"(free-text"a < b <Page> <Page #")"},
        {"<<Note #>>", R"(free-text"<" note-symbol free-text">")"},
        {"", ""},
    };
    for (const auto& c : cases) {
        pf::Ref<VXReferenceFormat> format = VXReferenceFormatFromEditorText(c.line, "x");
        EXPECT_EQ(describe(format.get()), c.elements) << c.line.toStdString();
        // Shown again, a line reads as the tokens' own spelling.
        EXPECT_EQ(VXReferenceFormatEditorText(VXReferenceFormatFromEditorText(VXReferenceFormatEditorText(format.get()), "x").get()),
                  VXReferenceFormatEditorText(format.get()));
    }
}

TEST(ReferenceFormatText, WordsEditedAroundATokenKeepWhatTheLineCannotShow)
{
    auto contents = pf::MutableDictionary::create();
    contents->setObjectForKey(pf::str("#"), VXReferenceContentsDefault);
    contents->setObjectForKey(pf::str("above"), VXReferenceContentsAbove);
    auto bold = pf::MutableDictionary::create();
    bold->setObjectForKey(pf::str("red"), kCharacterColorKey);
    pf::Ref<VXReferenceFormat> original = VXReferenceFormat::initWithFormatElementsFormatName(
        {RFTElement::freeTextElementWithText("p. "), RFTElement::initWithElementTypeContentsCharacterAttributes(RFTElement::PageNumber, contents.get(), bold.get())},
        "relative");
    EXPECT_EQ(VXReferenceFormatEditorText(original.get()), "p. <Page #>");
    pf::Ref<VXReferenceFormat> edited = VXReferenceFormatFromEditorText("see page <Page #> or <Page #>", "relative", original.get());
    ASSERT_EQ(edited->elements().size(), 4u);
    const RFTElement* kept = edited->elements()[1].get();
    EXPECT_TRUE(kept->isRelaive());
    EXPECT_TRUE(kept->characterAttributes() && kept->characterAttributes()->isEqual(bold.get()));
    // A second page token has no counterpart: a plain one.
    EXPECT_TRUE(edited->elements()[3]->isEqual(RFTElement::pageNumberElement().get()));
}

} // namespace
