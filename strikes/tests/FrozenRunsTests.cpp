// Lines out of use keep their runs as bytes. Runs made again from the bytes
// must be the runs frozen in every field (glyphs bit for bit, looks,
// characters, ranges, bounds, the rare fields), and a line frozen and used
// again must draw, hit-test and select exactly as the same line never
// frozen; lines freeze oldest first, and a run that anything else holds
// keeps its line as it is.

#include "strikes/tests/StrikeTestSupport.h"

#include "strikes/glyphruns/VXFrozenRuns.h"
#include "strikes/lines/VXFreezeLinesJustMade.h"
#include "strikes/lines/VXLineStrike.h"

#include "typesetting/fonts/VXFont.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>

namespace {

// Sets the limit of lines in use for one test, and puts it back.
class ThawedLimitForTest {
public:
    explicit ThawedLimitForTest(VXContainerStrike::ThawedLimits limits) : before_(VXContainerStrike::thawedLimits())
    {
        VXContainerStrike::setThawedLimits(limits);
    }
    ~ThawedLimitForTest() { VXContainerStrike::setThawedLimits(before_); }
    ThawedLimitForTest(const ThawedLimitForTest&) = delete;
    ThawedLimitForTest& operator=(const ThawedLimitForTest&) = delete;

private:
    VXContainerStrike::ThawedLimits before_;
};

pf::Ref<VXFont> notoSans()
{
    static const pf::Ref<VXFont> font = VXFont::initWithPostscriptName(QStringLiteral("NotoSans-Regular"));
    return font;
}

VXStrikeGlyph glyphOf(uint16_t id, double x, uint16_t characters = 1)
{
    VXStrikeGlyph glyph = baseGlyph(x, characters);
    glyph.glyphID = id;
    return glyph;
}

// A glyph of Noto Sans as shaping gives it at the size: its own width, or
// that width moved by some font units (kerning).
VXStrikeGlyph notoGlyph(uint16_t id, double size, int kerning = 0)
{
    const std::vector<uint16_t>& widths = notoSans()->designUnitsWidths();
    return glyphOf(id, double(int32_t(widths.at(id)) + kerning) * (size / 1000), 1);
}

struct RunRecipe {
    std::vector<VXStrikeGlyph> glyphs;
    bool font = true;     // Noto Sans, else a glypher that is no font
    double size = 13;
    int16_t level = 0;
    uint64_t gap = 0;     // characters between this run and the one before
    VXCGStrikeClusterSplit split{};
    double baselineShift = 0;
    double kashida = 0;
};

VXCGStrikeParameters* blackParameters()
{
    static VXCGStrikeParameters* parameters = [] {
        VXGlyphRunAttributes attributes{};
        attributes.fillType = 1;
        attributes.fillColor = VXFColorBlack();
        return VXCGSP_AllocWithGlyphRunAttributes(attributes);
    }();
    return parameters;
}

std::vector<pf::Ref<VXStrike>> runsOf(const std::vector<RunRecipe>& recipes)
{
    static const pf::Ref<VXGlypher> other = pf::make<RecordingGlypher>();
    std::vector<pf::Ref<VXStrike>> runs;
    uint64_t at = 0;
    for (const RunRecipe& recipe : recipes) {
        uint64_t characters = 0;
        for (const VXStrikeGlyph& glyph : recipe.glyphs)
            characters += glyph.characterCount;
        at += recipe.gap;
        runs.push_back(VXCGStrike::make(VXCGStrikeRun{.glyphs = recipe.glyphs,
                                                      .glypher = recipe.font ? pf::Ref<VXGlypher>(notoSans()) : other,
                                                      .fontMetrics = {10, 3, 0, 2, 1, 5},
                                                      .fontSize = recipe.size,
                                                      .kashidaExtension = recipe.kashida,
                                                      .baselineShift = recipe.baselineShift,
                                                      .dirLevel = recipe.level,
                                                      .logicalRange = pf::makeRange(at, characters),
                                                      .clusterSplit = recipe.split,
                                                      .strikeParameters = blackParameters()}));
        at += characters;
    }
    return runs;
}

// The characters of a line, shared by its runs as the line setter shares them.
void giveCharacters(const std::vector<pf::Ref<VXStrike>>& runs, const QString& text)
{
    auto shared = pf::make<VXCGStrikeCharacters>(text);
    for (const pf::Ref<VXStrike>& run : runs)
        static_cast<VXCGStrike&>(*run).setCharactersInText(shared, run->logicalOffset(), run->logicalLength());
}

struct FreezeCase {
    const char* name;
    std::vector<RunRecipe> runs;
    QString text;   // none: the runs keep no characters
    std::function<void(std::vector<pf::Ref<VXStrike>>&)> arrange;   // origins, characters otherwise given
};

std::vector<FreezeCase> freezeCases()
{
    VXStrikeGlyph raised = markGlyph(-2.5);
    raised.glyphID = 41;
    raised.y = 3.25;
    VXStrikeGlyph tracked = glyphOf(42, 7.125, 2);
    tracked.trackingExtra = 0.75;
    VXStrikeGlyph partial = glyphOf(43, 8, 2);
    partial.isPartial = 1;
    VXStrikeGlyph deepInCluster = markGlyph(1.5);
    deepInCluster.insideCluster = 2;
    const double units64 = 1000.0 / 64;   // a size at which font units are binary fractions
    auto placeInVisualOrder = [](std::vector<pf::Ref<VXStrike>>& runs) {
        const std::vector<pf::Point> origins = VXVisualOrderOrigins(runs, 36.5, 4.75, 0);
        for (size_t i = 0; i < runs.size(); ++i)
            runs[i]->translateTo(origins[i].x, origins[i].y);
    };
    return {
        {"font units from the font's widths and kerned, glyph ids far apart",
         {{{notoGlyph(36, 13), notoGlyph(37, 13, -35), notoGlyph(3, 13), notoGlyph(900, 13, 12)}},
          {{notoGlyph(70, 13), notoGlyph(5, 13)}}},
         QStringLiteral("Hello!"), placeInVisualOrder},
        {"float advances that are font units, and floats that are not",
         {{{notoGlyph(36, units64), notoGlyph(40, units64, 7)}, true, units64},
          {{glyphOf(50, 2.5), glyphOf(51, 0.125)}}},
         QStringLiteral("abcd"), placeInVisualOrder},
        {"stretched spaces, a NaN, -0 and the largest glyph id",
         {{{glyphOf(3, 3.3811), glyphOf(65535, -0.0)}}, {{glyphOf(3, std::nan("7"))}, false}},
         QStringLiteral("  x"), nullptr},
        {"clusters: marks, a ligature, a partial group, an inserted hyphen, many characters",
         {{{glyphOf(10, 10), glyphOf(11, 20, 2), markGlyph(3), partial, glyphOf(44, 6, 0), glyphOf(45, 5, 0)}, false},
          {{glyphOf(12, 8, 0x4000), deepInCluster}, false}},
         QString(), nullptr},
        {"rare fields: glyph offsets, a split cluster, a baseline shift, a kashida",
         {{{glyphOf(10, 10), raised, tracked}, false},
          {{glyphOf(20, 4)}, false, 12, 1, 0, {2.5, 3, 1, 2}},
          {{glyphOf(21, 4)}, true, 13, 0, 0, {}, 2.25, 1.5}},
         QStringLiteral("abcdefghij"), placeInVisualOrder},
        {"right-to-left runs within a left-to-right line, runs apart",
         {{{glyphOf(60, 5)}}, {{glyphOf(61, 6), glyphOf(62, 7)}, false, 12, 1, 2}, {{glyphOf(63, 8)}, false, 12, 1},
          {{glyphOf(64, 9)}, true, 13, 2, 1}},
         QStringLiteral("a\u05D0\u05D1\u05D2\u05D3\u0627bc"), placeInVisualOrder},
        {"origins set one by one",
         {{{glyphOf(60, 5)}}, {{glyphOf(61, 6)}}},
         QStringLiteral("ab"),
         [](std::vector<pf::Ref<VXStrike>>& runs) {
             runs[0]->translateTo(100.25, -3);
             runs[1]->translateTo(7, 8);
         }},
        {"characters of every kind: ASCII, Hebrew, Arabic, a block's last place, beyond the BMP",
         {{{glyphOf(1, 1), glyphOf(2, 1), glyphOf(3, 1), glyphOf(4, 1), glyphOf(5, 1), glyphOf(6, 1), glyphOf(7, 1),
            glyphOf(8, 1), glyphOf(9, 1)}}},
         QString::fromUtf16(u"a\u05D0\u05FF\u0600\u06FF\u007F\uFFFF\U0001F600"), nullptr},
        {"characters apart from the run, not covering it, in blocks of their own, none",
         {{{glyphOf(1, 1), glyphOf(2, 1)}}, {{glyphOf(3, 1)}}, {{glyphOf(4, 1)}}, {{glyphOf(5, 1)}}},
         QString(),
         [](std::vector<pf::Ref<VXStrike>>& runs) {
             auto line = pf::make<VXCGStrikeCharacters>(QStringLiteral("xxabcd"));
             auto other = pf::make<VXCGStrikeCharacters>(QString::fromUtf16(u"\u05D0\u05D1"));
             static_cast<VXCGStrike&>(*runs[0]).setCharactersInText(line, 2, 2);   // not at its offset
             static_cast<VXCGStrike&>(*runs[1]).setCharactersInText(line, 4, 5);   // does not cover the run
             static_cast<VXCGStrike&>(*runs[2]).setCharactersInText(other, 1, 1);
             (void)runs[3];   // keeps none
         }},
    };
}

// A case's runs, with their characters and arrangement.
std::vector<pf::Ref<VXStrike>> runsOfCase(const FreezeCase& c)
{
    std::vector<pf::Ref<VXStrike>> runs = runsOf(c.runs);
    if (!c.text.isEmpty())
        giveCharacters(runs, c.text);
    if (c.arrange)
        c.arrange(runs);
    return runs;
}

TEST(FrozenRuns, RunsMadeAgainFromTheirBytesAreTheRunsFrozenFieldByField)
{
    ASSERT_TRUE(notoSans());
    for (const FreezeCase& c : freezeCases()) {
        SCOPED_TRACE(c.name);
        std::vector<pf::Ref<VXStrike>> runs = runsOfCase(c);
        VXFrozenRuns* frozen = VXFrozenRuns::freeze(runs);
        ASSERT_TRUE(frozen);
        const std::vector<pf::Ref<VXStrike>> thawed = frozen->thaw();
        ASSERT_EQ(thawed.size(), runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            const auto& original = static_cast<const VXCGStrike&>(*runs[i]);
            const auto& again = static_cast<const VXCGStrike&>(*thawed[i]);
            EXPECT_TRUE(VXFrozenRuns::sameRun(original, again)) << "run " << i;
            EXPECT_EQ(again.glypher(), original.glypher());
            EXPECT_EQ(std::bit_cast<uint64_t>(again.baselineShift()), std::bit_cast<uint64_t>(original.baselineShift()));
        }
        VXFrozenRuns::discard(frozen);
    }
}

// A block placed from a start gives every run, field by field, where the
// placement in visual order from that start puts it, whether the runs stood
// at 0, 0 or placed from another start; a block of runs set one by one
// keeps them.
TEST(FrozenRuns, ABlockPlacedFromAStartGivesTheRunsWhereThePlacementPutsThem)
{
    ASSERT_TRUE(notoSans());
    for (const FreezeCase& c : freezeCases()) {
        SCOPED_TRACE(c.name);
        std::vector<pf::Ref<VXStrike>> runs = runsOfCase(c);
        VXFrozenRuns* frozen = VXFrozenRuns::freeze(runs);
        ASSERT_TRUE(frozen);
        const bool ownOrigins = std::strcmp(c.name, "origins set one by one") == 0;
        for (const pf::Point start : {pf::Point{12.5, 3.25}, pf::Point{-4, 0}}) {
            VXFrozenRuns* placed = VXFrozenRuns::placedFrom(frozen, start);
            if (ownOrigins) {
                EXPECT_FALSE(placed);
            } else {
                ASSERT_TRUE(placed);
                frozen = placed;
                const std::vector<pf::Point> origins = VXVisualOrderOrigins(runs, start.x, start.y, 0);
                for (size_t i = 0; i < runs.size(); ++i)
                    runs[i]->translateTo(origins[i].x, origins[i].y);
            }
            const std::vector<pf::Ref<VXStrike>> thawed = frozen->thaw();
            ASSERT_EQ(thawed.size(), runs.size());
            for (size_t i = 0; i < runs.size(); ++i)
                EXPECT_TRUE(VXFrozenRuns::sameRun(static_cast<const VXCGStrike&>(*runs[i]),
                                                  static_cast<const VXCGStrike&>(*thawed[i])))
                    << "run " << i;
            EXPECT_TRUE(frozen->givesBack(runs));
        }
        VXFrozenRuns::discard(frozen);
    }
}

// The comparison the freezing trusts sees a difference in any one bit.
TEST(FrozenRuns, TheComparisonTellsRunsApartByOneBitOfOneField)
{
    auto make = [](double advance, uint64_t at, double origin) {
        std::vector<pf::Ref<VXStrike>> runs = runsOf({{{glyphOf(7, 1), glyphOf(8, advance)}, false}});
        runs[0]->setLogicalOffset(at);
        runs[0]->translateTo(origin, 0);
        return runs[0];
    };
    const pf::Ref<VXStrike> base = make(0.0, 0, 1);
    for (const pf::Ref<VXStrike>& other : {make(-0.0, 0, 1), make(0.0, 1, 1), make(0.0, 0, std::nextafter(1.0, 2.0))})
        EXPECT_FALSE(VXFrozenRuns::sameRun(static_cast<const VXCGStrike&>(*base), static_cast<const VXCGStrike&>(*other)));
    EXPECT_TRUE(VXFrozenRuns::sameRun(static_cast<const VXCGStrike&>(*base),
                                      static_cast<const VXCGStrike&>(*make(0.0, 0, 1))));
}

// A line of Noto Sans runs in both directions with its characters, laid
// out unless asked not to.
struct MixedLineForm {
    uint8_t alignment = VXLineAlignmentCenter;
    bool rtl = false;
    bool laidOut = true;
};

pf::Ref<VXLineStrike> mixedLine(MixedLineForm form = {})
{
    std::vector<pf::Ref<VXStrike>> runs =
        runsOf({{{notoGlyph(36, 13), notoGlyph(37, 13, -35), notoGlyph(3, 13)}},
                {{notoGlyph(70, 13), notoGlyph(71, 13)}, true, 13, 1},
                {{notoGlyph(80, 13)}, true, 13, 1},
                {{notoGlyph(3, 13), notoGlyph(38, 13, 4)}}});
    giveCharacters(runs, QStringLiteral("Ab ab c d"));
    VXLineStrikeSetup setup;
    setup.logicalRange = pf::makeRange(0, 8);
    setup.slop = 40;
    setup.startMargin = 12;
    setup.endMargin = 5;
    setup.alignment = form.alignment;
    setup.lineIsRTL = form.rtl;
    auto line = VXLineStrike::initWithWordsNoCopy(std::move(runs), setup);
    line->calcAndSetLineHeight(false, nullptr, 0, false);
    if (form.laidOut)
        line->layout();
    return line;
}

std::vector<unsigned char> drawnPixels(VXLineStrike* line)
{
    auto image = pf::GraphicsContext::createImage(200, 40);
    line->drawStrike(image.get(), {0, 0, 200, 40}, VXRenderOptionStrikeMarkup, nullptr);
    cairo_surface_t* surface = cairo_get_target(image->cairoContext());
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return {data, data + cairo_image_surface_get_stride(surface) * cairo_image_surface_get_height(surface)};
}

// Caret positions, hit tests, selections and runs of a line frozen again
// before each question are those of the line never frozen.
void expectAnswersOfTheLineNeverFrozen(VXLineStrike* frozen, VXLineStrike* never)
{
    ASSERT_TRUE(frozen->freezeChildren());
    for (uint64_t offset = 0; offset <= 8; ++offset)
        for (bool leading : {true, false}) {
            const VXCharacterEdge edge = VXCharacterEdgeMake(offset, leading);
            EXPECT_EQ(frozen->getCharacterEdgePosition(edge), never->getCharacterEdgePosition(edge)) << offset;
            ASSERT_TRUE(frozen->freezeChildren());
        }
    for (double x = -5; x < 160; x += 1.75) {
        const VXCharacterEdge a = frozen->hitTestStrike({x, 5}, true), b = never->hitTestStrike({x, 5}, true);
        EXPECT_EQ(a.offset, b.offset) << x;
        EXPECT_EQ(a.leadingEdge, b.leadingEdge) << x;
        ASSERT_TRUE(frozen->freezeChildren());
    }
    for (const pf::Range range : {pf::makeRange(0, 2), pf::makeRange(2, 3), pf::makeRange(1, 7)}) {
        const auto a = frozen->getSelectionRegion(range, true, false), b = never->getSelectionRegion(range, true, false);
        ASSERT_EQ(a.has_value(), b.has_value());
        if (a) {
            EXPECT_EQ(*a, *b);
        }
        ASSERT_TRUE(frozen->freezeChildren());
    }
    for (size_t i = 0; i < never->strikes().size(); ++i)
        EXPECT_TRUE(VXFrozenRuns::sameRun(static_cast<const VXCGStrike&>(*frozen->strikes()[i]),
                                          static_cast<const VXCGStrike&>(*never->strikes()[i])))
            << i;
}

TEST(FrozenLines, AFrozenLineDrawsHitTestsAndSelectsAsTheSameLineNeverFrozen)
{
    ASSERT_TRUE(notoSans());
    const ThawedLimitForTest unlimited({std::numeric_limits<size_t>::max(), std::numeric_limits<size_t>::max()});
    const pf::Ref<VXLineStrike> never = mixedLine();
    const pf::Ref<VXLineStrike> frozen = mixedLine();
    ASSERT_TRUE(frozen->freezeChildren());
    ASSERT_TRUE(frozen->childrenAreFrozen());
    const uint64_t thawsBefore = VXContainerStrike::thawCount();

    const std::vector<unsigned char> pixels = drawnPixels(never.get());
    EXPECT_EQ(drawnPixels(frozen.get()), pixels);
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0), std::ptrdiff_t(pixels.size())) << "nothing was drawn";
    EXPECT_FALSE(frozen->childrenAreFrozen());
    EXPECT_EQ(VXContainerStrike::thawCount(), thawsBefore + 1);

    expectAnswersOfTheLineNeverFrozen(frozen.get(), never.get());
}

