// Replace expressions compiled against a match: captured text and its
// attributes, the objects the make nodes create, the predicates and the
// conversions between find and replace expressions.

#include "find/replace/VXRegexReplaceNodes.h"
#include "find/tests/RegexTestBuilders.h"
#include "find/xml/VXRegexXML.h"

#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXHyperlink.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/testing/TextTestSupport.h"
#include "foundation/strings/VXStringAdditions.h"

#include "pf/Array.h"
#include "pf/Exception.h"
#include "pf/MutableAttributedString.h"
#include "pf/Null.h"
#include "pf/Number.h"

#include <gtest/gtest.h>

using namespace findtest;

namespace {

VXRegexMatchResult matchOf(const VXRegex& expression, const pf::AttributedString* text)
{
    const VXRegexSearchResult r = VXRegexSearchInString(expression, text->string(), text, 0,
                                                        pf::makeRange(0, text->length()), 0, false);
    EXPECT_TRUE(r.found());
    return r.ranges;
}

pf::Ref<pf::Object> size(float points) { return pf::Number::withFloat(points); }

} // namespace

TEST(RegexReplacement, TextAndCapturesKeepTheirAttributes)
{
    // "ab" at 10 points, "cd" at 20: find (b)(c)(x)?, replace with X\2\1\3\0.
    const auto text = texttest::text({{"ab", texttest::attrs({{kCharacterMainSizeKey, size(10)}})},
                                      {"cd", texttest::attrs({{kCharacterMainSizeKey, size(20)}})}});
    const auto find = root({group({lit("b")}), group({lit("c")}), group({lit("x")}, 0, 1)});
    const VXRegexMatchResult match = matchOf(*find, text.get());
    const auto replace = root({lit("X"), backref(2), backref(1), backref(3), VXRegexFoundExpression::foundExpression()});
    const auto result = replace->compileReplacement(text.get(), match, nullptr, true, nullptr, {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->string(), "Xcbbc");
    // The literal takes the attributes at the match's start; captures keep their own.
    EXPECT_TRUE(result->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr)->isEqual(size(10).get()));
    EXPECT_TRUE(result->attributeAtIndex(kCharacterMainSizeKey, 1, nullptr)->isEqual(size(20).get()));
    EXPECT_TRUE(result->attributeAtIndex(kCharacterMainSizeKey, 2, nullptr)->isEqual(size(10).get()));
    // Attributes given for the whole replacement go over all of it.
    const auto bold = pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, size(30)}});
    const auto sized = replace->compileReplacement(text.get(), match, bold.get(), true, nullptr, {});
    EXPECT_TRUE(sized->attributeAtIndex(kCharacterMainSizeKey, 4, nullptr)->isEqual(size(30).get()));
    // Of the dictionary a find strip keeps, where every attribute left as it
    // is holds the null marker and the fonts the null font, only the set
    // ones reach the replacement.
    auto strip = nullCharacterAttributesDictionary(false)->mutableCopy();
    strip->setObjectForKey(size(30), pf::str(kCharacterMainSizeKey));
    const auto stripped = replace->compileReplacement(text.get(), match, strip.get(), true, nullptr, {});
    EXPECT_TRUE(stripped->attributeAtIndex(kCharacterMainSizeKey, 4, nullptr)->isEqual(size(30).get()));
    for (int64_t i = 0; i < int64_t(stripped->length()); ++i)
        for (const pf::Dictionary::Entry& entry : *stripped->attributesAtIndex(i, nullptr)) {
            const auto* font = dynamic_cast<const VXCharacterFont*>(entry.value.get());
            EXPECT_FALSE(pf::isNull(entry.value.get()) || (font && font->isNullFont())) << entry.key->description().toStdString();
        }
    // A class has no replacement.
    EXPECT_THROW(root({VXRegexDigit::digit()})->compileReplacement(text.get(), match, nullptr, true, nullptr, {}),
                 pf::Exception);
}

