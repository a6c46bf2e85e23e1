// Paragraphs in a Nastaliq font cut into lines: its letters often shape
// into groups of several glyphs for one character, and such groups stand
// side by side. Every glyph of the paragraph, as hb-shape shapes it, must
// reach exactly one line, in order, whatever the number of words and the
// alignment; the lines' characters tile the paragraph.

#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/lines/VXLineStrike.h"
#include "typesetting/testing/HbShapeOracle.h"

#include <gtest/gtest.h>

namespace nastaliq_line_cutting {

const QString kNastaliqFile = QStringLiteral("/usr/share/fonts/truetype/noto/NotoNastaliqUrdu-Regular.ttf");
constexpr double kMeasure = 451;

// Urdu words; a paragraph of n words takes the first n of them, round again.
const QStringList kWords = QStringLiteral("یہ کتاب میں اردو زبان کی تاریخ اور اس کے ادب کا ذکر ہے جو بہت پرانی "
                                          "شاعری نثر کاتبوں نے لکھی ہوئی کہانیاں سناتے تھے")
                               .split(QLatin1Char(' '));

QString paragraphOf(int words)
{
    QStringList picked;
    for (int i = 0; i < words; ++i)
        picked << kWords[i % kWords.size()];
    return picked.join(QLatin1Char(' '));
}

struct LaidOutParagraph {
    std::vector<uint16_t> glyphs;                 // drawn glyphs of every line, in logical order
    std::vector<pf::Range> lines;                 // the lines' characters
};

// Our own reserved glyph codes (spaces stretched by justification, the
// paragraph end) draw nothing.
bool drawsAGlyph(uint16_t gid) { return gid < 0xFF00; }

LaidOutParagraph layOut(const QString& text, int32_t alignment)
{
    linetest::ParagraphSpec spec;
    spec.rtl = true;
    spec.alignment = alignment;
    spec.fontSize = 18;
    spec.fontFamily = "Noto Nastaliq Urdu";
    spec.fontFace = "Regular";
    auto attributed = pf::AttributedString::create(text + QChar(u'\r'), linetest::paragraphAttributes(spec));
    VXLineProviderParameters parameters;
    parameters.text = attributed.get();
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    auto engine = VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(kMeasure, provider.get(), nullptr);
    engine->runLayout(nullptr);
    LaidOutParagraph out;
    pf::Ref<pf::MutableArray> lines = engine->detacheLines();
    for (uint64_t i = 0; lines && i < lines->count(); ++i) {
        auto* line = dynamic_cast<VXLineStrike*>(lines->objectAtIndex(i));
        if (!line)
            continue;
        out.lines.push_back(line->logicalRange());
        for (const pf::Ref<VXStrike>& word : line->strikes())
            if (auto* run = dynamic_cast<VXCGStrike*>(word.get()))
                for (const VXStrikeGlyph& g : run->glyphs())
                    if (drawsAGlyph(g.glyphID))
                        out.glyphs.push_back(g.glyphID);
    }
    return out;
}

TEST(NastaliqLineCutting, everyShapedGlyphIsDrawnOnceRaggedAndJustified)
{
    linetest::startUp();
    QStringList paragraphs;
    for (int words = 1; words <= 40; ++words)
        paragraphs << paragraphOf(words);
    const auto shaped = hbShape({.fontFile = kNastaliqFile, .script = QStringLiteral("Arab"), .rtl = true, .features = QString()},
                                paragraphs);
    ASSERT_TRUE(shaped) << "hb-shape did not run";
    for (int32_t alignment : {VXParagraphAlignmentStart, VXParagraphAlignmentJustify}) {
        for (int words = 1; words <= 40; ++words) {
            SCOPED_TRACE(testing::Message() << words << " words, alignment " << alignment);
            const QString& text = paragraphs[words - 1];
            std::vector<uint16_t> expected;
            for (const ShapedGlyph& g : (*shaped)[size_t(words - 1)].glyphs)
                if (text[qsizetype(g.cluster)] != QLatin1Char(' '))
                    expected.push_back(g.gid);
            const uint16_t space = [&] {
                for (const ShapedGlyph& g : (*shaped)[size_t(words - 1)].glyphs)
                    if (text[qsizetype(g.cluster)] == QLatin1Char(' '))
                        return g.gid;
                return uint16_t(0xFFFF);
            }();
            const LaidOutParagraph laidOut = layOut(text, alignment);
            std::vector<uint16_t> drawn;
            for (uint16_t gid : laidOut.glyphs)
                if (gid != space)
                    drawn.push_back(gid);
            EXPECT_EQ(drawn, expected);
            uint64_t next = 0;
            for (const pf::Range& line : laidOut.lines) {
                EXPECT_EQ(line.location, next);
                next = line.location + line.length;
            }
            EXPECT_EQ(next, uint64_t(text.size() + 1)) << "the lines end with the paragraph";
        }
    }
}

} // namespace nastaliq_line_cutting
