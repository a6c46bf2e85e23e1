/*
 * Checks how three kinds of inline strikes place, paint and link themselves: a stack of lines, a
 * table formula's glyph segment and a live locator's glyph segment. The stack is fed strikes of
 * made-up sizes, so its arithmetic can be followed without fonts. The two segments are built from
 * synthetic glyphs of advance 10 and judged by their output: pixels read back from an image, or
 * the JSON that the qpdf program prints for a finished PDF. The link test therefore needs qpdf on
 * the path. Delegates with settable option words switch the painting or the linking.
 */
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "strikes/inline/VXLiveLocatorStrikeContainer.h"
#include "strikes/inline/VXTableFormulaStrikeContainer.h"
#include "strikes/tests/StrikeTestSupport.h"
#include "strikes/tests/SurfacePixels.h"

#include "foundation/testing/LogCapture.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace inline_strike_tests {

using namespace surface_pixels;

// A line-like strike of a fixed size whose hit test answers a fixed offset
// and records the point it was given.
class FixedStrike : public VXStrike {
public:
    // A rectangle left out is empty, which makes refreshingBounds fall back to the bounds. One
    // that is given is answered as it stands, without the strike's origin added.
    FixedStrike(pf::Range range, pf::Size size, pf::Rect refresh = {}) : VXStrike(range), refresh_(refresh)
    {
        mutableBounds().size = size;
    }
    VXCharacterEdge hitTestStrike(pf::Point point, bool) const override
    {
        lastPoint = point;
        // The answer starts from the strike's own offset, so it tells which strike was hit: 11 for
        // one that starts at 10.
        return VXCharacterEdgeMake(logicalOffset() + 1, true);
    }
    pf::Rect refreshingBounds() const override { return refresh_.size.width > 0 ? refresh_ : bounds(); }
    // Written by the const hit test, hence mutable; (-1, -1) stands until a point is recorded.
    mutable pf::Point lastPoint{-1, -1};

private:
    pf::Rect refresh_;
};

TEST(VerticalStrikeCluster, StacksItsLinesFromTheTopAndHitTestsThem)
{
    auto first = pf::make<FixedStrike>(pf::Range{0, 5}, pf::Size{40, 10}, pf::Rect{{0, -2}, {40, 20}});
    auto middle = pf::make<FixedStrike>(pf::Range{5, 5}, pf::Size{60, 12});
    auto last = pf::make<FixedStrike>(pf::Range{10, 4}, pf::Size{30, 14}, pf::Rect{{0, -6}, {30, 20}});
    // The children's ranges count from the cluster's start and add up to its length: 5 + 5 + 4 =
    // 14.
    auto cluster = VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange({first, middle, last}, {100, 14});
    // The width is that of the widest line and the height is 10 + 12 + 14. Both are checked before
    // layout, so they must not depend on it.
    EXPECT_EQ(cluster->advance().width, 60);
    EXPECT_EQ(cluster->advance().height, 36);
    cluster->layout();
    // With y growing upwards the last line lies at the bottom, the middle one on top of its 14 and
    // the first at 14 + 12 = 26.
    EXPECT_EQ(last->origin().y, 0);
    EXPECT_EQ(middle->origin().y, 14);
    EXPECT_EQ(first->origin().y, 26);
    EXPECT_EQ(first->origin().x, 0);

    cluster->translateTo(200, 300);
    struct Case {
        double y;
        uint64_t offset;
        bool leading;
    };
    // The moved cluster spans y 300 to 336. A point at 320 is 20 above its bottom, within the
    // middle band of 14 to 26; that line answers 5 + 1 = 6 and the cluster's offset makes it 106.
    const Case cases[] = {
        {299, 114, false},   // below the last line: the end, trailing
        {336, 100, true},    // at the top: the start, leading
        {400, 100, true},
        {300, 111, true},    // the last line's band: its answer, moved by the cluster's offset
        {320, 106, true},    // the middle line's band
        {335.5, 101, true},  // the first line's band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const VXCharacterEdge edge = cluster->hitTestStrike({210, c.y}, true);
        EXPECT_EQ(edge.offset, c.offset);
        EXPECT_EQ(edge.leadingEdge, c.leading);
    }
    // From the case at y 320: 210 - 200 and 320 - 300. The middle line's own origin of 14 is not
    // taken off.
    EXPECT_EQ(middle->lastPoint.x, 10);   // the child gets the cluster's local point
    EXPECT_EQ(middle->lastPoint.y, 20);

    // Only the first and last lines can reach beyond the stack.
    const pf::Rect refresh = cluster->refreshingBounds();
    // The last line's rectangle starts at -6, giving 300 - 6 = 294. The first line's reaches from
    // -2 to 18 as given, so the top stays at 300 + 36.
    EXPECT_EQ(refresh.origin.y, 294);
    EXPECT_EQ(refresh.origin.y + refresh.size.height, 336);
    EXPECT_EQ(refresh.size.width, 60);

    LogCapture log;
    // Comparisons with NaN are false, so no band can claim this point. The fallback is an offset
    // of all ones and one logged error.
    const VXCharacterEdge lost = cluster->hitTestStrike({210, std::numeric_limits<double>::quiet_NaN()}, false);
    EXPECT_EQ(lost.offset, ~uint64_t(0));
    EXPECT_FALSE(lost.leadingEdge);
    EXPECT_EQ(log.lines(), QStringList{"(E) VXVerticalStrikeCluster:pixelToChar:Should never get here"});
}

