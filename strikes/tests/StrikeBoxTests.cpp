/*
 * Checks a strike box, the page rectangle that holds laid-out text, from placing and hit testing
 * to carets, drawing, revision bars and PDF links. Helpers build glyph runs with a generator and
 * turn them into lines; a test lays these out, wraps them in a box and asks about points or
 * offsets. Characters are 10 wide unless a glyph says otherwise, so an expected x can be read off
 * the offset. Coordinates grow upwards, and layout has to come before the box is made, because the
 * box hangs the text from its top by the height it finds.
 */
#include "strikes/box/VXStrikeBox.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "strikes/lines/VXAutotitleStrikeContainer.h"
#include "strikes/lines/VXCitationStrikeContainer.h"
#include "strikes/lines/VXReferenceStrikeContainer.h"
#include "strikes/links/VXHyperlinkStrikeContainer.h"
#include "strikes/lines/VXStoryPointStrikeContainer.h"
#include "strikes/tables/VXTableLineStrike.h"
#include "strikes/textboxes/VXTextBoxRendering.h"
#include "strikes/textboxes/VXTextBoxTextLayout.h"
#include "strikes/graphics/VXGraphicObjectRendering.h"
#include "strikes/inline/VXLiveLocatorStrikeContainer.h"
#include "strikes/inline/VXTableFormulaStrikeContainer.h"
#include "strikes/lines/GG_BuildSingleLineStrike.h"
#include "strikes/tests/StrikeTestSupport.h"
#include "strikes/tests/SurfacePixels.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXReferenceFormat.h"
#include "structures/objects/VXTextBox.h"
#include "structures/story/VXStoryPoint.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace strike_box_tests {

using namespace surface_pixels;

// One glyph of a line: its glypher and advance; every glyph stands for one character.
struct Glyph {
    // A bare pointer: the tests keep the object in a local or in the fixture for as long as the
    // line is used.
    VXGlypher* glypher;
    // An inline object shown as one character gets its whole width here, such as 30 for three
    // inner characters of 10.
    double advance = 10;
};

// A line of the glyphs (runs of ascent 10 and descent 3) whose text starts at the offset.
pf::Ref<VXLineStrike> lineOf(const std::vector<Glyph>& glyphs, uint64_t offset)
{
    VXGlyphGenerator* gg = GG_Alloc();
    VXGlyphRunAttributes run{};
    // The defaults come first and the text's own fill is then laid over them.
    GRA_FillDefaultAttributes(&run, VXFontMetrics{10, 3, 0, 2, 1, 5});
    run.fillType = 1;
    run.fillColor = VXFColorBlack();
    GG_StartNewRun(gg, run);
    // Offsets inside the generator count from 0 whatever the line's place in the text.
    uint64_t at = 0;
    for (const Glyph& glyph : glyphs) {
        VXGGGlyph g{};
        g.fGlyphGID = 5;
        g.fGlyphGlypher = glyph.glypher;
        g.fGlyphScale = 12;
        g.fGlyphX.fFloat = glyph.advance;
        g.fGlyphCharacterCount = 1;
        g.fGlyphOffset = at++;
        GG_AppendGlyph(gg, g);
    }
    pf::Ref<VXLineStrike> line = GG_BuildSingleLineStrike(gg);
    // The line is finished by now, so the generator can go. Generators handed to a container's
    // NoCopy initialiser are not disposed of by the tests.
    GG_Dispose(gg);
    // Moves the whole line at once: with offset 5 its glyphs 0 to 4 stand for characters 5 to 9.
    line->setLogicalOffset(offset);
    return line;
}

// What a view's owner hears while a box draws.
class RecordingDelegate : public VXRenderingDelegate {
public:
    // Kept in order of arrival and compared as a whole, so a missing, extra or swapped call fails
    // the test.
    QStringList calls;
    // The answer to annotationLevelsForObject; empty unless a test fills it.
    std::vector<VXStrikeAnnotationMarkupRange> markup;
    void willRenderContainerWithRangeContainerOffsetCorrection(pf::Range range, int64_t correction) override
    {
        // Location, length and correction go into the text, so ten characters from 0 read "will 0
        // 10 0".
        calls << QString("will %1 %2 %3").arg(range.location).arg(range.length).arg(correction);
    }
    void didRenderContainer() override { calls << "did"; }
    std::vector<VXStrikeAnnotationMarkupRange> annotationLevelsForObject(pf::Object*) override
    {
        // The question itself is recorded, which lets a test show that a box did not ask.
        calls << "markup";
        return markup;
    }
    void drawBackgroundForObjectContextRenderOptions(pf::Object*, pf::GraphicsContext*, uint32_t) override
    {
        calls << "behind";
    }
    void drawForegroundForObjectContextRenderOptions(pf::Object*, pf::GraphicsContext*, uint32_t) override
    {
        calls << "over";
    }
};

class Attachment : public VXStrikeContainerDrawingAttachment {
public:
    // Counts the calls, so drawing the attachment twice would show as well as not at all.
    int drawn = 0;
    void drawStrikeBoxAttachmentRenderOptions(VXStrikeContainer*, uint32_t) override { ++drawn; }
};

class StrikeBox : public testing::Test {
protected:
    // Owned by the fixture because the glyphs refer to it by bare pointer throughout a test.
    pf::Ref<RecordingGlypher> font = pf::make<RecordingGlypher>();
    // Two lines of five characters, 50 wide each, in a box 100 high at (100, 200).
    pf::Ref<VXStrikeBox> twoLineBox(uint8_t flags = 0)
    {
        std::vector<Glyph> five(5, Glyph{font.get()});
        auto cluster = VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange(
            {lineOf(five, 0), lineOf(five, 5)}, {0, 10});
        // Gives the cluster its height and the lines their places; the box reads the height to
        // hang the text.
        cluster->layout();
        return VXStrikeBox::initWithBoxStrikesFlags({{100, 200}, {300, 100}}, cluster, flags);
    }
};

