// The model-text helpers: unit ends, runs of inline objects and tracked
// changes, list runs, autotitle model lengths, ranging attributes after an
// edit, floating elements, pane filters and grid records in XML.

#include "text/testing/TextTestSupport.h"

#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/values/VXTagSet.h"
#include "attributes/values/VXTag.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "foundation/xml/VXXMLArchiver.h"
#include "foundation/xml/VXXMLUnarchiver.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/FileWrapper.h"
#include "pf/Set.h"

#include <gtest/gtest.h>

using namespace texttest;

namespace {

// Compares location as well as length, so an empty range counts as found only at the expected
// offset.
bool sameRange(pf::Range a, uint64_t location, uint64_t length) { return a.location == location && a.length == length; }

TEST(Helpers, UnitEnds)
{
    // The literal is split after \x82, \x03 and \x81 because the letters that follow are
    // hexadecimal digits and would be taken into the escape. Offsets: the carriage return is at 2,
    // U+F502 at 4, U+0003 at 6, U+F501 at 8, and the length is 10.
    const QString t = S("ab\rc\xEF\x94\x82" "d\x03" "e\xEF\x94\x81" "f");
    // Ends are given just past the terminator: the carriage return at 2 gives 3.
    EXPECT_EQ(findParagraphEnd(VXTextView(t), 0), 3u);
    char16_t last = 0;
    // Text that runs out without a terminator ends at its length, and U+0003 is reported as the
    // last character although it isn't in the text.
    EXPECT_EQ(findParagraphEndLastCharacter(VXTextView(S("abc")), 0, &last), 3u);
    EXPECT_EQ(last, 0x0003);
    // A section's terminator also ends the paragraph it stands in, and the caller learns which
    // character it was.
    EXPECT_EQ(findParagraphEndLastCharacter(VXTextView(t), 3, &last), 5u);
    EXPECT_EQ(last, 0xF502);
    EXPECT_EQ(findSectionEnd(VXTextView(t), 5), 9u);   // not at U+0003
    EXPECT_EQ(findPageRangeEnd(VXTextView(t), 0), 9u); // only at U+F501
    // No terminator follows offset 9, so the end of the text is the end of the section.
    EXPECT_EQ(findSectionEnd(VXTextView(t), 9), t.size());
    EXPECT_FALSE(hasEOT(VXTextView(QString())));
    // The bytes spell U+F41B, which also counts as an end of text.
    EXPECT_TRUE(hasEOT(VXTextView(S("x\xEF\x90\x9B"))));
}

TEST(Helpers, InlineRunsAreTheVerySameObject)
{
    auto first = pf::str("same");
    // Runs are told apart by object identity. If equal values were enough, offsets 1 to 5 would
    // merge into one autotitle of length 5, though they are two titles side by side.
    auto second = pf::str("same");   // equal, but another object
    auto s = text({{S("a"), nullptr},
                   {QString(3, QChar(0xF6FD)), attrs({{kInlineAutotitleKey, first}, {"x", pf::num(1)}})},
                   {QString(2, QChar(0xF6FD)), attrs({{kInlineAutotitleKey, second}})},
                   {eotString(), nullptr}});
    // The run must be found from its first, middle and last character alike, reaching backwards as
    // well as forwards.
    for (uint64_t offset : {1, 2, 3})
        EXPECT_TRUE(sameRange(getAutotitleRangeAtOffset(s.get(), offset), 1, 3));
    for (uint64_t offset : {4, 5})
        EXPECT_TRUE(sameRange(rangeOfVariableLengthInlineAtOffset(s.get(), offset), 4, 2));
    // Ordinary text gives the empty range (0, 0), not a run of length 1.
    EXPECT_TRUE(sameRange(rangeOfVariableLengthInlineAtOffset(s.get(), 0), 0, 0));
    EXPECT_TRUE(sameRange(getCitationRangeAtOffset(s.get(), 0), 0, 0));
}

TEST(Helpers, TrackedChangeAndListRuns)
{
    auto insertion = pf::str("insertion");
    auto level = pf::Ref<pf::Object>(pf::num(1));
    // Offsets: "ab" is 0 to 1, the insertion 2 to 5 in two attribute runs, the list paragraphs 6
    // to 9 with levels 1 and 2, and the rest 10 to 12.
    auto s = text({{S("ab"), nullptr},
                   {S("cd"), attrs({{kCharacterInsertionKey, insertion}})},
                   {S("e\r"), attrs({{kCharacterInsertionKey, insertion}, {"y", pf::num(2)}})},
                   {S("f\r"), attrs({{kListLevel, level}})},
                   {S("g\r"), attrs({{kListLevel, pf::num(2)}})},
                   {S("h\r\x03"), nullptr}});
    // The extra "y" attribute splits the stored runs at 4, but the insertion is the same object on
    // both sides, so the result is still [2, 6).
    EXPECT_TRUE(sameRange(rangeOfInsertionAtOffset(s.get(), 3), 2, 4));
    // Unlike the inline helpers, this returns the stretch without the attribute when there is no
    // change at the offset. Callers must check for the attribute themselves.
    EXPECT_TRUE(sameRange(rangeOfInsertionAtOffset(s.get(), 0), 0, 2));
    // No deletion exists anywhere, so that stretch is the whole text.
    EXPECT_TRUE(sameRange(rangeOfDeletionAtOffset(s.get(), 0), 0, s->length()));
    // Starts as the opposite of the first expected answer, so the check fails if the helper leaves
    // it unwritten.
    bool isListEnd = true;
    EXPECT_EQ(findListEndOrStartIsListEnd(s.get(), 0, &isListEnd), 6u);   // the start of the next list
    EXPECT_FALSE(isListEnd);
    EXPECT_EQ(findListEndOrStartIsListEnd(s.get(), 6, &isListEnd), 10u);  // its end, across levels
    EXPECT_TRUE(isListEnd);
}

// An autotitle whose run should be as long as its title says.
class TestAutotitle : public pf::Object, public VXAutotitleInterface {
public:
    TestAutotitle(QString title, uint64_t length) : title_(std::move(title)), length_(length) {}
    pf::Ref<pf::AttributedString> attributedTitle() const override { return pf::AttributedString::create(title_); }
    QString streamIdentification() const override { return QStringLiteral("0:0"); }
    uint64_t modelStringLength() const override { return length_; }
    // Returns a new object and leaves this one as it was, so text using the old autotitle must be
    // given the new one to pick up the length.
    pf::Ref<pf::Object> autotitleBySettingStringModelLength(uint64_t length) const override
    {
        return pf::make<TestAutotitle>(title_, length);
    }
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const override
    {
        // One U+F6FD per unit of length_, so the run is exactly as long as modelStringLength()
        // says. The casts are there because references here are to non-const objects.
        auto run = pf::MutableAttributedString::create(QString(qsizetype(length_), QChar(0xF6FD)), pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)));
        // Set after the passed attributes are in place, because these may still hold the previous
        // autotitle under this key, and the new one has to win.
        run->addAttributeValueRange(kInlineAutotitleKey, pf::Ref<pf::Object>(const_cast<TestAutotitle*>(this)),
                                    pf::makeRange(0, length_));
        return run;
    }

