// Spelling marks from the model's spelling state: a paragraph whose words
// carry the spelling mark is set through the line provider and the
// single-frame engine; its line marks exactly those words, and on screen
// a red wave runs under each of them, in both directions, with no tint
// behind the letters, while print shows none.

#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "rendering/tests/PagePixels.h"
#include "strikes/lines/VXSpellingMarkArray.h"
#include "strikes/lines/VXLineStrike.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/MutableAttributedString.h"

#include <cmath>

#include <gtest/gtest.h>

namespace spelling_mark_drawing_tests {

using namespace page_pixels;

// Sets a short paragraph with chosen words marked as misspelt, draws its first line twice and
// reads the pixels back. firstLineOf lays the spelling attribute over the given ranges, then runs
// line provider and engine to get the line. The test follows those same ranges through three
// stages: as offsets in the line's marks, as x positions against the selection, and as red pixels
// in the image. The pixel positions rely on the line having been moved to (10, 10), with y growing
// upwards.
constexpr double kFrameWidth = 300;

// Gives null when layout yields no line or when its first object is no VXLineStrike. The ranges
// count from the paragraph's start, which is also the start of the whole text, so they serve as
// text offsets unchanged.
pf::Ref<VXLineStrike> firstLineOf(const QString& paragraph, bool rtl, const std::vector<pf::Range>& misspelled)
{
    linetest::ParagraphSpec spec;
    spec.rtl = rtl;
    auto text = pf::MutableAttributedString::create();
    // The closing return goes behind the last word and so shifts no range. The text must be in
    // place before the loop below, whose ranges refer to it.
    text->appendAttributedString(
        pf::AttributedString::create(paragraph + QChar(u'\r'), linetest::paragraphAttributes(spec)).get());
    for (const pf::Range& word : misspelled)
        text->addAttributeValueRange(kCharacterSpellingKey, pf::Ref<pf::Object>(VXBool::yes()), word);
    VXLineProviderParameters parameters;
    parameters.text = text.get();
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    auto engine =
        VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(kFrameWidth, provider.get(), nullptr);
    engine->runLayout(nullptr);
    pf::Ref<pf::MutableArray> lines = engine->detacheLines();
    if (!lines || lines->count() == 0)
        return nullptr;
    pf::Ref<VXLineStrike> line(dynamic_cast<VXLineStrike*>(lines->objectAtIndex(0)));
    if (line) {
        line->layout();
        // Leaves a margin of 10 around the line, matched by the 20 added to the image's width and
        // height; the 10 in the later sums is this shift.
        line->translateTo(10, 10);
    }
    return line;
}

// Red must lead both other channels by more than 20, so white, grey and black all fail: 255 is not
// greater than 255 + 20.
bool tintedRed(const RGBA& pixel) { return pixel[0] > pixel[1] + 20 && pixel[0] > pixel[2] + 20; }

struct SpellingCase {
    const char* name;
    QString paragraph;
    bool rtl;
    std::vector<pf::Range> misspelled;
};

TEST(SpellingMarkDrawing, MarkedWordsAreUnderlinedWithAWaveOnScreenOnly)
{
    linetest::startUp();
    // Ranges are start and length. In the first text "twoo" fills offsets 4 to 7 and "fourr" 15 to
    // 19; the marked Hebrew word follows 3 letters, a space, 5 letters and a space, hence 10.
    const std::vector<SpellingCase> cases = {
        {"left to right", QStringLiteral("one twoo three fourr"), false, {{4, 4}, {15, 5}}},
        {"right to left", QStringLiteral("אחת שתיים שלשש"), true, {{10, 4}}},
        {"nothing marked", QStringLiteral("one two"), false, {}},
    };
    for (const SpellingCase& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Ref<VXLineStrike> line = firstLineOf(c.paragraph, c.rtl, c.misspelled);
        ASSERT_TRUE(line);
        // A line without marks may return null here: the cast passes null on, which is what the
        // unmarked case expects.
        auto* marks = dynamic_cast<VXSpellingMarkArray*>(line->spellingMarks());
        if (c.misspelled.empty()) {
            EXPECT_FALSE(marks);
            continue;
        }
        ASSERT_TRUE(marks);
        ASSERT_EQ(marks->count(), c.misspelled.size());
        const int width = int(kFrameWidth) + 20, height = int(line->lineHeight()) + 20;
        auto screen = pf::GraphicsContext::createImage(width, height);
        auto print = pf::GraphicsContext::createImage(width, height);
        for (auto* image : {screen.get(), print.get()}) {
            image->setFillColor(1, 1, 1, 1);
            image->fillRect({{0, 0}, {double(width), double(height)}});
        }
        // Both drawings get the same line and rectangle; the on-screen option alone differs, so a
        // wave missing from the print image can only come from it.
        line->drawStrike(screen.get(), {{0, 0}, {double(width), double(height)}},
                         VXRenderOptionStrikeMarkup | VXRenderOptionOnScreen, nullptr);
        line->drawStrike(print.get(), {{0, 0}, {double(width), double(height)}}, VXRenderOptionStrikeMarkup, nullptr);
        // The wave runs under the baseline, half-way down the descent; the
        // letters' middle has no mark behind it.
        const double wave = 10 + line->baseline() - line->lineDescent() / 2;
        const int middleOfLetters = int(10 + line->baseline() + line->lineAscent() / 3);
        // Red somewhere in the band of the wave in the columns around x.
        auto waveAt = [wave](pf::GraphicsContext& image, int x) {
            // A wave rises and falls, so one pixel could miss it. With its middle at y 12 the
            // search covers rows 9 to 15 in five columns.
            for (int dx = -2; dx <= 2; ++dx)
                for (int y = int(std::floor(wave - 2.5)); y <= int(std::ceil(wave + 2.5)); ++y)
                    if (tintedRed(surfacePixel(image, x + dx, y)))
                        return true;
            return false;
        };
        for (size_t i = 0; i < c.misspelled.size(); ++i) {
            const VXSpellingMark mark = marks->markAtIndex(i);
            // The mark's offsets count from the line's start and its end is exclusive: the range
            // {4, 4} must give 4 and 8.
            EXPECT_EQ(mark.startOffset, c.misspelled[i].location);
            EXPECT_EQ(mark.endOffset, pf::maxRange(c.misspelled[i]));
            // The mark spans the word as its selection does.
            auto word = line->getSelectionRegion(pf::makeRange(line->logicalOffset() + c.misspelled[i].location,
                                                               c.misspelled[i].length),
                                                 true, false);
            ASSERT_TRUE(word && word->size() == 1);
            const pf::Rect r = word->front();
            // The mark's x positions are relative to the line, the selection's include the line's
            // shift, so 10 is added to the mark.
            EXPECT_NEAR(10 + mark.leftX, r.origin.x, 0.5);
            EXPECT_NEAR(10 + mark.rightX, pf::maxX(r), 0.5);
            const int middle = int(pf::midX(r));
            EXPECT_TRUE(waveAt(*screen, middle));
            EXPECT_TRUE(waveAt(*screen, int(r.origin.x) + 3)) << "the wave spans the word";
            EXPECT_FALSE(waveAt(*print, middle));
            // With two columns searched on either side, this looks 2 to 6 columns past the word's
            // end, clear of the wave's last pixels.
            EXPECT_FALSE(waveAt(*screen, int(pf::maxX(r)) + 4)) << "the space after the word";
            for (int x = int(r.origin.x); x < int(pf::maxX(r)); ++x)
                EXPECT_FALSE(tintedRed(surfacePixel(*screen, x, middleOfLetters))) << "a tint behind the letters at " << x;
        }
    }
}

} // namespace spelling_mark_drawing_tests
