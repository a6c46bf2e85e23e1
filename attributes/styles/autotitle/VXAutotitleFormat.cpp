/*
 * Models the pattern of an automatic title as an ordered array of elements (text, tab, level
 * number, title and so on), each with optional character attributes, plus optional paragraph
 * attributes for the whole. Reading, from XML or from the oldest sequential archives, ends in the
 * same two constructors, which filter the attribute dictionaries and turn empty ones into null;
 * the other methods rely on that null. Methods that adapt a format build a new array and return
 * the same object when nothing had to change. Equality, style collection and writing pass from the
 * format down to its elements.
 */
#include "attributes/styles/autotitle/VXAutotitleFormat.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Format.h"
#include "pf/String.h"

#include <array>

namespace {

const QString kType = QStringLiteral("type");
const QString kText = QStringLiteral("text");
const QString kSpecifier = QStringLiteral("specifier");
const QString kCharacterAttributes = QStringLiteral("character-attributes");
const QString kElements = QStringLiteral("elements");
const QString kParagraphAttributes = QStringLiteral("paragraph-attributes");
// What older files wrote in place of the attribute dictionaries.
const QString kOlderParagraphStyle = QStringLiteral("paragraph-style");
const QString kOlderCharacterStyle = QStringLiteral("character-style");
const QString kOlderCharacterStyleVariation = QStringLiteral("character-style-variation");

// Position is meaning: the name at index i belongs to type i + 1, so "tab" at index 1 is type 2.
// The enumerators must agree with this order, and the bounds in formatSpecElementTypeToString
// depend on the number of names.
constexpr std::array<const char*, 8> kTypeNames = {"free-text", "tab",         "curr-level", "prev-level",
                                                   "title",     "page-number", "line-break", "document-variable"};

// Gives "no attributes" a single form, null, for a null and an empty dictionary alike. The copy
// keeps later changes to the caller's dictionary out of the element or format.
pf::Ref<pf::Dictionary> nonEmptyCopy(const pf::Dictionary* d)
{
    return d && !d->isEmpty() ? pf::dynamicCast<pf::Dictionary>(d->copy()) : nullptr;
}

} // namespace

// Entries that are not character attributes are dropped here, whichever way the element is made,
// so characterAttributes_ is either null or a non-empty dictionary of character keys.
VXAutotitleFormatElement::VXAutotitleFormatElement(int32_t type, const QString& text, int64_t specifier,
                                                   const pf::Dictionary* characterAttributes)
    : type_(type), text_(text), specifier_(specifier),
      characterAttributes_(nonEmptyCopy(dictionaryByExtractingCharacterAttributes(characterAttributes).get()))
{
}

pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::freeTextElementWithText(const QString& text)
{
    return pf::make<VXAutotitleFormatElement>(FreeText, text, 0, nullptr);
}

pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::tabElement()
{
    return pf::make<VXAutotitleFormatElement>(Tab, QString(), 0, nullptr);
}

pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::currentLevelNumberElement()
{
    return pf::make<VXAutotitleFormatElement>(CurrentLevel, QString(), 0, nullptr);
}

pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::pageNumberElement()
{
    return pf::make<VXAutotitleFormatElement>(PageNumber, QString(), 0, nullptr);
}

pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::lineBreakElement()
{
    return pf::make<VXAutotitleFormatElement>(LineBreak, QString(), 0, nullptr);
}

// The specifier carries the variable's index for this type; for previous-level elements it carries
// the level, and the other factories set it to 0.
pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::variableElementWithIndex(int64_t index)
{
    return pf::make<VXAutotitleFormatElement>(DocumentVariable, QString(), index, nullptr);
}

pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::previousLevelNumberWithLevel(int64_t level)
{
    return pf::make<VXAutotitleFormatElement>(PreviousLevel, QString(), level, nullptr);
}

pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::titleElement()
{
    return pf::make<VXAutotitleFormatElement>(Title, QString(), 0, nullptr);
}

