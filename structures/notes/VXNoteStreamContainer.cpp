/*
 * Keeps an ordered list of note streams with a height limit and two marking flags, and links the
 * streams to their owner. Setting the list also points its streams back at this container, so
 * their changes arrive through streamChanged and noteChanged and go on to the owner. The setters
 * ending in WithUndo register their own reverse before they change anything. Owner and undo
 * manager may both be null, as after reading an archive; changes then still take effect, but
 * nothing is registered or reported.
 */
#include "structures/notes/VXNoteStreamContainer.h"

#include "structures/shared/VXContextualActionItem.h"
#include "structures/notes/VXNote.h"

#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/interface/VXLocalization.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/String.h"

namespace {

// Shared by encodeWithVXXMLCoder, xmlBuilder and initWithVXXMLCoderAttributes, which have to
// agree. A changed tag would no longer find the values in documents already written.
const QString kContainerStreams = QStringLiteral("streams");
const QString kContainerStream = QStringLiteral("stream");
const QString kContainerHeightLimit = QStringLiteral("height-limit");
const QString kContainerMarkOnScreen = QStringLiteral("mark-notes-on-screen");
const QString kContainerMarkOnPrint = QStringLiteral("mark-notes-on-print");

// A null array becomes an empty one, so the loops over streams_ need no null check.
pf::Ref<pf::Array> copiedStreams(const pf::Array* streams)
{
    return streams ? pf::dynamicCast<pf::Array>(streams->copy()) : pf::Array::create();
}

} // namespace

VXNoteStreamContainer::VXNoteStreamContainer(const pf::Array* streams, VXFloat* heightLimit, VXBool* markNotesOnScreen,
                                             VXBool* markNotesOnPrint, VXNoteStreamContainerOwner* owner,
                                             VXUndoManager* undoManager)
    : owner_(owner),
      undoManager_(undoManager),
      streams_(copiedStreams(streams)),
      heightLimit_(heightLimit),
      markNotesOnScreen_(markNotesOnScreen),
      markNotesOnPrint_(markNotesOnPrint)
{
    linkAllStreams();
}

VXNoteStreamContainer::~VXNoteStreamContainer()
{
    // Streams may outlive the container (undo, pasted notes): they must not
    // keep pointing at it.
    unlinkStreams();
}

void VXNoteStreamContainer::unlinkStreams()
{
    // Only a link that still points here is cleared: a stream may since have been linked to
    // another container, and that link has to stay.
    for (const auto& member : *streams_)
        if (auto* stream = pf::as<VXNoteStream>(member); stream && stream->container() == this)
            stream->setContainer(nullptr);
}

// Both reading functions make the container with neither of these, so this has to be called before
// its changes can be undone or reported.
void VXNoteStreamContainer::setOwnerUndoManager(VXNoteStreamContainerOwner* owner, VXUndoManager* undoManager)
{
    owner_ = owner;
    undoManager_ = undoManager;
}

void VXNoteStreamContainer::linkAllStreams()
{
    for (const auto& member : *streams_)
        if (auto* stream = pf::as<VXNoteStream>(member))
            stream->setContainer(this);
}

void VXNoteStreamContainer::setStreams(const pf::Array* streams)
{
    streams_ = copiedStreams(streams);
    linkAllStreams();
}

void VXNoteStreamContainer::setStreamsWithUndo(const pf::Array* streams)
{
    // Registered before the change, because the lambda takes the current streams_ as the old
    // value. Going from two streams to three, it keeps the two; running it calls this method
    // again, which registers the three, so redo works the same way. The Ref in self keeps the
    // container alive as long as the action exists.
    if (undoManager_)
        undoManager_->willChange()->registerUndoWithTarget(
            this, [self = pf::Ref<VXNoteStreamContainer>(this), old = streams_] { self->setStreamsWithUndo(old.get()); });
    setStreams(streams);
    if (owner_)
        owner_->noteStreamContainerChanged(this);
}

// Null is a value like any other here: it is stored, and undo can put it back.
void VXNoteStreamContainer::setHeightLimitWithUndo(VXFloat* heightLimit)
{
    if (undoManager_)
        undoManager_->willChange()->registerUndoWithTarget(
            this, [self = pf::Ref<VXNoteStreamContainer>(this), old = heightLimit_] { self->setHeightLimitWithUndo(old.get()); });
    heightLimit_ = heightLimit;
}

