// Arrow movements over generated lines of Hebrew, Arabic, Latin words and
// numbers in both paragraph directions, laid out by the real engine: the
// characters of each line stand in the visual order FriBidi computes for
// it, Right and Left visit every caret place of a line once, monotonically,
// and leave the line where the rules say (a left-to-right line is left from
// its last character's left side: the place after it is never visited);
// Up and Down keep the horizontal place; paragraphs, line edges and the
// part's ends in logical order.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/arrows/VXArrowMovementsHelper.h"

#include "layout/testing/DocumentFlowTestSupport.h"
#include "layout/testing/GeneratedDocument.h"
#include "text/parts/VXDocumentPart.h"
#include "strikes/lines/VXLineStrike.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"

#include <fribidi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using namespace editingtest;

class ArrowMovementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prepareEditingProgram();
        gendoc::Document d = gendoc::generate(7);
        gendoc::Section section;
        std::mt19937 random(56);
        const QStringList numbers = {QStringLiteral("12"), QStringLiteral("3.5"), QStringLiteral("1948"),
                                     QStringLiteral("(7)")};
        for (int p = 0; p < 8; ++p) {
            gendoc::Paragraph paragraph;
            paragraph.rtl = p % 2 == 1;
            for (int w = 0; w < 40; ++w) {
                const int kind = int(random() % 4);
                const QStringList& words = kind == 3 ? numbers : gendoc::wordsOfScript(kind);
                paragraph.words << words[qsizetype(random() % uint32_t(words.size()))];
            }
            section.paragraphs.push_back(paragraph);
        }
        d.sections = {section};
        d.hasFloatingBox = false;
        text_ = gendoc::makeText(d).text;
        if (!text_->string().endsWith(QChar(0x0003)))
            text_->appendAttributedString(
                pf::AttributedString::create(QString(QChar(0x0003)), text_->attributesAtIndex(text_->length() - 1, nullptr))
                    .get());
        flow_ = std::make_unique<flowtest::DocumentFlow>(pf::Size{595, 842});
        flow_->setText(text_.get(), d.noteStreams);
        flow_->flow();
        ASSERT_GT(flow_->pages()->count(), 0u);
        view_ = std::make_unique<HeadlessDocumentView>([this] { return flow_->pages(); });
        pf::Ref<VXDocumentTextRange> at = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
            VXDocumentPart::mainColumnPart(), pf::makeRange(0, 0));
        provider_ = VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(view_.get(), nullptr, at.get());
        helper_ = VXArrowMovementsHelper::create();
        helper_->setTextFrameAccessorProvider(provider_);
        helper_->setString(text_);
    }

    struct LaidLine {
        uint64_t start, end;   // in the text
        bool rtl;
        pf::Ref<VXCharacterRectsArray> rects;
    };
    // The lines of the first page's column, in text order.
    std::vector<LaidLine> lines()
    {
        std::vector<LaidLine> out;
        pf::Ref<VXTextFrameAccessorImp> frame = provider_->textFrameAccessorAtOffset(0);
        if (!frame)
            return out;
        for (uint64_t offset = 0; offset < pf::maxRange(frame->logicalRange()) && offset + 1 < text_->length();) {
            int64_t container = 0, oc = 0, lc = 0;
            VXLineStrike* line = helper_->getLineAtOffsetContainerOffsetOffsetCorrectionLengthCorrection(offset, &container, &oc, &lc);
            if (!line || line->logicalLength() == 0)
                break;
            out.push_back({line->logicalOffset(), line->logicalOffset() + line->logicalLength(), line->lineIsRTL(),
                           helper_->getCharacterRectsForLine(line)});
            offset = line->logicalOffset() + line->logicalLength();
        }
        return out;
    }

    pf::Ref<pf::MutableAttributedString> text_;
    std::unique_ptr<flowtest::DocumentFlow> flow_;
    std::unique_ptr<HeadlessDocumentView> view_;
    pf::Ref<VXTextFrameAccessorProviderImp> provider_;
    pf::Ref<VXArrowMovementsHelper> helper_;
};

// FriBidi's visual order of the line's characters (logical offsets, left to
// right), the paragraph resolved as a whole and the line reordered alone.
std::vector<uint64_t> fribidiVisualOrder(const QString& text, pf::Range paragraph, pf::Range line, bool rtl)
{
    const QString p = text.mid(qsizetype(paragraph.location), qsizetype(paragraph.length));
    std::vector<FriBidiChar> chars;
    for (QChar c : p)
        chars.push_back(c.unicode());
    const FriBidiStrIndex n = FriBidiStrIndex(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType base = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    const FriBidiLevel maxLevel = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data());
    EXPECT_GT(maxLevel, 0);
    std::vector<FriBidiStrIndex> map(chars.size());
    for (FriBidiStrIndex i = 0; i < n; ++i)
        map[size_t(i)] = i;
    const FriBidiStrIndex off = FriBidiStrIndex(line.location - paragraph.location);
    EXPECT_GT(fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), FriBidiStrIndex(line.length), off, base,
                                   levels.data(), nullptr, map.data()),
              0);
    std::vector<uint64_t> order;
    for (FriBidiStrIndex v = off; v < off + FriBidiStrIndex(line.length); ++v)
        order.push_back(paragraph.location + uint64_t(map[size_t(v)]));
    return order;
}