// Laying out the lines of a page made for a caret or a hit test leaves
// them frozen: their block takes the placement, which then gives every run
// where layout would have put it.
TEST(FrozenLines, ALineLaidOutWhileFrozenStaysFrozenAndAnswersAsTheLineLaidOutUnfrozen)
{
    ASSERT_TRUE(notoSans());
    const ThawedLimitForTest unlimited({std::numeric_limits<size_t>::max(), std::numeric_limits<size_t>::max()});
    for (const MixedLineForm form : {MixedLineForm{VXLineAlignmentCenter, false, false},
                                     MixedLineForm{VXLineAlignmentEnd, true, false},
                                     MixedLineForm{VXLineAlignmentJustify, true, false}}) {
        SCOPED_TRACE(int(form.alignment));
        const pf::Ref<VXLineStrike> never = mixedLine(form);
        never->layout();
        const pf::Ref<VXLineStrike> frozen = mixedLine(form);
        ASSERT_TRUE(frozen->freezeChildren());
        const uint64_t thaws = VXContainerStrike::thawCount();
        frozen->layout();
        EXPECT_TRUE(frozen->childrenAreFrozen());
        EXPECT_EQ(VXContainerStrike::thawCount(), thaws);
        EXPECT_EQ(drawnPixels(frozen.get()), drawnPixels(never.get()));
        expectAnswersOfTheLineNeverFrozen(frozen.get(), never.get());

        // Laid out again while frozen, its block already placed.
        for (VXLineStrike* line : {never.get(), frozen.get()})
            line->setLineHeight(line->lineHeight() + 3);
        never->layout();
        ASSERT_TRUE(frozen->freezeChildren());
        frozen->layout();
        EXPECT_TRUE(frozen->childrenAreFrozen());
        EXPECT_EQ(drawnPixels(frozen.get()), drawnPixels(never.get()));
        expectAnswersOfTheLineNeverFrozen(frozen.get(), never.get());
    }
}

