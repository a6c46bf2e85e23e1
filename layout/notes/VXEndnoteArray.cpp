#include "layout/notes/VXEndnoteArray.h"

#include "structures/notes/VXNoteStream.h"

void VXEndnoteArray::addEndnoteNoteIndexNoteStream(VXNote* note, uint64_t noteIndex, VXNoteStream* noteStream)
{
    for (const VXEndnoteRecord& record : records_)
        if (record.note == note)
            return;
    records_.push_back(VXEndnoteRecord{note, noteIndex, noteStream});
}

void VXEndnoteArray::sortNotesByStream(const pf::Array* streams)
{
    sorted_.clear();
    auto listed = [streams](const VXNoteStream* stream) {
        if (streams)
            for (const pf::Ref<pf::Object>& object : *streams)
                if (object.get() == static_cast<const pf::Object*>(stream))
                    return true;
        return false;
    };
    if (streams)
        for (const pf::Ref<pf::Object>& stream : *streams)
            for (const VXEndnoteRecord& record : records_)
                if (static_cast<pf::Object*>(record.noteStream) == stream.get())
                    sorted_.push_back(record);
    // A note of a stream the caller did not list is still laid out, after
    // the others, rather than lost.
    for (const VXEndnoteRecord& record : records_)
        if (!listed(record.noteStream))
            sorted_.push_back(record);
}

void VXEndnoteArray::clear()
{
    // The buffers stay for the next range.
    records_.clear();
    sorted_.clear();
}
