/*
 * Answers line requests by walking a cursor over the chunk array. A request first tries the
 * cursor's chunk, then steps backwards or forwards from it, so requests that climb through the
 * text pass each chunk about once. The cursor stays where a search ended, even one that found
 * nothing.
 */
#include "layout/notes/VXNoteLineCache.h"

#include "paragraph/chunks/VXLayoutLine.h"
#include "paragraph/chunks/VXLineChunk.h"

pf::Ref<VXNoteLineCache> VXNoteLineCache::initWithChunkArray(const pf::Array* chunks)
{
    // A null array becomes an empty one, so chunks_ can be used without a check.
    return pf::make<VXNoteLineCache>(chunks ? pf::Ref<pf::Array>(const_cast<pf::Array*>(chunks)) : pf::Array::create());
}

VXLineChunk* VXNoteLineCache::chunkAt(uint64_t index) const
{
    return dynamic_cast<VXLineChunk*>(chunks_->objectAtIndex(index));
}

bool VXNoteLineCache::chunkContains(uint64_t index, VXLineOffset offset) const
{
    VXLineChunk* chunk = chunkAt(index);
    if (!chunk)
        return false;
    const VXLineOffset start = chunk->startLineOffset();
    const VXLineOffset end = chunk->endLineOffset();
    // The end is exclusive: with chunks 0 to 10 and 10 to 20, offset 10 belongs to the second. An
    // empty chunk contains nothing.
    return start < end && start <= offset && offset < end;
}

void VXNoteLineCache::moveTo(uint64_t index)
{
    currChunkIndex_ = index;
    VXLineChunk* chunk = chunkAt(index);
    currChunkStart_ = chunk ? chunk->startLineOffset() : VXLineOffset{};
    currChunkEnd_ = chunk ? chunk->endLineOffset() : VXLineOffset{};
}

VXLayoutLine* VXNoteLineCache::lineOfCurrentChunk(VXLineOffset offset) const
{
    VXLineChunk* chunk = chunkAt(currChunkIndex_);
    return chunk ? dynamic_cast<VXLayoutLine*>(chunk->lineForLineOffset(offset)) : nullptr;
}

VXLayoutLine* VXNoteLineCache::getLineAtOffset(VXLineOffset offset)
{
    const uint64_t count = chunks_->count();
    if (count == 0)
        return nullptr;
    // The cursor starts at pf::NotFound, which is no index; the count check above makes 0 a valid
    // one.
    if (currChunkIndex_ == pf::NotFound)
        moveTo(0);
    if (chunkContains(currChunkIndex_, offset))
        return lineOfCurrentChunk(offset);
    if (!(currChunkStart_ < offset)) {
        // Backwards: the offset lies before the cursor's chunk.
        while (currChunkIndex_ > 0) {
            moveTo(currChunkIndex_ - 1);
            if (chunkContains(currChunkIndex_, offset))
                return lineOfCurrentChunk(offset);
            if (currChunkStart_ < offset)
                return nullptr;   // between two chunks
        }
        return nullptr;
    }
    while (currChunkIndex_ + 1 < count) {
        moveTo(currChunkIndex_ + 1);
        if (chunkContains(currChunkIndex_, offset))
            return lineOfCurrentChunk(offset);
        // The offset falls in a gap: with chunks 10 to 20 and 30 to 40, offset 25 stops here with
        // the cursor on the second.
        if (offset < currChunkStart_)
            return nullptr;
    }
    return nullptr;
}
