/*
 * Holds a page style: three flag-like settings, a margins record and one part each for odd, even
 * and first pages, all kept in one Values record of references. The same part object may stand
 * behind several page families, so a change builds a new part and swaps the reference. Changes
 * from outside go through the setters, which compare first and mark the rendering changed only
 * when something differs. Overrides reach those setters by key, while the XML and archive readers
 * first fill a complete Values record, converting older layouts on the way, and then create the
 * style from it.
 */
#include "attributes/styles/page/VXPageStyle.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "foundation/containers/VXExceptionNames.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/VXStyleRebinding.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Error.h"
#include "pf/Format.h"
#include "pf/String.h"

namespace {

// These tags are shared by the encoder, the decoder and the builder map, so their spelling must
// stay exactly as it is, underscore included. If one changed, elements already saved would decode
// to nothing under the new tag and the style would silently take the fallback for that value.
const QString kDifferentFirstPage = QStringLiteral("different-first-page");
const QString kDifferentOddAndEven = QStringLiteral("different-odd-and_even");
const QString kPageNumberType = QStringLiteral("page-number-type");
const QString kMarginsAndOrientation = QStringLiteral("margins-and-orientation");
const QString kOddAttributes = QStringLiteral("odd-attributes");
const QString kEvenAttributes = QStringLiteral("even-attributes");
const QString kFirstAttributes = QStringLiteral("first-attributes");
// Elements of page styles written before the first page had its own part.
const QString kPageStyleType = QStringLiteral("page-style-type");
const QString kFirstHeaderVisible = QStringLiteral("first-header-visible");
const QString kFirstFooterVisible = QStringLiteral("first-footer-visible");


// Setters and equality tests compare flags by address, not by value, so a computed flag is taken
// from VXBool::yes() or VXBool::no() rather than built anew.
VXBool* boolValueOf(bool value)
{
    return value ? VXBool::yes() : VXBool::no();
}

} // namespace

VXPageStyle::VXPageStyle(const QString& name, const QString& styleID, Values values)
    : VXBracketedStyle(name, styleID), values_(std::move(values))
{
}

pf::Ref<VXPageStyle> VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(const QString& name,
                                                                                   VXParagraphStyle* paragraphStyle,
                                                                                   VXCharacterStyle* characterStyle)
{
    // The empty text is made with the given character and paragraph styles, so a header or footer
    // that is still empty already carries the styles for the first text typed into it.
    pf::Ref<pf::AttributedString> empty = emptyTarsinAttributedStringWithCharacterStyleParagraphStyleDirection(
        characterStyle, paragraphStyle, VXParagraphDirection::leftToRight());
    VXSpreadPartAttributes::Values part;
    part.backgroundColor = VXColor::whiteColor();
    part.hasHeader = VXBool::no();
    part.hasFooter = VXBool::no();
    part.headerText = empty;
    part.footerText = empty;
    part.headerHeight = VXFloat::floatWithNumber(20.0);
    part.footerHeight = VXFloat::floatWithNumber(20.0);
    part.autoHeaderHeight = VXBool::yes();
    part.autoFooterHeight = VXBool::yes();
    part.backgroundImage = VXPageBackgroundImage::nullImage();
    // One part serves odd, even and first pages at the start. That holds because setters replace a
    // family's reference and leave the part itself alone: after the first page gets a header, the
    // odd and even pages still point to this part.
    pf::Ref<VXSpreadPartAttributes> shared = VXSpreadPartAttributes::initWithValues(std::move(part));
    Values v;
    v.differentFirstPage = VXBool::no();
    v.differentOddAndEven = VXBool::no();
    v.numberType = VXPageNumberType::pageNumberTypeWithValue(0);
    v.marginsAndOrientation = VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
    v.oddAttributes = shared;
    v.evenAttributes = shared;
    v.firstAttributes = shared;
    // A fresh style ID is generated on each call, so two styles made from the same name and styles
    // are still told apart by ID.
    return initWithNameStyleIDValues(name, generateUniqueStyleID(), std::move(v));
}