// Leaves this element as it is and returns a new one with the given attributes in place of the old
// ones, not merged with them; null gives an element without attributes.
pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::autotitleFormatElementByChangingCharacterAttributes(
    const pf::Dictionary* attributes) const
{
    return pf::make<VXAutotitleFormatElement>(type_, text_, specifier_, attributes);
}

pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::autotitleFormatElementByChangingSpecifier(int64_t specifier) const
{
    return pf::make<VXAutotitleFormatElement>(type_, text_, specifier, characterAttributes_.get());
}

uint64_t VXAutotitleFormatElement::predictStringLengthWithElementTypeTextLengthAutotitleTitleLength(int32_t type,
                                                                                                   uint64_t textLength,
                                                                                                   uint64_t titleLength)
{
    switch (type) {
    case FreeText: return textLength;
    // A title counts one less than its length, which modelStringLengthWithTitle makes up for by
    // starting its total at 1. The test keeps a length of 0 from wrapping round to a huge unsigned
    // number.
    case Title: return titleLength > 0 ? titleLength - 1 : 0;
    // Each of these takes one character whatever its specifier; an unknown type takes none.
    case Tab: case CurrentLevel: case PreviousLevel: case PageNumber: case LineBreak: case DocumentVariable: return 1;
    default: return 0;
    }
}

uint64_t VXAutotitleFormatElement::predictedStringLengthWithTitleLength(uint64_t titleLength) const
{
    // The size of a QString counts UTF-16 code units, so a character stored as a surrogate pair
    // counts as two.
    return predictStringLengthWithElementTypeTextLengthAutotitleTitleLength(type_, uint64_t(text_.size()), titleLength);
}

QString VXAutotitleFormatElement::formatSpecElementTypeToString(int32_t type)
{
    // Types 2 to 8 pick index 1 to 7; type 1 and any value outside the table come out as
    // "free-text", so the index cannot run past the array.
    if (type >= 2 && type <= 8)
        return QString::fromLatin1(kTypeNames[size_t(type - 1)]);
    return QStringLiteral("free-text");
}

int32_t VXAutotitleFormatElement::stringToformatSpecElementType(const QString& name)
{
    // Matches exactly, case included: type 4 is written as "prev-level", found again at index 3
    // and read back as 4. An unknown name becomes free text.
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == QLatin1String(kTypeNames[i]))
            return int32_t(i + 1);
    return FreeText;
}

// The flag matters only for the attributes; type, specifier and text must match exactly in either
// mode. A null or an object of another class is unequal.
bool VXAutotitleFormatElement::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXAutotitleFormatElement*>(other);
    return o && o->type_ == type_ && o->specifier_ == specifier_ && o->text_ == text_
           && VXObjectsOrNilsDeeplyEqual(characterAttributes_.get(), o->characterAttributes_.get(), ignoreStyleIDs);
}

void VXAutotitleFormatElement::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddRelatedStylesOfDictionaryToStyleSet(characterAttributes_.get(), styleSet);
}

QString VXAutotitleFormatElement::description() const
{
    // Elements other than free text show as placeholders, and a free text may look just like one,
    // so this is not a form to read back. A type with no case gives an empty string.
    switch (type_) {
    case FreeText: return text_;
    case Tab: return QStringLiteral("<tab>");
    case CurrentLevel: return QStringLiteral("<curr#>");
    case PreviousLevel: return pf::stringWithFormat("<prev#%ld>", specifier_);
    case Title: return QStringLiteral("<title>");
    case PageNumber: return QStringLiteral("<page#>");
    case LineBreak: return QStringLiteral("<br>");
    case DocumentVariable: return pf::stringWithFormat("<variable#%ld>", specifier_);
    default: return QString();
    }
}

void VXAutotitleFormatElement::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The type goes out by name, not by number. Empty text and null attributes are left out, while
    // the specifier is written even when it is 0.
    encoder->encodeStringWithTag(formatSpecElementTypeToString(type_), kType);
    if (!text_.isEmpty())
        encoder->encodeStringWithTag(text_, kText);
    encoder->encodeIntegerWithTag(specifier_, kSpecifier);
    if (characterAttributes_)
        encoder->encodeDictionaryWithTagKeyMappings(characterAttributes_.get(), kCharacterAttributes,
                                                    character_internalToXMLMapping());
}

