// Index group and cross-reference formats to and from the strings their
// format editors edit.

#include "document/maps/VXIndexFormatEditorString.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/indexes/VXIndexFormatRendering.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

using GroupElement = VXIndexGroupFormatElement;
using ReferenceElement = VXIndexRecordReferenceFormatElement;

// Builds an attribute dictionary with the single key weight. The tests compare its value as text,
// so "end" or "italic" merely marks which element a character took its looks from.
pf::Ref<pf::Dictionary> looks(const char* weight)
{
    return pf::Dictionary::withStringKeys({{QStringLiteral("weight"), pf::str(QString::fromLatin1(weight))}});
}

// The text stays empty for placeholders and for the end of text; in these tests only FreeText
// elements are given one.
pf::Ref<ReferenceElement> reference(int32_t type, const char* weight, const QString& text = {})
{
    return pf::make<ReferenceElement>(type, looks(weight).get(), text);
}

pf::Ref<VXIndexRecordReferenceFormat> referenceFormat(std::initializer_list<pf::Ref<pf::Object>> elements)
{
    return VXIndexRecordReferenceFormat::formatWithElements(pf::Array::withObjects(elements).get());
}

// Passes null for the effective range because the callers check single characters. The index has
// to lie inside the string, which is why the tests first assert its text or length-giving content.
QString weightAt(const pf::AttributedString* string, uint64_t index)
{
    return pf::stringValue(string->attributeAtIndex(QStringLiteral("weight"), index, nullptr));
}

// Appends U+0003 in the same looks, so a record name arrives with its own end of text: "Top"
// becomes four characters. The replacing function has to drop that character, or it would turn up
// in the middle of the rendered path.
pf::Ref<pf::AttributedString> name(const QString& text, const char* weight)
{
    return pf::AttributedString::create(text + QChar(0x0003), looks(weight));
}

TEST(IndexFormatEditorString, GroupFormatsRoundTrip)
{
    // The end of text is left out of elements because the loop adds it to each format. The last
    // case, with no elements, therefore still makes a format of one element and an editor string
    // of one character.
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, QString>> elements;   // all but the end of text
        QString editorText;
    };
    const Case cases[] = {
        {"the default: the letter alone", {{GroupElement::GroupLetter, {}}}, QStringLiteral("\uF701\u0003")},
        {"text around the letter", {{GroupElement::FreeText, QStringLiteral("— ")}, {GroupElement::GroupLetter, {}},
                                    {GroupElement::FreeText, QStringLiteral(" —")}}, QStringLiteral("— \uF701 —\u0003")},
        {"two letters side by side stay two", {{GroupElement::GroupLetter, {}}, {GroupElement::GroupLetter, {}}},
         QStringLiteral("\uF701\uF701\u0003")},
        {"only the end", {}, QStringLiteral("\u0003")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto elements = pf::MutableArray::create();
        for (const auto& [type, text] : c.elements)
            elements->addObject(pf::make<GroupElement>(type, looks("bold").get(), text));
        // The end is plain while the other elements are bold, so the weight check on the last
        // character fails if the end takes the looks of its neighbour instead of its own.
        elements->addObject(pf::make<GroupElement>(GroupElement::EndOfText, looks("plain").get(), QString()));
        const auto format = VXIndexGroupFormat::initWithElements(elements.get());

        const auto string = VXIndexGroupFormatConvertToFormatEditorString(format.get());
        ASSERT_EQ(string->string(), c.editorText);
        EXPECT_EQ(weightAt(string.get(), string->length() - 1), QStringLiteral("plain"));
        // Stops before the end of text, which has different looks and was checked above. For the
        // string that is only U+0003 the length is 1 and the body does not run.
        for (uint64_t i = 0; i + 1 < string->length(); ++i) {
            const bool placeholder = string->characterAtIndex(i) == QChar(0xF701);
            EXPECT_EQ(string->attributeAtIndex(kCustomInlineKey, i, nullptr) != nullptr, placeholder) << i;
            EXPECT_EQ(weightAt(string.get(), i), QStringLiteral("bold")) << i;
        }
        const auto back = VXIndexGroupFormatWithFormatEditorString(string.get());
        ASSERT_TRUE(back);
        // For the two letters side by side this also proves that the way back does not merge
        // neighbours of equal looks, since a merged format would have one element fewer.
        EXPECT_TRUE(back->isEqual(format.get()));
    }
}

