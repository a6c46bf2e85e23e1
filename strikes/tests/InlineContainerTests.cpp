/*
 * Checks how glyphs that belong to an inline element are folded into one container glyph, and how
 * such containers answer hit tests, give selection rectangles, report cross-reference targets and
 * paint their backgrounds. A helper lays out glyphs 10 wide with one character each, so positions
 * on a line are multiples of ten. The glyphs go either through GG_BuildInlineContainers, which
 * works on the array in place, or straight into a container's initialiser. Much of what is
 * asserted is the step between offsets in the text, in the element and on the line. The drawing
 * tests compare pixels of small cairo images.
 */
#include "strikes/tests/StrikeTestSupport.h"

#include "strikes/makers/GG_BuildInlineContainers.h"
#include "strikes/lines/VXAutotitleStrikeContainer.h"
#include "strikes/lines/VXCitationStrikeContainer.h"
#include "strikes/lines/VXReferenceStrikeContainer.h"
#include "strikes/glyphers/VXBookmarkRendering.h"
#include "strikes/lines/VXLineStrike.h"
#include "paragraph/drawing/VXRenderingColors.h"

#include "structures/crossrefs/VXXRefMap.h"

#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/Value.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Lets a unique_ptr dispose of the array even when a failed ASSERT leaves the test early. Arrays
// given to an initWithGlyphArrayNoCopy call are passed as plain pointers instead, and the tests do
// not dispose of those.
struct ContainerGlyphsDeleter {
    void operator()(VXGlyphGenerator* gg) const { GG_Dispose(gg); }
};
using ContainerGlyphs = std::unique_ptr<VXGlyphGenerator, ContainerGlyphsDeleter>;

// One run of a line. inlineStart is where the whole element begins in the text, and firstOffset is
// where this run's first glyph stands. They differ when an earlier line holds part of the element:
// a start of 2 with a first offset of 6 means that four characters came before.
struct RunPiece {
    pf::Ref<pf::Dictionary> dict;   // none: plain text
    uint64_t inlineStart = 0;
    uint64_t firstOffset = 0;
    int glyphs = 1;
};

// Glyphs 10 wide, one character each, in runs of the pieces.
VXGlyphGenerator* piecesOf(VXGlypher* glypher, const std::vector<RunPiece>& pieces)
{
    VXGlyphGenerator* gg = GG_Alloc();
    for (const RunPiece& piece : pieces) {
        VXGlyphRunAttributes run{};
        // The defaults go in first, since filling them later could overwrite the fields set below.
        GRA_FillDefaultAttributes(&run, VXFontMetrics{9, 3, 0, 2, 1, 5});
        run.fillType = 1;
        run.fillColor = VXFColorBlack();
        run.objectDict = piece.dict.get();
        run.inlineStartOffset = piece.inlineStart;
        // Glyphs refer to their run by index, so the run is started before its glyphs are
        // appended.
        const uint64_t runIndex = GG_StartNewRun(gg, run);
        for (int i = 0; i < piece.glyphs; ++i) {
            VXGGGlyph g{};
            g.fGlyphGID = 3;
            g.fGlyphGlypher = glypher;
            g.fGlyphScale = 12;
            g.fGlyphX.fFloat = 10;
            g.fGlyphCharacterCount = 1;
            g.fGlyphRunIndex = runIndex;
            // Offsets rise by one per glyph: two glyphs from 6 get 6 and 7.
            g.fGlyphOffset = piece.firstOffset + uint64_t(i);
            GG_AppendGlyph(gg, g);
        }
    }
    return gg;
}

pf::Ref<pf::Dictionary> dictOf(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> entries)
{
    return pf::Dictionary::withStringKeys(entries);
}

