// Handing the previous flow's lines to the next flow: which new offsets find
// which old lines under a damage, refresh ranges or a cosmetic change, and
// the cursor that walks pages, columns and lines to find them.

#include "layout/lines/VXLineCacheImp.h"
#include "layout/testing/PlannedLinesFixture.h"

#include "foundation/logging/VXLog.h"

#include "platform/testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <random>

namespace {

// A line of the previous flow: where it started, how long it is.
class OldLine : public pf::Object, public VXLayoutLine {
public:
    OldLine(uint64_t start, uint64_t length, uint64_t secondary) : start_(start), length_(length), secondary_(secondary) {}
    uint64_t start() const { return start_; }

    uint32_t layoutLineFlags() const override { return 0; }
    uint64_t logicalLength() const override { return length_; }
    VXLineOffset lineOffset() const override { return {start_, secondary_}; }
    uint64_t secondaryOffset() const override { return secondary_; }
    uint64_t setLogicalOffset(uint64_t offset) override
    {
        start_ = offset;
        return length_;
    }
    double lineHeight() const override { return 12; }
    void setLineHeight(double) override {}
    double spaceAfter() const override { return 0; }
    double calcLineHeightPreviousSpaceAfterOldStyle(bool, double, bool) override { return 12; }
    double calcAndSetLineHeightDividerPreviousSpaceAfterOldStyle(bool, pf::Object*, double, bool) override { return 12; }
    void performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
        VXXRefMap*, VXCitationMap*, VXStoryPointMap*, uint64_t, int64_t) override {}
    void clearSpellingMarksRendering() override {}

private:
    uint64_t start_, length_, secondary_;
};

using OldLines = std::vector<pf::Ref<OldLine>>;

// OldLines starting at the given offsets (each runs to the next; the last is 100 long).
OldLines linesStartingAt(std::vector<uint64_t> starts)
{
    OldLines lines;
    for (size_t i = 0; i < starts.size(); ++i)
        lines.push_back(pf::make<OldLine>(starts[i], i + 1 < starts.size() ? starts[i + 1] - starts[i] : 100, 0));
    return lines;
}

std::optional<uint64_t> oldStartFound(VXLineCacheImp* cache, uint64_t newOffset, uint64_t secondary = 0)
{
    auto* line = dynamic_cast<OldLine*>(cache->getLineAtOffset({newOffset, secondary}));
    return line ? std::optional<uint64_t>(line->start()) : std::nullopt;
}

TEST(VXLineCacheImp, newOffsetsFindTheOldLinesTheDamageLeftAlone)
{
    // Two pages of two columns of three lines.
    const OldLines lines = linesStartingAt({0, 50, 100, 103, 150, 199, 200, 210, 250, 260, 300});
    const pf::Ref<pf::Array> pages = cachetest::makePages(lines, 3, 2);
    struct Case {
        const char* what;
        VXTextModelDemage demage;
        uint64_t newOffset;
        std::optional<uint64_t> oldStart;
    };
    const std::optional<uint64_t> none;
    const Case cases[] = {
        {"before an insertion", {100, 100, 3, false}, 50, 50},
        {"the inserted characters", {100, 100, 3, false}, 100, none},
        {"the inserted characters", {100, 100, 3, false}, 102, none},
        {"just after the insertion", {100, 100, 3, false}, 103, 100},
        {"further after it", {100, 100, 3, false}, 303, 300},
        {"a removal damages nothing new", {200, 210, -10, false}, 200, 210},
        {"after the removal", {200, 210, -10, false}, 250, 260},
        {"just before the removal", {200, 210, -10, false}, 199, 199},
        {"inside a line", {200, 210, -10, false}, 205, none},
        {"a change of characters", {100, 150, 0, false}, 103, none},
        {"after a change of characters", {100, 150, 0, false}, 150, 150},
        {"a cosmetic change", {100, 150, 20, true}, 103, 103},
        {"a cosmetic change", {100, 150, 20, true}, 150, 150},
        {"past the last page", {0, 0, 0, false}, 1000, none},
    };
    for (const Case& c : cases) {
        auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pages.get(), c.demage, nullptr);
        EXPECT_EQ(oldStartFound(cache.get(), c.newOffset), c.oldStart) << c.what << " at " << c.newOffset;
    }
}

TEST(VXLineCacheImp, refreshRangesAloneDecideAndNothingMoves)
{
    const OldLines lines = linesStartingAt({0, 40, 80, 120, 160});
    const pf::Ref<pf::Array> pages = cachetest::makePages(lines, 2, 1);
    auto refresh = VXRefreshRangeArray::initWithStringLength(260);
    refresh->addRefreshRange({80, 50});
    // The damage would move every offset; with refresh ranges it is not read.
    auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pages.get(), {0, 10, 5, false}, refresh.get());
    EXPECT_EQ(oldStartFound(cache.get(), 0), 0u);
    EXPECT_EQ(oldStartFound(cache.get(), 40), 40u);
    EXPECT_EQ(oldStartFound(cache.get(), 80), std::nullopt);
    EXPECT_EQ(oldStartFound(cache.get(), 120), std::nullopt);
    EXPECT_EQ(oldStartFound(cache.get(), 160), 160u);
}

