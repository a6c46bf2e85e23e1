// Rendered flachtas and columns: where columns and their gutters stand, which
// column and which text a point of the flachta names (main text, notes, the
// note symbol), how note frames stack in a column, and gutter lines drawn
// under the columns.

#include "rendering/flachtas/VXRenderedFlachta.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "rendering/tests/PagePixels.h"

#include "foundation/testing/LogCapture.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/testing/NoteLayoutTestSupport.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "layout/testing/ProviderTestSupport.h"
#include "attributes/colors/VXColor.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"

#include <gtest/gtest.h>

namespace rendered_flachta_tests {

using namespace page_pixels;

// Notes may take the percentage; dividers: footnotes 6, bottom notes 4,
// section 3, page range 5, document 7.
VXNoteAreaLimits dividedNoteArea(double maxNoteHeightPercent)
{
    return {.maxNoteHeightPercent = maxNoteHeightPercent,
            .footNoteDeviderHeight = 6,
            .bottomNoteDeviderHeight = 4,
            .sectionNoteDeviderHeight = 3,
            .pageRangeNoteDeviderHeight = 5,
            .documentNoteDeviderHeight = 7};
}

constexpr uint32_t kDrawAll = 0x5;   // background and content, as a PDF page draws

// The helpers keep no state, and each test builds its own frames, columns and flachtas. Boxes
// start at the origin of their parent and get their place only from positionSubContainers, which
// has to run before a test reads a position or asks what a point names. Heights count upward: y 0
// is the foot of a column, and the main text hangs from the top.
class RenderedFlachta : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }

    // A main frame holding the text set at the width, its box as tall as the lines.
    static pf::Ref<VXMainColumnStrikeBox> mainFrame(const QString& text, double width)
    {
        // The box gets the height of the set lines, because the column hangs the main frame from
        // its top by that height. If layout answers no strikes, the box is 0 high and no null
        // pointer is read.
        auto attributed = pf::AttributedString::create(text, linetest::paragraphAttributes({}));
        pf::Ref<VXStrike> strikes = VXPlacedRenderingMaker::shared().layoutTextInFrameWidth(attributed.get(), width);
        double height = strikes ? strikes->advance().height : 0;
        return VXMainColumnStrikeBox::initWithBoxStrikesFlags(pf::makeRect(0, 0, width, height), strikes, 0);
    }

    // A frame of the given size; one with a prefix starts its note, whose
    // lines begin with that many characters of symbol and suffix.
    static pf::Ref<VXRenderedNoteFrame> noteFrame(uint64_t runtimeID, double width, double height,
                                                  pf::Ref<VXStrike> strikes = nullptr, uint64_t prefix = 0)
    {
        // The prefix length also decides whether the frame is the note's first. A prefix of 2
        // makes a first frame whose line offsets 0 and 1 are symbol and suffix; the default 0
        // makes a continuing frame without a symbol. A first frame without a prefix can't be built
        // with this helper.
        return VXRenderedNoteFrame::initWithBoxStrikesNotePointerIsFirstFramePrefixLength(
            pf::makeRect(0, 0, width, height), std::move(strikes),
            VXNotePointerMake(runtimeID, VXTextLocationMakePlain(0)), prefix > 0, prefix);
    }

    static pf::Ref<pf::Array> arrayOf(std::initializer_list<pf::Ref<pf::Object>> objects)
    {
        auto array = pf::MutableArray::create();
        for (const auto& object : objects)
            array->addObject(object);
        return array;
    }

    // The background colour is null, and only footnotes and section notes can be given; the other
    // kinds of note keep their default in VXColumnNoteFrames. A null main frame makes a column
    // without main text.
    static pf::Ref<VXRenderedColumn> column(double width, double height, pf::Ref<VXMainColumnStrikeBox> main,
                                            pf::Ref<pf::Array> footnotes = nullptr,
                                            pf::Ref<pf::Array> sectionNotes = nullptr, uint32_t flags = 0)
    {
        return VXRenderedColumn::initWithBoundsFlagsBackgroundColorMainFrameNoteFrames(
            pf::makeRect(0, 0, width, height), flags, nullptr, std::move(main),
            VXColumnNoteFrames{.footnoteFrames = std::move(footnotes), .sectionNoteFrames = std::move(sectionNotes)}, 0);
    }

    // The columns are empty and 200 high, and the asked gutter is 10. What the flachta's width has
    // beyond columns and gutters is the leftover: three columns of 100 in 321 points leave 321 -
    // 300 - 20 = 1.
    static pf::Ref<VXRenderedFlachta> flachta(int columns, double columnWidth, double flachtaWidth, int32_t order,
                                              VXGutterLine gutterLine = {})
    {
        auto array = pf::MutableArray::create();
        for (int i = 0; i < columns; ++i)
            array->addObject(column(columnWidth, 200, nullptr));
        auto result = VXRenderedFlachta::initWithColumnsBoundsColumnOrderGutterWidthGutterLine(
            array, pf::makeRect(20, 30, flachtaWidth, 200), order, 10, std::move(gutterLine));
        // The columns were all made at x 0 and lie on one another until this call spreads them, so
        // it comes before the flachta is handed to a test.
        result->positionSubContainers();
        return result;
    }

    static uint64_t indexOf(const VXRenderedFlachta* f, const VXRenderedColumn* c)
    {
        // Columns are told apart by pointer, since those of one flachta have the same size and no
        // text. 99 stands for no match, a null column included; it equals none of the expected
        // indexes 0 to 2, so a miss fails the comparison.
        for (uint64_t i = 0; i < f->columnCount(); ++i)
            if (f->columnAtIndex(i) == c)
                return i;
        return 99;
    }
};

