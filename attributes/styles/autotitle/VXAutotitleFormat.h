#pragma once
// The format of an autotitle stream (its title, table-of-contents entry,
// mentions, references, outline): an ordered list of elements and optional
// paragraph attributes. Immutable: every change makes a new format. They live
// beside the autotitle style that holds them; the autotitle model
// (structures/autotitles) validates them for a stream's level and
// predicts the length of the runs they render.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "attributes/values/VXRelatedStyles.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXAutotitleFormatElement : public pf::Object, public VXXMLCoding, public VXDeepEquality, public VXRelatedStylesCollecting {
public:
    enum Type : int32_t { FreeText = 1, Tab, CurrentLevel, PreviousLevel, Title, PageNumber, LineBreak, DocumentVariable };

    VXAutotitleFormatElement(int32_t type, const QString& text, int64_t specifier, const pf::Dictionary* characterAttributes);
    static pf::Ref<VXAutotitleFormatElement> freeTextElementWithText(const QString& text);
    static pf::Ref<VXAutotitleFormatElement> tabElement();
    static pf::Ref<VXAutotitleFormatElement> currentLevelNumberElement();
    static pf::Ref<VXAutotitleFormatElement> previousLevelNumberWithLevel(int64_t level);
    static pf::Ref<VXAutotitleFormatElement> titleElement();
    static pf::Ref<VXAutotitleFormatElement> pageNumberElement();
    static pf::Ref<VXAutotitleFormatElement> lineBreakElement();
    static pf::Ref<VXAutotitleFormatElement> variableElementWithIndex(int64_t index);

    int32_t type() const { return type_; }
    const QString& text() const { return text_; }
    int64_t specifier() const { return specifier_; }
    pf::Dictionary* characterAttributes() const { return characterAttributes_.get(); }
    bool isTitle() const { return type_ == Title; }
    pf::Ref<VXAutotitleFormatElement> autotitleFormatElementByChangingCharacterAttributes(const pf::Dictionary* attributes) const;
    pf::Ref<VXAutotitleFormatElement> autotitleFormatElementByChangingSpecifier(int64_t specifier) const;
    // How many characters an element renders as: its text for free text, the
    // title less its end-of-text character for a title (the title's length
    // counts that character), one for the other types, none outside them.
    static uint64_t predictStringLengthWithElementTypeTextLengthAutotitleTitleLength(int32_t type, uint64_t textLength,
                                                                                    uint64_t titleLength);
    uint64_t predictedStringLengthWithTitleLength(uint64_t titleLength) const;
    // "free-text" for types outside the table; type 1 for unknown names.
    static QString formatSpecElementTypeToString(int32_t type);
    static int32_t stringToformatSpecElementType(const QString& name);

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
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

class VXAttributeReplaceItemArray;
class VXStyleSet;

class VXAutotitleFormat : public pf::Object, public VXXMLCoding, public VXDeepEquality, public VXRelatedStylesCollecting {
public:
    // The paragraph attributes without the direction; none when empty.
    VXAutotitleFormat(const pf::Array* formatElements, const pf::Dictionary* paragraphAttributes);
    static pf::Ref<VXAutotitleFormat> autotitleFormatWithElementsParagraphAttributes(const pf::Array* formatElements,
                                                                                    const pf::Dictionary* paragraphAttributes)
    {
        return pf::make<VXAutotitleFormat>(formatElements, paragraphAttributes);
    }

    // One title element: the main format of a new stream.
    static pf::Ref<VXAutotitleFormat> autotitleFormat();

    pf::Array* formatElements() const { return formatElements_.get(); }
    pf::Dictionary* paragraphAttributes() const { return paragraphAttributes_.get(); }
    // The paragraph attributes with the direction set; none without them.
    pf::Ref<pf::Dictionary> paragraphAttributesWithDirection(pf::Object* direction) const;
    bool containsTitleElement() const;
    // The character attributes of the first title element; none without one.
    pf::Dictionary* titleElementAttributes() const;

    // A stream at tree level L may show ancestor numbers of depths below L only.
    bool validateForLevel(int64_t level) const;
    // Ancestor numbers too deep show the deepest allowed one (none at level
    // 0); the format itself when nothing changes.
    pf::Ref<VXAutotitleFormat> formatByValidatingForLevel(int64_t level) const;
    // The same, also dropping page numbers and line breaks where they are not
    // allowed, character attributes for plain text, and paragraph attributes
    // where they are not allowed.
    pf::Ref<VXAutotitleFormat> autotitleFormatValidatingForLevelIsPlainTextMayHaveParagraphAttributesMayContainPageNumbersMayContainLineBreaks(
        int64_t level, bool isPlainText, bool mayHaveParagraphAttributes, bool mayContainPageNumbers,
        bool mayContainLineBreaks) const;
    // Tabs and line breaks become single spaces (outline views); the format
    // itself when it has neither.
    pf::Ref<VXAutotitleFormat> autotitleFormatByRemovingTabs() const;
    // The predicted length of an autotitle's run for the title (none counts
    // as one character): the elements' lengths plus one.
    uint64_t modelStringLengthWithTitle(const pf::AttributedString* title) const;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
    size_t hash() const override { return formatElements_->count(); }
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    QString description() const override;
    const char* className() const override { return "VXAutotitleFormat"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

    // ---- style replacement (defined with the replace items) ----
    // Adds each element's character attributes that are not empty, then the
    // paragraph attributes when not empty.
    void addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
        VXStyleSet* styleSet, bool onlyDocumentStyles) const;
    // A new format with the replacements chosen; none when nothing had one.
    pf::Ref<VXAutotitleFormat> autotitleFormatByReplacingCharacterAttributesParagraphAttributesArea(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area) const;

private:
    pf::Ref<pf::Array> formatElements_;
    pf::Ref<pf::Dictionary> paragraphAttributes_;
};

// The oldest binary documents stored formats and their elements under
// these names; reading one answers a format (element) of today's class.
// Nothing writes them.
struct VXAutonumFormatElement {
    // Type, text, specifier, a character style (or the null object) and,
    // from class version 1 on, its variation.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
};
struct VXAutonumFormat {
    // The elements, then a paragraph style (or the null object).
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
};
