#pragma once
// The address of a note: the index of its stream and its index there.

#include <cstdint>

struct VXNoteSpec {
    uint64_t streamIndex = 0;
    uint64_t noteIndex = 0;
};

inline VXNoteSpec VXNoteSpecMake(uint64_t streamIndex, uint64_t noteIndex)
{
    return {streamIndex, noteIndex};
}

// −1, 0 or 1: by stream first, then by note.
inline int VXNoteSpecsCompare(VXNoteSpec a, VXNoteSpec b)
{
    if (a.streamIndex != b.streamIndex)
        return a.streamIndex < b.streamIndex ? -1 : 1;
    if (a.noteIndex != b.noteIndex)
        return a.noteIndex < b.noteIndex ? -1 : 1;
    return 0;
}

inline bool VXNoteSpecsEqual(VXNoteSpec a, VXNoteSpec b)
{
    return a.streamIndex == b.streamIndex && a.noteIndex == b.noteIndex;
}