TEST(IndexFormatEditorString, GroupEditorStringAlwaysEndsTheHeading)
{
    // An empty string has no last character that could become the end of text, so the result is
    // null and not an empty format.
    EXPECT_FALSE(VXIndexGroupFormatWithFormatEditorString(pf::AttributedString::create().get()));

    // The last character becomes the end of text whatever it is.
    auto typed = pf::MutableAttributedString::create(QStringLiteral("A\uF701:"), looks("bold"));
    const auto format = VXIndexGroupFormatWithFormatEditorString(typed.get());
    ASSERT_TRUE(format);
    ASSERT_EQ(format->elements()->count(), 2u);
    auto* text = pf::as<GroupElement>(format->elements()->objectAtIndex(0));
    EXPECT_EQ(text->type(), GroupElement::FreeText);
    EXPECT_EQ(text->text(), QStringLiteral("A\uF701")) << "with no element the placeholder is only text";
    EXPECT_EQ(pf::as<GroupElement>(format->elements()->objectAtIndex(1))->type(), GroupElement::EndOfText);

    // The format has no GroupLetter, so the key given here does not appear in the result. The
    // typed colon comes out as U+0003.
    const auto rendered = renderedStringWithGroupKey(format.get(), QStringLiteral("ש"));
    EXPECT_EQ(rendered->string(), QStringLiteral("A\uF701\u0003"));
}

TEST(IndexFormatEditorString, ReferenceFormatsRoundTripAndRenderPlaceholders)
{
    // The positions checked below follow from this layout: "see " takes 0 to 3, RecordName 4, ", "
    // 5 and 6, SuperName 7, ReferenceBody 8 and the end of text 9.
    const auto format = referenceFormat({reference(ReferenceElement::FreeText, "plain", QStringLiteral("see ")),
                                         reference(ReferenceElement::RecordName, "italic"),
                                         reference(ReferenceElement::FreeText, "plain", QStringLiteral(", ")),
                                         reference(ReferenceElement::SuperName, "bold"),
                                         reference(ReferenceElement::ReferenceBody, "bold"),
                                         reference(ReferenceElement::EndOfText, "end")});
    const auto string = VXIndexRecordReferenceFormatConvertToFormatEditorString(format.get());
    ASSERT_EQ(string->string(), QStringLiteral("see \uF701, \uF701\uF701\u0003"));
    EXPECT_EQ(weightAt(string.get(), 4), QStringLiteral("italic"));
    EXPECT_EQ(weightAt(string.get(), 9), QStringLiteral("end"));
    // The inline attribute's value is a format element itself. U+F701 looks the same for each
    // type, so this value is what tells a SuperName from a RecordName on the way back.
    auto* superName = pf::as<ReferenceElement>(string->attributeAtIndex(kCustomInlineKey, 7, nullptr));
    ASSERT_TRUE(superName);
    EXPECT_EQ(superName->type(), ReferenceElement::SuperName);

    // Passing false drops just the closing U+0003. Placeholders that were not replaced still
    // render as U+F701.
    EXPECT_EQ(VXIndexRecordReferenceFormatRenderedStringWithEOT(format.get(), false)->string(),
              QStringLiteral("see \uF701, \uF701\uF701"));
    EXPECT_TRUE(VXIndexRecordReferenceFormatWithFormatEditorString(string.get())->isEqual(format.get()))
        << "two placeholders of equal looks side by side stay two elements";

    // Without a closing end of text no end element is made.
    auto open = VXIndexRecordReferenceFormatElementsWithAttributedString(
        pf::AttributedString::create(QStringLiteral("see"), looks("plain")).get());
    // Unlike the group format, where the last character is always turned into the end, a reference
    // string without U+0003 keeps its last letter: "see" stays one free text of three characters.
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->type(), ReferenceElement::FreeText);
    EXPECT_TRUE(VXIndexRecordReferenceFormatElementsWithAttributedString(pf::AttributedString::create().get()).empty());
}

