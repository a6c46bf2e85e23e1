#pragma once
// The XML form of every text part of a document: the main text, notes, cells,
// text boxes, header and footer texts, comments, titles, citation and link
// texts. The owner writes the enclosing element; inside it the text is held
// as page ranges ("page-range") of sections ("section") of paragraphs ("p",
// grouped into "list" elements), each paragraph a sequence of spans ("c") of
// equal character attributes whose content is character data mixed with
// elements for the characters that stand for something else: tabs, breaks,
// page numbers, selection markers, document variables, inline objects (each
// in its own XML form), tables, custom inline objects, and the start and end
// markers of comments.
//
// Flags (a text is read with the flags it was written with, plus the reading
// ones): 1 page ranges and sections; 2 paragraphs and lists; 4 no style
// references; 8 (reading) end the text with the end-of-text character; 16
// write every variation, and do not supply the base variation when reading;
// 32 (reading) drop notes; 64 (reading) no inline objects, custom inline
// objects or comment markers.
//
// Hidden tracked insertions and deletions are written expanded into their
// characters and packed again when read.

#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/styles/VXStyleKind.h"
#include "document/format/VXTarsinXMLEncodingMemo.h"
#include "document/format/VXTarsinXMLRunAttributeMemo.h"
#include "foundation/xml/VXXMLCoding.h"
#include "foundation/strings/VXRunAttributeSharing.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/Set.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class VXTarsinXMLOverrideCollection;
class VXTarsinXMLCharacterOverrideCollection;
class VXTarsinXMLUnarchiver;

// The attributes by which a text element says what it holds; the second is
// stored with one "p".
inline const QString VXXMLDoPagesAndSectionsAttribute = QStringLiteral("do-pages-and-sections");
inline const QString VXXMLDoParagraphsAndListsAttribute = QStringLiteral("do-paragrahs-and-lists");

// The reading flags beyond those VXDocumentFormat names.
enum VXTarsinXMLStringReadingFlags : int32_t {
    VXStringCodingDropNotes = 32,
    VXStringCodingNoInlineObjects = 64,
};

// Writes one text; lives for one call of encodeStringWithEncoderFlags.
class VXTarsinXMLStringEncoder {
public:
    // Writes the text's XML form into the encoder's current element.
    static void encodeStringWithEncoderFlags(const pf::AttributedString* string, VXXMLEncoder* encoder, int32_t flags);
    // The same for the text whose runs take the sets `rendering` gives them
    // (none: their own), written from the text as it is where the sets
    // alone differ.
    static void encodeStringWithEncoderFlagsRunRendering(const pf::AttributedString* string, VXXMLEncoder* encoder,
                                                         int32_t flags, const VXDocumentFormat::RunRendering* rendering);

private:
    VXTarsinXMLStringEncoder(const pf::AttributedString* string, VXXMLEncoder* encoder, int32_t flags,
                             const VXDocumentFormat::RunRendering* rendering);

    using Span = VXTarsinXMLSpan;

    // The text, or a copy with its hidden insertions and deletions expanded
    // into their characters (and its runs' rendered sets).
    pf::Ref<pf::AttributedString> withHiddenChangesExpanded(const pf::AttributedString* string);
    // A copy of the text whose runs hold the sets the rendering gives them.
    pf::Ref<pf::AttributedString> withRenderedRuns(const pf::AttributedString* string) const;
    // The sets the writer reads, the rendered ones while rendering_ is set.
    pf::Dictionary* renderedSet(pf::Dictionary* attributes) const { return rendering_ ? (*rendering_)(attributes) : attributes; }
    pf::Dictionary* attributesAt(uint64_t offset) const { return renderedSet(attributedString_->attributesAtIndex(offset, nullptr)); }
    // The set of the characters from `offset` and the longest stretch up to
    // the end of the range over which it stays equal.
    pf::Dictionary* runAttributesFrom(uint64_t offset, pf::Range* run) const;
    void encode();
    uint64_t encodePageRangeStartingAt(uint64_t offset);
    uint64_t encodeSectionStartingAtDidEndPageRange(uint64_t offset, bool* didEndPageRange);
    uint64_t encodeParagraphStartingAt(uint64_t offset, const pf::Dictionary* attributes, pf::Object* listLevel,
                                       bool* didEndPageRange, bool* didEndSection);
    void encodePageAttributes(const pf::Dictionary* attributes);
    void encodeSectionAttributes(const pf::Dictionary* attributes);
    void encodeListAttributes(const pf::Dictionary* attributes);
    void encodeParagraphAttributesListLevel(const pf::Dictionary* attributes, pf::Object* listLevel);
    void recordParagraphAttributesListLevel(VXTarsinXMLStartTag& tag, const pf::Dictionary* attributes,
                                            pf::Object* listLevel);

