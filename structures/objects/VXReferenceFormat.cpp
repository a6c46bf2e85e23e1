/*
 * Implements the pieces of a cross-reference format and the format that strings them together. An
 * element pairs a type with optional texts and optional character attributes, and for page numbers
 * it picks the text by where the target lies. A format owns an ordered list of elements and a name
 * that may be missing. The methods that change something return new objects, which lets many
 * references share one format. In XML a reference stores just a pooled reference to its format,
 * while the name and elements are written once in the pool entry, where equality and hash decide
 * which formats count as the same.
 */
#include "structures/objects/VXReferenceFormat.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "foundation/logging/VXLog.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <array>

namespace {
const QString kReferenceElementTypeTag = QStringLiteral("type");
const QString kReferenceElementContentsTag = QStringLiteral("contents");
const QString kReferenceElementAttributesTag = QStringLiteral("character-attributes");
const QString kReferenceFormatNameAttribute = QStringLiteral("name");
const QString kReferenceFormatElementsTag = QStringLiteral("elements");
const QString kReferenceFormatElementTag = QStringLiteral("element");

// Indexed by the element type, so the order has to match the enum: 0 is "free-text" and 9 is
// "image-title". The names are also what gets saved, so changing one makes existing files read as
// unknown types.
constexpr std::array<const char*, 10> kReferenceElementTypeNames = {
    "free-text",        "page-number",              "note-symbol",               "autotitle-format",
    "autotitle-title",  "autotitle-current-number", "autotitle-previous-number", "autotitle-range-start",
    "autotitle-range-end", "image-title"};

// Null and empty both become null, which leaves a single form of "unstyled" for comparing and
// encoding. Anything else is copied, so the element does not depend on the caller's dictionary.
pf::Ref<pf::Dictionary> nonEmptyDictionaryCopy(const pf::Dictionary* d)
{
    return d && !d->isEmpty() ? pf::dynamicCast<pf::Dictionary>(d->copy()) : nullptr;
}

// For types that need neither texts nor styling of their own when created; both can be set later
// through the methods that change contents or attributes.
pf::Ref<VXReferenceFormatElement> plainReferenceElement(int32_t type)
{
    return VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(type, nullptr, nullptr);
}
}

// ---- elements ----

VXReferenceFormatElement::VXReferenceFormatElement(int32_t type, const pf::Dictionary* contents,
                                                   const pf::Dictionary* characterAttributes)
    : type_(type), contents_(contents ? pf::dynamicCast<pf::Dictionary>(contents->copy()) : nullptr),
      characterAttributes_(nonEmptyDictionaryCopy(
          characterAttributes ? dictionaryByExtractingCharacterAttributes(characterAttributes).get() : nullptr))
{
}

// The temporary dictionary lives until the end of the full expression, long enough for the
// constructor to take its own copy.
pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::freeTextElementWithText(const QString& text)
{
    return initWithElementTypeContentsCharacterAttributes(
        FreeText, pf::Dictionary::withStringKeys({{VXReferenceContentsDefault, pf::str(text)}}).get(), nullptr);
}

// With the default text as its one entry the element is not relative, and every position falls
// through to "#".
pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::pageNumberElement()
{
    return initWithElementTypeContentsCharacterAttributes(
        PageNumber, pf::Dictionary::withStringKeys({{VXReferenceContentsDefault, pf::str("#")}}).get(), nullptr);
}

pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::noteSymbolElement() { return plainReferenceElement(NoteSymbol); }
pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::autotitleFormatElement() { return plainReferenceElement(AutotitleFormat); }
pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::autotitleTitleElement() { return plainReferenceElement(AutotitleTitle); }
pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::autotitleCurrentNumberElement()
{
    return plainReferenceElement(AutotitleCurrentNumber);
}
pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::autotitlePreviousNumberElement()
{
    return plainReferenceElement(AutotitlePreviousNumber);
}
pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::autotitleRangeStartElement()
{
    return plainReferenceElement(AutotitleRangeStart);
}
pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::autotitleRangeEndElement()
{
    return plainReferenceElement(AutotitleRangeEnd);
}
pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::imageTitleElement() { return plainReferenceElement(ImageTitle); }

QString VXReferenceFormatElement::referenceFormatElementTypeToString(int32_t type)
{
    // The table is indexed without a further check, so this test must come first: -1 and 10 are
    // both logged and give an empty name.
    if (type < 0 || type >= int32_t(kReferenceElementTypeNames.size())) {
        VXLog_imp(1, "referenceFormatElementTypeToString: unknown type: %d", type);
        return QString("");
    }
    return QString::fromLatin1(kReferenceElementTypeNames[size_t(type)]);
}

