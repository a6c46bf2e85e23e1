/*
 * Builds single glyph runs with hand-picked advances and checks what they report and draw: edge
 * positions, hit tests, selection rectangles, descent, and the glyphs and settings that reach the
 * glypher. Advances and character counts go in through a strike, and a recording glypher or a
 * small subclass of it keeps what the strike passes on when it draws. Looks travel in
 * reference-counted parameter records: a test allocates one, hands it to the strike and can
 * release its own reference straight after. Drawing needs a working context and a run with a
 * colour, so tests that look at drawing set a fill or a stroke first.
 */
#include "strikes/tests/StrikeTestSupport.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "foundation/testing/LogCapture.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/fonts/VXFont.h"

#include "pf/NotificationCenter.h"
#include "pf/UserDefaults.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

// Gives the x of the leading edge at a character offset. The offset counts in the strike's logical
// range, not from its first glyph, and the result includes where the strike was translated to.
double edgeX(const VXCGStrike& strike, uint64_t offset)
{
    return strike.getCharacterEdgePosition(VXCharacterEdgeMake(offset, true)).x;
}

// One glyph of 30 stands for three characters, so the carets fall every 10. At level 1 the same
// offsets count from the right: offset 1 is at 10 left to right and at 20 right to left.
TEST(GlyphRunStrike, LigatureSharesItsAdvanceAmongItsCharacters)
{
    auto glypher = pf::make<RecordingGlypher>();
    auto ltr = makeStrike({baseGlyph(30, 3)}, glypher, pf::makeRange(0, 3));
    auto rtl = makeStrike({baseGlyph(30, 3)}, glypher, pf::makeRange(0, 3), 1);
    EXPECT_EQ(ltr->advance().width, 30);
    for (uint64_t k = 0; k <= 3; ++k) {
        EXPECT_DOUBLE_EQ(edgeX(*ltr, k), 10.0 * k);
        EXPECT_DOUBLE_EQ(edgeX(*rtl, k), 30 - 10.0 * k);
    }
    // Offsets outside the strike are held at its ends.
    ltr->translateTo(100, 7);
    // Offset 9 lies past the range 0 to 3 and is treated as 3, so x is 100 + 30 and y is the
    // translated 7.
    EXPECT_EQ(ltr->getCharacterEdgePosition(VXCharacterEdgeMake(9, true)), (pf::Point{130, 7}));
}

// "a", an "fi" ligature, "b" with an attached mark, a character shown by a
// group of two partial glyphs and an inserted hyphen: widths 10, 20, 12, 8+6, 5.
std::vector<VXStrikeGlyph> mixedRun()
{
    // Though made with a count of 2, this glyph and the next stand for a single character in the
    // edges expected below, with 8 + 6 = 14 as their joint width.
    VXStrikeGlyph partial1 = baseGlyph(8, 2);
    partial1.isPartial = 1;
    VXStrikeGlyph partial2 = baseGlyph(6, 0);
    // The character counts have to fill a range of six: 1 for "a", 2 for the ligature, 2 for "b"
    // with its mark and 1 for the partial group. The hyphen has a count of 0, so it takes up width
    // without adding an offset.
    return {baseGlyph(10), baseGlyph(20, 2), baseGlyph(12), markGlyph(3), partial1, partial2, baseGlyph(5, 0)};
}

TEST(GlyphRunStrike, EdgePositionsWalkClustersMarksPartialGroupsAndTheHyphen)
{
    auto strike = makeStrike(mixedRun(), pf::make<RecordingGlypher>(), pf::makeRange(4, 6));
    // The mark's 3 is missing from the sum: a mark does not widen the run.
    EXPECT_EQ(strike->advance().width, 10 + 20 + 12 + 8 + 6 + 5);
    // a | f i | b+mark (12 over 2 characters) | partial group (14 for one) | hyphen at the end.
    const double expected[] = {0, 10, 20, 30, 36, 42, 61};
    // Offsets start at 4, the start of the range. The partial group ends at 42 + 14 = 56, yet the
    // last edge is 61, because the hyphen's 5 lies before the end of the run.
    for (uint64_t k = 0; k <= 6; ++k)
        EXPECT_DOUBLE_EQ(edgeX(*strike, 4 + k), expected[k]) << k;
}

