#pragma once
// One frame of the old layout: the main lines poured into it from the top,
// the note lines at its foot, and whether a note line still fits. Notes may
// take no more than the note streams' height limit of the frame; end notes
// are not held to it.

#include "layout/legacy/VXFrameProvider.h"
#include "layout/legacy/VX_Old_NoteFrameBuilder.h"

#include "pf/Object.h"

#include <optional>
#include <vector>

class VXDivider;
class VXLineStrike;
class VXNote;
class VXNoteStream;
class VXNoteStreamContainer;

// Note positions of a note stream: the later end-of-text positions go with
// the end notes.
enum : int32_t { VXOldFootnote = 0, VXOldBottomNote = 1, VXOldEndnote = 2 };
inline int32_t VXOldNotePositionOf(int32_t streamPosition) { return streamPosition > VXOldEndnote ? VXOldEndnote : streamPosition; }

struct VXOldFrameStatus {
    double fHeight = 0;
    double fWidth = 0;
    double fAdvance = 0;       // main lines and note lines
    double fNoteAdvance = 0;   // note lines
    bool fHasFootnotes = false;
    double fFirstFootnoteHeightAddition = 0;
    bool fHasBottomNotes = false;
    double fFirstBottomNoteHeightAddition = 0;
    double fMaxTotalNoteHeight = 0;
};

class VX_Old_FrameSetter : public pf::Object {
public:
    static pf::Ref<VX_Old_FrameSetter> initFrameSetterAndSetNoteStreams(VXNoteStreamContainer* noteStreams);

    double frameWidth() const { return status_.fWidth; }
    const VXOldFrameStatus& frameStatus() const { return status_; }
    void setFrameSize(pf::Size size);
    void setupNoteDividers();
    void addLine(VXLineStrike* line);
    // Whether the note line fitted and was taken. A line that fits not even
    // an empty frame is taken there all the same, so that every note ends.
    bool pushNoteLine(pf::Object* line, VXNote* note, bool isFirstLineOfNote, int32_t notePosition,
                      bool firstEndnoteLine);
    void flushCurrentNote();

    std::optional<VXFrameProvider::MainStrike> buildFrameStrike();
    std::vector<VXOldNoteFrame> buildFootnoteFrames() { return buildNoteFrames(VXOldFootnote); }
    std::vector<VXOldNoteFrame> buildBottomnoteFrames() { return buildNoteFrames(VXOldBottomNote); }
    std::vector<VXOldNoteFrame> buildEndnoteFrames() { return buildNoteFrames(VXOldEndnote); }
    bool hasPendingLines() const;

    const char* className() const override { return "VX_Old_FrameSetter"; }

    explicit VX_Old_FrameSetter(VXNoteStreamContainer* noteStreams);
    ~VX_Old_FrameSetter() override;

private:
    struct StreamBuilders {
        VXNoteStream* stream = nullptr;
        std::vector<pf::Ref<VX_Old_NoteFrameBuilder>> builders;
    };
    double noteLineHeight(pf::Object* line, int32_t notePosition, bool firstEndnoteLine) const;
    std::vector<StreamBuilders>& noteData(int32_t notePosition) { return noteData_[VXOldNotePositionOf(notePosition)]; }
    std::vector<VXOldNoteFrame> buildNoteFrames(int32_t notePosition);
    VXDivider* dividerOf(int32_t notePosition) const;

    pf::Ref<VXNoteStreamContainer> noteStreams_;
    std::vector<pf::Ref<VXLineStrike>> mainLines_;
    pf::Ref<VX_Old_NoteFrameBuilder> currNoteFrameBuilder_;
    std::vector<StreamBuilders> noteData_[3];   // footnotes, bottom notes, end notes
    VXOldFrameStatus status_;
    pf::Ref<VXDivider> dividers_[3];
    bool hasFirstEndnoteInFrame_ = false;
    bool dividersMade_ = false;
};
