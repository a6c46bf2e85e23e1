#pragma once
// How a cross-reference shows its target: a named sequence of elements
// (free text, the target's page number chosen by where it lies, a note's
// symbol, parts of an autotitle, an image's title). Formats are shared:
// written once per document among the pooled objects ("reference-format",
// references "rf-<n>").

#include "attributes/values/VXDeepEquality.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <optional>

class VXXMLDecoder;
class VXXMLObjectBuilding;

// Keys of an element's contents: the texts by where the target lies, and
// the level an ancestor number is taken from.
inline const QString VXReferenceContentsDefault = QStringLiteral("default");
inline const QString VXReferenceContentsAbove = QStringLiteral("above");
inline const QString VXReferenceContentsBelow = QStringLiteral("below");
inline const QString VXReferenceContentsAboveSamePage = QStringLiteral("above-same-page");
inline const QString VXReferenceContentsBelowSamePage = QStringLiteral("below-same-page");
inline const QString VXReferenceContentsPreviousPage = QStringLiteral("previous-page");
inline const QString VXReferenceContentsNextPage = QStringLiteral("next-page");
inline const QString VXReferenceContentsOppositePage = QStringLiteral("opposite-page");
inline const QString VXReferenceContentsPreviousLevelIndex = QStringLiteral("previous-level-index");

class VXAttributeReplaceItemArray;
class VXStyleSet;

class VXReferenceFormatElement : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    enum : int32_t {
        FreeText = 0,
        PageNumber = 1,
        NoteSymbol = 2,
        AutotitleFormat = 3,
        AutotitleTitle = 4,
        AutotitleCurrentNumber = 5,
        AutotitlePreviousNumber = 6,
        AutotitleRangeStart = 7,
        AutotitleRangeEnd = 8,
        ImageTitle = 9,
    };

    // Only character attributes are kept; none or empty means the
    // surrounding attributes.
    VXReferenceFormatElement(int32_t type, const pf::Dictionary* contents, const pf::Dictionary* characterAttributes);
    static pf::Ref<VXReferenceFormatElement> initWithElementTypeContentsCharacterAttributes(
        int32_t type, const pf::Dictionary* contents, const pf::Dictionary* characterAttributes)
    {
        return pf::make<VXReferenceFormatElement>(type, contents, characterAttributes);
    }
    static pf::Ref<VXReferenceFormatElement> freeTextElementWithText(const QString& text);
    // Shows the page number ("#") wherever the target lies.
    static pf::Ref<VXReferenceFormatElement> pageNumberElement();
    static pf::Ref<VXReferenceFormatElement> noteSymbolElement();
    static pf::Ref<VXReferenceFormatElement> autotitleFormatElement();
    static pf::Ref<VXReferenceFormatElement> autotitleTitleElement();
    static pf::Ref<VXReferenceFormatElement> autotitleCurrentNumberElement();
    static pf::Ref<VXReferenceFormatElement> autotitlePreviousNumberElement();
    static pf::Ref<VXReferenceFormatElement> autotitleRangeStartElement();
    static pf::Ref<VXReferenceFormatElement> autotitleRangeEndElement();
    static pf::Ref<VXReferenceFormatElement> imageTitleElement();
    // The type table: "free-text" … "image-title"; unknown values and
    // names are logged and map to "" and to free text.
    static QString referenceFormatElementTypeToString(int32_t type);
    static int32_t stringToReferenceFormatElementType(const QString& name);

    int32_t type() const { return type_; }
    pf::Dictionary* contents() const { return contents_.get(); }
    pf::Dictionary* characterAttributes() const { return characterAttributes_.get(); }
    // A page number whose text depends on where the target lies.
    bool isRelaive() const;
    bool isStyled() const { return characterAttributes_ && !characterAttributes_->isEmpty(); }

    pf::Ref<VXReferenceFormatElement> referenceFormatElementByChangingCharacterAttributes(const pf::Dictionary* attributes) const;
    pf::Ref<VXReferenceFormatElement> referenceFormatElementByChangingContents(const pf::Dictionary* contents) const;
    // A space in the element's character attributes; none when unstyled.
    pf::Ref<pf::AttributedString> styledComponant() const;
    pf::Ref<VXReferenceFormatElement> elementWithStyledComponant(const pf::AttributedString* component) const;

    // The text of a page-number element for a target on targetPage seen
    // from referencePage; targetBeforeReference orders the two on one page,
    // targetOnOddPage says the target's page is a right-hand page. Every "#"
    // stands for the page number, which layout puts in.
    QString pageNumberTextForTargetPageReferencePage(int64_t targetPage, int64_t referencePage, bool targetBeforeReference,
                                                     bool targetOnOddPage) const;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
    size_t hash() const override;
    pf::Ref<pf::Object> copy() const override;
    QString description() const override;
    const char* className() const override { return "VXReferenceFormatElement"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    int32_t type_;
    pf::Ref<pf::Dictionary> contents_;
    pf::Ref<pf::Dictionary> characterAttributes_;   // none when empty
};

class VXReferenceFormat : public pf::Object, public VXXMLPooledObjectCoding, public VXDeepEquality {
public:
    VXReferenceFormat(std::vector<pf::Ref<VXReferenceFormatElement>> elements, const QString& formatName);
    static pf::Ref<VXReferenceFormat> initWithFormatElementsFormatName(std::vector<pf::Ref<VXReferenceFormatElement>> elements,
                                                                      const QString& formatName)
    {
        return pf::make<VXReferenceFormat>(std::move(elements), formatName);
    }

    const std::vector<pf::Ref<VXReferenceFormatElement>>& elements() const { return elements_; }
    // A null string when the format has no name.
    const QString& formatName() const { return formatName_; }
    bool hasRelativeElements() const;

    // The receiver when the name is the same (two missing names included).
    pf::Ref<VXReferenceFormat> referenceFormatBySettingName(const QString& name) const;
    pf::Ref<VXReferenceFormat> formatWithNewElements(std::vector<pf::Ref<VXReferenceFormatElement>> elements) const;
    // One styled space per styled element, in order; empty when none is styled.
    std::vector<pf::Ref<pf::AttributedString>> styledComponants() const;
    // Each styled element, in order, takes the attributes at the start of
    // the next component.
    pf::Ref<VXReferenceFormat> formatWithNewStyledComponants(const std::vector<pf::Ref<pf::AttributedString>>& components) const;

    // Equal names (or both missing) and deeply equal elements; formats that
    // are equal share one pooled entry.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
    size_t hash() const override;
    // Style replacement: the elements' character combinations (those that
    // name a character style) added to the array, and a new format whose
    // elements take the replacements found for them (none when no element
    // has one).
    void addCharacterAttributesToArrayAreaStyleSetOnlyDocumentStyles(VXAttributeReplaceItemArray* characterItems, int32_t area,
                                                                    VXStyleSet* styleSet, bool onlyDocumentStyles) const;
    pf::Ref<VXReferenceFormat> referenceFormatByReplacingCharacterAttributesArea(VXAttributeReplaceItemArray* characterItems,
                                                                               int32_t area) const;

    const char* className() const override { return "VXReferenceFormat"; }

    static const QString& pooledObjectTag();      // "reference-format"
    static const QString& pooledObjectPrefix();   // "rf"
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();
    static const VXXMLClass* xmlClass();

private:
    std::vector<pf::Ref<VXReferenceFormatElement>> elements_;
    QString formatName_;
    mutable std::optional<bool> hasRelativeElements_;
};
