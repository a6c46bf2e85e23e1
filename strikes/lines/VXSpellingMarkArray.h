#pragma once
// The misspelled stretches of one line: offsets relative to the line's
// logical offset, and, once the line is laid out, their left and right x
// relative to the line's origin. The line owns the array, lays it out before
// drawing and draws the marks under its words.

#include "foundation/containers/VXStructMutableArray.h"
#include "strikes/lines/VXLineDecorations.h"

#include <cstdint>

struct VXGlyphGenerator;

struct VXSpellingMark {
    uint64_t startOffset = 0;
    uint64_t endOffset = 0;
    double leftX = 0;
    double rightX = 0;
};

class VXSpellingMarkArray : public VXLineSpellingMarks {
public:
    VXSpellingMarkArray();
    static pf::Ref<VXSpellingMarkArray> init() { return pf::make<VXSpellingMarkArray>(); }

    // One mark for each stretch of glyphs whose runs the model marked
    // misspelled, in characters from the first glyph (a group of partial
    // glyphs counts as one); none when no run is marked.
    static pf::Ref<VXSpellingMarkArray> marksOfMisspelledRuns(const VXGlyphGenerator* glyphs);

    uint64_t count() const { return marks_->count(); }
    VXSpellingMark markAtIndex(uint64_t index) const;
    // The offsets are cut to whole characters (truncated); the x values stay
    // 0 until the line lays the marks out.
    void addMarkWithStartOffsetEndOffset(double startOffset, double endOffset);

    // In right-to-left text a mark's start may lie right of its end; the
    // smaller x is always the left one.
    void layout(VXLineStrike* line) override;
    // A red wavy underline of each mark along the origin's height (the line
    // passes a point under its baseline), no higher than a quarter of the
    // line's height either side; the context's state is left as it was.
    void drawMarksInContext(pf::GraphicsContext* context, pf::Point lineOrigin, double lineHeight) override;
    void clearMarks() override { marks_->removeAllData(); }

    const char* className() const override { return "VXSpellingMarkArray"; }

private:
    pf::Ref<VXStructMutableArray> marks_;
};