int32_t VXReferenceFormatElement::stringToReferenceFormatElementType(const QString& name)
{
    // The comparison is exact and case-sensitive; "Page-Number" is not found and ends up as free
    // text.
    for (size_t i = 0; i < kReferenceElementTypeNames.size(); ++i)
        if (name == QLatin1String(kReferenceElementTypeNames[i]))
            return int32_t(i);
    VXLog_imp(1, "stringToReferenceFormatElementType: unknown string: %@", name);
    return FreeText;
}

// Counts the entries without looking at their keys. A page number with just "default" has one and
// is not relative; adding "next-page" makes two, and the text may then change with the target's
// position.
bool VXReferenceFormatElement::isRelaive() const
{
    return type_ == PageNumber && contents_ && contents_->count() > 1;
}

// The constructor filters what is passed in, so paragraph attributes in the dictionary are
// dropped. Null or a dictionary without character attributes makes the new element unstyled.
pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::referenceFormatElementByChangingCharacterAttributes(
    const pf::Dictionary* attributes) const
{
    return initWithElementTypeContentsCharacterAttributes(type_, contents_.get(), attributes);
}

// Null contents are allowed and leave the element without texts; its styling is kept.
pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::referenceFormatElementByChangingContents(
    const pf::Dictionary* contents) const
{
    return initWithElementTypeContentsCharacterAttributes(type_, contents, characterAttributes_.get());
}

// The space is there to carry the attributes, since a string without characters has nothing to
// attach them to. Its text is not read back by elementWithStyledComponant.
pf::Ref<pf::AttributedString> VXReferenceFormatElement::styledComponant() const
{
    return isStyled() ? pf::AttributedString::create(QStringLiteral(" "), characterAttributes_) : nullptr;
}

pf::Ref<VXReferenceFormatElement> VXReferenceFormatElement::elementWithStyledComponant(const pf::AttributedString* component) const
{
    // Only the attributes of the first character count, so a component styled in several ways is
    // reduced to its start. A null or empty component removes the element's styling.
    pf::Dictionary* attributes = component && component->length() > 0 ? component->attributesAtIndex(0, nullptr) : nullptr;
    return referenceFormatElementByChangingCharacterAttributes(attributes);
}

// Picks the most specific text first and falls back in steps: the text for the same or a
// neighbouring page, then "above" or "below", then the default. For a target on page 5 seen from
// page 4 that is "next-page" (or "opposite-page"), then "below", then "default"; for a target on
// page 9 it starts at "below".
QString VXReferenceFormatElement::pageNumberTextForTargetPageReferencePage(int64_t targetPage, int64_t referencePage,
                                                                         bool targetBeforeReference,
                                                                         bool targetOnOddPage) const
{
    // A missing dictionary, a missing key and an empty text all come out as empty, and the
    // fallbacks below treat them alike.
    auto text = [this](const QString& key) -> QString {
        pf::Object* value = contents_ ? contents_->objectForKey(key) : nullptr;
        return value ? pf::stringValue(value) : QString();
    };
    QString chosen;
    if (targetPage == referencePage)
        chosen = text(targetBeforeReference ? VXReferenceContentsAboveSamePage : VXReferenceContentsBelowSamePage);
    else if (targetPage == referencePage + 1)
        chosen = targetOnOddPage && !text(VXReferenceContentsOppositePage).isEmpty() ? text(VXReferenceContentsOppositePage)
                                                                                     : text(VXReferenceContentsNextPage);
    else if (targetPage == referencePage - 1)
        chosen = text(VXReferenceContentsPreviousPage);
    if (chosen.isEmpty()) {
        // On one page the order in the text decides, on different pages the page numbers alone.
        // With both on page 4 and the target after the reference, an empty "below-same-page" leads
        // to "below".
        const bool later = targetPage > referencePage || (targetPage == referencePage && !targetBeforeReference);
        chosen = text(later ? VXReferenceContentsBelow : VXReferenceContentsAbove);
    }
    // This may still be empty when the element has no default text.
    return chosen.isEmpty() ? text(VXReferenceContentsDefault) : chosen;
}

bool VXReferenceFormatElement::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXReferenceFormatElement*>(other);
    // The style identifiers can be ignored only in the character attributes; the contents are
    // compared exactly in either case.
    return o && o->type_ == type_ && pf::isEqual(o->contents_.get(), contents_.get())
           && VXObjectsOrNilsDeeplyEqual(characterAttributes_.get(), o->characterAttributes_.get(), ignoreStyleIDs);
}

size_t VXReferenceFormatElement::hash() const
{
    // Character attributes are left out, so elements that differ just in styling share a hash and
    // are told apart by the comparison. Equal elements still hash alike, which is what lookup
    // needs; a field that equality does not compare must not be added here.
    return pf::hashCombine(std::hash<int32_t>()(type_), contents_ ? contents_->hash() : 0);
}

pf::Ref<pf::Object> VXReferenceFormatElement::copy() const
{
    return initWithElementTypeContentsCharacterAttributes(type_, contents_.get(), characterAttributes_.get());
}

