#pragma once
// What a document changes about the streams of its autotitle style: per
// stream identification a dictionary of stream attributes that replace the
// style's, plus "original-identification" for a renamed style stream and
// "is-deleted-stream" for a deleted one (whose identification stays taken).
// The four optional formats are stored in a VXOptional, so that an override
// can also take away a format the style defines.

#include "attributes/values/VXDeepEquality.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

inline const QString VXAutotitleOverrideOriginalIdentification = QStringLiteral("original-identification");
inline const QString VXAutotitleOverrideIsDeletedStream = QStringLiteral("is-deleted-stream");

class VXAutotitleStreamOverrides : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    static pf::Ref<VXAutotitleStreamOverrides> initWithBaseStreams(const pf::Dictionary* baseStreams);
    // Each stream's dictionary copied as a mutable one; an empty dictionary
    // means no overrides.
    static pf::Ref<VXAutotitleStreamOverrides> initWithStreamOverrides(const pf::Dictionary* overrides);

    pf::Dictionary* baseStreams() const { return baseStreams_.get(); }
    void setBaseStreams(const pf::Dictionary* baseStreams);
    void setStreamOverrides(const pf::Dictionary* overrides);
    // The defaults of a stream that neither the style nor an override sets
    // (the optional formats are absent).
    static pf::Ref<pf::Dictionary> defaultStreamAttributes();
    static const QStringList& allOptionalAttributeKeys();

    // The defaults, the base stream's attributes (under the original
    // identification of a renamed stream) and the overrides, in that order;
    // empty for a deleted stream. Raises the internal-inconsistency exception
    // "base streams not set for streams override" without base streams.
    pf::Ref<pf::Dictionary> streamAttributesForStreamIdentification(const QString& identification) const;
    // None removes an ordinary key's override (the base value shows again);
    // an optional format is stored as a VXOptional either way. Nothing for a
    // deleted stream.
    void setStreamAttributeForKeyStreamIdentification(const pf::Ref<pf::Object>& value, const QString& key,
                                                      const QString& identification);
    void changeStreamIdentificationFromTo(const QString& from, const QString& to);
    void deleteStreamWithIdentification(const QString& identification);
    bool streamIdentificationIsTaken(const QString& identification) const;
    QString uniqueStreamIdentificationWithIdentification(const QString& wish) const;
    QString uniqueStreamIdentificationWithPrefix(const QString& prefix) const;
    // Every default attribute as an override of the identification.
    void addStreamWithIdentification(const QString& identification);
    QString addStreamWithSuggestedIdentification(const QString& wish);
    QString addStreamWithIdentificationPrefix(const QString& prefix);
    // A new stream with every resolved attribute of the stream and the name
    // "<name> Copy"; its identification.
    QString duplicateStreamWithIdentification(const QString& identification);

    pf::MutableDictionary* mutableOverrides();
    pf::MutableDictionary* mutableOverridesDictionaryForIdentification(const QString& identification);
    pf::Dictionary* streamOverrides() const { return streamOverrides_.get(); }
    bool hasOverrides() const;
    void clear() { streamOverrides_ = nullptr; }
    // The overrides of every stream that is not deleted, without
    // "original-identification".
    pf::Ref<pf::Dictionary> rawOverrides() const;
    // Merges each dictionary into the existing override of its stream.
    void setRawOverrides(const pf::Dictionary* rawOverrides);

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    // A copy of the overrides without base streams.
    pf::Ref<pf::Object> copy() const override;
    const char* className() const override { return "VXAutotitleStreamOverrides"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    pf::MutableDictionary* overrideForIdentification(const QString& identification) const;
    bool isDeleted(const QString& identification) const;

    pf::Ref<pf::MutableDictionary> streamOverrides_;   // identification → mutable dictionary
    pf::Ref<pf::Dictionary> baseStreams_;
};

// "chapter-2" → "chapter", "chapter2" → "chapter", "12" stays "12".
QString stringByTruncatingTrailingNumberWithHyphen(const QString& s);