pf::Ref<VXPageStyle> VXPageStyle::initWithPageStyleUniqueID(const VXPageStyle* style, bool uniqueID)
{
    // Copying Values copies references, so both styles share their parts and margins until a
    // setter on one of them replaces a reference. With uniqueID false the copy keeps the ID too,
    // and then only the object's address tells it from its source. The source must not be null.
    return initWithNameStyleIDValues(style->styleName(), uniqueID ? generateUniqueStyleID() : style->styleID(),
                                     style->values_);
}

VXPageStyle* VXPageStyle::defaultPageStyle()
{
    // Built on the first call and kept for the life of the program, which also keeps its generated
    // style ID constant. The pointer returned is owned by this static, and a setter called on it
    // changes the default for all its users.
    static const pf::Ref<VXPageStyle> shared = initWithPageStyleNameParagraphStyleCharacterStyle(
        QStringLiteral("default"), VXParagraphStyle::defaultParagraphStyle(), VXCharacterStyle::defaultCharacterStyle());
    return shared.get();
}

// ---- setters ----

template <class T> void VXPageStyle::storeIfNotSameObject(pf::Ref<T>& field, T* value)
{
    // Compares addresses only: an equal value held in another object counts as a change and marks
    // the rendering changed. This suits the flags and the number type, which are compared by
    // address in the equality tests as well.
    if (field.get() == value)
        return;
    field = pf::Ref<T>(value);
    markRenderingChanged();
}

void VXPageStyle::storePart(pf::Ref<VXSpreadPartAttributes>& field, VXSpreadPartAttributes* value)
{
    // Parts are often rebuilt with the same content, so they are compared by content; an equal
    // part leaves the old object in place and causes no rendering change. The false argument means
    // that style IDs count, so a part whose texts use styles with other IDs is stored.
    if (VXObjectsOrNilsDeeplyEqual(field.get(), value, false))
        return;
    field = pf::Ref<VXSpreadPartAttributes>(value);
    markRenderingChanged();
}

void VXPageStyle::setNumberType(VXPageNumberType* value) { storeIfNotSameObject(values_.numberType, value); }
void VXPageStyle::setDifferentFirstPage(VXBool* value) { storeIfNotSameObject(values_.differentFirstPage, value); }
void VXPageStyle::setDifferentOddAndEven(VXBool* value) { storeIfNotSameObject(values_.differentOddAndEven, value); }
void VXPageStyle::setOddAttributes(VXSpreadPartAttributes* value) { storePart(values_.oddAttributes, value); }
void VXPageStyle::setEvenAttributes(VXSpreadPartAttributes* value) { storePart(values_.evenAttributes, value); }
void VXPageStyle::setFirstAttributes(VXSpreadPartAttributes* value) { storePart(values_.firstAttributes, value); }

void VXPageStyle::setMarginsAndOrientation(VXPageMarginsAndOrientation* value)
{
    // Each "BySetting" operation on the margins answers a new record, so an address comparison
    // would report a change even when, say, a top margin of 90 is set to 90 again. Comparing by
    // value avoids that.
    if (pf::isEqual(values_.marginsAndOrientation.get(), value))
        return;
    values_.marginsAndOrientation = pf::Ref<VXPageMarginsAndOrientation>(value);
    markRenderingChanged();
}

// ---- overrides ----

pf::Object* VXPageStyle::attributeForKey(const QString& key) const
{
    // Keys of the style as a whole are tried first, then the keys of the parts. The result is not
    // retained for the caller and lives only as long as the style keeps that value.
    if (key == kDifferentFirstPageOverride)
        return differentFirstPage();
    if (key == kDifferentOddAndEvenPagesOverride)
        return differentOddAndEven();
    if (key == kPageNumberTypeOverride)
        return numberType();
    if (key == kMarginsAndOrientationOverride)
        return marginsAndOrientation();
    VXPageFamily family;
    // The family read from the key selects the part, and the whole key is then handed on for the
    // part to find the field. A style without that part answers null; only a key that belongs to
    // neither group throws.
    if (spreadPartFieldForKey(key, nullptr, &family)) {
        const VXSpreadPartAttributes* part = family == VXPageFamily::Odd    ? oddAttributes()
                                             : family == VXPageFamily::Even ? evenAttributes()
                                                                            : firstAttributes();
        return part ? part->attributeForKey(key) : nullptr;
    }
    throw pf::Exception(VXInternalInconsistencyExceptionName,
                        pf::stringWithFormat("attributeForKey unknown key: %@ object: %@", key, description()));
}

