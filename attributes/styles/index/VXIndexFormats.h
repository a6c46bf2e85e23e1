#pragma once
// The two small formats of an index: the heading of a group
// (VXIndexGroupFormat) and the text of a cross-reference
// (VXIndexRecordReferenceFormat), each a sequence of typed elements with
// character attributes. Immutable. The index model owns these classes; they
// live here as far as index styles need them (default formats, comparison,
// archiving, the styles they name).

#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXRelatedStyles.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

#include <vector>

class VXAttributeReplaceItemArray;
class VXXMLDecoder;
class VXXMLObjectBuilding;

// What the two element classes share: a type named by a table, character
// attributes and a text.
class VXIndexFormatElement : public pf::Object, public VXXMLCoding, public VXDeepEquality, public VXRelatedStylesCollecting {
public:
    int32_t type() const { return type_; }
    pf::Dictionary* characterAttributes() const { return characterAttributes_.get(); }
    const QString& text() const { return text_; }

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
    size_t hash() const override { return size_t(type_); }
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    QString description() const override;
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

protected:
    VXIndexFormatElement(int32_t type, const pf::Dictionary* characterAttributes, const QString& text);
    virtual const std::vector<const char*>& typeNames() const = 0;

private:
    int32_t type_;
    pf::Ref<pf::Dictionary> characterAttributes_;
    QString text_;
};

class VXIndexGroupFormatElement : public VXIndexFormatElement {
public:
    enum Type : int32_t { FreeText = 0, GroupLetter = 1, EndOfText = 2 };
    VXIndexGroupFormatElement(int32_t type, const pf::Dictionary* characterAttributes, const QString& text)
        : VXIndexFormatElement(type, characterAttributes, text)
    {
    }
    static const std::vector<const char*>& names();
    // The type's name; an empty string (logged) outside the table.
    static QString indexGroupFormatElementTypeToString(int32_t type);
    // The type of a name; free text (logged) for a name outside the table.
    static int32_t stringToIndexGroupFormatElementType(const QString& name);
    pf::Ref<VXIndexGroupFormatElement> indexGroupFormatElementBySettingCharacterAttributes(
        const pf::Dictionary* characterAttributes) const
    {
        return pf::make<VXIndexGroupFormatElement>(type(), characterAttributes, text());
    }
    pf::Ref<pf::Object> copy() const override { return pf::make<VXIndexGroupFormatElement>(type(), characterAttributes(), text()); }
    const char* className() const override { return "VXIndexGroupFormatElement"; }
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

protected:
    const std::vector<const char*>& typeNames() const override { return names(); }
};

class VXIndexRecordReferenceFormatElement : public VXIndexFormatElement {
public:
    enum Type : int32_t { FreeText = 0, ReferenceBody = 1, RecordName = 2, SuperName = 3, EndOfText = 4 };
    VXIndexRecordReferenceFormatElement(int32_t type, const pf::Dictionary* characterAttributes, const QString& text)
        : VXIndexFormatElement(type, characterAttributes, text)
    {
    }
    static pf::Ref<VXIndexRecordReferenceFormatElement> formatElementWithTypeCharacterAttributesText(
        int32_t type, const pf::Dictionary* characterAttributes, const QString& text)
    {
        return pf::make<VXIndexRecordReferenceFormatElement>(type, characterAttributes, text);
    }
    static const std::vector<const char*>& names();
    static QString indexRecordReferenceFormatElementTypeToString(int32_t type);
    // The same name as the group element's lookup; it reads this table.
    static int32_t stringToIndexGroupFormatElementType(const QString& name);
    pf::Ref<VXIndexRecordReferenceFormatElement> indexRecordReferenceFormatElementBySettingCharacterAttributes(
        const pf::Dictionary* characterAttributes) const
    {
        return pf::make<VXIndexRecordReferenceFormatElement>(type(), characterAttributes, text());
    }
    pf::Ref<pf::Object> copy() const override
    {
        return pf::make<VXIndexRecordReferenceFormatElement>(type(), characterAttributes(), text());
    }
    const char* className() const override { return "VXIndexRecordReferenceFormatElement"; }
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

protected:
    const std::vector<const char*>& typeNames() const override { return names(); }
};

// A sequence of elements, written as "elements" with one "element" each.
class VXIndexFormat : public pf::Object, public VXXMLCoding, public VXDeepEquality, public VXRelatedStylesCollecting {
public:
    pf::Array* elements() const { return elements_.get(); }
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
    size_t hash() const override { return elements_->count(); }
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

protected:
    explicit VXIndexFormat(const pf::Array* elements)
        : elements_(elements ? pf::dynamicCast<pf::Array>(elements->copy()) : pf::Array::create())
    {
    }

private:
    pf::Ref<pf::Array> elements_;
};

class VXIndexGroupFormat : public VXIndexFormat {
public:
    explicit VXIndexGroupFormat(const pf::Array* elements) : VXIndexFormat(elements) {}
    static pf::Ref<VXIndexGroupFormat> initWithElements(const pf::Array* elements)
    {
        return pf::make<VXIndexGroupFormat>(elements);
    }
    // The group letter and the end of text, both in the character style.
    static pf::Ref<VXIndexGroupFormat> defaultFormatWithCharacterStyle(pf::Object* characterStyle);
    // A new format whose elements take the replacements chosen for their
    // character attributes (defined with the replace items); none when no
    // element had one.
    pf::Ref<VXIndexGroupFormat> indexGroupFormatByReplacingCharacterAttributesArea(VXAttributeReplaceItemArray* characterItems,
                                                                                  int32_t area) const;
    const char* className() const override { return "VXIndexGroupFormat"; }
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
};

class VXIndexRecordReferenceFormat : public VXIndexFormat {
public:
    explicit VXIndexRecordReferenceFormat(const pf::Array* elements) : VXIndexFormat(elements) {}
    static pf::Ref<VXIndexRecordReferenceFormat> formatWithElements(const pf::Array* elements)
    {
        return pf::make<VXIndexRecordReferenceFormat>(elements);
    }
    QString description() const override;
    const char* className() const override { return "VXIndexRecordReferenceFormat"; }
    // The same for cross-reference formats.
    pf::Ref<VXIndexRecordReferenceFormat> indexRecordReferenceFormatByReplacingCharacterAttributesArea(
        VXAttributeReplaceItemArray* characterItems, int32_t area) const;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
};