TEST_F(RenderedFlachta, ColumnsStandWithTheLeftoverWidthInTheFirstGutters)
{
    struct Case {
        int32_t order;
        double flachtaWidth;
        std::vector<double> positions;
        // Only whole points are shared out: 322.4 leaves 2.4, of which 2 go into gutters, and the
        // last column ends at 322, 0.4 short of the flachta's edge.
        int64_t leftover;
    };
    // In 321 points the leftover 1 goes into the gutter between columns 0 and 1, making it 11:
    // column 1 starts at 100 + 11 = 111 and column 2 at 211 + 10 = 221. Right to left the same
    // gutter widens, though it now lies on the right: column 0 starts at 221 and column 1 ends at
    // 210.
    const Case cases[] = {
        {0, 321, {0, 111, 221}, 1},
        {VXRenderedFlachtaRightToLeft, 321, {221, 110, 0}, 1},
        {0, 322.4, {0, 111, 222}, 2},   // leftover 2.4: the first two gutters widen
        {0, 320, {0, 110, 220}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " width " << c.flachtaWidth);
        auto f = flachta(3, 100, c.flachtaWidth, c.order);
        EXPECT_EQ(f->leftoverWidth(), c.leftover);
        for (uint64_t i = 0; i < 3; ++i) {
            // Positions are in the flachta's space, so its own origin of 20, 30 does not appear in
            // them.
            EXPECT_DOUBLE_EQ(f->columnAtIndex(i)->bounds().origin.x, c.positions[i]) << "column " << i;
            EXPECT_DOUBLE_EQ(f->columnAtIndex(i)->bounds().origin.y, 0);
        }
    }
    // One column stands at the left edge whatever width is left.
    EXPECT_DOUBLE_EQ(VXRenderedFlachta::columnPositionForColumnIndexColumnCountFlachtaWidthColumnOrderColumnWidthGutterWidth(
                         0, 1, 300, 0, 100, 10),
                     0);
    // 200 points stay unused here, yet the leftover is 0, because a single column has no gutter to
    // widen.
    EXPECT_EQ(flachta(1, 100, 300, 0)->leftoverWidth(), 0);
}