void VXPageStyle::setAttributeForKey(pf::Object* value, const QString& key)
{
    // Takes the same keys as attributeForKey, but an unknown key is ignored here where the getter
    // throws.
    if (key == kDifferentFirstPageOverride)
        return setDifferentFirstPage(pf::as<VXBool>(value));
    if (key == kDifferentOddAndEvenPagesOverride)
        return setDifferentOddAndEven(pf::as<VXBool>(value));
    if (key == kPageNumberTypeOverride)
        return setNumberType(pf::as<VXPageNumberType>(value));
    if (key == kMarginsAndOrientationOverride)
        return setMarginsAndOrientation(pf::as<VXPageMarginsAndOrientation>(value));
    VXPageFamily family;
    if (!spreadPartFieldForKey(key, nullptr, &family))
        return;
    // Each case builds a new part with one field replaced, since the current one may also serve
    // another family. The temporary reference lives until the end of the statement, long enough
    // for storePart to take its own. A family without a part stays without one and the value is
    // dropped.
    switch (family) {
    case VXPageFamily::Odd:
        if (oddAttributes())
            setOddAttributes(oddAttributes()->spreadPartAttributesBySettingValueForKey(value, key).get());
        break;
    case VXPageFamily::Even:
        if (evenAttributes())
            setEvenAttributes(evenAttributes()->spreadPartAttributesBySettingValueForKey(value, key).get());
        break;
    case VXPageFamily::FirstPage:
        if (firstAttributes())
            setFirstAttributes(firstAttributes()->spreadPartAttributesBySettingValueForKey(value, key).get());
        break;
    }
}

pf::Object* VXPageStyle::resolveAttributeWithDict(const QString& key, const pf::Dictionary* overrides) const
{
    // An override wins over the style's own value. Without one, or without a dictionary, the
    // lookup falls through to attributeForKey, so a key that is neither overridden nor known
    // throws.
    if (pf::Object* value = overrides ? overrides->objectForKey(key) : nullptr)
        return value;
    return attributeForKey(key);
}

void VXPageStyle::applyPageOverridesFromDictionaryForceNotification(const pf::Dictionary* overrides, bool force)
{
    // The loop goes over the known keys and not over the dictionary, so foreign entries are passed
    // over and values are applied in a fixed order. All setters run between startModification and
    // endModification. With force set, the change is announced even when the overrides are null or
    // equal what the style already has.
    startModification();
    if (overrides)
        for (const QString& key : allPageOverrideKeys())
            if (pf::Object* value = overrides->objectForKey(key))
                setAttributeForKey(value, key);
    if (force)
        forceRenderingChanged();
    endModification();
}

pf::Ref<pf::Array> VXPageStyle::collectRedundentOverrideKeys(const pf::Dictionary* attributes) const
{
    // An override is redundant when it deeply equals the style's own value, style IDs included, so
    // that removing it would not alter the result. The answer is null, not an empty array, when
    // there are no attributes or nothing is redundant; callers must test for that.
    if (!attributes)
        return nullptr;
    pf::Ref<pf::MutableArray> keys;
    for (const QString& key : allPageOverrideKeys()) {
        pf::Object* value = attributes->objectForKey(key);
        if (value && VXObjectsOrNilsDeeplyEqual(value, attributeForKey(key), false)) {
            if (!keys)
                keys = pf::MutableArray::create();
            keys->addObject(pf::str(key));
        }
    }
    return keys;
}