private:
    QString title_;
    uint64_t length_;
};

// Gives the wanted length as the title's length plus 2. For the titles below, "abc" needs 5 and
// "de" needs 4.
class TitleLengthConfiguration : public VXAutotitleConfigurationInterface {
public:
    std::optional<uint64_t> mainFormatModelStringLengthWithTitle(const QString& stream,
                                                                 const pf::AttributedString* title) const override
    {
        // Must match what TestAutotitle::streamIdentification() returns. For any other stream no
        // length is known, which is not the same as a length of 0.
        if (stream != "0:0")
            return std::nullopt;
        return title->length() + 2;
    }
};

TEST(Helpers, AutotitleRunsTakeTheLengthOfTheirTitle)
{
    auto right = pf::make<TestAutotitle>("abc", 5);
    // Its run is 1 character long but should be 4, so this is the one that has to be replaced.
    auto wrong = pf::make<TestAutotitle>("de", 1);
    auto s = text({{QString(5, QChar(0xF6FD)), attrs({{kInlineAutotitleKey, right}})},
                   {S(" "), nullptr},
                   {QString(1, QChar(0xF6FD)), attrs({{kInlineAutotitleKey, wrong}, {"z", pf::num(1)}})},
                   {S("x\x03"), nullptr}});
    TitleLengthConfiguration configuration;
    EXPECT_TRUE(adjustAutotitleModelLengths(s.get(), &configuration));
    // The first run keeps its 5 characters and the second grows from 1 to 4, now taking up 6 to 9.
    // Text after it moves along by 3.
    EXPECT_EQ(s->string(), QString(5, QChar(0xF6FD)) + " " + QString(4, QChar(0xF6FD)) + "x" + eotString());
    // Index 9 is the last character of the grown run, so the attribute reaches the added
    // characters too.
    EXPECT_TRUE(s->attributeAtIndex("z", 9, nullptr));   // the new run keeps the attributes of the old
    // The lengths now agree, so a second pass changes nothing and says so. A result of true here
    // would mean the adjustment never settles.
    EXPECT_FALSE(adjustAutotitleModelLengths(s.get(), &configuration));

    LogCapture log;
    // Autotitle characters without an autotitle object can't be measured. They are reported one at
    // a time, hence two lines for two characters, and the text counts as unchanged.
    auto bare = text({{QString(2, QChar(0xF6FD)) + eotString(), nullptr}});
    EXPECT_FALSE(adjustAutotitleModelLengths(bare.get(), &configuration));
    EXPECT_EQ(log.lines(), QStringList({"(E) adjustAutotitleModelLengths: Autotitle character without attribute",
                                        "(E) adjustAutotitleModelLengths: Autotitle character without attribute"}));
}

