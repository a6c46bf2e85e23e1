/*
 * Holds an editable picture of a container's note streams. The constructor wraps each stream in a
 * proxy, and adding, deleting and moving then change the session's own list, not the container's.
 * Deleted proxies are kept in a second list, from which the session later works out which
 * deletions concern the container. Indexes refer to the current list and shift with each deletion
 * or move.
 */
#include "structures/noteediting/VXStreamChangeSession.h"
#include "attributes/styles/note/VXNoteStyle.h"

#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/noteediting/VXNoteStreamProxy.h"
#include "attributes/styles/VXStyleContext.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"

// Without a container the session starts with an empty list and with the height limit and marks
// unset.
VXStreamChangeSession::VXStreamChangeSession(VXNoteStreamContainer* streamContainer, pf::Object* styleEnvironment)
    : streamContainer_(streamContainer),
      streamList_(pf::MutableArray::create()),
      deletedStreams_(pf::MutableArray::create()),
      styleEnvironment_(styleEnvironment)
{
    if (!streamContainer)
        return;
    // These three are taken over as starting values; the setters below replace them in the session
    // and don't write to the container.
    heightLimit_ = streamContainer->heightLimit();
    markNotesOnScreen_ = streamContainer->markNotesOnScreen();
    markNotesOnPrint_ = streamContainer->markNotesOnPrint();
    if (pf::Array* streams = streamContainer->streams())
        for (const auto& member : *streams)
            if (auto* stream = pf::as<VXNoteStream>(member))
                streamList_->addObject(VXNoteStreamProxy::initWithOriginalStream(stream));
}

pf::Ref<VXStreamChangeSession> VXStreamChangeSession::initWithStreamContainerStyleEnvironment(
    VXNoteStreamContainer* streamContainer, pf::Object* styleEnvironment)
{
    return pf::make<VXStreamChangeSession>(streamContainer, styleEnvironment);
}

// Answers null for an index out of range, and the two accessors below pass that on, so callers can
// probe an index without checking the count.
VXNoteStreamProxy* VXStreamChangeSession::proxyAtIndex(uint64_t index) const
{
    return index < streamList_->count() ? pf::as<VXNoteStreamProxy>(streamList_->objectAtIndex(index)) : nullptr;
}

VXNoteStream* VXStreamChangeSession::streamAtIndex(uint64_t index) const
{
    VXNoteStreamProxy* proxy = proxyAtIndex(index);
    return proxy ? proxy->stream() : nullptr;
}

VXNoteStream* VXStreamChangeSession::originalStreamAtIndex(uint64_t index) const
{
    VXNoteStreamProxy* proxy = proxyAtIndex(index);
    return proxy ? proxy->originalStream() : nullptr;
}

// Searches the working copies, so an identification changed in the session is found under its new
// value. The first match wins.
VXNoteStream* VXStreamChangeSession::streamWithIdentification(const QString& identification) const
{
    for (uint64_t i = 0; i < streamList_->count(); ++i)
        if (VXNoteStream* stream = streamAtIndex(i); stream && stream->identification() == identification)
            return stream;
    return nullptr;
}

// Compares pointers to working copies. A document stream is not found here; indexOfOriginalStream
// is the search for that.
uint64_t VXStreamChangeSession::indexOfStream(const VXNoteStream* stream) const
{
    for (uint64_t i = 0; i < streamList_->count(); ++i)
        if (streamAtIndex(i) == stream)
            return i;
    return pf::NotFound;
}

uint64_t VXStreamChangeSession::indexOfOriginalStream(const VXNoteStream* stream) const
{
    for (uint64_t i = 0; i < streamList_->count(); ++i)
        if (originalStreamAtIndex(i) == stream)
            return i;
    return pf::NotFound;
}

// The given stream becomes the original of a new proxy at the end of the list, and the session
// edits a copy of it. Null is ignored.
void VXStreamChangeSession::addStream(VXNoteStream* stream)
{
    if (stream)
        streamList_->addObject(VXNoteStreamProxy::initWithOriginalStream(stream));
}

