#pragma once
// A citation of records of an outside reference manager. It stands in the
// text as a run of U+F6FE whose "inlineExternalCitationKey" holds it, one
// character longer than the text it shows. It has two texts: the temporary
// citation the user typed (a group of references is one temporary citation
// whose components are separated by ";"), and the final citation the
// reference manager formatted in a bibliography scan; it shows the final one
// once rendered, else the temporary one. It keeps the reference record the
// reference manager supplied, from which the record numbers are read.
//
// Citations are immutable values: every change makes a new citation that
// keeps the old one's identification.

#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "attributes/values/VXDeepEquality.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "attributes/values/VXRelatedStyles.h"
#include "foundation/records/VXTextRecords.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"
#include "pf/Error.h"

#include <QStringList>

#include <mutex>

class VXAttributeReplaceItemArray;
class VXChangeAuthor;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXExternalCitation : public pf::Object,
                           public VXXMLCoding,
                           public VXDeepEquality,
                           public VXRelatedStylesCollecting,
                           public VXRenderedInlineInterface {
public:
    // The class version of citations in the older sequential archives.
    static constexpr int32_t kSequentialArchiveVersion = 3;

    struct Values {
        pf::Ref<pf::AttributedString> tempCitation;
        pf::Ref<pf::AttributedString> finalCitation;   // empty until rendered
        QString xmlRecord;                            // empty: no record
        bool renderAsFinal = false;
        bool selfRemove = false;
        bool dontEnclose = false;
        bool suppressSuperscript = false;
        uint64_t identification = 0;                  // 0: the next one
    };

    // Keeps the texts themselves (no copies).
    explicit VXExternalCitation(Values values);
    static pf::Ref<VXExternalCitation> initWithValues(Values values)
    {
        return pf::make<VXExternalCitation>(std::move(values));
    }
    static pf::Ref<VXExternalCitation> create();
    static pf::Ref<VXExternalCitation> initWithTempCitation(const pf::AttributedString* tempCitation);

    pf::AttributedString* tempCitation() const { return values_.tempCitation.get(); }
    pf::AttributedString* finalCitation() const { return values_.finalCitation.get(); }
    const QString& xmlRecord() const { return values_.xmlRecord; }
    bool renderAsFinal() const { return values_.renderAsFinal; }
    bool selfRemove() const { return values_.selfRemove; }
    bool dontEnclose() const { return values_.dontEnclose; }
    bool suppressSuperscript() const { return values_.suppressSuperscript; }
    uint64_t identification() const { return values_.identification; }

    // ---- derived citations (same identification) ----
    pf::Ref<VXExternalCitation> citationBySettingTempCitationFinalCitation(const pf::AttributedString* tempCitation,
                                                                          const pf::AttributedString* finalCitation) const;
    pf::Ref<VXExternalCitation> citationBySettingRenderAsFinal(bool renderAsFinal) const;
    pf::Ref<VXExternalCitation> citationByRevertingToTemp() const;
    pf::Ref<VXExternalCitation> citationBySettingNewTempCitationXMLRecordRenderAsFinal(const pf::AttributedString* tempCitation,
                                                                                      const QString& xmlRecord,
                                                                                      bool renderAsFinal) const;
    pf::Ref<VXExternalCitation> citationBySettingNewFinalCitationRenderAsFinal(const pf::AttributedString* finalCitation,
                                                                              bool renderAsFinal) const;
    pf::Ref<VXExternalCitation> citationBySettingNewXMLRecord(const QString& xmlRecord) const;
    // After the user edited the shown text (which ends in its end mark): a
    // changed temporary citation loses its record, since the record no
    // longer describes it.
    pf::Ref<VXExternalCitation> citationBySettingNewRenderedString(const pf::AttributedString* edited) const;
    // Another citation put into the group before component `index`; the
    // records join when both citations are verified.
    pf::Ref<VXExternalCitation> citationByInsertingCitationAtIndex(const VXExternalCitation* other, uint64_t index) const;
    pf::Ref<VXExternalCitation> citationByDeletingGroupComponentAtIndex(uint64_t index) const;

    // ---- queries ----
    // The shown text and an end mark (U+F41B, or U+F41A alone when empty);
    // made once.
    pf::Ref<pf::AttributedString> renderedString() const override;
    // The run: U+F6FE as long as the rendered text, carrying the attributes
    // without inline objects and the citation; tracked changes and
    // annotations stay.
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const;
    // The record numbers joined by ";"; empty without a record or when the
    // record cannot be read.
    QString recordIDs() const;
    static QString extractRecordIDsFromXMLRecord(const QString& xmlRecord, pf::Ref<pf::Error>* error = nullptr);
    bool isVerified() const;
    uint64_t groupCount() const;
    QStringList allGroupMembers() const;
    uint64_t closestComponentIndexForOffset(uint64_t offset) const;
    uint64_t characterOffsetForComponantIndex(uint64_t index) const;
    VXCharacterEdge quantizeDropLocationCharacterEdge(VXCharacterEdge edge) const;

    // The options, both texts and the record; identifications play no part.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    // The options and the temporary citations.
    bool isBibliographicallyTheSameAsCitation(const VXExternalCitation* other) const;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    // A citation read from a file takes the attributes around it when its
    // temporary citation names no character style. The only change ever made
    // to an existing citation (the text reader makes it while reading).
    void adaptToSurroundingAttributesIfNeeded(const pf::Dictionary* attributes);

    // A new citation whose texts have the style replacements of the arrays
    // applied; none when nothing changed. The receiver never changes.
    pf::Ref<VXExternalCitation> citationByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
        VXChangeAuthor* author, double timeStamp) const;

    const char* className() const override { return "VXExternalCitation"; }
    QString description() const override;

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Older binary documents: the temporary citation as plain text ("???"
    // when empty) and the options each class version added. Nothing writes
    // this form.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

private:
    Values valuesCopy() const { return values_; }
    std::vector<pf::Range> componentRanges() const;

    Values values_;
    mutable std::mutex cacheLock_;
    mutable pf::Ref<pf::AttributedString> cacheRenderedString_;
    mutable std::optional<QString> cacheRecordIDs_;
};
