/*
 * Both classes keep their data in private fields without setters and offer the same set of
 * operations: factories that return a pf::Ref, a typed comparison behind the general isEqual, a
 * hash to match it, and an encoder and decoder for XML. The pointer accessors hand out borrowed
 * pointers, which the value keeps alive through its own references.
 */
#pragma once
// The two value objects an index record stores: cross-references ("see",
// "see also") to another record or to a free text, and locators the user
// typed. Immutable.

#include "attributes/enums/VXIndexEnums.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

// The type tells which of the other two fields matters. The constructor doesn't check that they
// fit together; the two named factories below fill them consistently.
class VXIndexRecordCrossReference : public pf::Object, public VXXMLCoding {
public:
    // Takes a copy of the text, so the caller keeps its own string and may go on changing it. A
    // null text is allowed.
    VXIndexRecordCrossReference(VXIndexRecordReferenceType* type, const QString& directReferenceID,
                                const pf::AttributedString* genericText);
    static pf::Ref<VXIndexRecordCrossReference> initWithTypeDirectReferenceIDGenericText(
        VXIndexRecordReferenceType* type, const QString& directReferenceID, const pf::AttributedString* genericText)
    {
        return pf::make<VXIndexRecordCrossReference>(type, directReferenceID, genericText);
    }
    static pf::Ref<VXIndexRecordCrossReference> directReferenceWithRecordID(const QString& recordID);
    static pf::Ref<VXIndexRecordCrossReference> genericReferenceWithText(const pf::AttributedString* text);

    VXIndexRecordReferenceType* type() const { return type_.get(); }
    // A null QString for a generic reference.
    const QString& directReferenceID() const { return directReferenceID_; }
    // None for a direct reference.
    pf::AttributedString* genericText() const { return genericText_.get(); }

    // Answers false for null. It doesn't compare the dynamic classes; isEqual does that before it
    // calls this.
    bool isEqualToIndexRecordReference(const VXIndexRecordCrossReference* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXIndexRecordCrossReference"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    pf::Ref<VXIndexRecordReferenceType> type_;
    QString directReferenceID_;
    pf::Ref<pf::AttributedString> genericText_;
};

// Unlike the text of a cross-reference, the content is a plain string without attributes, and it
// is compared exactly.
class VXIndexManualLocator : public pf::Object, public VXXMLCoding {
public:
    VXIndexManualLocator(VXIndexMarkType* type, QString content) : type_(type), content_(std::move(content)) {}
    static pf::Ref<VXIndexManualLocator> initWithTypeContent(VXIndexMarkType* type, const QString& content)
    {
        return pf::make<VXIndexManualLocator>(type, content);
    }

    VXIndexMarkType* type() const { return type_.get(); }
    const QString& content() const { return content_; }

    bool isEqualToIndexManualLocator(const VXIndexManualLocator* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXIndexManualLocator"; }
    // Shows the content alone, so two locators that differ only in type have the same description.
    QString description() const override { return content_; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // The attributes may be null, in which case the type is looked up with an empty name.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    pf::Ref<VXIndexMarkType> type_;
    QString content_;
};