// A point is given to the nearer edge of the cluster it falls in, as a leading edge in the first
// half and as a trailing edge from the middle on.
TEST(GlyphRunStrike, HitTestsGiveClusterEdges)
{
    auto strike = makeStrike(mixedRun(), pf::make<RecordingGlypher>(), pf::makeRange(4, 6));
    strike->translateTo(50, 0);
    struct Case {
        double x;
        uint64_t offset;
        bool leading;
    };
    // The ligature spans 60 to 80, so 69 gives offset 5 leading and 70.5 gives offset 7 trailing,
    // while 6, inside it, is not returned. "a" has its middle at 55, and exactly 55 already counts
    // as the far half. Points outside the run, 49 and 500, get its first and last edges.
    for (const Case& c : {Case{49, 4, true}, Case{50, 4, true}, Case{54.9, 4, true}, Case{55, 5, false},
                          Case{61, 5, true}, Case{69, 5, true}, Case{70.5, 7, false}, Case{79, 7, false},
                          Case{85, 7, true}, Case{93, 9, true}, Case{100, 10, false}, Case{111, 10, false},
                          Case{500, 10, false}}) {
        const VXCharacterEdge edge = strike->hitTestStrike({c.x, 3}, true);
        EXPECT_EQ(edge.offset, c.offset) << c.x;
        EXPECT_EQ(edge.leadingEdge, c.leading) << c.x;
    }
}

TEST(GlyphRunStrike, OffsetToPositionToOffsetRoundTrips)
{
    for (int16_t level : {0, 1}) {
        auto strike = makeStrike(mixedRun(), pf::make<RecordingGlypher>(), pf::makeRange(4, 6), level);
        strike->translateTo(20, 0);
        // An edge belongs to the clusters on both sides of it. The small step moves the point into
        // the one that starts at the offset, which lies to the right at level 0 and to the left at
        // level 1.
        const double inward = level ? -0.01 : 0.01;
        // The end offset, 10, is left out: no cluster starts there, so a hit could only give it
        // back as a trailing edge.
        for (uint64_t offset = 4; offset < 10; ++offset) {
            const pf::Point at = strike->getCharacterEdgePosition(VXCharacterEdgeMake(offset, true));
            const VXCharacterEdge hit = strike->hitTestStrike({at.x + inward, 0}, true);
            if (offset == 6 || offset == 8) {
                // Inside the ligature (6) and inside b+mark (8) the caret sits
                // half-way across the cluster, which a click gives back as the
                // cluster's far edge.
                EXPECT_EQ(hit.offset, offset + 1) << offset;
                EXPECT_FALSE(hit.leadingEdge);
            } else {
                EXPECT_EQ(hit.offset, offset) << offset << " level " << level;
                EXPECT_TRUE(hit.leadingEdge);
            }
        }
    }
}

TEST(GlyphRunStrike, ClusterCutByALineBreak)
{
    // The last two of a three-character cluster whose base (advance 30) lies in
    // the strike before; then one glyph of 10.
    auto strike = makeStrike({markGlyph(2), baseGlyph(10)}, pf::make<RecordingGlypher>(), pf::makeRange(0, 3), 0,
                             nullptr, {10, 3, 0, 2, 1, 5}, {30, 3, 1, 0});
    // The base's 30 is shared by three characters, 10 each, and the cluster ends where this strike
    // begins. One character belongs to the strike before, so the two here start at -20 and -10,
    // left of the strike's origin.
    EXPECT_DOUBLE_EQ(edgeX(*strike, 0), -20);
    EXPECT_DOUBLE_EQ(edgeX(*strike, 1), -10);
    EXPECT_DOUBLE_EQ(edgeX(*strike, 2), 0);
    EXPECT_DOUBLE_EQ(edgeX(*strike, 3), 10);
    // A last cluster that goes on in the next strike counts the characters it is given.
    auto cut = makeStrike({baseGlyph(10), baseGlyph(20, 1)}, pf::make<RecordingGlypher>(), pf::makeRange(0, 3), 0,
                          nullptr, {10, 3, 0, 2, 1, 5}, {0, 0, 0, 2});
    // The second glyph claims one character, but the cut cluster is given 2, so its 20 is halved
    // and offset 2 lies at 10 + 10 = 20.
    EXPECT_DOUBLE_EQ(edgeX(*cut, 2), 20);
}

