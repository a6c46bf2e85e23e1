#pragma once
// Gives the lines that show a range of an edited text part the marks of its
// misspelled words, or takes the marks of those lines away. The words are
// found in the text's spelling attribute; the lines through the text frames
// that show the range, as the layout stands. Made for one paragraph of one
// edit and then dropped; it draws nothing (the caller refreshes the range).

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"

class VXLineStrike;
class VXSpellingMarkArray;

class VXSpellingMarkRenderer : public pf::Object {
public:
    VXSpellingMarkRenderer(VXTextFrameAccessorProvider* provider, const pf::AttributedString* text, pf::Range range);
    static pf::Ref<VXSpellingMarkRenderer> initWithTextFrameAccessorProviderTextRange(
        VXTextFrameAccessorProvider* provider, const pf::AttributedString* text, pf::Range range)
    {
        return pf::make<VXSpellingMarkRenderer>(provider, text, range);
    }

    // Every line of the range that shows a misspelled word gets a new array
    // with that line's marks.
    void renderMarks();
    // Every line of the range loses its marks.
    void removeRenderingAndInvalidate();
    // Marks one range; the marks of one line collect over several calls.
    void markRange(pf::Range range);

    void setCurrFrameAccessor(pf::Ref<VXTextFrameAccessorImp> accessor);
    pf::Range currFrameAccessorRange() const { return currFrameAccessorRange_; }

    const char* className() const override { return "VXSpellingMarkRenderer"; }

private:
    void reset();
    // Makes the line showing the position current (and its frame, when the
    // position lies past the current one); false when none shows it.
    bool takeLineAt(uint64_t position);
    void layOutCurrentMarks();

    const pf::AttributedString* text_;   // not owned
    pf::Range range_;
    pf::Ref<VXTextFrameAccessorProvider> provider_;
    pf::Ref<VXTextFrameAccessorImp> currFrameAccessor_;
    pf::Range currFrameAccessorRange_{pf::NotFound, 0};
    VXLineStrike* currLineStrike_ = nullptr;   // held by the frame's container
    pf::Ref<VXSpellingMarkArray> currLineMarks_;
    pf::Range currLineStrikeRange_{0, 0};
    int64_t offsetCorrection_ = 0;
    int64_t lengthCorrection_ = 0;
};
