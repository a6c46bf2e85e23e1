// Justified Arabic-script lines stretched by kashidas, drawn: each word is
// drawn alone into pixels, and no two neighbouring words of a justified line
// may share more ink than they share set ragged, where nothing stretches
// (a Nastaliq tail may reach under the next word, and does so in both). The
// line's ink reaches its far edge, so the stretch that the line counted is
// the stretch that was drawn. Nastaliq, whose letters shape into groups of
// glyphs stacked on a sloping baseline, and Naskh with its vowel marks.

#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/lines/VXLineStrike.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/GraphicsContext.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace kashida_justification {

constexpr double kMeasures[] = {451, 150};   // a wide measure and one of a few words a line
constexpr double kRoom = 451 + 2 * 40;
constexpr int kPixelsPerPoint = 4;
constexpr double kMargin = 40;         // points of room on the left of the measure
constexpr double kLineHeight = 60;     // points of room above and below the baseline

struct Script {
    const char* what;
    const char* family;
    const char* text;
};

const Script kScripts[] = {
    {"Nastaliq", "Noto Nastaliq Urdu",
     "یہ کتاب میں اردو زبان کی تاریخ اور اس کے ادب کا ذکر ہے جو بہت پرانی شاعری نثر کاتبوں نے لکھی ہوئی "
     "کہانیاں سناتے تھے اور ان کتابوں کو پڑھنے والے لوگ بہت خوش ہوتے تھے"},
    {"Naskh with harakat", "Noto Naskh Arabic",
     "كَتَبَ الْكَاتِبُ رِسَالَةً طَوِيلَةً إِلَى صَدِيقِهِ فِي الْمَدِينَةِ الْبَعِيدَةِ وَقَالَ فِيهَا إِنَّ "
     "الْعِلْمَ نُورٌ وَالْجَهْلَ ظَلَامٌ فَاقْرَأْ كُلَّ يَوْمٍ صَفْحَةً مِنْ كِتَابٍ جَدِيدٍ"},
};

pf::Ref<pf::MutableArray> linesOf(const Script& script, double measure, int32_t alignment)
{
    linetest::ParagraphSpec spec;
    spec.rtl = true;
    spec.alignment = alignment;
    spec.kashida = true;
    spec.fontSize = 18;
    spec.fontFamily = script.family;
    spec.fontFace = "Regular";
    auto text = pf::AttributedString::create(QString::fromUtf8(script.text) + QChar(u'\r'), linetest::paragraphAttributes(spec));
    VXLineProviderParameters parameters;
    parameters.text = text.get();
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    auto engine = VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(measure, provider.get(), nullptr);
    engine->runLayout(nullptr);
    return engine->detacheLines();
}

// The ink of some of a line's glyph runs, a pixel a quarter point: the
// measure from x = 0 at kMargin, the baseline kLineHeight above the bottom.
class Ink {
public:
    Ink() : image_(pf::GraphicsContext::createImage(width(), height())) {}
    static int width() { return int(kRoom * kPixelsPerPoint); }
    static int height() { return int(2 * kLineHeight * kPixelsPerPoint); }

    void draw(VXLineStrike* line, const std::vector<VXStrike*>& runs)
    {
        image_->saveGState();
        image_->scale(kPixelsPerPoint, kPixelsPerPoint);
        image_->translate(kMargin + line->origin().x, kLineHeight);
        for (VXStrike* run : runs)
            run->drawStrike(image_.get(), {{-1e4, -1e4}, {2e4, 2e4}}, VXRenderOptionStrikeMarkup, nullptr);
        image_->restoreGState();
        cairo_surface_t* surface = cairo_get_target(image_->cairoContext());
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        inked_.assign(size_t(width()) * size_t(height()), 0);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                inked_[size_t(y) * size_t(width()) + size_t(x)] = data[y * stride + x * 4 + 3] > 96;
    }

    int sharedWith(const Ink& other) const
    {
        int shared = 0;
        for (size_t i = 0; i < inked_.size(); ++i)
            shared += inked_[i] && other.inked_[i];
        return shared;
    }