TEST_F(RenderedFlachta, APointNamesTheColumnUnderItOrTheNearestOne)
{
    // Flachta at x 20, y 30; columns of 100 with 10-point gutters in 321 points.
    auto ltr = flachta(3, 100, 321, 0);
    // Right to left, and with the flachta's x of 20 added, column 0 spans 241 to 341, column 1 130
    // to 230 and column 2 20 to 120.
    auto rtl = flachta(3, 100, 321, VXRenderedFlachtaRightToLeft);
    struct Case {
        const VXRenderedFlachta* flachta;
        pf::Point point;   // in the page's content space
        uint64_t column;
    };
    // The points include the flachta's origin, which has to come off before they are compared with
    // the columns. In the first gutter, 100 to 111, a point at 104 is 4 from the first column and
    // 7 from the second; at 108 it is 8 and 3 away. At 105.5 both are 5.5 away, and the lower
    // index wins.
    const Case cases[] = {
        {ltr.get(), {10, 100}, 0},          // left of the flachta
        {ltr.get(), {400, 100}, 2},         // right of it
        {ltr.get(), {20 + 150, 100}, 1},    // inside the middle column
        {ltr.get(), {20 + 104, 100}, 0},    // in the first gutter, nearer the first column
        {ltr.get(), {20 + 108, 100}, 1},    // nearer the second
        {ltr.get(), {20 + 105.5, 130}, 0},  // the middle of the 11-point gutter: the earlier column
        {rtl.get(), {10, 100}, 2},          // left of a right-to-left flachta: its last column
        {rtl.get(), {400, 100}, 0},         // right of it: its first
        {rtl.get(), {20 + 250, 100}, 0},
        {rtl.get(), {20 + 50, 100}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point.x << "," << c.point.y
                                        << (c.flachta == rtl.get() ? " rtl" : " ltr"));
        // Comparing indexes makes a failure readable: a wrong column shows as its number and a
        // null answer as 99.
        EXPECT_EQ(indexOf(c.flachta, c.flachta->pixelToColumn(c.point)), c.column);
    }
}

TEST_F(RenderedFlachta, NoteFramesStackUnderTheMainTextAndFootnotesAtTheFoot)
{
    // None of these frames has strikes; the stacking checked here follows from the heights of the
    // boxes.
    auto main = VXMainColumnStrikeBox::initWithBoxStrikesFlags(pf::makeRect(0, 0, 100, 50), nullptr, 0);
    auto foot1 = noteFrame(1, 100, 20), foot2 = noteFrame(2, 100, 15);
    auto section1 = noteFrame(3, 100, 12), section2 = noteFrame(4, 100, 8);
    auto c = column(100, 200, main, arrayOf({foot1, foot2}), arrayOf({section1, section2}));
    // The main text hangs from the top at 200 - 50 = 150. Section notes go down from its lower
    // edge in their order, to 150 - 12 = 138 and 138 - 8 = 130. Footnotes are built up from 0
    // beginning with the last, so the first one stands at 15, the height of the second.
    c->positionSubContainers();
    EXPECT_DOUBLE_EQ(main->box().origin.y, 150);
    EXPECT_DOUBLE_EQ(foot2->box().origin.y, 0);   // the last footnote lowest
    EXPECT_DOUBLE_EQ(foot1->box().origin.y, 15);
    EXPECT_DOUBLE_EQ(section1->box().origin.y, 138);
    EXPECT_DOUBLE_EQ(section2->box().origin.y, 130);
    // The search by runtime ID is not limited to footnotes: 4 is a section note. An ID the column
    // does not hold gives null.
    EXPECT_EQ(c->noteFrameForNoteRuntimeID(4), section2.get());
    EXPECT_EQ(c->noteFrameForNoteRuntimeID(9), nullptr);
}