QString VXReferenceFormatElement::description() const
{
    // The type name and attributes go in with one arg() call, so a "%" sequence inside the first
    // is not taken for a placeholder by the second. simplified() removes the blank left at the end
    // when there are no attributes.
    return QStringLiteral("<%1: %2> %3 %4")
        .arg(QString::fromLatin1(className()))
        .arg(quintptr(this), 0, 16)
        .arg(referenceFormatElementTypeToString(type_), characterAttributes_ ? characterAttributes_->description() : QString())
        .simplified();
}

void VXReferenceFormatElement::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The type is saved by name and not by number. Its tag, like the two below, must match a key
    // in xmlBuilder, which supplies the builder for reading it.
    encoder->encodeStringWithTag(referenceFormatElementTypeToString(type_), kReferenceElementTypeTag);
    if (contents_ && !contents_->isEmpty())
        encoder->encodeDictionaryWithTagKeyMappings(contents_.get(), kReferenceElementContentsTag, nullptr);
    if (characterAttributes_)
        encoder->encodeDictionaryWithTagKeyMappings(characterAttributes_.get(), kReferenceElementAttributesTag,
                                                    character_internalToXMLMapping());
}

pf::Ref<pf::Object> VXReferenceFormatElement::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Goes through the normal constructor, so attributes read from a file are filtered and an
    // empty dictionary becomes null just as for elements made in code.
    return initWithElementTypeContentsCharacterAttributes(
        stringToReferenceFormatElementType(pf::stringValue(decoder->decodeObjectForKey(kReferenceElementTypeTag))),
        pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kReferenceElementContentsTag)),
        pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kReferenceElementAttributesTag)));
}

const VXXMLClass* VXReferenceFormatElement::xmlClass()
{
    // The last three members are null because elements are written inside their format and have no
    // pool entry; the class record of the format fills them in.
    static const VXXMLClass c{"VXReferenceFormatElement", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr,
                              nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXReferenceFormatElement::xmlBuilder()
{
    // Each contents key needs its builder here, so a new key has to be added to this map as well
    // as to the header. The position texts are strings; the level index is the one number and is
    // inserted separately.
    VXXMLBuilderMap contents;
    for (const QString& key : {VXReferenceContentsDefault, VXReferenceContentsAbove, VXReferenceContentsBelow,
                               VXReferenceContentsAboveSamePage, VXReferenceContentsBelowSamePage,
                               VXReferenceContentsPreviousPage, VXReferenceContentsNextPage, VXReferenceContentsOppositePage})
        contents.insert(key, VXXMLStringBuilder());
    contents.insert(VXReferenceContentsPreviousLevelIndex, VXXMLNumberBuilder());
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kReferenceElementTypeTag, VXXMLStringBuilder()},
                     {kReferenceElementContentsTag, VXXMLDictionaryBuilder::builderWithElementBuilders(contents)},
                     {kReferenceElementAttributesTag, VXCharacterAttributesDictionaryBuilder()}});
}

// ---- formats ----

VXReferenceFormat::VXReferenceFormat(std::vector<pf::Ref<VXReferenceFormatElement>> elements, const QString& formatName)
    : elements_(std::move(elements)), formatName_(formatName)
{
}

bool VXReferenceFormat::hasRelativeElements() const
{
    // Worked out on the first call and kept. The cached answer stays valid because a change of
    // elements makes a new format, which starts with its own empty cache.
    if (!hasRelativeElements_)
        hasRelativeElements_ = std::any_of(elements_.begin(), elements_.end(), [](const auto& e) { return e->isRelaive(); });
    return *hasRelativeElements_;
}

pf::Ref<VXReferenceFormat> VXReferenceFormat::referenceFormatBySettingName(const QString& name) const
{
    // QString treats a null and an empty string as equal, so the null test is needed to tell "no
    // name" from an empty name. Going from no name to "" therefore makes a new format.
    if (name.isNull() == formatName_.isNull() && name == formatName_)
        return pf::Ref<VXReferenceFormat>(const_cast<VXReferenceFormat*>(this));
    return initWithFormatElementsFormatName(elements_, name);
}

// The name is kept, so the result can carry the same name as the receiver and still be a different
// format.
pf::Ref<VXReferenceFormat> VXReferenceFormat::formatWithNewElements(std::vector<pf::Ref<VXReferenceFormatElement>> elements) const
{
    return initWithFormatElementsFormatName(std::move(elements), formatName_);
}

std::vector<pf::Ref<pf::AttributedString>> VXReferenceFormat::styledComponants() const
{
    std::vector<pf::Ref<pf::AttributedString>> components;
    // Unstyled elements leave no gap in the result: for plain, styled, styled it has two entries,
    // and entry 0 belongs to element 1. formatWithNewStyledComponants relies on this order.
    for (const auto& element : elements_)
        if (auto component = element->styledComponant())
            components.push_back(component);
    return components;
}