TEST(InlineContainers, ElementGlyphsBecomeOnePlaceholderPerLine)
{
    auto font = pf::make<RecordingGlypher>();
    // A citation of six characters starting at offset 2, cut by a line
    // break after its fourth: this line holds "ab", four of its characters
    // and "c"; the next line the rest.
    auto citation = dictOf({{"citation", pf::String::make("c1")},
                            {"insertion-deletion-type", pf::Number::withInt(2)},
                            {"author-id", pf::Number::withUnsignedLongLong(7)}});
    ContainerGlyphs line1(piecesOf(font.get(), {{nullptr, 0, 0, 2}, {citation, 2, 2, 4}, {nullptr, 0, 8, 1}}));
    GG_BuildInlineContainers(line1.get(), 0);
    // Two plain glyphs, one placeholder for the citation's four, and one plain glyph. This is
    // asserted because indexes 2 and 3 are read below.
    ASSERT_EQ(line1->count, 4u);
    const VXGGGlyph& placeholder = line1->glyphs[2];
    auto* first = dynamic_cast<VXCitationStrikeContainer*>(placeholder.fGlyphGlypher);
    ASSERT_TRUE(first);
    EXPECT_EQ(placeholder.fGlyphUnicode, 0xF6FEu);
    EXPECT_EQ(placeholder.fGlyphGID, VXGGInlineContainerGlyph);
    // The placeholder answers for all it replaced: four characters, so that the line still counts
    // seven, and a width of 4 x 10 = 40.
    EXPECT_EQ(placeholder.fGlyphCharacterCount, 4u);
    EXPECT_DOUBLE_EQ(placeholder.fGlyphX.fFloat, 40);
    EXPECT_TRUE(placeholder.fGlyphCanBreakLineBefore);
    EXPECT_TRUE(first->isFirstChunk());
    // The run's first offset less the element's start, 2 - 2 = 0, as befits the first chunk.
    EXPECT_EQ(first->offsetInModel(), 0u);
    EXPECT_EQ(first->strike()->logicalLength(), 4u);
    // A tracked deletion goes with the container, so that it draws as deleted.
    const VXGlyphRunAttributes& run = GRA_RunAtIndex(line1->runs, placeholder.fGlyphRunIndex);
    // Both values come from the citation's dictionary and have to reach the run the placeholder
    // points at.
    EXPECT_EQ(run.characterInsertionDeletionType, 2);
    EXPECT_EQ(run.characterInsertionDeletionAuthorID, 7u);
    EXPECT_EQ(line1->glyphs[3].fGlyphOffset, 8u) << "the glyphs after it keep their offsets";

    ContainerGlyphs line2(piecesOf(font.get(), {{citation, 2, 6, 2}}));
    GG_BuildInlineContainers(line2.get(), 0);
    auto* second = dynamic_cast<VXCitationStrikeContainer*>(line2->glyphs[0].fGlyphGlypher);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isFirstChunk());
    // Here the difference is 6 - 2 = 4, so this container holds the element's characters 4 and 5.
    EXPECT_EQ(second->offsetInModel(), 4u);
    EXPECT_EQ(second->containerLogicalRange(), pf::makeRange(4, 2));
    // Hit tests and selections speak the element's own offsets.
    EXPECT_EQ(second->hitTestContainerPoint({12, 1}).offset, 5u);
    const auto rects = second->getSelectionRectsForRange(pf::makeRange(5, 1), true, false);
    ASSERT_TRUE(rects);
    EXPECT_DOUBLE_EQ((*rects)[0].origin.x, 10);
    // Characters 0 and 1 are in the first line's container, so this one has no rectangle to give.
    EXPECT_FALSE(second->getSelectionRectsForRange(pf::makeRange(0, 2), true, false));

    // A reference becomes one container that keeps its reference for the
    // pass after the flow.
    const pf::Ref<VXReference> shown = VXReference::initWithTargetIDFormatUniqueIDModelStringLength(
        "t", VXReferenceFormat::initWithFormatElementsFormatName({}, QString()), "xr-1", 3);
    ContainerGlyphs reference(piecesOf(font.get(), {{dictOf({{"reference", shown}}), 0, 0, 3}}));
    GG_BuildInlineContainers(reference.get(), 0);
    ASSERT_EQ(reference->count, 1u);
    auto* container = dynamic_cast<VXReferenceStrikeContainer*>(reference->glyphs[0].fGlyphGlypher);
    ASSERT_TRUE(container);
    EXPECT_TRUE(container->isFirstChunk());
    // Compares pointers: the container holds the very object from the dictionary, not an equal
    // one.
    EXPECT_EQ(container->reference(), shown.get());
    EXPECT_EQ(container->strike()->logicalLength(), 3u);
}