TEST_F(RenderedFlachta, APointNamesMainTextNoteOrNoteSymbol)
{
    auto main = VXMainColumnStrikeBox::initWithBoxStrikesFlags(pf::makeRect(0, 0, 100, 50), nullptr, 0);
    auto attributed = pf::AttributedString::create(QStringLiteral("1 Note"), linetest::paragraphAttributes({}));
    // The prefix of 2 covers the digit and the space that begin the set text, so line offset 2 is
    // offset 0 of the note.
    auto foot = noteFrame(7, 100, 20, VXPlacedRenderingMaker::shared().layoutTextInFrameWidth(attributed.get(), 100), 2);
    auto c = column(100, 200, main, arrayOf({foot}));
    // With the column away from 0 its own origin counts: the points below include these 40, and a
    // lookup that did not take them off would land 40 too far right in the frame.
    c->setBoundsOrigin({40, 0});
    c->positionSubContainers();
    // Naming VXStrikeBox in the call picks the base class's version, which counts offsets as the
    // lines do, prefix included. The range of one character at 0 is then the symbol itself.
    auto symbolRects = foot->VXStrikeBox::getSelectionRectsForRangeLeadingEdgeUnifyHeight({0, 1}, true, false);
    ASSERT_TRUE(symbolRects && !symbolRects->empty());
    const double symbolX = symbolRects->front().origin.x + symbolRects->front().size.width / 2;
    struct Case {
        pf::Point point;   // in the flachta's space
        int32_t partType;
    };
    // The main text takes y 150 to 200 and the footnote 0 to 20. The points at 10 and 15 both lie
    // in the footnote, where x decides between its text and its symbol.
    const Case cases[] = {
        {{40 + 50, 180}, kDP_MainColumn},
        {{40 + 50, 10}, kDP_Note},
        {{40 + symbolX, 15}, kDP_NoteSymbol},
        {{40 + 50, 20}, kDP_MainColumn},   // the footnote's top edge belongs to the text above
        {{40 + 50, 100}, kDP_MainColumn},  // between main text and footnotes
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(testing::Message() << "point " << cs.point.x << "," << cs.point.y);
        auto range = c->documentLocationAtPoint(cs.point);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->documentPart()->type(), cs.partType);
        // Main text belongs to no note, so the pointer is checked for the other two types only.
        // The symbol has to name the same note as the note's text.
        if (cs.partType != kDP_MainColumn) {
            EXPECT_EQ(range->documentPart()->notePointer().runtimeID, 7u);
        }
    }

    // Without a main frame the nearest note frame takes the point; with
    // neither, the main text at its start.
    auto notesOnly = column(100, 200, nullptr, arrayOf({noteFrame(8, 100, 20)}));
    // The frame comes to stand at 0 to 20. The point at y 150 is 130 above its top and still falls
    // to it, as the column has no other frame.
    notesOnly->positionSubContainers();
    auto range = notesOnly->documentLocationAtPoint({50, 150});
    EXPECT_EQ(range->documentPart()->type(), kDP_Note);
    EXPECT_EQ(range->documentPart()->notePointer().runtimeID, 8u);
    // This column has no frames to place, so it can be asked without positionSubContainers.
    auto empty = column(100, 200, nullptr);
    range = empty->documentLocationAtPoint({50, 150});
    EXPECT_EQ(range->documentPart()->type(), kDP_MainColumn);
    EXPECT_EQ(range->location().rootOffset, 0u);
}

