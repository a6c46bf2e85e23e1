// Line chunks: the lines' heights and lengths summed, the first line's
// height reconciled with the wrapped objects' bottom, offsets renumbered,
// objects rendered and recorded for cross-references.
#include "paragraph/chunks/VXChunkHeight.h"
#include "paragraph/chunks/VXLineChunkImp.h"
#include "paragraph/chunks/VXWrapableInlineElement.h"

#include "structures/crossrefs/VXXRefMap.h"
#include "foundation/testing/LogCapture.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <vector>

namespace line_chunk_tests {

// A line with fixed measures that records what the chunk asks of it.
class FakeLine : public pf::Object, public VXLayoutLine {
public:
    // Flags and the secondary offset default to zero, so a test names them only where they matter.
    // The logical offset is not a parameter: it stays 0 until setLogicalOffset is called.
    FakeLine(double height, uint64_t length, uint32_t flags = 0, uint64_t secondary = 0)
        : height_(height), length_(length), flags_(flags), secondary_(secondary)
    {
    }
    uint32_t layoutLineFlags() const override { return flags_; }
    uint64_t logicalLength() const override { return length_; }
    // Pairs the offset last handed out with the fixed secondary one, so a lookup by line offset
    // depends on the numbering having run first.
    VXLineOffset lineOffset() const override { return {logicalOffset_, secondary_}; }
    uint64_t secondaryOffset() const override { return secondary_; }
    // Answers the line's length, not the offset it was given, so a caller can add the answers up
    // into a running offset.
    uint64_t setLogicalOffset(uint64_t offset) override
    {
        logicalOffset_ = offset;
        return length_;
    }
    double lineHeight() const override { return height_; }
    void setLineHeight(double height) override { height_ = height; }
    double spaceAfter() const override { return spaceAfter_; }
    // Works from the current height and stores nothing. The space before the line counts only when
    // it is not first in its column: 12 with 6 before it gives 18, or 12 at the column's top. A
    // request for the old style fails the test.
    double calcLineHeightPreviousSpaceAfterOldStyle(bool firstInColumn, double previousSpaceAfter, bool oldStyle) override
    {
        EXPECT_FALSE(oldStyle);
        return height_ + (firstInColumn ? 0 : previousSpaceAfter);
    }
    // Unlike the calculation above, this keeps the result, so a second call starts from the grown
    // height and adds the space again.
    double calcAndSetLineHeightDividerPreviousSpaceAfterOldStyle(bool firstInColumn, pf::Object* divider,
                                                                double previousSpaceAfter, bool oldStyle) override
    {
        lastDivider = divider;
        height_ = calcLineHeightPreviousSpaceAfterOldStyle(firstInColumn, previousSpaceAfter, oldStyle);
        return height_;
    }
    // The maps are ignored, which lets tests pass null for those they do not check.
    void performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
        VXXRefMap*, VXCitationMap*, VXStoryPointMap*, uint64_t logicalOffset, int64_t translation) override
    {
        passOffsets.push_back(logicalOffset);
        passTranslation = translation;
    }
    void clearSpellingMarksRendering() override { ++spellingClears; }

    double spaceAfter_ = 0;
    uint64_t logicalOffset_ = 0;
    pf::Object* lastDivider = nullptr;
    // One entry per call, so comparing the whole vector also proves that the pass reached the line
    // exactly once.
    std::vector<uint64_t> passOffsets;
    int64_t passTranslation = 0;
    int spellingClears = 0;

private:
    double height_;
    uint64_t length_;
    uint32_t flags_;
    uint64_t secondary_;
};

