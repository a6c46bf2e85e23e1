/*
 * Makes notes through a registered maker, keeps each note's text and stream, and reads and writes
 * both. The XML and the sequential reader both end in initWithTextStreamRuntimeID, which calls
 * that maker, so the concrete class has to be registered before a document is read; until then the
 * result is null. Text changes go through the note's VXString wrapper when it has one, and
 * undoable stream changes are registered with that wrapper's undo manager.
 */
#include "structures/notes/VXNote.h"

#include "foundation/services/VXProcessSlot.h"

#include "structures/notes/VXNoteStream.h"
#include "structures/shared/VXRuntimeIdentifierCounter.h"
#include "structures/shared/VXTextContainerDecoder.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/editing/VXString.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Format.h"
#include "pf/String.h"

#include <atomic>

namespace {

const QString kNoteStreamAttribute = QStringLiteral("stream");
// A note's text: paragraphs and lists, no page ranges or sections; read
// back ending in the end-of-text character.
constexpr int32_t kNoteTextEncodingFlags = 2;
constexpr int32_t kNoteTextDecodingFlags = 42;

VXProcessSlot<VXNote::ConcreteSubclass>& concreteNoteClass()
{
    // constinit gives the slot its value before any dynamic initialiser runs, so another source
    // file can register its class during static initialisation without depending on the order in
    // which files are initialised.
    static constinit VXProcessSlot<VXNote::ConcreteSubclass> maker{"VXNote"};
    return maker;
}

VXRuntimeIdentifierCounter& noteRuntimeIdentifiers()
{
    static VXRuntimeIdentifierCounter counter;
    return counter;
}

} // namespace

void VXNote::setConcreteSubclass(ConcreteSubclass maker)
{
    concreteNoteClass().store(maker);
}

VXNote::ConcreteSubclass VXNote::concreteSubclass()
{
    return concreteNoteClass().load();
}

pf::Ref<VXNote> VXNote::initWithTextStreamRuntimeID(const pf::AttributedString* text, VXNoteStream* stream,
                                                    uint64_t runtimeID)
{
    // The maker is read once, so the pointer that is tested is also the one called, even if
    // another registration comes in between.
    ConcreteSubclass maker = concreteSubclass();
    return maker ? maker(text, stream, runtimeID) : nullptr;
}

uint64_t VXNote::generateRuntimeID()
{
    return noteRuntimeIdentifiers().take();
}

// Null text gives an empty text of the note's own. Passing the runtime ID of an existing note
// makes a replacement that layout still recognises; passing 0 draws the next number from the
// shared counter.
VXNote::VXNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
    : text_(text ? text->mutableCopy() : pf::MutableAttributedString::create()),
      stream_(stream),
      runtimeID_(runtimeID ? runtimeID : generateRuntimeID())
{
}

pf::Ref<VXNoteStream> VXNote::stream() const
{
    std::lock_guard guard(streamLock_);
    return stream_;
}

void VXNote::setStream(VXNoteStream* stream)
{
    // Declared before the guard, so it is destroyed after the guard: the former stream is released
    // once the lock is free, and a destructor run by that release can't meet a held lock.
    pf::Ref<VXNoteStream> old;
    std::lock_guard guard(streamLock_);
    old = std::exchange(stream_, pf::Ref<VXNoteStream>(stream));
}

void VXNote::setTextWithUndo(const pf::AttributedString* text)
{
    if (!text)
        return;
    if (VXString* wrapper = vxStringWrapper()) {
        wrapper->setStringWithUndo(text);
        return;
    }
    text_->setAttributedString(text);
}

void VXNote::setStreamWithUndo(VXNoteStream* stream)
{
    pf::Ref<VXNoteStream> old = this->stream();
    // Compared by identity, so setting the same stream again leaves no empty undo step.
    if (old.get() == stream)
        return;
    VXString* wrapper = vxStringWrapper();
    VXUndoManager* undo = wrapper ? wrapper->undoManager() : nullptr;
    // The undo action holds both the note and its former stream, keeping them alive while it
    // waits. It calls this same method, which registers the opposite change and so provides redo.
    if (VXPlatformUndoManager* target = undo ? undo->willChange() : nullptr)
        target->registerUndoWithTarget(this, [self = pf::Ref<VXNote>(this), old] { self->setStreamWithUndo(old.get()); });
    setStream(stream);
}