    // Through the archive's memo: the attribute sets of a run met before in
    // the archive give their span at once.
    const Span& spanWithAttributes(const pf::Dictionary* attributes);
    Span makeSpan(const pf::Dictionary* attributes) const;
    void openSpan(const Span& span);
    void recordSpan(VXTarsinXMLStartTag& tag, const Span& span);
    void writeAnnotationMarkers(const pf::Set* previous, const pf::Set* current);
    // The annotations of a set, and a paragraph set's list level (none
    // outside a list). A long text's runs and paragraphs share a few sets:
    // the sets asked about last (a paragraph's run and its mark's for the
    // annotations) answer again without a lookup. Only the text's own sets
    // are kept, which it holds while it is written.
    pf::Set* annotationsOf(const pf::Dictionary* attributes);
    pf::Object* listLevelOf(const pf::Dictionary* attributes);
    void pushCharacters(uint64_t from, uint64_t to);
    // The first offset in [from, to) of a paragraph break or a special
    // character; `to` when there is none.
    uint64_t nextBreakOrSpecialOffset(uint64_t from, uint64_t to) const;

    // Each writes the element of the special character at the offset and
    // answers the offset after the characters it stands for.
    uint64_t handleSpecialInlineOffset(char16_t c, uint64_t offset);
    uint64_t encodeObjectInline(char16_t c, uint64_t offset);
    uint64_t encodeAutotitleAt(uint64_t offset);
    uint64_t encodeGraphicObjectAt(uint64_t offset);
    uint64_t encodeCustomInlineAt(uint64_t offset);
    uint64_t encodeTableAt(uint64_t offset);
    uint64_t writeMissingObject(char16_t c, uint64_t offset);

    QString pooledReference(const pf::Object* object, const QString& tag);
    // Each adds its attribute, if the set has it, to the tag to be written.
    void writeStyle(VXTarsinXMLStartTag& tag, const pf::Dictionary* attributes, const QString& key, VXStyleKind kind);
    void writeEnumValue(VXTarsinXMLStartTag& tag, const pf::Dictionary* attributes, const QString& key, const QString& name);
    void writeOverrides(VXTarsinXMLStartTag& tag, const VXTarsinXMLOverrideCollection& collection);
    void writeAttributesChange(VXTarsinXMLStartTag& tag, const pf::Dictionary* attributes, const QString& key);

    pf::Ref<pf::AttributedString> attributedString_;   // hidden changes expanded
    uint64_t encodingRangeStart_ = 0;
    uint64_t encodingRangeEnd_ = 0;
    VXXMLEncoder* encoder_;
    int32_t flags_;
    // While set, the writer reads each run's set through it: the text holds
    // no object, whose elements read the text's attributes by key.
    const VXDocumentFormat::RunRendering* rendering_ = nullptr;
    // The archive's, or this text's own when the encoder is not an archive
    // of this format.
    std::unique_ptr<VXTarsinXMLEncodingMemo> ownMemo_;
    VXTarsinXMLEncodingMemo* memo_;
    std::array<const pf::Dictionary*, 2> annotationsSets_{};
    std::array<pf::Set*, 2> annotations_{};
    size_t nextAnnotations_ = 0;
    const pf::Dictionary* listLevelSet_ = nullptr;
    pf::Object* listLevel_ = nullptr;
};