void VXNoteStreamContainer::setMarkNotesOnScreenWithUndo(VXBool* mark)
{
    if (undoManager_)
        undoManager_->willChange()->registerUndoWithTarget(
            this, [self = pf::Ref<VXNoteStreamContainer>(this), old = markNotesOnScreen_] {
                self->setMarkNotesOnScreenWithUndo(old.get());
            });
    markNotesOnScreen_ = mark;
}

void VXNoteStreamContainer::setMarkNotesOnPrintWithUndo(VXBool* mark)
{
    if (undoManager_)
        undoManager_->willChange()->registerUndoWithTarget(
            this, [self = pf::Ref<VXNoteStreamContainer>(this), old = markNotesOnPrint_] {
                self->setMarkNotesOnPrintWithUndo(old.get());
            });
    markNotesOnPrint_ = mark;
}

VXNoteStream* VXNoteStreamContainer::streamNamed(const QString& name) const
{
    // A null QString compares equal to an empty one, so without this test a null name would find a
    // stream whose name is empty.
    if (name.isNull())
        return nullptr;
    for (const auto& member : *streams_)
        if (auto* stream = pf::as<VXNoteStream>(member); stream && stream->name() == name)
            return stream;
    return nullptr;
}

// If two streams share an identification, the earlier one in the list is found.
VXNoteStream* VXNoteStreamContainer::streamWithID(const QString& identification) const
{
    for (const auto& member : *streams_)
        if (auto* stream = pf::as<VXNoteStream>(member); stream && stream->identification() == identification)
            return stream;
    return nullptr;
}

// Compares the resolved position, which is the stream's override or else its style's, so a stream
// without an override can match too.
VXNoteStream* VXNoteStreamContainer::firstNoteStreamOfNotePositionType(int32_t position) const
{
    for (const auto& member : *streams_)
        if (auto* stream = pf::as<VXNoteStream>(member); stream && stream->notePosition() == position)
            return stream;
    return nullptr;
}

// Tries the identification first, then the note position, so a stream with an unknown
// identification still lands in the first one that puts its notes in the same place. Only
// forceMatch goes on to the first stream of the list, whatever its position; without it the caller
// gets null and must handle that. Taking the stream in goes through setStreams, so it registers no
// undo and does not call the owner.
pf::Ref<VXNoteStream> VXNoteStreamContainer::matchAndRegisterNoteStreamForceMatch(VXNoteStream* stream, bool forceMatch)
{
    if (!stream)
        return nullptr;
    if (VXNoteStream* same = streamWithID(stream->identification()))
        return same;
    if (VXNoteStream* samePosition = firstNoteStreamOfNotePositionType(stream->notePosition()))
        return samePosition;
    if (!forceMatch)
        return nullptr;
    if (auto* first = pf::as<VXNoteStream>(streams_->firstObject()))
        return first;
    // Nothing to fall back on: the container takes the stream in, so the
    // note keeps a stream the document knows, and later notes of the same
    // stream match it.
    setStreams(pf::Array::withObjects({pf::Ref<pf::Object>(stream)}).get());
    return stream;
}

void VXNoteStreamContainer::streamChanged(VXNoteStream* stream)
{
    if (owner_)
        owner_->noteStreamContainerStreamChanged(this, stream);
}

void VXNoteStreamContainer::noteChanged(VXNote* note, VXNoteChange change)
{
    if (owner_)
        owner_->noteStreamContainerNoteChanged(this, note, change);
}

// With two streams and VXNoteMenuItemsAddConfigure the result is four items: the two streams, a
// separator and the configure item. With no streams it is the configure item alone. The two enable
// options only switch items on or off; they do not decide which items are there.
pf::Ref<pf::Array> VXNoteStreamContainer::contextualActionItemsWithTargetInsertActionOptions(pf::Object* target,
                                                                                           const QString& insertAction,
                                                                                           uint32_t options) const
{
    auto items = pf::MutableArray::create();
    for (const auto& member : *streams_) {
        auto* stream = pf::as<VXNoteStream>(member);
        if (!stream)
            continue;
        auto item = VXContextualActionItem::contextualActionItemWithTitleTargetAction(stream->name(), target, insertAction);
        // The stream items share one action, so the represented object is what tells the target
        // which stream was chosen.
        item->setRepresentedObject(member);
        // Lower-cased so that a shortcut stored as "F" or "f" gives the same key, pressed with
        // Command and Option.
        item->setKeyEquivalent(stream->shortcut().toLower());
        item->setKeyEquivalentModifierMask(VXEventModifierFlagCommand | VXEventModifierFlagOption);
        item->setEnabled(options & VXNoteMenuItemsEnableStreams);
        items->addObject(item);
    }
    if (options & VXNoteMenuItemsAddConfigure) {
        if (items->count() > 0)
            items->addObject(VXContextualActionItem::seperatorItem());
        auto configure = VXContextualActionItem::contextualActionItemWithTitleTargetAction(
            VXLocalizedString("Configure Notes..."), target, QStringLiteral("configureNotes:"));
        configure->setEnabled(options & VXNoteMenuItemsEnableConfigure);
        items->addObject(configure);
    }
    return items;
}