TEST(GlyphRunStrike, SelectionRegions)
{
    auto glypher = pf::make<RecordingGlypher>();
    // Level 1 lays the characters out from the right: in a width of 40, character 0 takes 30 to
    // 40, the ligature 10 to 30 and the last character 0 to 10.
    auto strike = makeStrike({baseGlyph(10), baseGlyph(20, 2), baseGlyph(10)}, glypher, pf::makeRange(0, 4), 1);
    strike->translateTo(100, 50);
    auto region = strike->getSelectionRegion(pf::makeRange(1, 1), false, false);
    ASSERT_TRUE(region);
    ASSERT_EQ(region->size(), 1u);
    // Character 1 is the first half of the ligature, so it covers 20 to 30 in the strike and 120
    // to 130 after the translation.
    EXPECT_EQ((*region)[0], (pf::Rect{{120, 50}, {10, 10}}));
    // With the last flag set the rectangle keeps its full width but has no height.
    EXPECT_EQ((*strike->getSelectionRegion(pf::makeRange(0, 4), false, true))[0], (pf::Rect{{100, 50}, {40, 0}}));
    // An empty range still gives a rectangle, a caret of no width. Offset 4 is the logical end,
    // which right to left is the left edge at 100.
    EXPECT_EQ((*strike->getSelectionRegion(pf::makeRange(4, 0), false, false))[0], (pf::Rect{{100, 50}, {0, 10}}));
    // With the second argument true an empty range gives no region at all, so callers must test
    // the result before they read it. The same holds for a range beyond the strike and for an
    // empty strike.
    EXPECT_FALSE(strike->getSelectionRegion(pf::makeRange(4, 0), true, false));
    EXPECT_FALSE(strike->getSelectionRegion(pf::makeRange(5, 2), true, false));
    auto empty = makeStrike({}, glypher, pf::makeRange(4, 0));
    EXPECT_FALSE(empty->getSelectionRegion(pf::makeRange(4, 0), true, false));

    glypher->flags = VXGlypherFlagVerticalPosition;
    glypher->vertical = 4;
    auto object = makeStrike({baseGlyph(10)}, glypher, pf::makeRange(0, 1));
    // The glypher's vertical position of 4 becomes the bottom of the rectangle. The top stays at
    // 10, which leaves a height of 6.
    EXPECT_EQ((*object->getSelectionRegion(pf::makeRange(0, 1), true, false))[0], (pf::Rect{{0, 4}, {10, 6}}));
}

TEST(GlyphRunStrike, GlypherThatHitTestsItself)
{
    auto glypher = pf::make<RecordingGlypher>();
    glypher->flags = VXGlypherFlagHitTestsItself;
    // The glyph has no width, so the answer has to come from the glypher and not from the
    // advances.
    auto strike = makeStrike({baseGlyph(0)}, glypher, pf::makeRange(7, 1));
    glypher->hit = true;
    EXPECT_EQ(strike->hitTestStrike({0, 0}, false).offset, 7u);
    glypher->hit = false;
    // A miss is reported as an offset with all bits set, not held at the nearest end as for an
    // ordinary run. Callers have to check for it before they use the offset.
    EXPECT_EQ(strike->hitTestStrike({0, 0}, false).offset, ~uint64_t(0));
}

