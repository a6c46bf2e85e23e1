/*
 * Keeps two stacks of places, one behind and one ahead of the current place, and moves between
 * them through the owner. The owner reports selection changes through update(), which compares the
 * new place with the recorded one and pushes the recorded one when they are far enough apart.
 * Moving back or forward pops one stack, pushes the place being left on the other and asks the
 * owner to navigate. Changes of text length are applied to both stacks, with the reverse
 * registered for undo.
 */
#include "text-editing/navigation/VXNavigationHistory.h"

#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/NotificationCenter.h"

pf::Ref<VXNavigationHistoryLocationInfo> VXNavigationHistoryLocationInfo::locationInfoWithDocumentTextRangePageIndex(
    pf::Ref<VXDocumentTextRange> range, uint64_t pageIndex)
{
    auto info = pf::make<VXNavigationHistoryLocationInfo>();
    info->range_ = std::move(range);
    info->pageIndex_ = pageIndex;
    return info;
}

pf::Ref<VXNavigationHistory> VXNavigationHistory::initWithOwner(VXNavigationHistoryOwner* owner)
{
    auto history = pf::make<VXNavigationHistory>();
    history->owner_ = owner;
    return history;
}

// Decides by a fixed order of tests: the hooter test comes before the page test, so such a place
// makes no milestone even on another page. The page test comes before the note test, so moving
// within one note still counts when the page changes.
bool VXNavigationHistory::shouldCreateAMilestoneWithLocationInfo(const VXNavigationHistoryLocationInfo* info) const
{
    // With nothing recorded yet any place is accepted, even a null one, which leaves update() with
    // nothing recorded as before.
    if (!current_)
        return true;
    if (!info || !info->documentTextRange()) {
        if (VXDiagnosticLoggingOn)
            VXLog_imp(3, "%s called with nil argument",
                      "-[VXNavigationHistory shouldCreateAMilestoneWithLocationInfo:]");
        return false;
    }
    const VXDocumentPart* part = info->documentTextRange()->documentPart();
    if (part && part->isHooterType())
        return false;
    if (info->pageIndex() != current_->pageIndex())
        return true;
    const VXDocumentPart* was = current_->documentTextRange() ? current_->documentTextRange()->documentPart() : nullptr;
    const bool inNote = part && part->isNoteType();
    const bool wasInNote = was && was->isNoteType();
    if (inNote || wasInNote) {
        if (inNote != wasInNote)
            return true;
        // Both places are in notes here, so both parts are non-null.
        return part->notePointer().runtimeID != was->notePointer().runtimeID;
    }
    return false;
}

// When no milestone is due the recorded place stays as it was. Wandering over page 3 and then
// landing on page 7 therefore pushes the place first recorded on page 3, not the last one visited
// there.
void VXNavigationHistory::update()
{
    pf::Ref<VXNavigationHistoryLocationInfo> info = owner_ ? owner_->currentInfoForNavigationHistory(this) : nullptr;
    if (!shouldCreateAMilestoneWithLocationInfo(info.get()))
        return;
    // The first place recorded has no predecessor, so it adds no milestone and posts nothing.
    // Afterwards, a new milestone starts a new branch, and the places ahead are dropped.
    if (current_) {
        future_->removeAllObjects();
        history_->addObject(pf::Ref<pf::Object>(current_->documentTextRange()));
        // Trims from the oldest end. A loop is used because the limit may have been lowered by
        // more than one since the last update.
        while (history_->count() > historyLimit_)
            history_->removeObjectAtIndex(0);
        postChangeNotification();
    }
    current_ = info;
}

// Prefers the owner's live location, which may have moved on from the recorded one without making
// a milestone. A live place in a hooter part gives way to the recorded place.
pf::Ref<VXDocumentTextRange> VXNavigationHistory::mostCurrentLocation()
{
    pf::Ref<VXDocumentTextRange> live = owner_ ? owner_->currentLocationForNavigationHistory(this) : nullptr;
    if (live && !(live->documentPart() && live->documentPart()->isHooterType()))
        return live;
    return current_ ? pf::Ref<VXDocumentTextRange>(current_->documentTextRange()) : nullptr;
}

