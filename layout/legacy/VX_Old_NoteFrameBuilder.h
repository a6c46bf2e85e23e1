#pragma once
// The lines of one note that stand in one frame of the old layout; built
// into the note's frame when the page is handed.

#include "layout/legacy/VXFrameProvider.h"

#include "pf/Array.h"
#include "pf/Object.h"

class VXDivider;
class VXNote;

class VX_Old_NoteFrameBuilder : public pf::Object {
public:
    static pf::Ref<VX_Old_NoteFrameBuilder> initWithNoteFrameWidthIsFirstFrameOfNoteNotePosition(
        VXNote* note, double frameWidth, bool isFirstFrameOfNote, int32_t notePosition);

    // A line chunk of the note (VXLineChunk).
    void addLine(pf::Object* line);
    // Sets the lines' offsets within the note and their heights (the first
    // with the divider, when there is one) and releases them.
    VXOldNoteFrame buildNoteFrame(VXDivider* divider);
    VXNote* note() const { return note_; }
    int32_t notePosition() const { return notePosition_; }

    const char* className() const override { return "VX_Old_NoteFrameBuilder"; }

    VX_Old_NoteFrameBuilder(VXNote* note, double frameWidth, bool isFirstFrameOfNote, int32_t notePosition)
        : note_(note), frameWidth_(frameWidth), isFirstFrameOfNote_(isFirstFrameOfNote), notePosition_(notePosition)
    {
    }

private:
    VXNote* note_;   // not owned: its stream outlives the layout
    double frameWidth_;
    bool isFirstFrameOfNote_;
    int32_t notePosition_;
    pf::Ref<pf::MutableArray> lines_;
};