TEST(GlyphRunStrike, DrawnDescentMakesRoomForUnderlines)
{
    VXGlyphRunAttributes run{};
    run.lineType = 0x11;   // double underline
    VXCGStrikeParameters* record = VXCGSP_AllocWithGlyphRunAttributes(run);
    auto strike = makeStrike({baseGlyph(10)}, pf::make<RecordingGlypher>(), pf::makeRange(0, 1), 0, record,
                             {10, 3, 0, 2.5, 1, 5});
    // The strike holds a reference of its own, so the test gives up the one it got from the
    // allocation. The retain count of 1 further down shows that the strike is then the only
    // holder.
    VXCGSP_Release(record);
    double descent = 0;
    // Starting from -1 shows that the call really writes the zeros checked below.
    double shift = -1;
    int32_t flags = -1;
    strike->fontMetrics(&shift, &flags, &descent);
    // The double underline starts 2.5 below the baseline and needs three thicknesses of 1, so it
    // reaches 5.5 and replaces the font's own descent of 3.
    EXPECT_DOUBLE_EQ(descent, 2.5 + 3 * 1);
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(VXCGSP_RetainCount(strike->normalStrikeParameters()), 1u);

    run.lineType = 1;
    run.lineStrokeType = 1;
    run.lineStrokeWeight = -400;   // four times the font's underline thickness
    record = VXCGSP_AllocWithGlyphRunAttributes(run);
    auto thick = makeStrike({baseGlyph(10)}, pf::make<RecordingGlypher>(), pf::makeRange(0, 1), 0, record,
                            {10, 3, 0, 2.5, 1, 5});
    VXCGSP_Release(record);
    // Outputs that are not wanted may be null. The thick line reaches 2.5 + 4 × 1 = 6.5.
    thick->fontMetrics(nullptr, nullptr, &descent);
    EXPECT_DOUBLE_EQ(descent, 6.5);
}

// A glypher that reads the line width the strike set for a stroked glyph run.
struct StrokeProbe : RecordingGlypher {
    double lineWidth = 0;
    void drawGlyphs(const VXGlyphDrawing& drawing) override
    {
        pf::GraphicsContext* context = drawing.context;
        // The line width is state of the cairo context, so it is read during the call, while the
        // strike's settings are in force.
        lineWidth = cairo_get_line_width(context->cairoContext());
    }
};

TEST(GlyphRunStrike, RelativeStrokeWeightScalesWithTheFontSize)
{
    VXGlyphRunAttributes run{};
    run.strokeType = 1;
    run.strokeWeight = -100;
    VXCGStrikeParameters* record = VXCGSP_AllocWithGlyphRunAttributes(run);
    auto probe = pf::make<StrokeProbe>();
    auto strike = VXCGStrike::make(
        VXCGStrikeRun{.glyphs = std::vector<VXStrikeGlyph>{baseGlyph(10)},
                      .glypher = probe,
                      .fontSize = 72.0,
                      .logicalRange = pf::makeRange(0, 1),
                      .strikeParameters = record});
    VXCGSP_Release(record);
    auto image = pf::GraphicsContext::createImage(10, 10);
    strike->drawStrike(image.get(), {}, VXRenderOptionStrikeMarkup, nullptr);
    EXPECT_DOUBLE_EQ(probe->lineWidth, 1.0);
}

// A glypher that keeps the glyphs it was handed to draw.
struct GlyphCopier : RecordingGlypher {
    // Holds copies, so the comparison after drawing does not depend on how long the array handed
    // to the glypher lives.
    std::vector<VXStrikeGlyph> drawn;
    void drawGlyphs(const VXGlyphDrawing& drawing) override { drawn.assign(drawing.glyphs, drawing.glyphs + drawing.count); }
};