pf::Ref<pf::Dictionary> VXPageStyle::convertOverridesFromPre29(const pf::Dictionary* overrides) const
{
    // Works on a copy and leaves the caller's dictionary as it was; null overrides start from an
    // empty one. The resolve helper looks into this copy, so it sees the results of the steps
    // already done, which makes their order matter.
    auto converted = overrides ? overrides->mutableCopy() : pf::MutableDictionary::create();
    auto resolve = [&](const QString& key) { return VXBool::isYes(resolveAttributeWithDict(key, converted.get())); };

    // The old page kind becomes the odd-and-even flag: value 1 gives yes, any other value no. This
    // must come before oddEven is resolved below, or the flag would still come from the style or
    // an older override.
    if (auto* type = pf::as<VXEnum>(converted->objectForKey(kPageStyleTypeOverride_deprecated))) {
        converted->setObjectForKey(pf::Ref<pf::Object>(boolValueOf(type->value() == 1)), kDifferentOddAndEvenPagesOverride);
        converted->removeObjectForKey(kPageStyleTypeOverride_deprecated);
    }
    const bool oddEven = resolve(kDifferentOddAndEvenPagesOverride);

    // Compares the first page's old visibility with that of the other pages and writes first-page
    // overrides only if they disagree. Example: the old first-header key says no and the odd
    // header resolves to yes, so different-first-page becomes yes and the first page's header
    // visibility no. Had both been yes, only the old key would be removed.
    auto convertVisibility = [&](const QString& oldKey, VXSpreadPartField field) {
        bool first;
        if (pf::Object* old = converted->objectForKey(oldKey)) {
            first = VXBool::isYes(old);
            converted->removeObjectForKey(oldKey);
        } else {
            // Without the old key the style's own first part decides, and a missing part counts as
            // not visible.
            VXSpreadPartAttributes* part = firstAttributes();
            first = part && VXBool::isYes(field == VXSpreadPartField::HeaderVisible ? part->hasHeader() : part->hasFooter());
        }
        bool other = resolve(spreadPartKey(VXPageFamily::Odd, field));
        // With differing odd and even pages, a header shown on either side counts as shown: odd no
        // and even yes give yes. Otherwise the even value has no influence.
        if (oddEven)
            other = other || resolve(spreadPartKey(VXPageFamily::Even, field));
        if (first != other) {
            // The flag is written only if it does not already resolve to yes, which keeps the
            // result free of an override that changes nothing.
            if (!VXBool::isYes(resolveAttributeWithDict(kDifferentFirstPageOverride, overrides)))
                converted->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), kDifferentFirstPageOverride);
            converted->setObjectForKey(pf::Ref<pf::Object>(boolValueOf(first)), spreadPartKey(VXPageFamily::FirstPage, field));
        }
    };
    convertVisibility(kFirstHeaderVisibleOverride_deprecated, VXSpreadPartField::HeaderVisible);
    convertVisibility(kFirstFooterVisibleOverride_deprecated, VXSpreadPartField::FooterVisible);

    // Text and height overrides of the other pages are carried to the first page too, replacing
    // any first-page override already there. The odd value is preferred: with heights of 30 for
    // odd and 40 for even the first page gets 30, and with only the even one it gets 40. The
    // style's own values are not consulted, so a field without an override gets none.
    for (VXSpreadPartField field : {VXSpreadPartField::HeaderText, VXSpreadPartField::HeaderHeight,
                                    VXSpreadPartField::FooterText, VXSpreadPartField::FooterHeight}) {
        pf::Object* value = converted->objectForKey(spreadPartKey(VXPageFamily::Odd, field));
        if (!value)
            value = converted->objectForKey(spreadPartKey(VXPageFamily::Even, field));
        if (value)
            converted->setObjectForKey(pf::Ref<pf::Object>(value), spreadPartKey(VXPageFamily::FirstPage, field));
    }
    return converted;
}

// ---- the style interface ----