// An autotitle of ten characters, 10 wide each, shown whole on one line.
pf::Ref<VXAutotitleStrikeContainer> autotitle(pf::Range title)
{
    // Static, so the glypher lives for the rest of the process, however long a container made here
    // is kept.
    static pf::Ref<RecordingGlypher> font = pf::make<RecordingGlypher>();
    VXGlyphGenerator* gg = piecesOf(font.get(), {{nullptr, 0, 0, 10}});
    return VXAutotitleStrikeContainer::initWithGlyphArrayNoCopy(gg, 0, 0, title, "t1", nullptr, 5, nullptr, 0);
}

TEST(AutotitleContainer, TitleBoundsHitTestsAndSelections)
{
    // With no title there is nothing to select: no rectangles, a length of zero, and offset 0 even
    // for a click in the middle of the line.
    auto untitled = autotitle(pf::makeRange(VXAutotitleNoTitle, 0));
    EXPECT_FALSE(untitled->getSelectionRectsForRange(pf::makeRange(0, 3), true, false));
    EXPECT_EQ(untitled->hitTestContainerPoint({55, 1}).offset, 0u);
    EXPECT_EQ(untitled->containerLogicalLength(), 0u);

    // Its title is the fifth and sixth characters.
    auto titled = autotitle(pf::makeRange(4, 2));
    EXPECT_EQ(titled->titleRange(), pf::makeRange(4, 3)) << "the place after the title belongs to it";
    // Container offsets count from the start of the title, not of the line, so line positions 4 to
    // 6 become 0 to 2.
    EXPECT_EQ(titled->containerLogicalRange(), pf::makeRange(0, 3));
    // Clicks left of the title go to its start, past its end to its last position.
    EXPECT_EQ(titled->hitTestContainerPoint({15, 1}).offset, 0u);
    // x = 150 is beyond the 100-wide line, while 92 is on its tenth glyph, right of the title.
    // Both are held to offset 2, the place after the title. A click at 52 is on the sixth glyph,
    // and 5 - 4 = 1.
    const VXCharacterEdge past = titled->hitTestContainerPoint({150, 1});
    EXPECT_EQ(past.offset, 2u);
    EXPECT_TRUE(past.leadingEdge);
    EXPECT_EQ(titled->hitTestContainerPoint({92, 1}).offset, 2u);
    EXPECT_EQ(titled->hitTestContainerPoint({52, 1}).offset, 1u);
    // The title's first character is the line's fifth.
    const auto rects = titled->getSelectionRectsForRange(pf::makeRange(0, 1), true, false);
    ASSERT_TRUE(rects);
    EXPECT_DOUBLE_EQ((*rects)[0].origin.x, 40);
    EXPECT_DOUBLE_EQ((*rects)[0].size.width, 10);
    EXPECT_EQ(titled->xRefTargetID(), "t1");
    EXPECT_EQ(titled->xRefItemType(), 4);

    pf::Point caret;
    // Starting at -1 makes the checks below fail if the call returns true without writing the two
    // values.
    double descent = -1, ascent = -1;
    ASSERT_TRUE(titled->pointDescentAscentForTextLocation(&caret, &descent, &ascent, VXTextLocationMakePlain(1)));
    // The title starts at 40, and one character of 10 stands before location 1. Descent and ascent
    // together make up the strike's line height.
    EXPECT_DOUBLE_EQ(caret.x, 50);
    EXPECT_DOUBLE_EQ(descent, titled->strike()->baseline());
    EXPECT_DOUBLE_EQ(ascent, titled->strike()->lineHeight() - titled->strike()->baseline());
}

} // namespace

