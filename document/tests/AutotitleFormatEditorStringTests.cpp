// Autotitle formats as the format editor shows them: free text as itself,
// every other element as one placeholder holding it, and back again.

#include "document/maps/VXAutotitleFormatEditorString.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

namespace {

using Element = VXAutotitleFormatElement;

// Checks the conversion of an autotitle format into an attributed string for an editor and back.
// Formats are assembled from elements in order, turned into a string through toEditor, sometimes
// edited there, and read back through fromEditor, which yields either a format or null with an
// error. The fixture supplies the surrounding character and paragraph style to both directions;
// they have to be the same objects, since the way out lays them over the text and the way back
// drops them again by identity. Styled elements made by the helpers serve as expected values, and
// formats are compared by content without regard to style IDs.
pf::Ref<VXAutotitleFormat> editorFormatOf(std::initializer_list<pf::Ref<Element>> elements,
                                          const pf::Ref<pf::Dictionary>& paragraphAttributes = nullptr)
{
    auto array = pf::MutableArray::create();
    for (const auto& element : elements)
        array->addObject(element);
    return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(array.get(), paragraphAttributes.get());
}

// Gives the text a character style of its own as an element attribute, the form in which a style
// kept from the editor is expected to come back.
pf::Ref<Element> editorStyledText(const QString& text, VXCharacterStyle* style)
{
    return Element::freeTextElementWithText(text)->autotitleFormatElementByChangingCharacterAttributes(
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(style)}}).get());
}

// Does the same for elements without free text, such as numbers, whose style sits on their single
// placeholder in the editor.
pf::Ref<Element> editorStyled(const pf::Ref<Element>& element, VXCharacterStyle* style)
{
    return element->autotitleFormatElementByChangingCharacterAttributes(
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(style)}}).get());
}

// Written out as a literal, so that the tests pin the actual character in the string and not
// merely that both directions agree on one.
const QString kEditorPlaceholder = QString(QChar(0xF701));
const QString kEditorEnd = QString(QChar(0x0003));

} // namespace

class AutotitleFormatEditorStringTest : public ::testing::Test {
protected:
    // The styles the editor stands in; the "own" ones differ by identity.
    VXCharacterStyle* characterStyle_ = VXCharacterStyle::defaultCharacterStyle();
    // The defaults are shared objects held by plain pointers; the two styles below are created for
    // each test and owned here.
    VXParagraphStyle* paragraphStyle_ = VXParagraphStyle::defaultParagraphStyle();
    pf::Ref<VXCharacterStyle> numberStyle_ = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Number"));
    pf::Ref<VXParagraphStyle> headingStyle_ = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Heading"));

    // The direction is passed in by the caller and not worked out from the text, which is why even
    // an empty format needs one.
    pf::Ref<pf::AttributedString> toEditor(const VXAutotitleFormat* format, VXParagraphDirection* direction)
    {
        return convertToFormatEditorStringSurroundingParagraphStyleParagraphDirection(format, characterStyle_,
                                                                                     paragraphStyle_, direction);
    }
    // Leaving error out passes null, so the same helper also covers callers that do not ask for a
    // reason.
    pf::Ref<VXAutotitleFormat> fromEditor(const pf::AttributedString* string, pf::Ref<pf::Error>* error = nullptr)
    {
        return formatWithFormatEditorStringSurroundingCharacterStyleSurroundingParagraphStyle(string, characterStyle_,
                                                                                             paragraphStyle_, error);
    }
};

