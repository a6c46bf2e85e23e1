// One frame of text (a header, a table cell, a text box): lines counted by
// hand, heights that add up, paragraphs on one line at width 0, and text
// that does not fit laid out all the same.

#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "layout/pages/VXSingleFrameTextLayoutImp.h"
#include "layout/testing/ProviderTestSupport.h"
#include "structures/objects/VXInlineImage.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// Two paragraphs with room above and below them: 10 pt before, 4 pt after.
constexpr double kFrameSpaceBefore = 10, kFrameSpaceAfter = 4;

pf::Ref<pf::AttributedString> spacedFrameText(const QString& text)
{
    linetest::ParagraphSpec spec;
    spec.spaceAfter = kFrameSpaceAfter;
    pf::Ref<pf::Dictionary> attributes = linetest::paragraphAttributes(spec);
    auto* style = dynamic_cast<VXParagraphStyle*>(attributes->objectForKey(xml_paragraph_style));
    style->setAttributeForKey(VXFloat::floatWithNumber(kFrameSpaceBefore).get(), xml_space_above);
    return pf::AttributedString::create(text, attributes);
}

// The frame's height worked out from its lines' own measures at single
// spacing: the top line stands on its ascent without leading, every other
// line on its full ascent; the room after a paragraph is counted once and
// the room before the next one only where it is larger, so two paragraphs
// stand max(before, after) apart; the top of the frame has no room before.
double frameHeightByHand(const pf::MutableArray* lines)
{
    double height = 0;
    bool afterParagraph = false;
    for (size_t i = 0; i < lines->count(); ++i) {
        const auto* line = static_cast<VXLineStrike*>(lines->objectAtIndex(i));
        EXPECT_EQ(line->lineSpacingNumber(), 1) << i;
        height += (i == 0 ? line->lineAscentWithoutLeading() : line->lineAscent()) + line->lineDescent();
        if (i > 0 && line->firstOfParagraph())
            height += afterParagraph ? std::max(kFrameSpaceBefore - kFrameSpaceAfter, 0.0) : kFrameSpaceBefore;
        afterParagraph = line->lastOfParagraph();
        if (afterParagraph)
            height += kFrameSpaceAfter;
    }
    return height;
}

pf::Ref<VXSingleFrameLayoutEngine> frameOfText(const pf::AttributedString* text, double width)
{
    VXLineProviderParameters parameters;
    parameters.text = text;
    auto engine = VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(
        width, VXLineProviderImp::initWithParameters(parameters).get(), nullptr);
    engine->runLayout(nullptr);
    return engine;
}

// "mmmm " takes one line of a 60 pt frame: four lines of five characters.
const QString kFourCellLines = QStringLiteral("mmmm mmmm mmmm\rCell\r");