// Runs that stand apart from any placement keep their own origins in the
// block: laying such a line out makes its runs again, as before.
TEST(FrozenLines, ALineWhoseRunsKeepTheirOwnOriginsIsMadeAgainToBeLaidOut)
{
    ASSERT_TRUE(notoSans());
    const ThawedLimitForTest unlimited({std::numeric_limits<size_t>::max(), std::numeric_limits<size_t>::max()});
    const pf::Ref<VXLineStrike> never = mixedLine({.laidOut = false});
    never->layout();
    const pf::Ref<VXLineStrike> frozen = mixedLine({.laidOut = false});
    frozen->strikes()[1]->translate(3.25, 1);
    ASSERT_TRUE(frozen->freezeChildren());
    const uint64_t thaws = VXContainerStrike::thawCount();
    frozen->layout();
    EXPECT_FALSE(frozen->childrenAreFrozen());
    EXPECT_EQ(VXContainerStrike::thawCount(), thaws + 1);
    expectAnswersOfTheLineNeverFrozen(frozen.get(), never.get());
}

// A glypher that, as it draws, uses other lines (a text box's lines within
// a line, a box within that box's lines).
class LinesUsingGlypher : public RecordingGlypher {
public:
    std::vector<pf::Ref<VXLineStrike>> lines;
    size_t runsSeen = 0;
    void drawGlyphs(const VXGlyphDrawing& drawing) override
    {
        RecordingGlypher::drawGlyphs(drawing);
        for (const pf::Ref<VXLineStrike>& line : lines)
            runsSeen += line->strikes().size();
    }
};

