#pragma once
// Lays a text out once the way the oldest versions did, to learn where each
// of their pages began: one stream of lines poured into one frame per page,
// note lines at the frame's foot as long as the note height limit allows,
// what did not fit carried to the next frames, end notes held back to the
// end of the text. The frame provider records each page as it is handed;
// nothing else of the layout is kept.

#include "layout/legacy/VX_Old_FrameSetter.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXAutotitleMap;
class VXFrameProvider;
class VXLayoutProcessOwner;
class VXLineProviderImp;
class VXLineStrike;
class VXListStatus;
class VXNoteChunkArray;
class VXNoteState;
class VXNoteStreamContainer;
class VXTextVariableProvider;

// Told how far a long layout has come.
class VXOldLayoutProgress {
public:
    virtual ~VXOldLayoutProgress() = default;
    virtual void phaseDidStart(const QString& title) = 0;
    virtual void updatePhaseProgress(double percent) = 0;
    virtual void phaseDidFinish() = 0;
};

class VX_Old_LayoutManager : public pf::Object {
public:
    // The providers and the map are not retained: they outlive the layout.
    static pf::Ref<VX_Old_LayoutManager> initWithTextNotesVariableProviderFrameProviderLayoutOwnerAutotitleMapDoAutotitlesInTables(
        const pf::AttributedString* text, VXNoteStreamContainer* notes, VXTextVariableProvider* variableProvider,
        VXFrameProvider* frameProvider, VXLayoutProcessOwner* layoutOwner, VXAutotitleMap* autotitleMap,
        bool doAutotitlesInTables);

    // Whether the whole text was laid out. A frame of no size, or a text
    // that cannot be set into lines, ends the layout early (logged). The
    // progress receiver may be none.
    bool layout(VXOldLayoutProgress* progress = nullptr);

    const char* className() const override { return "VX_Old_LayoutManager"; }

    VX_Old_LayoutManager(const pf::AttributedString* text, VXNoteStreamContainer* notes,
                         VXTextVariableProvider* variableProvider, VXFrameProvider* frameProvider,
                         VXLayoutProcessOwner* layoutOwner, VXAutotitleMap* autotitleMap, bool doAutotitlesInTables);
    ~VX_Old_LayoutManager() override;

private:
    pf::Ref<VXLineStrike> generateLineAtOffset(uint64_t offset);
    bool pushLine(VXLineStrike* line);
    // The notes whose references stand in the line (set at the current
    // position), or none.
    pf::Ref<pf::Array> notesOfLine(const VXLineStrike* line) const;
    bool pushLineWithNotes(VXLineStrike* line, const pf::Array* notes);
    bool changePageCheckingNotes(const pf::Array* notes);
    pf::Ref<VXNoteChunkArray> generateNotes(const pf::Array* notes, double* requiredHeight, bool* hasFootnotes,
                                            bool* hasBottomNotes);
    void pushNoteLines(const VXNoteChunkArray* noteLines);
    void pushLeftoverNotes();
    void pushEndnotes();
    void handPage();
    bool startNewFrame();
    bool changePage();

    pf::Ref<pf::AttributedString> text_;
    pf::Ref<VXNoteStreamContainer> notes_;
    pf::Ref<VXNoteState> noteStatus_;
    VXTextVariableProvider* variableProvider_;
    VXFrameProvider* frameProvider_;
    VXLayoutProcessOwner* layoutOwner_;
    VXAutotitleMap* autotitleMap_;
    pf::Ref<VXLineProviderImp> mainLineProvider_;
    pf::Ref<VX_Old_FrameSetter> frameSetter_;
    pf::Ref<VXNoteChunkArray> leftoverLines_;
    pf::Ref<VXNoteChunkArray> endnoteLines_;
    pf::Ref<VXListStatus> mainListStatus_;
    pf::Ref<VXLineStrike> lastLine_;
    uint64_t mainLogicalPosition_ = 0;
    bool canDoPageBreaks_ = true;
    bool badFrame_ = false;
};
