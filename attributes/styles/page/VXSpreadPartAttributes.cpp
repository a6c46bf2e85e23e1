/*
 * Builds, changes, compares and stores the settings of one kind of page. A record is never altered
 * after construction: the setters copy the values, change the copy and build a new record, or hand
 * back the same one when nothing was set. Keys from the override families are turned into a field
 * by spreadPartFieldForKey, and store and valueOf then reach that field. Both readers, for XML and
 * for older archives, begin with the values of create(), replace what the input holds, run the two
 * texts through the compatibility conversion and finish in the constructor, which takes its own
 * copies of the texts.
 */
#include "attributes/styles/page/VXSpreadPartAttributes.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "foundation/containers/VXExceptionNames.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Error.h"
#include "pf/Format.h"

namespace {

// "version" is an attribute of the holding element and the other names are child elements. The
// encoder, the decoder and xmlBuilder share these constants, and the strings are part of the
// stored format, so changing one means that values in existing files are no longer found and fall
// back to those of an empty part.
const QString kVersion = QStringLiteral("version");
const QString kPageColor = QStringLiteral("page-color");
const QString kHeaderVisible = QStringLiteral("header-visible");
const QString kFooterVisible = QStringLiteral("footer-visible");
const QString kHeaderText = QStringLiteral("header-text");
const QString kFooterText = QStringLiteral("footer-text");
const QString kHeaderHeight = QStringLiteral("header-height");
const QString kFooterHeight = QStringLiteral("footer-height");
const QString kAutoHeaderHeight = QStringLiteral("auto-header-height");
const QString kAutoFooterHeight = QStringLiteral("auto-footer-height");
const QString kBackgroundImage = QStringLiteral("background-image");

// Header and footer texts are written with paragraphs and lists, and read
// back ending with the end-of-text character.
constexpr int32_t kTextWritingFlags = VXStringCodingParagraphsAndLists;
constexpr int32_t kTextReadingFlags = VXStringCodingParagraphsAndLists | VXStringCodingTerminateWithEOT;

// Null stays null. The copy separates the record from the caller's text, which may be a mutable
// string that is edited later.
pf::Ref<pf::AttributedString> copied(const pf::AttributedString* text)
{
    return text ? pf::dynamicCast<pf::AttributedString>(text->copy()) : nullptr;
}


// Stores a value into the field a key addresses.
void store(VXSpreadPartAttributes::Values& v, VXSpreadPartField f, pf::Object* value)
{
    // This switch and the one in valueOf must cover the same fields. A field without a case would
    // be dropped silently here and read back as null there.
    switch (f) {
    case VXSpreadPartField::BackgroundColor: v.backgroundColor = pf::Ref<VXColor>(pf::as<VXColor>(value)); break;
    case VXSpreadPartField::BackgroundImage:
        v.backgroundImage = pf::Ref<VXPageBackgroundImage>(pf::as<VXPageBackgroundImage>(value));
        break;
    case VXSpreadPartField::HeaderVisible: v.hasHeader = pf::Ref<VXBool>(pf::as<VXBool>(value)); break;
    case VXSpreadPartField::HeaderHeight: v.headerHeight = pf::Ref<VXFloat>(pf::as<VXFloat>(value)); break;
    case VXSpreadPartField::AutoHeaderHeight: v.autoHeaderHeight = pf::Ref<VXBool>(pf::as<VXBool>(value)); break;
    case VXSpreadPartField::HeaderText:
        v.headerText = pf::Ref<pf::AttributedString>(pf::as<pf::AttributedString>(value));
        break;
    case VXSpreadPartField::FooterVisible: v.hasFooter = pf::Ref<VXBool>(pf::as<VXBool>(value)); break;
    case VXSpreadPartField::FooterHeight: v.footerHeight = pf::Ref<VXFloat>(pf::as<VXFloat>(value)); break;
    case VXSpreadPartField::AutoFooterHeight: v.autoFooterHeight = pf::Ref<VXBool>(pf::as<VXBool>(value)); break;
    case VXSpreadPartField::FooterText:
        v.footerText = pf::Ref<pf::AttributedString>(pf::as<pf::AttributedString>(value));
        break;
    }
}

// The pointer is borrowed from the values, so it is good for as long as they hold the object.
pf::Object* valueOf(const VXSpreadPartAttributes::Values& v, VXSpreadPartField f)
{
    switch (f) {
    case VXSpreadPartField::BackgroundColor: return v.backgroundColor.get();
    case VXSpreadPartField::BackgroundImage: return v.backgroundImage.get();
    case VXSpreadPartField::HeaderVisible: return v.hasHeader.get();
    case VXSpreadPartField::HeaderHeight: return v.headerHeight.get();
    case VXSpreadPartField::AutoHeaderHeight: return v.autoHeaderHeight.get();
    case VXSpreadPartField::HeaderText: return v.headerText.get();
    case VXSpreadPartField::FooterVisible: return v.hasFooter.get();
    case VXSpreadPartField::FooterHeight: return v.footerHeight.get();
    case VXSpreadPartField::AutoFooterHeight: return v.autoFooterHeight.get();
    case VXSpreadPartField::FooterText: return v.footerText.get();
    }
    return nullptr;
}

// Each text gets a child element of its own around the encoded content, which keeps header and
// footer apart. The start and end calls must stay paired, or the elements that follow would be
// nested wrongly.
void encodeText(VXXMLEncoder* encoder, const pf::AttributedString* text, const QString& tag)
{
    encoder->startChildWithTag(tag);
    VXDocumentFormat::shared().encodeText(text, encoder, kTextWritingFlags);
    encoder->endChild();
}

} // namespace

