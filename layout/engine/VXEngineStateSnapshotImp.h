#pragma once
// What the layout engine needs to lay text out again from a given point:
// the note counters, the list numbers, the previous line and the end notes
// waiting for the end of their range. The counters
// and numbers are copies, so later changes of the engine's own state do not
// reach the snapshot; the engine adopts the snapshot's objects themselves
// when it returns to it (at most once).

#include "layout/lines/VXListStatus.h"
#include "layout/notes/VXEndnoteArray.h"
#include "layout/notes/VXNoteState.h"
#include "layout/pages/VXEngineStateSnapshot.h"

#include "pf/Object.h"

// The engine's keep counts of the paragraph it was in.
struct VXEngineKeepState {
    uint64_t keepFirstCount = 0;
    uint64_t keepLastCount = 0;
    uint64_t keepWithNumber = 0;
    uint64_t lastKeepWithNumber = 0;
    bool reloadKeepOptions = true;
};

// The end notes waiting for the end of the document, of the section and of
// the page range.
struct VXEngineWaitingEndnotes {
    VXWaitingEndnotes document;
    VXWaitingEndnotes section;
    VXWaitingEndnotes pageRange;

    bool empty() const { return document.empty() && section.empty() && pageRange.empty(); }
    bool isEqual(const VXEngineWaitingEndnotes& other) const
    {
        return document.isEqual(other.document) && section.isEqual(other.section) && pageRange.isEqual(other.pageRange);
    }
};

// Where the notes at the end of the document stood when a page began inside
// them: the chunk of the note (by its place in the notes as set, counted
// from 1; 0: the page began outside them) that opened the page.
struct VXEndnoteFlushPlace {
    uint64_t note = 0;
    uint64_t chunk = 0;

    bool isInside() const { return note != 0; }
    bool operator==(const VXEndnoteFlushPlace& other) const = default;
};

class VXEngineStateSnapshotImp : public pf::Object, public VXEngineStateSnapshot {
public:
    // Copies the note state and the list status, keeps the line. Any of
    // them may be none.
    static pf::Ref<VXEngineStateSnapshotImp> initWithNoteStateListStatusLastLine(const VXNoteState* noteState,
                                                                                const VXListStatus* listStatus,
                                                                                pf::Object* lastLine);

    VXNoteState* noteState() const override { return noteState_.get(); }
    VXListStatus* listStatus() const override { return listStatus_.get(); }
    pf::Object* lastLine() const override { return lastLine_.get(); }
    void didCrossPages() override;

    // The counters as they stood before the flachta's page began (the
    // state in which the line that opened the page was asked for); the
    // counters themselves when no page was crossed.
    VXNoteState* noteStateBeforeCrossingPages() const
    {
        return noteStateBeforeCrossing_ ? noteStateBeforeCrossing_.get() : noteState_.get();
    }
    // Whether the engine took the snapshot's own objects back (balancing):
    // their state has moved on since.
    bool wasAdopted() const { return wasAdopted_; }
    void markAdopted() { wasAdopted_ = true; }
    const VXEngineKeepState& keepState() const { return keepState_; }
    void setKeepState(const VXEngineKeepState& state) { keepState_ = state; }
    const VXEngineWaitingEndnotes& waitingEndnotes() const { return waitingEndnotes_; }
    void setWaitingEndnotes(VXEngineWaitingEndnotes waiting) { waitingEndnotes_ = std::move(waiting); }
    const VXEndnoteFlushPlace& endnoteFlushPlace() const { return endnoteFlushPlace_; }
    void setEndnoteFlushPlace(VXEndnoteFlushPlace place) { endnoteFlushPlace_ = place; }

    const char* className() const override { return "VXEngineStateSnapshotImp"; }

    VXEngineStateSnapshotImp(pf::Ref<VXNoteState> noteState, pf::Ref<VXListStatus> listStatus, pf::Ref<pf::Object> lastLine);

private:
    pf::Ref<VXNoteState> noteState_;
    pf::Ref<VXListStatus> listStatus_;
    pf::Ref<pf::Object> lastLine_;
    pf::Ref<VXNoteState> noteStateBeforeCrossing_;
    bool wasAdopted_ = false;
    VXEngineKeepState keepState_;
    VXEngineWaitingEndnotes waitingEndnotes_;
    VXEndnoteFlushPlace endnoteFlushPlace_;
};
