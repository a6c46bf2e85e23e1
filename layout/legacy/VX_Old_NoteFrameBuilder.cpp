#include "layout/legacy/VX_Old_NoteFrameBuilder.h"

#include "strikes/lines/VXDivider.h"
#include "paragraph/chunks/VXLineChunk.h"

pf::Ref<VX_Old_NoteFrameBuilder> VX_Old_NoteFrameBuilder::initWithNoteFrameWidthIsFirstFrameOfNoteNotePosition(
    VXNote* note, double frameWidth, bool isFirstFrameOfNote, int32_t notePosition)
{
    return pf::make<VX_Old_NoteFrameBuilder>(note, frameWidth, isFirstFrameOfNote, notePosition);
}

void VX_Old_NoteFrameBuilder::addLine(pf::Object* line)
{
    if (!lines_)
        lines_ = pf::MutableArray::create();
    lines_->addObject(pf::Ref<pf::Object>(line));
}

VXOldNoteFrame VX_Old_NoteFrameBuilder::buildNoteFrame(VXDivider* divider)
{
    VXOldNoteFrame frame;
    frame.note = note_;
    frame.isFirstFrameOfNote = isFirstFrameOfNote_;
    if (!lines_)
        return frame;
    uint64_t offset = 0;
    for (uint64_t i = 0; i < lines_->count(); ++i) {
        auto* line = dynamic_cast<VXLineChunk*>(lines_->objectAtIndex(i));
        if (!line)
            continue;
        offset += line->setLogicalOffset(offset);
        frame.height += line->calcAndSetChunkHeightDividerPreviousSpaceAfter(i == 0, i == 0 ? divider : nullptr, 0);
        ++frame.lineCount;
    }
    (void)frameWidth_;
    lines_ = nullptr;
    return frame;
}