// A generator of `count` glyphs of advance 10 in a run of ascent 10 and descent 3.
VXGlyphGenerator* segmentGlyphs(VXGlypher* glypher, int count)
{
    VXGlyphGenerator* gg = GG_Alloc();
    VXGlyphRunAttributes run{};
    GRA_FillDefaultAttributes(&run, VXFontMetrics{10, 3, 0, 2, 1, 5});
    run.fillType = 1;
    run.fillColor = VXFColorBlack();
    // The run is opened before the first glyph so that the glyphs fall under its metrics and fill.
    // With a count of 0 it stays empty.
    GG_StartNewRun(gg, run);
    for (int i = 0; i < count; ++i) {
        VXGGGlyph g{};
        g.fGlyphGID = 5;
        g.fGlyphGlypher = glypher;
        g.fGlyphScale = 12;
        g.fGlyphX.fFloat = 10;
        g.fGlyphCharacterCount = 1;
        // Offsets count from 0 within the generator; the segment's own offset is given to its
        // initialiser.
        g.fGlyphOffset = uint64_t(i);
        GG_AppendGlyph(gg, g);
    }
    return gg;
}

class OptionsDelegate : public VXRenderingDelegate {
public:
    // Both words start at 0, so an untouched delegate has no option set.
    uint32_t view = 0, print = 0;
    uint32_t documentViewOptions() override { return view; }
    uint32_t documentPrintOptions() override { return print; }
};

TEST(TableFormulaStrikeContainer, BackgroundOnlyOnScreenWithFormulaFramesShown)
{
    auto glypher = pf::make<RecordingGlypher>();
    auto formula = VXTableFormula::initWithCodeValue("SUM(ABOVE)", 42);
    OptionsDelegate frames;
    frames.view = VXShowFormulaFrames;
    OptionsDelegate plain;
    struct Case {
        uint32_t options;
        VXRenderingDelegate* delegate;
        bool background;
    };
    // The background needs 0x40 and 0x4 together, plus a delegate whose view options show the
    // frames. Adding 0x400 leaves it on.
    const Case cases[] = {
        {0x44, &frames, true},
        {0x444, &frames, true},
        {0x4, &frames, false},    // printing or export
        {0x40, &frames, false},
        {0x44, &plain, false},    // frames not shown
        {0x44, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "options " << c.options << " delegate " << (c.delegate != nullptr));
        auto segment = VXTableFormulaStrikeContainer::initWithGlyphArrayNoCopyOffsetInModelParagraphLevelTableFormula(
            segmentGlyphs(glypher.get(), 3), 7, 0, formula.get());
        EXPECT_EQ(segment->tableFormula(), formula.get());
        auto image = pf::GraphicsContext::createImage(100, 50);
        segment->drawGlyphs(
            VXGlyphDrawing{.count = 1,
                           .atPoint = {20, 20},
                           .context = image.get(),
                           .renderOptions = int32_t(c.options),
                           .delegate = c.delegate});
        VXLineStrike* line = segment->strike();
        // The glyphs' baseline is at y 20, so the line's bottom lies baseline() below it.
        const int bottom = int(20 - line->baseline());
        // Inside the segment's line, just above its bottom; and just outside it.
        auto swatch = pf::GraphicsContext::createImage(1, 1);
        // The expected colour is painted with the same options onto a single pixel, so both sides
        // of the comparison have gone through a surface.
        VXFColorSetFillIn(swatch.get(), VXFColor_TableFormulaBackground(c.options));
        swatch->fillRect({{0, 0}, {1, 1}});
        if (c.background)
            EXPECT_TRUE(near(surfacePixel(*image, 21, bottom), surfacePixel(*swatch, 0, 0)));
        else
            EXPECT_EQ(surfaceAlpha(*image, 21, bottom), 0);
        // The line covers x 20 to 50, so column 51 is past its right edge and bottom - 1 is the
        // row below it. Both stay clear in every case.
        EXPECT_EQ(surfaceAlpha(*image, 21 + int(line->advance().width), bottom), 0);
        EXPECT_EQ(surfaceAlpha(*image, 21, bottom - 1), 0);
        EXPECT_EQ(line->advance().width, 30);
    }
}

