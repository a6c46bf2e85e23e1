#pragma once
// A note stream: a named, independently numbered series of notes (footnotes,
// endnotes, or any series the user defines). How its notes look and where
// they go comes from the note style it names under "noteStyle"; the stream
// may override each of the style's settings for itself. Streams are pooled
// in the document archive: written once, referred to by the container and by
// every note.
//
// The resolved position, splitting permission, indexing type and
// may-separate flag are cached against a change count that every change of
// the stream advances (a change of the style object itself does not).

#include "structures/notes/VXNoteStreamContainerOwner.h"
#include "attributes/values/VXDeepEquality.h"
#include "foundation/xml/VXXMLCoding.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"

#include "attributes/colors/VXColor.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <string_view>
#include <cstdint>

class VXNoteStyle;
class VXAttributeReplaceItemArray;
class VXNote;
class VXNoteStream;
class VXNoteStreamContainer;
class VXNoteSymbolFormatAndSuffix;
class VXParagraphDirection;
class VXStyleSet;
class VXTextLanguage;
class VXUndoManager;
class VXXMLDecoder;
class VXXMLObjectBuilding;

// What ties a stream read from pasted or imported text to a stream of the
// receiving document.
class VXNoteStreamContext {
public:
    virtual ~VXNoteStreamContext() = default;
    virtual pf::Ref<VXNoteStream> matchAndRegisterNoteStreamForceMatch(VXNoteStream* stream, bool forceMatch) = 0;
};

// Sets the note-stream context for the time of one reading on this thread
// and puts back what was there when it ends.
class VXNoteStreamContextScope {
public:
    explicit VXNoteStreamContextScope(VXNoteStreamContext* context);
    ~VXNoteStreamContextScope();
    VXNoteStreamContextScope(const VXNoteStreamContextScope&) = delete;
    VXNoteStreamContextScope& operator=(const VXNoteStreamContextScope&) = delete;

private:
    VXNoteStreamContext* previous_;
};

class VXNoteStream : public pf::Object, public VXXMLPooledObjectCoding, public VXDeepEquality {
public:
    // The class version of streams in the older sequential archives.
    static constexpr int32_t kSequentialArchiveVersion = 1;

    // Copies the strings and the attributes.
    VXNoteStream(const QString& name, const QString& identification, const pf::Dictionary* attributes,
                 const QString& shortcut, int64_t startingIndex);
    static pf::Ref<VXNoteStream> initWithNameIdentificationAttributesShortcutStartingIndex(
        const QString& name, const QString& identification, const pf::Dictionary* attributes, const QString& shortcut,
        int64_t startingIndex)
    {
        return pf::make<VXNoteStream>(name, identification, attributes, shortcut, startingIndex);
    }
    // A new stream of the style: a fresh identification, no overrides, no
    // shortcut, numbered from 1.
    static pf::Ref<VXNoteStream> initWithNameNoteStyle(const QString& name, VXNoteStyle* noteStyle);
    static pf::Ref<VXNoteStream> initWithNoteStyle(VXNoteStyle* noteStyle);
    static pf::Ref<VXNoteStream> initWithNameStyleSet(const QString& name, const VXStyleSet* styleSet);
    // A copy: same name, identification, attributes, shortcut and start.
    static pf::Ref<VXNoteStream> initWithNoteStream(const VXNoteStream* stream);
    // "NS-" and a fresh lower-case UUID.
    static QString uniqueIdentification();
    // The context of the current thread's reading, or none.
    static VXNoteStreamContext* noteStreamContext();
    static void setNoteStreamContext(VXNoteStreamContext* context);

    const QString& name() const { return name_; }
    const QString& identification() const { return identification_; }
    pf::MutableDictionary* attributes() const { return attributes_.get(); }
    const QString& shortcut() const { return shortcut_; }
    int64_t startingIndex() const { return startingIndex_; }
    bool useDifferentSymbolTypeForNote() const { return useDifferentSymbolTypeForNote_; }
    VXNoteStreamContainer* container() const { return container_; }
    void setContainer(VXNoteStreamContainer* container) { container_ = container; }
    // The stream's index in its container, or pf::NotFound.
    uint64_t streamIndex() const;
    VXUndoManager* undoManager() const;
    void noteChanged(VXNote* note, VXNoteChange change);
    // The stream sets its notes where their section, page range or the
    // document ends, rather than beside their references.
    bool setsNotesAtAnEnd() const;
    // The characters that end the range whose notes are set together
    // (the first of them after a reference; none for the document, whose
    // notes follow its text): a section's or a page range's breaks.
    std::u16string_view breaksEndingTheRangeOfItsNotes() const;

