#pragma once
// A story point standing in a line. Its summary is shown only when story
// points are expanded in the text; collapsed, it keeps its place in the
// line but draws nothing.

#include "strikes/lines/VXInlineTextSegmentGlypher.h"

#include "structures/story/VXStoryPoint.h"

class VXStoryPointStrikeContainer : public VXInlineTextSegmentGlypher {
public:
    // Takes the glyph array over.
    static pf::Ref<VXStoryPointStrikeContainer> initWithGlyphArrayNoCopy(VXGlyphGenerator* glyphs,
                                                                         uint64_t offsetInModel,
                                                                         int16_t paragraphLevel,
                                                                         pf::Ref<VXStoryPoint> storyPoint,
                                                                         int32_t marker, bool expanded);
    VXStoryPoint* storyPoint() const { return storyPoint_.get(); }
    int32_t marker() const { return marker_; }
    bool expanded() const { return expanded_; }

    void drawGlyphs(const VXGlyphDrawing& drawing) override;

    const char* className() const override { return "VXStoryPointStrikeContainer"; }

    VXStoryPointStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel);

private:
    pf::Ref<VXStoryPoint> storyPoint_;
    int32_t marker_ = 0;
    bool expanded_ = false;
};