// Plays both the wrapped object and its own cross-reference target. It has a fixed frame, and its
// rendering is a plain string that only needs to be countable.
class FakeInline : public pf::Object, public VXWrapableInlineElement, public VXXRefTargetRendering {
public:
    FakeInline(pf::Rect frame, QString targetID, uint64_t lineOffset, uint64_t offsetInLine)
        : frame_(frame), targetID_(std::move(targetID)), lineOffset_(lineOffset), offsetInLine_(offsetInLine)
    {
    }
    uint64_t lineOffset() const override { return lineOffset_; }
    void setLineOffset(uint64_t offset) override { lineOffset_ = offset; }
    void followOffsetShift(VXOffsetShift*, int64_t) override {}
    uint64_t offsetInLine() const override { return offsetInLine_; }
    int32_t wrapAroundTypeValue() const override { return 0; }
    void setFlippedOrigin(pf::Point origin) override { frame_.origin = origin; }
    pf::Point flippedOrigin() const override { return frame_.origin; }
    pf::Rect flippedFrame() const override { return frame_; }
    pf::Size effectiveSize() const override { return frame_.size; }
    pf::Size calculateAndSetEffectiveSizeWithColumnWidth(double) override { return frame_.size; }
    pf::Ref<pf::Object> newRenderingWithContainerHeight(double) override { return nullptr; }
    double wrapAroundExtraSpace() const override { return 0; }
    // Notes the requested origin but leaves the frame alone, so rendering can be checked apart
    // from the object's own place.
    pf::Ref<pf::Object> newRenderingWithOrigin(pf::Point origin) override
    {
        origins.push_back(origin);
        return pf::str("rendering");
    }
    // Answers itself even when the identifier is empty, so leaving out unnamed targets is up to
    // the code under test.
    VXXRefTargetRendering* xrefTarget() override { return this; }
    QString xRefTargetID() const override { return targetID_; }
    int32_t xRefItemType() const override { return 6; }
    pf::Object* kimboaInfo() const override { return nullptr; }
    bool setKimboaInfo(pf::Ref<pf::Object>) override { return false; }

    std::vector<pf::Point> origins;

private:
    pf::Rect frame_;
    QString targetID_;
    uint64_t lineOffset_, offsetInLine_;
};

// Keeps plain pointers without owning them; the objects must outlive the comparison.
class RecordingXRefMap : public VXXRefMap {
public:
    void kambeaWrappableInlineAtOffset(pf::Object* target, uint64_t offset) override { recorded.push_back({target, offset}); }
    std::vector<std::pair<pf::Object*, uint64_t>> recorded;
};

// Holds the lines beside the chunk so a test can look at what the chunk did to each of them.
struct Chunk {
    pf::Ref<VXLineChunkImp> chunk;
    std::vector<pf::Ref<FakeLine>> lines;
};

// The start offset of 500 is deliberately not zero, so an expected value such as 620 shows that
// the start was counted in.
Chunk chunkOf(double position, double inlinesBottom, std::vector<pf::Ref<FakeLine>> lines, VXLineOffset start = {500, 0},
              const pf::Array* inlines = nullptr)
{
    Chunk c{VXLineChunkImp::initWithPositionInlinesInlinesBottomNominalLineOffset(position, inlines, inlinesBottom, start),
            std::move(lines)};
    // Walks the moved-to vector, since the parameter was emptied by the move above.
    for (auto& line : c.lines)
        c.chunk->addLine(line.get());
    return c;
}