void VXNote::skankySetStream(VXNoteStream* stream)
{
    if (stream_.get() != stream)
        stream_ = stream;
}

pf::Ref<pf::AttributedString> VXNote::modelString(const pf::Dictionary* attributes) const
{
    // Other inline objects are removed first, so the single placeholder character stands for this
    // note alone.
    auto runAttributes = dictionaryByRemovingInlineAttributesStrict(attributes)->mutableCopy();
    runAttributes->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXNote*>(this)), kInlineNoteKey);
    return pf::AttributedString::create(QString(QChar(VXNoteCharacter)),
                                        pf::dynamicCast<pf::Dictionary>(runAttributes->copy()));
}

bool VXNote::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXNote*>(other);
    if (!o)
        return false;
    // Each stream is fetched under its own note's lock, one after the other, so the two locks are
    // never held together. A missing stream counts as an empty identification.
    pf::Ref<VXNoteStream> mine = stream();
    pf::Ref<VXNoteStream> theirs = o->stream();
    const QString myStream = mine ? mine->identification() : QString();
    const QString theirStream = theirs ? theirs->identification() : QString();
    return myStream == theirStream && VXAttributedStringsDeeplyEqual(text_.get(), o->text_.get(), ignoreStyleIDs);
}

void VXNote::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(text_.get(), styleSet, false);
}

QString VXNote::description() const
{
    return pf::stringWithFormat("%@ Stream: %@", pf::Object::description(), pf::describe(stream().get()));
}

void VXNote::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    if (pf::Ref<VXNoteStream> s = stream())
        encoder->addAttributeStringValue(kNoteStreamAttribute,
                                         encoder->getPooledObjectReferenceForType(s.get(), VXNoteStream::pooledObjectTag()));
    VXDocumentFormat::shared().encodeText(text_.get(), encoder, kNoteTextEncodingFlags);
}

pf::Ref<pf::Object> VXNote::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    auto* reference = attributes ? attributes->objectForKey(kNoteStreamAttribute) : nullptr;
    auto* stream = reference ? pf::as<VXNoteStream>(decoder->decodePooledObjectForReference(pf::stringValue(reference)))
                             : nullptr;
    // The contents are the text that xmlBuilder's container decoder gathered. The 0 passed below
    // gives the note a fresh runtime ID at each reading.
    pf::Ref<pf::Object> text = decoder->contentsAttributedString();
    return initWithTextStreamRuntimeID(pf::as<pf::AttributedString>(text), stream, 0);
}

const VXXMLClass* VXNote::xmlClass()
{
    static const VXXMLClass c{"VXNote", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXNote::xmlBuilder()
{
    return VXTextContainerDecoder::decoderWithContainerClassFlags(xmlClass(), kNoteTextDecodingFlags);
}

pf::Ref<pf::Object> VXNote::initWithCoder(VXSequentialArchiveReader& coder)
{
    // Version, text and stream are read in the order of the archive, which has no keys to find
    // them by. The version then tells the compatibility step how old the text is.
    const int64_t version = VXArchivedClassVersion(coder, "VXNote", kSequentialArchiveVersion);
    pf::Ref<pf::AttributedString> text =
        VXDecodeObjectOfClassOr<pf::AttributedString>(coder, "note text", pf::AttributedString::create());
    pf::Ref<VXNoteStream> stream = VXDecodeObjectOfClass<VXNoteStream>(coder, "note stream");
    text = VXDocumentFormat::shared().compatibilityProcessTextForTypeVersion(text.get(), VXTextTypeLegacyNote, version);
    return initWithTextStreamRuntimeID(text.get(), stream.get(), 0);
}