// Reads a text's XML form back into an attributed text, with every break and
// placeholder character rebuilt. A decoder reads one text at a time and may
// be reused: attaching it again starts afresh (the flags an element set on it
// stay). Decoders are not shared between parses running at the same time.
class VXTarsinXMLStringDecoder : public VXXMLObjectBuilding {
public:
    explicit VXTarsinXMLStringDecoder(int32_t flags) : flags_(flags) {}
    static pf::Ref<VXTarsinXMLStringDecoder> decoderWithFlags(int32_t flags)
    {
        return pf::make<VXTarsinXMLStringDecoder>(flags);
    }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The text read (a mutable attributed text).
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    bool parserFoundCharacters(VXXMLParser* parser, const QString& characters) override;
    const char* className() const override { return "VXTarsinXMLStringDecoder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXTarsinXMLStringDecoder>(flags_); }

private:
    enum State {
        Outside = 0,
        InPageRange = 1,
        InFloatingElements = 2,
        InSection = 3,
        InList = 4,
        InParagraph = 5,
        InSpan = 6,
        InTable = 7,
        InCustomInline = 8,
        InObjectInline = 9,
    };
    struct OpenAnnotation {
        pf::Ref<pf::Object> annotation;
        uint64_t offset;
    };

    void reset();
    VXTarsinXMLUnarchiver* readerOf(pf::Object* context);
    pf::Ref<pf::AttributedString> emptyTextEnd() const;
    void supplyDefaultCharacterStyle(pf::MutableDictionary* attributes) const;
    bool startPageRange(VXXMLParser* parser, pf::Dictionary* attributes);
    void startFloatingElements(VXXMLParser* parser, pf::Dictionary* attributes);
    bool startSection(VXXMLParser* parser, pf::Dictionary* attributes);
    bool startList(VXXMLParser* parser, pf::Dictionary* attributes);
    bool startParagraph(VXXMLParser* parser, pf::Dictionary* attributes);
    bool startSpan(VXXMLParser* parser, pf::Dictionary* attributes);
    bool startSpanElement(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes);
    // False, with the reader's error set, when the object would stand too
    // deep inside others.
    bool startInlineBuilder(VXXMLParser* parser, pf::Ref<VXXMLObjectBuilding> builder, pf::Dictionary* attributes,
                            State state);
    void leaveNestedObject();
    void finishPageRange();
    void finishFloatingElements(VXXMLParser* parser);
    void finishSection();
    void finishList();
    void finishParagraph();
    void finishTable(VXXMLParser* parser);
    void finishCustomInline(VXXMLParser* parser);
    void finishObjectInline(VXXMLParser* parser);
    pf::Ref<pf::AttributedString> modelStringOfInline(pf::Object* object) const;
    void applyAnnotationOnRange(pf::Object* annotation, pf::Range range);
    void packHiddenInsertionsDeletions();
    void replaceLastCharacterSince(uint64_t start, char16_t c);
    void appendWithSpanAttributes(const QString& text);
    void appendPendingRun();
    // The text read so far, its last run appended.
    pf::MutableAttributedString* text();
    uint64_t textLength() const;
    void replaceLastCharacter(char16_t c);
    struct EndingChanges {
        bool deleted = false;
        bool inserted = false;
    };
    EndingChanges endingChangesOf(const pf::Dictionary* ending);
    const pf::Dictionary* enclosingAttributes();
    void appendWithEnclosingAttributes(const pf::AttributedString* text);
    void enclosingLevelsChanged() { enclosingAttributes_ = nullptr; }
    const pf::Dictionary* paragraphLevel() const { return paragraphKnown_ ? paragraphKnown_.get() : paragraphAttributes_.get(); }
    const pf::Dictionary* spanLevel() const { return spanKnown_ ? spanKnown_.get() : spanAttributes_.get(); }
    pf::MutableDictionary* mutableSpanAttributes();
    bool knownSpanHidesChanges();
    bool spanNamesStyle();
    bool doesPages() const { return flags_ & VXStringCodingPagesAndSections; }
    bool doesParagraphs() const { return flags_ & VXStringCodingParagraphsAndLists; }
    bool readsStyles() const { return !(flags_ & VXStringCodingNoStyles); }
    bool readsInlineObjects() const { return !(flags_ & VXStringCodingNoInlineObjects); }

    int32_t flags_;
    int32_t state_ = Outside;
    bool atRest_ = false;   // reset since the last text was attached
    bool inList_ = false;
    pf::Ref<pf::MutableAttributedString> string_;
    // The last run's characters and attributes, not yet appended to string_.
    QString pendingText_;
    pf::Ref<pf::Dictionary> pendingAttributes_;
    pf::Ref<pf::Dictionary> endingChecked_;   // the last end character's set looked at
    EndingChanges endingChanges_;
    pf::Ref<pf::MutableDictionary> pageRangeAttributes_;
    uint64_t pageRangeStart_ = 0;
    pf::Ref<pf::MutableDictionary> sectionAttributes_;
    uint64_t sectionStart_ = 0;
    pf::Ref<pf::MutableDictionary> listAttributes_;
    uint64_t listStart_ = 0;
    pf::Ref<pf::MutableDictionary> paragraphAttributes_;
    uint64_t paragraphStart_ = 0;
    char16_t paragraphTerminator_ = u'\r';
    pf::Ref<pf::MutableDictionary> spanAttributes_;
    pf::Ref<pf::Dictionary> frozenSpanAttributes_;   // the last copy of the span attributes appended
    // The archive reader's remembered sets that the paragraph's and the
    // span's attributes are, while they are: the levels are then read from
    // them, with no copy into the mutable sets above and no comparison
    // before each run is appended. None: the mutable set holds the level.
    pf::Ref<pf::Dictionary> paragraphKnown_;
    pf::Ref<pf::Dictionary> spanKnown_;
    pf::Ref<pf::Dictionary> hiddenCheckedSpan_;      // the last known span looked at for hidden changes
    bool hiddenCheckedSpanHides_ = false;
    pf::Ref<pf::Dictionary> styleCheckedSpan_;       // the last known span looked at for a style
    bool styleCheckedSpanNamesStyle_ = false;
    // The attributes of the open paragraph, list, section and page range,
    // merged as they apply to each character (the outer level wins), and the
    // span's attributes with them, as the characters appended last took them.
    // Each character takes all of them when it is appended, rather than
    // each level adding its own to all of its characters when it ends.
    pf::Ref<pf::Dictionary> enclosingAttributes_;     // none: to be merged again
    struct LevelsMerge {
        pf::Ref<pf::Dictionary> levels[4];
        size_t count = 0;
        pf::Ref<pf::Dictionary> merged;
    };
    LevelsMerge levelsMerge_;                         // the last merge of two levels or more
    pf::Ref<pf::Dictionary> appendedAttributes_;
    pf::Ref<pf::Dictionary> appendedFromSpan_;        // the frozen span copy it was made from
    pf::Ref<pf::Dictionary> appendedFromEnclosing_;   // and the enclosing merge
    VXTarsinXMLUnarchiver* reader_ = nullptr;         // the archive reader of the text, while it reads
    uint64_t castParse_ = 0;                           // the parse whose context was cast last
    VXTarsinXMLUnarchiver* castReader_ = nullptr;
    VXTarsinXMLRunAttributeMemo* runMemo_ = nullptr;  // the archive reader's, while it reads
    bool pageAttributesChangedLate_ = false;          // floating elements after characters
    VXRunAttributeSharing runAttributes_;              // over the paragraphs of the text being read
    pf::Ref<pf::Dictionary> firstParagraphLastSet_;   // to share once a second paragraph comes
    uint64_t paragraphsRead_ = 0;
    pf::Ref<VXXMLObjectBuilding> currInlineBuilder_;
    pf::Ref<VXXMLObjectBuilding> floatingElementsBuilder_;
    std::vector<OpenAnnotation> annotations_;
    bool hasHiddenInsertionsDeletions_ = false;
};