TEST_F(AutotitleFormatEditorStringTest, FormatsRoundTripThroughTheirEditorStrings)
{
    struct Case {
        const char* what;
        pf::Ref<VXAutotitleFormat> format;
        // Expected unchanged on each character of the editor string, whatever script the text is
        // in.
        VXParagraphDirection* direction;
        QString editorCharacters;
    };
    const pf::Ref<pf::Dictionary> heading =
        pf::Dictionary::withStringKeys({{xml_paragraph_style, pf::Ref<pf::Object>(headingStyle_)}});
    VXParagraphDirection* ltr = VXParagraphDirection::leftToRight();
    VXParagraphDirection* rtl = VXParagraphDirection::rightToLeft();
    // An element that is not free text takes one character, so the expected lengths can be
    // counted: "Chapter ", a number, ": " and a title give 8 + 1 + 2 + 1, and the end character
    // makes 13. Two equal tabs side by side must give two placeholders; if equal neighbours were
    // merged into one run, the way back would lose a tab. The format with no elements still yields
    // the end character.
    const Case cases[] = {
        {"English prefix, number, title",
         editorFormatOf({Element::freeTextElementWithText("Chapter "), Element::currentLevelNumberElement(),
                         Element::freeTextElementWithText(": "), Element::titleElement()}),
         ltr, "Chapter " + kEditorPlaceholder + ": " + kEditorPlaceholder + kEditorEnd},
        {"Hebrew prefix in a heading paragraph",
         editorFormatOf({Element::freeTextElementWithText(QString::fromUtf8("פרק ")), Element::currentLevelNumberElement(),
                         Element::freeTextElementWithText("."), Element::titleElement()},
                        heading),
         rtl, QString::fromUtf8("פרק ") + kEditorPlaceholder + "." + kEditorPlaceholder + kEditorEnd},
        {"Arabic prefix, styled numbers of two levels",
         editorFormatOf({Element::freeTextElementWithText(QString::fromUtf8("الفصل ")),
                         editorStyled(Element::previousLevelNumberWithLevel(0), numberStyle_.get()),
                         editorStyledText("-", numberStyle_.get()),
                         editorStyled(Element::currentLevelNumberElement(), numberStyle_.get())}),
         rtl, QString::fromUtf8("الفصل ") + kEditorPlaceholder + "-" + kEditorPlaceholder + kEditorEnd},
        {"every other kind of element",
         editorFormatOf({Element::previousLevelNumberWithLevel(2), Element::tabElement(), Element::pageNumberElement(),
                         Element::lineBreakElement(), Element::variableElementWithIndex(3), Element::titleElement()}),
         ltr, kEditorPlaceholder.repeated(6) + kEditorEnd},
        {"equal elements side by side stay two", editorFormatOf({Element::tabElement(), Element::tabElement()}), ltr,
         kEditorPlaceholder + kEditorPlaceholder + kEditorEnd},
        {"title alone", VXAutotitleFormat::autotitleFormat(), ltr, kEditorPlaceholder + kEditorEnd},
        {"nothing", editorFormatOf({}), rtl, kEditorEnd},
    };
    for (const Case& c : cases) {
        pf::Ref<pf::AttributedString> editor = toEditor(c.format.get(), c.direction);
        EXPECT_EQ(editor->string(), c.editorCharacters) << c.what;
        // Includes the end character, so the empty format, whose string is that character alone,
        // has its direction checked too.
        for (uint64_t i = 0; i < editor->length(); ++i)
            EXPECT_EQ(editor->attributeAtIndex(xml_direction, i, nullptr), c.direction) << c.what << " at " << i;
        pf::Ref<VXAutotitleFormat> back = fromEditor(editor.get());
        ASSERT_NE(back, nullptr) << c.what;
        // The direction and the surrounding styles were added on the way out; they must be gone
        // again here, or the format read back would differ from the one that went in.
        EXPECT_TRUE(back->isDeeplyEqualIgnoreStyleIDs(c.format.get(), false))
            << c.what << ": " << back->description().toStdString();
    }
}

TEST_F(AutotitleFormatEditorStringTest, EditorStringsCarryTheElementsAndTheSurroundingStyles)
{
    auto number = Element::currentLevelNumberElement();
    auto format = editorFormatOf({Element::freeTextElementWithText("No. "), number});
    pf::Ref<pf::AttributedString> editor = toEditor(format.get(), VXParagraphDirection::leftToRight());
    // "No. " fills offsets 0 to 3, the number's placeholder stands at 4 and the end character at
    // 5; the indexes below pick one of each.
    ASSERT_EQ(editor->string(), "No. " + kEditorPlaceholder + kEditorEnd);

    struct Expected {
        uint64_t index;
        const pf::Object* element;
    };
    for (const Expected& e : {Expected{0, nullptr}, Expected{4, number.get()}, Expected{5, nullptr}}) {
        // Compared by pointer: the placeholder carries the format's own element object, and free
        // text and the end character carry none.
        EXPECT_EQ(editor->attributeAtIndex(kCustomInlineKey, e.index, nullptr), e.element) << e.index;
        EXPECT_EQ(editor->attributeAtIndex(kCharacterStyleKey, e.index, nullptr), characterStyle_) << e.index;
        EXPECT_EQ(editor->attributeAtIndex(xml_paragraph_style, e.index, nullptr), paragraphStyle_) << e.index;
    }
}