TEST(FrozenLines, ALineBeingDrawnStaysWhileItsRunsUseManyOtherLines)
{
    ASSERT_TRUE(notoSans());
    const ThawedLimitForTest limit({.made = 1, .thawed = 1});
    auto glypher = pf::make<LinesUsingGlypher>();
    for (int i = 0; i < 6; ++i)
        glypher->lines.push_back(mixedLine());
    std::vector<pf::Ref<VXStrike>> runs = runsOf({{{notoGlyph(36, 13)}}, {{notoGlyph(37, 13)}}});
    runs.insert(runs.begin() + 1, makeStrike({glyphOf(5, 4)}, glypher, pf::makeRange(1, 1), 0, blackParameters()));
    runs[2]->setLogicalOffset(2);
    VXLineStrikeSetup setup;
    setup.logicalRange = pf::makeRange(0, 3);
    const pf::Ref<VXLineStrike> line = VXLineStrike::initWithWordsNoCopy(std::move(runs), setup);
    line->layout();
    ASSERT_TRUE(line->freezeChildren());
    drawnPixels(line.get());   // under the address checker, a run freed while drawn fails here
    EXPECT_EQ(glypher->runsSeen, 6u * 4u);
    EXPECT_TRUE(line->freezeChildren());
}

class ClearCountingGlypher : public RecordingGlypher {
public:
    int clears = 0;
    void clearSpellingMarksRendering() override { ++clears; }
};