pf::Range paragraphOf(const QString& text, uint64_t offset)
{
    uint64_t start = offset, end = offset;
    while (start > 0 && text[qsizetype(start - 1)] != QChar(u'\r'))
        --start;
    while (end < uint64_t(text.size()) && text[qsizetype(end)] != QChar(u'\r'))
        ++end;
    return pf::makeRange(start, end - start);
}

uint64_t characterOf(const VXCharacterRect& r) { return std::min(r.left.edge.offset, r.right.edge.offset); }

TEST_F(ArrowMovementTest, LinesStandInFriBidisVisualOrderAndRightAndLeftWalkThemOnce)
{
    const QString text = text_->string();
    const std::vector<LaidLine> laid = lines();
    ASSERT_GE(laid.size(), 8u);
    int ltr = 0, rtl = 0, mixed = 0;
    for (size_t l = 0; l + 1 < laid.size(); ++l) {
        const LaidLine& line = laid[l];
        (line.rtl ? rtl : ltr) += 1;
        // Visual order: the characters but the paragraph's break.
        const pf::Range paragraph = paragraphOf(text, line.start);
        const uint64_t shownEnd = std::min(line.end, pf::maxRange(paragraph));
        const std::vector<uint64_t> expected =
            fribidiVisualOrder(text, paragraph, pf::makeRange(line.start, shownEnd - line.start), line.rtl);
        std::vector<uint64_t> ours;
        for (uint64_t i = 0; i < line.rects->count(); ++i)
            if (characterOf(line.rects->rectAtIndex(i)) < shownEnd)
                ours.push_back(characterOf(line.rects->rectAtIndex(i)));
        EXPECT_EQ(ours, expected) << "line " << l << " at " << line.start;
        // Lines whose order is neither the logical one nor its reverse are
        // the mixed ones.
        std::vector<uint64_t> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        if (expected != sorted && !std::equal(expected.begin(), expected.end(), sorted.rbegin()))
            ++mixed;

        // Right from the left edge: every right side once, left to right,
        // then off the line (after the second last rectangle's right side on
        // a left-to-right line: the place after its last character is not
        // visited; after the last one on a right-to-left line).
        const uint64_t count = line.rects->count();
        VXCharacterEdge edge = helper_->moveCharacterEdgeToLineEdgeLeft(VXCharacterEdgeMake(line.start, true));
        ASSERT_TRUE(VXCharacterEdgesEqual(edge, line.rects->rectAtIndex(0).left.edge)) << l;
        const uint64_t inLine = line.rtl ? count : count - 1;
        double x = -1;
        for (uint64_t step = 0; step < inLine; ++step) {
            bool out = false;
            const VXTextLocationEdge next = helper_->moveCharacterEdgeRightDidStepOut(edge, &out);
            edge = VXCharacterEdgeMake(VXTextLocationGetFineOffset(next.location), next.leadingEdge);
            ASSERT_TRUE(VXCharacterEdgesEqual(edge, line.rects->rectAtIndex(step).right.edge)) << "line " << l << " step " << step;
            EXPECT_GT(line.rects->rectAtIndex(step).right.x, x);
            x = line.rects->rectAtIndex(step).right.x;
        }
        bool out = false;
        const VXTextLocationEdge off = helper_->moveCharacterEdgeRightDidStepOut(edge, &out);
        const uint64_t offOffset = VXTextLocationGetFineOffset(off.location);
        EXPECT_TRUE(offOffset < line.start || offOffset >= line.end || (line.rtl && l == 0)) << "line " << l;

        // Left from the right edge: every left side once, right to left.
        edge = helper_->moveCharacterEdgeToLineEdgeRight(VXCharacterEdgeMake(line.start, true));
        ASSERT_TRUE(VXCharacterEdgesEqual(edge, line.rects->rectAtIndex(count - 1).right.edge)) << l;
        const uint64_t leftSteps = line.rtl ? count - 1 : count;
        for (uint64_t step = 0; step < leftSteps; ++step) {
            const VXTextLocationEdge next = helper_->moveCharacterEdgeLeftDidStepOut(edge, &out);
            edge = VXCharacterEdgeMake(VXTextLocationGetFineOffset(next.location), next.leadingEdge);
            ASSERT_TRUE(VXCharacterEdgesEqual(edge, line.rects->rectAtIndex(count - 1 - step).left.edge))
                << "line " << l << " step " << step;
        }
    }
    EXPECT_GT(ltr, 2);
    EXPECT_GT(rtl, 2);
    EXPECT_GT(mixed, 4);
}