// The test goes there and back: a selection rectangle turns an offset into a place, and
// documentLocationAtPoint has to turn the centre of that place into the same offset again.
TEST_F(RenderedFlachta, EveryCharacterCentreFindsItsCharacterInEitherColumn)
{
    // The second text mixes right-to-left and left-to-right runs. Neighbours in the string need
    // not be neighbours on the line, so a lookup that took x to grow with the offset would fail
    // here.
    const QString texts[] = {QStringLiteral("Columns of text stand side by side"),
                             QStringLiteral("שלום עולם and مرحبا بالعالم together")};
    auto columns = pf::MutableArray::create();
    std::vector<pf::Ref<VXMainColumnStrikeBox>> frames;
    for (const QString& text : texts) {
        // The frames are held here as well as in their columns, because their boxes and offsets
        // are needed to work out the points and the expected answers.
        frames.push_back(mainFrame(text, 120));
        ASSERT_TRUE(frames.back()->strikes());
        columns->addObject(column(120, 300, frames.back()));
    }
    // 250 is exactly 120 + 10 + 120, so no gutter widens and the second column stands at 130 in
    // the flachta.
    auto f = VXRenderedFlachta::initWithColumnsBoundsColumnOrderGutterWidthGutterLine(
        columns, pf::makeRect(36, 50, 250, 300), 0, 10, {});
    f->positionSubContainers();
    for (uint64_t ci = 0; ci < 2; ++ci) {
        const VXRenderedColumn* c = f->columnAtIndex(ci);
        const VXMainColumnStrikeBox* frame = frames[ci].get();
        // Offsets start at 0 in both columns, since each text was set by itself; they do not run
        // on from the first column into the second.
        for (uint64_t offset = 0; offset < frame->logicalLength(); ++offset) {
            if (texts[ci].at(int(offset)).isSpace())
                continue;   // a space at a line's end has no width to click
            auto rects = frame->getSelectionRectsForRangeLeadingEdgeUnifyHeight({offset, 1}, true, false);
            ASSERT_TRUE(rects && !rects->empty());
            const pf::Rect r = rects->front();
            // The rectangle is in the box's space. Adding the origins of box, column and flachta
            // brings its centre to the page's content space, in which the flachta takes points.
            // Without the column's origin, points for the second column would land 130 too far
            // left.
            pf::Point centre = {r.origin.x + r.size.width / 2 + frame->box().origin.x + c->bounds().origin.x +
                                    f->bounds().origin.x,
                                r.origin.y + r.size.height / 2 + frame->box().origin.y + c->bounds().origin.y +
                                    f->bounds().origin.y};
            auto range = f->documentLocationAtPoint(centre);
            ASSERT_TRUE(range);
            EXPECT_EQ(range->documentPart()->type(), kDP_MainColumn);
            // An edge names the character it leads, or when trailing the one before it.
            const uint64_t character = range->leadingEdge() ? range->location().rootOffset
                                                            : range->location().rootOffset - 1;
            // The centre lies between a character's two halves, so either edge is accepted: for
            // character 5 a leading edge at 5, or a trailing edge at 6, where 6 - 1 = 5.
            EXPECT_EQ(character, offset) << "column " << ci << " offset " << offset;
        }
    }
    EXPECT_EQ(f->logicalLength(), frames[0]->logicalLength() + frames[1]->logicalLength());
    auto ranges = pf::MutableArray::create();
    f->collectDocumentTextRanges(ranges.get());
    // One range comes from each column's main text; there are no notes to add more.
    EXPECT_EQ(ranges->count(), 2u);
}

TEST_F(RenderedFlachta, GutterLinesStandInTheMiddleOfEachGutterUnderTheColumns)
{
    VXGutterLine line;
    line.type = 1;   // solid
    line.color = VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1);
    line.width = 1;
    // The two distances differ, so the pixels below can tell them apart. In a column 200 high the
    // line runs from 20 to 190, counted from the foot.
    line.topDistance = 10;
    line.bottomDistance = 20;
    auto f = flachta(3, 100, 321, 0, line);
    auto image = pf::GraphicsContext::createImage(400, 260);
    image->setFillColor(1, 1, 1, 1);
    // White goes down first, because the pixels off the lines are compared with white.
    image->fillRect(pf::makeRect(0, 0, 400, 260));
    image->saveGState();
    f->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 400, 260), image.get(), kDrawAll, nullptr);
    image->restoreGState();
    const RGBA red = rgbaOf(1, 0, 0), white = rgbaOf(1, 1, 1);
    // Flachta at (20, 30): the 11-point first gutter runs 100 to 111, its line at 105.5;
    // the second gutter 211 to 221, its line at 216.
    EXPECT_TRUE(near(surfacePixel(*image, 20 + 105, 30 + 100), red, 60));
    // The second line straddles pixels 215 and 216: half its red on each.
    for (int x : {20 + 215, 20 + 216}) {
        // Red at half cover over white keeps the red part at 1 and brings green and blue down to
        // 0.5.
        RGBA half = surfacePixel(*image, x, 30 + 100);
        EXPECT_TRUE(near(half, rgbaOf(1, 0.5, 0.5), 20)) << "x " << x;
    }
    // Pixel 108 is in the gutter but beside the line, and the gutter has no fill of its own.
    EXPECT_TRUE(near(surfacePixel(*image, 20 + 108, 30 + 100), white));
    // The line keeps its distances from the column's top and bottom.
    EXPECT_TRUE(near(surfacePixel(*image, 20 + 105, 30 + 15), white));
    // 195 is above the line's upper end at 190, and the 15 checked before is below its lower end
    // at 20. With the distances swapped the line would run from 10 to 180 and cover 15.
    EXPECT_TRUE(near(surfacePixel(*image, 20 + 105, 30 + 195), white));
    EXPECT_TRUE(near(surfacePixel(*image, 20 + 105, 30 + 25), red, 60));
}