TEST(LineChunk, HeightIsTheLinesOrTheObjectsReachAndFollowsTheFirstLine)
{
    // The lines add up to 12 + 14 + 14 = 40, but the objects reach from 100 down to 150, so the
    // chunk is 50 high. The steps below build on each other's state, so their order matters.
    auto c = chunkOf(100, 150, {pf::make<FakeLine>(12, 40), pf::make<FakeLine>(14, 40), pf::make<FakeLine>(14, 40)});
    EXPECT_EQ(c.chunk->linesHeight(), 40);
    EXPECT_EQ(c.chunk->firstLineHeight(), 12);
    EXPECT_EQ(c.chunk->chunkHeight(), 50);

    // Asking changes nothing; the first line grows by the space after.
    EXPECT_EQ(c.chunk->calcChunkHeightPreviousSpaceAfter(false, 6), 56);
    // At the top of a column the space before is dropped, and the height stays at 50.
    EXPECT_EQ(c.chunk->calcChunkHeightPreviousSpaceAfter(true, 6), 50);
    EXPECT_EQ(c.chunk->position(), 100);

    // The other two lines keep their 28, so the first takes 60 - 28 = 32. It grew by 20, and the
    // position moves back by the same amount, from 100 to 80.
    c.chunk->setChunkHeight(60);
    EXPECT_EQ(c.lines[0]->lineHeight(), 32);
    EXPECT_EQ(c.chunk->position(), 80);
    EXPECT_EQ(c.chunk->linesHeight(), 60);
    // The objects' bottom is still 150, so their reach from the new position is 150 - 80 = 70,
    // more than the 60 of the lines.
    EXPECT_EQ(c.chunk->chunkHeight(), 70) << "the objects moved down with the taller first line";

    auto divider = pf::str("divider");
    // The first line goes from 32 to 35 and the position from 80 to 77, so the reach becomes 150 -
    // 77 = 73.
    EXPECT_EQ(c.chunk->calcAndSetChunkHeightDividerPreviousSpaceAfter(false, divider.get(), 3), 70 - 32 + 35 + 0);
    EXPECT_EQ(c.lines[0]->lastDivider, divider.get());
    EXPECT_EQ(c.chunk->firstLineHeight(), 35);
    EXPECT_EQ(c.chunk->position(), 77);
}

TEST(LineChunk, HeightArithmeticFunctions)
{
    // The larger of the two wins: a reach of 50 beats lines of 40, while a reach of 20 below does
    // not.
    EXPECT_EQ(VXResolveChunkHeight(100, 150, 40), 50);
    EXPECT_EQ(VXResolveChunkHeight(100, 120, 40), 40);
    double lines = 40, first = 12, position = 100;
    // Replaces the first line's 12 by 20: the sum becomes 40 - 12 + 20 = 48, and the position
    // drops by the 8 gained. All three arguments are updated in place except that the total is
    // also the answer.
    EXPECT_EQ(VXCalculateChunkParams(&lines, &first, &position, 20), 48);
    EXPECT_EQ(first, 20);
    EXPECT_EQ(position, 92);
}

TEST(LineChunk, EndOffsetCountsTheLinesAndNumbersAfterALastLineWithoutCharacters)
{
    auto full = chunkOf(0, 0, {pf::make<FakeLine>(10, 70), pf::make<FakeLine>(10, 50)});
    EXPECT_EQ(full.chunk->logicalLength(), 120u);
    EXPECT_EQ(full.chunk->startLineOffset(), VXMakeLineOffset(500, 0));
    EXPECT_EQ(full.chunk->endLineOffset(), VXMakeLineOffset(620, 0));

    // The last line has no characters, so the offset after it is still 620. The secondary offset
    // tells the two places apart, going one past the line's own 2.
    auto emptyLast = chunkOf(0, 0, {pf::make<FakeLine>(10, 120), pf::make<FakeLine>(10, 0, 0, 2)});
    EXPECT_EQ(emptyLast.chunk->endLineOffset(), VXMakeLineOffset(620, 3));

    // Without lines the end is the start, secondary offset included.
    auto none = chunkOf(0, 0, {}, {500, 4});
    EXPECT_EQ(none.chunk->endLineOffset(), VXMakeLineOffset(500, 4));
    EXPECT_EQ(none.chunk->logicalOffset(), 500u);
    EXPECT_EQ(none.chunk->chunkHeight(), 0);
    EXPECT_FALSE(none.chunk->lastLineOfChunk());
    EXPECT_FALSE(none.chunk->lastChunkOfParagraph());
}

