/*
 * Declares a format as an array of elements, where each element combines a type, a text, a number
 * and character attributes. Both classes take on the same roles: comparing, XML coding, naming
 * related styles and describing themselves, and a format fulfils them by going through its
 * elements. A change is made by building a new object. Plain equality is the deep comparison with
 * style IDs counted, and each hash uses only what that comparison covers.
 */
#pragma once
// The format of an autotitle stream (its title, table-of-contents entry,
// mentions, references, outline): an ordered list of elements and optional
// paragraph attributes. Immutable. The autotitle model owns these classes;
// they live here as far as autotitle styles need them (making the default
// formats, comparing, archiving, naming their styles).

#include "VXDeepEquality.h"
#include "VXRelatedStyles.h"
#include "VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

class VXAutotitleFormatElement : public pf::Object, public VXXMLCoding, public VXDeepEquality, public VXRelatedStylesCollecting {
public:
    // Numbering starts at 1, one more than the index in the name table. A new type belongs at the
    // end, with a name in that table, a wider range check in formatSpecElementTypeToString and a
    // case in description().
    enum Type : int32_t { FreeText = 1, Tab, CurrentLevel, PreviousLevel, Title, PageNumber, LineBreak, DocumentVariable };

    VXAutotitleFormatElement(int32_t type, const QString& text, int64_t specifier, const pf::Dictionary* characterAttributes);
    static pf::Ref<VXAutotitleFormatElement> freeTextElementWithText(const QString& text);
    static pf::Ref<VXAutotitleFormatElement> previousLevelNumberWithLevel(int64_t level);
    static pf::Ref<VXAutotitleFormatElement> titleElement();

    int32_t type() const { return type_; }
    const QString& text() const { return text_; }
    // The level for elements made by previousLevelNumberWithLevel; the free text and title
    // factories set it to 0.
    int64_t specifier() const { return specifier_; }
    // Null when there are no character attributes. The pointer is borrowed and must not be used
    // beyond the element's life.
    pf::Dictionary* characterAttributes() const { return characterAttributes_.get(); }
    pf::Ref<VXAutotitleFormatElement> autotitleFormatElementByChangingCharacterAttributes(const pf::Dictionary* attributes) const;
    // "free-text" for types outside the table; type 1 for unknown names.
    static QString formatSpecElementTypeToString(int32_t type);
    static int32_t stringToformatSpecElementType(const QString& name);

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
    // Equal elements have equal types, so their hashes agree. Elements that differ only in text
    // collide, which costs time but not correctness.
    size_t hash() const override { return size_t(type_); }
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    QString description() const override;
    const char* className() const override { return "VXAutotitleFormatElement"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    int32_t type_;
    QString text_;
    int64_t specifier_;
    pf::Ref<pf::Dictionary> characterAttributes_;   // none when empty
};

class VXAutotitleFormat : public pf::Object, public VXXMLCoding, public VXDeepEquality, public VXRelatedStylesCollecting {
public:
    // The paragraph attributes without the direction; none when empty.
    VXAutotitleFormat(const pf::Array* formatElements, const pf::Dictionary* paragraphAttributes);
    static pf::Ref<VXAutotitleFormat> autotitleFormatWithElementsParagraphAttributes(const pf::Array* formatElements,
                                                                                    const pf::Dictionary* paragraphAttributes)
    {
        return pf::make<VXAutotitleFormat>(formatElements, paragraphAttributes);
    }

    // Borrowed from the format, and an empty array rather than null when there are no elements.
    pf::Array* formatElements() const { return formatElements_.get(); }
    pf::Dictionary* paragraphAttributes() const { return paragraphAttributes_.get(); }

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
    // Equal formats have equally many elements, so their hashes agree; all formats of three
    // elements share the hash 3.
    size_t hash() const override { return formatElements_->count(); }
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    QString description() const override;
    const char* className() const override { return "VXAutotitleFormat"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    // Not null after construction, since a null argument is replaced by an empty array; hash() and
    // the loops over the elements use it unchecked.
    pf::Ref<pf::Array> formatElements_;
    pf::Ref<pf::Dictionary> paragraphAttributes_;
};