TEST_F(VXSingleFrameLayoutEngineTest, aFrameIsAsHighAsItsLinesAndTheRoomBetweenItsParagraphs)
{
    const pf::Ref<pf::AttributedString> text = spacedFrameText(kFourCellLines);
    struct Case {
        const char* what;
        double width;
        size_t lines;
    };
    const Case cases[] = {
        {"a table cell", 60, 4},
        {"a header", 400, 2},
        {"a text box", 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = frameOfText(text.get(), c.width);
        ASSERT_EQ(engine->lines()->count(), c.lines);
        const double byHand = frameHeightByHand(engine->lines());
        EXPECT_NEAR(engine->frameHeight(), byHand, 1e-9);
        // What a text box measures itself with, and the frame height of the
        // text on its own, are the same height.
        EXPECT_NEAR(VXSingleFrameTextLayoutImp::shared()->layoutTextInFrameWidth(text.get(), c.width).height, byHand, 1e-9);
        EXPECT_NEAR(VXSingleFrameLayoutEngine::frameHeightForTextFrameWidth(text.get(), c.width), byHand, 1e-9);

        // The frame strike stacks the same lines, the first on top.
        const pf::Ref<pf::MutableArray> lines = pf::MutableArray::create();
        for (size_t i = 0; i < engine->lines()->count(); ++i)
            lines->addObject(pf::Ref<pf::Object>(engine->lines()->objectAtIndex(i)));
        const pf::Ref<VXVerticalStrikeCluster> strike = engine->buildFrameStrike();
        ASSERT_TRUE(strike);
        EXPECT_EQ(engine->lines()->count(), 0u) << "the strike took the lines";
        EXPECT_NEAR(strike->advance().height, byHand, 1e-9);
        EXPECT_EQ(strike->logicalOffset(), 0u);
        EXPECT_EQ(strike->logicalLength(), text->length());
        ASSERT_EQ(strike->strikes().size(), c.lines);
        double below = 0;
        for (size_t i = c.lines; i-- > 0;) {
            EXPECT_EQ(strike->strikes()[i].get(), lines->objectAtIndex(i)) << i;
            EXPECT_NEAR(strike->strikes()[i]->origin().y, below, 1e-9) << i;
            below += static_cast<VXLineStrike*>(lines->objectAtIndex(i))->lineHeight();
        }
    }
}

TEST_F(VXSingleFrameLayoutEngineTest, theTextOnItsOwnGivesItsFrameStrikeAndHeight)
{
    const pf::Ref<pf::AttributedString> text = spacedFrameText(kFourCellLines);
    double height = -1;
    pf::Ref<pf::Array> inlines = pf::Array::create();
    const pf::Ref<VXVerticalStrikeCluster> strike = VXSingleFrameLayoutEngine::
        layoutTextInFrameWidthAutotitleMapLayoutOwnerVariableProviderPageInfoProviderNoteStateDoAutotitlesInTablesWrappableInlinesFrameHeightExpandStoryPointsInline(
            VXFrameTextLayout{.text = text.get(), .frameWidth = 60, .wrappableInlines = &inlines, .frameHeight = &height});
    ASSERT_TRUE(strike);
    EXPECT_EQ(strike->strikes().size(), 4u);
    EXPECT_NEAR(height, strike->advance().height, 1e-9);
    EXPECT_FALSE(inlines) << "no objects were placed";

    const pf::Ref<pf::AttributedString> empty = pf::AttributedString::create(QString());
    height = -1;
    EXPECT_FALSE(VXSingleFrameLayoutEngine::
                     layoutTextInFrameWidthAutotitleMapLayoutOwnerVariableProviderPageInfoProviderNoteStateDoAutotitlesInTablesWrappableInlinesFrameHeightExpandStoryPointsInline(
                         VXFrameTextLayout{.text = empty.get(), .frameWidth = 60, .frameHeight = &height}));
    EXPECT_EQ(height, 0);
}

// A caller with less room than the frame needs learns which characters do
// not fit: those of every line below the last one that ends within the room.
TEST_F(VXSingleFrameLayoutEngineTest, textBelowTheRoomIsReportedAsOverflow)
{
    const pf::Ref<pf::AttributedString> text = spacedFrameText(kFourCellLines);
    auto engine = frameOfText(text.get(), 60);
    ASSERT_EQ(engine->lines()->count(), 4u);
    double bottoms[4];
    double y = 0;
    for (size_t i = 0; i < 4; ++i)
        bottoms[i] = y += static_cast<VXLineStrike*>(engine->lines()->objectAtIndex(i))->lineHeight();
    ASSERT_NEAR(bottoms[3], frameHeightByHand(engine->lines()), 1e-9);
    // Taken before and after the lines are given away: the report keeps its own measures.
    for (const bool detached : {false, true}) {
        SCOPED_TRACE(detached ? "lines given to the frame strike" : "lines in the engine");
        if (detached) {
            ASSERT_TRUE(engine->buildFrameStrike());
        }
        struct Case {
            const char* room;
            double height;
            size_t fittingLines;
            pf::Range overflow;
        };
        const Case cases[] = {
            {"none", 0, 0, {0, 20}},
            {"negative", -5, 0, {0, 20}},
            {"not a number", std::nan(""), 0, {0, 20}},
            {"just short of the first line", bottoms[0] - 0.01, 0, {0, 20}},
            {"the first line exactly", bottoms[0], 1, {5, 15}},
            {"two lines and a half", (bottoms[1] + bottoms[2]) / 2, 2, {10, 10}},
            {"the first paragraph exactly", bottoms[2], 3, {15, 5}},
            {"just short of the frame", bottoms[3] - 0.01, 3, {15, 5}},
            {"the frame exactly", bottoms[3], 4, {20, 0}},
            {"more than the frame", 1000, 4, {20, 0}},
        };
        for (const Case& c : cases) {
            const VXFrameOverflow overflow = engine->overflowInRoomHeight(c.height);
            EXPECT_EQ(overflow.fittingLineCount, c.fittingLines) << c.room;
            EXPECT_EQ(overflow.overflowRange.location, c.overflow.location) << c.room;
            EXPECT_EQ(overflow.overflowRange.length, c.overflow.length) << c.room;
            EXPECT_NEAR(overflow.fittingHeight, c.fittingLines ? bottoms[c.fittingLines - 1] : 0, 1e-9) << c.room;
            EXPECT_EQ(overflow.overflows, c.overflow.length > 0) << c.room;
        }
    }
    // An object the text wraps around may reach below the last line: the
    // room that holds every line then still does not hold the frame.
    VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    VXGraphicObject::Values frame;
    frame.frameSize = {40, 200};
    frame.wrapAroundType = pf::Ref<VXWrapAroundType>(VXWrapAroundType::wrapAroundTypeWithValue(1));
    const pf::Ref<pf::Dictionary> attributes = linetest::paragraphAttributes({});
    auto withImage = pf::MutableAttributedString::create(QStringLiteral("before "), attributes);
    withImage->appendAttributedString(
        VXInlineImage::initWithImageValuesFrameValuesRuntimeID({}, frame, 0)->modelString(attributes.get()).get());
    withImage->appendAttributedString(pf::AttributedString::create(QStringLiteral(" after\r"), attributes).get());
    auto tall = frameOfText(withImage.get(), 300);
    VXInlineGlypherMaker::registerMaker(nullptr);
    ASSERT_GE(tall->frameHeight(), 200);
    ASSERT_LT(tall->verticalAdvance(), 100);
    const VXFrameOverflow belowLines = tall->overflowInRoomHeight(tall->verticalAdvance());
    EXPECT_EQ(belowLines.fittingLineCount, tall->lines()->count());
    EXPECT_EQ(belowLines.overflowRange, (pf::Range{withImage->length(), 0}));
    EXPECT_TRUE(belowLines.overflows);
    EXPECT_FALSE(tall->overflowInRoomHeight(tall->frameHeight()).overflows);

    // An empty frame fits any room, even one of no number.
    const pf::Ref<pf::AttributedString> empty = pf::AttributedString::create(QString());
    for (const double room : {0.0, -5.0, std::nan("")}) {
        const VXFrameOverflow none = frameOfText(empty.get(), 60)->overflowInRoomHeight(room);
        EXPECT_FALSE(none.overflows) << room;
        EXPECT_EQ(none.overflowRange, (pf::Range{0, 0})) << room;
    }
}

} // namespace