// The copying happens here because initWithValues, and with it the setters and both readers, ends
// in this constructor. It also parts texts that arrive shared, as the single empty string from
// create() does.
VXSpreadPartAttributes::VXSpreadPartAttributes(Values values) : values_(std::move(values))
{
    values_.headerText = copied(values_.headerText.get());
    values_.footerText = copied(values_.footerText.get());
}

// Gives a new record on each call. Header and footer point to the same empty text until the
// constructor copies it for each of them.
pf::Ref<VXSpreadPartAttributes> VXSpreadPartAttributes::create()
{
    pf::Ref<pf::AttributedString> empty = emptyTarsinAttributedStringWithCharacterStyleParagraphStyleDirection(
        VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle(),
        VXParagraphDirection::leftToRight());
    Values v;
    v.backgroundColor = VXColor::whiteColor();
    v.hasHeader = VXBool::no();
    v.hasFooter = VXBool::no();
    v.headerText = empty;
    v.footerText = empty;
    v.headerHeight = VXFloat::floatWithNumber(0.0);
    v.footerHeight = VXFloat::floatWithNumber(0.0);
    v.autoHeaderHeight = VXBool::yes();
    v.autoFooterHeight = VXBool::yes();
    v.backgroundImage = VXPageBackgroundImage::nullImage();
    return initWithValues(std::move(v));
}

// Reading is stricter than setting: an unknown key throws here, while the setters below pass over
// it.
pf::Object* VXSpreadPartAttributes::attributeForKey(const QString& key) const
{
    VXSpreadPartField f;
    if (!spreadPartFieldForKey(key, &f, nullptr))
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            pf::stringWithFormat("attributeForKey:key unknown key: %@ object: %@", key, description()));
    return valueOf(values_, f);
}

// Wraps the value in a dictionary with one entry and leaves the work to the method below, so an
// unknown key gives back this record unchanged.
pf::Ref<VXSpreadPartAttributes> VXSpreadPartAttributes::spreadPartAttributesBySettingValueForKey(pf::Object* value,
                                                                                                 const QString& key) const
{
    auto values = pf::Dictionary::withStringKeys({{key, pf::Ref<pf::Object>(value)}});
    return spreadPartAttributesBySettingAttributesFromDictionary({key}, values.get());
}

pf::Ref<VXSpreadPartAttributes> VXSpreadPartAttributes::spreadPartAttributesBySettingAttributesFromDictionary(
    const QStringList& keys, const pf::Dictionary* dictionary) const
{
    // The changes gather in one copy of the values, so setting five keys makes one new record and
    // not five.
    Values v = values_;
    bool changed = false;
    for (const QString& key : keys) {
        pf::Object* value = dictionary ? dictionary->objectForKey(key) : nullptr;
        VXSpreadPartField f;
        // A key without a value is skipped, which means a field cannot be set to null this way.
        if (!value || !spreadPartFieldForKey(key, &f, nullptr))
            continue;
        store(v, f, value);
        changed = true;
    }
    // Sharing the record is possible because it is immutable, and the cast merely fits the const
    // pointer to the reference type. Any recognised key with a value counts as a change, even if
    // that value equals the present one, and then a new record is made.
    if (!changed)
        return pf::Ref<VXSpreadPartAttributes>(const_cast<VXSpreadPartAttributes*>(this));
    return initWithValues(std::move(v));
}

