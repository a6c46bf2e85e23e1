/*
 * Makes preview notes the concrete class behind VXNote by giving it a factory that passes text,
 * stream and runtime ID on unchanged.
 */
#include "extensions/preview/loader/VXPreviewNote.h"

VXPreviewNote::VXPreviewNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
    : VXNote(text, stream, runtimeID)
{
}

void VXPreviewNote::registerAsConcreteNote()
{
    VXNote::setConcreteSubclass([](const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) {
        return pf::Ref<VXNote>(pf::make<VXPreviewNote>(text, stream, runtimeID));
    });
}
