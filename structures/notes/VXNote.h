#pragma once
// A note (footnote, endnote, or a note of any other stream): it stands in a
// text as one U+F600 whose "inlineNotekey" holds it, owns its own text (a
// model text ending in U+0003) and names its stream. It holds no number:
// layout numbers the notes of a stream in text order.
//
// A note carries a runtime identifier, never stored, by which layout and the
// editors refer to it, so a note may be replaced by a changed copy that
// keeps it. VXNote is abstract: each program registers the concrete class
// that adds what it needs (editing through a VXString, layout caches), and
// every note is made through it.

#include "attributes/values/VXDeepEquality.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "attributes/values/VXRelatedStyles.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/MutableAttributedString.h"

#include <mutex>

#include "structures/notes/VXNoteStream.h"

class VXAttributeReplaceItemArray;
class VXChangeAuthor;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXNote : public pf::Object,
               public VXXMLCoding,
               public VXDeepEquality,
               public VXRelatedStylesCollecting,
               public VXNoteInterface {
public:
    // Makes a note of the registered class; the arguments are the
    // designated initialiser's.
    using ConcreteSubclass = pf::Ref<VXNote> (*)(const pf::AttributedString* text, VXNoteStream* stream,
                                                 uint64_t runtimeID);
    // The class version of notes in the older sequential archives.
    static constexpr int32_t kSequentialArchiveVersion = 1;

    // A later registration replaces the earlier one.
    static void setConcreteSubclass(ConcreteSubclass maker);
    static ConcreteSubclass concreteSubclass();
    // A note of the registered class (none while none is registered),
    // holding a mutable copy of the text; a runtime ID of 0 takes a new one.
    static pf::Ref<VXNote> initWithTextStreamRuntimeID(const pf::AttributedString* text, VXNoteStream* stream,
                                                       uint64_t runtimeID);
    // 1, 2, 3 …, shared by every note class; never 0.
    static uint64_t generateRuntimeID();

    // The note's own text object, not a copy.
    pf::MutableAttributedString* text() const { return text_.get(); }
    pf::MutableAttributedString* skankyGetMutableAttributedString() const override { return text_.get(); }
    pf::Ref<VXNoteStream> stream() const;
    void setStream(VXNoteStream* stream);
    // Without the property's lock; nothing when it is already that stream.
    void skankySetStream(VXNoteStream* stream);
    // Undoable through the note's wrapper (its undo manager is its stream's);
    // a note without a wrapper changes without undo. The editing engine's
    // note class may do more.
    virtual void setTextWithUndo(const pf::AttributedString* text);
    virtual void setStreamWithUndo(VXNoteStream* stream);
    uint64_t runtimeID() const override { return runtimeID_; }
    // Drops what the note's class keeps derived from its text (laid-out
    // lines); a note that keeps nothing has nothing to drop.
    virtual void flushCaches() {}
    // Characters that the note's rendered text puts in front of its own
    // text (its symbol and the symbol's suffix); none where notes are not
    // laid out.
    virtual uint64_t prefixCharacterCount() const { return 0; }

    // One U+F600 carrying the attributes without inline objects, and the note.
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const;

    // Equal stream identifications and deeply equal texts; runtime IDs are
    // not compared.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    // A new note whose text has the style replacements of the arrays
    // applied; none when nothing changed. The receiver never changes.
    pf::Ref<VXNote> noteByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
        VXChangeAuthor* author, double timeStamp) const;

    const char* className() const override { return "VXNote"; }
    QString description() const override;

    // The attribute "stream" (the stream's pooled reference), then the text.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Older binary documents: the text, brought up to today's model, and the
    // stream. Nothing writes this form.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

protected:
    VXNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID);

private:
    pf::Ref<pf::MutableAttributedString> text_;
    mutable std::mutex streamLock_;
    pf::Ref<VXNoteStream> stream_;
    uint64_t runtimeID_;
};
