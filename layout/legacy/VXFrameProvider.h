#pragma once
// What the layout of the oldest documents is fed with: one frame per page,
// handed out in order, and told what each page held once it is set. It also
// answers the page numbers the old text shows while it is laid out.

#include "document/flow/VXPageInfoProvider.h"

#include "pf/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

// The note frames of one kind that a page held: for each note, in order,
// how much of it stood there.
struct VXOldNoteFrame {
    const void* note = nullptr;   // identifies the note only
    bool isFirstFrameOfNote = false;
    uint64_t lineCount = 0;
    double height = 0;
};

class VXFrameProvider : public VXPageInfoProvider {
public:
    // The main text a set page held: where it starts and how many
    // characters it takes.
    struct MainStrike {
        uint64_t logicalOffset = 0;
        uint64_t logicalLength = 0;
    };

    virtual void frameProviderStart() = 0;
    virtual void frameProviderEnd() = 0;
    virtual pf::Rect getNextFrame() = 0;
    virtual void setFrameStrike(std::optional<MainStrike> mainStrike, const std::vector<VXOldNoteFrame>& footnoteFrames,
                                const std::vector<VXOldNoteFrame>& bottomnoteFrames,
                                const std::vector<VXOldNoteFrame>& endnoteFrames, uint64_t nextPageLogicalOffset) = 0;
    virtual bool canBreakOverPages() const = 0;
    virtual void loadPageModelForOffset(uint64_t offset) = 0;
};
