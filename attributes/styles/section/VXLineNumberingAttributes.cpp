/*
 * Holds the line-numbering settings of a section as one record of object references, supplies
 * defaults, compares records and carries them to and from XML. The constructor takes its own copy
 * of the character attributes; each setter copies the record, changes one field and constructs a
 * new object from it. As the record stays fixed after construction, the resolved character
 * attributes can be worked out once and kept. For XML, the builder maps each child tag to the kind
 * of object to make, and the decoding method fetches those objects by the same tags, filling gaps
 * from the defaults.
 */
#include "attributes/styles/section/VXLineNumberingAttributes.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

namespace {

// Each tag is used in three places: encoding, decoding and the table in xmlBuilder. The text is
// the stored form, so changing it makes existing documents fall back to the default for that
// field. It need not follow the field's name: ignoreEmptyLines is written as
// "ignored-empty-lines".
const QString kRestartMode = QStringLiteral("restart-mode");
const QString kIncrement = QStringLiteral("number-increment");
const QString kNumberType = QStringLiteral("number-type");
const QString kChannel = QStringLiteral("numbering-channel");
const QString kNumberWhat = QStringLiteral("number-what");
const QString kDisplayEvery = QStringLiteral("display-every");
const QString kAlwaysDisplayFirst = QStringLiteral("always-display-first");
const QString kAlwaysDisplayLast = QStringLiteral("always-display-last");
const QString kOnlyCountNumbered = QStringLiteral("only-count-numbered");
const QString kIgnoreEmptyLines = QStringLiteral("ignored-empty-lines");
const QString kPosition = QStringLiteral("position");
const QString kDistanceFromLine = QStringLiteral("distance-from-line");
const QString kAlignment = QStringLiteral("alignment");
const QString kSeparatorLineType = QStringLiteral("separator-line-type");
const QString kSeparatorWeight = QStringLiteral("separator-weight");
const QString kSeparatorColor = QStringLiteral("separator-color");
const QString kSeparatorDistance = QStringLiteral("separator-distance-from-line");
const QString kLineNumberingAttributesCharacterAttributes = QStringLiteral("character-attributes");

// A null dictionary becomes an empty one, so the result can be used without a null check. The copy
// cuts the tie to the caller's dictionary, which could be a mutable one that is changed later.
pf::Ref<pf::Dictionary> copyOf(const pf::Dictionary* d)
{
    return d ? pf::dynamicCast<pf::Dictionary>(d->copy()) : pf::Dictionary::create();
}

// The fallback is used both when the tag has no object and when the object is not a T. A child of
// the wrong kind is therefore treated like a missing one and does not stop the decoding of the
// rest.
template <class T> pf::Ref<T> decoded(VXXMLDecoder* decoder, const QString& key, const pf::Ref<T>& fallback)
{
    if (auto* value = pf::as<T>(decoder->decodeObjectForKey(key)))
        return pf::Ref<T>(value);
    return fallback;
}

} // namespace

VXLineNumberingAttributes::VXLineNumberingAttributes(Values values) : values_(std::move(values))
{
    // Only this field is copied; the other fields go on sharing their objects with whoever passed
    // them in. Since the setters also end here, every one of them copies the dictionary again,
    // even when it changes another field.
    values_.numberingCharacterAttributes = copyOf(values_.numberingCharacterAttributes.get());
}

VXLineNumberingAttributes::Values VXLineNumberingAttributes::defaultValues()
{
    Values v;
    v.restartMode = VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(2);
    v.increment = pf::num(1);
    v.numberingType = VXNumericNotationType::numericNotationTypeWithValue(0);
    v.numberingChannel = VXLineNumberingChannel::lineNumberingChannelWithValue(0);
    v.numberWhat = VXLineNumberingWhat::lineNumberingWhatWithValue(0);
    v.displayEvery = pf::num(1);
    v.alwaysDisplayFirst = VXBool::no();
    v.alwaysDisplayLast = VXBool::no();
    v.onlyCountNumbered = VXBool::no();
    // Of the four flags, this alone starts switched on: empty lines are ignored unless the user
    // asks for them.
    v.ignoreEmptyLines = VXBool::yes();
    v.numberingPosition = VXLineNumberingPosition::lineNumberingPositionWithValue(0);
    v.numberingDistanceFromLine = VXFloat::floatWithNumber(12.0);
    v.numberingAlignment = VXLineNumberingAlignment::lineNumberingAlignmentWithValue(0);
    v.seperatorLineType = VXStrokeType::strokeTypeWithValue(0);
    v.seperatorWeight = VXFloat::floatWithNumber(1.0);
    v.seperatorColor = VXColor::blackColor();
    v.seperatorDistanceFromLine = VXFloat::floatWithNumber(6.0);
    // With no entries of its own, a default object resolves to the built-in line-numbering
    // character style and nothing else.
    v.numberingCharacterAttributes = pf::Dictionary::create();
    return v;
}