pf::Ref<VXReferenceFormat> VXReferenceFormat::formatWithNewStyledComponants(
    const std::vector<pf::Ref<pf::AttributedString>>& components) const
{
    std::vector<pf::Ref<VXReferenceFormatElement>> elements;
    size_t next = 0;
    for (const auto& element : elements_) {
        // `next` moves on only at a styled element, which keeps the pairing in step with
        // styledComponants. Given plain, styled, styled and one component, element 1 takes it and
        // element 2 stays as it was; surplus components are ignored.
        if (element->isStyled() && next < components.size())
            elements.push_back(element->elementWithStyledComponant(components[next++].get()));
        else
            elements.push_back(element);
    }
    return formatWithNewElements(std::move(elements));
}

bool VXReferenceFormat::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXReferenceFormat*>(other);
    // Sizes are compared before the loop, which indexes both lists with the same counter. The null
    // tests keep a missing name apart from an empty one, which the string comparison alone would
    // not.
    if (!o || o->formatName_.isNull() != formatName_.isNull() || o->formatName_ != formatName_
        || o->elements_.size() != elements_.size())
        return false;
    for (size_t i = 0; i < elements_.size(); ++i)
        if (!elements_[i]->isDeeplyEqualIgnoreStyleIDs(o->elements_[i].get(), ignoreStyleIDs))
            return false;
    return true;
}

size_t VXReferenceFormat::hash() const
{
    // Built in element order from the name and the element hashes, so formats that compare equal
    // get the same value.
    size_t h = VXHashOfString(formatName_);
    for (const auto& element : elements_)
        h = pf::hashCombine(h, element->hash());
    return h;
}

// This tag and the prefix below appear again as literals in xmlClass, and the two places have to
// agree.
const QString& VXReferenceFormat::pooledObjectTag()
{
    static const QString tag = QStringLiteral("reference-format");
    return tag;
}

const QString& VXReferenceFormat::pooledObjectPrefix()
{
    static const QString prefix = QStringLiteral("rf");
    return prefix;
}

void VXReferenceFormat::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Writes a pooled reference and not the content; the name and elements are written by
    // encodeAsPooledObjectWithVXXMLCoder.
    encoder->encodePooledObjectReferenceForType(this, pooledObjectTag());
}

void VXReferenceFormat::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // A missing name writes no attribute while an empty one writes an empty attribute, so the
    // difference can be restored on reading.
    if (!formatName_.isNull())
        encoder->addAttributeStringValue(kReferenceFormatNameAttribute, formatName_);
    // The elements get a list element of their own, which endChild has to close before anything
    // else is written at the format's level.
    encoder->startChildWithTag(kReferenceFormatElementsTag);
    for (const auto& element : elements_)
        encoder->encodeObjectWithTag(element.get(), kReferenceFormatElementTag);
    encoder->endChild();
}

pf::Ref<pf::Object> VXReferenceFormat::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    pf::Object* name = attributes ? attributes->objectForKey(kReferenceFormatNameAttribute) : nullptr;
    std::vector<pf::Ref<VXReferenceFormatElement>> elements;
    // A missing list gives a format without elements, and members of another class are skipped, so
    // the vector holds no null entries for the loops above to trip over.
    if (auto* read = pf::as<pf::Array>(decoder->decodeObjectForKey(kReferenceFormatElementsTag)))
        for (const auto& member : *read)
            if (auto element = pf::dynamicCast<VXReferenceFormatElement>(member))
                elements.push_back(element);
    // No attribute gives a null string and not an empty one, matching what the encoder left out.
    return initWithFormatElementsFormatName(std::move(elements), name ? pf::stringValue(name) : QString());
}

pf::Ref<VXXMLObjectBuilding> VXReferenceFormat::xmlBuilder()
{
    // Used where a format is referred to; pooledObjectXMLBuilder below reads the full entry in the
    // pool.
    return VXXMLPooledObjectReferenceBuilder::create();
}

pf::Ref<VXXMLObjectBuilding> VXReferenceFormat::pooledObjectXMLBuilder()
{
    // The array builder takes the element tag as well as the builder, since every member of the
    // list is written under that same tag.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kReferenceFormatElementsTag,
                      VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXReferenceFormatElement::xmlBuilder(),
                                                                               kReferenceFormatElementTag)}});
}

const VXXMLClass* VXReferenceFormat::xmlClass()
{
    // Both builders are registered here, one for references and one for pool entries, together
    // with the tag and prefix of the pool.
    static const VXXMLClass c{"VXReferenceFormat", &initWithVXXMLCoderAttributes, &xmlBuilder, &pooledObjectXMLBuilder,
                              "reference-format", "rf"};
    return &c;
}