// Shift and an arrow select what the caret crossed: each character step
// inside a line names the edge it started from beside the character it
// crossed, and that edge and the edge it reached span that one character in
// logical offsets. Where runs of opposite directions meet, the caret's place
// has another offset than that start (the fault this guards against: an
// extension anchored there selected the rest of the run instead).
TEST_F(ArrowMovementTest, EachCharacterStepSpansTheOneCharacterItCrossed)
{
    const std::vector<LaidLine> laid = lines();
    ASSERT_GE(laid.size(), 8u);
    int joints = 0;
    for (size_t l = 0; l + 1 < laid.size(); ++l) {
        const LaidLine& line = laid[l];
        const uint64_t count = line.rects->count();
        for (int32_t direction : {VXMoveRight, VXMoveLeft}) {
            VXCharacterEdge edge = direction == VXMoveRight
                ? helper_->moveCharacterEdgeToLineEdgeLeft(VXCharacterEdgeMake(line.start, true))
                : helper_->moveCharacterEdgeToLineEdgeRight(VXCharacterEdgeMake(line.start, true));
            const uint64_t steps = direction == VXMoveRight ? (line.rtl ? count : count - 1) : (line.rtl ? count - 1 : count);
            for (uint64_t step = 0; step < steps; ++step) {
                const VXCharacterRect crossed =
                    line.rects->rectAtIndex(direction == VXMoveRight ? step : count - 1 - step);
                bool out = false;
                const VXTextLocationEdge next =
                    helper_->moveCharacterEdgeInDirectionGranularityDidStepOut(edge, direction, VXMoveByCharacter, &out);
                VXCharacterEdge start;
                ASSERT_TRUE(helper_->characterStepStart(&start)) << "line " << l << " step " << step;
                const uint64_t reached = VXTextLocationGetFineOffset(next.location);
                EXPECT_TRUE(VXCharacterEdgesEqual(start, direction == VXMoveRight ? crossed.left.edge : crossed.right.edge))
                    << "line " << l << " step " << step;
                EXPECT_EQ(std::min(start.offset, reached), characterOf(crossed)) << "line " << l << " step " << step;
                EXPECT_EQ(std::max(start.offset, reached), characterOf(crossed) + 1) << "line " << l << " step " << step;
                if (start.offset != edge.offset)
                    ++joints;
                edge = VXCharacterEdgeMake(reached, next.leadingEdge);
            }
            // Off the line there is no character crossed within it.
            bool out = false;
            helper_->moveCharacterEdgeInDirectionGranularityDidStepOut(edge, direction, VXMoveByCharacter, &out);
            EXPECT_FALSE(helper_->characterStepStart(nullptr)) << "line " << l;
        }
    }
    EXPECT_GT(joints, 8);
}

TEST_F(ArrowMovementTest, UpAndDownKeepTheHorizontalPlaceAcrossLinesOfEitherDirection)
{
    const std::vector<LaidLine> laid = lines();
    ASSERT_GE(laid.size(), 4u);
    for (size_t l = 0; l + 2 < laid.size(); ++l) {
        const LaidLine& line = laid[l];
        const LaidLine& below = laid[l + 1];
        for (uint64_t i = 0; i < line.rects->count(); i += 3) {
            const VXCharacterSide side = line.rects->rectAtIndex(i).left;
            bool out = false;
            const VXTextLocationEdge down = helper_->moveCharacterEdgeDownDidStepOut(side.edge, &out);
            EXPECT_FALSE(out);
            const VXCharacterEdge landed = VXCharacterEdgeMake(VXTextLocationGetFineOffset(down.location), down.leadingEdge);
            // The landing place is the caret place of the next line nearest to x.
            double best = 1e9;
            for (uint64_t j = 0; j < below.rects->count(); ++j)
                for (const VXCharacterSide& s : {below.rects->rectAtIndex(j).left, below.rects->rectAtIndex(j).right})
                    best = std::min(best, std::fabs(s.x - side.x));
            EXPECT_NEAR(std::fabs(below.rects->positionForEdge(landed) - side.x), best, 1e-6) << "line " << l;
            const VXTextLocationEdge up = helper_->moveCharacterEdgeUpDidStepOut(landed, &out);
            const VXCharacterEdge back = VXCharacterEdgeMake(VXTextLocationGetFineOffset(up.location), up.leadingEdge);
            EXPECT_NEAR(line.rects->positionForEdge(back), line.rects->positionForEdge(side.edge),
                        std::fabs(below.rects->positionForEdge(landed) - side.x) * 2 + 12)
                << "line " << l;
        }
    }
    bool out = false;
    helper_->moveCharacterEdgeUpDidStepOut(VXCharacterEdgeMake(3, true), &out);
    EXPECT_TRUE(out) << "up from the first line steps out";
}

