// The navigation history over the sample's pages: milestones when the
// selection moves to another page, into or out of a note or into another
// note, never into a header; back and forward through them; the limit; and
// entries kept valid by length changes, undo putting them back.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/navigation/VXNavigationHistory.h"

#include "document/flow/VXPlannedPage.h"
#include "foundation/undo/VXUndoManager.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

using namespace editingtest;

// Moves a selection about a flowed document and checks which places a navigation history
// remembers. The owner holds the current selection and tells the history where it is and on which
// page; the fixture replaces that selection and calls update(), and the history decides whether a
// milestone is made. Moves back and forward run the other way: the history hands the owner a
// location, which becomes the selection without an update(). Changes of text length are reported
// to the history directly, and its entries come back through the model's undo manager, which the
// owner lends it.
class HistoryOwner : public VXNavigationHistoryOwner {
public:
    explicit HistoryOwner(VXTarsinDocumentModel* model) : model(model) {}
    VXUndoManager* undoManagerForNavigationHistory(VXNavigationHistory*) override { return model->undoManager(); }
    pf::Ref<VXNavigationHistoryLocationInfo> currentInfoForNavigationHistory(VXNavigationHistory* history) override
    {
        // With no selection yet the answer is null. The page lookup reads its location at once, so
        // it must not be reached with a null one.
        return current ? VXNavigationHistoryLocationInfo::locationInfoWithDocumentTextRangePageIndex(
                             current, pageIndexWithLocationForNavigationHistory(current.get(), history))
                       : nullptr;
    }
    pf::Ref<VXDocumentTextRange> currentLocationForNavigationHistory(VXNavigationHistory*) override { return current; }
    uint64_t pageIndexWithLocationForNavigationHistory(const VXDocumentTextRange* location, VXNavigationHistory*) override
    {
        const VXDocumentPart* part = location->documentPart();
        // Such a part knows its page itself, so it is answered before any text offset is looked
        // up.
        if (part && part->isHooterType())
            return part->pageIndex();
        // A note stands on the page of its reference.
        const uint64_t offset = part && part->isNoteType() ? part->notePointer().cache_noteTextLocation.rootOffset
                                                           : location->fineOffset();
        // The offset has to count in the main text, which the planned pages divide. A caret at 4
        // in a note anchored at 500 is looked up at 500, not at 4.
        return planned_page_index_for_offset_with_array(offset, model->plannedPages());
    }
    void navigateToLocationForNavigationHistory(const VXDocumentTextRange* location, VXNavigationHistory*) override
    {
        // The selection becomes the history's own range, with const cast away so that a Ref can
        // hold it. No update() runs here, so what the tests see after a move is the history's
        // doing alone.
        current = pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(location));
        ++navigations;
    }

    VXTarsinDocumentModel* model;
    pf::Ref<VXDocumentTextRange> current;
    int navigations = 0;
};

class NavigationHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_ = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc_.model);
        owner_ = std::make_unique<HistoryOwner>(doc_.model.get());
        history_ = VXNavigationHistory::initWithOwner(owner_.get());
        // Listens to this history only. The block captures the fixture, so TearDown has to remove
        // it before the fixture goes.
        token_ = pf::NotificationCenter::defaultCenter().addObserver(
            VXNavigationHistoryChangedNotification, history_.get(), [this](const pf::Notification&) { ++posted_; });
        const pf::Array* pages = doc_.model->plannedPages();
        // The tests use pageStarts_ 0 to 2, so a shorter document stops here instead of running
        // past the list.
        ASSERT_GE(pages->count(), 3u);
        for (uint64_t p = 0; p < 3; ++p)
            pageStarts_.push_back(static_cast<VXPlannedPage*>(pages->objectAtIndex(p))->logicalOffset());
    }
    void TearDown() override { pf::NotificationCenter::defaultCenter().removeObserver(token_); }

    // The caret at a main-text offset, then the update a selection change runs.
    void selectMain(uint64_t offset)
    {
        owner_->current = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                                          pf::makeRange(offset, 0));
        history_->update();
    }
    // The offset counts inside the part's own text, not in the document.
    void selectPart(const pf::Ref<VXDocumentPart>& part, uint64_t offset)
    {
        owner_->current = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(offset, 0));
        history_->update();
    }
    // For an entry in a note this would be an offset within the note, so the tests compare it for
    // main-text entries only.
    uint64_t entryOffset(const pf::Array* list, uint64_t i) const
    {
        return static_cast<VXDocumentTextRange*>(list->objectAtIndex(i))->fineOffset();
    }
    // The ID tells notes apart and the anchor gives the page, so IDs 11 and 12 on one anchor are
    // two notes on the same page.
    pf::Ref<VXDocumentPart> notePart(uint64_t runtimeID, uint64_t anchor) const
    {
        return VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(runtimeID, VXTextLocationMakePlain(anchor)));
    }

    // Declared first so that it is destroyed last: members go in reverse order, the history before
    // the owner it was given, and the owner before the model it points to without owning it.
    OpenedDocument doc_;
    std::unique_ptr<HistoryOwner> owner_;
    pf::Ref<VXNavigationHistory> history_;
    pf::NotificationCenter::Token token_{};
    int posted_ = 0;
    std::vector<uint64_t> pageStarts_;
};

