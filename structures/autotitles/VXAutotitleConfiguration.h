#pragma once
// A document's autotitle configuration: the autotitle style it uses and what
// the document changes on top of it (streams added, renamed, duplicated,
// deleted and moved, stream attributes and formats changed, style
// attributes changed). From these it resolves the document's streams, which
// layout, the editors, the outline, cross-references and the exports read.
// Every change posts "VXAutotitleConfigurationChangedNotification".

#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/autotitles/VXAutotitleStreamOverrides.h"
#include "structures/autotitles/VXAutotitleStreamTree.h"

#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/values/VXDeepEquality.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

inline const QString VXAutotitleConfigurationChangedNotification = QStringLiteral("VXAutotitleConfigurationChangedNotification");
inline const QString VXAutotitleConfigurationChangeTypeKey = QStringLiteral("changeType");
inline const QString VXAutotitleConfigurationStreamIDKey = QStringLiteral("streamID");
inline const QString VXAutotitleConfigurationFormatKeyKey = QStringLiteral("formatKey");

// Change types: the streams as a whole, a stream's attributes other than its
// formats, the formats of one stream.
enum : uint32_t {
    VXAutotitleConfigurationStreamsChanged = 0,
    VXAutotitleConfigurationStreamAttributesChanged = 1,
    VXAutotitleConfigurationStreamFormatsChanged = 2,
};

// What a kind of format may contain.
struct VXAutotitleFormatOptions {
    bool pageNumbersAllowed = false;
    bool lineBreaksAllowed = false;
    bool richTextAllowed = false;
    bool paragraphAttributesAllowed = false;
};

// The option bits of the stream menu items.
enum : uint32_t {
    VXAutotitleMenuItemsStructureStreams = 1,
    VXAutotitleMenuItemsCaptionStreams = 2,
    VXAutotitleMenuItemsEnableStructureStreams = 4,
    VXAutotitleMenuItemsEnableCaptionStreams = 8,
};

class VXAttributeReplaceItemArray;
class VXOperationProgressNotifier;
class VXStyleSet;