TEST(GlyphRunStrike, GlyphersAreHandedTheGlyphsAsGivenOffsetsAndTrackingIncluded)
{
    VXGlyphRunAttributes attributes{};
    // Without a fill the glypher would not be called, and there would be nothing to compare.
    attributes.fillType = 1;
    attributes.fillColor = VXFColorBlack();
    VXCGStrikeParameters* record = VXCGSP_AllocWithGlyphRunAttributes(attributes);
    // Compares the doubles by their bits. With == a NaN would differ from itself and -0 would pass
    // for 0, so the test would fail on the one and miss a change in the other.
    const auto sameGlyphs = [](const std::vector<VXStrikeGlyph>& a, const std::vector<VXStrikeGlyph>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].glyphID != b[i].glyphID || a[i].isPartial != b[i].isPartial ||
                a[i].characterCount != b[i].characterCount || a[i].insideCluster != b[i].insideCluster ||
                std::bit_cast<uint64_t>(a[i].x) != std::bit_cast<uint64_t>(b[i].x) ||
                std::bit_cast<uint64_t>(a[i].y) != std::bit_cast<uint64_t>(b[i].y) ||
                std::bit_cast<uint64_t>(a[i].trackingExtra) != std::bit_cast<uint64_t>(b[i].trackingExtra))
                return false;
        return true;
    };
    VXStrikeGlyph raised = markGlyph(-2.5);
    raised.glyphID = 41;
    raised.y = 3.25;
    VXStrikeGlyph tracked = baseGlyph(7.125, 2);
    tracked.glyphID = 42;
    tracked.trackingExtra = 0.75;
    VXStrikeGlyph negativeZero = baseGlyph(4);
    negativeZero.y = -0.0;
    VXStrikeGlyph manyCharacters = baseGlyph(8, 0x4000);   // beyond the short form's count
    VXStrikeGlyph deepInCluster = markGlyph(1.5);
    deepInCluster.insideCluster = 2;
    const std::vector<std::vector<VXStrikeGlyph>> runs = {
        {baseGlyph(10), baseGlyph(6.5)},             // flat: no offsets kept
        {baseGlyph(10), raised, tracked},            // a raised mark and a tracked glyph
        {negativeZero},                              // a -0 kept as it came
        {baseGlyph(3.38), baseGlyph(-0.0)},          // advances a float does not hold, a -0 advance
        {baseGlyph(2), baseGlyph(std::nan("7"))},    // a NaN advance
        {manyCharacters, deepInCluster},
    };
    auto image = pf::GraphicsContext::createImage(10, 10);
    for (const std::vector<VXStrikeGlyph>& glyphs : runs) {
        auto copier = pf::make<GlyphCopier>();
        // The range of 4 is not matched to the glyphs' character counts; only the glyphs
        // themselves are compared here.
        auto strike = makeStrike(glyphs, copier, pf::makeRange(0, 4), 0, record);
        // The glyphs are checked twice, as the strike gives them back and as the glypher receives
        // them, since the two could be rebuilt differently.
        EXPECT_TRUE(sameGlyphs(strike->glyphs(), glyphs));
        strike->drawStrike(image.get(), {}, VXRenderOptionStrikeMarkup, nullptr);
        EXPECT_TRUE(sameGlyphs(copier->drawn, glyphs));
    }
    // A font's runs: advances are font units at the size (Noto Sans has
    // 1,000 units an em, so 13 points make advances no float holds), or
    // anything else where justification stretched a space.
    const pf::Ref<VXFont> font = VXFont::initWithPostscriptName(QStringLiteral("NotoSans-Regular"));
    ASSERT_TRUE(font);
    // The scale below is only right for this many units: 260 units at 13 points make 260 × 0.013 =
    // 3.38.
    ASSERT_EQ(font->getUnitsPerEM(), 1000);
    const double scale = 13.0 / 1000;
    const std::vector<std::vector<VXStrikeGlyph>> fontRuns = {
        {baseGlyph(260 * scale), baseGlyph(-35 * scale), baseGlyph(572 * scale)},
        {baseGlyph(260 * scale), baseGlyph(3.3811)},
        {baseGlyph(2.5), baseGlyph(0.0)},
    };
    for (const std::vector<VXStrikeGlyph>& glyphs : fontRuns) {
        auto strike = VXCGStrike::make(VXCGStrikeRun{.glyphs = glyphs,
                                                     .glypher = font,
                                                     .fontMetrics = {10, 3, 0, 2, 1, 5},
                                                     .fontSize = 13,
                                                     .logicalRange = pf::makeRange(0, glyphs.size()),
                                                     .strikeParameters = record});
        EXPECT_TRUE(sameGlyphs(strike->glyphs(), glyphs));
        // Adds up in glyph order, because rounding depends on the order and the total is compared
        // bit for bit. Summing x is enough as these runs hold no marks, whose x does not count
        // towards the width.
        double width = 0;
        for (const VXStrikeGlyph& glyph : glyphs)
            width += glyph.x;
        EXPECT_EQ(std::bit_cast<uint64_t>(strike->advance().width), std::bit_cast<uint64_t>(width));
    }
    VXCGSP_Release(record);
}