TEST(IndexFormatEditorString, ReplacingElementsLaysTheNameOverTheElement)
{
    const auto format = referenceFormat({reference(ReferenceElement::FreeText, "plain", QStringLiteral("see ")),
                                         reference(ReferenceElement::RecordName, "italic"),
                                         reference(ReferenceElement::EndOfText, "end")});
    // The name has three runs: "Zeta" without attributes, a bold "Ω" and a bare U+0003. The first
    // shows the element's looks filling a gap, the second shows them giving way.
    auto named = pf::MutableAttributedString::create(QStringLiteral("Zeta"));
    named->appendAttributedString(pf::AttributedString::create(QStringLiteral("Ω"), looks("bold")).get());
    named->appendAttributedString(pf::AttributedString::create(QStringLiteral("\u0003")).get());

    const auto replaced = VXIndexRecordReferenceFormatByReplacingElementOfTypeWithPartialAttributesString(
        format.get(), ReferenceElement::RecordName, named.get());
    const auto rendered = VXIndexRecordReferenceFormatRenderedStringWithEOT(replaced.get(), true);
    // "see " fills 0 to 3, so the name starts at 4 and its "Ω" stands at 8. The single U+0003 is
    // the format's own; the one that came with the name is gone.
    EXPECT_EQ(rendered->string(), QStringLiteral("see ZetaΩ\u0003"));
    EXPECT_EQ(weightAt(rendered.get(), 4), QStringLiteral("italic")) << "a name without looks takes the element's";
    EXPECT_EQ(weightAt(rendered.get(), 8), QStringLiteral("bold")) << "the name's own looks win";

    // Nothing to put in, or nothing to replace: the very same format.
    EXPECT_EQ(VXIndexRecordReferenceFormatByReplacingElementOfTypeWithPartialAttributesString(
                  format.get(), ReferenceElement::RecordName, pf::AttributedString::create(QStringLiteral("\u0003")).get())
                  .get(),
              format.get());
    // The pointers are compared, not the contents, so returning an equal copy would fail. The name
    // has text here, but the format holds no SuperName to put it in.
    EXPECT_EQ(VXIndexRecordReferenceFormatByReplacingElementOfTypeWithPartialAttributesString(
                  format.get(), ReferenceElement::SuperName, named.get())
                  .get(),
              format.get());
    EXPECT_EQ(VXIndexRecordReferenceFormatByReplacingElementOfTypeWithElements(format.get(), ReferenceElement::SuperName, {})
                  .get(),
              format.get());
}

// The record path rendered by replacing elements step by step (the deepest
// name first, each super name opening the format again) gives the same text
// and looks as the index generator's rendering.
TEST(IndexFormatEditorString, ReplacingStepByStepRendersTheRecordPath)
{
    const auto format = referenceFormat({reference(ReferenceElement::RecordName, "italic"),
                                         reference(ReferenceElement::FreeText, "plain", QStringLiteral(" of ")),
                                         reference(ReferenceElement::SuperName, "bold"),
                                         reference(ReferenceElement::EndOfText, "end")});
    // The path runs from the top record at index 0 to the deepest at the last index, the order
    // renderedStringWithRecordHierarchy is given below.
    const std::vector<pf::Ref<pf::AttributedString>> names = {name(QStringLiteral("Top"), "bold"), name(QStringLiteral("Mid"), "plain"),
                                                              name(QStringLiteral("Leaf"), "plain")};
    // These elements are spliced in where a super name stood. With the end of text among them, a
    // second U+0003 would land in the middle of the text.
    std::vector<pf::Ref<ReferenceElement>> withoutEnd;
    for (size_t i = 0; i + 1 < format->elements()->count(); ++i)
        withoutEnd.push_back(pf::Ref<ReferenceElement>(pf::as<ReferenceElement>(format->elements()->objectAtIndex(i))));

    pf::Ref<VXIndexRecordReferenceFormat> step = format;
    // Counts down to 1, so the unsigned index never passes below zero, and leaves names[0] for the
    // call after the loop. With k = 2 the format becomes "Leaf of [RecordName] of [SuperName]";
    // with k = 1 it becomes "Leaf of Mid of [SuperName]".
    for (size_t k = names.size() - 1; k >= 1; --k) {
        step = VXIndexRecordReferenceFormatByReplacingElementOfTypeWithPartialAttributesString(
            step.get(), ReferenceElement::RecordName, names[k].get());
        // At k = 1 the super name has to stay closed, because the top name goes straight into it.
        // Opening it again would leave a RecordName that no later step fills.
        if (k >= 2)
            step = VXIndexRecordReferenceFormatByReplacingElementOfTypeWithElements(step.get(), ReferenceElement::SuperName,
                                                                                 withoutEnd);
    }
    step = VXIndexRecordReferenceFormatByReplacingElementOfTypeWithPartialAttributesString(
        step.get(), ReferenceElement::SuperName, names[0].get());

    const auto stepwise = VXIndexRecordReferenceFormatRenderedStringWithEOT(step.get(), true);
    EXPECT_EQ(stepwise->string(), QStringLiteral("Leaf of Mid of Top\u0003"));
    // Compares whole attributed strings, so a difference in looks fails here even when the text
    // checked above agrees.
    EXPECT_TRUE(stepwise->isEqual(renderedStringWithRecordHierarchy(format.get(), names).get()));
}

} // namespace