bool VXSpreadPartAttributes::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXSpreadPartAttributes*>(other);
    if (!o)
        return false;
    // The four flags are compared as references, which relies on VXBool handing out one shared
    // object for each value. Heights and colour are compared by value. ignoreStyleIDs matters for
    // the texts and the image, so it is passed on to them alone.
    const Values& a = values_;
    const Values& b = o->values_;
    return a.hasHeader == b.hasHeader && a.hasFooter == b.hasFooter && pf::isEqual(a.headerHeight.get(), b.headerHeight.get())
           && pf::isEqual(a.footerHeight.get(), b.footerHeight.get())
           && VXAttributedStringsDeeplyEqual(a.headerText.get(), b.headerText.get(), ignoreStyleIDs)
           && VXAttributedStringsDeeplyEqual(a.footerText.get(), b.footerText.get(), ignoreStyleIDs)
           && a.autoHeaderHeight == b.autoHeaderHeight && a.autoFooterHeight == b.autoFooterHeight
           && pf::isEqual(a.backgroundColor.get(), b.backgroundColor.get())
           && VXObjectsOrNilsDeeplyEqual(a.backgroundImage.get(), b.backgroundImage.get(), ignoreStyleIDs);
}

// Plain equality is the strict form, in which the IDs of the styles used in the texts count.
bool VXSpreadPartAttributes::isEqual(const pf::Object* other) const
{
    return other == this
           || (dynamic_cast<const VXSpreadPartAttributes*>(other) && isDeeplyEqualIgnoreStyleIDs(other, false));
}

// Uses the two visibility flags as references, just as the comparison does, so equal records get
// equal hashes. With shared yes and no objects there are four combinations, so many different
// parts collide and isEqual has to tell them apart.
size_t VXSpreadPartAttributes::hash() const
{
    return pf::hashCombine(std::hash<const void*>()(values_.hasHeader.get()), std::hash<const void*>()(values_.hasFooter.get()));
}

// Styles are collected from the two texts; the other values are not visited.
void VXSpreadPartAttributes::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(values_.headerText.get(), styleSet, false);
    VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(values_.footerText.get(), styleSet, false);
}

void VXSpreadPartAttributes::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // This number is counted separately from the class version of the older archives, which goes
    // up to 3. The decoder passes it to the text conversion together with the XML text type.
    encoder->addAttributeIntValue(kVersion, 1);
    encoder->encodeObjectWithTag(values_.backgroundColor.get(), kPageColor);
    encoder->encodeObjectWithTag(values_.hasHeader.get(), kHeaderVisible);
    encoder->encodeObjectWithTag(values_.hasFooter.get(), kFooterVisible);
    encodeText(encoder, values_.headerText.get(), kHeaderText);
    encodeText(encoder, values_.footerText.get(), kFooterText);
    encoder->encodeObjectWithTag(values_.headerHeight.get(), kHeaderHeight);
    encoder->encodeObjectWithTag(values_.footerHeight.get(), kFooterHeight);
    encoder->encodeObjectWithTag(values_.autoHeaderHeight.get(), kAutoHeaderHeight);
    encoder->encodeObjectWithTag(values_.autoFooterHeight.get(), kAutoFooterHeight);
    // Without an image the child is left out, and the decoder then keeps the null image that
    // create() supplies.
    if (values_.backgroundImage)
        encoder->encodeObjectWithTag(values_.backgroundImage.get(), kBackgroundImage);
}

// A child that is missing takes the value of an empty part (automatic
// heights on, no image, as stored files have always implied; the rest as a
// new part), so that every part can be laid out.
pf::Ref<pf::Object> VXSpreadPartAttributes::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    // Without attributes the version is 0, and text that is not a number also gives 0, since that
    // is what toLongLong returns on failure.
    const int64_t version = attributes ? pf::stringValue(attributes->objectForKey(kVersion)).toLongLong() : 0;
    pf::Ref<VXSpreadPartAttributes> empty = create();
    Values v = empty->values_;
    // Overwrites a field when its child was decoded and otherwise leaves the default. An element
    // holding just a header height of 36 thus becomes a white part with hidden header and footer,
    // header height 36, footer height 0 and automatic heights on.
    auto take = [&](const QString& key, VXSpreadPartField f) {
        if (pf::Object* value = decoder->decodeObjectForKey(key))
            store(v, f, value);
    };
    take(kPageColor, VXSpreadPartField::BackgroundColor);
    take(kHeaderVisible, VXSpreadPartField::HeaderVisible);
    take(kFooterVisible, VXSpreadPartField::FooterVisible);
    take(kHeaderText, VXSpreadPartField::HeaderText);
    take(kFooterText, VXSpreadPartField::FooterText);
    take(kHeaderHeight, VXSpreadPartField::HeaderHeight);
    take(kFooterHeight, VXSpreadPartField::FooterHeight);
    take(kAutoHeaderHeight, VXSpreadPartField::AutoHeaderHeight);
    take(kAutoFooterHeight, VXSpreadPartField::AutoFooterHeight);
    take(kBackgroundImage, VXSpreadPartField::BackgroundImage);
    // Runs after the defaults are in place, so the empty text of a missing child is converted too.
    v.headerText = VXDocumentFormat::shared().compatibilityProcessTextForTypeVersion(v.headerText.get(), VXTextTypeSpreadPartXML, version);
    v.footerText = VXDocumentFormat::shared().compatibilityProcessTextForTypeVersion(v.footerText.get(), VXTextTypeSpreadPartXML, version);
    return initWithValues(std::move(v));
}