    // ---- changes (each advances the change count) ----
    void setName(const QString& name);
    void setShortcut(const QString& shortcut);
    void setAttributes(const pf::Dictionary* attributes);
    void setStartingIndex(int64_t startingIndex);
    // A new style drops every override; a position or indexing type keeps
    // the may-separate setting consistent with it.
    void setAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key);
    // Undoable through the container's undo manager; tells the container.
    void setNoteStreamNameShortcutAttributesStartingIndex(const QString& name, const QString& shortcut,
                                                          const pf::Dictionary* attributes, int64_t startingIndex);
    // Undoable; does not tell the container.
    void _setAttributes(const pf::Dictionary* attributes);
    void setUseDifferentSymbolTypeForNote(bool flag);
    void setNoteSymbolFormatAndSuffix(const VXNoteSymbolFormatAndSuffix* formatAndSuffix);

    // ---- resolved settings: the override, else the style's ----
    pf::Ref<pf::Object> resolvedAttributeForKey(const QString& key) const;
    VXNoteStyle* noteStyle() const;
    pf::Ref<VXNoteSymbolAttributes> referenceSymbolAttributes() const;
    pf::Ref<VXNoteSymbolAttributes> noteSymbolAttributes() const;
    int32_t noteSymbolSuffix() const;
    pf::Ref<pf::Dictionary> noteTextAttributes() const;
    int32_t notePosition() const;
    int32_t noteSplittingPermission() const;
    int32_t indexingType() const;
    bool maySeparate() const;
    double spaceAboveSeperator() const;
    double spaceBelowSeperator() const;
    int32_t seperatorPlacment() const;
    int32_t seperatorLineType() const;
    pf::Ref<VXColor> seperatorColor() const;
    double seperatorLineWidth() const;
    double seperatorCoverage() const;
    double dividerHeight() const { return spaceAboveSeperator() + spaceBelowSeperator(); }
    pf::Ref<VXNoteSymbolFormatAndSuffix> noteSymbolFormatAndSuffix() const;
    bool enableSettingMaySeparate() const;
    bool enableSettingMaySplit() const;
    bool enableSettingStartAtIndex() const;

    // ---- symbols and new notes ----
    pf::Ref<pf::Dictionary> referenceSymbolAttributesWithSurroundingAttributes(const pf::Dictionary* surrounding) const;
    // Note index i is numbered i + startingIndex.
    pf::Ref<pf::AttributedString> generateReferenceSymbolStringWithIndexBaseAttributes(uint64_t index,
                                                                                      const pf::Dictionary* baseAttributes) const;
    pf::Ref<pf::AttributedString> generateNoteSymbolStringWithIndexFormat(uint64_t index, bool format) const;
    // The text of a new note: the string and U+0003 in the stream's note
    // text attributes, the set's default styles and the direction.
    pf::Ref<pf::AttributedString> initialNoteStringWithStringDirectionStyleSetLanguage(const QString& string,
                                                                                      VXParagraphDirection* direction,
                                                                                      const VXStyleSet* styleSet,
                                                                                      VXTextLanguage* language) const;

    // ---- the separator layout made last ----
    pf::Object* cacheDividerObject() const { return cacheDividerObject_.get(); }
    double cacheDividerFrameWidth() const { return cacheDividerFrameWidth_; }
    void setCacheDividerObjectFrameWidth(pf::Ref<pf::Object> divider, double frameWidth)
    {
        cacheDividerObject_ = std::move(divider);
        cacheDividerFrameWidth_ = frameWidth;
    }
    uint64_t changeCount() const { return changeCount_; }

    bool isEqualToNoteStream(const VXNoteStream* other) const;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXNoteStream"; }
    QString description() const override;

    // ---- archive ----
    static const QString& pooledObjectTag();      // "note-stream"
    static const QString& pooledObjectPrefix();   // "nsm"
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // Reads a reference to the pooled stream.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Reads the pooled element; one per thread, kept.
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();
    // Older binary documents: name, identification, attributes (older keys
    // converted), shortcut and starting index. Nothing writes this form.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

    // ---- style replacement ----
    // The combinations of the stream's note settings, as a note stream of
    // the document (its own area, the style set's styles left out); the
    // replacement sets the changed settings, never an empty dictionary.
    void addCharacterAttributeItemsToArrayParagraphAttributesToArrayStyleSet(VXAttributeReplaceItemArray* characterItems,
                                                                           VXAttributeReplaceItemArray* paragraphItems,
                                                                           VXStyleSet* styleSet) const;
    void replaceCharacterAttributesParagraphAttributes(VXAttributeReplaceItemArray* characterItems,
                                                       VXAttributeReplaceItemArray* paragraphItems);

private:
    void _streamChanged();
    void keepMaySeparateConsistent();
    int32_t resolvedValueForKey(const QString& key) const;

    VXNoteStreamContainer* container_ = nullptr;   // not owned
    QString name_;
    QString identification_;
    pf::Ref<pf::MutableDictionary> attributes_;
    QString shortcut_;
    int64_t startingIndex_;
    mutable int32_t noteIndexingTypeCache_ = 0;
    mutable uint64_t noteIndexingTypeChangeCount_ = 0;
    mutable int32_t notePositionValueCache_ = 0;
    mutable uint64_t notePositionValueChangeCount_ = 0;
    mutable int32_t noteSplittingPermissionCache_ = 0;
    mutable uint64_t noteSplittingPermissionChangeCount_ = 0;
    mutable bool maySeparateCache_ = false;
    mutable uint64_t maySeparateChangeCount_ = 0;
    pf::Ref<pf::Object> cacheDividerObject_;
    double cacheDividerFrameWidth_ = 0;
    uint64_t changeCount_ = 1;
    bool useDifferentSymbolTypeForNote_ = false;
};