TEST_F(StrikeBox, TextHangsFromTheTopAndKeepsItThere)
{
    auto box = twoLineBox();
    const double textHeight = box->strikes()->advance().height;
    // Two lines of ascent 10 and descent 3 make 26, so the loose bound leaves the exact line
    // spacing open.
    EXPECT_GT(textHeight, 20);
    // A strike's origin is its bottom, so text touching the top of a box 100 high starts at 100
    // less its own height.
    EXPECT_EQ(box->strikes()->origin().y, 100 - textHeight);
    EXPECT_EQ(box->logicalRange(), pf::makeRange(0, 10));
    // Setting the height hangs the text anew: 20 more height lifts it by 20.
    box->setBoxHeight(120);
    EXPECT_EQ(box->strikes()->origin().y, 120 - textHeight);
    // The limit is a cap and not a new height: 150 leaves the 120 as it is, while 50 below cuts
    // it.
    box->limitBoxHeight(150);
    EXPECT_EQ(box->box().size.height, 120);
    box->limitBoxHeight(50);
    EXPECT_EQ(box->box().size.height, 50);
    EXPECT_EQ(box->strikes()->origin().y, 120 - textHeight);   // capping moves nothing
    box->setBoxOrigin({10, 20});
    // The transform carries the box's place on the page, so the strikes inside can keep
    // coordinates that start from the box.
    EXPECT_EQ(box->contentTransform().tx, 10);
    EXPECT_EQ(box->contentTransform().ty, 20);
    // Started at 5 so that the zeros checked below prove the call wrote both of them.
    int64_t offsetCorrection = 5, lengthCorrection = 5;
    EXPECT_TRUE(box->lineStrikeAtOffsetOffsetCorrectionLengthCorrection(7, &offsetCorrection, &lengthCorrection));
    EXPECT_EQ(offsetCorrection, 0);
    EXPECT_EQ(lengthCorrection, 0);
}

TEST_F(StrikeBox, PointsOfThePageFindCharactersAndCarets)
{
    auto box = twoLineBox();
    // The box runs from 200 to 300 on the page. Both lines are built alike, so each takes half of
    // the cluster's height.
    const double top = 300, lineHeight = box->strikes()->advance().height / 2;
    // The left part of the third character of the first line, then of the second line.
    const pf::Point first{100 + 22, top - lineHeight / 2}, second{100 + 22, top - lineHeight * 1.5};
    pf::Object* deepest = nullptr;
    const VXTextLocationEdge a = box->deepHitTestContainerMostDeepContainer(first, &deepest);
    // With no inline object under the point, the box itself is the deepest container.
    EXPECT_EQ(deepest, box.get());
    EXPECT_TRUE(VXTextLocationIsPlainLocation(a.location));
    // x is 22 into the text, which is 2 into the third character (20 to 30), hence offset 2. The
    // same x one line lower adds the five characters of the first line and gives 7.
    EXPECT_EQ(a.location.rootOffset, 2u);
    EXPECT_EQ(box->textLocationEdgeAtPoint(second).location.rootOffset, 7u);
    EXPECT_EQ(box->hitTestContainerAdjustForClick(second, true).offset, 7u);
    // This hit test expects a point in the box's own coordinates, so the page point is converted
    // first; the two calls above take page points.
    EXPECT_EQ(box->hitTestContainerPoint(box->pixelToLocalPixel(second)).offset, 7u);

    // The caret of offset 5 stands at the start of the second line, as tall as it.
    pf::Point caret;
    // A height is not negative, so -1 shows whether the call filled these in.
    double descent = -1, ascent = -1;
    ASSERT_TRUE(box->pointDescentAscentForTextLocation(&caret, &descent, &ascent, VXTextLocationMakePlain(5)));
    // The caret comes back in the box's coordinates, so the start of a line is 0 and not the
    // page's 100.
    EXPECT_NEAR(caret.x, 0, 1e-9);
    // The y is the bottom edge of the second line: two line heights below the box's top at 100.
    EXPECT_NEAR(caret.y, 100 - 2 * lineHeight, 1e-9);
    EXPECT_NEAR(descent + ascent, lineHeight, 1e-9);
    EXPECT_GT(descent, 0);
    // Character 3 is plain text, so a location that calls it an inline element has no caret.
    EXPECT_FALSE(box->pointDescentAscentForTextLocation(&caret, &descent, &ascent,
                                                        VXTextLocationMakeInlineElement(3)));
    // Offset 6 is the second glyph of the second line, one advance in.
    EXPECT_EQ(box->getGlyphOriginAtOffset(6).x, 10);
}

// Both outer answers have to come from the lines and not from the cluster's range, which would
// give 0 above the text.
TEST_F(StrikeBox, PointsAboveAndBelowALaterPagesLinesFindItsFirstAndLastCharacters)
{
    // A later page's text: the cluster spans from the start of the text,
    // its lines hold characters 20 to 29.
    std::vector<Glyph> five(5, Glyph{font.get()});
    auto cluster = VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange({lineOf(five, 20), lineOf(five, 25)},
                                                                              {0, 30});
    cluster->layout();
    auto box = VXStrikeBox::initWithBoxStrikesFlags({{100, 200}, {300, 100}}, cluster, 0);
    const double height = cluster->advance().height;
    // The box's points, y upwards: above the top line, then below the last.
    const struct {
        // The text hangs from y 100. A quarter of its height down is the middle of the first line,
        // three quarters the middle of the second.
        double y;
        // Below the last line the answer is the end of the text, 30, although x 2 is near that
        // line's start.
        uint64_t offset;
    } cases[] = {{100 + 5, 20}, {100 - height - 5, 30}, {100 - height / 4, 20}, {100 - height * 3 / 4, 25}};
    for (const auto& c : cases)
        EXPECT_EQ(box->hitTestContainerPoint({2, c.y}).offset, c.offset) << c.y;
}

