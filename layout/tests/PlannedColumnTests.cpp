// A planned column taking lines and note chunks until it is full, and
// giving them back for keep rules, tables and balancing. Every line is set
// in exact spacing, so its height is its pitch plus its space after, plus
// its space before (less the space after of the line above) when it is not
// first in the column: the heights below are worked out by hand from that.

#include "layout/testing/NoteLayoutTestSupport.h"

#include "layout/notes/VXNoteFrame.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/pages/VXPlannedColumn.h"

#include "foundation/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Notes may take the percentage; dividers: footnotes 6, bottom notes 4,
// section 3, page range 5, document 7.
VXNoteAreaLimits dividedNoteArea(double maxNoteHeightPercent)
{
    // The five divider heights all differ, so the note advance a test reads shows which divider
    // was counted: 16 for a note of 10 means the footnote divider, 17 the document one.
    return {.maxNoteHeightPercent = maxNoteHeightPercent,
            .footNoteDeviderHeight = 6,
            .bottomNoteDeviderHeight = 4,
            .sectionNoteDeviderHeight = 3,
            .pageRangeNoteDeviderHeight = 5,
            .documentNoteDeviderHeight = 7};
}

using namespace notelayouttest;

// These are bits of the line flags. They are given twice for a line, once in its spec and once as
// the flags argument of the column call.
constexpr uint32_t kStarts = 0x1;
constexpr uint32_t kSpaceAfter = 0x400;
constexpr uint32_t kNotes = 0x80;
constexpr uint32_t kTableFirst = 0x100;
constexpr uint32_t kTableLast = 0x200;
// The two keep values do not belong to the line flags: they go into a line's keepOptions, where
// the number of following lines to keep with is stored from bit 16 up.
constexpr uint32_t kKeepWithNext1 = 1u << 16;
constexpr uint32_t kKeepWithNext2 = 2u << 16;

// 200 × 100 points; notes may take half; dividers: footnotes 6, bottom
// notes 4, section 3, page range 5, document 7.
pf::Ref<VXPlannedColumn> column100(bool mayPullAll = false)
{
    // With mayPullAll false the column refuses to give up its last remaining paragraph or all its
    // lines through the keep-rule pulls; pullAllLinesNotes empties it regardless.
    return VXPlannedColumn::initWithColumnFrameSize(pf::Size{200, 100}, dividedNoteArea(50), false, nullptr, mayPullAll);
}

// The status must always agree with the content: the lines count with the
// heights they were placed with, except that a rebuilt status measures the
// top line afresh as the first of the column.
void expectStatusMatchesContent(VXPlannedColumn* column)
{
    // placed sums the heights stored in the lines when they were added, so it includes collapsed
    // space before and any table fill.
    double placed = 0;
    double notes = 0;
    uint64_t count = 0;
    VXLayoutLine* const* array = column->getMainFrameLinesSkankyArray(&count);
    for (uint64_t i = 0; i < count; ++i)
        placed += array[i]->lineHeight();
    // Only the top line can differ between the two sums. Its stored height is swapped for a fresh
    // measure as first of the column, which drops its space before.
    double topRemeasured = placed;
    if (count > 0) {
        auto* top = static_cast<VXLineStrike*>(array[0]);
        // The last row of a table may be taller than its own measure, because it carries the fill
        // up to whole pitches. Three rows of 13 filled to 48 leave a last row of 22, so extra is
        // 22 − 13 = 9. The fill must survive the fresh measure.
        const double extra = (top->layoutLineFlags() & kTableLast) ? top->lineHeight() - top->calcLineHeight(false, 0, false) : 0;
        // extra can come out negative, because the measure subtracted above counts the space
        // before that a line placed first did not get. The max cuts that to 0, so only real fill
        // is added back.
        topRemeasured += top->calcLineHeight(true, 0, false) + std::max(0.0, extra) - top->lineHeight();
    }
    if (column->plannedNoteFrames())
        for (const pf::Ref<pf::Object>& frame : *column->plannedNoteFrames())
            notes += static_cast<VXPlannedNoteFrame*>(frame.get())->totalHeight();
    // fAdvance covers lines and notes together, so the notes are taken out before comparing with
    // the line heights.
    const double lines = column->columnStatus().fAdvance - column->columnStatus().fNoteAdvance;
    // Either sum is accepted, since the helper cannot know whether the status was built up line by
    // line or rebuilt. The tolerance absorbs rounding from adding the same heights in a different
    // order.
    EXPECT_TRUE(std::abs(lines - placed) < 1e-9 || std::abs(lines - topRemeasured) < 1e-9)
        << lines << " placed " << placed << " top remeasured " << topRemeasured;
    // The frames' total heights must already include dividers and collapsed space, or they would
    // not add up to the note advance.
    EXPECT_DOUBLE_EQ(column->columnStatus().fNoteAdvance, notes);
    EXPECT_EQ(column->columnStatus().fMainFlowLineCount, count);
}

