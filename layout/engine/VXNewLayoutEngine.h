#pragma once
// Plans the main text into pages for one flow. It takes one line at a time
// from the line provider and places it in the column the column provider
// hands out, deciding what depends on more than one line: keep rules, page,
// page-style, section and column breaks, the notes of each line's
// references, wrappable inline objects, tables that meet a wrap zone, and the
// balancing of multi-column sections. The planned pages stay with the column
// provider.
//
// Every refusal to place a line changes the offset, the column or the wrap
// zones the next try sees, and an empty column takes any line, so a run
// always ends.

#include "document/flow/VXFlowLayout.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/lines/VXListStatus.h"
#include "layout/engine/VXEngineStateSnapshotImp.h"
#include "layout/notes/VXEndnoteArray.h"
#include "layout/notes/VXNoteChunkArray.h"
#include "layout/notes/VXNoteState.h"
#include "layout/pages/VXColumnProviderImp.h"
#include "layout/pages/VXColumnStatus.h"
#include "layout/pages/VXSettledPagesRead.h"
#include "structures/notes/VXNoteStreamContainer.h"

#include "pf/Array.h"

#include <cstdint>

class VXEngineStateSnapshotImp;
class VXLineStrike;
class VXPlannedColumn;

class VXNewLayoutEngine : public VXLayoutEngine {
public:
    // The parameters' providers must be layout's own; otherwise the run
    // plans nothing (logged).
    static pf::Ref<VXNewLayoutEngine> initWithParameters(const VXLayoutEngineParameters& parameters);

    void runLayout(VXOperationProgressNotifier* progress) override;
    bool didProcessNotes() const override { return keptPagesHaveNotes_ || noteState_->didProcessNotes(); }

    pf::Ref<VXEngineStateSnapshotImp> engineStateSnapshot() const;
    // Adopts the snapshot's note state, list status and last line.
    void setEngineStateSnapshot(VXEngineStateSnapshot* snapshot);

    const char* className() const override { return "VXNewLayoutEngine"; }

    // Use initWithParameters; public only for pf::make.
    explicit VXNewLayoutEngine(const VXLayoutEngineParameters& parameters);

private:
    struct PlacedLine {
        pf::Ref<VXLineStrike> line;
        uint32_t flags = 0;
        double height = 0;
        // A cached line whose notes would now get other numbers (of the
        // same width) stands in for the line set with them until it is
        // placed: the note references with those numbers.
        pf::Ref<pf::Array> renumberedNotes;
        const pf::Array* notes() const { return renumberedNotes ? renumberedNotes.get() : line->lineNotes(); }
    };

    // ---- the run
    // Keeps the previous flow's pages before the damage and takes the
    // engine's state at their end; false when the run starts at the top.
    bool takeUpAfterUnchangedPages();
    void layoutOnePass();
    pf::Ref<VXLineStrike> fetchLine(VXLineWrappingZones* zones, bool mayBeRandom, uint32_t* flags);
    // The first try at a line: a cached line may come back to be renumbered.
    void fetchFirstTry(VXLineWrappingZones* zones, PlacedLine* placed);
    // The line set with the numbers its stand-in was placed for.
    void setRenumberedLineAgain(PlacedLine* placed);
    double measureLine(VXLineStrike* line, VXPlannedColumn* column) const;
    pf::Ref<VXLineWrappingZones> probeZones(VXPlannedColumn* column, double height) const;
    void readKeepOptions(VXLineStrike* line);
    void afterLinePlaced(VXLineStrike* line, uint32_t flags);
    void rememberTriedLine(VXLineStrike* line);
    void keepTriedLinesOf(VXLineStrike* line);
    void applyListRule(VXLineStrike* line, uint32_t flags);
    void handleBreaks(uint32_t flags);
    void finishRun();

