#pragma once
// The text of the part of one note that a column carries, as a strike box that knows its
// note. The note's lines begin with its symbol and the suffix after it,
// which only the note's first part shows; the box speaks in offsets of the
// note's own text, and a click on the symbol names the note's reference
// rather than its text.

#include "text/parts/VXDocumentPart.h"
#include "strikes/box/VXPrefixedStrikeBox.h"

#include <optional>

class VXRenderedNoteFrame : public VXPrefixedStrikeBox {
public:
    // The prefix is the count of characters the lines hold before the
    // note's text (symbol and suffix), counted in every part's lines.
    static pf::Ref<VXRenderedNoteFrame> initWithBoxStrikesNotePointerIsFirstFramePrefixLength(
        const pf::Rect& box, pf::Ref<VXStrike> strikes, VXNotePointer notePointer, bool isFirstFrame,
        uint64_t prefixLength);
    VXRenderedNoteFrame(const pf::Rect& box, pf::Ref<VXStrike> strikes, VXNotePointer notePointer, bool isFirstFrame,
                        uint64_t prefixLength);

    VXNotePointer notePointer() const { return notePointer_; }
    // For a stack of lines that counts from the note's start rather than
    // from its first line: the offsets its lines really cover.
    void setLinesRange(pf::Range range) { linesRange_ = range; }
    // The point is in the owner's space, as for hit tests.
    bool clickIsInsideSymbol(pf::Point point) { return clickIsInsidePrefix(point); }

    const char* className() const override { return "VXRenderedNoteFrame"; }

protected:
    uint64_t prefix() const override { return prefixLength_; }
    pf::Range linesRange() const override { return linesRange_ ? *linesRange_ : VXStrikeBox::logicalRange(); }

private:
    VXNotePointer notePointer_;
    uint64_t prefixLength_;
    std::optional<pf::Range> linesRange_;
};