namespace {

uint32_t pixelAt(pf::GraphicsContext* context, int x, int y)
{
    cairo_surface_t* surface = cairo_get_target(context->cairoContext());
    cairo_surface_flush(surface);
    // Here y counts rows down from the top, so callers turn a y-up position round themselves. The
    // stride is in bytes and is applied before the cast to pixels.
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

TEST(AutotitleContainer, MarkedAutotitleKeepsItsMarkerColourInDarkMode)
{
    static pf::Ref<RecordingGlypher> font = pf::make<RecordingGlypher>();
    auto marked = VXAutotitleStrikeContainer::initWithGlyphArrayNoCopy(
        piecesOf(font.get(), {{nullptr, 0, 0, 4}}), 0, 0, pf::makeRange(0, 4), "", nullptr, 1, font, 1);
    uint32_t seen[2] = {};
    for (int dark = 0; dark < 2; ++dark) {
        auto image = pf::GraphicsContext::createImage(60, 30);
        const uint32_t options = VXRenderOptionStrikeMarkup | VXRenderOptionOnScreen
                                 | (dark ? uint32_t(VXRenderOptionDarkAppearance) : 0u);
        // The container acts as a glypher with itself as the single glyph, so the count is 1
        // although it holds four. Fields not named here keep their defaults.
        marked->drawGlyphs(
            VXGlyphDrawing{.count = 1,
                           .atPoint = {5, 10},
                           .context = image.get(),
                           .renderOptions = int32_t(options)});
        // Four glyphs from x = 5 reach to 45, and row 18 covers y 11 to 12, just above the drawing
        // point at 10.
        seen[dark] = pixelAt(image.get(), 20, 30 - 12);
    }
    // Two empty images would also be equal, so the comparison below means something only once this
    // holds.
    EXPECT_NE(seen[0], 0u) << "the marker fills the background";
    EXPECT_EQ(seen[0], seen[1]);
}

} // namespace

namespace {

// Keeps the three kinds of call in one list, so a test can check their order as well as their
// offsets. The object passed in is not recorded.
class RecordingXRefMap : public VXXRefMap {
public:
    std::vector<std::pair<QString, uint64_t>> calls;
    void kambeaBookmarkAtOffset(pf::Object*, uint64_t offset) override { calls.push_back({"bookmark", offset}); }
    void kambeaAutotitleAtOffset(pf::Object*, uint64_t offset) override { calls.push_back({"autotitle", offset}); }
    void kambeaInlineAtOffset(pf::Object*, uint64_t offset) override { calls.push_back({"inline", offset}); }
};

TEST(LinePostRenderingPass, TargetsAreRecordedWhereTheyStand)
{
    static pf::Ref<RecordingGlypher> font = pf::make<RecordingGlypher>();
    auto bookmark = VXBookmarkRendering::initWithBookmarkObject(VXBookmark::bookmarkWithTargetID("b"),
                                                                VXFontMetrics{}, 0);
    auto titled = VXAutotitleStrikeContainer::initWithGlyphArrayNoCopy(piecesOf(font.get(), {{nullptr, 0, 0, 2}}), 0,
                                                                       0, pf::makeRange(0, 2), "t", nullptr, 1,
                                                                       nullptr, 0);
    auto untargeted = VXAutotitleStrikeContainer::initWithGlyphArrayNoCopy(
        piecesOf(font.get(), {{nullptr, 0, 0, 2}}), 0, 0, pf::makeRange(0, 2), "", nullptr, 2, nullptr, 0);
    // Makes a new line on each call over the same elements: text at 0 to 2, the bookmark at 3, and
    // the autotitles at 4 and at 6. Only the flags vary.
    auto lineWith = [&](uint32_t flags) {
        VXLineStrikeSetup setup;
        setup.logicalRange = pf::makeRange(0, 7);
        setup.lineFlags = flags;
        return VXLineStrike::initWithWordsNoCopy(
            {makeStrike({baseGlyph(10, 3)}, font, pf::makeRange(0, 3)),
             makeStrike({baseGlyph(0)}, bookmark, pf::makeRange(3, 1)),
             makeStrike({baseGlyph(20)}, titled, pf::makeRange(4, 2)),
             makeStrike({baseGlyph(20)}, untargeted, pf::makeRange(6, 1))},
            setup);
    };
    RecordingXRefMap map;
    // An entry is the line's offset plus the element's place in it plus the translation: 100 + 3 -
    // 10 = 93 for the bookmark and 100 + 4 - 10 = 94 for the autotitle. The untargeted autotitle
    // leaves no entry. The pass visits the elements only because 0x800 is set on the line, as the
    // second call shows.
    lineWith(0x800)->performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
        &map, nullptr, nullptr, 100, -10);
    EXPECT_EQ(map.calls, (std::vector<std::pair<QString, uint64_t>>{{"bookmark", 93}, {"autotitle", 94}}));
    map.calls.clear();
    lineWith(0)->performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
        &map, nullptr, nullptr, 100, -10);
    EXPECT_TRUE(map.calls.empty()) << "a line that holds no targets is passed over";
}

} // namespace