// Home and End: the logical start and end of every line, also where a run
// of the other direction stands at the line's edge (the outer rectangles
// are then another letter's).
TEST_F(ArrowMovementTest, HomeAndEndGoToEachLinesLogicalEndsWhateverRunStandsAtItsEdges)
{
    int linesWithAnotherRunAtTheStart = 0;
    for (const LaidLine& line : lines()) {
        const VXCharacterEdge middle = VXCharacterEdgeMake((line.start + line.end) / 2, true);
        const VXTextLocationEdge home =
            helper_->moveCharacterEdgeInDirectionGranularityDidStepOut(middle, VXMoveLeft, VXMoveToLineEdge, nullptr);
        const VXTextLocationEdge end =
            helper_->moveCharacterEdgeInDirectionGranularityDidStepOut(middle, VXMoveRight, VXMoveToLineEdge, nullptr);
        EXPECT_EQ(VXTextLocationGetFineOffset(home.location), line.start) << "line at " << line.start;
        EXPECT_TRUE(home.leadingEdge);
        EXPECT_EQ(VXTextLocationGetFineOffset(end.location), line.end) << "line at " << line.start;
        EXPECT_FALSE(end.leadingEdge);
        const VXCharacterRect& outer = line.rects->rectAtIndex(line.rtl ? line.rects->count() - 1 : 0);
        if ((line.rtl ? outer.right.edge : outer.left.edge).offset != line.start)
            ++linesWithAnotherRunAtTheStart;
    }
    EXPECT_GT(linesWithAnotherRunAtTheStart, 0);
}

TEST_F(ArrowMovementTest, ParagraphsLineEdgesAndThePartsEndsGoInLogicalOrder)
{
    const QString text = text_->string();
    const uint64_t firstBreak = uint64_t(text.indexOf(QChar(u'\r')));
    const uint64_t secondBreak = uint64_t(text.indexOf(QChar(u'\r'), qsizetype(firstBreak + 1)));
    bool out = false;
    VXCharacterEdge e = helper_->moveCharacterEdgeOneParagraphDownDidStepOut(VXCharacterEdgeMake(5, true), &out);
    EXPECT_EQ(e.offset, firstBreak);
    e = helper_->moveCharacterEdgeOneParagraphDownDidStepOut(e, &out);
    EXPECT_EQ(e.offset, secondBreak);
    e = helper_->moveCharacterEdgeOneParagraphUpDidStepOut(VXCharacterEdgeMake(secondBreak - 3, true), &out);
    EXPECT_EQ(e.offset, firstBreak + 1);
    e = helper_->moveCharacterEdgeOneParagraphUpDidStepOut(e, &out);
    EXPECT_EQ(e.offset, 0u);
    EXPECT_FALSE(out);
    helper_->moveCharacterEdgeOneParagraphUpDidStepOut(e, &out);
    EXPECT_TRUE(out);

    const VXTextLocationEdge start =
        helper_->moveCharacterEdgeInDirectionGranularityDidStepOut(VXCharacterEdgeMake(40, true), VXMoveUp, VXMoveToTextPartEdge, &out);
    EXPECT_EQ(VXTextLocationGetFineOffset(start.location), 0u);
    const VXTextLocationEdge end = helper_->moveCharacterEdgeInDirectionGranularityDidStepOut(
        VXCharacterEdgeMake(40, true), VXMoveDown, VXMoveToTextPartEdge, nullptr);
    EXPECT_EQ(VXTextLocationGetFineOffset(end.location), text_->length() - 1);

    // A word right from a line's left edge lands on the right side of a word.
    const std::vector<LaidLine> laid = lines();
    ASSERT_FALSE(laid.empty());
    const VXCharacterEdge left = helper_->moveCharacterEdgeToLineEdgeLeft(VXCharacterEdgeMake(laid[0].start, true));
    const VXTextLocationEdge word = helper_->moveCharacterEdgeInDirectionGranularityDidStepOut(left, VXMoveRight, VXMoveByWord, &out);
    pf::Ref<VXCharacterRectsArray> words = helper_->getLineWordCharacterRectsAtOffset(laid[0].start);
    ASSERT_GT(words->count(), 0u);
    EXPECT_TRUE(VXCharacterEdgesEqual(VXCharacterEdgeMake(VXTextLocationGetFineOffset(word.location), word.leadingEdge),
                                      words->rectAtIndex(0).right.edge));
}

} // namespace