TEST_F(NavigationHistoryTest, MilestonesComeFromOtherPagesAndNotesNeverFromHeaders)
{
    const uint64_t onPage1 = pageStarts_[1] + 2;
    selectMain(onPage1);
    EXPECT_FALSE(history_->canMoveBack()) << "the first place is only remembered";
    selectMain(onPage1 + 3);
    EXPECT_FALSE(history_->canMoveBack()) << "same page, same part";
    // A move within the page does not replace the remembered place. This offset, not onPage1 + 3,
    // becomes entry 0 below.
    EXPECT_EQ(history_->currentLocationInfo()->documentTextRange()->fineOffset(), onPage1);

    // The header is on page 2, so the page alone would call for a milestone; the kind of part
    // rules it out.
    selectPart(VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(2, 0, 0), 0);
    EXPECT_FALSE(history_->canMoveBack()) << "a header makes no milestone";

    selectPart(notePart(11, onPage1), 0);   // into a note on the same page
    ASSERT_EQ(history_->history()->count(), 1u);
    EXPECT_EQ(entryOffset(history_->history(), 0), onPage1);
    selectPart(notePart(11, onPage1), 4);   // inside the same note
    EXPECT_EQ(history_->history()->count(), 1u);
    selectPart(notePart(12, onPage1), 0);   // into another note
    EXPECT_EQ(history_->history()->count(), 2u);
    selectMain(onPage1 + 5);                 // out of the note
    EXPECT_EQ(history_->history()->count(), 3u);
    selectMain(pageStarts_[2] + 1);          // another page
    EXPECT_EQ(history_->history()->count(), 4u);
    // An entry is the place left, not the place reached: the caret at onPage1 + 5 is recorded when
    // the selection goes on to page 2.
    EXPECT_EQ(entryOffset(history_->history(), 3), onPage1 + 5);
    // Four milestones, four posts: the first place, the moves within a page or a note and the
    // header add none.
    EXPECT_EQ(posted_, 4);
}

TEST_F(NavigationHistoryTest, BackAndForwardSelectTheRememberedPlacesAndANewMilestoneDropsTheFuture)
{
    const uint64_t a = pageStarts_[0] + 1, b = pageStarts_[1] + 1, c = pageStarts_[2] + 1;
    selectMain(a);
    selectMain(b);
    selectMain(c);
    // Three places give two entries, a and b; c is still the current place and joins no list until
    // it is left.
    ASSERT_EQ(history_->history()->count(), 2u);

    history_->moveBack();
    EXPECT_EQ(owner_->current->fineOffset(), b);
    EXPECT_TRUE(history_->canMoveForward());
    history_->moveBack();
    EXPECT_EQ(owner_->current->fineOffset(), a);
    EXPECT_FALSE(history_->canMoveBack());
    // Counted after the real moves, so only the call on an empty past is measured.
    const int before = posted_;
    history_->moveBack();
    EXPECT_EQ(posted_, before) << "nothing to go back to: nothing posted";
    history_->moveForward();
    EXPECT_EQ(owner_->current->fineOffset(), b);
    history_->moveForward();
    EXPECT_EQ(owner_->current->fineOffset(), c);
    EXPECT_FALSE(history_->canMoveForward());

    // Going back to b first puts c in the future, so there is something for the new milestone to
    // drop.
    history_->moveBack();
    selectMain(a);   // a new milestone from b
    EXPECT_FALSE(history_->canMoveForward());

    // The limit keeps the most recent, the oldest dropped first.
    for (int i = 0; i < 25; ++i)
        selectMain(pageStarts_[uint64_t(i % 3)] + uint64_t(i));
    // Pass 0 stays on page 0, where the caret already is. Passes 1 to 24 each change page, so 24
    // milestones join the two already there, and the 26 are cut to 20.
    ASSERT_EQ(history_->history()->count(), 20u);
    // Pass 24 is the current place and no entry yet, so the newest entry comes from pass 23, on
    // page 23 % 3 = 2.
    EXPECT_EQ(entryOffset(history_->history(), 19), pageStarts_[2] + 23) << "the place before the last";
}

TEST_F(NavigationHistoryTest, LengthChangesMoveOrDropEntriesAndUndoPutsThemBack)
{
    const uint64_t a = pageStarts_[1] + 10, b = pageStarts_[2] + 10;
    selectMain(a);
    selectMain(b);
    // This move turns b into an entry; without it b would only be the remembered place.
    selectMain(pageStarts_[0] + 1);
    ASSERT_EQ(history_->history()->count(), 2u);
    // Closes whatever the selections left open, so that the undo below takes back the length
    // change alone.
    doc_.model->undoManager()->closeAllOpenGroups();

    // Five characters go before a: both entries move back by five.
    pf::Ref<VXDocumentTextRange> before = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
        VXDocumentPart::mainColumnPart(), pf::makeRange(pageStarts_[1], 5));
    // Only the history hears of the change. The model's text stays as it is, so the undo has just
    // the entries to put back.
    history_->elementLengthChangedAtTextLocationRangeDelta(before.get(), -5);
    EXPECT_EQ(entryOffset(history_->history(), 0), a - 5);
    EXPECT_EQ(entryOffset(history_->history(), 1), b - 5);
    doc_.model->undoManager()->closeAllOpenGroups();
    doc_.model->undoManager()->undo();
    EXPECT_EQ(entryOffset(history_->history(), 0), a);
    EXPECT_EQ(entryOffset(history_->history(), 1), b);

    // A deletion holding a drops it.
    pf::Ref<VXDocumentTextRange> around = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
        VXDocumentPart::mainColumnPart(), pf::makeRange(a - 2, 5));
    // The range runs from a - 2 up to a + 3, so a lies inside the deleted text and has nothing
    // left to point at, while b lies beyond it and moves by -5.
    history_->elementLengthChangedAtTextLocationRangeDelta(around.get(), -5);
    ASSERT_EQ(history_->history()->count(), 1u);
    EXPECT_EQ(entryOffset(history_->history(), 0), b - 5);
}

} // namespace