pf::Ref<VXLineNumberingAttributes> VXLineNumberingAttributes::defaultLineNumberingAttributes()
{
    return initWithValues(defaultValues());
}

pf::Ref<pf::Dictionary> VXLineNumberingAttributes::resolvedCharacterAttributes() const
{
    // The stored result needs no resetting, because nothing changes values_ after construction. A
    // setter's new object starts with this member empty and so resolves its own attributes.
    if (resolvedAttributes_)
        return resolvedAttributes_;
    auto resolved = pf::MutableDictionary::create();
    // The built-in style must go in first, as entries added afterwards replace those with the same
    // key. If the numbering attributes hold style X under kCharacterStyleKey, the result holds X;
    // if they hold only a font size, the result has the built-in style plus that size.
    resolved->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::defaultLineNumberingCharactareStyle()),
                              kCharacterStyleKey);
    resolved->addEntriesFromDictionary(values_.numberingCharacterAttributes.get());
    // A plain copy is kept rather than the mutable dictionary, since the same object is handed to
    // every later caller.
    resolvedAttributes_ = pf::dynamicCast<pf::Dictionary>(resolved->copy());
    return resolvedAttributes_;
}

// Shared path of the setters. Copying Values copies references, not the objects behind them, so
// changing a field in v leaves this object as it was. The template is defined here because its
// uses are all in the macro below.
template <class F> pf::Ref<VXLineNumberingAttributes> VXLineNumberingAttributes::bySetting(F change) const
{
    Values v = values_;
    change(v);
    // Going through initWithValues runs the constructor, which copies the character attributes and
    // turns a null dictionary into an empty one.
    return initWithValues(std::move(v));
}

// The raw pointer is wrapped in a reference as it is: no default replaces a null and no comparison
// with the old value is made, so a new object results even when the field does not change. The
// last parameter names the member of Values, the first completes the method name.
#define VX_LINE_NUMBERING_SETTER(Name, Type, field)                                                            \
    pf::Ref<VXLineNumberingAttributes> VXLineNumberingAttributes::lineNumberingAttributesBySetting##Name(Type* v) const \
    {                                                                                                           \
        return bySetting([&](Values& values) { values.field = pf::Ref<Type>(v); });                            \
    }

// A new field needs a line here and a declaration in the class, and also an entry in
// defaultValues, the deep comparison, encoding, decoding and the table in xmlBuilder. Left out of
// the comparison, two settings that differ only in that field would count as equal.
VX_LINE_NUMBERING_SETTER(RestartMode, VXLineNumberingRestartMode, restartMode)
VX_LINE_NUMBERING_SETTER(Increment, pf::Number, increment)
VX_LINE_NUMBERING_SETTER(NumberingType, VXNumericNotationType, numberingType)
VX_LINE_NUMBERING_SETTER(NumberingChannel, VXLineNumberingChannel, numberingChannel)
VX_LINE_NUMBERING_SETTER(NumberWhat, VXLineNumberingWhat, numberWhat)
VX_LINE_NUMBERING_SETTER(DisplayEvery, pf::Number, displayEvery)
VX_LINE_NUMBERING_SETTER(AlwaysDisplayFirst, VXBool, alwaysDisplayFirst)
VX_LINE_NUMBERING_SETTER(AlwaysDisplayLast, VXBool, alwaysDisplayLast)
VX_LINE_NUMBERING_SETTER(OnlyCountNumbered, VXBool, onlyCountNumbered)
VX_LINE_NUMBERING_SETTER(IgnoreEmptyLines, VXBool, ignoreEmptyLines)
VX_LINE_NUMBERING_SETTER(NumberingPosition, VXLineNumberingPosition, numberingPosition)
VX_LINE_NUMBERING_SETTER(NumberingDistanceFromLine, VXFloat, numberingDistanceFromLine)
VX_LINE_NUMBERING_SETTER(NumberingAlignment, VXLineNumberingAlignment, numberingAlignment)
VX_LINE_NUMBERING_SETTER(SeperatorLineType, VXStrokeType, seperatorLineType)
VX_LINE_NUMBERING_SETTER(SeperatorWeight, VXFloat, seperatorWeight)
VX_LINE_NUMBERING_SETTER(SeperatorColor, VXColor, seperatorColor)
VX_LINE_NUMBERING_SETTER(SeperatorDistanceFromLine, VXFloat, seperatorDistanceFromLine)
VX_LINE_NUMBERING_SETTER(NumberingCharacterAttributes, pf::Dictionary, numberingCharacterAttributes)