TEST(VXPlannedColumn, linesAddUpTheirHeightsWithSpaceBeforeCollapsedAgainstTheSpaceAfterAbove)
{
    pf::Ref<VXPlannedColumn> column = column100();
    // A column that never had a line answers null, not an empty array.
    EXPECT_EQ(column->mainFrameLines(), nullptr);
    column->addLineLogicalOffsetLineFlags(exactLine({.length = 5, .pitch = 12, .flags = kStarts | kSpaceAfter,
                                                     .spaceBefore = 5, .spaceAfter = 3}),
                                          40, kStarts | kSpaceAfter);
    // First in the column: no space before; 12 + 3.
    EXPECT_EQ(column->columnStatus().fAdvance, 15);
    // The space after is kept in the status because the next line needs it to collapse its own
    // space before.
    EXPECT_EQ(column->columnStatus().fLastMainLineSpaceAfter, 3);
    column->addLineLogicalOffsetLineFlags(exactLine({.length = 4, .pitch = 12, .flags = kStarts, .spaceBefore = 5}), 45,
                                          kStarts);
    // 12 + (5 − 3).
    EXPECT_EQ(column->columnStatus().fAdvance, 29);
    EXPECT_EQ(column->columnStatus().fLastMainLineSpaceAfter, 0);
    // The two bits of this line must turn up as the cross-reference and index-mark features of the
    // status, while the citation feature, which no line asked for, stays off.
    column->addLineLogicalOffsetLineFlags(exactLine({.length = 6, .pitch = 10, .flags = 0x800 | 0x40000}), 49,
                                          0x800 | 0x40000);
    const VXColumnStatus status = column->columnStatus();
    // 29 + 10: neither this line's space before nor the space after of the line above adds
    // anything.
    EXPECT_EQ(status.fAdvance, 39);
    EXPECT_EQ(status.fMainFlowLineCount, 3u);
    EXPECT_TRUE(status.fHasXRef);
    EXPECT_TRUE(status.fHasIndexMarks);
    EXPECT_FALSE(status.fHasCitations);
    // Half of the column height of 100, from the percentage in the note area limits.
    EXPECT_EQ(status.fMaxTotalNoteHeight, 50);
    // The column's offset is that of its first line; the later offsets 45 and 49 do not move it.
    // The length is the sum 5 + 4 + 6.
    EXPECT_EQ(column->logicalOffset(), 40u);
    EXPECT_EQ(column->logicalLength(), 15u);
    EXPECT_EQ(column->lastLineHeight(), 10);
    expectStatusMatchesContent(column.get());
}