// Runs alike share one copy of how they look, their parameters compared by
// value: each line makes records of its own.
TEST(GlyphRunStrike, RunsWithEqualParametersShareThemAndOutliveEachOther)
{
    VXGlyphRunAttributes red{};
    red.fillType = 1;
    red.fillColor = VXFColorMakeSRGB8Bit(255, 0, 0, 255);
    VXGlyphRunAttributes blue = red;
    blue.fillColor = VXFColorMakeSRGB8Bit(0, 0, 255, 255);
    VXCGStrikeParameters* firstRed = VXCGSP_AllocWithGlyphRunAttributes(red);
    // A second record with the same values, so that sharing can only come from comparing contents
    // and not from passing the same pointer.
    VXCGStrikeParameters* secondRed = VXCGSP_AllocWithGlyphRunAttributes(red);
    VXCGStrikeParameters* onlyBlue = VXCGSP_AllocWithGlyphRunAttributes(blue);
    auto glypher = pf::make<RecordingGlypher>();
    auto first = makeStrike({baseGlyph(10)}, glypher, pf::makeRange(0, 1), 0, firstRed);
    auto second = makeStrike({baseGlyph(10)}, glypher, pf::makeRange(1, 1), 0, secondRed);
    auto other = makeStrike({baseGlyph(10)}, glypher, pf::makeRange(2, 1), 0, onlyBlue);
    // Takes the red values at another level. The level belongs to the run and not to the shared
    // look, so second must still report 0.
    auto otherLevel = makeStrike({baseGlyph(10)}, glypher, pf::makeRange(3, 1), 1, secondRed);
    VXCGSP_Release(firstRed);
    VXCGSP_Release(secondRed);
    VXCGSP_Release(onlyBlue);
    // Compares pointers: equal values have to end up as one record, and a different fill has to
    // keep its own.
    EXPECT_EQ(first->normalStrikeParameters(), second->normalStrikeParameters());
    EXPECT_NE(first->normalStrikeParameters(), other->normalStrikeParameters());
    EXPECT_EQ(otherLevel->dirLevel(), 1);
    EXPECT_EQ(second->dirLevel(), 0);
    // The run that made the shared copy goes first; the other still draws in red.
    first = nullptr;
    auto image = pf::GraphicsContext::createImage(10, 10);
    // Drawing in dark appearance must leave the normal record as it was, so the fill colours are
    // compared after it.
    second->drawStrike(image.get(), {}, VXRenderOptionStrikeMarkup | VXRenderOptionDarkAppearance, nullptr);
    ASSERT_TRUE(VXCGSP_GetFillColor(second->normalStrikeParameters()));
    EXPECT_TRUE(VXFColorsEqual(*VXCGSP_GetFillColor(second->normalStrikeParameters()), red.fillColor));
    EXPECT_TRUE(VXFColorsEqual(*VXCGSP_GetFillColor(other->normalStrikeParameters()), blue.fillColor));
    ASSERT_NE(second->darkStrikeParameters(), nullptr);
    // This run has the same red but was not drawn dark, so it has no dark record: that record
    // appears with a dark draw and does not pass to a run of another level.
    EXPECT_EQ(otherLevel->darkStrikeParameters(), nullptr);
}

TEST(GlyphRunStrike, RunWithoutColoursDrawsNoGlyphs)
{
    VXGlyphRunAttributes run{};
    // Being a hyperlink is not a colour in itself: with neither fill nor stroke, the glypher is
    // not called.
    run.isHyperlink = 1;
    auto glypher = pf::make<RecordingGlypher>();
    auto strike = makeStrike({baseGlyph(10)}, glypher, pf::makeRange(0, 1), 0, VXCGSP_AllocWithGlyphRunAttributes(run));
    auto image = pf::GraphicsContext::createImage(10, 10);
    strike->drawStrike(image.get(), {}, VXRenderOptionStrikeMarkup, nullptr);
    EXPECT_EQ(glypher->drawCalls, 0);

    run.fillType = 1;
    run.fillColor = VXFColorBlack();
    VXCGStrikeParameters* record = VXCGSP_AllocWithGlyphRunAttributes(run);
    auto coloured = makeStrike({baseGlyph(10)}, glypher, pf::makeRange(0, 1), 1, record);
    VXCGSP_Release(record);
    coloured->translateTo(3, 4);
    coloured->drawStrike(image.get(), {}, VXRenderOptionStrikeMarkup | VXRenderOptionDarkAppearance, nullptr);
    // The glypher is the one used above, so a count of 1 also shows that the first run added
    // nothing.
    EXPECT_EQ(glypher->drawCalls, 1);
    // The strike's position reaches the glypher as the drawing point, and level 1 reaches it as
    // right to left.
    EXPECT_EQ(glypher->lastPoint, (pf::Point{3, 4}));
    EXPECT_TRUE(glypher->lastRTL);
    ASSERT_NE(coloured->darkStrikeParameters(), nullptr);
    EXPECT_NE(coloured->darkStrikeParameters(), coloured->normalStrikeParameters());
}

