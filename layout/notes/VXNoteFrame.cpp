/*
 * Ties a strike box to its note and takes from it the length of the symbol prefix, 0 when there is
 * no layout note.
 */
#include "layout/notes/VXNoteFrame.h"

void VXNoteFrame::setNoteIsFirstFrame(VXNote* note, bool isFirstFrame)
{
    if (note == note_.get())
        return;
    note_ = pf::Ref<VXNote>(note);
    setFirstFrame(isFirstFrame);
}

uint64_t VXNoteFrame::prefix() const
{
    auto* layoutNote = dynamic_cast<VXNoteLayoutImp*>(note_.get());
    return layoutNote ? layoutNote->prefixCharacterCount() : 0;
}

VXNotePointer VXNoteFrame::notePointer() const
{
    auto* layoutNote = dynamic_cast<VXNoteLayoutImp*>(note_.get());
    return layoutNote ? layoutNote->notePointer() : VXNotePointer{};
}

pf::Rect VXNoteFrame::getSymbolRect() const
{
    if (!isFirstFrame())
        return pf::Rect{};
    // Offsets here are those of the rendered text, in which the symbol and suffix start at 0.
    const std::optional<std::vector<pf::Rect>> rects =
        VXStrikeBox::getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::Range{0, prefix()}, false, true);
    if (!rects || rects->empty())
        return pf::Rect{};
    pf::Rect symbol = rects->front();
    for (const pf::Rect& rect : *rects)
        symbol = pf::rectUnion(symbol, rect);
    // The rectangles are relative to the box, so its origin is added to reach the owner's
    // coordinates.
    symbol.origin.x += box().origin.x;
    symbol.origin.y += box().origin.y;
    return symbol;
}
