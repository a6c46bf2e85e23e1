#pragma once
// The inline object that ties a place in the text to an index record: one
// U+F703 under "inlineIndexMarkKey", naming the record by soup key, the kind
// of locator it makes and the stretch of text it covers. Immutable; copies
// pasted into a document get a fresh unique identification, so the locators
// layout makes from each mark stay apart.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/enums/VXIndexEnums.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXIndexMark : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    // A null unique identification takes a fresh one; the scope size is kept
    // for the paragraph scope only (at least 1), empty prefixes and suffixes
    // are none.
    VXIndexMark(const QString& recordID, const QString& uniqueIdentification, VXIndexMarkType* type, VXIndexMarkScope* scope,
                uint64_t scopeSize, const QString& prefix, const QString& suffix);
    static pf::Ref<VXIndexMark> initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        const QString& recordID, const QString& uniqueIdentification, VXIndexMarkType* type, VXIndexMarkScope* scope,
        uint64_t scopeSize, const QString& prefix, const QString& suffix)
    {
        return pf::make<VXIndexMark>(recordID, uniqueIdentification, type, scope, scopeSize, prefix, suffix);
    }

    const QString& recordID() const { return recordID_; }
    const QString& uniqueIdentification() const { return uniqueIdentification_; }
    VXIndexMarkType* type() const { return type_.get(); }
    VXIndexMarkScope* scope() const { return scope_.get(); }
    uint64_t scopeSize() const { return scopeSize_; }
    // Null strings when there are none.
    const QString& prefix() const { return prefix_; }
    const QString& suffix() const { return suffix_; }

    // The same mark under a fresh unique identification.
    pf::Ref<VXIndexMark> indexMarkByMakingUnique() const;
    // One U+F703 in the attributes without inline objects, carrying the mark.
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const;

    bool isEqualToIndexMark(const VXIndexMark* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXIndexMark"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    QString recordID_;
    QString uniqueIdentification_;
    pf::Ref<VXIndexMarkType> type_;
    pf::Ref<VXIndexMarkScope> scope_;
    uint64_t scopeSize_;
    QString prefix_;
    QString suffix_;
};