TEST(Helpers, RangingAttributesContinueAcrossAnEdit)
{
    auto left = attrs({{"alignment", pf::num(1)}, {kSectionStyleKey, pf::str("s1")}, {kPageStyleKey, pf::str("p1")}});
    auto right = attrs({{"alignment", pf::num(2)}, {kSectionStyleKey, pf::str("s2")}, {kPageStyleKey, pf::str("p2")},
                        {"characterColor", pf::num(9)}});
    // Offsets: the edit is at 2, the carriage return at 4, U+F502 at 6 and U+F501 at 8. The
    // continued paragraph, section and page range therefore end at 5, 7 and 9.
    auto s = text({{S("ab"), left}, {S("cd\rx\xEF\x94\x82y\xEF\x94\x81z\x03"), right}});
    fixRangingAttributesAt(s.get(), 2);
    // The paragraph, section and page range continue from before the offset;
    // character attributes stay.
    EXPECT_EQ(pf::integerValue(s->attributeAtIndex("alignment", 3, nullptr)), 1);
    EXPECT_EQ(pf::integerValue(s->attributeAtIndex("alignment", 5, nullptr)), 2);   // the next paragraph
    // Index 6 is the section's own terminator, which belongs to the section it ends and must carry
    // the same style.
    EXPECT_EQ(pf::stringValue(s->attributeAtIndex(kSectionStyleKey, 6, nullptr)), "s1");
    EXPECT_EQ(pf::stringValue(s->attributeAtIndex(kSectionStyleKey, 7, nullptr)), "s2");   // the next section
    // The page style runs on past the section end at 7, since only U+F501 ends a page range.
    EXPECT_EQ(pf::stringValue(s->attributeAtIndex(kPageStyleKey, 8, nullptr)), "p1");
    EXPECT_EQ(pf::stringValue(s->attributeAtIndex(kPageStyleKey, 9, nullptr)), "p2");
    // The left text has no such attribute, yet it survives: attributes that range over characters
    // are not taken from the left.
    EXPECT_EQ(pf::integerValue(s->attributeAtIndex("characterColor", 2, nullptr)), 9);
}

