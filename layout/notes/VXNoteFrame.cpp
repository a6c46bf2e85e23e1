#include "layout/notes/VXNoteFrame.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>

void VXNoteFrame::setNoteIsFirstFrame(VXNote* note, bool isFirstFrame)
{
    if (note == note_.get())
        return;
    note_ = pf::Ref<VXNote>(note);
    isFirstFrame_ = isFirstFrame;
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

uint64_t VXNoteFrame::logicalOffset() const
{
    if (isFirstFrame_)
        return 0;
    const uint64_t offset = VXStrikeBox::logicalOffset();
    return offset >= prefix() ? offset - prefix() : 0;
}

uint64_t VXNoteFrame::logicalLength() const
{
    const uint64_t length = VXStrikeBox::logicalLength();
    if (!isFirstFrame_)
        return length;
    return length >= prefix() ? length - prefix() : 0;
}

VXStrike* VXNoteFrame::strikeAtOffset(uint64_t offset) const { return VXStrikeBox::strikeAtOffset(offset + prefix()); }

std::optional<std::vector<pf::Rect>> VXNoteFrame::getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::Range range,
                                                                                                  bool leadingEdge,
                                                                                                  bool unifyHeight) const
{
    return VXStrikeBox::getSelectionRectsForRangeLeadingEdgeUnifyHeight(
        pf::Range{range.location + prefix(), range.length}, leadingEdge, unifyHeight);
}

pf::Rect VXNoteFrame::refreshRectForRange(pf::Range range) const
{
    return VXStrikeBox::refreshRectForRange(pf::Range{range.location + prefix(), range.length});
}

VXLineStrike* VXNoteFrame::lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset,
                                                                              int64_t* offsetCorrection,
                                                                              int64_t* lengthCorrection) const
{
    const uint64_t p = prefix();
    VXLineStrike* line = VXStrikeBox::lineStrikeAtOffsetOffsetCorrectionLengthCorrection(offset + p, nullptr, nullptr);
    if (offsetCorrection)
        *offsetCorrection = isFirstFrame_ ? int64_t(p) : 0;
    if (lengthCorrection)
        *lengthCorrection = isFirstFrame_ && line && line == lineStrikeForLineIndex(0) ? -int64_t(p) : 0;
    return line;
}

// The symbol and its suffix are no place in the note's text: a hit on them
// is the leading edge of the text's first character.
VXCharacterEdge VXNoteFrame::toNoteText(VXCharacterEdge edge) const
{
    const uint64_t p = prefix();
    if (edge.offset <= p)
        return VXCharacterEdge{0, true};
    return VXCharacterEdge{edge.offset - p, edge.leadingEdge};
}

VXCharacterEdge VXNoteFrame::hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const
{
    return toNoteText(VXStrikeBox::hitTestContainerAdjustForClick(point, adjustForClick));
}

VXCharacterEdge VXNoteFrame::hitTestContainerPoint(pf::Point point) const
{
    return toNoteText(VXStrikeBox::hitTestContainerPoint(point));
}

VXTextLocationEdge VXNoteFrame::deepHitTestContainerMostDeepContainer(pf::Point point, pf::Object** mostDeepContainer)
{
    VXTextLocationEdge hit = VXStrikeBox::deepHitTestContainerMostDeepContainer(point, mostDeepContainer);
    const uint64_t p = prefix();
    const bool plain = !hit.location.inTableCell && hit.location.inlineLocationType == kILT_None;
    if (hit.location.rootOffset < p && !plain) {
        VXLog_imp(1, "VXNoteFrame: deepHitTestContainer returned non plain result");
        hit.location = VXTextLocationMakePlain(hit.location.rootOffset);
    }
    hit.location.rootOffset = std::max(hit.location.rootOffset, p) - p;
    if (hit.location.rootOffset == 0 && hit.location.inlineLocationType == kILT_None && !hit.location.inTableCell)
        hit.leadingEdge = true;
    return hit;
}

bool VXNoteFrame::clickIsInsideSymbol(pf::Point point)
{
    return VXStrikeBox::deepHitTestContainerMostDeepContainer(point, nullptr).location.rootOffset < prefix();
}

pf::Rect VXNoteFrame::getSymbolRect() const
{
    if (!isFirstFrame_)
        return pf::Rect{};
    const std::optional<std::vector<pf::Rect>> rects =
        VXStrikeBox::getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::Range{0, prefix()}, false, true);
    if (!rects || rects->empty())
        return pf::Rect{};
    pf::Rect symbol = rects->front();
    for (const pf::Rect& rect : *rects)
        symbol = pf::rectUnion(symbol, rect);
    symbol.origin.x += box().origin.x;
    symbol.origin.y += box().origin.y;
    return symbol;
}