pf::Ref<pf::Object> VXAutotitleFormatElement::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    pf::Ref<pf::Dictionary> characterAttributes = pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kCharacterAttributes));
    // Older files hold a style, perhaps with a variation, as separate children. They are used only
    // when the attribute dictionary is missing, and a variation without a style is ignored.
    if (!characterAttributes) {
        if (pf::Object* style = decoder->decodeObjectForKey(kOlderCharacterStyle)) {
            auto older = pf::MutableDictionary::create();
            older->setObjectForKey(pf::Ref<pf::Object>(style), kCharacterStyleKey);
            if (pf::Object* variation = decoder->decodeObjectForKey(kOlderCharacterStyleVariation))
                older->setObjectForKey(pf::Ref<pf::Object>(variation), kCharacterStyleVariationKey);
            characterAttributes = older;
        }
    }
    return pf::make<VXAutotitleFormatElement>(
        stringToformatSpecElementType(pf::stringValue(decoder->decodeObjectForKey(kType))),
        pf::stringValue(decoder->decodeObjectForKey(kText)), decoder->decodeIntegerForKey(kSpecifier),
        characterAttributes.get());
}

const VXXMLClass* VXAutotitleFormatElement::xmlClass()
{
    // One object serves every call and is built on the first. It stores the address of xmlBuilder
    // without calling it, so xmlBuilder can call xmlClass in turn without recursion.
    static const VXXMLClass c{"VXAutotitleFormatElement", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr,
                              nullptr};
    return &c;
}

// Names a builder for each child the decoder asks for. The last two serve older files only, since
// encodeWithVXXMLCoder does not write those children.
pf::Ref<VXXMLObjectBuilding> VXAutotitleFormatElement::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kType, VXXMLStringBuilder()},
                     {kText, VXXMLStringBuilder()},
                     {kSpecifier, VXXMLNumberBuilder()},
                     {kCharacterAttributes, VXCharacterAttributesDictionaryBuilder()},
                     {kOlderCharacterStyle, VXXMLPooledReferenceBuilder()},
                     {kOlderCharacterStyleVariation, VXXMLBuilderFor<VXCharacterStyleVariation>()}});
}

// ---- formats ----

VXAutotitleFormat::VXAutotitleFormat(const pf::Array* formatElements, const pf::Dictionary* paragraphAttributes)
    : formatElements_(formatElements ? pf::dynamicCast<pf::Array>(formatElements->copy()) : pf::Array::create())
{
    if (paragraphAttributes) {
        auto attributes = dictionaryByExtractingParagraphAttributes(paragraphAttributes)->mutableCopy();
        // Direction is not kept in a format: it is taken out here and supplied again by
        // paragraphAttributesWithDirection, so it cannot make two formats unequal.
        attributes->removeObjectForKey(xml_direction);
        // Removing the direction can leave nothing, and null is stored then: a dictionary with a
        // direction alone counts as no paragraph attributes.
        paragraphAttributes_ = nonEmptyCopy(attributes.get());
    }
}

pf::Ref<VXAutotitleFormat> VXAutotitleFormat::autotitleFormat()
{
    // The default format is the title alone, with no attributes on it or on the paragraph.
    return autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({VXAutotitleFormatElement::titleElement()}).get(), nullptr);
}

pf::Ref<pf::Dictionary> VXAutotitleFormat::paragraphAttributesWithDirection(pf::Object* direction) const
{
    // Without paragraph attributes the result is null even when a direction is given.
    if (!paragraphAttributes_)
        return nullptr;
    // A copy takes the direction, so the format's own dictionary stays without one.
    auto attributes = paragraphAttributes_->mutableCopy();
    if (direction)
        attributes->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    return attributes;
}