bool VXPageStyle::isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const
{
    if (other == this)
        return true;
    // A null other or a style of another kind fails the cast and compares unequal.
    auto* o = dynamic_cast<const VXPageStyle*>(other);
    if (!o || (!ignoreName && o->styleName() != styleName()) || (!ignoreID && o->styleID() != styleID()))
        return false;
    const Values& a = values_;
    const Values& b = o->values_;
    // The number type and the flags are compared by address, the margins by value and the parts by
    // content, in line with what the setters treat as a change. The parts' style IDs count here
    // even when ignoreID is set, since that concerns only this style's own ID.
    return a.numberType == b.numberType && pf::isEqual(a.marginsAndOrientation.get(), b.marginsAndOrientation.get())
           && a.differentFirstPage == b.differentFirstPage && a.differentOddAndEven == b.differentOddAndEven
           && VXObjectsOrNilsDeeplyEqual(a.oddAttributes.get(), b.oddAttributes.get(), false)
           && VXObjectsOrNilsDeeplyEqual(a.evenAttributes.get(), b.evenAttributes.get(), false)
           && VXObjectsOrNilsDeeplyEqual(a.firstAttributes.get(), b.firstAttributes.get(), false);
}

bool VXPageStyle::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXPageStyle*>(other);
    // When IDs count, this is the full comparison with name and ID, which also copes with the null
    // that a failed cast leaves in o.
    if (!ignoreStyleIDs)
        return isEqualToStyleIgnoreNameIgnoreID(o, false, false);
    // Ignoring IDs does not ignore names: two styles with the same look but other names stay
    // different. The true passed for the parts below extends the leniency to the styles used
    // inside them.
    if (!o || o->styleName() != styleName())
        return false;
    const Values& a = values_;
    const Values& b = o->values_;
    return a.numberType == b.numberType && pf::isEqual(a.marginsAndOrientation.get(), b.marginsAndOrientation.get())
           && a.differentFirstPage == b.differentFirstPage && a.differentOddAndEven == b.differentOddAndEven
           && VXObjectsOrNilsDeeplyEqual(a.oddAttributes.get(), b.oddAttributes.get(), true)
           && VXObjectsOrNilsDeeplyEqual(a.evenAttributes.get(), b.evenAttributes.get(), true)
           && VXObjectsOrNilsDeeplyEqual(a.firstAttributes.get(), b.firstAttributes.get(), true);
}

bool VXPageStyle::applyStyle(const VXStyle* other)
{
    auto* o = dynamic_cast<const VXPageStyle*>(other);
    // Answers false, with nothing touched, for null, another kind of style or a style equal in
    // name, ID and content; true means that this style now matches the other one.
    if (!o || isEqualToStyleIgnoreNameIgnoreID(o, false, false))
        return false;
    setStyleName(o->styleName());
    setStyleID(o->styleID());
    // The local copy holds its own references, so the values stay alive through all the setters
    // whatever happens to the other style meanwhile. Each setter still compares for itself, so
    // only values that differ mark the rendering changed.
    const Values v = o->values_;
    setDifferentFirstPage(v.differentFirstPage.get());
    setDifferentOddAndEven(v.differentOddAndEven.get());
    setNumberType(v.numberType.get());
    setMarginsAndOrientation(v.marginsAndOrientation.get());
    setOddAttributes(v.oddAttributes.get());
    setEvenAttributes(v.evenAttributes.get());
    setFirstAttributes(v.firstAttributes.get());
    return true;
}

void VXPageStyle::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    // The style adds itself first and then lets each part add the styles it uses. A part shared by
    // several families is visited once for each of them.
    VXAddStyleToStyleSet(styleSet, this);
    for (const VXSpreadPartAttributes* part : {oddAttributes(), evenAttributes(), firstAttributes()})
        if (part)
            part->addRelatedStylesToStyleSet(styleSet);
}

