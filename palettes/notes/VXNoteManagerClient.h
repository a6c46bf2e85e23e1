#pragma once
// What the note manager's menus ask of the pane in front: to insert a note
// of a stream at its selection, or a text as a new note, and whether it may;
// to configure the note streams, where it has somewhere to do so.

#include <QString>

class VXNoteManager;
class VXNoteStream;
class VXNoteStreamContainer;

class VXNoteManagerClient {
public:
    virtual ~VXNoteManagerClient() = default;
    // Inserts an empty note of the stream at the selection.
    virtual void insertNoteForStream(VXNoteStream* stream) = 0;
    virtual void configureNotes() = 0;
    // Whether configureNotes() opens anything: "Configure Notes..." is
    // enabled only then.
    virtual bool canConfigureNotes() = 0;
    virtual bool canInsertNotes() = 0;
    virtual bool editingEnabled() = 0;
    virtual VXNoteStreamContainer* noteStreamContainerForNoteManager(VXNoteManager* manager) = 0;
    virtual void insertTextAsNoteInStreamWithID(const QString& text, const QString& streamIdentification) = 0;
};
