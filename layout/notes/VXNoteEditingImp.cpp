/*
 * Adds undoable editing to a note that caches its layout. An edit made through the string wrapper
 * comes back as damage, which is applied to the cached layouts before the stream is told. The two
 * undoable setters register their inverse first, then make the change, drop caches and tell the
 * stream.
 */
#include "layout/notes/VXNoteEditingImp.h"

#include "foundation/undo/VXUndoManager.h"
#include "structures/notes/VXNoteStream.h"

pf::Ref<VXNoteEditingImp> VXNoteEditingImp::initWithTextStreamRuntimeID(const pf::AttributedString* text,
                                                                       VXNoteStream* stream, uint64_t runtimeID)
{
    return pf::make<VXNoteEditingImp>(text, stream, runtimeID);
}

void VXNoteEditingImp::registerAsConcreteNoteClass()
{
    VXNote::setConcreteSubclass([](const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) {
        return pf::Ref<VXNote>(initWithTextStreamRuntimeID(text, stream, runtimeID));
    });
}

VXNoteEditingImp::VXNoteEditingImp(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
    : VXNoteLayoutImp(text, stream, runtimeID)
{
}

VXNoteEditingImp::~VXNoteEditingImp()
{
    // Another holder may keep the wrapper longer than the note lives, and it must not call a
    // destroyed client.
    if (stringWrapper_)
        stringWrapper_->unregisterClient(this);
}

VXUndoManager* VXNoteEditingImp::streamUndoManager() const
{
    const pf::Ref<VXNoteStream> current = stream();
    return current ? current->undoManager() : nullptr;
}

void VXNoteEditingImp::tellStreamNoteChanged(VXNoteChange change)
{
    if (const pf::Ref<VXNoteStream> current = stream())
        current->noteChanged(this, change);
}

VXString* VXNoteEditingImp::vxStringWrapper()
{
    if (!stringWrapper_) {
        stringWrapper_ = VXString::initByAttachingMutableAttributedStringInsideTable(skankyGetMutableAttributedString(), false);
        stringWrapper_->registerClient(this);
    }
    // The note may have moved into another document since the last call.
    stringWrapper_->setUndoManager(streamUndoManager());
    return stringWrapper_.get();
}

void VXNoteEditingImp::setTextWithUndo(const pf::AttributedString* text)
{
    if (!text)
        return;
    // Copied before the change, because the wrapper edits the note's own text in place and the old
    // text would be gone.
    const pf::Ref<pf::Object> previous = this->text()->copy();
    VXUndoManager* undo = streamUndoManager();
    // The inverse calls this same method, so undoing registers the opposite change in turn.
    // Without an undo manager the text is still replaced.
    if (VXPlatformUndoManager* target = undo ? undo->willChange() : nullptr)
        target->registerUndoWithTarget(this, [self = pf::Ref<VXNoteEditingImp>(this), previous] {
            self->setTextWithUndo(pf::as<pf::AttributedString>(previous));
        });
    vxStringWrapper()->setString(text);
    // The cached symbol string can stay, as it depends on the number and the stream and not on the
    // text.
    clearLineCache();
    tellStreamNoteChanged(VXNoteChange::text);
}

void VXNoteEditingImp::setStreamWithUndo(VXNoteStream* stream)
{
    const pf::Ref<VXNoteStream> old = this->stream();
    if (old.get() == stream)
        return;
    VXUndoManager* undo = streamUndoManager();
    if (VXPlatformUndoManager* target = undo ? undo->willChange() : nullptr)
        target->registerUndoWithTarget(this, [self = pf::Ref<VXNoteEditingImp>(this), old] {
            self->setStreamWithUndo(old.get());
        });
    setStream(stream);
    // The symbol cache must go too: the new stream could have the same change count as the old one
    // and make a stale string match.
    flushCaches();
    tellStreamNoteChanged(VXNoteChange::other);
}

void VXNoteEditingImp::vxStringClientStringChangedDemage(VXString*, VXTextModelDemage demage)
{
    // Damage comes first, so that a layout set off by the stream does not find the old lines still
    // marked valid.
    demageRendering(demage);
    tellStreamNoteChanged(VXNoteChange::text);
}