void VXPageStyle::reloadInternalsWithEnvironment(VXStyleEnvironment* environment)
{
    // Gathers the existing parts under their XML tags, because the builder map passed along finds
    // the reader for each part by the same tag. Missing parts are left out and stay missing.
    auto part = pf::MutableDictionary::create();
    if (oddAttributes())
        part->setObjectForKey(values_.oddAttributes, kOddAttributes);
    if (evenAttributes())
        part->setObjectForKey(values_.evenAttributes, kEvenAttributes);
    if (firstAttributes())
        part->setObjectForKey(values_.firstAttributes, kFirstAttributes);
    VXXMLBuilderMap builders = {{kOddAttributes, VXSpreadPartAttributes::xmlBuilder()},
                                {kEvenAttributes, VXSpreadPartAttributes::xmlBuilder()},
                                {kFirstAttributes, VXSpreadPartAttributes::xmlBuilder()}};
    pf::Ref<pf::Dictionary> read = VXStyleRebindPart(part.get(), builders, nullptr, environment);
    // Without a result the old parts are kept, and below, a part that is absent from the result or
    // of another class also leaves its field unchanged.
    if (!read)
        return;
    // Directly: re-binding is no change of the style's look.
    if (auto* odd = pf::as<VXSpreadPartAttributes>(read->objectForKey(kOddAttributes)))
        values_.oddAttributes = pf::Ref<VXSpreadPartAttributes>(odd);
    if (auto* even = pf::as<VXSpreadPartAttributes>(read->objectForKey(kEvenAttributes)))
        values_.evenAttributes = pf::Ref<VXSpreadPartAttributes>(even);
    if (auto* first = pf::as<VXSpreadPartAttributes>(read->objectForKey(kFirstAttributes)))
        values_.firstAttributes = pf::Ref<VXSpreadPartAttributes>(first);
}

QString VXPageStyle::description() const
{
    return pf::stringWithFormat("%@ ID:%@ name:%@", pf::Object::description(), styleID(), styleName());
}

// ---- XML ----

void VXPageStyle::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The tags of the older layout are not written, so a style read from such an element is saved
    // in the present form, with a first part of its own.
    encoder->encodeStringWithTag(styleName(), VXStyleNameTag);
    encoder->encodeStringWithTag(styleID(), VXStyleUniqueIDTag);
    encoder->encodeObjectWithTag(values_.differentFirstPage.get(), kDifferentFirstPage);
    encoder->encodeObjectWithTag(values_.differentOddAndEven.get(), kDifferentOddAndEven);
    encoder->encodeObjectWithTag(values_.numberType.get(), kPageNumberType);
    encoder->encodeObjectWithTag(values_.marginsAndOrientation.get(), kMarginsAndOrientation);
    encoder->encodeObjectWithTag(values_.oddAttributes.get(), kOddAttributes);
    encoder->encodeObjectWithTag(values_.evenAttributes.get(), kEvenAttributes);
    encoder->encodeObjectWithTag(values_.firstAttributes.get(), kFirstAttributes);
}