// A document clears the marks of every page at once: frozen lines pass it
// to their glyphers without being made again.
TEST(FrozenLines, AFrozenLinePassesTheClearingOfSpellingMarksToItsGlyphersAsItIs)
{
    auto glypher = pf::make<ClearCountingGlypher>();
    std::vector<pf::Ref<VXStrike>> runs;
    for (uint64_t at = 0; at < 3; ++at)
        runs.push_back(makeStrike({glyphOf(5, 4)}, glypher, pf::makeRange(at, 1), 0, blackParameters()));
    VXLineStrikeSetup setup;
    setup.logicalRange = pf::makeRange(0, 3);
    const pf::Ref<VXLineStrike> line = VXLineStrike::initWithWordsNoCopy(std::move(runs), setup);
    ASSERT_TRUE(line->freezeChildren());
    const uint64_t thaws = VXContainerStrike::thawCount();
    line->clearSpellingMarksRendering();
    EXPECT_TRUE(line->childrenAreFrozen());
    EXPECT_EQ(VXContainerStrike::thawCount(), thaws);
    EXPECT_GE(glypher->clears, 1);
    line->strikes();
    glypher->clears = 0;
    line->clearSpellingMarksRendering();
    EXPECT_EQ(glypher->clears, 3);   // made again: each run passes it on
}