TEST_F(RenderedFlachta, AFlachtaWithoutColumnsSaysSoAndAnswersNothing)
{
    // The capture has to exist before the flachta is made, since the message is logged during the
    // making.
    LogCapture log;
    auto f = VXRenderedFlachta::initWithColumnsBoundsColumnOrderGutterWidthGutterLine(
        nullptr, pf::makeRect(0, 0, 0, 0), 0, 10, {});
    EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QLatin1String("no columns")));
    // Placing has to cope with no columns too. After it a point finds neither column nor text, and
    // the flachta's text range is empty at 0.
    f->positionSubContainers();
    EXPECT_EQ(f->pixelToColumn({5, 5}), nullptr);
    EXPECT_FALSE(f->documentLocationAtPoint({5, 5}));
    EXPECT_EQ(f->logicalOffset(), 0u);
    EXPECT_EQ(f->logicalLength(), 0u);
}

TEST_F(RenderedFlachta, APlannedColumnsNotesBecomeNoteFramesWhereTheColumnPlannedThem)
{
    using namespace notelayouttest;
    pf::Ref<VXPlannedColumn> planned =
        VXPlannedColumn::initWithColumnFrameSize(pf::Size{200, 100}, dividedNoteArea(50), false, nullptr, false);
    // The single line of main text is 20 high and 5 characters long. In a column 100 high this
    // puts the main frame at 100 - 20 = 80, and it gives the rendered column its text length of 5.
    planned->addLineLogicalOffsetLineFlags(exactLine({.length = 5, .pitch = 20, .flags = 0x1}), 0, 0);
    auto footStream = noteStream(QStringLiteral("F"), VXNotePositionBottomOfColumn);
    auto belowStream = noteStream(QStringLiteral("B"), VXNotePositionBelowText);
    auto foot = VXNoteLayoutImp::initWithTextStreamRuntimeID(pf::AttributedString::create(QStringLiteral("f\x03")).get(),
                                                             footStream.get(), 11);
    auto below = VXNoteLayoutImp::initWithTextStreamRuntimeID(pf::AttributedString::create(QStringLiteral("b\x03")).get(),
                                                              belowStream.get(), 12);
    // The pushes are asserted because the planned frames of both notes are read through pointers
    // just below.
    ASSERT_TRUE(planned->pushNoteChunkNoteIsFirstChunkOfNoteNotePositionFirstEndnoteChunkLogicalOffset(
        exactLine({.pitch = 10, .flags = 0x1}), foot.get(), true, VXNotePositionBottomOfColumn, false, 0));
    ASSERT_TRUE(planned->pushNoteChunkNoteIsFirstChunkOfNoteNotePositionFirstEndnoteChunkLogicalOffset(
        exactLine({.pitch = 12, .flags = 0x1}), below.get(), true, VXNotePositionBelowText, false, 0));
    // The heights are taken from the plan and not from the pitches 10 and 12 pushed above, so the
    // rendered frames are held to whatever the plan counts into a frame.
    const double footHeight = planned->plannedNoteFrameForNoteWithRuntimeID(11)->totalHeight();
    const double belowHeight = planned->plannedNoteFrameForNoteWithRuntimeID(12)->totalHeight();

    auto column = VXRenderedPageMaker::renderedColumnOfPlannedColumn(planned.get(), 100, 0);
    column->positionSubContainers();
    ASSERT_TRUE(column->mainFrame());
    EXPECT_DOUBLE_EQ(column->mainFrame()->box().origin.y, 80);
    EXPECT_EQ(column->allNoteFrameArrays()[0]->count(), 1u);   // footnotes
    EXPECT_EQ(column->allNoteFrameArrays()[1]->count(), 1u);   // bottom notes
    // The runtime IDs 11 and 12 given to the note layouts pass through the plan into the rendered
    // frames, so notes can be found by them here.
    VXRenderedNoteFrame* footFrame = column->noteFrameForNoteRuntimeID(11);
    VXRenderedNoteFrame* belowFrame = column->noteFrameForNoteRuntimeID(12);
    ASSERT_TRUE(footFrame && belowFrame);
    EXPECT_DOUBLE_EQ(footFrame->box().origin.y, 0);
    EXPECT_DOUBLE_EQ(footFrame->box().size.height, footHeight);
    // The upper edge of this note touches the lower edge of the main text at 80, whereas the
    // footnote stands on the foot of the column.
    EXPECT_DOUBLE_EQ(belowFrame->box().origin.y, 80 - belowHeight);
    EXPECT_EQ(column->logicalOffset(), 0u);
    EXPECT_EQ(column->logicalLength(), 5u);

    struct Case {
        double y;
        int32_t partType;
        uint64_t runtimeID;
    };
    // The note points lie at half the height of their frames, and 90 lies inside the main text's
    // 80 to 100. Main text answers runtime ID 0, so 0 names no note here.
    const Case cases[] = {
        {footHeight / 2, kDP_Note, 11},
        {80 - belowHeight / 2, kDP_Note, 12},
        {90, kDP_MainColumn, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y);
        auto range = column->documentLocationAtPoint({50, c.y});
        ASSERT_TRUE(range);
        EXPECT_EQ(range->documentPart()->type(), c.partType);
        EXPECT_EQ(range->documentPart()->notePointer().runtimeID, c.runtimeID);
    }
}

