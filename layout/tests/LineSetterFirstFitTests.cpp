// The line setter against a plain first-fit breaker written here from the
// paragraph's own advances and break opportunities: on every paragraph of a
// long mixed Hebrew, Arabic and English book, at three column widths, in
// both paragraph directions, ragged and justified, every line must hold the same glyphs. The
// breaker knows the setter's rules only where they are named below; any
// other difference is a failure.
//
// The book is the one the benchmarks use (the tool named by
// TARSIN_MAKE_BOOK, by default /work/shared/tools/make_book.py); where the
// tool is missing, paragraphs of the same kind are made here.

#include "layout/testing/LineSettingTestSupport.h"

#include <gtest/gtest.h>


namespace first_fit_tests {

using namespace linetest;

constexpr uint64_t None = ~uint64_t(0);

// The rules of the setter that the first-fit breaker carries, by name.
// Rule "spaces hang": U+0020, U+F500 and paragraph breaks never end a line
//   by not fitting; they go past the margin.
// Rule "first glyph always fits": a line takes its first glyph whatever its width.
// Rule "marks ride on their base": a glyph inside a cluster takes no room and
//   is never tested.
// Rule "tracking at the line end is free": the fit test leaves out the
//   tracking a glyph carries after it.
// Rule "one character's glyphs stay together": a group of glyphs for one
//   character is never split; when the group does not fit even on an empty
//   line it stays whole there.
// Rule "line separator ends the line".
// Rule "white space may shrink in justified paragraphs": a glyph also fits
//   when the spaces since the last tab could give up the fraction of their
//   width that the paragraph's white-space compression limit allows.
bool hangs(uint32_t c)
{
    return c == 0x20 || c == 0xF500 || VXUDBCharacterIsParagraphBreak(c);
}

uint64_t groupStart(const VXGlyphGenerator* gg, uint64_t i)
{
    while (i > 0 && gg->glyphs[i - 1].fGlyphIsPartial && gg->glyphs[i].fGlyphIsPartial
           && gg->glyphs[i - 1].fGlyphCharacterCount == gg->glyphs[i].fGlyphCharacterCount)
        --i;
    return i;
}

struct ModelLine {
    uint64_t first, end;   // glyph indices of the paragraph
};

std::vector<ModelLine> firstFit(const VXGlyphGenerator* gg, double frameWidth, double endMargin, double firstStart,
                                double nextStart, double compression)
{
    std::vector<ModelLine> lines;
    for (uint64_t i = 0; i < gg->count;) {
        const double start = lines.empty() ? firstStart : nextStart;
        const double room = frameWidth - endMargin;
        double advance = 0, shrinkable = 0;
        uint64_t lastBreak = None, end = gg->count;
        for (uint64_t j = i; j < gg->count; ++j) {
            const VXGGGlyph& g = gg->glyphs[j];
            if (g.fGlyphUnicode == 0x2028) {
                end = j + 1;
                break;
            }
            const bool tested = !hangs(g.fGlyphUnicode) && g.fOffsetInsideCluster == 0 && j > i;
            if (tested && !(g.fGlyphX.fFloat - g.fGlyphTrackingExtra.fFloat <= room - (start + advance) + shrinkable)) {
                if (!g.fGlyphCanBreakLineBefore && lastBreak != None)
                    end = lastBreak;
                else if (g.fGlyphIsPartial && groupStart(gg, j) < j)
                    end = groupStart(gg, j) == i ? j + g.fGlyphCharacterCount - (j - i) : groupStart(gg, j);
                else
                    end = j;
                break;
            }
            if (j > i && g.fGlyphCanBreakLineBefore)
                lastBreak = j;
            if (g.fOffsetInsideCluster == 0) {
                advance += g.fGlyphX.fFloat;
                if (compression > 0 && VXUDBGetJustificationType(g.fGlyphUnicode) == VXJustificationInterWord)
                    shrinkable += g.fGlyphX.fFloat * compression;
            }
        }
        lines.push_back({i, end});
        i = end;
    }
    return lines;
}

class LineSetterFirstFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startUp(); }
};

TEST_F(LineSetterFirstFit, EveryLineOfTheBookMatchesAPlainFirstFitBreakerAtThreeWidths)
{
    bool fromTool = false;
    const std::vector<QString> texts = bookParagraphs(2000, &fromTool);
    std::cout << "[          ] " << texts.size() << " paragraphs " << (fromTool ? "of the book tool" : "made by the test")
              << std::endl;
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    const double widths[] = {150, 300, 425};
    uint64_t lines = 0, rtlParagraphs = 0;
    for (size_t n = 0; n < texts.size(); ++n) {
        ParagraphSpec spec;
        spec.rtl = isRightToLeft(texts[n]);
        spec.startMargin = 12;
        spec.endMargin = 6;
        spec.indent = n % 3 == 0 ? 30 : 12;   // some first lines indented
        rtlParagraphs += spec.rtl;
        // Every other paragraph justified, with white space that may shrink by a fifth.
        const bool justified = n % 2 == 1;
        spec.alignment = justified ? VXParagraphAlignmentJustify : VXParagraphAlignmentStart;
        spec.whitespaceCompressionLimit = 80;
        auto p = makeParagraph(texts[n], spec);
        const VXGlyphGenerator* gg = p->glyphs.get();
        const double compression = justified ? 1 - 80.0 / 100 : 0;
        for (double width : widths) {
            const auto set = setParagraph(setter.get(), *p, width);
            const auto model = firstFit(gg, width, p->attributes->endMargin(), p->attributes->realIndent(),
                                        p->attributes->realStartMargin(), compression);
            ASSERT_EQ(set.size(), model.size()) << "paragraph " << n << " at " << width;
            for (size_t l = 0; l < set.size(); ++l) {
                const ModelLine& m = model[l];
                ASSERT_EQ(set[l].glyphs.size(), m.end - m.first) << "paragraph " << n << " line " << l << " at " << width;
                double advance = 0;
                for (uint64_t g = m.first; g < m.end; ++g) {
                    const VXGGGlyph& expected = gg->glyphs[g];
                    const VXGGGlyph& got = set[l].glyphs[g - m.first];
                    ASSERT_EQ(got.fGlyphOffset, expected.fGlyphOffset) << "paragraph " << n << " line " << l;
                    ASSERT_EQ(got.fGlyphGID, expected.fGlyphGID);
                    ASSERT_EQ(got.fGlyphX.fFloat, expected.fGlyphX.fFloat);
                    ASSERT_EQ(got.fGlyphY.fFloat, expected.fGlyphY.fFloat);
                    if (expected.fOffsetInsideCluster == 0)
                        advance += expected.fGlyphX.fFloat;
                }
                EXPECT_DOUBLE_EQ(set[l].advance, advance) << "paragraph " << n << " line " << l;
                EXPECT_EQ(set[l].length, GG_CountCharactersInRange(gg, m.first, m.end - m.first));
                EXPECT_EQ(set[l].startMargin, l == 0 ? p->attributes->realIndent() : p->attributes->realStartMargin());
            }
            lines += set.size();
        }
    }
    EXPECT_GT(rtlParagraphs, texts.size() / 4);
    EXPECT_LT(rtlParagraphs, texts.size() * 3 / 4);
    EXPECT_GT(lines, texts.size() * 6);
}

} // namespace