// The named destinations of a PDF and their places, as "name x y".
QStringList destinationsOf(const QString& path)
{
    QProcess qpdf;
    qpdf.start("qpdf", {"--json", path});
    qpdf.waitForFinished(30000);
    const QString json = QString::fromUtf8(qpdf.readAllStandardOutput());
    QStringList found;
    // Captures the name, x and y of an /XYZ destination. Output without such an entry gives an
    // empty list.
    static const QRegularExpression dest("\"u:([^\"]+)\",\\s*\\[\\s*\"[^\"]+\",\\s*\"/XYZ\",\\s*([-\\d.]+),\\s*([-\\d.]+)");
    for (auto it = dest.globalMatch(json); it.hasNext();) {
        const auto m = it.next();
        found << m.captured(1) + " " + m.captured(2) + " " + m.captured(3);
    }
    return found;
}

TEST(LiveLocatorStrikeContainer, LinksToItsTargetsNamedDestination)
{
    auto glypher = pf::make<RecordingGlypher>();
    OptionsDelegate wholeLines;
    // This bit is set in the print options; a null delegate, as in the first cases, leaves the
    // segment's own link on.
    wholeLines.print = 0x2;
    struct Case {
        const char* target;
        int glyphs;
        VXRenderingDelegate* delegate;
        bool destination;
    };
    const Case cases[] = {
        {"toc-1", 3, nullptr, true},
        {"toc-2", 0, nullptr, true},        // an empty text still links to its target
        {"", 3, nullptr, false},            // no target, no link
        {"toc-3", 3, &wholeLines, false},   // its line links as a whole instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto locator = VXLiveLocator::initWithDisplayTextTargetIdentifier(c.glyphs ? "p. 3" : "", c.target);
        auto segment = VXLiveLocatorStrikeContainer::initWithGlyphArrayNoCopyOffsetInModelParagraphLevelLiveLocator(
            segmentGlyphs(glypher.get(), c.glyphs), 4, 0, locator.get());
        // The target is reported even where no link is made, and is empty when the locator has
        // none.
        EXPECT_EQ(segment->firstPDFDestination(), QString(c.target));
        QTemporaryDir dir;
        const QString path = dir.filePath("locator.pdf");
        auto pdf = pf::GraphicsContext::createPDF(path, 200, 100);
        segment->setupPDFAnchorsAndLinks(pdf.get(), 1, {50, 40}, c.delegate);
        pdf->fillRect({{0, 0}, {1, 1}});
        // The PDF must be finished before qpdf reads it, and read before the temporary directory
        // goes at the end of the pass.
        ASSERT_TRUE(pdf->finish());
        QProcess qpdf;
        qpdf.start("qpdf", {"--json", path});
        qpdf.waitForFinished(30000);
        const QString json = QString::fromUtf8(qpdf.readAllStandardOutput());
        EXPECT_TRUE(destinationsOf(path).isEmpty()) << "the target sets its own destination";
        // The lazy gap crosses line breaks from /Dest to the nearest /Rect after it. The four
        // numbers are left, bottom, right and top.
        static const QRegularExpression link("\"/Dest\":\\s*\"u:([^\"]+)\"[\\s\\S]*?\"/Rect\":\\s*\\[\\s*([-\\d.]+),\\s*([-\\d.]+),\\s*([-\\d.]+),\\s*([-\\d.]+)");
        const auto m = link.match(json);
        if (!c.destination) {
            EXPECT_FALSE(m.hasMatch()) << json.toStdString();
            continue;
        }
        // Over the segment's line, whose baseline is at the translation.
        ASSERT_TRUE(m.hasMatch()) << json.toStdString();
        VXLineStrike* line = segment->strike();
        // With three glyphs the rectangle runs from x 50 to 50 + 30 = 80.
        const double bottom = 40 - line->baseline();
        EXPECT_EQ(m.captured(1), QString(c.target));
        EXPECT_NEAR(m.captured(2).toDouble(), 50, 0.01);
        EXPECT_NEAR(m.captured(3).toDouble(), bottom, 0.01);
        EXPECT_NEAR(m.captured(4).toDouble(), 50 + line->advance().width, 0.01);
        EXPECT_NEAR(m.captured(5).toDouble(), bottom + line->advance().height, 0.01);
    }
}

} // namespace inline_strike_tests
