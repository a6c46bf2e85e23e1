// Outline levels of paragraphs: what Return does in a heading, the levels
// a range holds, and the new text of a paragraph raised, lowered, reset,
// converted or made a heading.

#include "structures/tests/AutotitleTextTestSupport.h"

#include "structures/testing/TextModelTestSupport.h"

#include "structure-operations/maintenance/VXAutotitleParagraphLevels.h"

#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/String.h"

using namespace autotitletexttest;

namespace {

// googletest builds a new fixture for each TEST_F, so selection_ and autotitleOffset_ start out
// null and 0. Within one test they carry over from call to call, so read them before another
// apply() can overwrite them.
class AutotitleParagraphLevels : public ::testing::Test {
protected:
    AutotitleParagraphLevels()
    {
        // Return inside a heading gives a type other than 0 only while this attribute is on; the
        // Return test turns it off again to show the difference.
        configuration_->setAttributeForKey(pf::Ref<pf::Object>(VXBool::yes()), QStringLiteral("auto-indent"));
    }
    // The result is a new text and the paragraph passed in stays as it was, so a test can feed one
    // paragraph to several calls. A null result means the type has nothing to do for that
    // paragraph.
    pf::Ref<pf::AttributedString> apply(const pf::AttributedString* paragraph, int32_t type,
                                        const QString& stream = QString())
    {
        return attributedStringByApplyingAutotitleLevelManipulationTypeStreamIdentificationAutotitleConfigurationStyleSetNewSelectionAutotitleOffset(
            paragraph, type, stream, configuration_.get(), styleSet_.get(), &selection_, &autotitleOffset_);
    }
    // The pointer is borrowed, so the text has to outlive its use. It is null where the offset
    // carries no autotitle.
    VXAutotitle* autotitleAt(const pf::AttributedString* text, uint64_t offset)
    {
        return pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, offset, nullptr));
    }

    pf::Ref<VXAutotitleConfiguration> configuration_ =
        VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    pf::Ref<VXStyleSet> styleSet_ = structurestest::textModelStyleSet();
    pf::Ref<VXDocumentTextRange> selection_;
    uint64_t autotitleOffset_ = 0;
};

} // namespace

TEST_F(AutotitleParagraphLevels, ReturnInAHeadingContinuesOrStartsAHeading)
{
    // Offsets: "ab\r" fills 0 to 2, the run 3 to 6, "Intro" 7 to 11, the two spaces 12 and 13, the
    // break 14 and "x" 15.
    auto text = textOf({"ab\r", titled("1:0", "T", 4), "Intro  \rx"});
    const struct {
        pf::Range selection;
        // A caret at 9 splits "Intro" and gives 7. At 12 and 14 no word follows before the break,
        // which gives 8. The start of the run (3) and the two plain paragraphs (1 and 15) give 0.
        int32_t expected;
    } cases[] = {{{3, 0}, 0}, {{9, 0}, 7}, {{12, 0}, 8}, {{14, 0}, 8}, {{15, 0}, 0}, {{1, 0}, 0}};
    for (const auto& c : cases) {
        // Filled beforehand so that the cases expecting 0 prove the function empties the string
        // instead of leaving it untouched.
        QString stream = "unset";
        EXPECT_EQ(autotitleLevelManipulationTypeForParagraphBreakInsertionInRangeAutotitleConfigurationStreamIdentification(
                      text.get(), c.selection, configuration_.get(), &stream),
                  c.expected)
            << c.selection.location;
        EXPECT_EQ(stream, c.expected ? QStringLiteral("1:0") : QString()) << c.selection.location;
    }
    // The caret at 9 gave 7 above, so the 0 below comes from this attribute alone. The call also
    // shows that the stream argument may be null.
    configuration_->setAttributeForKey(pf::Ref<pf::Object>(VXBool::no()), QStringLiteral("auto-indent"));
    EXPECT_EQ(autotitleLevelManipulationTypeForParagraphBreakInsertionInRangeAutotitleConfigurationStreamIdentification(
                  text.get(), {9, 0}, configuration_.get(), nullptr),
              0);
}

