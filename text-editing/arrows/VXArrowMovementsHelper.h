#pragma once
// Where an arrow key takes a caret in a laid-out text part: by character,
// word or line edge in visual order (left and right as the glyphs stand,
// whatever the direction of the text), up and down to the nearest caret
// place of the next line, by paragraph and to the part's ends in logical
// order. It enters tables standing in the text and tells when a movement
// runs off the part (it stepped out), so the caller can go on outside. It
// never changes the selection.

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

#include "strikes/features/VXCharacterRectsArray.h"

#include "foundation/records/VXTextRecords.h"
#include "text/locations/VXTextLocation.h"

#include "pf/AttributedString.h"

class VXLineStrike;

// Directions and granularities of a movement.
enum : int32_t { VXMoveRight = 1, VXMoveLeft = 2, VXMoveUp = 3, VXMoveDown = 4 };
enum : int32_t {
    VXMoveByCharacter = 0,
    VXMoveByWord = 1,
    VXMoveToLineEdge = 2,
    VXMoveByParagraph = 3,
    VXMoveToTextPartEdge = 4,
};

class VXArrowMovementsHelper : public pf::Object {
public:
    static pf::Ref<VXArrowMovementsHelper> create() { return pf::make<VXArrowMovementsHelper>(); }

    void setTextFrameAccessorProvider(pf::Ref<VXTextFrameAccessorProvider> provider) { provider_ = std::move(provider); }
    void setString(pf::Ref<pf::AttributedString> string) { string_ = std::move(string); }

    // The flag may be none.
    VXTextLocationEdge moveCharacterEdgeInDirectionGranularityDidStepOut(VXCharacterEdge edge, int32_t direction,
                                                                        int32_t granularity, bool* didStepOut);
    VXTextLocationEdge moveCharacterEdgeRightDidStepOut(VXCharacterEdge edge, bool* didStepOut);
    VXTextLocationEdge moveCharacterEdgeLeftDidStepOut(VXCharacterEdge edge, bool* didStepOut);
    VXTextLocationEdge moveCharacterEdgeUpDidStepOut(VXCharacterEdge edge, bool* didStepOut);
    VXTextLocationEdge moveCharacterEdgeDownDidStepOut(VXCharacterEdge edge, bool* didStepOut);
    VXTextLocationEdge moveCharacterEdgeOneWordRightDirectionHintOnGoUpDidStepOut(VXCharacterEdge edge, bool hintOn,
                                                                                 bool goUp, bool* didStepOut);
    VXTextLocationEdge moveCharacterEdgeOneWordLeftDirectionHintOnGoUpDidStepOut(VXCharacterEdge edge, bool hintOn,
                                                                                bool goUp, bool* didStepOut);
    VXCharacterEdge moveCharacterEdgeOneParagraphUpDidStepOut(VXCharacterEdge edge, bool* didStepOut);
    VXCharacterEdge moveCharacterEdgeOneParagraphDownDidStepOut(VXCharacterEdge edge, bool* didStepOut);
    VXCharacterEdge moveCharacterEdgeToLineEdgeLeft(VXCharacterEdge edge);
    VXCharacterEdge moveCharacterEdgeToLineEdgeRight(VXCharacterEdge edge);

    // After a move left or right by a character within one line: the edge
    // on the caret's side of the character it crossed, in text offsets.
    // Where two runs meet the caret stands at one place that two offsets
    // name (the end of a left-to-right paragraph and the start of the
    // right-to-left run drawn before it); this is the one beside the
    // crossed character, which an extension from a caret anchors at. False
    // when the last move was of another kind or left its line.
    bool characterStepStart(VXCharacterEdge* edge) const;
    // The logical range from the first to the last character drawn between
    // two caret places of one line (empty when they are one place); false
    // when the edges are not on one laid-out line.
    bool rangeOfCharactersBetweenEdges(VXCharacterEdge a, VXCharacterEdge b, pf::Range* range);

    // The laid-out line showing the offset, with the offset of its box's
    // line coordinates and the box's corrections; none when not laid out.
    VXLineStrike* getLineAtOffsetContainerOffsetOffsetCorrectionLengthCorrection(uint64_t offset,
                                                                                 int64_t* containerOffset,
                                                                                 int64_t* offsetCorrection,
                                                                                 int64_t* lengthCorrection);
    // In line coordinates.
    pf::Ref<VXCharacterRectsArray> getCharacterRectsForLine(const VXLineStrike* line) const;
    // In text offsets.
    pf::Ref<VXCharacterRectsArray> getLineWordCharacterRectsAtOffset(uint64_t offset);

    const char* className() const override { return "VXArrowMovementsHelper"; }

private:
    struct Line;
    bool lineOfOffset(uint64_t offset, Line* line);
    VXTextLocationEdge enterTableLine(int32_t direction, const Line& line, double x, bool goingForward);
    VXTextLocationEdge toText(const Line& line, VXCharacterEdge lineEdge) const;
    uint64_t textLength() const { return string_ ? string_->length() : 0; }

    void noteStepStart(const Line& line, VXCharacterEdge lineEdge);

    pf::Ref<VXTextFrameAccessorProvider> provider_;
    pf::Ref<pf::AttributedString> string_;
    VXCharacterEdge stepStart_;
    bool hasStepStart_ = false;
};
