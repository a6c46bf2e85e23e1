#pragma once
// An autotitle: a numbered title living in the text (a heading, the caption
// of a figure or table). It stands as a run of U+F6FD placeholders, all
// carrying the same autotitle under "inlineAutonumberingItemKey"; the run is
// as long as the autotitle's model string length, the predicted length of
// its rendered main format (at least four), so that offsets in the model
// stay close to those of the laid-out text. It holds its stream and the
// title as typed, never its number, which layout computes.
//
// Autotitles are immutable: a change makes a new autotitle, which keeps the
// runtime identification of the one it replaces.

#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "attributes/values/VXDeepEquality.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "attributes/values/VXRelatedStyles.h"
#include "foundation/xml/VXXMLCoding.h"

#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXMetadataComment.h"
#include "foundation/records/VXSmallRecords.h"
#include "attributes/values/VXTagSet.h"

#include "pf/AttributedString.h"
#include "pf/Set.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

// The archiver's context answers these when it writes for older readers too:
// the older model's level and index of a stream.
class VXAttributeReplaceItemArray;
class VXChangeAuthor;
class VXAutotitleXMLEncoderLegacySupport {
public:
    virtual ~VXAutotitleXMLEncoderLegacySupport() = default;
    virtual VXAutotitleFlowSpecs mappedAutotitleFlowSpecForAutotitleStreamIdentification(const QString& identification) const = 0;
    virtual int64_t mappedContinuationLevelForAutotitleStreamIdentification(const QString& identification) const = 0;
};

class VXAutotitle : public pf::Object,
                    public VXXMLCoding,
                    public VXDeepEquality,
                    public VXRelatedStylesCollecting,
                    public VXAutotitleInterface {
public:
    struct Values {
        QString streamIdentification;
        pf::Ref<pf::AttributedString> attributedTitle;   // ends in U+0003
        QString xRefTargetID;                            // empty: no target
        pf::Ref<VXMetadataComment> comment;              // none: an empty comment
        pf::Ref<VXTagSet> tags;                          // none: an empty tag set
        uint64_t identification = 0;                     // 0: the next runtime identification
        QString uniqueIdentification;                    // empty: a new UUID
        uint64_t modelStringLength = 0;
    };

    explicit VXAutotitle(Values values);
    static pf::Ref<VXAutotitle> initWithValues(Values values) { return pf::make<VXAutotitle>(std::move(values)); }
    // The older model's streams are "level:index".
    static QString streamIdentificationWithAutotitleFlowSpec(VXAutotitleFlowSpecs spec);
    static constexpr uint64_t defaultModelStringLength() { return 200; }

    // The title of a new autotitle: the string (or "untitled") with U+0003,
    // in the title attributes of the format, taking the surrounding language.
    static pf::Ref<pf::AttributedString> compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(
        const QString* initialString, const VXAutotitleFormat* format, const pf::Dictionary* surroundingAttributes);
    // The format's title element attributes; else the character style that
    // goes with the format's paragraph style; else the surrounding character
    // attributes.
    static pf::Ref<pf::Dictionary> titleAttributesWithFormatSurroundingAttributes(const VXAutotitleFormat* format,
                                                                                const pf::Dictionary* surroundingAttributes);
    // The break put before an inserted autotitle of a prefix type: return,
    // column, page, section or page-style break; 0 for none.
    static char16_t prefixCharacterForPrefixType(int32_t prefixType);

    // ---- derived autotitles (same runtime and unique identification) ----
    pf::Ref<VXAutotitle> autotitleByReplacingAttributedTitleModelStringLength(const pf::AttributedString* title,
                                                                             uint64_t modelStringLength) const;
    pf::Ref<VXAutotitle> autotitleByReplacingXRefTargetID(const QString& targetID) const;
    pf::Ref<VXAutotitle> autotitleBySettingModelStringLength(uint64_t modelStringLength) const;
    pf::Ref<VXAutotitle> autotitleByConvertingToStyledAutotitleFormat(const pf::Dictionary* surroundingAttributes,
                                                                     const VXAutotitleFormat* format) const;
    // Itself when the title is empty or already styled.
    pf::Ref<VXAutotitle> autotitleByConvertingToStylesAutotitleIfNeeded(const pf::Dictionary* surroundingAttributes) const;
    pf::Ref<VXAutotitle> autotitleByReplacingStreamIdentificationSurroundingAttributesNewFormatOldFormatModelStringLength(
        const QString& streamIdentification, const pf::Dictionary* surroundingAttributes, const VXAutotitleFormat* newFormat,
        const VXAutotitleFormat* oldFormat, uint64_t modelStringLength) const;

    // The run: U+F6FD repeated the model length (at least 4 times), carrying
    // the attributes without inline objects, the marker (none for value 0)
    // and the autotitle; tracked changes and annotations stay.
    pf::Ref<pf::AttributedString> modelStringMarker(const pf::Dictionary* attributes, VXMarkerType* marker) const;
    // The same, keeping the marker the attributes hold.
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const override;

    // ---- what the text asks of it ----
    pf::Ref<pf::AttributedString> attributedTitle() const override { return attributedTitle_; }
    QString streamIdentification() const override { return streamIdentification_; }
    uint64_t modelStringLength() const override { return modelStringLength_; }
    pf::Ref<pf::Object> autotitleBySettingStringModelLength(uint64_t length) const override
    {
        return autotitleBySettingModelStringLength(length);
    }

    // A null QString when no cross-reference targets it.
    const QString& xRefTargetID() const { return xRefTargetID_; }
    VXMetadataComment* comment() const { return comment_.get(); }
    VXTagSet* tags() const { return tags_.get(); }
    uint64_t identification() const { return identification_; }
    const QString& uniqueIdentification() const { return uniqueIdentification_; }

    bool evaluateTextFilterTagFilterMarkerFilterMarker(const QString& filter, const VXTagSet* tagFilter,
                                                       const pf::Set* markerFilter, VXMarkerType* marker) const;
    // Stream, title, target, tags and comment; identifications and the model
    // length play no part.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    // A new autotitle whose text has the style replacements of the arrays
    // applied; none when nothing changed. The receiver never changes.
    pf::Ref<VXAutotitle> autotitleByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
        VXChangeAuthor* author, double timeStamp) const;

    const char* className() const override { return "VXAutotitle"; }
    QString description() const override;

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    Values valuesCopy() const;

    QString streamIdentification_;
    pf::Ref<pf::AttributedString> attributedTitle_;
    QString xRefTargetID_;
    pf::Ref<VXMetadataComment> comment_;
    pf::Ref<VXTagSet> tags_;
    uint64_t identification_;
    QString uniqueIdentification_;
    uint64_t modelStringLength_;
};

// Rewrites the runs of a title that still carry the old title style so that
// they carry the new title attributes (the surrounding ones when there are
// none), keeping a variation the user chose; runs the user gave another style
// keep it. True when a run changed.
bool adjustAutotitleTitleToNewAttributesOldAttributesSurroundingCharacterAttributes(pf::MutableAttributedString* title,
                                                                                   const pf::Dictionary* newAttributes,
                                                                                   const pf::Dictionary* oldAttributes,
                                                                                   const pf::Dictionary* surroundingCharacterAttributes);

// The autotitle of the oldest binary documents: level, index and title.
// Reading one answers an autotitle of the stream "level:index" whose title
// has no attributes, with the default model length; nothing writes it.
struct VXAutonumber {
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
};