bool VXNoteStreamContainer::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    // Null or an object of another class fails the cast and compares unequal. Owner and undo
    // manager take no part, so containers of different documents can be equal.
    auto* o = dynamic_cast<const VXNoteStreamContainer*>(other);
    return o && VXObjectsOrNilsDeeplyEqual(streams_.get(), o->streams_.get(), ignoreStyleIDs)
           && VXObjectsOrNilsDeeplyEqual(heightLimit_.get(), o->heightLimit_.get(), ignoreStyleIDs)
           && o->markNotesOnScreen_ == markNotesOnScreen_ && o->markNotesOnPrint_ == markNotesOnPrint_;
}

void VXNoteStreamContainer::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeArrayWithTagElementTags(streams_.get(), kContainerStreams, kContainerStream);
    encoder->encodeObjectWithTag(heightLimit_.get(), kContainerHeightLimit);
    encoder->encodeObjectWithTag(markNotesOnScreen_.get(), kContainerMarkOnScreen);
    encoder->encodeObjectWithTag(markNotesOnPrint_.get(), kContainerMarkOnPrint);
}

pf::Ref<pf::Object> VXNoteStreamContainer::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    return initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::as<pf::Array>(decoder->decodeObjectForKey(kContainerStreams)),
        pf::as<VXFloat>(decoder->decodeObjectForKey(kContainerHeightLimit)),
        pf::as<VXBool>(decoder->decodeObjectForKey(kContainerMarkOnScreen)),
        pf::as<VXBool>(decoder->decodeObjectForKey(kContainerMarkOnPrint)), nullptr, nullptr);
}

const VXXMLClass* VXNoteStreamContainer::xmlClass()
{
    // Takes the address of xmlBuilder without calling it; xmlBuilder calls this function in turn,
    // so a call here would never end.
    static const VXXMLClass c{"VXNoteStreamContainer", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXNoteStreamContainer::xmlBuilder()
{
    // The stream builder reads a reference to a pooled stream, so a "stream" element here only
    // points to a stream whose content is in the pool.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kContainerStreams,
                      VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXNoteStream::xmlBuilder(), kContainerStream)},
                     {kContainerHeightLimit, VXXMLBuilderFor<VXFloat>()},
                     {kContainerMarkOnScreen, VXXMLBuilderFor<VXBool>()},
                     {kContainerMarkOnPrint, VXXMLBuilderFor<VXBool>()}});
}

// The archive is sequential: values come back in the order they were written, so these reads must
// not be reordered or left out.
pf::Ref<pf::Object> VXNoteStreamContainer::initWithCoder(VXSequentialArchiveReader& coder)
{
    const int64_t version = VXArchivedClassVersion(coder, "VXNoteStreamContainer", kSequentialArchiveVersion);
    pf::Ref<pf::Array> streams = VXDecodeObjectOfClassOr<pf::Array>(coder, "note streams", pf::Array::create());
    // The decode above checks only the array's own class. Elements are checked here because the
    // loops elsewhere silently skip a member that is not a stream.
    for (const auto& stream : *streams)
        if (!pf::as<VXNoteStream>(stream))
            VXFailArchivedValueOfWrongClass(coder, "note stream", stream.get());
    pf::Ref<VXFloat> heightLimit = VXDecodeObjectOfClass<VXFloat>(coder, "note height limit");
    pf::Ref<VXBool> markOnScreen = VXBool::no();
    pf::Ref<VXBool> markOnPrint = VXBool::no();
    // Version 0 holds no marks: both stay at no, and reading them anyway would take values that
    // belong to whatever follows.
    if (version >= 1) {
        markOnScreen = VXDecodeObjectOfClassOr<VXBool>(coder, "mark notes on screen", markOnScreen);
        markOnPrint = VXDecodeObjectOfClassOr<VXBool>(coder, "mark notes on print", markOnPrint);
    }
    return initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        streams.get(), heightLimit.get(), markOnScreen.get(), markOnPrint.get(), nullptr, nullptr);
}