    // The leftmost inked column, in points from the measure's start.
    double leftEdge() const
    {
        for (int x = 0; x < width(); ++x)
            for (int y = 0; y < height(); ++y)
                if (inked_[size_t(y) * size_t(width()) + size_t(x)])
                    return double(x) / kPixelsPerPoint - kMargin;
        return kRoom;
    }

private:
    std::unique_ptr<pf::GraphicsContext> image_;
    std::vector<uint8_t> inked_;
};

// The glyph runs of each word of the line (words parted by spaces), by
// where each run starts.
std::vector<std::vector<VXStrike*>> wordsOf(VXLineStrike* line, const QString& text)
{
    const auto isSpace = [&](uint64_t inLine) { return text[qsizetype(line->logicalOffset() + inLine)] == QLatin1Char(' '); };
    std::vector<size_t> wordAt(line->logicalLength(), 0);
    size_t word = 0;
    for (uint64_t i = 1; i < line->logicalLength(); ++i) {
        if (!isSpace(i) && isSpace(i - 1))
            ++word;
        wordAt[i] = word;
    }
    std::vector<std::vector<VXStrike*>> words(word + 1);
    for (const pf::Ref<VXStrike>& child : line->strikes())
        if (dynamic_cast<VXCGStrike*>(child.get()) && child->logicalOffset() < line->logicalLength()
            && !isSpace(child->logicalOffset()))
            words[wordAt[child->logicalOffset()]].push_back(child.get());
    return words;
}

void checkJustifiedLines(const Script& script, double measure)
{
    const QString text = QString::fromUtf8(script.text);
    pf::Ref<pf::MutableArray> justified = linesOf(script, measure, VXParagraphAlignmentJustify);
    pf::Ref<pf::MutableArray> ragged = linesOf(script, measure, VXParagraphAlignmentStart);
    ASSERT_GE(justified->count(), 2u);
    ASSERT_EQ(justified->count(), ragged->count());
    for (uint64_t l = 0; l + 1 < justified->count(); ++l) {
        SCOPED_TRACE(testing::Message() << "line " << l);
        auto* stretched = dynamic_cast<VXLineStrike*>(justified->objectAtIndex(l));
        auto* plain = dynamic_cast<VXLineStrike*>(ragged->objectAtIndex(l));
        ASSERT_TRUE(stretched && plain);
        ASSERT_EQ(stretched->logicalRange(), plain->logicalRange());
        stretched->layout();
        plain->layout();
        const auto stretchedWords = wordsOf(stretched, text);
        const auto plainWords = wordsOf(plain, text);
        ASSERT_EQ(stretchedWords.size(), plainWords.size());
        Ink previousStretched, previousPlain;
        for (size_t w = 0; w < stretchedWords.size(); ++w) {
            Ink inkStretched, inkPlain;
            inkStretched.draw(stretched, stretchedWords[w]);
            inkPlain.draw(plain, plainWords[w]);
            if (w > 0) {
                EXPECT_LE(inkStretched.sharedWith(previousStretched), inkPlain.sharedWith(previousPlain) + 4)
                    << "words " << w - 1 << " and " << w;
            }
            previousStretched = std::move(inkStretched);
            previousPlain = std::move(inkPlain);
        }
        Ink whole;
        std::vector<VXStrike*> all;
        for (const auto& word : stretchedWords)
            all.insert(all.end(), word.begin(), word.end());
        whole.draw(stretched, all);
        EXPECT_LT(whole.leftEdge(), 2.0) << "the stretched line ends short of the measure";
    }
}

TEST(KashidaJustification, neighbouringWordsOfAJustifiedLineShareNoMoreInkThanRaggedAndTheLineReachesItsEdge)
{
    linetest::startUp();
    for (const double measure : kMeasures) {
        for (const Script& script : kScripts) {
            SCOPED_TRACE(testing::Message() << script.what << " in " << measure);
            checkJustifiedLines(script, measure);
        }
    }
}

} // namespace kashida_justification