TEST(Helpers, ANewSectionLosesATagEqualToThePreviousOne)
{
    auto tagged = attrs({{kSectionTagKey, pf::str("T")}});
    // Three sections with an equal tag, at [0, 2), [2, 4) and [4, 6). Offset 2 is the start of the
    // middle one.
    auto s = text({{S("a\xEF\x94\x82"), tagged}, {S("b\xEF\x94\x82"), tagged}, {S("c\x03"), tagged}});
    fixRangingAttributesAt(s.get(), 2);
    EXPECT_TRUE(s->attributeAtIndex(kSectionTagKey, 0, nullptr));
    // An equal tag on both sides of a new boundary is a leftover of the split, so the later
    // section drops it and the earlier one keeps it.
    EXPECT_FALSE(s->attributeAtIndex(kSectionTagKey, 2, nullptr));
    EXPECT_TRUE(s->attributeAtIndex(kSectionTagKey, 4, nullptr));   // only up to the section's end
}

TEST(Helpers, RemovingAttributeGroupsOverARange)
{
    auto all = attrs({{kCharacterStyleKey, pf::num(1)}, {kCharacterAttributesChangeKey, pf::num(1)},
                      {"alignment", pf::num(1)}, {kListLevel, pf::num(1)}, {"ListStartAt_2", pf::num(1)},
                      {kFloatingElementsKey, pf::num(1)}, {kCharacterStyleVariationKey, pf::num(3)}});
    // One run holds every group, so each call below has to split it and touch its own keys within
    // its own range.
    auto s = text({{S("abcd"), all}});
    removeCharacterAttributesInRange(s.get(), pf::makeRange(0, 2));
    EXPECT_FALSE(s->attributeAtIndex(kCharacterAttributesChangeKey, 1, nullptr));
    // The range [0, 2) excludes index 2, so character attributes stay from there on.
    EXPECT_TRUE(s->attributeAtIndex(kCharacterStyleKey, 2, nullptr));
    // With the last argument false, the list details go but the level stays, so the paragraphs
    // remain in a list.
    removeListAttributesInRangeRemoveLevel(s.get(), pf::makeRange(0, 4), false);
    EXPECT_TRUE(s->attributeAtIndex(kListLevel, 3, nullptr));
    EXPECT_FALSE(s->attributeAtIndex("ListStartAt_2", 3, nullptr));
    removeFloatingElementsFromRange(s.get(), pf::makeRange(3, 1));
    EXPECT_FALSE(s->attributeAtIndex(kFloatingElementsKey, 3, nullptr));
    // Runs last because it clears nearly everything in [2, 4), including the list level checked
    // above.
    stripAllAttributesExceptVariationsInRange(s.get(), pf::makeRange(2, 2));
    // The one entry left is the style variation.
    EXPECT_EQ(s->attributesAtIndex(2, nullptr)->count(), 1u);
    EXPECT_EQ(pf::integerValue(s->attributeAtIndex(kCharacterStyleVariationKey, 3, nullptr)), 3);
}

class TestFloaters : public pf::Object, public VXFloatingElementsContainerInterface {
public:
    // Returns a distinct object each time, which lets the test below tell a duplicate from the
    // original by address.
    pf::Ref<pf::Object> duplicate() const override { return pf::make<TestFloaters>(); }
};

