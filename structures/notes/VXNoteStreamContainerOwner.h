#pragma once
// What a document's note streams tell their owner (the editable text model)
// after a change of the container, of one stream or of one note.

class VXNote;
class VXNoteStream;
class VXNoteStreamContainer;

// What changed of a note: its own text, or anything else (its stream).
enum class VXNoteChange { text, other };

class VXNoteStreamContainerOwner {
public:
    virtual ~VXNoteStreamContainerOwner() = default;
    virtual void noteStreamContainerChanged(VXNoteStreamContainer* container) = 0;
    virtual void noteStreamContainerStreamChanged(VXNoteStreamContainer* container, VXNoteStream* stream) = 0;
    virtual void noteStreamContainerNoteChanged(VXNoteStreamContainer* container, VXNote* note, VXNoteChange change) = 0;
};