TEST_F(AutotitleParagraphLevels, LevelsOfAHeadingAndItsContinuation)
{
    auto text = textOf({titled("1:0", "T", 4), "\rbody\rplain"});
    // The run is 0 to 3 and its break 4, so {5, 5} marks exactly "body" and its break; "plain",
    // from 10 on, stays unmarked.
    text->addAttributeValueRange(xml_continuation_stream, pf::str("1:0"), {5, 5});
    auto levels = collectAutotitleLevelsInRangeAutotitleConfiguration(text.get(), {0, 8}, configuration_.get());
    ASSERT_TRUE(levels);
    // The range {0, 8} ends inside "body" and still counts that paragraph. There is one entry per
    // paragraph, and equal streams are not merged.
    ASSERT_EQ(levels->count(), 2u);
    EXPECT_EQ(pf::stringValue(levels->objectAtIndex(0)), "1:0");
    EXPECT_EQ(pf::stringValue(levels->objectAtIndex(1)), "1:0");
    // Offset 12 lies in "plain": without any level the result is null, not an empty array.
    EXPECT_FALSE(collectAutotitleLevelsInRangeAutotitleConfiguration(text.get(), {12, 0}, configuration_.get()));
    QString stream;
    EXPECT_TRUE(isAutotitleLevelContinuationParagraphAtRangeStreamIdentification(text.get(), {5, 0}, &stream));
    EXPECT_EQ(stream, "1:0");
}

TEST_F(AutotitleParagraphLevels, PlainParagraphsRiseToTheRootAndDoNotSink)
{
    auto plain = textOf({"Intro\r"});
    auto raised = apply(plain.get(), VXAutotitleLevelIncrease);
    ASSERT_TRUE(raised);
    VXAutotitle* heading = autotitleAt(raised.get(), 0);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->streamIdentification(), configuration_->defaultAutoIndentPathRoot());
    EXPECT_FALSE(apply(plain.get(), VXAutotitleLevelDecrease));
    EXPECT_FALSE(apply(plain.get(), VXAutotitleLevelNone));
}

TEST_F(AutotitleParagraphLevels, MakingAHeadingTurnsTheLeadingWordIntoTheTitle)
{
    auto plain = textOf({"Intro\r"});
    auto made = apply(plain.get(), VXAutotitleLevelMakeHeading, "2:0");
    ASSERT_TRUE(made);
    VXAutotitle* heading = autotitleAt(made.get(), 0);
    ASSERT_NE(heading, nullptr);
    // The title check below only holds if the format of 2:0 has a title element, so a changed
    // default style stops the test here.
    ASSERT_TRUE(configuration_->streamWithIdentification("2:0")->mainFormat()->containsTitleElement());
    EXPECT_EQ(heading->attributedTitle()->string(), QStringLiteral("Intro") + eotString());
    EXPECT_EQ(autotitleOffset_, 0u);
    // The title is selected inside the autotitle, and the word is gone from
    // the text: only the run and the paragraph break remain.
    ASSERT_TRUE(selection_);
    EXPECT_TRUE(selection_->isTextInline());
    // Five characters are "Intro" without the end-of-text character that the title string carries.
    EXPECT_EQ(selection_->length(), 5u);
    // A run takes at least 4 placeholder characters: a model length of 3 still gives 4, while 7
    // gives 7.
    EXPECT_EQ(made->string(), QString(int(heading->modelStringLength() < 4 ? 4 : heading->modelStringLength()),
                                      QChar(VXAutotitleCharacter)) + "\r" + eotString());
}

TEST_F(AutotitleParagraphLevels, RaisingKeepsIdentityAndLoweringTheRootResets)
{
    auto heading = titled("0:0", "Intro", 4, QStringLiteral("target"));
    auto paragraph = textOf({heading, "\r"});
    auto raised = apply(paragraph.get(), VXAutotitleLevelIncrease);
    ASSERT_TRUE(raised);
    VXAutotitle* child = autotitleAt(raised.get(), 0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->streamIdentification(), "1:0");
    EXPECT_EQ(child->xRefTargetID(), "target");
    EXPECT_EQ(child->identification(), heading->identification());

    // 0:0 has no parent: lowering it resets the paragraph, and the title
    // stays as plain text in the surrounding character attributes.
    auto lowered = apply(paragraph.get(), VXAutotitleLevelDecrease);
    auto reset = apply(paragraph.get(), VXAutotitleLevelReset);
    ASSERT_TRUE(lowered);
    ASSERT_TRUE(reset);
    EXPECT_TRUE(deeplyEqualTexts(lowered.get(), reset.get()));
    EXPECT_EQ(reset->string(), QStringLiteral("Intro\r") + eotString());
    EXPECT_EQ(reset->attributeAtIndex(kInlineAutotitleKey, 0, nullptr), nullptr);
    EXPECT_EQ(reset->attributeAtIndex(xml_paragraph_style, 0, nullptr), styleSet_->paragraphStylesArray()->defaultStyle());
    // With the autotitle gone there is no offset to report, so the out parameter is set to
    // NotFound, not left at an earlier value.
    EXPECT_EQ(autotitleOffset_, pf::NotFound);

    auto converted = apply(paragraph.get(), VXAutotitleLevelConvert);
    ASSERT_TRUE(converted);
    // Converting marks the paragraph as a continuation of the stream it was a heading of.
    EXPECT_EQ(pf::stringValue(converted->attributeAtIndex(xml_continuation_stream, 0, nullptr)), "0:0");
}
