#pragma once
// How the text follows a change of its autotitle configuration. The text
// carries the results of a stream's formatting (its paragraph attributes,
// its title's character attributes, the break before each autotitle, the
// run lengths), not the formatting itself:
//
// - a formatting snapshot records what a stream's formatting was; the
//   configuration writes one per stream with the document, so that a
//   document opened after its style changed knows what its text was
//   formatted with;
// - a change description tells, for one stream used in the text, whether
//   its autotitles stay, move to a (possibly other) stream, or go, with the
//   old formatting to replace.

#include "structures/autotitles/VXAutotitleStream.h"

#include "attributes/styles/VXStyleContext.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

class VXAutotitleConfiguration;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXAutotitleStreamFormattingReferenceSnapshot : public pf::Object, public VXXMLCoding {
public:
    explicit VXAutotitleStreamFormattingReferenceSnapshot(pf::Ref<pf::Dictionary> snapshotData)
        : snapshotData_(std::move(snapshotData))
    {
    }
    static pf::Ref<VXAutotitleStreamFormattingReferenceSnapshot> initWithAutotitleStream(const VXAutotitleStream* stream);
    static pf::Ref<VXAutotitleStreamFormattingReferenceSnapshot> initWithSnapshotData(const pf::Dictionary* data);

    pf::Dictionary* snapshotData() const { return snapshotData_.get(); }
    // The old attributes with live styles: the style of the stored
    // identification, or the set's default style when it is gone. They need
    // the style environment; none when the snapshot holds nothing for them.
    pf::Ref<pf::Dictionary> paragraphAttributes() const;
    pf::Ref<pf::Dictionary> mentionParagraphAttributes() const;
    pf::Ref<pf::Dictionary> titleCharacterAttributes() const;
    char16_t effectivePrefixCharacter() const;
    uint32_t mainFormatModelLength() const;
    uint32_t referenceFormatModelLength() const;

    // Not owned; set only while a snapshot is read into a change.
    VXStyleEnvironment* styleEnvironment() const { return styleEnvironment_; }
    void setStyleEnvironment(VXStyleEnvironment* environment) { styleEnvironment_ = environment; }

    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override { return pf::hashOf(snapshotData_.get()); }
    const char* className() const override { return "VXAutotitleStreamFormattingReferenceSnapshot"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    pf::Ref<pf::Dictionary> rebuiltAttributes(const QString& identificationKey, VXStyleKind kind, const QString& styleKey,
                                              const QString& attributesKey) const;
    uint32_t numberForKey(const QString& key) const;

    pf::Ref<pf::Dictionary> snapshotData_;
    VXStyleEnvironment* styleEnvironment_ = nullptr;
};

class VXAutotitleStreamChangeDescription : public pf::Object {
public:
    enum Type : int32_t { Skip = 0, Change = 1, Delete = 2 };

    struct Values {
        int32_t type = Skip;
        QString originalStreamIdentification;
        pf::Ref<pf::Dictionary> originalParagraphAttributes;
        pf::Ref<pf::Dictionary> originalMentionParagraphAttributes;
        pf::Ref<pf::Dictionary> originalTitleCharacterAttributes;
        char16_t originalEffectivePrefixCharacter = 0;
        pf::Ref<VXAutotitleStream> destinationStream;   // none for a deletion
    };

    explicit VXAutotitleStreamChangeDescription(Values values) : values_(std::move(values)) {}
    static pf::Ref<VXAutotitleStreamChangeDescription> initWithValues(Values values)
    {
        return pf::make<VXAutotitleStreamChangeDescription>(std::move(values));
    }
    // The original formatting from a resolved stream.
    static pf::Ref<VXAutotitleStreamChangeDescription> initWithTypeOriginalStreamDestinationStream(
        int32_t type, const VXAutotitleStream* originalStream, VXAutotitleStream* destinationStream);
    // A change whose original formatting comes from a stored snapshot.
    static pf::Ref<VXAutotitleStreamChangeDescription> initWithStreamFormattingReferenceSnapshotOriginalStreamIdentificationDestinationStream(
        const VXAutotitleStreamFormattingReferenceSnapshot* snapshot, const QString& originalStreamIdentification,
        VXAutotitleStream* destinationStream);

    // For each stream used in the text: a change into the same stream, into
    // the stream the user reassigned it to, or a deletion when it has
    // nowhere to go.
    static pf::Ref<pf::Dictionary> changesDictionaryWithOldConfigurationNewConfigurationUsedAutotitleStreamsDeletedStreamReassignmentDictionary(
        VXAutotitleConfiguration* oldConfiguration, VXAutotitleConfiguration* newConfiguration,
        const pf::Array* usedAutotitleStreams, const pf::Dictionary* reassignments);
    // After opening a document: one change per stored snapshot from what the
    // text was formatted with to the stream as it is now; none without
    // stored snapshots.
    static pf::Ref<pf::Dictionary> changesDictionaryWithFreshlyLoadedConfigurationStyleEnvironment(
        VXAutotitleConfiguration* configuration, VXStyleEnvironment* environment);

    // The same change into the stream of the same identification in another
    // reading of the destination configuration; a deletion stays as it is.
    pf::Ref<VXAutotitleStreamChangeDescription> changeIntoStreamOfConfiguration(
        const VXAutotitleConfiguration* configuration) const;

    int32_t type() const { return values_.type; }
    const QString& originalStreamIdentification() const { return values_.originalStreamIdentification; }
    pf::Dictionary* originalParagraphAttributes() const { return values_.originalParagraphAttributes.get(); }
    pf::Dictionary* originalMentionParagraphAttributes() const { return values_.originalMentionParagraphAttributes.get(); }
    pf::Dictionary* originalTitleCharacterAttributes() const { return values_.originalTitleCharacterAttributes.get(); }
    char16_t originalEffectivePrefixCharacter() const { return values_.originalEffectivePrefixCharacter; }
    VXAutotitleStream* destinationStream() const { return values_.destinationStream.get(); }
    // The destination's identification, or the original one when the
    // destination has none (the fallback stream), so the autotitles keep it.
    QString destinationStreamIdentification() const;

    const char* className() const override { return "VXAutotitleStreamChangeDescription"; }
    QString description() const override;

private:
    Values values_;
};
