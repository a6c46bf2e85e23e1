#pragma once
// How much of a column its notes may take and the dividers that stand above
// them: the note area takes at most maxNoteHeightPercent of the column's
// height, and each divider's height is added before the first note of its
// kind.

struct VXNoteAreaLimits {
    double maxNoteHeightPercent = 0;
    double footNoteDeviderHeight = 0;
    double bottomNoteDeviderHeight = 0;
    double sectionNoteDeviderHeight = 0;
    double pageRangeNoteDeviderHeight = 0;
    double documentNoteDeviderHeight = 0;
};
