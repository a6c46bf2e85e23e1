#pragma once
// A document's note streams with its document-wide note settings (the
// height limit of the note area, whether notes are marked on screen and in
// print). The editable text model owns it and is its owner: it hears of
// every change to the stream list, to a stream and to a note. The container
// is also the context that ties streams read from pasted text to the
// document's own.

#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainerOwner.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXFloat.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"

class VXNote;
class VXNoteStreamContainer;
class VXUndoManager;
class VXXMLDecoder;
class VXXMLObjectBuilding;

// The option bits of the context-menu items.
enum : uint32_t {
    VXNoteMenuItemsEnableStreams = 1,
    VXNoteMenuItemsAddConfigure = 2,
    VXNoteMenuItemsEnableConfigure = 4,
};

class VXNoteStreamContainer : public pf::Object, public VXXMLCoding, public VXDeepEquality, public VXNoteStreamContext {
public:
    // The class version of containers in the older sequential archives.
    static constexpr int32_t kSequentialArchiveVersion = 1;

    // Copies the list and links every stream to the container.
    VXNoteStreamContainer(const pf::Array* streams, VXFloat* heightLimit, VXBool* markNotesOnScreen,
                          VXBool* markNotesOnPrint, VXNoteStreamContainerOwner* owner, VXUndoManager* undoManager);
    static pf::Ref<VXNoteStreamContainer> initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        const pf::Array* streams, VXFloat* heightLimit, VXBool* markNotesOnScreen, VXBool* markNotesOnPrint,
        VXNoteStreamContainerOwner* owner, VXUndoManager* undoManager)
    {
        return pf::make<VXNoteStreamContainer>(streams, heightLimit, markNotesOnScreen, markNotesOnPrint, owner, undoManager);
    }
    ~VXNoteStreamContainer() override;
    // Older binary documents: the streams, the height limit and (from class
    // version 1) the two marks, without owner or undo manager. Nothing
    // writes this form.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

    void setOwnerUndoManager(VXNoteStreamContainerOwner* owner, VXUndoManager* undoManager);
    VXNoteStreamContainerOwner* owner() const { return owner_; }
    VXUndoManager* undoManager() const { return undoManager_; }
    pf::Array* streams() const { return streams_.get(); }
    VXFloat* heightLimit() const { return heightLimit_.get(); }
    VXBool* markNotesOnScreen() const { return markNotesOnScreen_.get(); }
    VXBool* markNotesOnPrint() const { return markNotesOnPrint_.get(); }

    // Not undoable; tells nobody.
    void setStreams(const pf::Array* streams);
    // Undoable; tells the owner.
    void setStreamsWithUndo(const pf::Array* streams);
    // Undoable; tell nobody.
    void setHeightLimitWithUndo(VXFloat* heightLimit);
    void setMarkNotesOnScreenWithUndo(VXBool* mark);
    void setMarkNotesOnPrintWithUndo(VXBool* mark);

    VXNoteStream* streamNamed(const QString& name) const;
    VXNoteStream* streamWithID(const QString& identification) const;
    VXNoteStream* firstNoteStreamOfNotePositionType(int32_t position) const;
    VXNoteStream* firstFootNoteStream() const { return firstNoteStreamOfNotePositionType(0); }
    VXNoteStream* firstBottomNoteStream() const { return firstNoteStreamOfNotePositionType(1); }
    VXNoteStream* firstDocumentNoteStream() const { return firstNoteStreamOfNotePositionType(2); }
    VXNoteStream* firstSectionNoteStream() const { return firstNoteStreamOfNotePositionType(3); }
    VXNoteStream* firstPageRangeNoteStream() const { return firstNoteStreamOfNotePositionType(4); }

    // The stream with the same identification, else the first of the same
    // position, else with forceMatch the first stream. A container without
    // streams that is forced takes the stream in, so a note read into it is
    // never left without a stream.
    pf::Ref<VXNoteStream> matchAndRegisterNoteStreamForceMatch(VXNoteStream* stream, bool forceMatch) override;

    void streamChanged(VXNoteStream* stream);
    void noteChanged(VXNote* note, VXNoteChange change);
    void linkAllStreams();

    // One item per stream that inserts a note of it, then (with option 2) a
    // separator and "Configure Notes...". `insertAction` and the items'
    // actions name operations of the target.
    pf::Ref<pf::Array> contextualActionItemsWithTargetInsertActionOptions(pf::Object* target, const QString& insertAction,
                                                                          uint32_t options) const;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXNoteStreamContainer"; }

    // "streams", "height-limit", "mark-notes-on-screen", "mark-notes-on-print".
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    void unlinkStreams();

    VXNoteStreamContainerOwner* owner_;   // not owned
    VXUndoManager* undoManager_;          // not owned
    pf::Ref<pf::Array> streams_;
    pf::Ref<VXFloat> heightLimit_;
    pf::Ref<VXBool> markNotesOnScreen_;
    pf::Ref<VXBool> markNotesOnPrint_;
};