TEST_F(AutotitleFormatEditorStringTest, EditedStylesAreKeptAndTheSurroundingOnesDropped)
{
    // The user gives the number and part of the prefix a style of their own;
    // a copy of the surrounding style counts as their own too.
    auto format = editorFormatOf({Element::freeTextElementWithText("Part "), Element::currentLevelNumberElement()});
    // Offsets in this string: "Part " at 0 to 4, the number's placeholder at 5 and the end
    // character at 6.
    auto editor = toEditor(format.get(), VXParagraphDirection::leftToRight())->mutableCopy();
    // Equal in content to the surrounding style but a different object. Dropping styles by
    // equality instead of identity would lose it.
    pf::Ref<VXCharacterStyle> copyOfSurrounding = VXCharacterStyle::initWithCharacterStyleUniqueID(characterStyle_, false);
    // Covers 2 to 5, that is "rt " and the placeholder, so one style run spans free text and a
    // number.
    editor->addAttributeValueRange(kCharacterStyleKey, numberStyle_, pf::makeRange(2, 4));
    editor->addAttributeValueRange(kCharacterStyleKey, copyOfSurrounding, pf::makeRange(0, 2));
    // Laid over the whole string, end character included, so no character is left with the
    // surrounding paragraph style.
    editor->addAttributeValueRange(xml_paragraph_style, headingStyle_, pf::makeRange(0, editor->length()));

    pf::Ref<VXAutotitleFormat> back = fromEditor(editor.get());
    ASSERT_NE(back, nullptr);
    // The single prefix element comes back as two, "Pa" and "rt ", because the free text is split
    // where the character style changes.
    auto expected = editorFormatOf({editorStyledText("Pa", copyOfSurrounding.get()), editorStyledText("rt ", numberStyle_.get()),
                                    editorStyled(Element::currentLevelNumberElement(), numberStyle_.get())},
                                   pf::Dictionary::withStringKeys({{xml_paragraph_style, headingStyle_}}));
    EXPECT_TRUE(back->isDeeplyEqualIgnoreStyleIDs(expected.get(), false)) << back->description().toStdString();
    // The direction belongs to the editor string only. Stored in the format, it would override the
    // direction of the paragraphs that later use it.
    EXPECT_EQ(back->paragraphAttributes()->objectForKey(xml_direction), nullptr);
}

TEST_F(AutotitleFormatEditorStringTest, BadEditorStringsAreRefusedWithAReason)
{
    struct Case {
        const char* what;
        pf::Ref<pf::AttributedString> string;
        int64_t code;
    };
    // Has a character style but no element, so a placeholder with these attributes lacks exactly
    // the one thing it needs.
    auto plain = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle_)}});
    const Case cases[] = {
        {"no characters at all", pf::AttributedString::create(QString()), VXAutotitleFormatEditorEmptyString},
        {"a placeholder without its element", pf::AttributedString::create("A" + kEditorPlaceholder + kEditorEnd, plain),
         VXAutotitleFormatEditorMissingElement},
        {"a placeholder holding something else",
         pf::AttributedString::create(kEditorPlaceholder + kEditorEnd,
                                      pf::Dictionary::withStringKeys({{kCustomInlineKey, pf::Array::create()}})),
         VXAutotitleFormatEditorMissingElement},
    };
    // Each string is converted twice, with and without a place for the error. The second call must
    // give null just the same and must not write through the missing pointer.
    for (const Case& c : cases) {
        pf::Ref<pf::Error> error;
        EXPECT_EQ(fromEditor(c.string.get(), &error), nullptr) << c.what;
        ASSERT_NE(error, nullptr) << c.what;
        EXPECT_EQ(error->domain(), VXAutotitleFormatEditorErrorDomain) << c.what;
        EXPECT_EQ(error->code(), c.code) << c.what;
        // The description can vary with the language, so it is only required to be there; the
        // domain and code above identify the reason.
        EXPECT_FALSE(error->localizedDescription().isEmpty()) << c.what;
        EXPECT_EQ(fromEditor(c.string.get()), nullptr) << c.what << " (no error asked for)";
    }

    // A text the editor left without its end of text loses nothing.
    pf::Ref<VXAutotitleFormat> unended = fromEditor(pf::AttributedString::create("Annex", plain).get());
    // Five plain letters with no end character: the last one must not be taken for the end and cut
    // off.
    ASSERT_NE(unended, nullptr);
    EXPECT_TRUE(unended->isDeeplyEqualIgnoreStyleIDs(editorFormatOf({Element::freeTextElementWithText("Annex")}).get(), false));
}