TEST(Helpers, FloatingElementsAreDuplicatedOverARange)
{
    auto floaters = pf::make<TestFloaters>();
    // Just the first character carries the floating elements. The range used next, [0, 3), also
    // takes in characters without them.
    auto s = text({{S("a"), attrs({{kFloatingElementsKey, floaters}})}, {S("bcd"), nullptr}});
    duplicateFloatingElementsOnRange(s.get(), pf::makeRange(0, 3));
    pf::Object* copy = s->attributeAtIndex(kFloatingElementsKey, 2, nullptr);
    EXPECT_TRUE(pf::as<TestFloaters>(copy));
    // A duplicate, not the original, so the elements of this range can be changed without
    // affecting others that hold the original.
    EXPECT_NE(copy, floaters.get());
    // The whole range shares one duplicate, also where the original stood. A copy for each
    // character would break the run apart.
    EXPECT_EQ(s->attributeAtIndex(kFloatingElementsKey, 0, nullptr), copy);
    EXPECT_FALSE(s->attributeAtIndex(kFloatingElementsKey, 3, nullptr));
}

TEST(Helpers, PaneFilters)
{
    // An empty filter lets everything through, whatever the text.
    EXPECT_TRUE(VXEvaluateTextFilter("", "anything"));
    // Matching ignores case and finds the filter anywhere in the text, not just at its start.
    EXPECT_TRUE(VXEvaluateTextFilter("ELL", "Hello"));
    EXPECT_FALSE(VXEvaluateTextFilter("x", ""));
    auto marker = pf::str("red");
    auto markers = pf::Set::withObjects({marker});
    EXPECT_TRUE(VXEvaluateFilter("", nullptr, nullptr, "", "", "", nullptr, nullptr));
    // A marker set is a condition of its own: an entry without a marker is rejected even though
    // the text filter is empty.
    EXPECT_FALSE(VXEvaluateFilter("", nullptr, markers.get(), "a", "", "", nullptr, nullptr));
    // Both conditions hold: the marker is in the set, and "th" occurs in "three". One of the three
    // texts is enough.
    EXPECT_TRUE(VXEvaluateFilter("th", nullptr, markers.get(), "one", "two", "three", nullptr, marker.get()));
    EXPECT_FALSE(VXEvaluateFilter("four", nullptr, nullptr, "one", "two", "three", nullptr, nullptr));
}

// A value that writes a grid rectangle as its element's attributes.
class RectHolder : public pf::Object, public VXXMLCoding {
public:
    explicit RectHolder(VXGridRect rect) : rect_(rect) {}
    // Writes into the element the archiver has open for this value and adds no element of its own.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override { VXGridRectXMLEncode(rect_, encoder); }

private:
    VXGridRect rect_;
};

TEST(Helpers, GridRectanglesRoundTripThroughXML)
{
    // The negative last value checks that the sign survives being written as text.
    const VXGridRect rect = VXGridRectMake(3, 4, 5, -6);
    auto root = pf::Dictionary::withStringKeys({{"rect", pf::make<RectHolder>(rect)}});
    auto wrapper = VXXMLArchiver::archivedFileWrapperWithRootObject<VXXMLArchiver>(root.get());
    // The builder is found by element name, so "rect" here must match the key under which the
    // holder was stored. What comes back is a dictionary of the attributes, not a RectHolder.
    auto read = pf::dynamicCast<pf::Dictionary>(VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<VXXMLUnarchiver>(
        wrapper.get(), VXXMLDictionaryBuilder::builderWithElementBuilders({{"rect", VXGridRectDictionaryBuilder()}}), nullptr));
    // Stops the test here on failure, because the next line dereferences the result.
    ASSERT_TRUE(read);
    EXPECT_TRUE(VXGridRectsEqual(VXGridRectFromDictionary(pf::as<pf::Dictionary>(read->objectForKey("rect"))), rect));
    // The values are strings, as XML attributes are, so the size must be parsed from text and not
    // just read from number objects.
    EXPECT_TRUE(VXGridSizesEqual(VXGridSizeFromDictionary(pf::Dictionary::withStringKeys({{"w", pf::str("7")}, {"h", pf::str("8")}}).get()),
                                 VXGridSizeMake(7, 8)));
}

} // namespace
