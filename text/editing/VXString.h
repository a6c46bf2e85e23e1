#pragma once
// The editable wrapper of one text part (the main text, a note, a table
// cell, a header or footer, an annotation, a text box). Every change goes
// through it as a few primitive edits, each registering its inverse with the
// undo manager and adding its extent to the damage log. Changes run between
// startModification and endModification; when the outermost bracket ends,
// every client is told once, with the damage folded into one record.
//
// The text keeps two invariants: it ends in one end-of-text character that
// carries the attributes of the last paragraph, and ranging attributes
// (paragraph, list, section, page) are uniform over the unit they govern.
// Offsets and ranges are the caller's to keep inside the text.

#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/containers/VXMutableNonRetainingArray.h"
#include "text/editing/VXTextDemage.h"
#include "text/locations/VXTextLocation.h"
#include "foundation/records/VXTextRecords.h"
#include "text/vocabulary/VXTextView.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <string_view>

class VXDocumentPart;
class VXString;
class VXUndoManager;

// Told about the changes of a text part.
class VXStringClient {
public:
    virtual ~VXStringClient() = default;
    // At the end of each outermost modification that recorded damage.
    virtual void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) = 0;
    // The text was changed directly, without undo or damage (spelling marks).
    virtual void vxStringClientflushChangesWithoutUndo(VXString*) {}
    // After the whole text was replaced.
    virtual void vxStringClientDidChangeUnderlyingString(VXString*) {}
};

// Hands editors the string model of an object.
class VXStringModelProvider {
public:
    virtual ~VXStringModelProvider() = default;
    virtual VXString* provideStringModelForObject(pf::Object* object) = 0;
    virtual uint64_t stringModelGeneration() const = 0;
};

// The cache that one editing pass over a table's cells shares, so that the
// table's row group is copied once per pass.
struct VXTextLocationAccessCache {
    const pf::AttributedString* string = nullptr;   // not owned
    uint64_t tableOffset = 0;
    const pf::Object* rowGroup = nullptr;            // not owned
};
void VXTextLocationAccessCacheInit(VXTextLocationAccessCache* cache);

class VXString : public pf::Object, public VXStringClient, public VXStringModelProvider {
public:
    VXString(pf::Ref<pf::MutableAttributedString> text, VXUndoManager* undoManager, bool hasPageAndSection,
             bool insideTable);
    ~VXString() override;