TEST(VXPlannedColumn, balancingTakesALineOnlyWhereItFits)
{
    struct Case {
        const char* what;
        double filled;       // height of the line already in the column (0: empty column)
        double pitch;        // of the pushed line
        double maxAdvance;
        bool round, force;
        bool taken;
    };
    // Two limits apply on their own: the column height of 100 and maxAdvance. With rounding on, a
    // line may hang over the bottom by less than 60 % of its height: 95 + 10 is 5 over, half the
    // line, and is taken; 96 + 10 is 6 over and is refused. Force overrides both limits, as 95 +
    // 50 = 145 shows against 100 and 10.
    const Case cases[] = {
        {"a first line taller than the column", 0, 150, 1000, false, false, true},
        {"exactly to the bottom", 90, 10, 1000, false, false, true},
        {"5 over the bottom", 95, 10, 1000, false, false, false},
        {"5 over, rounding to the last line (under 60 %)", 95, 10, 1000, true, false, true},
        {"6 over, rounding to the last line (60 %)", 96, 10, 1000, true, false, false},
        {"within the column but over the balancing height", 20, 10, 29, false, false, false},
        {"to the balancing height", 20, 10, 30, false, false, true},
        {"over everything, forced", 95, 50, 10, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf::Ref<VXPlannedColumn> column = column100();
        // The filling line goes in through the plain add and before rounding and force are set, so
        // those settings bear only on the pushed line.
        if (c.filled > 0)
            column->addLineLogicalOffsetLineFlags(exactLine({.pitch = c.filled}), 0, 0);
        column->setRoundToLastLineHeight(c.round);
        column->setForceAcceptLines(c.force);
        const bool taken = column->tryToPushLineLogicalOffsetMaxAdvanceAllowedLineFlags(exactLine({.pitch = c.pitch}), 1,
                                                                                     c.maxAdvance, 0);
        EXPECT_EQ(taken, c.taken);
        // A refused line must leave no trace: the advance and the line count stay as the filling
        // line left them.
        EXPECT_EQ(column->columnStatus().fAdvance, c.filled + (c.taken ? c.pitch : 0));
        EXPECT_EQ(column->columnStatus().fMainFlowLineCount, (c.filled > 0) + uint64_t(c.taken));
    }
}

// A footnote stream F, a bottom-note stream B and an end-of-document stream E.
struct NoteStreams {
    pf::Ref<VXNoteStream> foot = noteStream("F", VXNotePositionBottomOfColumn);
    pf::Ref<VXNoteStream> bottom = noteStream("B", VXNotePositionBelowText);
    pf::Ref<VXNoteStream> end = noteStream("E", VXNotePositionEndOfDocument);
    // Each call lays out a new note in the given stream, so two calls give two notes with their
    // own runtime IDs.
    pf::Ref<VXNoteLayoutImp> note(VXNoteStream* stream) { return layoutNote(stream); }
};

bool push(VXPlannedColumn* column, VXNote* note, const LineSpec& chunk, bool firstOfNote = true,
          bool firstEndnote = false)
{
    // The position is read from the note's own stream, so a test cannot push a note into an area
    // that disagrees with it. The result tells whether the column took the chunk.
    const int32_t position = note->stream()->notePosition();
    return column->pushNoteChunkNoteIsFirstChunkOfNoteNotePositionFirstEndnoteChunkLogicalOffset(
        exactLine(chunk), note, firstOfNote, position, firstEndnote, 0);
}

TEST(VXPlannedColumn, theFirstNoteOfAnAreaCarriesItsDividerAndLaterOnesCollapseTheirSpaceBefore)
{
    NoteStreams streams;
    pf::Ref<VXPlannedColumn> column = column100();
    column->addLineLogicalOffsetLineFlags(exactLine({.pitch = 20}), 0, 0);
    // Both notes come from the same stream and so share one area; only the first of them may bring
    // the divider.
    pf::Ref<VXNoteLayoutImp> n1 = streams.note(streams.foot.get()), n2 = streams.note(streams.foot.get());
    // 10 + 2 after, as first in its area, + the footnote divider 6.
    ASSERT_TRUE(push(column.get(), n1.get(), {.pitch = 10, .flags = kStarts, .spaceBefore = 4, .spaceAfter = 2}));
    // The space before of 4 is dropped because the note stands first in its area.
    EXPECT_EQ(column->columnStatus().fNoteAdvance, 18);
    EXPECT_TRUE(column->columnStatus().fHasFootnotes);
    EXPECT_FALSE(column->columnStatus().fHasBottomNotes);
    // 10 + (5 − 2 after the note above).
    ASSERT_TRUE(push(column.get(), n2.get(), {.pitch = 10, .flags = kStarts, .spaceBefore = 5}));
    EXPECT_EQ(column->columnStatus().fNoteAdvance, 31);
    EXPECT_EQ(column->columnStatus().fAdvance, 51);
    // A bottom note opens its own area with its own divider (4).
    pf::Ref<VXNoteLayoutImp> b1 = streams.note(streams.bottom.get());
    ASSERT_TRUE(push(column.get(), b1.get(), {.pitch = 5, .flags = kStarts}));
    // 31 + 5 + 4. Space does not collapse between areas, and the sum stays within the note share
    // of 50.
    EXPECT_EQ(column->columnStatus().fNoteAdvance, 40);
    // Frames are counted per note, not per area: F has two and B has one.
    EXPECT_EQ(column->plannedNoteFrames()->count(), 3u);
    EXPECT_TRUE(column->hasNoteFrameOfNoteWithRuntimeID(n2->runtimeID()));
    // The space after that counts is the one at the end of the stream's area, so the 2 after n1
    // itself is not reported; n2 has none.
    EXPECT_EQ(column->getPreviousSpaceAfterForNote(n1.get()), 0);   // the last frame of F holds n2
    expectStatusMatchesContent(column.get());
}

TEST(VXPlannedColumn, footnotesStayWithinTheirShareOfTheColumnButEndNotesDoNot)
{
    struct Case {
        const char* what;
        double lineAbove;   // 0: empty column
        int stream;         // 0 footnote, 2 end note
        double pitch;
        bool force;
        bool taken;
    };
    // The share counts the divider, so 45 + 6 is refused although 20 + 51 would fit the column.
    // The column height is a second limit: 90 + 10 + 6 = 106 is over 100. In an empty column a
    // footnote is taken whatever its height, so layout can move on. End notes answer only to the
    // column height: 20 + 67 fits, 40 + 67 does not.
    const Case cases[] = {
        {"a footnote within the share", 20, 0, 40, false, true},          // 40 + 6 ≤ 50
        {"a footnote over the share", 20, 0, 45, false, false},           // 45 + 6 > 50
        {"a footnote over the share, forced", 20, 0, 45, true, true},
        {"a footnote over the share in an empty column", 0, 0, 60, false, true},
        {"a footnote taller than an empty column", 0, 0, 120, false, true},
        {"a footnote that does not fit below the text", 90, 0, 10, false, false},
        {"an end note over the share", 20, 2, 60, false, true},           // 60 + 7, no share
        {"an end note that does not fit", 40, 2, 60, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoteStreams streams;
        pf::Ref<VXPlannedColumn> column = column100();
        if (c.lineAbove > 0)
            column->addLineLogicalOffsetLineFlags(exactLine({.pitch = c.lineAbove}), 0, 0);
        column->setForceAcceptLines(c.force);
        // The stream code 2 stands for the end notes here; the bottom-note stream is not used by
        // these cases.
        pf::Ref<VXNoteLayoutImp> note = streams.note(c.stream == 0 ? streams.foot.get() : streams.end.get());
        const VXColumnStatus before = column->columnStatus();
        // The end note is pushed as the first endnote chunk, which brings the document divider of
        // 7 that is checked below.
        EXPECT_EQ(push(column.get(), note.get(), {.pitch = c.pitch}, true, c.stream == 2), c.taken);
        if (c.taken) {
            EXPECT_EQ(column->columnStatus().fNoteAdvance, c.pitch + (c.stream == 0 ? 6 : 7));
        } else {
            EXPECT_EQ(column->columnStatus().fAdvance, before.fAdvance);
            // A refused first chunk must not leave an empty frame behind, so the frame array is
            // still null.
            EXPECT_EQ(column->plannedNoteFrames(), nullptr);
        }
    }
}

TEST(VXPlannedColumn, restoringTheSnapshotTakesBackTheChunksOfTheNoteThatDidNotFitWhole)
{
    NoteStreams streams;
    pf::Ref<VXPlannedColumn> column = column100();
    column->addLineLogicalOffsetLineFlags(exactLine({.pitch = 20}), 0, 0);
    pf::Ref<VXNoteLayoutImp> n1 = streams.note(streams.foot.get()), n2 = streams.note(streams.foot.get());
    ASSERT_TRUE(push(column.get(), n1.get(), {.pitch = 10}));
    // This is a copy, so the pushes below do not change it. It holds 20 for the line and 10 + 6
    // for n1, 36 in all.
    const VXColumnStatus saved = column->columnStatus();

    // A new note: its frame goes with the restore.
    column->snapshotColumnState();
    ASSERT_TRUE(push(column.get(), n2.get(), {.pitch = 10}));
    // This chunk is not the first of its note and joins the frame the chunk before it opened, so
    // the restore has one frame with two chunks to remove.
    ASSERT_TRUE(push(column.get(), n2.get(), {.pitch = 10}, false));
    column->restoreStateToSnapshot();
    EXPECT_EQ(column->plannedNoteFrames()->count(), 1u);
    EXPECT_EQ(column->columnStatus().fAdvance, saved.fAdvance);
    expectStatusMatchesContent(column.get());

    // More of the current note: only the new chunks go.
    column->snapshotColumnState();
    ASSERT_TRUE(push(column.get(), n1.get(), {.pitch = 10}, false));
    column->restoreStateToSnapshot();
    // The frame of n1 was there before the snapshot and must stay; only its second chunk goes.
    EXPECT_EQ(static_cast<VXPlannedNoteFrame*>(column->plannedNoteFrames()->objectAtIndex(0))->chunkCount(), 1u);
    expectStatusMatchesContent(column.get());

    // Chunks of two notes since the snapshot: logged, and both taken back.
    LogCapture log;
    column->snapshotColumnState();
    // Normal use takes one snapshot per note. Here one span covers a chunk added to an existing
    // frame and a frame opened for another note, and the restore has to undo both kinds.
    ASSERT_TRUE(push(column.get(), n1.get(), {.pitch = 5}, false));
    ASSERT_TRUE(push(column.get(), n2.get(), {.pitch = 5}));
    column->restoreStateToSnapshot();
    EXPECT_FALSE(log.lines().isEmpty());
    EXPECT_EQ(column->plannedNoteFrames()->count(), 1u);
    EXPECT_EQ(column->columnStatus().fAdvance, saved.fAdvance);
    expectStatusMatchesContent(column.get());
}

// Column lines: the end of paragraph P0 (its line 4), P1 of two lines, P2
// of three; all 10 high, 2 characters long.
pf::Ref<VXPlannedColumn> threeParagraphs(uint32_t keepOfP1, bool p0Ends = true, bool mayPullAll = false,
                                         pf::Ref<pf::Array> notesOfLastLine = nullptr)
{
    // With p0Ends the column has six lines and 12 characters; without it P1 starts the column and
    // there are five lines.
    pf::Ref<VXPlannedColumn> column = column100(mayPullAll);
    // The flags follow from the arguments: index 0 marks the start of a paragraph, and a notes
    // array sets the notes bit, so flags and content cannot disagree.
    auto add = [&](uint64_t index, uint32_t keep, pf::Ref<pf::Array> notes = nullptr) {
        const uint32_t flags = (index == 0 ? kStarts : 0) | (notes ? kNotes : 0);
        column->addLineLogicalOffsetLineFlags(
            exactLine({.length = 2, .flags = flags, .indexInParagraph = index, .keepOptions = keep, .notes = notes}),
            100, flags);
    };
    if (p0Ends)
        add(4, 0);
    add(0, 0);
    // The keep sits on the last line of P1, the one directly above P2.
    add(1, keepOfP1);
    add(0, 0);
    add(1, 0);
    add(2, 0, notesOfLastLine);
    return column;
}

TEST(VXPlannedColumn, pullingTheLastParagraphTakesThePreviousOneWhenItKeepsWithIt)
{
    struct Case {
        const char* what;
        uint32_t keep;
        bool p0Ends;
        bool mayPullAll;
        uint64_t pulled;
        bool emptied;
    };
    // P2 alone is 3 lines; with P1 it is 5. When P0's end stands above, pulling 5 leaves one line.
    // When P1 starts the column, pulling 5 would empty it, so the keep gives way and only P2 goes,
    // unless the column may give all.
    const Case cases[] = {
        {"no keep", 0, true, false, 3, false},
        {"P1 keeps with the next line", kKeepWithNext1, true, false, 5, false},
        {"P1 keeps, but starts the column", kKeepWithNext1, false, false, 3, false},
        {"P1 keeps, starts the column, all may go", kKeepWithNext1, false, true, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf::Ref<VXPlannedColumn> column = threeParagraphs(c.keep, c.p0Ends, c.mayPullAll);
        const uint64_t before = column->mainFrameLines()->count();
        EXPECT_TRUE(column->canPullLastParagraph());
        uint64_t length = 0;
        // Starts true so that the expected false must be written by the call, not left over.
        bool emptied = true;
        auto notes = pf::MutableArray::create();
        pf::Ref<pf::Array> lines = column->pullLastParagraphNotesEmptiedColumn(&length, notes.get(), &emptied);
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->count(), c.pulled);
        // Each line has 2 characters and is 10 high, so length, advance and remaining length all
        // follow from the number of lines pulled.
        EXPECT_EQ(length, 2 * c.pulled);
        EXPECT_EQ(emptied, c.emptied);
        EXPECT_EQ(column->mainFrameLines()->count(), before - c.pulled);
        EXPECT_EQ(column->columnStatus().fAdvance, 10.0 * (before - c.pulled));
        EXPECT_EQ(column->logicalLength(), 2 * (before - c.pulled));
        expectStatusMatchesContent(column.get());
    }
}

TEST(VXPlannedColumn, aParagraphThatStartsTheColumnIsPulledOnlyWhenTheColumnMayGiveAll)
{
    pf::Ref<VXPlannedColumn> column = column100();
    column->addLineLogicalOffsetLineFlags(exactLine({.indexInParagraph = 0}), 0, kStarts);
    column->addLineLogicalOffsetLineFlags(exactLine({.indexInParagraph = 1}), 1, 0);
    // The only paragraph starts the column, so pulling it would leave nothing, which this column
    // does not allow.
    EXPECT_FALSE(column->canPullLastParagraph());
    // All three output pointers may be null. The refusal is a null result, and the lines stay as
    // they were.
    EXPECT_EQ(column->pullLastParagraphNotesEmptiedColumn(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(column->mainFrameLines()->count(), 2u);
    pf::Ref<VXPlannedColumn> single = column100(true);
    single->addLineLogicalOffsetLineFlags(exactLine({.indexInParagraph = 0}), 0, kStarts);
    EXPECT_TRUE(single->canPullLastParagraph());
    // Permission to give all does not help an empty column: there is no paragraph to pull.
    EXPECT_FALSE(column100(true)->canPullLastParagraph());
}

TEST(VXPlannedColumn, pullingLastLinesTakesTheWholeParagraphWhenTooFewWouldStayForAKeep)
{
    struct Case {
        uint64_t count;
        uint32_t keep;
        uint64_t pulled;
        bool extra;
    };
    // P2 has three lines; P1 keeps with 2 of them.
    const Case cases[] = {{2, kKeepWithNext2, 3, true}, {1, kKeepWithNext2, 1, false}, {2, 0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        pf::Ref<VXPlannedColumn> column = threeParagraphs(c.keep, false);
        EXPECT_TRUE(column->canPullLastLines(c.count));
        // Set to the opposite of what is expected, so the check passes only if the call writes the
        // flag.
        bool extra = !c.extra;
        uint64_t length = 0;
        pf::Ref<pf::Array> lines =
            column->pullLastLinesRemovedLogicalLengthNotesPulledExtraLinesEmptiedColumn(c.count, &length, nullptr, &extra, nullptr);
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->count(), c.pulled);
        EXPECT_EQ(extra, c.extra);
        EXPECT_EQ(length, 2 * c.pulled);
        expectStatusMatchesContent(column.get());
    }
    pf::Ref<VXPlannedColumn> column = threeParagraphs(0);
    // A count of 0, or one above the six lines present, yields null and not an empty or shortened
    // array.
    EXPECT_EQ(column->pullLastLinesRemovedLogicalLengthNotesPulledExtraLinesEmptiedColumn(0, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(column->pullLastLinesRemovedLogicalLengthNotesPulledExtraLinesEmptiedColumn(9, nullptr, nullptr, nullptr, nullptr), nullptr);
    // All six lines are there, but taking them would empty a column that may not give all.
    EXPECT_FALSE(column->canPullLastLines(6));
}

TEST(VXPlannedColumn, pulledLinesTakeTheirNotesFramesWithThem)
{
    NoteStreams streams;
    pf::Ref<VXNoteLayoutImp> kept = streams.note(streams.foot.get()), pulled = streams.note(streams.foot.get());
    // Only the note named pulled is attached to a line, the last of P2. The note named kept has a
    // frame here but no line that refers to it.
    pf::Ref<VXPlannedColumn> column = threeParagraphs(0, true, false, pf::Array::withObjects({pulled}));
    ASSERT_TRUE(push(column.get(), kept.get(), {.pitch = 8}));
    ASSERT_TRUE(push(column.get(), pulled.get(), {.pitch = 8}));
    EXPECT_TRUE(column->columnStatus().fHasFootnotes);
    auto notes = pf::MutableArray::create();
    // Frames are removed through the notes of the pulled lines, so the frame of kept is not
    // touched.
    column->pullLastParagraphNotesEmptiedColumn(nullptr, notes.get(), nullptr);
    ASSERT_EQ(notes->count(), 1u);
    EXPECT_EQ(notes->objectAtIndex(0), pulled.get());
    EXPECT_FALSE(column->hasNoteFrameOfNoteWithRuntimeID(pulled->runtimeID()));
    EXPECT_TRUE(column->hasNoteFrameOfNoteWithRuntimeID(kept->runtimeID()));
    // kept is the first note of the area, so the divider stays with it; the 8 of the other frame
    // is gone.
    EXPECT_EQ(column->columnStatus().fNoteAdvance, 14);   // 8 + the divider 6
    expectStatusMatchesContent(column.get());

    // All lines: the array goes, the remaining frame stays.
    uint64_t length = 0;
    // The column was made with mayPullAll false, yet this call takes the remaining lines, the end
    // of P0 and both lines of P1: 3 lines of 2 characters.
    pf::Ref<pf::Array> all = column->pullAllLinesNotes(&length, notes.get());
    EXPECT_EQ(all->count(), 3u);
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(column->mainFrameLines(), nullptr);
    // The advance is now notes only, the remaining frame of 8 + 6.
    EXPECT_EQ(column->columnStatus().fAdvance, 14);
    EXPECT_EQ(column100()->pullAllLinesNotes(nullptr, nullptr), nullptr);
}

TEST(VXPlannedColumn, aTableInAFixedPitchFillsWholePitchesAndIsPulledAsOne)
{
    NoteStreams streams;
    pf::Ref<VXNoteLayoutImp> note = streams.note(streams.foot.get());
    pf::Ref<VXPlannedColumn> column = column100();
    column->addLineLogicalOffsetLineFlags(exactLine({.length = 3, .pitch = 12}), 0, 0);
    // Three rows of 13 (pitch 12, 1 after) take 39; four pitches are 48.
    const uint32_t rows[] = {kTableFirst, kNotes, kTableLast};
    for (uint32_t flags : rows)
        column->addLineLogicalOffsetLineFlags(
            exactLine({.length = 2, .pitch = 12, .flags = flags, .spaceAfter = 1,
                       .notes = flags == kNotes ? pf::Array::withObjects({note}) : nullptr}),
            0, flags);
    // The fill to whole pitches, 48 − 39 = 9, is added to the last row when it arrives; the rows
    // above keep their 13.
    EXPECT_EQ(column->lastLineHeight(), 13 + 9);
    EXPECT_EQ(column->columnStatus().fAdvance, 12 + 48);
    ASSERT_TRUE(push(column.get(), note.get(), {.pitch = 10}));
    // A rebuild from the lines must count the fill held in the last row again; measuring the rows
    // afresh would give 39 in place of 48.
    column->recalcColumnStatusAndMore();
    // The note adds 10 and the footnote divider 6.
    EXPECT_EQ(column->columnStatus().fAdvance, 12 + 48 + 16);

    // Starts null and is passed by address: the call supplies the array itself, unlike the
    // paragraph pull, which fills an array made by the caller.
    pf::Ref<pf::MutableArray> notes;
    // The result is a length in characters, three rows of 2, not a number of rows.
    EXPECT_EQ(column->pullLastTable(&notes), 6u);
    EXPECT_EQ(column->mainFrameLines()->count(), 1u);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->count(), 1u);
    // After its last frame is removed the array is empty but still there, while a column that
    // never had notes answers null.
    EXPECT_EQ(column->plannedNoteFrames()->count(), 0u);
    EXPECT_EQ(column->columnStatus().fAdvance, 12);
    EXPECT_FALSE(column->columnStatus().fHasFootnotes);
}

TEST(VXPlannedColumn, balancingStartsByEmptyingTheColumnIntoItsParts)
{
    NoteStreams streams;
    pf::Ref<VXNoteLayoutImp> own = streams.note(streams.foot.get()), earlier = streams.note(streams.foot.get());
    pf::Ref<VXNoteLayoutImp> end = streams.note(streams.end.get());
    // own belongs to the last line of P2, so it can be found again through the collected lines.
    pf::Ref<VXPlannedColumn> column = threeParagraphs(0, true, false, pf::Array::withObjects({own}));
    ASSERT_TRUE(push(column.get(), earlier.get(), {.pitch = 5}, false));   // continues from an earlier column
    ASSERT_TRUE(push(column.get(), own.get(), {.pitch = 5}));
    ASSERT_TRUE(push(column.get(), end.get(), {.pitch = 5}, true, true));
    auto lines = pf::MutableArray::create(), notes = pf::MutableArray::create();
    auto leftovers = pf::MutableArray::create(), endnotes = pf::MutableArray::create();
    // The three frames part ways. The one of own is not handed out, as its note is collected with
    // the lines and can be placed again. The one of earlier has no line here and would be lost, so
    // it is returned as a leftover. End note frames go to their own array. The result is the
    // length of the lines, 6 × 2.
    EXPECT_EQ(column->removeAndCollectLinesNotesLeftoverNoteFramesLeftoverEndnoteFrames(lines.get(), notes.get(),
                                                                                      leftovers.get(), endnotes.get()),
              12u);
    EXPECT_EQ(lines->count(), 6u);
    EXPECT_EQ(notes->count(), 1u);
    ASSERT_EQ(leftovers->count(), 1u);
    EXPECT_EQ(static_cast<VXPlannedNoteFrame*>(leftovers->objectAtIndex(0))->note(), earlier.get());
    ASSERT_EQ(endnotes->count(), 1u);
    EXPECT_EQ(static_cast<VXPlannedNoteFrame*>(endnotes->objectAtIndex(0))->note(), end.get());
    EXPECT_EQ(column->columnStatus().fAdvance, 0);
    EXPECT_EQ(column->countLines(), 0u);
}

TEST(VXPlannedColumn, theColumnEndsAfterALastLineWithoutCharactersAtItsNextSecondaryOffset)
{
    pf::Ref<VXPlannedColumn> column = column100();
    // An empty column has no line to take a position from, so the nominal offset serves as both
    // its start and its end.
    column->setNominalLogicalOffset(7);
    EXPECT_EQ(column->startLineOffset(), (VXLineOffset{7, 0}));
    EXPECT_EQ(column->endLineOffset(), (VXLineOffset{7, 0}));
    column->addLineLogicalOffsetLineFlags(exactLine({.length = 5, .offset = 10}), 10, 0);
    column->setNominalLogicalOffset(99);   // too late: the column has a line
    column->addLineLogicalOffsetLineFlags(exactLine({.length = 0, .flags = 0x20, .offset = 15, .secondaryOffset = 2}), 15, 0x20);
    EXPECT_EQ(column->startLineOffset(), (VXLineOffset{10, 0}));
    // Adding the length 0 would give the last line's own position. Going one past its secondary
    // offset, from 2 to 3, makes the end lie after that line.
    EXPECT_EQ(column->endLineOffset(), (VXLineOffset{15, 3}));
    // The column break comes from the flag 0x20 on the last line.
    EXPECT_TRUE(column->isTerminatedByColumnBreak());
    uint64_t count = 0;
    VXLayoutLine* const* lines = column->getMainFrameLinesSkankyArray(&count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(lines[1]->secondaryOffset(), 2u);
}

TEST(VXPlannedNoteFrame, aTableEndingInAFrameFillsWholePitchesAndTheEndIsCountedInTheNoteText)
{
    pf::Ref<VXNoteStream> stream = noteStream("F", 0, 0, 2);   // symbol and a space
    pf::Ref<VXNoteLayoutImp> note = layoutNote(stream.get());
    // The third argument says whether this is the first frame of the note, the last how many
    // rendered characters of the note come before it.
    pf::Ref<VXPlannedNoteFrame> first = VXPlannedNoteFrame::initWithNote(note.get(), 0, true, false, 0);
    const uint32_t rows[] = {kTableFirst, 0, kTableLast};
    double added = 0;
    for (uint32_t flags : rows)
        added = first->addChunkChunkHeightChunkFlags(exactLine({.length = 4, .pitch = 12, .flags = flags, .spaceAfter = 1}),
                                                     13, flags | 0x1000);
    // The call returns the height really added, not the 13 passed in: the last row also gets the
    // fill 48 − 39 = 9.
    EXPECT_EQ(added, 22);
    EXPECT_EQ(first->totalHeight(), 48);
    // The table bits are left out of the union; only the feature bit 0x1000, present on all three
    // chunks, remains.
    EXPECT_EQ(first->chunkFeatureFlagUnion(), 0x1000u);
    EXPECT_EQ(first->countLines(), 3u);
    // 12 rendered characters, two of them the symbol and the space.
    EXPECT_EQ(first->adjustedLogicalEnd(), 10u);
    // The range counts chunks, so this removes the last row, and its fill goes with it: 48 − 22 =
    // 26.
    first->removeChunksInRange(pf::Range{2, 1});
    EXPECT_EQ(first->totalHeight(), 26);

    pf::Ref<VXPlannedNoteFrame> continuation = VXPlannedNoteFrame::initWithNote(note.get(), 0, false, false, 12);
    continuation->addChunkChunkHeightChunkFlags(exactLine({.length = 5}), 10, 0);
    // The 12 rendered characters before the frame include the symbol and the space, so those two
    // come off here as well: 12 + 5 − 2.
    EXPECT_EQ(continuation->adjustedLogicalEnd(), 15u);

    // Drawn: a continuation collapses its space before against the frame
    // above (10 + (5 − 3) + 1); the first frame of an area stands below its
    // divider (10 + 1 + 8).
    pf::Ref<VXPlannedNoteFrame> drawn = VXPlannedNoteFrame::initWithNote(note.get(), 0, false, false, 0);
    // The height passed is 0, yet the drawn frames below come out at 13 and 19: drawing measures
    // the lines itself, because the space before depends on what stands above.
    drawn->addChunkChunkHeightChunkFlags(exactLine({.length = 3, .spaceBefore = 5, .spaceAfter = 1}), 0, 0);
    EXPECT_EQ(drawn->makeNoteFramePreviousSpaceAfterColumnWidth(nullptr, 3, 150)->box().size.height, 13);
    pf::Ref<VXDivider> divider = VXDivider::initWithHeight(8, true, 2, 0, 1, nullptr, 0, 50);
    pf::Ref<VXNoteFrame> underDivider = drawn->makeNoteFramePreviousSpaceAfterColumnWidth(divider.get(), 3, 150);
    EXPECT_EQ(underDivider->box().size, (pf::Size{150, 19}));
    EXPECT_EQ(underDivider->note(), note.get());
    // Standing under a divider does not make a frame the first of its note; a note continued from
    // an earlier column can open the area.
    EXPECT_FALSE(underDivider->isFirstFrame());
}

} // namespace

namespace {

using namespace notelayouttest;

// Random work on one column, as the engine, keeps and balancing do it; the
// status must agree with the content after every step.
TEST(VXPlannedColumn, theStatusAgreesWithTheContentThroughAnyMixOfAddingAndPulling)
{
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        // The raw numbers of mt19937 are fixed by the standard, and pick reduces them by modulo
        // instead of a library distribution, so a failing seed can be run again.
        std::mt19937 random(seed);
        // Gives 0 to n − 1. n must not be 0, which is why the note step below first checks that
        // there are notes.
        auto pick = [&random](int n) { return int(random() % uint32_t(n)); };
        pf::Ref<VXNoteStream> streams[] = {noteStream("F", 0), noteStream("B", 1), noteStream("E", 3)};
        // Holds a reference to each note for the whole seed, so the raw pointer taken in the note
        // step stays valid after lines and frames are pulled.
        std::vector<pf::Ref<VXNoteLayoutImp>> notes;
        // Notes may take 40 % of 300, that is 120. The last argument is drawn too, so both kinds
        // of column, those that may give all and those that may not, are covered.
        pf::Ref<VXPlannedColumn> column =
            VXPlannedColumn::initWithColumnFrameSize(pf::Size{200, 300}, dividedNoteArea(40), false, nullptr, pick(2));
        uint64_t indexInParagraph = 0;
        uint64_t offset = 0;
        for (int step = 0; step < 40; ++step) {
            const int what = pick(9);
            if (what <= 2) {
                const bool starts = pick(3) == 0;
                // The index runs on even when the line before was refused or has been pulled, so
                // the column also meets paragraphs that lack their beginning or a middle part.
                indexInParagraph = starts ? 0 : indexInParagraph + 1;
                const uint32_t flags = (starts ? kStarts : 0) | (pick(3) == 0 ? kSpaceAfter : 0) |
                                       (pick(8) == 0 ? kTableFirst : 0) | (pick(8) == 0 ? kTableLast : 0);
                pf::Ref<pf::Array> lineNotes;
                if (pick(4) == 0) {
                    notes.push_back(layoutNote(streams[pick(3)].get()));
                    lineNotes = pf::Array::withObjects({notes.back()});
                }
                auto line = exactLine({.length = uint64_t(pick(4)), .pitch = double(8 + pick(10)),
                                       .flags = flags | (lineNotes ? kNotes : 0), .indexInParagraph = indexInParagraph,
                                       .keepOptions = uint32_t(pick(3)) << 16, .spaceBefore = double(pick(4)),
                                       .spaceAfter = double(pick(3)), .notes = lineNotes, .offset = offset});
                offset += line->logicalLength();
                if (what == 0)
                    column->addLineLogicalOffsetLineFlags(line, offset, line->layoutLineFlags());
                else
                    column->tryToPushLineLogicalOffsetMaxAdvanceAllowedLineFlags(line, offset, 250, line->layoutLineFlags());
            } else if (what == 3 && !notes.empty()) {
                VXNoteLayoutImp* note = notes[size_t(pick(int(notes.size())))].get();
                const int32_t position = note->stream()->notePosition();
                column->snapshotColumnState();
                // One to three chunks, of which the column may refuse some; the result is ignored
                // because the status must hold either way.
                for (int chunks = 1 + pick(3); chunks > 0; --chunks)
                    column->pushNoteChunkNoteIsFirstChunkOfNoteNotePositionFirstEndnoteChunkLogicalOffset(
                        exactLine({.pitch = double(5 + pick(20)), .flags = kStarts, .spaceBefore = double(pick(3))}),
                        note, true, position, position >= 2 && pick(2), 0);
                // Half of the time the chunks are taken back, so both the restore and a snapshot
                // that is not used are exercised.
                if (pick(2))
                    column->restoreStateToSnapshot();
            } else if (what == 4) {
                column->pullLastParagraphNotesEmptiedColumn(nullptr, nullptr, nullptr);
            } else if (what == 5) {
                // The count can be 0, which must change nothing.
                column->pullLastLinesRemovedLogicalLengthNotesPulledExtraLinesEmptiedColumn(uint64_t(pick(3)), nullptr,
                                                                                        nullptr, nullptr, nullptr);
            } else if (what == 6) {
                pf::Ref<pf::MutableArray> pulled;
                column->pullLastTable(&pulled);
            } else if (what == 7 && pick(4) == 0) {
                column->pullAllLinesNotes(nullptr, nullptr);
            } else if (what == 8 && pick(6) == 0) {
                // One array takes all four outputs, since only the state left in the column is
                // checked here.
                auto sink = pf::MutableArray::create();
                column->removeAndCollectLinesNotesLeftoverNoteFramesLeftoverEndnoteFrames(sink.get(), sink.get(),
                                                                                        sink.get(), sink.get());
            }
            // The check also runs when the step did nothing or was refused, as a refusal must not
            // disturb the status either.
            expectStatusMatchesContent(column.get());
            // Stops at the first failure: later steps would work on a status that is already off
            // and repeat the same message. The trace names the seed.
            if (HasFailure())
                return;
        }
    }
}

} // namespace
