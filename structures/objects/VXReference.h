#pragma once
// A cross-reference: a run of U+F6FA (under "inlineReferenceKey") as long as
// the text it shows about its target (a bookmark, an autotitle, a note, an
// image), presented by a shared reference format. Layout renders the text
// and keeps the run's length equal to it.

#include "structures/objects/VXReferenceFormat.h"

class VXAttributeReplaceItemArray;
class VXChangeAuthor;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXReference : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    VXReference(const QString& targetID, const pf::Ref<VXReferenceFormat>& format, const QString& uniqueID,
                uint64_t modelStringLength);
    static pf::Ref<VXReference> initWithTargetIDFormatUniqueIDModelStringLength(const QString& targetID,
                                                                               const pf::Ref<VXReferenceFormat>& format,
                                                                               const QString& uniqueID,
                                                                               uint64_t modelStringLength)
    {
        return pf::make<VXReference>(targetID, format, uniqueID, modelStringLength);
    }
    static pf::Ref<VXReference> referenceWithTargetIDFormatUniqueIDModelStringLength(const QString& targetID,
                                                                                    const pf::Ref<VXReferenceFormat>& format,
                                                                                    const QString& uniqueID,
                                                                                    uint64_t modelStringLength)
    {
        return initWithTargetIDFormatUniqueIDModelStringLength(targetID, format, uniqueID, modelStringLength);
    }
    // "xr-" and a new lower-case UUID.
    static QString generateReferenceUniqueID();

    const QString& xRefTargetID() const { return targetID_; }
    VXReferenceFormat* format() const { return format_.get(); }
    const QString& uniqueID() const { return uniqueID_; }
    uint64_t modelStringLength() const { return modelStringLength_; }

    pf::Ref<VXReference> referenceWithNewModelLength(uint64_t length) const;
    pf::Ref<VXReference> referenceWithNewTargetID(const QString& targetID) const;
    pf::Ref<VXReference> referenceWithNewUniqueID(const QString& uniqueID) const;
    pf::Ref<VXReference> referenceWithNewFormat(const pf::Ref<VXReferenceFormat>& format) const;

    // The run of U+F6FA, or none for a length of 0: the insertion point's
    // attributes without inline objects, tracked changes and comments (its
    // marker stays), the tracked changes and comments put back, and the
    // reference over the whole run.
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const;

    // Target, format and unique identifier; the length is layout's and not
    // compared.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    // A new reference whose format has the character replacements of the
    // array applied; none when nothing changed. The receiver never changes.
    pf::Ref<VXReference> referenceByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
        VXChangeAuthor* author, double timeStamp) const;

    const char* className() const override { return "VXReference"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    QString targetID_;
    pf::Ref<VXReferenceFormat> format_;
    QString uniqueID_;
    uint64_t modelStringLength_;
};