bool VXAutotitleFormat::containsTitleElement() const
{
    for (const auto& element : *formatElements_)
        if (auto* e = pf::as<VXAutotitleFormatElement>(element); e && e->isTitle())
            return true;
    return false;
}

// Only the first title element is looked at. Null can mean a title without attributes as well as
// no title at all, which containsTitleElement tells apart.
pf::Dictionary* VXAutotitleFormat::titleElementAttributes() const
{
    for (const auto& element : *formatElements_)
        if (auto* e = pf::as<VXAutotitleFormatElement>(element); e && e->isTitle())
            return e->characterAttributes();
    return nullptr;
}

// A previous-level element must point below the given level: for level 2, specifiers 0 and 1 pass
// and 2 fails. At level 0 a specifier of 0 or more fails, so such an element makes the format
// invalid.
bool VXAutotitleFormat::validateForLevel(int64_t level) const
{
    for (const auto& element : *formatElements_)
        if (auto* e = pf::as<VXAutotitleFormatElement>(element);
            e && e->type() == VXAutotitleFormatElement::PreviousLevel && e->specifier() >= level)
            return false;
    return true;
}

// Brings the references that validateForLevel would reject into range: at level 2 a specifier of 5
// becomes 1. At level 0 or below there is no earlier level to point to, so the element is left
// out.
pf::Ref<VXAutotitleFormat> VXAutotitleFormat::formatByValidatingForLevel(int64_t level) const
{
    auto elements = pf::MutableArray::create();
    bool changed = false;
    for (const auto& element : *formatElements_) {
        auto* e = pf::as<VXAutotitleFormatElement>(element);
        if (e && e->type() == VXAutotitleFormatElement::PreviousLevel && e->specifier() >= level) {
            changed = true;
            if (level > 0)
                elements->addObject(VXAutotitleFormatElement::previousLevelNumberWithLevel(level - 1));
            continue;
        }
        elements->addObject(element);
    }
    // With nothing changed the format itself is returned, not a copy, and the new array is thrown
    // away. The const_cast is needed because the method is const and the result type is not.
    if (!changed)
        return pf::Ref<VXAutotitleFormat>(const_cast<VXAutotitleFormat*>(this));
    return autotitleFormatWithElementsParagraphAttributes(elements.get(), paragraphAttributes_.get());
}

// Applies all the restrictions in one pass. Previous-level references are limited as in
// formatByValidatingForLevel, page numbers and line breaks that are not allowed vanish without a
// substitute, and plain text strips the attributes from what remains.
pf::Ref<VXAutotitleFormat>
VXAutotitleFormat::autotitleFormatValidatingForLevelIsPlainTextMayHaveParagraphAttributesMayContainPageNumbersMayContainLineBreaks(
    int64_t level, bool isPlainText, bool mayHaveParagraphAttributes, bool mayContainPageNumbers,
    bool mayContainLineBreaks) const
{
    auto elements = pf::MutableArray::create();
    bool changed = false;
    for (const auto& element : *formatElements_) {
        // Held by a counted reference, not a plain pointer, because the steps below may replace it
        // with a new element that nothing else owns yet.
        pf::Ref<VXAutotitleFormatElement> e = pf::dynamicCast<VXAutotitleFormatElement>(element);
        if (!e) {
            elements->addObject(element);
            continue;
        }
        if (e->type() == VXAutotitleFormatElement::PreviousLevel && e->specifier() >= level) {
            changed = true;
            if (level <= 0)
                continue;
            e = VXAutotitleFormatElement::previousLevelNumberWithLevel(level - 1);
        } else if ((e->type() == VXAutotitleFormatElement::PageNumber && !mayContainPageNumbers)
                   || (e->type() == VXAutotitleFormatElement::LineBreak && !mayContainLineBreaks)) {
            changed = true;
            continue;
        }
        // An element that has no attributes anyway passes through as it is and does not count as a
        // change.
        if (isPlainText && e->characterAttributes()) {
            changed = true;
            e = e->autotitleFormatElementByChangingCharacterAttributes(nullptr);
        }
        elements->addObject(e);
    }
    // Tested before the changed flag, since dropping the paragraph attributes is a change of its
    // own; the new array already holds the kept elements even when none of them was altered.
    if ((isPlainText || !mayHaveParagraphAttributes) && paragraphAttributes_)
        return autotitleFormatWithElementsParagraphAttributes(elements.get(), nullptr);
    if (!changed)
        return pf::Ref<VXAutotitleFormat>(const_cast<VXAutotitleFormat*>(this));
    return autotitleFormatWithElementsParagraphAttributes(elements.get(), paragraphAttributes_.get());
}

