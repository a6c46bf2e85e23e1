// Freezing the engine's state when a flachta begins and returning to it.

#include "layout/engine/VXEngineStateSnapshotImp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counters of one note stream: numbered in the document and on the page.
class CountingNoteState : public VXNoteState {
public:
    std::vector<int> documentCounts{0, 0};
    std::vector<int> pageCounts{0, 0};
    std::vector<int> pageStarts;   // the page counts stored at each new page

    // The counts are appended to pageStarts before they are zeroed; the other way round, zeros
    // would be stored. With pageCounts {2, 1}, pageStarts gains 2, 1 and pageCounts becomes {0,
    // 0}, while documentCounts runs on.
    void startNewPageAndStoreState() override
    {
        pageStarts.insert(pageStarts.end(), pageCounts.begin(), pageCounts.end());
        std::fill(pageCounts.begin(), pageCounts.end(), 0);
    }
    // The vectors are copied by value, so later changes to either state do not show in the other.
    pf::Ref<pf::Object> copy() const override { return pf::make<CountingNoteState>(*this); }
    bool isEqual(const pf::Object* other) const override
    {
        // A null pointer or an object of another class gives a null cast and counts as unequal.
        // pageStarts is compared too, so a state that has crossed a page differs from one that has
        // not.
        auto* o = dynamic_cast<const CountingNoteState*>(other);
        return o && o->documentCounts == documentCounts && o->pageCounts == pageCounts && o->pageStarts == pageStarts;
    }
};

// Steps items of the given levels through the list status, in order.
void stepItems(VXListStatus* status, std::initializer_list<int32_t> levels)
{
    for (int32_t level : levels)
        status->stepListSymbol(
            VXListSymbol::initWithPositionIsRTLLevelAttributesLevelStartAtIndex(0, false, nullptr, level, 1).get());
}

// Has no content because the tests only ask which object it is, by comparing pointers.
class LastLine : public pf::Object {};

struct EngineState {
    pf::Ref<CountingNoteState> notes = pf::make<CountingNoteState>();
    pf::Ref<VXListStatus> lists = VXListStatus::create();
    pf::Ref<pf::Object> lastLine = pf::make<LastLine>();

    pf::Ref<VXEngineStateSnapshotImp> snapshot() const
    {
        return VXEngineStateSnapshotImp::initWithNoteStateListStatusLastLine(notes.get(), lists.get(), lastLine.get());
    }
    // What the engine does when it returns to a snapshot: it adopts the
    // snapshot's own objects.
    void restore(const VXEngineStateSnapshot* snapshot)
    {
        // The cast is unchecked: it holds only for snapshots whose note state is a
        // CountingNoteState. Afterwards engine and snapshot share one object, so counting on
        // through the engine changes the snapshot as well.
        notes = pf::Ref<CountingNoteState>(static_cast<CountingNoteState*>(snapshot->noteState()));
        lists = pf::Ref<VXListStatus>(snapshot->listStatus());
        lastLine = pf::Ref<pf::Object>(snapshot->lastLine());
    }
};

TEST(VXEngineStateSnapshotImp, laterChangesOfTheEngineDoNotReachTheSnapshot)
{
    EngineState engine;
    engine.notes->documentCounts = {3, 1};
    engine.notes->pageCounts = {2, 1};
    stepItems(engine.lists.get(), {1, 1, 1, 1, 2, 2});
    // A copy is needed because the engine's note state is changed in place below; a second
    // reference to it would change along and prove nothing.
    const pf::Ref<pf::Object> frozenNotes = engine.notes->copy();
    const VXListCounters frozenLists = engine.lists->counters();
    // A reference is enough here, since the engine later swaps its last line for another object.
    // Holding it also keeps the old object alive, so its address cannot be taken by the new one.
    const pf::Ref<pf::Object> frozenLine = engine.lastLine;

    pf::Ref<VXEngineStateSnapshotImp> snapshot = engine.snapshot();
    engine.notes->documentCounts = {9, 9};
    engine.notes->pageCounts = {5, 5};
    stepItems(engine.lists.get(), {1, 2, 3});
    engine.lastLine = pf::make<LastLine>();

    ASSERT_TRUE(snapshot->noteState());
    EXPECT_TRUE(snapshot->noteState()->isEqual(frozenNotes.get()));
    ASSERT_TRUE(snapshot->listStatus());
    EXPECT_EQ(snapshot->listStatus()->counters(), frozenLists);
    EXPECT_EQ(snapshot->lastLine(), frozenLine.get());

    engine.restore(snapshot.get());
    EXPECT_TRUE(engine.notes->isEqual(frozenNotes.get()));
    EXPECT_EQ(engine.lists->counters(), frozenLists);
    EXPECT_EQ(engine.lastLine, frozenLine);
}

TEST(VXEngineStateSnapshotImp, crossingPagesRestartsTheSnapshotsPageCountersOnly)
{
    EngineState engine;
    engine.notes->documentCounts = {3, 1};
    engine.notes->pageCounts = {2, 1};
    pf::Ref<VXEngineStateSnapshotImp> snapshot = engine.snapshot();
    snapshot->didCrossPages();

    auto* frozen = static_cast<CountingNoteState*>(snapshot->noteState());
    EXPECT_EQ(frozen->pageCounts, (std::vector<int>{0, 0}));
    EXPECT_EQ(frozen->documentCounts, (std::vector<int>{3, 1}));
    // The stored {2, 1} shows that the frozen state itself was told of the new page, and told
    // once.
    EXPECT_EQ(frozen->pageStarts, (std::vector<int>{2, 1}));
    EXPECT_EQ(engine.notes->pageCounts, (std::vector<int>{2, 1}));
    // The counters the page's first line was asked with stay readable.
    auto* before = static_cast<CountingNoteState*>(snapshot->noteStateBeforeCrossingPages());
    EXPECT_EQ(before->pageCounts, (std::vector<int>{2, 1}));
    // By now the frozen page counts are {0, 0}. Still reading {2, 1} shows that a second crossing
    // does not replace the state kept at the first.
    snapshot->didCrossPages();
    EXPECT_EQ(static_cast<CountingNoteState*>(snapshot->noteStateBeforeCrossingPages())->pageCounts,
              (std::vector<int>{2, 1}));
}

TEST(VXEngineStateSnapshotImp, aSnapshotOfNothingHoldsNothing)
{
    auto snapshot = VXEngineStateSnapshotImp::initWithNoteStateListStatusLastLine(nullptr, nullptr, nullptr);
    EXPECT_FALSE(snapshot->noteState());
    EXPECT_FALSE(snapshot->listStatus());
    EXPECT_FALSE(snapshot->lastLine());
    snapshot->didCrossPages();   // nothing to restart, nothing to crash
}

} // namespace