namespace {

class CitationBackgrounds : public VXRenderingDelegate {
public:
    // Public, so that a test can change what the view shows between two draws of the same
    // container.
    uint32_t viewOptions = 0;
    uint32_t documentViewOptions() override { return viewOptions; }
};

TEST(CitationContainer, UnverifiedCitationIsDashedOnlyWhereBackgroundsShow)
{
    static pf::Ref<RecordingGlypher> font = pf::make<RecordingGlypher>();
    auto container = VXCitationStrikeContainer::initWithGlyphArrayNoCopy(piecesOf(font.get(), {{nullptr, 0, 0, 3}}), 0,
                                                                         0, true, VXExternalCitation::create());
    // The dashes are for unverified citations, so the pixel checks below depend on a fresh
    // citation being one.
    ASSERT_FALSE(container->citation()->isVerified());
    const double b = container->strike()->baseline();
    const int height = 40;
    // The strike's box reaches b below the drawing point, down to y = 10 - b. If b were 3, that
    // would be 7, and row 40 - 7 - 1 = 32 covers y 7 to 8.
    const int edgeRow = height - int(std::floor(10 - b)) - 1;   // the row just above the bottom edge
    CitationBackgrounds delegate;
    for (uint32_t shown : {0u, 0x4000000u}) {
        delegate.viewOptions = shown;
        auto image = pf::GraphicsContext::createImage(60, height);
        container->drawGlyphs(
            VXGlyphDrawing{.count = 1,
                           .atPoint = {5, 10},
                           .context = image.get(),
                           .renderOptions = int32_t(VXRenderOptionStrikeMarkup | VXRenderOptionOnScreen),
                           .delegate = &delegate});
        // The box starts at x = 5, so these are the second and sixth pixels along its bottom row,
        // one on a dash and the other between dashes.
        const uint32_t onDash = pixelAt(image.get(), 6, edgeRow);
        const uint32_t inGap = pixelAt(image.get(), 10, edgeRow);
        if (shown) {
            EXPECT_NE(inGap, 0u) << "the background is filled";
            EXPECT_NE(onDash, inGap) << "a dash lies on the edge";
        } else {
            // This also shows that the glyphs leave no ink at these two places, so what the other
            // pass finds there is the container's own painting.
            EXPECT_EQ(onDash, 0u);
            EXPECT_EQ(inGap, 0u);
        }
    }
}

} // namespace

