/*
 * Builds a note's frame: the factory forwards its arguments to the constructor, which gives box
 * and strikes to VXPrefixedStrikeBox and keeps the note pointer and prefix length.
 */
#include "rendering/flachtas/VXRenderedNoteFrame.h"

pf::Ref<VXRenderedNoteFrame> VXRenderedNoteFrame::initWithBoxStrikesNotePointerIsFirstFramePrefixLength(
    const pf::Rect& box, pf::Ref<VXStrike> strikes, VXNotePointer notePointer, bool isFirstFrame,
    uint64_t prefixLength)
{
    return pf::make<VXRenderedNoteFrame>(box, std::move(strikes), notePointer, isFirstFrame, prefixLength);
}

VXRenderedNoteFrame::VXRenderedNoteFrame(const pf::Rect& box, pf::Ref<VXStrike> strikes, VXNotePointer notePointer,
                                         bool isFirstFrame, uint64_t prefixLength)
    : VXPrefixedStrikeBox(box, std::move(strikes), 0), notePointer_(notePointer), prefixLength_(prefixLength)
{
    // Set in the body, once the base box is built.
    setFirstFrame(isFirstFrame);
}