// A line made again keeps its block; moved since, its runs need a new one.
TEST(FrozenLines, RunsMovedSinceTheyWereMadeAgainAreFrozenWhereTheyNowStand)
{
    ASSERT_TRUE(notoSans());
    const pf::Ref<VXLineStrike> line = mixedLine();
    ASSERT_TRUE(line->freezeChildren());
    std::vector<pf::Point> moved;
    for (const pf::Ref<VXStrike>& run : line->strikes()) {
        run->translate(3.25, 0);
        moved.push_back(run->origin());
    }
    ASSERT_TRUE(line->freezeChildren());
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(line->strikes()[i]->origin(), moved[i]) << i;
}

TEST(FrozenLines, ARunHeldElsewhereKeepsItsLineAsItIs)
{
    const pf::Ref<VXLineStrike> line = mixedLine();
    const pf::Ref<VXStrike> held = line->strikes()[1];
    EXPECT_FALSE(line->freezeChildren());
    EXPECT_FALSE(line->childrenAreFrozen());
    EXPECT_EQ(line->strikes()[1].get(), held.get());
}

TEST(FrozenLines, LinesOutOfUseFreezeOldestFirstAndThawWhenUsed)
{
    ASSERT_TRUE(notoSans());
    const ThawedLimitForTest limit({.made = 2, .thawed = 1});
    std::vector<pf::Ref<VXLineStrike>> lines;
    for (int i = 0; i < 5; ++i)
        lines.push_back(mixedLine());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[size_t(i)]->childrenAreFrozen(), i < 3) << i;
    // Used again: made again, and kept so while no other line is made again.
    const uint64_t thaws = VXContainerStrike::thawCount();
    EXPECT_EQ(lines[0]->strikes().size(), 4u);
    EXPECT_FALSE(lines[0]->childrenAreFrozen());
    lines.push_back(mixedLine());
    EXPECT_FALSE(lines[0]->childrenAreFrozen());
    EXPECT_TRUE(lines[3]->childrenAreFrozen());
    EXPECT_FALSE(lines[4]->childrenAreFrozen());
    EXPECT_EQ(lines[1]->strikes().size(), 4u);
    EXPECT_TRUE(lines[0]->childrenAreFrozen());
    EXPECT_FALSE(lines[1]->childrenAreFrozen());
    EXPECT_EQ(VXContainerStrike::thawCount(), thaws + 2);
    // Lines whose runs the pass after each flow reads never freeze.
    VXLineStrikeSetup setup;
    setup.lineFlags = VXLineFlagsMapTargets;
    const pf::Ref<VXLineStrike> targets = VXLineStrike::initWithWordsNoCopy(runsOf({{{glyphOf(1, 1)}}}), setup);
    EXPECT_FALSE(targets->freezeChildren());
}