// The pages are told by their kind as the cursor reaches them, not when the
// cache is made: a page of another kind among them reads as a page of no
// text at its index, and the pages after it keep theirs.
TEST(VXLineCacheImp, aPageOfAnotherKindHoldsNoLinesAndMovesNoIndex)
{
    const OldLines lines = linesStartingAt({0, 50, 100, 150});
    const pf::Ref<pf::Array> laidOut = cachetest::makePages(lines, 2, 1);
    ASSERT_EQ(laidOut->count(), 2u);
    // Pages of another kind first, and two after the first laid-out page.
    auto pages = pf::MutableArray::create();
    pages->addObject(pf::make<pf::Object>());
    pages->addObject(pf::Ref<pf::Object>(laidOut->objectAtIndex(0)));
    pages->addObject(pf::make<pf::Object>());
    pages->addObject(pf::make<pf::Object>());
    pages->addObject(pf::Ref<pf::Object>(laidOut->objectAtIndex(1)));
    pftest::SandboxedHome home;
    VXLogClear();
    auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pages.get(), {}, nullptr);
    EXPECT_EQ(cache->numberOfPlannedPages(), 5u);
    EXPECT_EQ(cache->plannedPageAtIndex(4), dynamic_cast<VXLayoutPage*>(laidOut->objectAtIndex(1)));
    struct Case {
        uint64_t index;
        uint64_t at;
    };
    for (const Case& c : {Case{0, 0}, Case{3, 100}, Case{2, 100}}) {
        const VXLayoutPage* other = cache->plannedPageAtIndex(c.index);
        ASSERT_TRUE(other) << c.index;
        EXPECT_EQ(other->flachtas(), nullptr) << c.index;
        EXPECT_EQ(other->startLineOffset().logicalOffset, c.at) << c.index;
        EXPECT_EQ(other->endLineOffset().logicalOffset, c.at) << c.index;
        EXPECT_EQ(cache->plannedPageAtIndex(c.index), other) << "the same stand-in each time";
    }
    for (uint64_t start : {150u, 0u, 100u, 50u})
        EXPECT_EQ(oldStartFound(cache.get(), start), start);
    EXPECT_GT(QFileInfo(VXLogFilePath()).size(), 0);
}

TEST(VXLineCacheImp, linesWithoutCharactersAreToldApartBySecondaryOffset)
{
    // Two skip lines beside an object at 120, then the text goes on there.
    OldLines lines = linesStartingAt({0, 60});
    lines[1] = pf::make<OldLine>(60, 60, 0);
    lines.push_back(pf::make<OldLine>(120, 0, 0));
    lines.push_back(pf::make<OldLine>(120, 0, 1));
    lines.push_back(pf::make<OldLine>(120, 30, 2));
    lines.push_back(pf::make<OldLine>(150, 30, 0));
    const pf::Ref<pf::Array> pages = cachetest::makePages(lines, 2, 1);
    auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pages.get(), {}, nullptr);
    for (uint64_t secondary : {2u, 0u, 1u, 2u}) {
        auto* line = dynamic_cast<OldLine*>(cache->getLineAtOffset({120, secondary}));
        ASSERT_TRUE(line) << secondary;
        EXPECT_EQ(line->secondaryOffset(), secondary);
    }
    EXPECT_EQ(cache->getLineAtOffset({120, 3}), nullptr);
    EXPECT_EQ(oldStartFound(cache.get(), 150), 150u);
}

TEST(VXLineCacheImp, everyLineIsFoundInAnyOrderOfRequests)
{
    // Many pages, columns of uneven fill, a few empty columns at the end.
    OldLines lines;
    std::mt19937 random(7);
    for (uint64_t at = 0; lines.size() < 300;) {
        const uint64_t length = std::uniform_int_distribution<uint64_t>(1, 90)(random);
        lines.push_back(pf::make<OldLine>(at, length, 0));
        at += length;
    }
    const pf::Ref<pf::Array> pages = cachetest::makePages(lines, 7, 3);
    auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pages.get(), {}, nullptr);

    // In order (each a single step), backwards, and shuffled.
    OldLines order = lines;
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 1)
            std::reverse(order.begin(), order.end());
        if (pass == 2)
            std::shuffle(order.begin(), order.end(), random);
        for (const auto& line : order) {
            EXPECT_EQ(cache->getLineAtOffset(line->lineOffset()), line.get()) << "pass " << pass << " at " << line->start();
            // An offset inside the line starts no line.
            if (line->logicalLength() > 1) {
                EXPECT_EQ(cache->getLineAtOffset({line->start() + 1, 0}), nullptr) << line->start() + 1;
            }
        }
    }
}

// A flow that goes on past the pages it kept asks the cache for every line
// after them: each is an ordinary miss, and none of them writes the log.
TEST(VXLineCacheImp, linesAskedPastTheLastPageAreMissesThatLogNothing)
{
    pftest::SandboxedHome home;
    VXLogClear();
    const OldLines lines = linesStartingAt({0, 50, 100, 150});
    const pf::Ref<pf::Array> pages = cachetest::makePages(lines, 2, 1);
    auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pages.get(), {0, 0, 0, false}, nullptr);
    EXPECT_EQ(oldStartFound(cache.get(), 100), 100u);
    for (uint64_t offset = 250; offset < 350; offset += 5)
        EXPECT_EQ(oldStartFound(cache.get(), offset), std::nullopt) << offset;
    EXPECT_EQ(QFileInfo(VXLogFilePath()).size(), 0);
    // The cache still walks back to the lines it holds.
    EXPECT_EQ(oldStartFound(cache.get(), 50), 50u);
    EXPECT_EQ(oldStartFound(cache.get(), 150), 150u);
}

TEST(VXLineCacheImp, noPagesGiveNoLines)
{
    auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pf::MutableArray::create().get(), {}, nullptr);
    EXPECT_EQ(cache->getLineAtOffset({0, 0}), nullptr);
    EXPECT_EQ(cache->getLineAtOffset({17, 1}), nullptr);
}

} // namespace
