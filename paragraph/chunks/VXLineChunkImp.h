#pragma once
// A group of lines placed as one unit with the wrapped objects (images, text
// boxes) anchored in them. The chunk's height is its lines' height, or more
// where the objects reach further down; `position` is the chunk's reference
// for the objects, moved whenever the first line's height changes so that the
// objects keep their distance from the chunk's bottom.
//
// Lines are line strikes, added in order; each must answer VXLayoutLine.

#include "paragraph/chunks/VXLayoutLine.h"
#include "paragraph/chunks/VXLineChunk.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <vector>

class VXLineChunkImp : public pf::Object, public VXLineChunk {
public:
    // `inlines` (copied) are objects answering VXWrapableInlineElement;
    // `inlinesBottom` is their lowest bottom in the coordinates of `position`.
    static pf::Ref<VXLineChunkImp> initWithPositionInlinesInlinesBottomNominalLineOffset(double position,
                                                                                       const pf::Array* inlines,
                                                                                       double inlinesBottom,
                                                                                       VXLineOffset nominalLineOffset);

    // A line that does not answer VXLayoutLine is logged and left out.
    void addLine(pf::Object* line);

    bool lastChunkOfParagraph() const override;
    pf::Object* lastLineOfChunk() const override;
    uint32_t lineChunkFlags() const override { return flags_; }
    uint64_t chunkLineCount() const override { return layoutLines_.size(); }
    // An index past the lines raises the internal-inconsistency exception.
    pf::Object* lineAtIndex(uint64_t index) const override;
    uint64_t logicalLength() const override { return logicalLength_; }
    bool hasInlines() const override { return inlines_->count() > 0; }
    void addChunkLinesToArray(pf::MutableArray* array) const override;

    double chunkHeight() const override;
    double calcChunkHeightPreviousSpaceAfter(bool firstInColumn, double previousSpaceAfter) override;
    double calcAndSetChunkHeightDividerPreviousSpaceAfter(bool firstInColumn, pf::Object* divider,
                                                         double previousSpaceAfter) override;
    void setChunkHeight(double height) override;
    double spaceAfter() const override;

    VXLineOffset startLineOffset() const override { return nominalLineOffset_; }
    VXLineOffset endLineOffset() const override;
    uint64_t logicalOffset() const override;
    uint64_t setLogicalOffset(uint64_t logicalOffset) override;
    pf::Object* lineForLineOffset(VXLineOffset lineOffset) const override;

    double renderChunkInlinesToArrayPosition(pf::MutableArray* array, double position) override;
    void performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
        VXXRefMap* xrefMap, VXCitationMap* citationMap, VXStoryPointMap* storyPointMap, uint64_t logicalOffset,
        int64_t offsetTranslation) override;
    void clearSpellingMarksRendering() override;

    double position() const { return position_; }
    double firstLineHeight() const { return firstLineHeight_; }
    double linesHeight() const { return linesHeight_; }
    double inlinesBottom() const { return inlinesBottom_; }
    VXLineOffset nominalLineOffset() const { return nominalLineOffset_; }
    pf::Array* inlines() const { return inlines_.get(); }

    const char* className() const override { return "VXLineChunkImp"; }

    // Use initWithPositionInlinesInlinesBottomNominalLineOffset; public only for pf::make.
    VXLineChunkImp(double position, pf::Ref<pf::Array> inlines, double inlinesBottom, VXLineOffset nominalLineOffset);

private:
    uint64_t logicalLength_ = 0;
    VXLineOffset nominalLineOffset_;
    pf::Ref<pf::Array> inlines_;
    double position_;
    double firstLineHeight_ = 0;
    double linesHeight_ = 0;
    double inlinesBottom_;
    pf::Ref<pf::MutableArray> lines_;
    std::vector<VXLayoutLine*> layoutLines_;   // the same lines, as layout sees them
    uint32_t flags_ = 0;
};