// Line breaks are replaced as well as tabs. Each becomes a free text of one space with its
// attributes kept, and since a tab, a line break and that space all count one character, the
// predicted length stays the same.
pf::Ref<VXAutotitleFormat> VXAutotitleFormat::autotitleFormatByRemovingTabs() const
{
    auto elements = pf::MutableArray::create();
    bool changed = false;
    for (const auto& element : *formatElements_) {
        auto* e = pf::as<VXAutotitleFormatElement>(element);
        if (e && (e->type() == VXAutotitleFormatElement::Tab || e->type() == VXAutotitleFormatElement::LineBreak)) {
            changed = true;
            elements->addObject(pf::make<VXAutotitleFormatElement>(VXAutotitleFormatElement::FreeText,
                                                                   QStringLiteral(" "), e->specifier(),
                                                                   e->characterAttributes()));
            continue;
        }
        elements->addObject(element);
    }
    if (!changed)
        return pf::Ref<VXAutotitleFormat>(const_cast<VXAutotitleFormat*>(this));
    return autotitleFormatWithElementsParagraphAttributes(elements.get(), paragraphAttributes_.get());
}

uint64_t VXAutotitleFormat::modelStringLengthWithTitle(const pf::AttributedString* title) const
{
    // A missing or empty title counts as length 1, which a title element turns into 0. With a
    // title of length 6, a format of the free text "No " (3), the current level number and the
    // title comes to 1 + 3 + 1 + 5 = 10.
    const uint64_t titleLength = title && title->length() > 0 ? title->length() : 1;
    uint64_t length = 1;
    for (const auto& element : *formatElements_)
        if (auto* e = pf::as<VXAutotitleFormatElement>(element))
            length += e->predictedStringLengthWithTitleLength(titleLength);
    return length;
}

bool VXAutotitleFormat::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXAutotitleFormat*>(other);
    return o && VXObjectsOrNilsDeeplyEqual(paragraphAttributes_.get(), o->paragraphAttributes_.get(), ignoreStyleIDs)
           && VXObjectsOrNilsDeeplyEqual(formatElements_.get(), o->formatElements_.get(), ignoreStyleIDs);
}

void VXAutotitleFormat::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    // Paragraph attributes go first and then the elements in their order, so the set is offered
    // the styles in a fixed sequence.
    VXAddRelatedStylesOfDictionaryToStyleSet(paragraphAttributes_.get(), styleSet);
    for (const auto& element : *formatElements_)
        static_cast<const VXAutotitleFormatElement*>(element.get())->addRelatedStylesToStyleSet(styleSet);
}

QString VXAutotitleFormat::description() const
{
    QString text;
    for (const auto& element : *formatElements_)
        text += element->description();
    return text;
}

void VXAutotitleFormat::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The array is written even when it is empty, whereas null paragraph attributes leave no child
    // behind.
    encoder->encodeArrayWithTagElementTags(formatElements_.get(), kElements, VXGenericArrayAlementTag);
    if (paragraphAttributes_)
        encoder->encodeDictionaryWithTagKeyMappings(paragraphAttributes_.get(), kParagraphAttributes, nullptr);
}