#undef VX_LINE_NUMBERING_SETTER

bool VXLineNumberingAttributes::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    if (other == this)
        return true;
    // The cast gives null for a null argument as well as for an object of another class, so one
    // test covers both.
    auto* o = dynamic_cast<const VXLineNumberingAttributes*>(other);
    if (!o)
        return false;
    const Values& a = values_;
    const Values& b = o->values_;
    // Comparing references with == works only while equal choices are represented by the same
    // object; two separate objects for one choice would count as different here. Fields that can
    // hold freely made numbers, distances or colours go through pf::isEqual instead. The cached
    // resolved attributes are left out because they follow from the compared fields.
    return a.restartMode == b.restartMode && a.numberingType == b.numberingType
           && a.numberingChannel == b.numberingChannel && a.numberWhat == b.numberWhat
           && a.alwaysDisplayFirst == b.alwaysDisplayFirst && a.alwaysDisplayLast == b.alwaysDisplayLast
           && a.onlyCountNumbered == b.onlyCountNumbered && a.ignoreEmptyLines == b.ignoreEmptyLines
           && a.numberingPosition == b.numberingPosition && a.numberingAlignment == b.numberingAlignment
           && a.seperatorLineType == b.seperatorLineType
           && pf::isEqual(a.numberingDistanceFromLine.get(), b.numberingDistanceFromLine.get())
           && pf::isEqual(a.seperatorWeight.get(), b.seperatorWeight.get())
           && pf::isEqual(a.seperatorDistanceFromLine.get(), b.seperatorDistanceFromLine.get())
           && pf::isEqual(a.increment.get(), b.increment.get()) && pf::isEqual(a.displayEvery.get(), b.displayEvery.get())
           && pf::isEqual(a.seperatorColor.get(), b.seperatorColor.get())
           && pf::isEqual(a.numberingCharacterAttributes.get(), b.numberingCharacterAttributes.get());
}

// The class names are compared as text, so an object of a derived class that reports another name
// is unequal here, though the deep comparison alone could accept it.
bool VXLineNumberingAttributes::isEqual(const pf::Object* other) const
{
    return other == this
           || (other && std::string(other->className()) == className() && isDeeplyEqualIgnoreStyleIDs(other, false));
}

// Three fields are enough, as a hash must agree for equal objects but may also agree for unequal
// ones: settings that differ only in separator colour share a hash. Each field is hashed as it is
// compared, two by value and the restart mode by address. The address makes the result unfit for
// storing, since it can differ from run to run.
size_t VXLineNumberingAttributes::hash() const
{
    size_t h = pf::hashOf(values_.increment.get());
    h = pf::hashCombine(h, pf::hashOf(values_.displayEvery.get()));
    return pf::hashCombine(h, std::hash<const void*>()(values_.restartMode.get()));
}

void VXLineNumberingAttributes::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeObjectWithTag(values_.restartMode.get(), kRestartMode);
    encoder->encodeObjectWithTag(values_.increment.get(), kIncrement);
    encoder->encodeObjectWithTag(values_.numberingType.get(), kNumberType);
    encoder->encodeObjectWithTag(values_.numberingChannel.get(), kChannel);
    encoder->encodeObjectWithTag(values_.numberWhat.get(), kNumberWhat);
    encoder->encodeObjectWithTag(values_.displayEvery.get(), kDisplayEvery);
    encoder->encodeObjectWithTag(values_.alwaysDisplayFirst.get(), kAlwaysDisplayFirst);
    encoder->encodeObjectWithTag(values_.alwaysDisplayLast.get(), kAlwaysDisplayLast);
    encoder->encodeObjectWithTag(values_.onlyCountNumbered.get(), kOnlyCountNumbered);
    encoder->encodeObjectWithTag(values_.ignoreEmptyLines.get(), kIgnoreEmptyLines);
    encoder->encodeObjectWithTag(values_.numberingPosition.get(), kPosition);
    encoder->encodeObjectWithTag(values_.numberingDistanceFromLine.get(), kDistanceFromLine);
    encoder->encodeObjectWithTag(values_.numberingAlignment.get(), kAlignment);
    encoder->encodeObjectWithTag(values_.seperatorLineType.get(), kSeparatorLineType);
    encoder->encodeObjectWithTag(values_.seperatorWeight.get(), kSeparatorWeight);
    encoder->encodeObjectWithTag(values_.seperatorColor.get(), kSeparatorColor);
    encoder->encodeObjectWithTag(values_.seperatorDistanceFromLine.get(), kSeparatorDistance);
    // The dictionary is keyed by internal attribute names, so it needs the mapping to XML names.
    // The builder in xmlBuilder is given the opposite mapping, and the two have to stay in step
    // for attributes to survive saving and loading.
    encoder->encodeDictionaryWithTagKeyMappings(values_.numberingCharacterAttributes.get(), kLineNumberingAttributesCharacterAttributes,
                                                character_internalToXMLMapping());
}