namespace {

// How many pixels of the image are exactly the colour (premultiplied ARGB).
int pixelsOf(pf::GraphicsContext* context, uint32_t argb)
{
    cairo_surface_t* surface = cairo_get_target(context->cairoContext());
    cairo_surface_flush(surface);
    // Only exact matches count, so a pixel blended at a partly covered edge is left out.
    int count = 0;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
            count += pixelAt(context, x, y) == argb;
    return count;
}

// A cross-reference's background shows on screen while the view shows
// reference frames, in the user's colour once one is set and in the
// built-in one again after; printing and export never show it.
TEST(ReferenceContainer, BackgroundShowsOnScreenWithFramesInTheUsersColour)
{
    static pf::Ref<RecordingGlypher> font = pf::make<RecordingGlypher>();
    const pf::Ref<VXReference> shown = VXReference::initWithTargetIDFormatUniqueIDModelStringLength(
        "t", VXReferenceFormat::initWithFormatElementsFormatName({}, QString()), "xr-1", 3);
    auto container = VXReferenceStrikeContainer::initWithGlyphArrayNoCopy(piecesOf(font.get(), {{nullptr, 0, 0, 3}}),
                                                                          0, 0, true, shown);
    const pf::Size size = container->strike()->advance();
    // The fill is expected to cover whole pixels, so its count is the strike's rounded width times
    // its rounded height. An area of zero would let a missing fill pass, hence the assertion.
    const int area = int(std::lround(size.width)) * int(std::lround(size.height));
    ASSERT_GT(area, 0);
    CitationBackgrounds delegate;
    // Each call draws into a new image, so counts do not add up from one call to the next. The
    // view options it sets do stay behind in the delegate.
    auto filled = [&](uint32_t viewOptions, uint32_t renderOptions, uint32_t argb) {
        delegate.viewOptions = viewOptions;
        auto image = pf::GraphicsContext::createImage(60, 40);
        container->drawGlyphs(VXGlyphDrawing{.count = 1,
                                             .atPoint = {5, 20},
                                             .context = image.get(),
                                             .renderOptions = int32_t(renderOptions),
                                             .delegate = &delegate});
        return pixelsOf(image.get(), argb);
    };
    const uint32_t onScreen = VXRenderOptionStrikeMarkup | VXRenderOptionOnScreen;
    const VXFColor red = VXFColorMakeSRGB8Bit(255, 0, 0, 255);
    // The colour is set apart from any container or delegate, and passing null later brings back
    // the built-in one. Without that step the red would carry over into whatever is drawn
    // afterwards.
    VXColor_SetReferenceBackgroundColor(&red);
    EXPECT_EQ(filled(0x1000000, onScreen, 0xFFFF0000u), area);
    EXPECT_EQ(filled(0, onScreen, 0xFFFF0000u), 0) << "frames hidden";
    EXPECT_EQ(filled(0x1000000, VXRenderOptionStrikeMarkup, 0xFFFF0000u), 0) << "printed";
    VXColor_SetReferenceBackgroundColor(nullptr);
    EXPECT_EQ(filled(0x1000000, onScreen, 0xFFFF0000u), 0) << "the built-in colour is back";
    delegate.viewOptions = 0x1000000;
    auto image = pf::GraphicsContext::createImage(60, 40);
    container->drawGlyphs(VXGlyphDrawing{
        .count = 1, .atPoint = {5, 20}, .context = image.get(), .renderOptions = int32_t(onScreen), .delegate = &delegate});
    // Row 20 covers y 19 to 20, just under the drawing point, in the part of the strike below the
    // baseline. Any ink passes, so the test does not depend on the exact built-in colour.
    EXPECT_NE(pixelAt(image.get(), 10, 40 - 20), 0u) << "the built-in background";
}

} // namespace