TEST(RegexReplacement, MakeNodesCreateTheirObjects)
{
    auto stream = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("Footnote", "f", nullptr, "", 1);
    auto container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({pf::Ref<pf::Object>(stream)}).get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    VXReplaceEnvironment environment;
    environment.noteStreamContainer = container.get();
    const auto text = pf::AttributedString::create("see www.example.org now");
    const VXRegexMatchResult match = matchOf(*root({lit("www.example.org")}), text.get());

    // The default make-note: the found text becomes the text of a new
    // footnote, and the replacement is the note's placeholder.
    const auto note = root({VXRegexMakeNote::makeNote()})->compileReplacement(text.get(), match, nullptr, true, nullptr, environment);
    ASSERT_EQ(note->length(), 1u);
    auto* made = dynamic_cast<VXNote*>(note->attributeAtIndex(kInlineNoteKey, 0, nullptr));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->text()->string(), "www.example.org" + eotString());
    EXPECT_EQ(made->stream().get(), stream.get());
    // An empty content expression makes a note of the end-of-text character alone;
    // an unknown stream name takes the first stream.
    const auto empty = root({VXRegexMakeNote::makeNoteWithStreamNameNoteContentExpression("Nowhere", root({}))})
                           ->compileReplacement(text.get(), match, nullptr, true, nullptr, environment);
    auto* emptyNote = dynamic_cast<VXNote*>(empty->attributeAtIndex(kInlineNoteKey, 0, nullptr));
    ASSERT_TRUE(emptyNote);
    EXPECT_EQ(emptyNote->text()->string(), eotString());

    // The hyperlink shows the found text and points at the address in it.
    const auto link = root({VXRegexMakeHyperlink::makeHyperlink()})->compileReplacement(text.get(), match, nullptr, true, nullptr, environment);
    ASSERT_GT(link->length(), 0u);
    auto* hyperlink = dynamic_cast<VXHyperlink*>(link->attributeAtIndex(kHyperlinkKey, 0, nullptr));
    ASSERT_TRUE(hyperlink);
    EXPECT_EQ(hyperlink->displayText()->string(), "www.example.org");
    EXPECT_TRUE(hyperlink->urlString().contains("www.example.org"));
}

TEST(RegexReplacement, PredicatesAndConversions)
{
    const auto foundAlone = root({VXRegexFoundExpression::foundExpression()});
    EXPECT_TRUE(foundAlone->isReplaceFoundAlone(true));
    EXPECT_FALSE(foundAlone->canDisturbRangingAttributes(true));
    const auto wrapped = root({group({VXRegexFoundExpression::foundExpression()})});
    EXPECT_FALSE(wrapped->isReplaceFoundAlone(true));
    EXPECT_TRUE(wrapped->canDisturbRangingAttributes(true));
    EXPECT_TRUE(root({VXRegexAnything::anything()})->isAnything(true));
    const auto notes = root({lit("x"), group({VXRegexMakeNote::makeNote()})});
    EXPECT_TRUE(notes->containsMakeNote());
    EXPECT_FALSE(notes->containsMakeAutotitle());
    EXPECT_TRUE(root({VXRegexMakeCitation::makeCitation()})->containsMakeTextInline());

    // (a)(b)c as a replace expression: \1\2c; back again: c alone is kept
    // with the back-references (which can be part of a search).
    const auto find = root({group({lit("a")}), group({lit("b")}), lit("c")});
    const auto replace = find->regexGroupByConvertingToReplaceExpression(0);
    ASSERT_TRUE(replace);
    EXPECT_EQ(replace->plainTextRepresentation(true), "\\1\\2c");
    EXPECT_EQ(root({VXRegexFoundExpression::foundExpression(), lit("q")})->regexGroupByConvertingToSearchExpression()
                  ->plainTextRepresentation(true),
              "q");
    EXPECT_FALSE(root({VXRegexMakeNote::makeNote()})->regexGroupByConvertingToSearchExpression());
}

TEST(RegexReplacement, MakeNodesInTheXMLForm)
{
    const auto expression = root({VXRegexMakeNote::makeNote(), VXRegexMakeAutotitle::makeAutotitle()});
    const QByteArray xml = VXRegexXMLDataWithRegex(expression.get());
    EXPECT_TRUE(QString::fromUtf8(xml).contains(
        "<insert-note><note-stream-name>Footnote</note-stream-name><note-content-expression><regex><found-expression/>"
        "</regex></note-content-expression></insert-note>"))
        << xml.toStdString();
    pf::Ref<pf::Error> error;
    const auto back = VXRegexWithXMLData(xml, &error);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(expression.get()));
}
