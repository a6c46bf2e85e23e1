// Reference formats to and from the strings the format editor edits.

#include "document/maps/VXReferenceFormatEditorString.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

// A null text, the default, gives contents without a default phrase; an empty text that is not
// null still gets the entry.
pf::Ref<VXReferenceFormatElement> editorElement(int32_t type, const QString& text = {},
                                                const pf::Dictionary* attributes = nullptr)
{
    auto contents = text.isNull() ? pf::Dictionary::create()
                                  : pf::Dictionary::withStringKeys({{VXReferenceContentsDefault, pf::str(text)}});
    return VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(type, contents.get(), attributes);
}

// Free text goes into the string as its own characters, every other element here as one U+F701,
// with U+0003 at the end. The phrase "page #" is not among the characters, so what tells the three
// placeholders apart has to travel in their attributes.
TEST(ReferenceFormatEditorString, FormatsRoundTripAndOwnStylesStay)
{
    // Both conversions get this style. Elements without a style of their own show it in the
    // string, and have to come back as they were for the round trip to be equal.
    VXCharacterStyle* surrounding = VXCharacterStyle::defaultCharacterStyle();
    auto bold = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Bold"));
    const auto boldAttributes = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(bold)}});
    const auto format = VXReferenceFormat::initWithFormatElementsFormatName(
        {editorElement(VXReferenceFormatElement::FreeText, QStringLiteral("see ")),
         editorElement(VXReferenceFormatElement::PageNumber, QStringLiteral("page #")),
         editorElement(VXReferenceFormatElement::NoteSymbol, QString(), boldAttributes.get()),
         editorElement(VXReferenceFormatElement::NoteSymbol),
         editorElement(VXReferenceFormatElement::FreeText, QStringLiteral(" here"), boldAttributes.get())},
        QStringLiteral("mine"));

    const auto string = VXReferenceFormatConvertToFormatEditorString(format.get(), surrounding);
    // The places used below follow from this string: 0 to 3 is the first text, 4 to 6 the
    // placeholders with the bold one at 5, 7 to 11 the last text and 12 the end.
    ASSERT_EQ(string->string(), QStringLiteral("see \uF701\uF701\uF701 here\u0003"));
    EXPECT_EQ(string->attributeAtIndex(kCharacterStyleKey, 0, nullptr), surrounding);
    EXPECT_EQ(string->attributeAtIndex(kCharacterStyleKey, 5, nullptr), bold.get());
    EXPECT_EQ(string->attributeAtIndex(kCharacterStyleKey, 12, nullptr), bold.get()) << "the end takes the last look";
    EXPECT_FALSE(string->attributeAtIndex(kCustomInlineKey, 12, nullptr));

    const auto back = VXReferenceFormatWithFormatEditorStringSurroundingCharacterStyleFormatName(string.get(), surrounding,
                                                                                               QStringLiteral("mine"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(format.get())) << "two equal note symbols side by side stay two";
}

TEST(ReferenceFormatEditorString, EmptyAndBrokenStringsGiveWhatTheyCan)
{
    VXCharacterStyle* surrounding = VXCharacterStyle::defaultCharacterStyle();
    const auto empty = VXReferenceFormatConvertToFormatEditorString(
        VXReferenceFormat::initWithFormatElementsFormatName({}, QString()).get(), surrounding);
    EXPECT_EQ(empty->string(), QStringLiteral("\u0003"));
    auto none = VXReferenceFormatWithFormatEditorStringSurroundingCharacterStyleFormatName(empty.get(), surrounding, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->elements().empty());

    // A string with no characters at all gives null, unlike the lone end character above, which
    // reads back as a format without elements.
    EXPECT_FALSE(VXReferenceFormatWithFormatEditorStringSurroundingCharacterStyleFormatName(
        pf::AttributedString::create().get(), surrounding, {}));

    // A placeholder that lost its element is left out; the text around it stays.
    auto broken = pf::MutableAttributedString::create(QStringLiteral("a\uF701b\u0003"));
    // The U+F701 at 1 has no attributes to rebuild an element from. The texts on its two sides
    // stay separate elements, "a" and "b", and are not joined to "ab".
    const auto read = VXReferenceFormatWithFormatEditorStringSurroundingCharacterStyleFormatName(broken.get(), surrounding, {});
    ASSERT_TRUE(read);
    ASSERT_EQ(read->elements().size(), 2u);
    EXPECT_EQ(pf::stringValue(read->elements()[1]->contents()->objectForKey(VXReferenceContentsDefault)),
              QStringLiteral("b"));
}

} // namespace