    // ---- creation ----
    // Wraps the text itself.
    static pf::Ref<VXString> initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
        pf::MutableAttributedString* text, VXUndoManager* undoManager, bool hasPageAndSection, bool insideTable);
    // Wraps a copy of the text.
    static pf::Ref<VXString> initWithTextStringUndoManagerHasPageAndSectionInsideTable(
        const pf::AttributedString* text, VXUndoManager* undoManager, bool hasPageAndSection, bool insideTable);
    // An empty text without end-of-text character; the creator installs the
    // content with setString.
    static pf::Ref<VXString> initWithInsideTable(bool insideTable);
    // Wraps the text, appending U+0003 when it lacks one (taken off again
    // when the text is detached).
    static pf::Ref<VXString> initByWrappingMutableAttributedStringInsideTable(pf::MutableAttributedString* text,
                                                                               bool insideTable);
    static pf::Ref<VXString> initByAttachingMutableAttributedStringInsideTable(pf::MutableAttributedString* text,
                                                                                bool insideTable);
    // These bypass undo, damage and notification.
    void attachMutableAttributedString(pf::MutableAttributedString* text);
    pf::Ref<pf::MutableAttributedString> detachMutableAttributedString();
    void setString(const pf::AttributedString* text);
    void clearString();
    void setStringWithUndo(const pf::AttributedString* text) { _setStringMakeUndoable(text, true); }
    void setStringWithoutUndo(const pf::AttributedString* text) { _setStringMakeUndoable(text, false); }
    // The wrapped text itself: changing it directly bypasses undo, damage and
    // notification.
    pf::MutableAttributedString* attributedString() const { return text_.get(); }
    pf::MutableAttributedString* skankyGetMutableAttributedString() const { return text_.get(); }

    // ---- brackets, clients, state ----
    void startModification();
    void endModification();
    int64_t modificationNestingLevel() const { return modificationNestingLevel_; }
    // Clients are not owned; one registered twice is told twice.
    void registerClient(VXStringClient* client);
    void unregisterClient(VXStringClient* client);
    void flushChangesWithoutUndo();
    void setCookieForKey(const pf::Ref<pf::Object>& cookie, const QString& key);
    pf::Object* cookieForKey(const QString& key) const;
    bool noAtomicReplace() const { return noAtomicReplace_; }
    void setNoAtomicReplace(bool on) { noAtomicReplace_ = on; }
    VXUndoManager* undoManager() const { return undoManager_; }
    void setUndoManager(VXUndoManager* undoManager) { undoManager_ = undoManager; }
    bool hasPageAndSection() const { return hasPageAndSection_; }
    bool insideTable() const { return insideTable_; }
    // The damage of the current (or last) outermost modification, folded.
    VXTextModelDemage currentDamage() const;
    bool statisticsCacheValid() const { return cache_statisticsValid_; }
    void invalidateStatisticsCache() { cache_statisticsValid_ = false; }
    // The counters of the last whole-text count and the options it was made
    // with; the counting layer owns their form. Every primitive edit makes
    // them invalid.
    pf::Object* statisticsCache() const { return cache_statistics_.get(); }
    uint64_t statisticsCacheOptions() const { return cache_statisticsOptions_; }
    void setStatisticsCacheOptions(pf::Ref<pf::Object> counters, uint64_t options)
    {
        cache_statistics_ = std::move(counters);
        cache_statisticsOptions_ = options;
        cache_statisticsValid_ = true;
    }

    // ---- damage without a change of text ----
    void demageRenderingAtRange(pf::Range range);
    void applyRawDamageDelta(pf::Range range, int64_t delta);
    // A note whose placeholder is in this text changed its own text.
    void noteChanged(pf::Object* note);
    // The text of a note set at the end of its range changed: the damage
    // is at the first of `rangeEnds` after its reference, or at the text's
    // end when none follows (its reference's line is as it was).
    void noteSetAtTheEndOfItsRangeChanged(pf::Object* note, std::u16string_view rangeEnds);

    // ---- copy and replace of a range ----
    pf::Ref<pf::MutableAttributedString> copyEffectedRangeForRange(pf::Range range) const;
    void applyEffectedRangeForRangeForceEOTDemage(const pf::AttributedString* copy, pf::Range range, bool forceEOTDemage);

    // ---- queries ----
    uint64_t length() const { return text_->length(); }
    // The whole plain text (a copy).
    QString getString() const { return text_->string(); }
    char16_t getCharacterAtIndex(uint64_t index) const { return VXTextView(*text_).at(index); }
    pf::Dictionary* attributesAtIndex(uint64_t index) const { return text_->attributesAtIndex(index, nullptr); }
    // With the range of the run that holds the same attributes.
    pf::Dictionary* attributesAtIndex(uint64_t index, pf::Range* run) const { return text_->attributesAtIndex(index, run); }
    QString substringWithRange(pf::Range range) const { return VXTextView(*text_).substring(range.location, range.length); }
    pf::Ref<pf::AttributedString> attributedSubstringFromRange(pf::Range range) const
    {
        return text_->attributedSubstringFromRange(range);
    }
    pf::Range getWordRangeAtOffset(uint64_t offset) const;
    pf::Range getParagraphRangeAtOffset(uint64_t offset) const;
    pf::Range extendRangeToParagraphBounderies(pf::Range range) const;
    pf::Range extendRangeToPageStyleRangeBounderies(pf::Range range) const;
    pf::Range extendRangeToSectionBounderies(pf::Range range) const;
    pf::Range getTableRangeAtOffset(uint64_t offset) const;
    pf::Range getAutotitleRangeAtOffset(uint64_t offset) const;
    pf::Range getQuantizedRangeForOffsetForward(uint64_t offset, bool forward) const;
    pf::Range quantizeCharacterOffsetToRange(uint64_t offset) const;
    VXCharacterEdge quantizeCharacterEdgeDontTrailParagraphEnd(VXCharacterEdge edge, bool dontTrailParagraphEnd) const;

    // ---- the primitive edits (the undo manager calls them by name) ----
    void _insertAttributedCharactersInLocationDoDemageExtendOverParagraph(const pf::AttributedString* characters,
                                                                         uint64_t location, bool doDemage,
                                                                         bool extendOverParagraph);
    void _removeCharactersInRangeDoDemageExtendOverParagraph(pf::Range range, bool doDemage, bool extendOverParagraph);
    // Replaces the end-of-text character; anything but one end-of-text
    // character is refused (logged), so the text keeps its end.
    void _replaceEOTStringDoDemage(const pf::AttributedString* eot, bool doDemage);
    void _setStringMakeUndoable(const pf::AttributedString* text, bool makeUndoable);
    void _demageRange(pf::Range range);
    // The null object stands for no value.
    void _applyPageAttributeValueRange(const QString& key, const pf::Ref<pf::Object>& value, pf::Range range);
    void _applySectionAttributeValueRange(const QString& key, const pf::Ref<pf::Object>& value, pf::Range range);

    // ---- repairs ----
    // Gives the end-of-text character the attributes of the last paragraph.
    void _synchronizeEOTForceDemage(bool dropSectionTag, bool forceDemage);
    // Makes the paragraph, section and page-style range that continue across
    // the offset uniform again.
    void _patchRangingAttributesStartingFromRemoveTrailingFloaters(uint64_t offset, bool removeTrailingFloaters);
    // Sets (or with none removes) one attribute over the range, without
    // entering nested objects or tracking the change.
    void _applyAttributeShallowValueRange(const QString& key, const pf::Ref<pf::Object>& value, pf::Range range);

    // ---- the enclosing text part of a location ----
    // The wrapper of the cell text a location lies in (made editable as part
    // of this text: its row group is replaced by a copy, undoably), or this
    // wrapper for any other location.
    pf::Ref<VXString> editableVXStringEnclosingTextLocationAccessCache(VXTextLocation location,
                                                                       VXTextLocationAccessCache* cache);
    // The same from the wrapper of the part: a note's own wrapper for a note
    // part, this wrapper for the main text (and, logged, for any other part).
    pf::Ref<VXString> editableVXStringEnclosingDocumentPartTextLocationAccessCache(const VXDocumentPart* part,
                                                                                   VXTextLocation location,
                                                                                   VXTextLocationAccessCache* cache);
    // A temporary wrapper over a copy of the cell's shown text that writes
    // itself back into the table when it changes; this wrapper outside cells.
    pf::Ref<VXString> oneOffAutoUpdatingVXStringEnclosingTextLocation(VXTextLocation location);

    // ---- client side (a one-off cell wrapper writes itself back) ----
    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;
    void vxStringClientflushChangesWithoutUndo(VXString* string) override;

    // ---- string model provider ----
    VXString* provideStringModelForObject(pf::Object*) override { return this; }
    uint64_t stringModelGeneration() const override { return 0; }

    const char* className() const override { return "VXString"; }

