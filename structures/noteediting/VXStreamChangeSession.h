#pragma once
// The scratch copy of a document's note streams that the note-stream settings
// edit: streams are added, deleted, reordered and changed on working copies,
// and the document applies the whole session in one undoable step, or drops
// it. The session records intentions only; it changes nothing of the
// document.

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXFloat.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXNoteStream;
class VXNoteStreamContainer;
class VXNoteStreamProxy;

class VXStreamChangeSession : public pf::Object {
public:
    // The style environment is the document's (a VXStyleEnvironment).
    VXStreamChangeSession(VXNoteStreamContainer* streamContainer, pf::Object* styleEnvironment);
    static pf::Ref<VXStreamChangeSession> initWithStreamContainerStyleEnvironment(VXNoteStreamContainer* streamContainer,
                                                                                  pf::Object* styleEnvironment);

    VXNoteStreamContainer* streamContainer() const { return streamContainer_.get(); }
    // The proxies (VXNoteStreamProxy) of the streams as they will be, in order.
    pf::Array* streamList() const { return streamList_.get(); }
    uint64_t countStreams() const { return streamList_->count(); }
    VXNoteStream* streamAtIndex(uint64_t index) const;
    VXNoteStream* originalStreamAtIndex(uint64_t index) const;
    // The first working copy with the identification; none when none has it.
    VXNoteStream* streamWithIdentification(const QString& identification) const;
    // The index of the proxy holding exactly this working copy (or original);
    // pf::NotFound when none does.
    uint64_t indexOfStream(const VXNoteStream* stream) const;
    uint64_t indexOfOriginalStream(const VXNoteStream* stream) const;

    // A new stream is its own original; its working copy is a copy of it.
    void addStream(VXNoteStream* stream);
    // Moves the proxy of exactly this working copy to the deleted ones.
    void deleteStream(const VXNoteStream* stream);
    // The to index counts positions before the move; answers the index at
    // which the stream now stands (pf::NotFound for a from index past the end).
    uint64_t moveStreamFromTo(uint64_t from, uint64_t to);

    VXFloat* heightLimit() const { return heightLimit_.get(); }
    void setHeightLimit(VXFloat* heightLimit);
    VXBool* markNotesOnScreen() const { return markNotesOnScreen_.get(); }
    void setMarkNotesOnScreen(VXBool* mark);
    VXBool* markNotesOnPrint() const { return markNotesOnPrint_.get(); }
    void setMarkNotesOnPrint(VXBool* mark);
    pf::Object* styleEnvironment() const { return styleEnvironment_.get(); }

    // The note styles the streams (working copies, then originals) use that
    // the document's style set does not hold, each once.
    pf::Ref<pf::Array> privateStyles() const;
    // The originals of the deleted streams that the container holds, in the
    // order of deletion (streams added and deleted in the session left out).
    pf::Ref<pf::Array> getActualDeletedStreams() const;
    // The working copies of the list, in order.
    pf::Ref<pf::Array> getUndeletedStreams() const;

    const char* className() const override { return "VXStreamChangeSession"; }

private:
    VXNoteStreamProxy* proxyAtIndex(uint64_t index) const;

    pf::Ref<VXNoteStreamContainer> streamContainer_;
    pf::Ref<pf::MutableArray> streamList_;
    pf::Ref<pf::MutableArray> deletedStreams_;
    pf::Ref<VXFloat> heightLimit_;
    pf::Ref<VXBool> markNotesOnScreen_;
    pf::Ref<VXBool> markNotesOnPrint_;
    pf::Ref<pf::Object> styleEnvironment_;
};
