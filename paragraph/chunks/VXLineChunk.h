#pragma once
// A unit of lines that layout places as a whole: a group of lines with the
// wrapped objects anchored in them (VXLineChunkImp), or one line strike on
// its own. Columns, note layout and table cells size, number and render
// chunks through this interface.

#include "paragraph/chunks/VXLineOffset.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <cstdint>

class VXCitationMap;
class VXStoryPointMap;
class VXXRefMap;

class VXLineChunk {
public:
    virtual ~VXLineChunk() = default;

    virtual bool lastChunkOfParagraph() const = 0;
    virtual pf::Object* lastLineOfChunk() const = 0;
    virtual uint32_t lineChunkFlags() const = 0;
    virtual uint64_t chunkLineCount() const = 0;
    virtual pf::Object* lineAtIndex(uint64_t index) const = 0;
    virtual uint64_t logicalLength() const = 0;
    virtual bool hasInlines() const = 0;
    virtual void addChunkLinesToArray(pf::MutableArray* array) const = 0;

    virtual double chunkHeight() const = 0;
    virtual double calcChunkHeightPreviousSpaceAfter(bool firstInColumn, double previousSpaceAfter) = 0;
    virtual double calcAndSetChunkHeightDividerPreviousSpaceAfter(bool firstInColumn, pf::Object* divider,
                                                                 double previousSpaceAfter) = 0;
    virtual void setChunkHeight(double height) = 0;
    virtual double spaceAfter() const = 0;

    virtual VXLineOffset startLineOffset() const = 0;
    virtual VXLineOffset endLineOffset() const = 0;
    virtual uint64_t logicalOffset() const = 0;
    // Renumbers the lines from the offset; answers the logical length.
    virtual uint64_t setLogicalOffset(uint64_t logicalOffset) = 0;
    virtual pf::Object* lineForLineOffset(VXLineOffset lineOffset) const = 0;

    // Adds a rendering of each wrapped object, the chunk's top at `position`;
    // answers the lowest bottom of them (0 without objects).
    virtual double renderChunkInlinesToArrayPosition(pf::MutableArray* array, double position) = 0;
    virtual void performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
        VXXRefMap* xrefMap, VXCitationMap* citationMap, VXStoryPointMap* storyPointMap, uint64_t logicalOffset,
        int64_t offsetTranslation) = 0;
    virtual void clearSpellingMarksRendering() = 0;
};

// A chunk of the lines that stand beside wrapped objects, placed as a whole:
// `inlines` (copied) are objects answering VXWrapableInlineElement,
// `inlinesBottom` their lowest bottom in the coordinates of `position`, and
// `lines` the chunk's lines (VXLayoutLine objects) in order.
pf::Ref<pf::Object> VXMakeLineChunkBesideInlines(double position, const pf::Array* inlines, double inlinesBottom,
                                                 VXLineOffset nominalLineOffset, const pf::Array* lines);