// Missing children take the values of a new page style (an empty odd part,
// and the odd part for the even and first pages), so that every page style
// can be laid out.
pf::Ref<pf::Object> VXPageStyle::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    Values v;
    v.differentFirstPage = pf::Ref<VXBool>(pf::as<VXBool>(decoder->decodeObjectForKey(kDifferentFirstPage)));
    v.differentOddAndEven = pf::Ref<VXBool>(pf::as<VXBool>(decoder->decodeObjectForKey(kDifferentOddAndEven)));
    v.numberType = pf::Ref<VXPageNumberType>(pf::as<VXPageNumberType>(decoder->decodeObjectForKey(kPageNumberType)));
    v.marginsAndOrientation = pf::Ref<VXPageMarginsAndOrientation>(
        pf::as<VXPageMarginsAndOrientation>(decoder->decodeObjectForKey(kMarginsAndOrientation)));
    v.oddAttributes = pf::Ref<VXSpreadPartAttributes>(pf::as<VXSpreadPartAttributes>(decoder->decodeObjectForKey(kOddAttributes)));
    v.evenAttributes = pf::Ref<VXSpreadPartAttributes>(pf::as<VXSpreadPartAttributes>(decoder->decodeObjectForKey(kEvenAttributes)));
    v.firstAttributes =
        pf::Ref<VXSpreadPartAttributes>(pf::as<VXSpreadPartAttributes>(decoder->decodeObjectForKey(kFirstAttributes)));
    // The odd part has to be settled first: the even part falls back on it here, and the
    // older-layout branch below builds the first part from it and uses it without a null test.
    if (!v.oddAttributes)
        v.oddAttributes = VXSpreadPartAttributes::create();
    if (!v.evenAttributes)
        v.evenAttributes = v.oddAttributes;

    if (!v.firstAttributes) {
        // An element written before the first page had its own part.
        auto* type = pf::as<VXEnum>(decoder->decodeObjectForKey(kPageStyleType));
        // In this branch the page kind decides, replacing whatever was decoded for the
        // odd-and-even flag: value 1 gives yes, another value or no page kind at all gives no.
        v.differentOddAndEven = boolValueOf(type && type->value() == 1);
        pf::Object* firstHeader = decoder->decodeObjectForKey(kFirstHeaderVisible);
        pf::Object* firstFooter = decoder->decodeObjectForKey(kFirstFooterVisible);
        // Visibilities that are missing follow the odd part.
        if (!firstHeader)
            firstHeader = v.oddAttributes->hasHeader();
        if (!firstFooter)
            firstFooter = v.oddAttributes->hasFooter();
        // Compared by address, so visibilities that were filled in from the odd part always match.
        // Example: the odd part shows its header, the element says no for the first header and has
        // no first footer; the header differs, so the first page gets a copy of the odd part with
        // the header off and different-first-page is yes.
        if (firstHeader == v.oddAttributes->hasHeader() && firstFooter == v.oddAttributes->hasFooter()) {
            v.differentFirstPage = VXBool::no();
            v.firstAttributes = v.oddAttributes;
        } else {
            v.differentFirstPage = VXBool::yes();
            // The odd family's key serves only to name the field; the new part it yields becomes
            // the first page's, and the odd part keeps its own visibility.
            v.firstAttributes = v.oddAttributes
                                    ->spreadPartAttributesBySettingValueForKey(
                                        firstHeader, spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::HeaderVisible))
                                    ->spreadPartAttributesBySettingValueForKey(
                                        firstFooter, spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::FooterVisible));
        }
    }
    // These fallbacks come after the branch above, which has by then set both flags itself, and
    // fill only what is still null.
    if (!v.marginsAndOrientation)
        v.marginsAndOrientation = VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
    if (!v.differentFirstPage)
        v.differentFirstPage = VXBool::no();
    if (!v.differentOddAndEven)
        v.differentOddAndEven = VXBool::no();
    if (!v.numberType)
        v.numberType = VXPageNumberType::pageNumberTypeWithValue(0);
    auto style = initWithNameStyleIDValues(VXStyleDecodedString(decoder, VXStyleNameTag),
                                           VXStyleDecodedString(decoder, VXStyleUniqueIDTag), std::move(v));
    // Callers get the answer of VXStyleApplyStyleContext, not the local style directly, so steps
    // added here should go before this call.
    return VXStyleApplyStyleContext(style);
}