// The end of a flow that made a whole book freezes the lines this thread
// made and left in use at once, as later flows would have one by one: not
// a line held in use, one made again (a page in view), nor one another
// thread made (its flow may be working on it).
TEST(FrozenLines, LinesJustMadeFreezeAtOnceButThoseHeldMadeAgainOrOfAnotherThread)
{
    ASSERT_TRUE(notoSans());
    const ThawedLimitForTest limit({.made = 32, .thawed = 512});
    const pf::Ref<VXLineStrike> shown = mixedLine();
    ASSERT_TRUE(shown->freezeChildren());
    std::vector<pf::Ref<VXLineStrike>> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(mixedLine());
    pf::Ref<VXLineStrike> otherThreads;
    std::thread([&otherThreads] { otherThreads = mixedLine(); }).join();
    const pf::Ref<VXLineStrike> held = mixedLine();
    EXPECT_EQ(shown->strikes().size(), 4u);
    {
        const VXChildrenInUse inUse = held->children();
        VXFreezeLinesJustMade();
        EXPECT_FALSE(held->childrenAreFrozen());
    }
    for (const pf::Ref<VXLineStrike>& line : made)
        EXPECT_TRUE(line->childrenAreFrozen());
    EXPECT_FALSE(shown->childrenAreFrozen());
    EXPECT_FALSE(otherThreads->childrenAreFrozen());
    // Frozen at once, a line answers as the same line never frozen.
    expectAnswersOfTheLineNeverFrozen(made[0].get(), mixedLine().get());
}

} // namespace