// Only the type, root offset and inner offset are checked here; which container is deepest is left
// to the later tests.
TEST_F(StrikeBox, DeepHitTestLooksIntoTheInlineObjectUnderThePoint)
{
    auto frame = VXGraphicObjectRendering::
        initWithFrameSizeFrameStrokeTypeFrameLineWidthFrameCornerRadiusFrameLineColorFillTypeFillColorAdjustLineToFitVerticalPositionAlphaRuntimeID(
            VXGraphicObjectRendering::Frame{.size = {10, 10}, .runtimeID = 1});
    auto custom = pf::make<RecordingGlypher>();
    // With this value the glypher counts as a custom inline element, as the points at 32 and 38
    // show, while the fixture's font, left as made, counts as plain text.
    custom->flags = 0x10;
    // The formula has no glyphs of its own and sits at model offset 2, the number taken off its
    // root offset below.
    auto formula = VXTableFormulaStrikeContainer::initWithGlyphArrayNoCopyOffsetInModelParagraphLevelTableFormula(
        GG_Alloc(), 2, 0, VXTableFormula::initWithCodeValue("SUM(LEFT)", 3).get());
    // Characters: 0 plain, 1 an image, 2 a formula, 3 a custom element, 4 plain.
    auto line = lineOf({{font.get()}, {frame.get()}, {formula.get()}, {custom.get()}, {font.get()}}, 0);
    // The box is exactly as high as the line, so the line starts at y 0 and half its height lies
    // inside it.
    auto box = VXStrikeBox::initWithBoxStrikesFlags({{0, 0}, {100, line->advance().height}}, line, 0);
    const double y = line->advance().height / 2;
    struct Case {
        // Character n covers 10n to 10n + 10, so 13 falls in the image, 22 and 28 in the formula,
        // 32 and 38 in the custom element.
        double x;
        VXInlineLocationType type;
        // For a custom element this tells the half that was hit: 0 left of its middle at 35, 1
        // right of it.
        uint64_t root, inlineOffset;
    };
    const Case cases[] = {
        {13, kILT_InlineElement, 1, 0},
        {22, kILT_TableFormula, 0, 0},   // the formula's offset less its model offset (2)
        {28, kILT_TableFormula, 0, 0},   // its end still belongs to it
        {32, kILT_CustomInline, 3, 0},   // leading side
        {38, kILT_CustomInline, 3, 1},   // trailing side
        {42, kILT_None, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const VXTextLocationEdge edge = box->textLocationEdgeAtPoint({c.x, y});
        EXPECT_EQ(edge.location.inlineLocationType, c.type);
        EXPECT_EQ(edge.location.rootOffset, c.root);
        EXPECT_EQ(edge.location.offsetInInline, c.inlineOffset);
    }
}

TEST_F(StrikeBox, DeepHitTestEntersTheTextOfAnAutotitle)
{
    // The autotitle's own text: three characters, 10 wide each.
    VXGlyphGenerator* title = GG_Alloc();
    VXGlyphRunAttributes run{};
    GRA_FillDefaultAttributes(&run, VXFontMetrics{10, 3, 0, 2, 1, 5});
    // The title has a generator of its own, separate from the one that lineOf uses for the outer
    // line.
    GG_StartNewRun(title, run);
    for (int i = 0; i < 3; ++i) {
        VXGGGlyph g{};
        g.fGlyphGlypher = font.get();
        g.fGlyphScale = 12;
        g.fGlyphX.fFloat = 10;
        g.fGlyphCharacterCount = 1;
        g.fGlyphOffset = uint64_t(i);
        GG_AppendGlyph(title, g);
    }
    // Its title counts from the segment's first glyph, at model offset 1.
    auto autotitle = VXAutotitleStrikeContainer::initWithGlyphArrayNoCopy(title, 1, 0, pf::makeRange(1, 4), "", nullptr,
                                                                          7, nullptr, 0);
    // To the outer line the autotitle is a single character, 30 wide like the three glyphs inside
    // it. It covers 10 to 40, with plain characters on both sides.
    auto line = lineOf({{font.get()}, {autotitle.get(), 30}, {font.get()}}, 0);
    auto box = VXStrikeBox::initWithBoxStrikesFlags({{0, 0}, {100, line->advance().height}}, line, 0);
    const double y = line->advance().height / 2;
    struct Case {
        double x;
        // x 22 is 12 into the title, the left half of its second character, so offset 1 leading. x
        // 38 is 28 into it, the right half of the third, so offset 3 trailing.
        uint64_t inlineOffset;
        bool leading;
    };
    // Inside the second character of the title; at the title's end, which
    // still belongs to it.
    for (const Case& c : {Case{22, 1, true}, Case{38, 3, false}}) {
        SCOPED_TRACE(c.x);
        // Cleared for each case, so that an answer from the case before cannot pass.
        pf::Object* deepest = nullptr;
        const VXTextLocationEdge edge = box->deepHitTestContainerMostDeepContainer({c.x, y}, &deepest);
        EXPECT_EQ(edge.location.inlineLocationType, kILT_Autotitle);
        EXPECT_EQ(edge.location.rootOffset, 0u);   // the autotitle's offset less its model offset (1)
        EXPECT_EQ(edge.location.offsetInInline, c.inlineOffset);
        EXPECT_EQ(edge.leadingEdge, c.leading);
        EXPECT_EQ(deepest, autotitle.get());
    }
    // The plain characters beside it stay plain.
    pf::Object* deepest = nullptr;
    // 3 into the last plain character, which starts where the autotitle ends at 40.
    EXPECT_EQ(box->deepHitTestContainerMostDeepContainer({43, y}, &deepest).location.inlineLocationType, kILT_None);
    EXPECT_EQ(deepest, box.get());
}

// Each half is one character of the text with two characters of title inside. A caret has to be
// looked up across both halves, which must be recognised as the same autotitle.
TEST_F(StrikeBox, AnAutotitleCutOverTwoLinesIsOneInline)
{
    // Each segment shows two characters of the title, 10 wide each.
    auto segment = [&](uint64_t lineStart) {
        VXGlyphGenerator* title = GG_Alloc();
        VXGlyphRunAttributes run{};
        GRA_FillDefaultAttributes(&run, VXFontMetrics{10, 3, 0, 2, 1, 5});
        GG_StartNewRun(title, run);
        for (int i = 0; i < 2; ++i) {
            VXGGGlyph g{};
            g.fGlyphGlypher = font.get();
            g.fGlyphScale = 12;
            g.fGlyphX.fFloat = 10;
            g.fGlyphCharacterCount = 1;
            g.fGlyphOffset = uint64_t(i);
            GG_AppendGlyph(title, g);
        }
        // Both halves are made with the same arguments; the line start set next is what tells them
        // apart.
        auto container = VXAutotitleStrikeContainer::initWithGlyphArrayNoCopy(title, 1, 0, pf::makeRange(1, 4), "",
                                                                              nullptr, 7, nullptr, 0);
        // Counted in the title's range, which starts at 1: line start 1 shows the title from its
        // offset 0, line start 3 from its offset 2.
        container->setLineStartOffset(lineStart);
        return container;
    };
    auto first = segment(1), second = segment(3);
    // The characters are 0 plain, 1 the first half, 2 the second half and 3 plain, two on each
    // line.
    auto cluster = VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange(
        {lineOf({{font.get()}, {first.get(), 20}}, 0), lineOf({{second.get(), 20}, {font.get()}}, 2)}, {0, 4});
    cluster->layout();
    auto box = VXStrikeBox::initWithBoxStrikesFlags({{0, 0}, {100, cluster->advance().height}}, cluster, 0);
    // The end is exclusive: the inline covers characters 1 and 2.
    EXPECT_EQ(box->findInlineEndOffset(1), 3u);
    // A plain character is no inline, so the answer is the offset that was asked about; the same
    // holds for 3 below.
    EXPECT_EQ(box->findInlineEndOffset(0), 0u);
    EXPECT_EQ(box->findInlineEndOffset(3), 3u);

    // Carets inside the title: its second character in the first line, its
    // fourth in the second line.
    const double lineHeight = cluster->advance().height / 2;
    struct Case {
        uint64_t inlineOffset;
        // The first line is on top, so its bottom is one line height up, and that of the second is
        // 0. Offset 1 is the second glyph after a plain character, x 10 + 10; offset 3 is the
        // second glyph of its line, x 10.
        double x, lineBottom;
    };
    for (const Case& c : {Case{1, 20, lineHeight}, Case{3, 10, 0}}) {
        SCOPED_TRACE(c.inlineOffset);
        pf::Point caret{-1, -1};
        double descent = 0, ascent = 0;
        ASSERT_TRUE(box->pointDescentAscentForTextLocation(&caret, &descent, &ascent,
                                                           VXTextLocationMakeAutotitle(1, c.inlineOffset)));
        EXPECT_NEAR(caret.x, c.x, 1e-9);
        // The caret's height comes from the title's own text, so it is held to its line and not to
        // an exact y.
        EXPECT_GE(caret.y, c.lineBottom - 1e-9);
        EXPECT_LT(caret.y, c.lineBottom + lineHeight);
        EXPECT_GT(descent + ascent, 0);
    }
    // A place the title does not reach.
    EXPECT_FALSE(box->pointDescentAscentForTextLocation(nullptr, nullptr, nullptr, VXTextLocationMakeAutotitle(1, 9)));
}

TEST_F(StrikeBox, RenderingTellsTheOwnerAndDrawsItsMarkup)
{
    // The flag makes the box ask its delegate for markup; the box without it further down does not
    // ask.
    auto box = twoLineBox(VXStrikeBoxMayContainAnnotations);
    RecordingDelegate delegate;
    // Characters 1 and 2, which span 110 to 130 on the page.
    delegate.markup = {{pf::makeRange(1, 2), 3}};
    Attachment attachment;
    box->setDrawingAttchment(&attachment);
    auto image = pf::GraphicsContext::createImage(450, 350);
    image->saveGState();
    // 0x86 is 0x84 with 0x2 added; the second render below leaves that bit out.
    box->renderInRectContextRenderOptionsRenderingDelegate({{0, 0}, {450, 350}}, image.get(), 0x86, &delegate);
    image->restoreGState();
    // The order matters: markup has to be known before anything is painted, the owner's background
    // goes under its foreground, and "did" closes what "will" opened.
    EXPECT_EQ(delegate.calls, (QStringList{"will 0 10 0", "markup", "behind", "over", "did"}));
    EXPECT_EQ(attachment.drawn, 1);

    // Characters 1 and 2 of the first line carry the markup's background.
    const double lineHeight = box->strikes()->advance().height / 2;
    // The expected colour is painted through the same kind of surface, because it is partly
    // transparent and its stored pixel need not equal the colour's components.
    auto swatch = pf::GraphicsContext::createImage(1, 1);
    VXFColorSetFillIn(swatch.get(), VXFColor_AnnotationMarkupBackground(0x86));
    swatch->fillRect({{0, 0}, {1, 1}});
    // The middle of the first line, counted down from the top of the box at 300.
    const int y = int(300 - lineHeight / 2);
    // x 115 is inside character 1; a difference of up to 3 allows for rounding in the blending.
    EXPECT_TRUE(near(surfacePixel(*image, 100 + 15, y), surfacePixel(*swatch, 0, 0), 3));
    // Character 0 here and character 3 below lie just outside the marked range, which pins the
    // background's ends.
    EXPECT_EQ(surfaceAlpha(*image, 100 + 5, y), 0);
    EXPECT_EQ(surfaceAlpha(*image, 100 + 35, y), 0);

    // A box without comments is not asked for them, nor drawn behind without 0x2.
    auto plain = twoLineBox();
    RecordingDelegate quiet;
    auto other = pf::GraphicsContext::createImage(450, 350);
    plain->renderInRectContextRenderOptionsRenderingDelegate({{0, 0}, {450, 350}}, other.get(), 0x84, &quiet);
    EXPECT_EQ(quiet.calls, (QStringList{"will 0 10 0", "did"}));
}

// Two lines of five characters (13 high, the first on top) that draw
// nothing beyond themselves, so that the margin left of a box is its own.
class TwoFlatLines : public VXStrike {
public:
    // The size is set by hand, so the lines are exactly 13 high and no line spacing enters the
    // expected pixels.
    TwoFlatLines() : VXStrike({0, 10}) { mutableBounds().size = {50, 26}; }
    std::optional<std::vector<pf::Rect>> getSelectionRegion(pf::Range range, bool, bool) const override
    {
        // Offsets 0 to 4 are in the upper line, from 13 to 26, the rest in the lower one.
        const double bottom = range.location < 5 ? 13 : 0;
        // The rectangle is an edge without width at the start of the range: location 7 gives x 20
        // and bottom 0. The range's length and both flags make no difference. Adding the origin
        // puts it where the strike stands in the box.
        return std::vector<pf::Rect>{
            pf::offsetRect({{double(range.location % 5) * 10, bottom}, {0, 13}}, origin().x, origin().y)};
    }
};

TEST_F(StrikeBox, RevisionBarsStandLeftOfTheBoxEvenWhenItsTextIsNotDrawn)
{
    // The text is 26 high and hangs from 300, so the first line covers 287 to 300 on the page and
    // the second 274 to 287.
    auto box = VXStrikeBox::initWithBoxStrikesFlags({{100, 200}, {300, 100}}, pf::make<TwoFlatLines>(), 0);
    // Covers both lines, so its bar runs from 275 to 297.
    VXStrikeRevisionMarkRange weak{VXTextLocationRangeMakeFromNSRange(pf::makeRange(0, 10)), false};
    // Covers characters 5 to 8 of the second line, so its bar runs from 275 to 284.
    VXStrikeRevisionMarkRange strong{VXTextLocationRangeMakeFromNSRange(pf::makeRange(5, 4)), true};
    // Paints the colour on a single pixel, so that it is compared in the form in which a surface
    // stores it.
    auto colourOf = [](VXFColor color) {
        auto swatch = pf::GraphicsContext::createImage(1, 1);
        VXFColorSetFillIn(swatch.get(), color);
        swatch->fillRect({{0, 0}, {1, 1}});
        return surfacePixel(*swatch, 0, 0);
    };
    // The lines span 274 to 300; a bar runs from 1 above the bottom of the
    // last line of its range to 3 below the top of its first.
    struct Case {
        std::vector<VXStrikeRevisionMarkRange> marks;
        // 0x104 and 0x4 differ in bit 0x100, the one that turns the bars on.
        uint32_t options;
    };
    for (const Case& c : {Case{{weak, strong}, 0x104}, Case{{weak}, 0x104}, Case{{}, 0x104}, Case{{weak}, 0x4}}) {
        SCOPED_TRACE(testing::Message() << c.marks.size() << " marks, options " << c.options);
        // The same box serves all cases; setting the ranges replaces those of the case before,
        // also with an empty list.
        box->setRevisionMarkRanges(c.marks);
        RecordingDelegate delegate;
        auto image = pf::GraphicsContext::createImage(450, 350);
        image->saveGState();
        // Only the margin is asked for: the box and its text lie outside it.
        box->renderInRectContextRenderOptionsRenderingDelegate({{90, 200}, {5, 100}}, image.get(), c.options,
                                                               &delegate);
        image->restoreGState();
        // The text is outside the requested rectangle, so the owner hears nothing, although the
        // bars may still be drawn.
        EXPECT_TRUE(delegate.calls.isEmpty());
        const bool bars = !c.marks.empty() && (c.options & 0x100);
        if (!bars) {
            // The point where a bar would be; it stays empty without marks and without the option
            // bit.
            EXPECT_EQ(surfaceAlpha(*image, 94, 290), 0);
            continue;
        }
        // Options 0 give the light colours, which fits because none of the render options here has
        // the dark bit 0x400.
        const RGBA weakColour = colourOf(VXFColor_RevisionMarksColorWithStrong(false, 0));
        const RGBA strongColour = colourOf(VXFColor_RevisionMarksColorWithStrong(true, 0));
        EXPECT_TRUE(near(surfacePixel(*image, 94, 290), weakColour));
        // One below the bar's bottom at 275; 297 in the next check is the first row above its top.
        EXPECT_EQ(surfaceAlpha(*image, 94, 274), 0);
        EXPECT_EQ(surfaceAlpha(*image, 94, 297), 0);
        // The box starts at 100, so the bar fills the pixel columns 93 and 94 and leaves 92 and 95
        // empty.
        EXPECT_EQ(surfaceAlpha(*image, 92, 290), 0);   // 2 wide, from 7 to 5 left of the box
        EXPECT_EQ(surfaceAlpha(*image, 95, 290), 0);
        // The strong bar of the second line lies over the weak one.
        EXPECT_TRUE(near(surfacePixel(*image, 94, 280), c.marks.size() > 1 ? strongColour : weakColour));
        EXPECT_TRUE(near(surfacePixel(*image, 93, 275), c.marks.size() > 1 ? strongColour : weakColour));
    }
}

TEST_F(StrikeBox, PdfLinksOfItsTextLandWhereTheTextStands)
{
    // A line of a plain character and a live locator's text, 20 wide.
    VXGlyphGenerator* locatorGlyphs = GG_Alloc();
    VXGlyphRunAttributes run{};
    GRA_FillDefaultAttributes(&run, VXFontMetrics{10, 3, 0, 2, 1, 5});
    GG_StartNewRun(locatorGlyphs, run);
    for (int i = 0; i < 2; ++i) {
        VXGGGlyph g{};
        g.fGlyphGlypher = font.get();
        g.fGlyphScale = 12;
        g.fGlyphX.fFloat = 10;
        g.fGlyphCharacterCount = 1;
        g.fGlyphOffset = uint64_t(i);
        GG_AppendGlyph(locatorGlyphs, g);
    }
    // The glyphs go to the locator, which shows them as its own line; the outer line below sees
    // one glyph 20 wide.
    auto locator = VXLiveLocatorStrikeContainer::initWithGlyphArrayNoCopyOffsetInModelParagraphLevelLiveLocator(
        locatorGlyphs, 1, 0, VXLiveLocator::initWithDisplayTextTargetIdentifier("12", "chapter-2").get());
    // Line finishing marks a line holding destinations; only such lines pass the call on.
    VXGlyphGenerator* outer = GG_Alloc();
    GG_StartNewRun(outer, run);
    // The line is put together by hand and not with lineOf, because it needs the flag for PDF
    // anchors in its setup.
    for (auto [glypher, advance] : {std::pair<VXGlypher*, double>{font.get(), 10}, {locator.get(), 20}}) {
        VXGGGlyph g{};
        g.fGlyphGlypher = glypher;
        g.fGlyphScale = 12;
        g.fGlyphX.fFloat = advance;
        g.fGlyphCharacterCount = 1;
        // The offset follows from the glypher: 0 for the plain character, 1 for the locator.
        g.fGlyphOffset = glypher == font.get() ? 0 : 1;
        GG_AppendGlyph(outer, g);
    }
    uint64_t characters = 0;
    // Also reports how many characters the runs cover, which becomes the line's range below.
    std::vector<pf::Ref<VXStrike>> words = GG_MakeRunStrikes(outer, &characters);
    GG_Dispose(outer);
    VXLineStrikeSetup setup;
    setup.logicalRange = pf::makeRange(0, characters);
    setup.lineSpacingNumber = 1.0;
    setup.lineFlags = VXLineFlagsPDFAnchors;
    auto line = VXLineStrike::initWithWordsNoCopy(std::move(words), setup);
    // The locator needs its place in the line before its link can be put on the page.
    line->layout();
    auto box = VXStrikeBox::initWithBoxStrikesFlags({{100, 200}, {300, 100}}, line, 0);

    QTemporaryDir dir;
    const QString path = dir.filePath("box.pdf");
    auto pdf = pf::GraphicsContext::createPDF(path, 400, 400);
    box->setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(pdf.get(), {0, 0}, nullptr);
    pdf->fillRect({{0, 0}, {1, 1}});
    // Finishing writes the file that qpdf reads next, so going on after a failure would make no
    // sense.
    ASSERT_TRUE(pdf->finish());
    QProcess qpdf;
    // This needs the qpdf program on the machine. If it does not start, the output is empty and
    // the match below fails.
    qpdf.start("qpdf", {"--json", path});
    qpdf.waitForFinished(30000);
    const QString json = QString::fromUtf8(qpdf.readAllStandardOutput());
    // qpdf writes text strings with a "u:" prefix. The lazy part runs over line breaks to the
    // first /Rect after the destination, so the pattern relies on /Dest being listed before /Rect.
    const QRegularExpressionMatch m =
        QRegularExpression("\"/Dest\":\\s*\"u:chapter-2\"[\\s\\S]*?\"/Rect\":\\s*\\[\\s*([-\\d.]+),\\s*([-\\d.]+),\\s*([-\\d.]+),\\s*([-\\d.]+)")
            .match(json);
    ASSERT_TRUE(m.hasMatch()) << json.toStdString();
    // The locator's line stands on the outer line's baseline.
    const double baseline = 200 + line->origin().y + line->baseline();
    VXLineStrike* own = locator->strike();
    // The box's left edge at 100 plus the plain character's 10; the right edge checked below adds
    // the locator's 20.
    EXPECT_NEAR(m.captured(1).toDouble(), 110, 0.01);
    // The rectangle's bottom is the bottom of the locator's own line, which is its baseline height
    // below the shared baseline; the top adds that line's full height.
    EXPECT_NEAR(m.captured(2).toDouble(), baseline - own->baseline(), 0.01);
    EXPECT_NEAR(m.captured(3).toDouble(), 130, 0.01);
    EXPECT_NEAR(m.captured(4).toDouble(), baseline - own->baseline() + own->advance().height, 0.01);
}

TEST_F(StrikeBox, EmptyBoxStillTellsTheOwnerAndAnswersZeros)
{
    // A box may have no strikes at all; each question asked below must then answer without
    // reaching for them.
    auto box = VXStrikeBox::initWithBoxStrikesFlags({{0, 0}, {50, 50}}, nullptr, 0);
    RecordingDelegate delegate;
    auto image = pf::GraphicsContext::createImage(60, 60);
    box->renderInRectContextRenderOptionsRenderingDelegate({{0, 0}, {60, 60}}, image.get(), 0x7, &delegate);
    // The calls stay paired, with an empty range, so an owner can rely on "did" after "will".
    EXPECT_EQ(delegate.calls, (QStringList{"will 0 0 0", "did"}));
    EXPECT_EQ(box->logicalLength(), 0u);
    EXPECT_EQ(box->refreshRectForRange({0, 4}), pf::ZeroRect);
    EXPECT_EQ(box->textLocationEdgeAtPoint({10, 10}).location.rootOffset, 0u);
    // The results are passed as null too, so the call has to cope with both the missing text and
    // the missing places to write to.
    EXPECT_FALSE(box->pointDescentAscentForTextLocation(nullptr, nullptr, nullptr, VXTextLocationMakePlain(0)));
    // No context either; coming back from this call is the check, as nothing can be drawn.
    box->renderInRectContextRenderOptionsRenderingDelegate({{0, 0}, {60, 60}}, nullptr, 0x7, &delegate);
    EXPECT_TRUE(image->ok());
}

// The text of an inline object: characters 10 wide each, offsets from 0.
VXGlyphGenerator* innerText(VXGlypher* glypher, int characters)
{
    // The generator is returned open, for a NoCopy initialiser to take over, so it is not disposed
    // of here.
    VXGlyphGenerator* text = GG_Alloc();
    VXGlyphRunAttributes run{};
    GRA_FillDefaultAttributes(&run, VXFontMetrics{10, 3, 0, 2, 1, 5});
    GG_StartNewRun(text, run);
    for (int i = 0; i < characters; ++i) {
        VXGGGlyph g{};
        g.fGlyphGlypher = glypher;
        g.fGlyphScale = 12;
        g.fGlyphX.fFloat = 10;
        g.fGlyphCharacterCount = 1;
        g.fGlyphOffset = uint64_t(i);
        GG_AppendGlyph(text, g);
    }
    return text;
}

// Sets a text box's text as one line of the given font, 10 per character.
class OneLineTextBoxLayout : public VXTextBoxTextLayout {
public:
    explicit OneLineTextBoxLayout(VXGlypher* font) : font_(font) {}
    pf::Ref<VXStrike> layoutTextInFrameWidth(const pf::AttributedString* text, double) const override
    {
        return lineOf(std::vector<Glyph>(text->length(), Glyph{font_}), 0);
    }

private:
    // Not owned; it is the fixture's font, which outlives the layout.
    VXGlypher* font_;
};

TEST_F(StrikeBox, DeepHitTestNamesTheInlineObjectOfEachKindAndItsDeepestContainer)
{
    OneLineTextBoxLayout layout(font.get());
    // Makes the layout the one in use until the test ends. It is declared after the layout, so it
    // is destroyed first and does not outlast it.
    VXServiceScope<VXTextBoxTextLayout> activeLayout(&layout);
    // Each inline segment shows its text from offset 1 on and starts at
    // model offset 1, so the location names its character less one and the
    // offsets inside count from 1; the text box has no model offset.
    auto hyperlink = VXHyperlinkStrikeContainer::initWithGlyphArrayNoCopy(
        innerText(font.get(), 3), 1, 0,
        VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
            pf::AttributedString::create("abc").get(), "https://example.org", true, 0));
    auto reference = VXReferenceStrikeContainer::initWithGlyphArrayNoCopy(
        innerText(font.get(), 3), 1, 0, true,
        VXReference::initWithTargetIDFormatUniqueIDModelStringLength(
            "fig-1", VXReferenceFormat::initWithFormatElementsFormatName({}, QString()), "xr-1", 3));
    auto point = VXStoryPoint::initWithValuesRuntimeIdentification({}, 0);
    // Both story point containers show the same point and differ in the last argument, which
    // decides whether the point is an inline or plain text.
    auto expanded = VXStoryPointStrikeContainer::initWithGlyphArrayNoCopy(innerText(font.get(), 3), 1, 0, point, 0, true);
    auto collapsed =
        VXStoryPointStrikeContainer::initWithGlyphArrayNoCopy(innerText(font.get(), 3), 1, 0, point, 0, false);
    // 50 wide with its 30-wide text centred: the text starts 10 into it.
    auto textBox = VXTextBoxRendering::initWithTextBoxFrameSize(
        VXTextBox::initWithTextFrameSize(pf::AttributedString::create("xyz").get(), {50, 13}).get(), {50, 13});
    auto citation = VXCitationStrikeContainer::initWithGlyphArrayNoCopy(innerText(font.get(), 3), 1, 0, true,
                                                                        VXExternalCitation::create());
    // Characters: 0 plain [0, 10), 1 hyperlink [10, 40), 2 reference [40, 70),
    // 3 expanded story point [70, 100), 4 collapsed one [100, 130), 5 text box
    // [130, 180), 6 citation [180, 210), 7 plain [210, 220).
    auto line = lineOf({{font.get()},
                        {hyperlink.get(), 30},
                        {reference.get(), 30},
                        {expanded.get(), 30},
                        {collapsed.get(), 30},
                        {textBox.get(), 50},
                        {citation.get(), 30},
                        {font.get()}},
                       0);
    auto box = VXStrikeBox::initWithBoxStrikesFlags({{0, 0}, {300, line->advance().height}}, line, 0);
    const double y = line->advance().height / 2;
    struct Case {
        const char* what;
        // Measured from the line's start. 22 is 12 into the hyperlink, so its second character;
        // 152 is 22 into the text box, 12 into its centred text.
        double x;
        VXInlineLocationType type;
        // The hyperlink is character 1 less model offset 1, so root 0, and its second character
        // counts as 2. The citation is 6 less 1, so 5. The text box and the collapsed story point
        // keep their own 5 and 4.
        uint64_t root, inlineOffset;
        bool leading;
        // The hyperlink, the text box and the citation name themselves; references and story
        // points leave the box as the deepest container.
        pf::Object* deepest;
    };
    const Case cases[] = {
        {"the hyperlink's second character", 22, kILT_Hyperlink, 0, 2, true, hyperlink.get()},
        {"the hyperlink's end", 38, kILT_Hyperlink, 0, 4, false, hyperlink.get()},
        {"the reference's second character", 52, kILT_XRef, 1, 2, true, box.get()},
        {"an expanded story point", 75, kILT_StoryPoint, 2, 0, true, box.get()},
        {"a collapsed story point is plain text", 105, kILT_None, 4, 0, true, box.get()},
        {"the text box's second character", 152, kILT_TextBox, 5, 1, true, textBox.get()},
        {"the citation's second character", 192, kILT_Citation, 5, 2, true, citation.get()},
        {"plain text after them", 212, kILT_None, 7, 0, true, box.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf::Object* deepest = nullptr;
        const VXTextLocationEdge edge = box->deepHitTestContainerMostDeepContainer({c.x, y}, &deepest);
        EXPECT_EQ(edge.location.inlineLocationType, c.type);
        EXPECT_EQ(edge.location.rootOffset, c.root);
        EXPECT_EQ(edge.location.offsetInInline, c.inlineOffset);
        EXPECT_EQ(edge.leadingEdge, c.leading);
        EXPECT_EQ(deepest, c.deepest);
    }

    // The caret of the text box's second character stands where its text
    // shows it: 10 into the box, 10 into the text.
    pf::Point caret;
    ASSERT_TRUE(box->pointDescentAscentForTextLocation(
        &caret, nullptr, nullptr, VXTextLocationMakeByMakingInline(kILT_TextBox, 1, VXTextLocationMakePlain(5))));
    EXPECT_NEAR(caret.x, 130 + 10 + 10, 1e-9);
    // A hyperlink's text is one inline with a caret of its own.
    EXPECT_EQ(box->findInlineEndOffset(1), 2u);
    // Offset 2 is the second character, as inner offsets count from 1, hence 10 into a link that
    // starts at 10.
    ASSERT_TRUE(box->pointDescentAscentForTextLocation(
        &caret, nullptr, nullptr, VXTextLocationMakeByMakingInline(kILT_Hyperlink, 2, VXTextLocationMakePlain(1))));
    EXPECT_NEAR(caret.x, 10 + 10, 1e-9);
}

// Two cells of 100 × 40 side by side, the grid 10 points into the table's
// glyph; each cell holds one line of three characters.
class StrikeBoxTable : public StrikeBox {
protected:
    // Kept so that a test can compare the deepest container with a certain cell.
    std::vector<pf::Ref<VXNewTableCellRendering>> cells;
    pf::Ref<VXStrikeBox> box;
    // Measured in SetUp and not written as a number, so the tests do not depend on how the line
    // places the table.
    pf::Point gridInBox;   // where the grid's origin stands in the box

    void SetUp() override
    {
        // Two columns of 100 and one row of 40; the cells take their frames from it, so it has to
        // exist first.
        auto grid = VXTableGrid::initWithColumnsRowsLeadingSpaceIsRTL({100, 100}, {40}, 0, false);
        for (int64_t column = 0; column < 2; ++column) {
            VXTableCellRenderingSetup setup;
            setup.gridRect = VXGridRectMake(column, 0, 1, 1);
            setup.box = {{0, 0}, {100, 40}};
            auto text = lineOf(std::vector<Glyph>(3, Glyph{font.get()}), 0);
            setup.strikeHeight = text->advance().height;
            auto chunks = pf::MutableArray::create();
            chunks->addObject(text);
            setup.lineChunks = chunks;
            cells.push_back(VXNewTableCellRendering::initWithSetup(setup));
            // The frame comes from the grid position: the second cell starts at x 100.
            cells.back()->setCellFrame(grid->rectFromGridRect(cells.back()->gridRect()));
        }
        // The size is the grid with a margin around it: 10 + 200 + 10 across and 1 + 40 + 1 up,
        // with the origin at (10, 1).
        auto group = VXNewTableRowGroupRendering::initWithCellsNoCopyGridSizeGridOriginBleedsFeatureFlags(
            cells, grid, {220, 42}, {10, 1}, 0, 0, 0);
        // The whole row group takes the place of a glypher, so the table is one glyph and one
        // character of the text.
        auto word = VXCGStrike::make(
            VXCGStrikeRun{.glyphs = std::vector<VXStrikeGlyph>{baseGlyph(220)},
                          .glypher = group,
                          .fontMetrics = group->metrics(),
                          .fontSize = 1.0,
                          .logicalRange = pf::makeRange(0, 1)});
        VXLineStrikeSetup setup;
        setup.logicalRange = pf::makeRange(0, 1);
        setup.lineFlags = 0x3;
        auto line = VXTableLineStrike::initWithWordsNoCopy({word}, setup);
        // The height is worked out before the layout places the word in the line.
        line->calcAndSetLineHeight(false, nullptr, 0, false);
        line->layout();
        box = VXStrikeBox::initWithBoxStrikesFlags({{0, 0}, {300, line->advance().height}}, line, 0);
        const auto rects = box->getSelectionRectsForRangeLeadingEdgeUnifyHeight({0, 1}, true, false);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // unset grid origin.
        ASSERT_TRUE(rects && !rects->empty());
        // The selection rectangle of the table's character gives its corner; the grid starts 10
        // and 1 further in, as passed to the row group.
        gridInBox = {rects->front().origin.x + 10, rects->front().origin.y + 1};
    }
    // Turns a point of the grid, y up from the grid's bottom, into one of the box.
    pf::Point at(double gridX, double gridY) const { return {gridInBox.x + gridX, gridInBox.y + gridY}; }
};

TEST_F(StrikeBoxTable, AClickEntersTheCellOrWithATableResultNamesTheEdgeItIsOn)
{
    struct Case {
        const char* what;
        pf::Point gridPoint;
        // Passing a result asks for edges as well; without one a point near or beside the grid
        // goes to a cell.
        bool withTableResult;
        int32_t part;   // of the table result; none without one
        bool inCell;
        // Character 1 of a cell spans 10 to 20 from the cell's left side: 12 in the first cell,
        // 112 in the second.
        uint64_t cellIndex, offsetInCell;
        int deepestCell;   // -1 the box
    };
    // The points at 101 and at height 3 lie close to a border of their cell, 1 from the column's
    // start and 3 from the row's bottom, and so count as edges when a result is passed.
    const Case cases[] = {
        {"the first cell's second character", {12, 30}, true, VXTableHitCell, true, 0, 1, 0},
        {"the second cell's second character", {112, 30}, true, VXTableHitCell, true, 1, 1, 1},
        {"the second cell's leading edge", {101, 30}, true, VXTableHitColumnEdge, false, 1, 0, 1},
        {"the same point without a result enters the cell", {101, 30}, false, VXTableHitNone, true, 1, 0, 1},
        {"above the first cell's bottom", {50, 3}, true, VXTableHitRowEdge, false, 0, 0, 0},
        {"below the grid: the plain location", {50, -1}, true, VXTableHitNone, false, 0, 0, -1},
        {"beside the grid: the plain location", {-10, 30}, true, VXTableHitNone, false, 0, 0, -1},
        {"beside the grid without a result: the nearest cell", {-10, 30}, false, VXTableHitNone, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VXTableHitTestResult result;
        // 99 is no cell of this table, so finding it again shows that a point outside the grid
        // left the result alone.
        result.cellIndex = 99;
        pf::Object* deepest = nullptr;
        const VXTextLocationEdge edge = box->deepHitTestContainerTableHitTestResultMostDeepContainer(
            at(c.gridPoint.x, c.gridPoint.y), c.withTableResult ? &result : nullptr, &deepest);
        // The cast gives both sides of the condition a common type, since a box pointer and a cell
        // pointer do not convert to each other.
        EXPECT_EQ(deepest, c.deepestCell < 0 ? static_cast<pf::Object*>(box.get()) : cells[size_t(c.deepestCell)].get());
        EXPECT_EQ(edge.location.rootOffset, 0u);
        EXPECT_EQ(edge.location.inTableCell, c.inCell);
        if (c.inCell) {
            EXPECT_EQ(edge.location.locationInTable.cellIndex, c.cellIndex);
            EXPECT_EQ(edge.location.locationInTable.offsetInCell, c.offsetInCell);
            EXPECT_TRUE(edge.leadingEdge);
        } else if (c.part != VXTableHitNone) {
            // An edge is a place of the table itself, so no cell is named in the location, though
            // the result names one.
            EXPECT_EQ(edge.location.inlineLocationType, kILT_Table);
            EXPECT_TRUE(edge.leadingEdge);
        } else {
            EXPECT_TRUE(VXTextLocationIsPlainLocation(edge.location));
        }
        if (c.withTableResult) {
            EXPECT_EQ(result.part, c.part);
            EXPECT_EQ(result.cellIndex, c.part == VXTableHitNone ? 99u : c.cellIndex) << "untouched when outside";
        }
    }
    // The plain hit test (what views ask by default) reports the edge.
    EXPECT_EQ(box->textLocationEdgeAtPoint(at(101, 30)).location.inlineLocationType, kILT_Table);

    // The caret of the second cell's second character stands over it.
    pf::Point caret;
    // The arguments are the table's offset, the cell and the offset in the cell. Cell 1 starts at
    // 100 and its second character 10 further, so x is 110 in the grid.
    ASSERT_TRUE(box->pointDescentAscentForTextLocation(&caret, nullptr, nullptr, VXTextLocationMakeTableCell(0, 1, 1)));
    EXPECT_NEAR(caret.x, at(110, 0).x, 1e-9);
    // There is no table at offset 4, as the line holds a single character.
    EXPECT_FALSE(box->pointDescentAscentForTextLocation(&caret, nullptr, nullptr, VXTextLocationMakeTableCell(4, 1, 1)));
}

// Whether two halves belong together is decided by the link object they share, not by equal text
// and address.
TEST_F(StrikeBox, AHyperlinkCutOverTwoLinesIsOneInlineOnlyWhenItIsTheSameLink)
{
    // Each call makes a new object with the same contents, which is what the last part of the test
    // needs.
    const auto linkTo = [] {
        return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
            pf::AttributedString::create("abcd").get(), "https://example.org", true, 0);
    };
    // Two segments of two characters each, the second showing the text from 2 on.
    const auto segment = [&](uint64_t lineStart, pf::Ref<VXHyperlink> link) {
        auto container = VXHyperlinkStrikeContainer::initWithGlyphArrayNoCopy(innerText(font.get(), 2), 0, 0, link);
        // The glyphs of each half count from 0; line start 2 makes those of the second half
        // offsets 2 and 3 of the link.
        container->setLineStartOffset(lineStart);
        return container;
    };
    const auto boxOf = [&](VXGlypher* first, VXGlypher* second) {
        auto cluster = VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange(
            {lineOf({{font.get()}, {first, 20}}, 0), lineOf({{second, 20}, {font.get()}}, 2)}, {0, 4});
        cluster->layout();
        return VXStrikeBox::initWithBoxStrikesFlags({{0, 0}, {100, cluster->advance().height}}, cluster, 0);
    };
    auto link = linkTo();
    // Both halves get the very same link object.
    auto first = segment(0, link), second = segment(2, link);
    auto box = boxOf(first.get(), second.get());
    // Characters 1 and 2 form one inline across the line break, so it ends at 3.
    EXPECT_EQ(box->findInlineEndOffset(1), 3u);
    // The fourth character of the link's text stands 10 into the second line.
    pf::Point caret;
    ASSERT_TRUE(box->pointDescentAscentForTextLocation(
        &caret, nullptr, nullptr, VXTextLocationMakeByMakingInline(kILT_Hyperlink, 3, VXTextLocationMakePlain(1))));
    // Offset 3 less the second half's line start of 2 is its second glyph, at x 10.
    EXPECT_NEAR(caret.x, 10, 1e-9);

    // An equal link that is another object is another inline.
    auto other = segment(2, linkTo());
    auto apart = boxOf(first.get(), other.get());
    // The inline now ends with its own line, after character 1. Its half holds offsets 0 and 1 of
    // the link, so offset 3 has no caret below.
    EXPECT_EQ(apart->findInlineEndOffset(1), 2u);
    EXPECT_FALSE(apart->pointDescentAscentForTextLocation(
        &caret, nullptr, nullptr, VXTextLocationMakeByMakingInline(kILT_Hyperlink, 3, VXTextLocationMakePlain(1))));
}

} // namespace strike_box_tests