const VXXMLClass* VXPageStyle::xmlClass()
{
    // Stores the addresses of the builder functions without calling them. That lets
    // pooledObjectXMLBuilder call xmlClass() while its own static is still being set up, with no
    // circular initialization.
    static const VXXMLClass c{"VXPageStyle", &initWithVXXMLCoderAttributes, &xmlBuilder, &pooledObjectXMLBuilder,
                              VXStyleKindInfoFor(VXStyleKind::Page).pooledObjectTag,
                              VXStyleKindInfoFor(VXStyleKind::Page).pooledObjectPrefix};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXPageStyle::pooledObjectXMLBuilder()
{
    // Describes the full element in the style pool. The three older tags are listed beside the
    // present ones because the decoder still asks for them when an element has no first part.
    static const pf::Ref<VXXMLObjectBuilding> builder = VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {
                        {VXStyleNameTag, VXXMLStringBuilder()},
                        {VXStyleUniqueIDTag, VXXMLStringBuilder()},
                        {kDifferentFirstPage, VXXMLBuilderFor<VXBool>()},
                        {kDifferentOddAndEven, VXXMLBuilderFor<VXBool>()},
                        {kPageNumberType, VXXMLBuilderFor<VXPageNumberType>()},
                        {kMarginsAndOrientation, VXPageMarginsAndOrientation::xmlBuilder()},
                        {kOddAttributes, VXSpreadPartAttributes::xmlBuilder()},
                        {kEvenAttributes, VXSpreadPartAttributes::xmlBuilder()},
                        {kFirstAttributes, VXSpreadPartAttributes::xmlBuilder()},
                        {kPageStyleType, VXXMLBuilderFor<VXPageStyleType>()},
                        {kFirstHeaderVisible, VXXMLBuilderFor<VXBool>()},
                        {kFirstFooterVisible, VXXMLBuilderFor<VXBool>()},
                    });
    return builder;
}

pf::Ref<VXXMLObjectBuilding> VXPageStyle::xmlBuilder()
{
    // Where a style is used, the XML holds a reference to the pooled element, so this differs from
    // the builder for the element itself.
    return VXXMLPooledReferenceBuilder();
}

// The first page is the odd part with, from version 1, its own header and
// footer visibility; it differs from the odd part only when those do. The
// page kind of the archive says whether even pages differ. Missing values
// take what a page style element without them takes.
pf::Ref<pf::Object> VXPageStyle::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The reader is sequential: values come in the order they were written, so these calls must
    // not be reordered or skipped, not even for a value that is no longer wanted.
    const int64_t version = VXArchivedClassVersion(coder, "VXPageStyle", 1);
    const QString name = VXDecodeStringObject(coder, "style name");
    const QString styleID = VXDecodeStringObject(coder, "style ID");
    pf::Ref<VXPageStyleType> type = VXDecodeObjectOfClass<VXPageStyleType>(coder, "page kind");
    Values v;
    v.numberType = VXDecodeObjectOfClassOr<VXPageNumberType>(
        coder, "page number type", pf::Ref<VXPageNumberType>(VXPageNumberType::pageNumberTypeWithValue(0)));
    v.oddAttributes = VXDecodeObjectOfClassOr<VXSpreadPartAttributes>(coder, "odd part", VXSpreadPartAttributes::create());
    v.evenAttributes = VXDecodeObjectOfClassOr<VXSpreadPartAttributes>(coder, "even part", v.oddAttributes);
    v.firstAttributes = v.oddAttributes;
    // Version 0 archives do not hold these two values, and asking for them would consume whatever
    // follows. A visibility that comes back null leaves the first part as it is.
    if (version >= 1) {
        if (pf::Ref<VXBool> firstHeader = VXDecodeObjectOfClass<VXBool>(coder, "first header visibility"))
            v.firstAttributes = v.firstAttributes->spreadPartAttributesBySettingValueForKey(
                firstHeader.get(), spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::HeaderVisible));
        if (pf::Ref<VXBool> firstFooter = VXDecodeObjectOfClass<VXBool>(coder, "first footer visibility"))
            v.firstAttributes = v.firstAttributes->spreadPartAttributesBySettingValueForKey(
                firstFooter.get(), spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::FooterVisible));
    }
    // Derived from content and not read. In a version 0 archive the first part is the odd part
    // itself, so the flag is no; in version 1 it stays no when both visibilities repeat the odd
    // part's, and becomes yes as soon as one differs.
    v.differentFirstPage = boolValueOf(!v.oddAttributes->isDeeplyEqualIgnoreStyleIDs(v.firstAttributes.get(), true));
    v.differentOddAndEven = boolValueOf(type && type->value() == 1);
    // Nothing is read from the coder for the margins; a style from this archive starts with the
    // default record.
    v.marginsAndOrientation = VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
    return VXStyleApplyStyleContext(initWithNameStyleIDValues(name, styleID, std::move(v)));
}