const VXXMLClass* VXSpreadPartAttributes::xmlClass()
{
    // The three null entries are those that VXParagraphStyle fills with a pooled builder, tag and
    // prefix. A part has no pooled form and is written in place inside its holder.
    static const VXXMLClass c{"VXSpreadPartAttributes", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr,
                              nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXSpreadPartAttributes::xmlBuilder()
{
    // These children must match the tags written by encodeWithVXXMLCoder and taken by the decoder;
    // a new value has to be added in all three places.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {
                        {kPageColor, VXXMLBuilderFor<VXColor>()},
                        {kHeaderVisible, VXXMLBuilderFor<VXBool>()},
                        {kFooterVisible, VXXMLBuilderFor<VXBool>()},
                        {kAutoHeaderHeight, VXXMLBuilderFor<VXBool>()},
                        {kAutoFooterHeight, VXXMLBuilderFor<VXBool>()},
                        {kHeaderText, VXDocumentFormat::shared().textDecoderWithFlags(kTextReadingFlags)},
                        {kFooterText, VXDocumentFormat::shared().textDecoderWithFlags(kTextReadingFlags)},
                        {kHeaderHeight, VXXMLBuilderFor<VXFloat>()},
                        {kFooterHeight, VXXMLBuilderFor<VXFloat>()},
                        {kBackgroundImage, VXPageBackgroundImage::xmlBuilder()},
                    });
}

// The page colour came with version 3 (white before), the heights with
// version 1 (20 points before); heights were always automatic and there was
// no image. The texts then go through the conversion of texts of their
// version. Missing values take those of an empty part.
pf::Ref<pf::Object> VXSpreadPartAttributes::initWithCoder(VXSequentialArchiveReader& coder)
{
    const int64_t version = VXArchivedClassVersion(coder, "VXSpreadPartAttributes", 3);
    // The archive is read in sequence, so the order of the decode calls below is the format
    // itself. A version 2 archive, for example, gives header visibility, footer visibility, header
    // text, footer text, header height and footer height, with no colour in front.
    Values v = create()->values_;
    v.backgroundColor = version >= 3 ? VXDecodePlatformColor(coder, "page colour", VXColor::whiteColor())
                                     : pf::Ref<VXColor>(VXColor::whiteColor());
    v.hasHeader = VXDecodeObjectOfClassOr<VXBool>(coder, "header visibility", v.hasHeader);
    v.hasFooter = VXDecodeObjectOfClassOr<VXBool>(coder, "footer visibility", v.hasFooter);
    v.headerText = VXDecodeObjectOfClassOr<pf::AttributedString>(coder, "header text", v.headerText);
    v.footerText = VXDecodeObjectOfClassOr<pf::AttributedString>(coder, "footer text", v.footerText);
    if (version >= 1) {
        v.headerHeight = VXDecodeObjectOfClassOr<VXFloat>(coder, "header height", v.headerHeight);
        v.footerHeight = VXDecodeObjectOfClassOr<VXFloat>(coder, "footer height", v.footerHeight);
    } else {
        // These archives hold no heights, and 20 is set here because create() would leave 0.
        v.headerHeight = VXFloat::floatWithNumber(20.0);
        v.footerHeight = VXFloat::floatWithNumber(20.0);
    }
    v.autoHeaderHeight = VXBool::yes();
    v.autoFooterHeight = VXBool::yes();
    v.backgroundImage = VXPageBackgroundImage::nullImage();
    const VXDocumentFormat& format = VXDocumentFormat::shared();
    // The legacy text type goes with the version numbers of this archive format, as the same
    // number means something else in XML.
    v.headerText = format.compatibilityProcessTextForTypeVersion(v.headerText.get(), VXTextTypeSpreadPartLegacy, version);
    v.footerText = format.compatibilityProcessTextForTypeVersion(v.footerText.get(), VXTextTypeSpreadPartLegacy, version);
    return initWithValues(std::move(v));
}