private:
    // The undo manager to register an inverse on, or none.
    class VXPlatformUndoManager* undoTarget() const;
    void addInsertionDemage(const pf::AttributedString* characters, uint64_t location);
    void addRemovalDemage(pf::Range range, bool extendOverParagraph);
    void applyAttributePrimitive(const QString& key, const pf::Ref<pf::Object>& value, pf::Range range, bool page);
    void setRowGroupShallow(const pf::Ref<pf::Object>& rowGroup, uint64_t tableOffset);
    bool endOfTextAlreadyFollows() const;
    // The offset of the note's reference in this text, or pf::NotFound.
    uint64_t noteReferenceOffset(pf::Object* note);

    pf::Ref<pf::MutableAttributedString> text_;
    bool hasPageAndSection_;
    bool insideTable_;
    bool shouldRemoveEOTWhenDetaching_ = false;
    pf::Ref<VXTextDemage> demage_;
    VXUndoManager* undoManager_;   // not owned
    int64_t modificationNestingLevel_ = 0;
    bool cache_statisticsValid_ = false;
    uint64_t cache_statisticsOptions_ = 0;
    pf::Ref<pf::Object> cache_statistics_;
    pf::Ref<VXMutableNonRetainingArray<VXStringClient>> nonRetainedClients_;
    pf::Ref<pf::MutableDictionary> cookies_;
    bool noAtomicReplace_ = false;
    // Where the note last changed had its reference, checked against the
    // text before use (the address is compared, never followed).
    const pf::Object* lastChangedNote_ = nullptr;
    uint64_t lastChangedNoteReference_ = 0;
};

// The key of the location cookie of a one-off cell wrapper.
inline const QString VXOneOffCellWrapperCookieKey = QStringLiteral("oneOffAutoUpdatingVXStringEnclosingTextLocation");