// Expects the working copy, as answered by streamAtIndex; a stream the session doesn't list is
// ignored.
void VXStreamChangeSession::deleteStream(const VXNoteStream* stream)
{
    const uint64_t index = indexOfStream(stream);
    if (index == pf::NotFound)
        return;
    // Stored in the deleted list before the removal, so the proxy stays referenced throughout.
    deletedStreams_->addObject(pf::Ref<pf::Object>(streamList_->objectAtIndex(index)));
    streamList_->removeObjectAtIndex(index);
}

// The target is a gap in the list as it was before the move. With A, B, C, moving 0 to 2 removes
// A, lowers the target to 1 and gives B, A, C, answering 1. Moving 2 to 0 gives C, A, B. A target
// past the end means the end.
uint64_t VXStreamChangeSession::moveStreamFromTo(uint64_t from, uint64_t to)
{
    if (from >= streamList_->count())
        return pf::NotFound;
    // This reference keeps the proxy alive between its removal and its insertion.
    pf::Ref<pf::Object> proxy(streamList_->objectAtIndex(from));
    streamList_->removeObjectAtIndex(from);
    uint64_t destination = from < to ? to - 1 : to;
    destination = std::min<uint64_t>(destination, streamList_->count());
    streamList_->insertObjectAtIndex(proxy, destination);
    return destination;
}

void VXStreamChangeSession::setHeightLimit(VXFloat* heightLimit) { heightLimit_ = heightLimit; }
void VXStreamChangeSession::setMarkNotesOnScreen(VXBool* mark) { markNotesOnScreen_ = mark; }
void VXStreamChangeSession::setMarkNotesOnPrint(VXBool* mark) { markNotesOnPrint_ = mark; }

// Collects the note styles used by the listed streams that are not among the style set's note
// styles, each once. Without an environment or a style set, every style in use counts as private.
pf::Ref<pf::Array> VXStreamChangeSession::privateStyles() const
{
    auto* environment = pf::as<VXStyleEnvironment>(styleEnvironment_.get());
    VXStyleSet* styleSet = environment ? environment->styleSet() : nullptr;
    VXStyleSetStyleArray* documentStyles = styleSet ? styleSet->noteStylesArray() : nullptr;
    auto result = pf::MutableArray::create();
    auto consider = [&](VXNoteStream* stream) {
        VXNoteStyle* style = stream ? stream->noteStyle() : nullptr;
        // Duplicates are found by identity, so two separate style objects with the same content
        // are both kept.
        if (!style || (documentStyles && documentStyles->containsStyle(style)) ||
            result->indexOfObjectIdenticalTo(style) != pf::NotFound)
            return;
        result->addObject(pf::Ref<pf::Object>(style));
    };
    for (uint64_t i = 0; i < streamList_->count(); ++i) {
        // The original is considered too, so a style that the session has replaced on the working
        // copy is still listed. Streams already deleted are not considered.
        consider(streamAtIndex(i));
        consider(originalStreamAtIndex(i));
    }
    return result;
}

// Answers the originals, not the working copies. A stream both added and deleted in this session
// was never in the container and is left out; without a container the result is empty.
pf::Ref<pf::Array> VXStreamChangeSession::getActualDeletedStreams() const
{
    auto result = pf::MutableArray::create();
    pf::Array* containerStreams = streamContainer_ ? streamContainer_->streams() : nullptr;
    for (const auto& member : *deletedStreams_) {
        VXNoteStream* original = pf::as<VXNoteStreamProxy>(member)->originalStream();
        if (containerStreams && containerStreams->indexOfObjectIdenticalTo(original) != pf::NotFound)
            result->addObject(pf::Ref<pf::Object>(original));
    }
    return result;
}

// Answers the working copies in the session's current order, added streams included.
pf::Ref<pf::Array> VXStreamChangeSession::getUndeletedStreams() const
{
    auto result = pf::MutableArray::create();
    for (uint64_t i = 0; i < streamList_->count(); ++i)
        result->addObject(pf::Ref<pf::Object>(streamAtIndex(i)));
    return result;
}