// A note set by the note layout and split over two columns: its lines count
// the symbol and the suffix after it, the columns' note frames speak in
// offsets of the note's own text, and only the first frame's symbol names
// the note's reference.
class RenderedNoteFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        linetest::startUp();
        // The maker is registered for the class and not for one note, so TearDownTestSuite takes
        // it out again; left in place it would also serve suites that run later.
        VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    }
    static void TearDownTestSuite() { VXInlineGlypherMaker::registerMaker(nullptr); }
    // The chunk layouter is set on the class as well, so it goes back to null before each test and
    // none carries over from an earlier one.
    void SetUp() override { VXNoteLayoutImp::setChunkLayouter(nullptr); }
};

TEST_F(RenderedNoteFrames, EveryCharacterOfAFlowedNoteNamesItsOffsetOrTheSymbol)
{
    using namespace notelayouttest;
    pf::Ref<VXNoteStream> stream = noteStream(QStringLiteral("F"), VXNotePositionBottomOfColumn, 0, 2);
    pf::Ref<VXNoteLayoutImp> note = VXNoteLayoutImp::initWithTextStreamRuntimeID(
        pf::AttributedString::create(QStringLiteral("Note one two three four\x03"), linetest::paragraphAttributes({}))
            .get(),
        stream.get(), 21);
    const uint64_t prefix = note->prefixCharacterCount();
    ASSERT_EQ(prefix, 2u);   // the symbol and a space
    // A width of 60 has to break the note into at least two chunks, otherwise nothing would be
    // left to continue in the second column.
    pf::Array* chunks = note->generateChunksForIndexFrameWidth(VXNoteChunksAtWidth{.frameWidth = 60});
    ASSERT_TRUE(chunks && chunks->count() >= 2u);
    auto* firstChunk = dynamic_cast<VXLineChunk*>(chunks->objectAtIndex(0));
    ASSERT_TRUE(firstChunk);
    // The split counts characters of the lines, prefix included. With a first chunk of 7, for
    // example, the second column starts at line offset 7 but at 7 - 2 = 5 of the note's own text.
    const uint64_t split = firstChunk->logicalLength();

    // The first chunk at the foot of one column, the rest continuing in the next.
    std::vector<pf::Ref<VXRenderedColumn>> columns;
    for (int part = 0; part < 2; ++part) {
        pf::Ref<VXPlannedColumn> planned =
            VXPlannedColumn::initWithColumnFrameSize(pf::Size{60, 200}, dividedNoteArea(50), false, nullptr, false);
        planned->addLineLogicalOffsetLineFlags(exactLine({.length = 5, .pitch = 20, .flags = 0x1}), 0, 0);
        // Part 0 takes the first chunk alone and part 1 the others. Only part 0 marks its chunk as
        // the note's first, and the offsets passed on, 0 or the split, count the prefix.
        const uint64_t from = part == 0 ? 0 : 1, to = part == 0 ? 1 : chunks->count();
        for (uint64_t i = from; i < to; ++i)
            ASSERT_TRUE(planned->pushNoteChunkNoteIsFirstChunkOfNoteNotePositionFirstEndnoteChunkLogicalOffset(
                pf::Ref<pf::Object>(chunks->objectAtIndex(i)), note.get(), part == 0, VXNotePositionBottomOfColumn,
                false, part == 0 ? 0 : split));
        columns.push_back(VXRenderedPageMaker::renderedColumnOfPlannedColumn(planned.get(), 60, 0));
        columns.back()->positionSubContainers();
    }

    uint64_t noteLength = 0;
    int symbolHits = 0;
    for (int part = 0; part < 2; ++part) {
        // Both columns answer to the same runtime ID, as they show parts of one note; isFirstFrame
        // tells the frames apart.
        VXRenderedNoteFrame* frame = columns[part]->noteFrameForNoteRuntimeID(21);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->isFirstFrame(), part == 0);
        // The second frame takes the prefix off its line offset. The first starts at 0, because
        // its symbol and suffix lie before the note's text.
        EXPECT_EQ(frame->logicalOffset(), part == 0 ? 0 : split - prefix);
        noteLength += frame->logicalLength();
        // Offsets as the lines count them, the prefix included.
        const pf::Range lines = frame->VXStrikeBox::logicalRange();
        for (uint64_t r = lines.location; r < lines.location + lines.length; ++r) {
            auto rects = frame->VXStrikeBox::getSelectionRectsForRangeLeadingEdgeUnifyHeight({r, 1}, true, false);
            if (!rects || rects->empty() || rects->front().size.width < 1)
                continue;   // a space at a line's end or the paragraph's end
            const pf::Rect c = rects->front();
            // No column origin is added, since these columns stand at 0. A column takes points in
            // its flachta's space, so otherwise the origin would be needed here.
            const pf::Point centre = {frame->box().origin.x + c.origin.x + c.size.width / 2,
                                      frame->box().origin.y + c.origin.y + c.size.height / 2};
            SCOPED_TRACE(testing::Message() << "part " << part << " line offset " << r);
            auto range = columns[part]->documentLocationAtPoint(centre);
            ASSERT_TRUE(range);
            EXPECT_EQ(range->documentPart()->notePointer().runtimeID, 21u);
            // Line offsets 0 and 1 are the symbol and its suffix, and either one names the symbol.
            // The second part starts at the split and does not come here.
            if (r < prefix) {
                EXPECT_EQ(range->documentPart()->type(), kDP_NoteSymbol);
                ++symbolHits;
                continue;
            }
            EXPECT_EQ(range->documentPart()->type(), kDP_Note);
            const uint64_t character =
                range->leadingEdge() ? range->location().rootOffset : range->location().rootOffset - 1;
            EXPECT_EQ(character, r - prefix);
        }
    }
    // One hit is enough, because the space after the symbol may be skipped above for lack of
    // width.
    EXPECT_GE(symbolHits, 1);
    uint64_t linesLength = 0;
    for (const pf::Ref<pf::Object>& chunk : *chunks)
        linesLength += dynamic_cast<VXLineChunk*>(chunk.get())->logicalLength();
    // If the lines hold 26 characters, for example, the two frames together hold 24.
    EXPECT_EQ(noteLength, linesLength - prefix);   // the symbol is counted once, in no frame
    // Each frame's text range is the note's own.
    auto ranges = pf::MutableArray::create();
    columns[1]->collectDocumentTextRanges(ranges.get());
    // The column also has a line of main text, so the note's range is taken from the end of the
    // list.
    auto* continued = dynamic_cast<VXDocumentTextRange*>(ranges->objectAtIndex(ranges->count() - 1));
    ASSERT_TRUE(continued);
    EXPECT_EQ(continued->range().location.rootOffset, split - prefix);
}

} // namespace rendered_flachta_tests
