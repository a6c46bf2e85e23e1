/*
 * Builds a strike box for one part of a note and tells a click on the note's symbol from a click
 * on its text. Drawing and general hit tests come from VXStrikeBox, which gets flags of 0 here.
 */
#include "rendering/pages/flachtas/VXRenderedNoteFrame.h"

pf::Ref<VXRenderedNoteFrame> VXRenderedNoteFrame::initWithBoxStrikesNotePointerIsFirstFrameSymbolRect(const pf::Rect& box,
                                                                                     pf::Ref<VXStrike> strikes,
                                                                                     VXNotePointer notePointer,
                                                                                     bool isFirstFrame,
                                                                                     pf::Rect symbolRect)
{
    return pf::make<VXRenderedNoteFrame>(box, std::move(strikes), notePointer, isFirstFrame, symbolRect);
}

VXRenderedNoteFrame::VXRenderedNoteFrame(const pf::Rect& box, pf::Ref<VXStrike> strikes, VXNotePointer notePointer,
                         bool isFirstFrame, pf::Rect symbolRect)
    : VXStrikeBox(box, std::move(strikes), 0), notePointer_(notePointer), isFirstFrame_(isFirstFrame),
      symbolRect_(symbolRect)
{
}

bool VXRenderedNoteFrame::clickIsInsideSymbol(pf::Point point) const
{
    if (!isFirstFrame_ || symbolRect_.size.width <= 0 || symbolRect_.size.height <= 0)
        return false;
    // With the box at (100, 50) and an 8 by 10 symbol at (0, 0), the point (107, 55) becomes (7,
    // 5) and hits, while (108, 55) becomes (8, 5) and misses: the far edges are excluded.
    pf::Point local = pixelToLocalPixel(point);
    return local.x >= symbolRect_.origin.x && local.x < symbolRect_.origin.x + symbolRect_.size.width &&
           local.y >= symbolRect_.origin.y && local.y < symbolRect_.origin.y + symbolRect_.size.height;
}