TEST(LineChunk, RenumberingGivesEachLineTheRunningOffsetAndFindsLinesByOffset)
{
    // The two empty lines in the middle do not advance the count, so three lines share 1030, and
    // the answer is 30 + 25 = 55.
    auto c = chunkOf(0, 0, {pf::make<FakeLine>(10, 30), pf::make<FakeLine>(10, 0, 0, 0), pf::make<FakeLine>(10, 0, 0, 1),
                            pf::make<FakeLine>(10, 25)});
    EXPECT_EQ(c.chunk->setLogicalOffset(1000), 55u);
    EXPECT_EQ(c.lines[0]->logicalOffset_, 1000u);
    EXPECT_EQ(c.lines[1]->logicalOffset_, 1030u);
    EXPECT_EQ(c.lines[2]->logicalOffset_, 1030u);
    EXPECT_EQ(c.lines[3]->logicalOffset_, 1030u);
    EXPECT_EQ(c.chunk->logicalOffset(), 1000u);
    EXPECT_EQ(c.chunk->startLineOffset(), VXMakeLineOffset(1000, 0));
    // The logical offset alone would not do here; the secondary 1 picks the third line.
    EXPECT_EQ(c.chunk->lineForLineOffset({1030, 1}), c.lines[2].get());
    EXPECT_EQ(c.chunk->lineForLineOffset({1000, 0}), c.lines[0].get());
    // Only an exact start matches: 1010 lies inside the first line's 30 characters and still finds
    // nothing.
    EXPECT_FALSE(c.chunk->lineForLineOffset({1010, 0})) << "between lines";
    EXPECT_FALSE(c.chunk->lineForLineOffset({2000, 0}));
}

TEST(LineChunk, FlagsKeepTheParagraphStartAndWhatAnyLineHolds)
{
    auto c = chunkOf(0, 0, {pf::make<FakeLine>(10, 5, VXLineFlagStartsParagraph | 0x800 | 0x4),
                            pf::make<FakeLine>(10, 5, VXLineFlagStartsParagraph | 0x10000 | VXLineFlagEndsParagraph)});
    // 0x800 comes from the first line and 0x10000 from the second, while 0x4 and the paragraph's
    // end are left out of the chunk's flags.
    EXPECT_EQ(c.chunk->lineChunkFlags(), VXLineFlagStartsParagraph | 0x800u | 0x10000u);
    EXPECT_TRUE(c.chunk->lastChunkOfParagraph());
    EXPECT_EQ(c.chunk->chunkLineCount(), 2u);
    EXPECT_EQ(c.chunk->lastLineOfChunk(), c.lines[1].get());

    // A paragraph start counts only on the first line; on the second it leaves the flags at 0.
    auto notFirst = chunkOf(0, 0, {pf::make<FakeLine>(10, 5), pf::make<FakeLine>(10, 5, VXLineFlagStartsParagraph)});
    EXPECT_EQ(notFirst.chunk->lineChunkFlags(), 0u);
    EXPECT_FALSE(notFirst.chunk->lastChunkOfParagraph());

    auto lines = pf::MutableArray::create();
    c.chunk->addChunkLinesToArray(lines.get());
    ASSERT_EQ(lines->count(), 2u);
    EXPECT_EQ(lines->objectAtIndex(1), c.lines[1].get());
}

TEST(LineChunk, BadLinesAndIndexesAreRefusedWithoutHarm)
{
    // Set up before the bad lines are added, so that their messages are caught.
    LogCapture log;
    auto c = chunkOf(0, 0, {pf::make<FakeLine>(10, 5)});
    c.chunk->addLine(pf::str("not a line").get());
    c.chunk->addLine(nullptr);
    EXPECT_EQ(c.chunk->chunkLineCount(), 1u);
    EXPECT_EQ(c.chunk->logicalLength(), 5u);
    EXPECT_THROW(c.chunk->lineAtIndex(1), pf::Exception);
    EXPECT_EQ(c.chunk->lineAtIndex(0), c.lines[0].get());
    bool logged = false;
    for (const QString& line : log.lines())
        logged = logged || line.contains("is not a layout line");
    EXPECT_TRUE(logged);
}

