// The pieces of pages that follow shifts of their own, driven as the flow
// drives them: pages of offsets that follow their piece's shift, edits
// that lay out some pages again and keep the ones before and after them
// (moved by the edit's change of length, perhaps to other indices), and
// flows that keep nothing after their edit. After every step each page
// must read the offset it should stand at, and an edit may visit no page
// but those of the one piece it falls in.

#include "layout/pages/VXShiftPieces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Page {
    VXShiftedOffset offset;
    uint64_t expected = 0;
};

class ShiftedPages {
public:
    // A flow from scratch: pages every 100 units, in fresh pieces.
    explicit ShiftedPages(uint64_t count)
    {
        for (uint64_t i = 0; i < count; ++i)
            pages_.push_back(freshPage(i * 100));
        followFreshPieces(0);
    }

    // An edit of delta units inside page `edited`: the pages before it are
    // kept, `laidOut` pages stand where it stood, and the old pages from
    // `edited + 1` on are kept after them, moved. Answers how many pages
    // before the kept ones it stopped from following and how many kept
    // ones began to follow.
    struct Visits {
        uint64_t stopped = 0;
        uint64_t began = 0;
    };
    Visits settle(uint64_t edited, int64_t delta, uint64_t laidOut)
    {
        const uint64_t oldIndex = edited + 1;
        Visits visited;
        // Stop the pages before the kept ones in the piece they begin in.
        if (const VXOffsetShift* shift = pieces_.shiftAt(oldIndex))
            for (uint64_t i = pieces_.pieceStartAt(oldIndex); i < oldIndex; ++i)
                if (pages_[i]->offset.follows(shift)) {
                    pages_[i]->offset.follow(nullptr);
                    ++visited.stopped;
                }
        pieces_.giveShiftsFrom(oldIndex);
        pieces_.moveFrom(oldIndex, delta);
        for (uint64_t i = oldIndex; i < pages_.size(); ++i) {
            VXOffsetShift* shift = pieces_.shiftAt(i);
            EXPECT_NE(shift, nullptr) << "kept page " << i;
            if (!pages_[i]->offset.follows(shift)) {
                pages_[i]->offset.follow(shift, delta);
                ++visited.began;
            }
            pages_[i]->expected = uint64_t(int64_t(pages_[i]->expected) + delta);
        }
        std::vector<std::shared_ptr<Page>> pages(pages_.begin(), pages_.begin() + int64_t(edited));
        const uint64_t start = pages_[edited]->expected;
        for (uint64_t i = 0; i < laidOut; ++i)
            pages.push_back(freshPage(start + i * 10));
        pages.insert(pages.end(), pages_.begin() + int64_t(oldIndex), pages_.end());
        const uint64_t newIndex = edited + laidOut;
        pieces_.keep(edited, oldIndex, newIndex, pages.size());
        pages_ = std::move(pages);
        return visited;
    }

    // An edit in page `edited` whose flow goes on to the end: the pages
    // before it are kept, the rest laid out anew.
    void flowToTheEnd(uint64_t edited, uint64_t laidOut)
    {
        pages_.resize(edited);
        for (uint64_t i = 0; i < laidOut; ++i)
            pages_.push_back(freshPage(500000 + i * 100));
        pieces_.keepBefore(edited);
        followFreshPieces(edited);
    }

    void expectEveryPageWhereItStands(const char* step) const
    {
        for (size_t i = 0; i < pages_.size(); ++i)
            ASSERT_EQ(pages_[i]->offset.value(), pages_[i]->expected) << step << ", page " << i;
        for (size_t i = 1; i < pieces_.pieces().size(); ++i)
            ASSERT_LT(pieces_.pieces()[i - 1].first, pieces_.pieces()[i].first) << step << ": pieces in order";
    }

    // Every page that follows a shift follows the one of its piece.
    void expectPagesFollowTheirPieces(const char* step) const
    {
        for (size_t i = 0; i < pages_.size(); ++i) {
            const VXOffsetShift* piece = pieces_.shiftAt(i);
            if (!pages_[i]->offset.follows(nullptr)) {
                ASSERT_TRUE(pages_[i]->offset.follows(piece)) << step << ", page " << i;
            }
        }
    }

    uint64_t pagesFollowingNothingFrom(uint64_t index) const
    {
        uint64_t count = 0;
        for (uint64_t i = index; i < pages_.size(); ++i)
            count += pages_[i]->offset.follows(nullptr);
        return count;
    }

    const VXShiftPieces& pieces() const { return pieces_; }
    uint64_t count() const { return pages_.size(); }

private:
    static std::shared_ptr<Page> freshPage(uint64_t at)
    {
        auto page = std::make_shared<Page>();
        page->offset.set(at);
        page->expected = at;
        return page;
    }

    // The last page is left out, as the flow leaves the page it ended on.
    void followFreshPieces(uint64_t from)
    {
        const uint64_t end = pages_.size() - 1;
        const std::vector<VXOffsetShift*> shifts = pieces_.addPieces(from, end);
        for (uint64_t i = from; i < end; ++i)
            pages_[i]->offset.follow(shifts[(i - from) / VXShiftPieces::kPagesPerPiece]);
    }

    std::vector<std::shared_ptr<Page>> pages_;
    VXShiftPieces pieces_;
};

constexpr uint64_t kPiece = VXShiftPieces::kPagesPerPiece;