class VXAutotitleConfiguration : public pf::Object,
                                 public VXXMLCoding,
                                 public VXDeepEquality,
                                 public VXAutotitleConfigurationInterface {
public:
    // Keeps the overrides and the tree, giving them the style's streams and
    // tree as their base; copies the configuration overrides.
    VXAutotitleConfiguration(VXAutotitleStyle* style, pf::Ref<VXAutotitleStreamOverrides> streamOverrides,
                             pf::Ref<VXAutotitleStreamTree> streamTree, const pf::Dictionary* configurationOverrides);
    static pf::Ref<VXAutotitleConfiguration> initWithAutotitleStyle(VXAutotitleStyle* style);
    static pf::Ref<VXAutotitleConfiguration> initWithAutotitleStyleStreamOverridesStreamTreeConfigurationOverrides(
        VXAutotitleStyle* style, pf::Ref<VXAutotitleStreamOverrides> streamOverrides,
        pf::Ref<VXAutotitleStreamTree> streamTree, const pf::Dictionary* configurationOverrides)
    {
        return pf::make<VXAutotitleConfiguration>(style, std::move(streamOverrides), std::move(streamTree),
                                                  configurationOverrides);
    }
    // The same style; copies of the overrides and the tree; no caches, no
    // stored snapshots.
    pf::Ref<pf::Object> copy() const override;

    // ---- the style ----
    VXAutotitleStyle* autotitleStyle() const { return style_.get(); }
    void setAutotitleStyle(VXAutotitleStyle* style);
    pf::Ref<VXAutotitleStyle> newAutotitleStyleWithName(const QString& name) const;
    void applyChangesOnStyle(VXAutotitleStyle* style) const;
    void applyChangesOnStyleAndClear();
    // After the style itself was edited: takes its streams and tree again.
    void bustCache();
    VXAutotitleStreamTree* streamTree() const { return streamTree_.get(); }
    VXAutotitleStreamOverrides* streamOverrides() const { return streamOverrides_.get(); }

    // ---- the tree, by index ----
    uint64_t streamCount() const { return streamTree_->streamCount(); }
    QString streamIdentificationForStreamIndex(uint64_t index) const;
    uint64_t streamIndexForStreamIdentification(const QString& identification) const;
    int64_t streamLevelForStreamIndex(uint64_t index) const;
    bool streamIsStructureForStreamIndex(uint64_t index) const;
    pf::Range subtreeRangeForStreamIndex(uint64_t index) const;
    pf::Ref<pf::Dictionary> streamAttributesForStreamIndex(uint64_t index) const;
    QString firstStructureStreamIdentification() const;
    QString defaultAutoIndentPathRoot() const { return firstStructureStreamIdentification(); }

    // ---- resolved streams ----
    pf::Ref<pf::Array> streams() const;
    pf::Ref<pf::Dictionary> resolvedStreams() const;
    pf::Ref<pf::Dictionary> resolvedStreamPaths() const;
    // The fallback stream (identification "") when the tree has no such stream.
    VXAutotitleStream* streamWithIdentification(const QString& identification) const;
    // The stream at that depth of the stream's path (0 the outermost); none
    // when the path is not that deep.
    VXAutotitleStream* streamWithLevelBeforeStream(int64_t depth, const QString& identification) const;
    VXAutotitleStream* fallbackStream() const;
    bool hasStreamWithIdentification(const QString& identification) const;
    static pf::Ref<VXAutotitleStream> autotitleStreamWithIdentificationLevelIsStructureStreamAttributesParentChild(
        const QString& identification, int64_t level, bool isStructure, const pf::Dictionary* attributes,
        const QString& parent, const QString& child);

    // ---- editing the streams (each posts a change) ----
    pf::Range moveStreamsInRangeToIndexLevel(pf::Range range, uint64_t destination, int64_t level);
    void deleteStreamAtStreamIndex(uint64_t index);
    bool canPromoteStreamAtStreamIndex(uint64_t index) const;
    bool canDemoteStreamAtStreamIndex(uint64_t index) const;
    uint64_t promoteStreamAtStreamIndex(uint64_t index);
    uint64_t demoteStreamAtStreamIndex(uint64_t index);
    uint64_t duplicateStreamAtIndex(uint64_t index);
    // A null suggestion takes the prefix "structure" or "caption".
    uint64_t addStreamBelowStreamIndexSuggestedIdentificationIsStructure(uint64_t index, const QString& suggestion,
                                                                          bool isStructure);
    void setStreamIdentificationForStreamIndex(const QString& identification, uint64_t index);
    bool streamIdentificationIsTaken(const QString& identification) const;
    void setStreamAttributeForKeyInStreamIndex(const pf::Ref<pf::Object>& value, const QString& key, uint64_t index);
    void toggleFormatForKeyInStreamIndex(const QString& key, uint64_t index);

    // ---- format checks ----
    static VXAutotitleFormatOptions formatOptionsForFormatKey(const QString& key);
    // The first format (in the fixed key order) that shows ancestor numbers
    // too deep for the stream's level; a null QString when none does.
    QString firstInvalidFormatKeyForStreamIndex(uint64_t index) const;
    void fixInvalidFormatsForStreamIndex(uint64_t index);
    void clearInvalidFormatsCache() { invalidFormatsCache_ = nullptr; }

    // ---- style attributes ----
    pf::Ref<pf::Object> attributeForKey(const QString& key) const;
    void setAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key);
    bool autoIndent() const;
    bool hasOverrides() const;
    pf::Ref<pf::Dictionary> rawStreamOverrides() const { return streamOverrides_->rawOverrides(); }
    void setRawStreamOverrides(const pf::Dictionary* rawOverrides);

    // ---- snapshots ----
    // A snapshot of every current stream, by identification.
    pf::Ref<pf::Dictionary> formattingReferenceSnapshots() const;
    pf::Dictionary* storedFormattingReferenceSnapshots() const { return storedSnapshots_.get(); }
    // False only when the stored snapshots equal the current ones.
    bool wantsModelStringsAdjustment() const;

    // One item per admitted stream in tree order: structure streams with
    // option 1, caption streams with 2, enabled with 4 and 8.
    pf::Ref<pf::Array> contextualActionItemsForStreamsWithTargetActionSelectedStreamIdentificationOptions(
        pf::Object* target, const QString& action, const QString& selectedStreamIdentification, uint32_t options) const;

    // ---- notifications and caches ----
    void postChangeNotificationWithChangeTypeExtraInfoDictionary(uint32_t changeType, const pf::Dictionary* extraInfo);
    void didChangeExtraInfoDictionary(uint32_t changeType, const pf::Dictionary* extraInfo);
    void clearResolvedStreamsAndPaths() const;
    void clearOverridesAndCaches();

    // The length the stream's main format gives the title.
    std::optional<uint64_t> mainFormatModelStringLengthWithTitle(const QString& streamIdentification,
                                                                 const pf::AttributedString* title) const override;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXAutotitleConfiguration"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // None without "style".
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

    // ---- style replacement ----
    // The formats of the stream overrides, as the document's autotitle
    // configuration (its own area, the style set's styles left out); the
    // progress notifier is not told anything.
    void addCharacterAttributeItemsToArrayParagraphAttributesToArrayStyleSetProgressIndicator(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, VXStyleSet* styleSet,
        VXOperationProgressNotifier* progress) const;
    void replaceCharacterAttributesParagraphAttributesArea(VXAttributeReplaceItemArray* characterItems,
                                                           VXAttributeReplaceItemArray* paragraphItems, int32_t area);

private:
    void takeBaseFromStyle();
    void streamsDidChange();
    pf::Ref<pf::Dictionary> streamInfo(uint64_t index, const QString& formatKey = QString()) const;

    pf::Ref<VXAutotitleStyle> style_;
    pf::Ref<VXAutotitleStreamTree> streamTree_;
    pf::Ref<VXAutotitleStreamOverrides> streamOverrides_;
    mutable pf::Ref<pf::MutableDictionary> invalidFormatsCache_;
    pf::Ref<pf::MutableDictionary> configurationOverrides_;
    mutable pf::Ref<pf::Dictionary> cacheResolvedStreams_;
    mutable pf::Ref<VXAutotitleStream> cacheFallbackStream_;
    mutable pf::Ref<pf::Dictionary> cacheResolvedStreamPaths_;
    mutable pf::Ref<pf::Array> cacheStreams_;
    pf::Ref<pf::Dictionary> storedSnapshots_;
};
