#pragma once
// What the layers above a planned column read of it. The line cache walks
// the previous flow's columns for lines it may hand out again; the engine's
// operations on a column join this interface as the engine comes.

#include "paragraph/chunks/VXLayoutLine.h"
#include "paragraph/chunks/VXLineOffset.h"

#include <cstdint>
#include <vector>

class VXLayoutColumn {
public:
    virtual ~VXLayoutColumn() = default;

    // The column's main-frame text, start included and end excluded.
    virtual VXLineOffset startLineOffset() const = 0;
    virtual VXLineOffset endLineOffset() const = 0;
    // The main frame's lines in order, borrowed (the column keeps them), and
    // their count; none and 0 without lines. Lines of note frames are not
    // among them.
    virtual VXLayoutLine* const* getMainFrameLinesSkankyArray(uint64_t* count) const = 0;
    // Lines the flow set where one of the main lines begins, against other
    // zones than that line's, and did not place (borrowed; none by default).
    virtual std::vector<VXLayoutLine*> linesTriedBefore(const VXLayoutLine* placed) const
    {
        (void)placed;
        return {};
    }
};