pf::Ref<pf::Object> VXAutotitleFormat::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    pf::Ref<pf::Dictionary> paragraphAttributes = pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kParagraphAttributes));
    // The older form held a paragraph style and nothing else; wrapped under its key, it passes
    // through the constructor like a current dictionary. It is not consulted when the dictionary
    // is present.
    if (!paragraphAttributes)
        if (pf::Object* style = decoder->decodeObjectForKey(kOlderParagraphStyle))
            paragraphAttributes = pf::Dictionary::withStringKeys({{xml_paragraph_style, pf::Ref<pf::Object>(style)}});
    return pf::make<VXAutotitleFormat>(pf::as<pf::Array>(decoder->decodeObjectForKey(kElements)), paragraphAttributes.get());
}

const VXXMLClass* VXAutotitleFormat::xmlClass()
{
    static const VXXMLClass c{"VXAutotitleFormat", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleFormat::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kElements, VXXMLNSArrayBuilder::builderWithElementBuilder(VXAutotitleFormatElement::xmlBuilder())},
                     {kParagraphAttributes, VXXMLDictionaryBuilder::builderWithElementBuilders(paragraph_attributeXMLBuilders())},
                     {kOlderParagraphStyle, VXXMLPooledReferenceBuilder()}});
}

// ---- the oldest archives ----

pf::Ref<pf::Object> VXAutonumFormatElement::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The archive is a sequence without keys, so the reads below must keep this order, and a value
    // must be read even if it is not used in the end.
    const int64_t version = VXArchivedClassVersion(coder, "VXAutonumFormatElement", 1);
    const int32_t type = coder.decodeInt();
    const QString text = VXDecodeStringObject(coder, "format element text");
    const int32_t specifier = coder.decodeInt();
    pf::Ref<VXCharacterStyle> style = VXDecodeObjectOfClass<VXCharacterStyle>(coder, "format element style", true);
    pf::Ref<VXCharacterStyleVariation> variation;
    // Version 0 elements hold no variation; reading one there would take the next value in the
    // sequence for it.
    if (version != 0)
        variation = VXDecodeObjectOfClass<VXCharacterStyleVariation>(coder, "format element style variation", true);
    // A variation that is absent is replaced by one with value 0, so the dictionary below does not
    // hold a style without a variation.
    if (!variation)
        variation = VXCharacterStyleVariation::characterStyleVariationWithValue(0);
    // Without a style the variation is dropped, though it still had to be read to move the reader
    // on.
    pf::Ref<pf::Dictionary> characterAttributes;
    if (style)
        characterAttributes = pf::Dictionary::withStringKeys(
            {{kCharacterStyleKey, pf::Ref<pf::Object>(style)}, {kCharacterStyleVariationKey, pf::Ref<pf::Object>(variation)}});
    // The type is passed on as the number the archive holds, whereas the XML form goes through the
    // type names.
    return pf::make<VXAutotitleFormatElement>(type, text, specifier, characterAttributes.get());
}

pf::Ref<pf::Object> VXAutonumFormat::initWithCoder(VXSequentialArchiveReader& coder)
{
    pf::Ref<pf::Array> elements = VXDecodeObjectOfClassOr<pf::Array>(coder, "format elements", pf::Array::create());
    // VXAutonumFormatElement yields VXAutotitleFormatElement objects when read, so that is the
    // class tested for. The check matters because addRelatedStylesToStyleSet casts the members
    // without a test.
    for (const auto& element : *elements)
        if (!pf::as<VXAutotitleFormatElement>(element))
            VXFailArchivedValueOfWrongClass(coder, "format element", element.get());
    pf::Ref<VXParagraphStyle> style = VXDecodeObjectOfClass<VXParagraphStyle>(coder, "format paragraph style", true);
    pf::Ref<pf::Dictionary> paragraphAttributes;
    if (style)
        paragraphAttributes = pf::Dictionary::withStringKeys({{xml_paragraph_style, pf::Ref<pf::Object>(style)}});
    // What comes back is a VXAutotitleFormat, not an object of the old class, built by the same
    // constructor as one read from XML.
    return pf::make<VXAutotitleFormat>(elements.get(), paragraphAttributes.get());
}