void VXNavigationHistory::setCurrentSelection(const VXDocumentTextRange* range)
{
    if (!range || !owner_)
        return;
    pf::Ref<VXDocumentTextRange> held(const_cast<VXDocumentTextRange*>(range));
    // The target becomes the recorded place before the owner navigates. An update() that arrives
    // during navigation then compares against the target; against the old place it could push a
    // milestone and empty the places ahead.
    current_ = VXNavigationHistoryLocationInfo::locationInfoWithDocumentTextRangePageIndex(
        held, owner_->pageIndexWithLocationForNavigationHistory(range, this));
    owner_->navigateToLocationForNavigationHistory(range, this);
}

// With A and B behind and the user at C, moving back puts C on the places ahead, leaves only A
// behind and selects B.
void VXNavigationHistory::moveBack()
{
    if (!current_) {
        if (VXDiagnosticLoggingOn)
            VXLog_imp(3, "%s can't move back, no current location info", "-[VXNavigationHistory moveBack]");
        return;
    }
    if (history_->count() == 0)
        return;
    // Read before setCurrentSelection replaces the recorded place, which serves as the fallback
    // here.
    if (pf::Ref<VXDocumentTextRange> here = mostCurrentLocation())
        future_->addObject(pf::Ref<pf::Object>(here));
    // The reference keeps the place alive once it is removed from the array.
    pf::Ref<VXDocumentTextRange> target(static_cast<VXDocumentTextRange*>(history_->objectAtIndex(history_->count() - 1)));
    history_->removeObjectAtIndex(history_->count() - 1);
    setCurrentSelection(target.get());
    postChangeNotification();
}

// The mirror of moveBack: the last entry ahead is the nearest one, so repeated moves retrace the
// places in order.
void VXNavigationHistory::moveForward()
{
    if (!current_) {
        if (VXDiagnosticLoggingOn)
            VXLog_imp(3, "%s can't move forward, no current location info", "-[VXNavigationHistory moveForward]");
        return;
    }
    if (future_->count() == 0)
        return;
    if (pf::Ref<VXDocumentTextRange> here = mostCurrentLocation())
        history_->addObject(pf::Ref<pf::Object>(here));
    pf::Ref<VXDocumentTextRange> target(static_cast<VXDocumentTextRange*>(future_->objectAtIndex(future_->count() - 1)));
    future_->removeObjectAtIndex(future_->count() - 1);
    setCurrentSelection(target.get());
    postChangeNotification();
}

void VXNavigationHistory::elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta)
{
    if (!range)
        return;
    if (VXUndoManager* undo = owner_ ? owner_->undoManagerForNavigationHistory(this) : nullptr) {
        // Undoing the text change puts the entries back where they were.
        const pf::Range fine = range->fineRange();
        // The reverse call must describe the text as it is after the change. For a range of length
        // 10 and a delta of 3, it gets length 13 and a delta of -3. Running it registers its own
        // reverse in turn, which serves redo.
        pf::Ref<VXDocumentTextRange> changed =
            range->documentTextRangeBySettingFineRange(pf::makeRange(fine.location, uint64_t(int64_t(fine.length) + delta)));
        pf::Ref<VXNavigationHistory> self(this);
        undo->willChange()->registerUndoWithTarget(this, [self, changed, delta] {
            self->elementLengthChangedAtTextLocationRangeDelta(changed.get(), -delta);
        });
    }
    for (pf::MutableArray* list : {future_.get(), history_.get()}) {
        // The index advances only past entries that are kept, since a removal shifts the next
        // entry into the same slot.
        for (uint64_t i = 0; i < list->count();) {
            auto* entry = static_cast<VXDocumentTextRange*>(list->objectAtIndex(i));
            // An entry inside the changed range is dropped; the others adjust themselves to the
            // new length.
            if (range->containsLocation(entry)) {
                list->removeObjectAtIndex(i);
                continue;
            }
            entry->elementLengthChangedAtTextLocationRangeDelta(range, delta);
            ++i;
        }
    }
}

void VXNavigationHistory::postChangeNotification()
{
    pf::NotificationCenter::defaultCenter().postNotification(VXNavigationHistoryChangedNotification, this);
}