// A missing child takes the default of new line numbering: layout reads
// every field, and a hole would surface there as a crash.
pf::Ref<pf::Object> VXLineNumberingAttributes::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    const Values d = defaultValues();
    Values v;
    v.restartMode = decoded(decoder, kRestartMode, d.restartMode);
    v.increment = decoded(decoder, kIncrement, d.increment);
    v.numberingType = decoded(decoder, kNumberType, d.numberingType);
    v.numberingChannel = decoded(decoder, kChannel, d.numberingChannel);
    v.numberWhat = decoded(decoder, kNumberWhat, d.numberWhat);
    v.displayEvery = decoded(decoder, kDisplayEvery, d.displayEvery);
    v.alwaysDisplayFirst = decoded(decoder, kAlwaysDisplayFirst, d.alwaysDisplayFirst);
    v.alwaysDisplayLast = decoded(decoder, kAlwaysDisplayLast, d.alwaysDisplayLast);
    v.onlyCountNumbered = decoded(decoder, kOnlyCountNumbered, d.onlyCountNumbered);
    v.ignoreEmptyLines = decoded(decoder, kIgnoreEmptyLines, d.ignoreEmptyLines);
    v.numberingPosition = decoded(decoder, kPosition, d.numberingPosition);
    v.numberingDistanceFromLine = decoded(decoder, kDistanceFromLine, d.numberingDistanceFromLine);
    v.numberingAlignment = decoded(decoder, kAlignment, d.numberingAlignment);
    v.seperatorLineType = decoded(decoder, kSeparatorLineType, d.seperatorLineType);
    v.seperatorWeight = decoded(decoder, kSeparatorWeight, d.seperatorWeight);
    v.seperatorColor = decoded(decoder, kSeparatorColor, d.seperatorColor);
    v.seperatorDistanceFromLine = decoded(decoder, kSeparatorDistance, d.seperatorDistanceFromLine);
    // No key mapping is done at this point, because the dictionary builder already received the
    // one from XML to internal names.
    v.numberingCharacterAttributes = decoded(decoder, kLineNumberingAttributesCharacterAttributes, d.numberingCharacterAttributes);
    return initWithValues(std::move(v));
}

// The three null entries are the pooled builder, pool tag and pool prefix that a pooled class such
// as VXSectionStyle fills in; these settings are written in place. The static keeps one
// descriptor, so its address stays valid.
const VXXMLClass* VXLineNumberingAttributes::xmlClass()
{
    static const VXXMLClass c{"VXLineNumberingAttributes", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr,
                              nullptr};
    return &c;
}

// Calling xmlClass here does not loop, since the descriptor only stores this function's address.
// The builder beside each tag must make the type the decoding method asks for: a number builder
// under "number-increment" suits pf::Number, while another kind would be dropped in favour of the
// default.
pf::Ref<VXXMLObjectBuilding> VXLineNumberingAttributes::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(),
        {
            {kRestartMode, VXXMLBuilderFor<VXLineNumberingRestartMode>()},
            {kIncrement, VXXMLNumberBuilder()},
            {kNumberType, VXXMLBuilderFor<VXNumericNotationType>()},
            {kChannel, VXXMLBuilderFor<VXLineNumberingChannel>()},
            {kNumberWhat, VXXMLBuilderFor<VXLineNumberingWhat>()},
            {kDisplayEvery, VXXMLNumberBuilder()},
            {kAlwaysDisplayFirst, VXXMLBuilderFor<VXBool>()},
            {kAlwaysDisplayLast, VXXMLBuilderFor<VXBool>()},
            {kOnlyCountNumbered, VXXMLBuilderFor<VXBool>()},
            {kIgnoreEmptyLines, VXXMLBuilderFor<VXBool>()},
            {kPosition, VXXMLBuilderFor<VXLineNumberingPosition>()},
            {kDistanceFromLine, VXXMLBuilderFor<VXFloat>()},
            {kAlignment, VXXMLBuilderFor<VXLineNumberingAlignment>()},
            {kSeparatorLineType, VXXMLBuilderFor<VXStrokeType>()},
            {kSeparatorWeight, VXXMLBuilderFor<VXFloat>()},
            {kSeparatorColor, VXXMLBuilderFor<VXColor>()},
            {kSeparatorDistance, VXXMLBuilderFor<VXFloat>()},
            {kLineNumberingAttributesCharacterAttributes, VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
                                       character_attributeXMLBuilders(), character_xmlToInternalMapping())},
        });
}
