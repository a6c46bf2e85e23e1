#pragma once
// The text of the part of one note that a column carries, as a strike box that knows its
// note. The first part of a note starts with the note's symbol; a click on
// the symbol names the note's reference rather than its text.

#include "model/text/parts/VXDocumentPart.h"
#include "rendering/strikes/box/VXStrikeBox.h"

class VXRenderedNoteFrame : public VXStrikeBox {
public:
    // The symbol rectangle is box-local; an empty one for frames that do not
    // start their note.
    static pf::Ref<VXRenderedNoteFrame> initWithBoxStrikesNotePointerIsFirstFrameSymbolRect(const pf::Rect& box,
                                                                                   pf::Ref<VXStrike> strikes,
                                                                                   VXNotePointer notePointer,
                                                                                   bool isFirstFrame,
                                                                                   pf::Rect symbolRect);
    VXRenderedNoteFrame(const pf::Rect& box, pf::Ref<VXStrike> strikes, VXNotePointer notePointer, bool isFirstFrame,
                pf::Rect symbolRect);

    VXNotePointer notePointer() const { return notePointer_; }
    bool isFirstFrame() const { return isFirstFrame_; }
    // The point is in the owner's space, as for hit tests.
    bool clickIsInsideSymbol(pf::Point point) const;

    const char* className() const override { return "VXRenderedNoteFrame"; }

private:
    VXNotePointer notePointer_;
    bool isFirstFrame_;
    pf::Rect symbolRect_;
};