TEST(GlyphRunStrike, BadInputIsLoggedAndDrawsNothing)
{
    // Has to exist before the first bad call, since the lines are checked by their position from
    // the start.
    LogCapture log;
    auto glypher = pf::make<RecordingGlypher>();
    VXGlyphRunAttributes run{};
    // With a fill type set, the missing glyphs below are put down to the context and not to a run
    // without colours.
    run.fillType = 1;
    VXCGStrikeParameters* record = VXCGSP_AllocWithGlyphRunAttributes(run);
    auto strike = makeStrike({baseGlyph(10)}, glypher, pf::makeRange(0, 1), 0, record);
    VXCGSP_Release(record);

    strike->drawStrike(nullptr, {}, VXRenderOptionStrikeMarkup, nullptr);
    auto failed = pf::GraphicsContext::createImage(10, 10);
    cairo_restore(failed->cairoContext());   // an unbalanced restore puts the context in error
    ASSERT_FALSE(failed->ok());
    strike->drawStrike(failed.get(), {}, VXRenderOptionStrikeMarkup, nullptr);
    // Drawing the background checks the context too and logs a line of its own, the third of the
    // four.
    strike->drawStrikeBackground(failed.get(), {}, VXRenderOptionStrikeMarkup, nullptr);
    EXPECT_EQ(glypher->drawCalls, 0);

    auto zeroSize = VXCGStrike::make(
        VXCGStrikeRun{.glyphs = std::vector<VXStrikeGlyph>{baseGlyph(0)},
                      .glypher = glypher,
                      .fontSize = -3.0,
                      .logicalRange = pf::makeRange(0, 1)});
    // A negative size is logged and held at 0; the strike is still made.
    EXPECT_EQ(zeroSize->fontSize(), 0);
    auto empty = makeStrike({}, glypher, pf::makeRange(3, 0));
    EXPECT_EQ(empty->advance().width, 0);
    // An empty strike has a single offset, the start of its range, and gives it for points on
    // either side. None of these calls logs anything.
    EXPECT_EQ(empty->hitTestStrike({5, 0}, true).offset, 3u);
    EXPECT_EQ(empty->hitTestStrike({-5, 0}, true).offset, 3u);
    EXPECT_EQ(edgeX(*empty, 3), 0);

    const QStringList lines = log.lines();
    // One line each for the null context, the failed draw, the failed background and the font
    // size, in the order of the calls.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "(E) VXCGStrike: drawing without a context");
    EXPECT_EQ(lines[1], "(E) VXCGStrike: the drawing context has failed; the run is not drawn");
    EXPECT_TRUE(lines[3].startsWith("(E) VXCGStrike: bad font size")) << lines[3].toStdString();
}

TEST(GlyphRunStrike, SubstituteFontSettingIsRememberedAndAnnounced)
{
    pftest::SandboxedHome home;
    int announced = 0;
    const auto token = pf::NotificationCenter::defaultCenter().addObserver(
        "VXDideradaSettingsChanged", nullptr, [&](const pf::Notification&) { ++announced; });
    // The test works from whatever the setting is now, so it holds for either starting value.
    const bool before = VXCGStrike::dideRadaOn();
    VXCGStrike::setDideRadaOn(before);
    // Setting the value it already has announces nothing; only a change does.
    EXPECT_EQ(announced, 0);
    VXCGStrike::setDideRadaOn(!before);
    // The count is read right after the call, so observers have to be told before the setter
    // returns.
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(pf::UserDefaults::standard()->boolForKey("VXDideRadaOn"), !before);
    VXCGStrike::setDideRadaOn(before);
    // The observer refers to a local counter, so it must be removed before the test ends, or a
    // later announcement would write to a variable that is gone.
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace
