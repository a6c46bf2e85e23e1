/*
 * Pairs a stream with a second one built from it, so changes made through stream() leave the
 * object behind originalStream() to be compared or updated later.
 */
#include "structures/noteediting/VXNoteStreamProxy.h"

#include "structures/notes/VXNoteStream.h"

VXNoteStreamProxy::VXNoteStreamProxy(VXNoteStream* originalStream)
    : originalStream_(originalStream), stream_(VXNoteStream::initWithNoteStream(originalStream))
{
}

pf::Ref<VXNoteStreamProxy> VXNoteStreamProxy::initWithOriginalStream(VXNoteStream* originalStream)
{
    return pf::make<VXNoteStreamProxy>(originalStream);
}
