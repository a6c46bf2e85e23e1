// One frame of text (a header, a table cell, a text box): lines counted by
// hand, heights that add up, paragraphs on one line at width 0, and text
// that does not fit laid out all the same.

#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "layout/testing/ProviderTestSupport.h"

#include <gtest/gtest.h>

namespace {

class VXSingleFrameLayoutEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }

    pf::Ref<VXSingleFrameLayoutEngine> laidOut(const QString& text, double width, const linetest::ParagraphSpec& spec = {})
    {
        text_ = pf::AttributedString::create(text, linetest::paragraphAttributes(spec));
        VXLineProviderParameters parameters;
        parameters.text = text_.get();
        auto engine = VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(
            width, VXLineProviderImp::initWithParameters(parameters).get(), nullptr);
        engine->runLayout(nullptr);
        return engine;
    }

    pf::Ref<pf::AttributedString> text_;
};

double sumOfLineHeights(const pf::MutableArray* lines, size_t count)
{
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += static_cast<VXLineStrike*>(lines->objectAtIndex(i))->lineHeight();
    return sum;
}

TEST_F(VXSingleFrameLayoutEngineTest, framesHaveTheLinesAndHeightsCountedByHand)
{
    // "mmmm" is 44.6 pt in DejaVu Sans at 12 pt, a space 3.8 pt: in a 60 pt
    // cell no two such words share a line; a 400 pt header takes each
    // paragraph on one line.
    const QString cell = QStringLiteral("mmmm mmmm mmmm\rCell\r");
    struct Case {
        const char* what;
        double width;
        size_t lines;
        size_t firstParagraphLines;
    };
    const Case cases[] = {
        {"table cell", 60, 4, 3},
        {"header", 400, 2, 1},
    };
    for (const Case& c : cases) {
        auto engine = laidOut(cell, c.width);
        const pf::MutableArray* lines = engine->lines();
        ASSERT_EQ(lines->count(), c.lines) << c.what;
        EXPECT_DOUBLE_EQ(engine->frameHeight(), sumOfLineHeights(lines, lines->count())) << c.what;
        EXPECT_DOUBLE_EQ(engine->verticalAdvance(), engine->frameHeight()) << c.what;
        EXPECT_DOUBLE_EQ(engine->firstParagraphHeight(), sumOfLineHeights(lines, c.firstParagraphLines)) << c.what;
        EXPECT_EQ(engine->frameCharacterCount(), text_->length()) << c.what;
        EXPECT_GT(engine->frameHeight(), 0) << c.what;

        // Each paragraph's space after adds to the frame exactly once.
        linetest::ParagraphSpec spaced;
        spaced.spaceAfter = 7;
        auto withSpace = laidOut(cell, c.width, spaced);
        EXPECT_NEAR(withSpace->frameHeight() - engine->frameHeight(), 2 * 7.0, 1e-9) << c.what;
        EXPECT_NEAR(withSpace->firstParagraphHeight() - engine->firstParagraphHeight(), 7.0, 1e-9) << c.what;
    }
}

TEST_F(VXSingleFrameLayoutEngineTest, aWidthOfNothingSetsEachParagraphOnOneLineWithoutSlop)
{
    auto engine = laidOut(QStringLiteral("A paragraph of several words that would wrap.\rAnother one.\rThird\r"), 0);
    EXPECT_TRUE(engine->singleLineMode());
    ASSERT_EQ(engine->lines()->count(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<VXLineStrike*>(engine->lines()->objectAtIndex(i))->slop(), 0) << i;
}

TEST_F(VXSingleFrameLayoutEngineTest, textThatDoesNotFitIsLaidOutAllTheSame)
{
    // A word wider than the cell, a negative width and an empty text.
    auto narrow = laidOut(QStringLiteral("Incomprehensibilities everywhere\r"), 20);
    EXPECT_EQ(narrow->frameCharacterCount(), text_->length());
    EXPECT_GE(narrow->lines()->count(), 2u);
    EXPECT_GT(narrow->frameHeight(), 0);

    auto negative = laidOut(QStringLiteral("Some text\r"), -10);
    EXPECT_EQ(negative->frameCharacterCount(), text_->length());

    auto empty = laidOut(QString(), 100);
    EXPECT_EQ(empty->lines()->count(), 0u);
    EXPECT_EQ(empty->frameHeight(), 0);
    EXPECT_EQ(VXSingleFrameLayoutEngine::frameHeightForTextFrameWidth(text_.get(), 100), 0);
}

TEST_F(VXSingleFrameLayoutEngineTest, theFrameHeightOfATextIsThatOfItsLayout)
{
    auto engine = laidOut(QStringLiteral("mmmm mmmm mmmm\rCell\r"), 60);
    EXPECT_DOUBLE_EQ(VXSingleFrameLayoutEngine::frameHeightForTextFrameWidth(text_.get(), 60), engine->frameHeight());
    const pf::Ref<pf::Array> chunks = engine->buildLineChunks();
    ASSERT_EQ(chunks->count(), engine->lines()->count());   // without objects each line is its own chunk
    for (size_t i = 0; i < chunks->count(); ++i)
        EXPECT_EQ(chunks->objectAtIndex(i), engine->lines()->objectAtIndex(i));
    const pf::Ref<pf::MutableArray> detached = engine->detacheLines();
    EXPECT_EQ(detached->count(), 4u);
    EXPECT_EQ(engine->lines()->count(), 0u);
}

} // namespace