TEST(VXShiftPieces, EditsMoveTheKeptPagesVisitingAtMostOnePiece)
{
    struct Edit {
        const char* what;
        uint64_t page;      // edited
        int64_t delta;
        uint64_t laidOut;   // pages standing where it stood
    };
    const Edit edits[] = {
        {"in the first piece", 3, 5, 1},
        {"on the page before a piece begins", kPiece - 2, -2, 1},
        {"on the last page of a piece", kPiece - 1, 7, 1},
        {"on the first page of a piece", kPiece, 1, 1},
        {"in the last piece", 9 * kPiece + 5, 3, 1},
        {"on the page before the last", 10 * kPiece - 3, -4, 1},
        {"adding a page", 4 * kPiece + 10, 40, 2},
        {"taking two pages out", 2 * kPiece + 1, -300, 0},
        {"at the same place again", 2 * kPiece + 1, 1, 1},
        {"before the earlier edits", 1, 2, 1},
        {"among the earlier edits' pages", 2 * kPiece, 9, 1},
    };
    ShiftedPages pages(10 * kPiece);
    pages.expectEveryPageWhereItStands("the flow from scratch");
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const uint64_t laidOutBefore = pages.pagesFollowingNothingFrom(edit.page + 1);
        const auto visited = pages.settle(edit.page, edit.delta, edit.laidOut);
        EXPECT_LE(visited.stopped, VXShiftPieces::kMostPagesPerPiece);
        EXPECT_EQ(visited.began, laidOutBefore) << "only kept pages that followed nothing are visited";
        pages.expectEveryPageWhereItStands(edit.what);
        pages.expectPagesFollowTheirPieces(edit.what);
    }
}

TEST(VXShiftPieces, AFlowThatKeepsNothingAfterItsEditLeavesNoPageToMoveByTheOldPieces)
{
    ShiftedPages pages(4 * kPiece);
    pages.settle(2 * kPiece + 3, 11, 1);
    pages.flowToTheEnd(kPiece + 5, 3 * kPiece);
    pages.expectEveryPageWhereItStands("flowed to the end");
    pages.expectPagesFollowTheirPieces("flowed to the end");
    // The pages laid out to the end follow fresh pieces: an edit before
    // them moves them without visiting them.
    EXPECT_LE(pages.settle(kPiece + 1, 6, 1).began, 2u);
    pages.expectEveryPageWhereItStands("an edit before the pages laid out");
    EXPECT_LE(pages.settle(2, -1, 1).stopped, kPiece);
    pages.expectEveryPageWhereItStands("an edit in the first piece");
}

TEST(VXShiftPieces, PagesFollowingNoShiftBeginToFollowWhenKept)
{
    // Pages kept after an edit in a piece's middle and then before it:
    // those of the piece before the first edit stopped following, and the
    // pages laid out by it follow none, until an edit before them keeps
    // them (visited once, then followed).
    ShiftedPages pages(3 * kPiece);
    pages.settle(kPiece + kPiece / 2, 4, 3);
    pages.expectPagesFollowTheirPieces("the first edit");
    const auto visited = pages.settle(kPiece + 1, 2, 1);
    EXPECT_GE(visited.began, 3u) << "the pages laid out and those that stopped following";
    EXPECT_LE(visited.began, kPiece / 2 + 3);
    pages.expectEveryPageWhereItStands("an edit before the pages laid out");
    pages.expectPagesFollowTheirPieces("an edit before the pages laid out");
    EXPECT_EQ(pages.settle(kPiece + 1, 2, 1).began, 0u) << "they follow now";
    pages.expectEveryPageWhereItStands("the same edit again");
}

// A person working through a book for hours: edits at scattered places,
// some adding a page or taking one out, then at one place again and again.
// The pages that stop following at each edit rejoin a piece, so the pieces
// stay about as many as a flow from scratch makes, where each edit used to
// add up to two; and no edit stops more than a piece's pages.
TEST(VXShiftPieces, ManyEditsKeepThePiecesFewAndEveryPageWhereItStands)
{
    ShiftedPages pages(32 * kPiece);
    const auto mostPieces = [&pages] { return 2 * pages.count() / kPiece + 4; };
    std::mt19937 random(74);
    const auto edit = [&](uint64_t page, const char* step) {
        const uint32_t kind = random() % 8;   // mostly a page laid out again, now and then one more or one fewer
        const uint64_t laidOut = kind == 0 ? 0 : kind == 1 ? 2 : 1;
        const int64_t delta = int64_t(random() % 101) - 50;
        const auto visited = pages.settle(page, delta, laidOut);
        ASSERT_LE(visited.stopped, VXShiftPieces::kMostPagesPerPiece) << step;
        ASSERT_LE(pages.pieces().pieces().size(), mostPieces()) << step << ", " << pages.count() << " pages";
        pages.expectEveryPageWhereItStands(step);
        pages.expectPagesFollowTheirPieces(step);
    };
    for (int i = 0; i < 2000 && !testing::Test::HasFatalFailure(); ++i)
        edit(random() % (pages.count() - 1), "scattered edits");
    const uint64_t place = pages.count() / 3;
    for (int i = 0; i < 300 && !testing::Test::HasFatalFailure(); ++i)
        edit(place, "edits at one place");
    for (int i = 0; i < 100 && !testing::Test::HasFatalFailure(); ++i)
        edit(pages.count() - 2, "edits on the page before the last");
}

} // namespace
