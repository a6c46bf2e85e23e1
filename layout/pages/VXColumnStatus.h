#pragma once
// How full a planned column is and what it holds: the engine reads it to
// decide whether the next line fits, the flachta to balance, the page to
// know which passes its content needs after the flow.

#include <cstdint>

struct VXColumnStatus {
    double fHeight = 0;
    double fWidth = 0;
    double fAdvance = 0;   // main lines and note frames together
    uint64_t fMainFlowLineCount = 0;
    double fLastMainLineSpaceAfter = 0;
    double fNoteAdvance = 0;   // the note frames' share of fAdvance
    bool fHasFootnotes = false;
    double fFirstFootnoteHeightAddition = 0;
    bool fHasBottomNotes = false;
    double fFirstBottomNoteHeightAddition = 0;
    double fMaxTotalNoteHeight = 0;
    double fSectionNoteDeviderHeight = 0;
    double fPageRangeNoteDeviderHeight = 0;
    double fDocumentNoteDeviderHeight = 0;
    bool fHasXRef = false;
    bool fHasAutotitles = false;
    bool fHasHyperlinks = false;
    bool fHasIndexMarks = false;
    bool fHasStoryPoints = false;
    bool fHasCitations = false;
    bool fMayHaveAnnotations = false;
    bool fHasWrappingZones = false;
};

// Where a note stream's notes go.
enum : int32_t {
    VXNotePositionBottomOfColumn = 0,
    VXNotePositionBelowText = 1,
    VXNotePositionEndOfDocument = 2,
    VXNotePositionEndOfSection = 3,
    VXNotePositionEndOfPageRange = 4,
};