    // ---- placing lines
    bool pushLine(PlacedLine& placed, VXPlannedColumn* column);
    bool pushLineWithoutNotes(PlacedLine& placed, VXPlannedColumn* column);
    bool pushLineWithNotes(PlacedLine& placed, VXPlannedColumn* column);
    bool mayTryKeepFirstOrKeepWith(uint32_t flags) const;
    // Moves to the next column after a refusal; answers the new column, or
    // none when the line must be set again for it.
    VXPlannedColumn* moveToNextColumnForLine(PlacedLine& placed);
    // mayKeepSettledPages: a page begun here may end the run (below).
    void flushColumn(bool mayKeepSettledPages = false);
    // After an edit, the page just begun and all after it are kept from
    // the last flow when it begins as it did then; the run then ends.
    void keepSettledPages();
    void stopShiftingPagesBefore(const VXLineCacheImp& cache, uint64_t firstKeptIndex);
    bool tryKeepFirstOrKeepWith(VXLineStrike* line, uint32_t flags);
    bool tryKeepLast(VXLineStrike* line, VXPlannedColumn* column);
    void takeBackNotes(const pf::Array* notes);
    void resetListFromFirstLine(const pf::Array* lines);
    bool handleWrappableInlines(VXLineStrike* line, uint32_t flags, uint64_t lineOffset, bool forBalancing);
    void logLineTallerThanItsColumn(const PlacedLine& placed, VXPlannedColumn* column) const;
    bool isTentativeColumn(const VXPlannedColumn* column) const;
    bool abandonTentativeFlachta();
    pf::Ref<VXLineWrappingZones> handleTableWrap(VXPlannedColumn* column, double rejectedTableLineAdvance);
    bool balanceColumnsIfNeeded(bool compact);
    void balanceFlachta(VXPlannedFlachta* flachta, uint64_t end);
    bool balancingPass(VXPlannedFlachta* flachta);

    // ---- notes
    pf::Ref<VXNoteChunkArray> generateNotes(const pf::Array* references, VXPlannedColumn* column,
                                            const VXColumnStatus& status, double* requiredHeight, bool* hasFootnotes,
                                            bool* hasBottomNotes, bool* hasEndnotes);
    void pushNoteChunks(const VXNoteChunkArray* chunks);
    uint64_t pushNoteChunksIntoColumn(const VXNoteChunkRecord* records, uint64_t count, VXPlannedColumn* column);
    bool hasLeftoverNoteChunks() const { return leftoverLines_->count() > 0; }
    void pushLeftoverNoteLines();
    void pushEndnotes(const pf::Array* references);
    void flushRangeNotes(VXEndnoteArray* notes);
    // Steps the counters through the line's notes and back: whether each
    // note keeps the number the line was set with.
    bool notesKeepTheirNumbers(const pf::Array* notes);

    static VXColumnStatus statusOf(const VXPlannedColumn* column);

    VXLayoutProcessOwner* layoutOwner_;          // not retained
    VXTextVariableProvider* variableProvider_;   // not retained
    VXXRefMap* xrefResolver_;                    // not retained
    pf::Ref<VXNoteStreamContainer> noteStreams_;
    bool expandStoryPointsInline_;
    std::function<bool(uint64_t)> stopWhen_;   // see VXLayoutEngineParameters
    pf::Ref<VXLineProviderImp> lineProvider_;
    pf::Ref<VXColumnProviderImp> columnProvider_;
    pf::Ref<VXListStatus> listStatus_ = VXListStatus::create();
    pf::Ref<VXNoteState> noteState_;
    pf::Ref<VXLineStrike> lastLine_;
    pf::Ref<VXEndnoteArray> endNotes_ = VXEndnoteArray::create();
    // The chunk of the document's end notes being set (see the snapshot's).
    VXEndnoteFlushPlace endnoteFlushPlace_;
    pf::Ref<VXEndnoteArray> sectionNotes_ = VXEndnoteArray::create();
    pf::Ref<VXEndnoteArray> pageRangeNotes_ = VXEndnoteArray::create();
    pf::Ref<VXNoteChunkArray> leftoverLines_ = VXNoteChunkArray::create();
    uint64_t keepFirstCount_ = 0;
    uint64_t keepLastCount_ = 0;
    uint64_t keepWithNumber_ = 0;
    uint64_t lastKeepWithNumber_ = 0;
    uint64_t mainLogicalOffset_ = 0;
    uint64_t lastWrappableInlineOffsetPlusOne_ = 0;
    // Lines set where the next line begins and not placed (their zones
    // changed); the column of the line placed there keeps them.
    std::vector<pf::Ref<VXLineStrike>> triedLines_;
    VXLineOffset triedLinesOffset_;
    uint64_t textLength_ = 0;
    bool reloadKeepOptions_ = false;
    bool keptPagesHaveNotes_ = false;
    bool settled_ = false;   // the last flow's pages end this one
    VXSettledPagesRead settledPagesReadBefore_;   // what the last flow's settle check read
};