TEST(LineChunk, ObjectsRenderAtTheChunksPlaceAndTargetsAreRecordedAfterTheLines)
{
    // The second object has an empty identifier and lies higher than the first, which tests both
    // the filter on targets and the search for the lowest bottom.
    auto image = pf::make<FakeInline>(pf::makeRect(10, 130, 50, 30), QStringLiteral("fig-1"), 500, 3);
    auto box = pf::make<FakeInline>(pf::makeRect(200, 110, 40, 20), QString(), 520, 1);
    auto inlines = pf::MutableArray::create();
    inlines->addObject(image);
    inlines->addObject(box);
    auto c = chunkOf(100, 160, {pf::make<FakeLine>(12, 20), pf::make<FakeLine>(14, 30)}, {500, 0}, inlines.get());
    EXPECT_TRUE(c.chunk->hasInlines());
    inlines->removeAllObjects();
    EXPECT_EQ(c.chunk->inlines()->count(), 2u) << "the chunk keeps its own copy";

    auto renderings = pf::MutableArray::create();
    // Each object moves by 400 - 100 = 300. The image then ends at 430 + 30 = 460 and the box at
    // 410 + 20 = 430; the answer is the lower edge, 460, though the box comes last.
    EXPECT_EQ(c.chunk->renderChunkInlinesToArrayPosition(renderings.get(), 400), 130 - 100 + 400 + 30);
    EXPECT_EQ(renderings->count(), 2u);
    ASSERT_EQ(image->origins.size(), 1u);
    EXPECT_EQ(image->origins[0], pf::makePoint(10, 430));
    EXPECT_EQ(box->origins[0], pf::makePoint(200, 410));

    RecordingXRefMap map;
    c.chunk->performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(&map, nullptr, nullptr,
                                                                                                   700, 1000);
    EXPECT_EQ(c.lines[0]->passOffsets, std::vector<uint64_t>{700});
    // The second line starts after the first one's 20 characters, at 700 + 20. The translation is
    // handed on separately, not added in.
    EXPECT_EQ(c.lines[1]->passOffsets, std::vector<uint64_t>{720});
    EXPECT_EQ(c.lines[1]->passTranslation, 1000);
    ASSERT_EQ(map.recorded.size(), 1u) << "only targets with an identifier";
    EXPECT_EQ(map.recorded[0].first, image.get());
    // The target's place comes from the object's own line offset of 500 and its 3 within the line,
    // plus the translation; the 700 given to the pass plays no part.
    EXPECT_EQ(map.recorded[0].second, 1000u + 500 + 3);

    c.chunk->clearSpellingMarksRendering();
    EXPECT_EQ(c.lines[0]->spellingClears + c.lines[1]->spellingClears, 2);

    auto empty = chunkOf(0, 0, {pf::make<FakeLine>(10, 5)});
    // With no objects the answer is 0, not the position of 50 that was passed in.
    EXPECT_EQ(empty.chunk->renderChunkInlinesToArrayPosition(renderings.get(), 50), 0);
    EXPECT_FALSE(empty.chunk->hasInlines());
}

TEST(LineChunk, SpaceAfterIsTheLastLines)
{
    // Different values on the two lines tell the last one's 8 from the first one's 3 and from
    // their sum of 11.
    auto c = chunkOf(0, 0, {pf::make<FakeLine>(10, 5), pf::make<FakeLine>(10, 5)});
    c.lines[0]->spaceAfter_ = 3;
    c.lines[1]->spaceAfter_ = 8;
    EXPECT_EQ(c.chunk->spaceAfter(), 8);
}

} // namespace line_chunk_tests
