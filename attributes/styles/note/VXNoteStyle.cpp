/*
 * Keeps the settings of a note style as one set of reference-counted values and defines how they
 * are copied, compared, changed, overridden and stored. The setters compare first and call
 * markRenderingChanged() just when a value is replaced. Overrides are matched by position, so
 * overrideFields(), allNoteOverrideKeys() and the numbered reads must keep one order. XML writing,
 * XML reading and the builder table share the tag constants, while the older archive is read
 * strictly in sequence. Both readers fill gaps from defaultValues() and hand the finished style to
 * VXStyleApplyStyleContext().
 */
#include "attributes/styles/note/VXNoteStyle.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/VXStyleRebinding.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"

namespace {

// The encoder, the decoder and the builder table all use these constants. The strings are part of
// the stored format: after a change, values written under the old tag would no longer be found and
// defaults would take their place.
const QString kReferenceSymbolAttributes = QStringLiteral("reference-symbol-attributes");
const QString kNoteSymbolAttributes = QStringLiteral("note-symbol-attributes");
const QString kNoteSymbolSuffix = QStringLiteral("note-symbol-suffix");
const QString kNoteSymbolTab = QStringLiteral("note-symbol-tab");
const QString kNoteTextAttributes = QStringLiteral("note-text-attributes");
const QString kNotePositionType = QStringLiteral("note-position-type");
const QString kNotePosition = QStringLiteral("note-position");
const QString kNoteSplittingPermissionTag = QStringLiteral("note-splitting-permission");
const QString kIndexingType = QStringLiteral("indexing-type");
const QString kMaySeparate = QStringLiteral("may-separate");
const QString kSpaceAbove = QStringLiteral("space-above-separator");
const QString kSpaceBelow = QStringLiteral("space-below-separator");
// This exact spelling is what gets written and looked up, so it has to stay.
const QString kPlacement = QStringLiteral("separator-placment");
const QString kNoteStyleLineType = QStringLiteral("separator-line-type");
const QString kNoteStyleColor = QStringLiteral("separator-color");
const QString kWeight = QStringLiteral("separator-weight");
const QString kCoverage = QStringLiteral("separator-coverage");

bool sameFloat(const VXFloat* a, const VXFloat* b)
{
    // The pointer test also settles the case of two nulls, and a null on the left matches nothing
    // else. Separate objects holding the same number count as equal.
    return a == b || (a && a->isEqualToFloat(b));
}

bool sameSymbols(const VXNoteSymbolAttributes* a, const VXNoteSymbolAttributes* b, bool deep)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    // The deep comparison passes true, so style IDs inside the symbols are ignored whatever the
    // caller decided about the ID of the note style itself.
    return deep ? a->isDeeplyEqualIgnoreStyleIDs(b, true) : a->isEqualToNoteSymbolAttributes(b);
}

template <class T> pf::Ref<T> decoded(VXXMLDecoder* decoder, const QString& key)
{
    // A null result means that the caller has to supply a fallback, which the XML reader does for
    // each setting.
    return pf::Ref<T>(pf::as<T>(decoder->decodeObjectForKey(key)));
}

} // namespace

VXNoteStyle::VXNoteStyle(const QString& name, const QString& styleID, Values values)
    : VXBracketedStyle(name, styleID), values_(std::move(values))
{
    // The symbol attributes and the text dictionary are replaced by objects of this style's own,
    // so that a style made from another's values does not share them. The remaining values are
    // shared by reference.
    if (values_.referenceSymbolAttributes)
        values_.referenceSymbolAttributes = VXNoteSymbolAttributes::initWithNoteSymbolAttributes(values_.referenceSymbolAttributes.get());
    if (values_.noteSymbolAttributes)
        values_.noteSymbolAttributes = VXNoteSymbolAttributes::initWithNoteSymbolAttributes(values_.noteSymbolAttributes.get());
    // copy() yields a general object, hence the cast back to a dictionary.
    if (values_.noteTextAttributes)
        values_.noteTextAttributes = pf::dynamicCast<pf::Dictionary>(values_.noteTextAttributes->copy());
}

VXNoteStyle::Values VXNoteStyle::defaultValues(VXCharacterStyle* characterStyle, VXParagraphStyle* paragraphStyle)
{
    Values v;
    // The reference symbol gets superscript and no character style, whereas the note symbol below
    // gets the given character style and no superscript.
    v.referenceSymbolAttributes = VXNoteSymbolAttributes::initWithCharacterAttributesSymbolTypeSymbolFormat(
        pf::Dictionary::withStringKeys({{kCharacterSupersubKey, pf::Ref<pf::Object>(VXSupersubType::superscript())}}).get(),
        VXNoteSymbolType::noteSymbolTypeWithValue(0), VXNoteSymbolFormat::none());
    v.noteSymbolAttributes = VXNoteSymbolAttributes::initWithCharacterAttributesSymbolTypeSymbolFormat(
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle)}}).get(),
        VXNoteSymbolType::noteSymbolTypeWithValue(0), VXNoteSymbolFormat::none());
    // The same value that both readers choose when they find a tab flag that is set.
    v.noteSymbolSuffix = VXNoteSymbolSuffix::noteSymbolSuffixWithValue(1);
    // The note text needs both styles: the character style under its attribute key and the
    // paragraph style under the paragraph key.
    v.noteTextAttributes = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle)},
                                                           {xml_paragraph_style, pf::Ref<pf::Object>(paragraphStyle)}});
    v.notePosition = VXNotePosition::notePositionWithValue(0);
    // The archive reader sets this same 2 by hand, so the two places have to agree.
    v.noteSplittingPermission = VXNoteSplittingPermission::noteSplittingPermissionWithValue(2);
    v.indexingType = VXNoteIndexingType::restartAtEveryPage();
    v.maySeparate = VXBool::no();
    v.spaceAboveSeperator = VXFloat::floatWithNumber(14.0);
    v.spaceBelowSeperator = VXFloat::floatWithNumber(10.0);
    v.seperatorPlacment = VXNoteSeperatorPlacement::left();
    v.seperatorLineType = VXStrokeType::strokeTypeWithValue(1);
    v.seperatorColor = VXColor::blackColor();
    v.seperatorLineWidth = VXFloat::floatWithNumber(1.0);
    v.seperatorCoverage = VXFloat::floatWithNumber(30.0);
    return v;
}

pf::Ref<VXNoteStyle> VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(const QString& name,
                                                                                   VXCharacterStyle* characterStyle,
                                                                                   VXParagraphStyle* paragraphStyle)
{
    // The new style gets a fresh ID, so two styles created with the same name can still be told
    // apart.
    return initWithNameStyleIDValues(name, generateUniqueStyleID(), defaultValues(characterStyle, paragraphStyle));
}

pf::Ref<VXNoteStyle> VXNoteStyle::initWithNoteStyleUniqueID(const VXNoteStyle* style, bool uniqueID)
{
    // Without a unique ID the duplicate keeps the ID of its source, and the two then compare equal
    // even when IDs are checked. The values go in as they are; the constructor separates the parts
    // that must not be shared.
    return initWithNameStyleIDValues(style->styleName(), uniqueID ? generateUniqueStyleID() : style->styleID(),
                                     style->values_);
}

// ---- setters ----

namespace {

template <class T> bool storeIfNotSameObject(pf::Ref<T>& field, T* value)
{
    // Compares identity, not content: a different object with an equal value is stored and
    // reported as a change.
    if (field.get() == value)
        return false;
    field = pf::Ref<T>(value);
    return true;
}

bool storeFloat(pf::Ref<VXFloat>& field, VXFloat* value)
{
    // Compares by number. Setting 14.0 over another object that holds 14.0 keeps the old object
    // and reports no change.
    if (sameFloat(field.get(), value))
        return false;
    field = pf::Ref<VXFloat>(value);
    return true;
}

bool storeSymbols(pf::Ref<VXNoteSymbolAttributes>& field, VXNoteSymbolAttributes* value)
{
    // Uses the shallow comparison, so symbols that count as equal there leave the present object
    // in place.
    if (sameSymbols(field.get(), value, false))
        return false;
    field = pf::Ref<VXNoteSymbolAttributes>(value);
    return true;
}

} // namespace

// Generates one setter per setting. The store helper decides whether the value differs and
// replaces it if so, and its result decides whether the rendering is marked as changed; a setter
// that changes nothing therefore stays silent.
#define VX_NOTE_SETTER(Name, Type, field, store)                                                                       \
    void VXNoteStyle::set##Name(Type* value)                                                                           \
    {                                                                                                                  \
        if (store(values_.field, value))                                                                               \
            markRenderingChanged();                                                                                    \
    }

// The helper has to suit the type: symbols and floats are compared by content, the others by
// identity. With storeIfNotSameObject a float would report a change for each new object of the
// same number.
VX_NOTE_SETTER(ReferenceSymbolAttributes, VXNoteSymbolAttributes, referenceSymbolAttributes, storeSymbols)
VX_NOTE_SETTER(NoteSymbolAttributes, VXNoteSymbolAttributes, noteSymbolAttributes, storeSymbols)
VX_NOTE_SETTER(NoteSymbolSuffix, VXNoteSymbolSuffix, noteSymbolSuffix, storeIfNotSameObject)
VX_NOTE_SETTER(NotePosition, VXNotePosition, notePosition, storeIfNotSameObject)
VX_NOTE_SETTER(NoteSplittingPermission, VXNoteSplittingPermission, noteSplittingPermission, storeIfNotSameObject)
VX_NOTE_SETTER(IndexingType, VXNoteIndexingType, indexingType, storeIfNotSameObject)
VX_NOTE_SETTER(MaySeparate, VXBool, maySeparate, storeIfNotSameObject)
VX_NOTE_SETTER(SpaceAboveSeperator, VXFloat, spaceAboveSeperator, storeFloat)
VX_NOTE_SETTER(SpaceBelowSeperator, VXFloat, spaceBelowSeperator, storeFloat)
VX_NOTE_SETTER(SeperatorPlacment, VXNoteSeperatorPlacement, seperatorPlacment, storeIfNotSameObject)
VX_NOTE_SETTER(SeperatorLineType, VXStrokeType, seperatorLineType, storeIfNotSameObject)
VX_NOTE_SETTER(SeperatorLineWidth, VXFloat, seperatorLineWidth, storeFloat)
VX_NOTE_SETTER(SeperatorCoverage, VXFloat, seperatorCoverage, storeFloat)

#undef VX_NOTE_SETTER

void VXNoteStyle::setNoteTextAttributes(pf::Dictionary* value)
{
    if (pf::isEqual(values_.noteTextAttributes.get(), value))
        return;
    // The dictionary is kept as passed, without the copy that the constructor makes, so a caller
    // should not go on changing it.
    values_.noteTextAttributes = pf::Ref<pf::Dictionary>(value);
    markRenderingChanged();
}

void VXNoteStyle::setSeperatorColor(VXColor* value)
{
    // Colours are compared by content, so an equal colour in another object causes no new
    // rendering.
    if (pf::isEqual(values_.seperatorColor.get(), value))
        return;
    values_.seperatorColor = pf::Ref<VXColor>(value);
    markRenderingChanged();
}

// ---- overrides ----

std::array<pf::Object*, 15> VXNoteStyle::overrideFields() const
{
    // In the order of allNoteOverrideKeys().
    return {
        values_.referenceSymbolAttributes.get(), values_.noteSymbolAttributes.get(), values_.noteSymbolSuffix.get(),
        values_.noteTextAttributes.get(),        values_.notePosition.get(),         values_.noteSplittingPermission.get(),
        values_.indexingType.get(),              values_.maySeparate.get(),          values_.spaceAboveSeperator.get(),
        values_.spaceBelowSeperator.get(),       values_.seperatorPlacment.get(),    values_.seperatorLineType.get(),
        values_.seperatorColor.get(),            values_.seperatorLineWidth.get(),   values_.seperatorCoverage.get(),
    };
}

pf::Ref<pf::Dictionary> VXNoteStyle::attributes() const
{
    // These are borrowed pointers, valid as long as this style keeps its values. The dictionary
    // below takes references of its own.
    const std::array<pf::Object*, 15> fields = overrideFields();
    auto attributes = pf::MutableDictionary::create();
    const QStringList& keys = allNoteOverrideKeys();
    // Key and field are paired by index alone, so a new setting must be inserted at the same place
    // in both lists. The field array has 15 slots, which the key list must not exceed. Unset
    // fields are left out instead of being stored as null.
    for (int i = 0; i < keys.size(); ++i)
        if (fields[size_t(i)])
            attributes->setObjectForKey(pf::Ref<pf::Object>(fields[size_t(i)]), keys[i]);
    return attributes;
}

pf::Object* VXNoteStyle::attributeForKey(const QString& key) const
{
    // A stream asks through its own key constants: the same characters,
    // mostly the same storage, so the comparison is short.
    const qsizetype at = allNoteOverrideKeys().indexOf(key);
    // Null has two meanings here: an unknown key, or a known key whose field is unset. The key at
    // index 6, for example, returns the indexing type.
    return at < 0 ? nullptr : overrideFields()[size_t(at)];
}

void VXNoteStyle::applyOverridesFromDictionary(const pf::Dictionary* overrides)
{
    // No dictionary means no overrides, and the style stays as it is.
    if (!overrides)
        return;
    auto value = [&](const QString& key) { return overrides->objectForKey(key); };
    // Read every value first: a setter may not see another's change.
    pf::Ref<pf::Object> read[15];
    // The loop runs to a fixed 15, so the key list must have at least that many entries. The
    // references also keep the values alive until the last setter has run.
    const QStringList& keys = allNoteOverrideKeys();
    for (int i = 0; i < 15; ++i)
        read[i] = pf::Ref<pf::Object>(value(keys[i]));
    // The numbers are positions in allNoteOverrideKeys(). A setting without an entry is skipped,
    // so overrides can replace a value but cannot clear it. Each setter that finds a difference
    // marks the rendering by itself.
    if (read[0]) setReferenceSymbolAttributes(pf::as<VXNoteSymbolAttributes>(read[0]));
    if (read[1]) setNoteSymbolAttributes(pf::as<VXNoteSymbolAttributes>(read[1]));
    if (read[2]) setNoteSymbolSuffix(pf::as<VXNoteSymbolSuffix>(read[2]));
    if (read[3]) setNoteTextAttributes(pf::as<pf::Dictionary>(read[3]));
    if (read[4]) setNotePosition(pf::as<VXNotePosition>(read[4]));
    if (read[5]) setNoteSplittingPermission(pf::as<VXNoteSplittingPermission>(read[5]));
    if (read[6]) setIndexingType(pf::as<VXNoteIndexingType>(read[6]));
    if (read[7]) setMaySeparate(pf::as<VXBool>(read[7]));
    if (read[8]) setSpaceAboveSeperator(pf::as<VXFloat>(read[8]));
    if (read[9]) setSpaceBelowSeperator(pf::as<VXFloat>(read[9]));
    // Positions 10 to 14 describe the separator line: placement, line type, colour, width and
    // coverage, in the order of overrideFields().
    if (read[10]) setSeperatorPlacment(pf::as<VXNoteSeperatorPlacement>(read[10]));
    if (read[11]) setSeperatorLineType(pf::as<VXStrokeType>(read[11]));
    if (read[12]) setSeperatorColor(pf::as<VXColor>(read[12]));
    if (read[13]) setSeperatorLineWidth(pf::as<VXFloat>(read[13]));
    if (read[14]) setSeperatorCoverage(pf::as<VXFloat>(read[14]));
}

// ---- the style interface ----

bool VXNoteStyle::equalValues(const Values& b, bool deep) const
{
    // The deep flag affects just the two symbols and the text dictionary. Floats are compared by
    // number, the colour by content and the enumerated values as references in both modes.
    const Values& a = values_;
    const bool textsEqual = deep ? VXObjectsOrNilsDeeplyEqual(a.noteTextAttributes.get(), b.noteTextAttributes.get(), true)
                                 : pf::isEqual(a.noteTextAttributes.get(), b.noteTextAttributes.get());
    // A setting added to Values has to be added here too. Otherwise applyStyle() would take two
    // styles that differ in it alone for equal and skip the change.
    return sameSymbols(a.referenceSymbolAttributes.get(), b.referenceSymbolAttributes.get(), deep)
           && sameSymbols(a.noteSymbolAttributes.get(), b.noteSymbolAttributes.get(), deep)
           && a.noteSymbolSuffix == b.noteSymbolSuffix && textsEqual && a.notePosition == b.notePosition
           && a.noteSplittingPermission == b.noteSplittingPermission && a.indexingType == b.indexingType
           && a.maySeparate == b.maySeparate && sameFloat(a.spaceAboveSeperator.get(), b.spaceAboveSeperator.get())
           && sameFloat(a.spaceBelowSeperator.get(), b.spaceBelowSeperator.get())
           && a.seperatorPlacment == b.seperatorPlacment && a.seperatorLineType == b.seperatorLineType
           && pf::isEqual(a.seperatorColor.get(), b.seperatorColor.get())
           && sameFloat(a.seperatorLineWidth.get(), b.seperatorLineWidth.get())
           && sameFloat(a.seperatorCoverage.get(), b.seperatorCoverage.get());
}

bool VXNoteStyle::isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXNoteStyle*>(other);
    // A null or a style of another kind fails the cast and is unequal. Name and ID are checked
    // before the values, each unless the caller ignores it.
    if (!o || (!ignoreName && o->styleName() != styleName()) || (!ignoreID && o->styleID() != styleID()))
        return false;
    return equalValues(o->values_, false);
}

bool VXNoteStyle::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXNoteStyle*>(other);
    // The name always counts here; there is no flag to ignore it. The flag covers the ID of this
    // style alone, since equalValues() ignores the IDs of nested styles in any case.
    if (!o || o->styleName() != styleName() || (!ignoreStyleIDs && o->styleID() != styleID()))
        return false;
    return equalValues(o->values_, true);
}

bool VXNoteStyle::applyStyle(const VXStyle* other)
{
    auto* o = dynamic_cast<const VXNoteStyle*>(other);
    // Returns false when there is nothing to do: the other style is of another kind, or it matches
    // in name, ID and values. Applying a style to itself ends here as well.
    if (!o || isEqualToStyleIgnoreNameIgnoreID(o, false, false))
        return false;
    // The identity is taken over along with the look, so this style then answers to the name and
    // ID of the other.
    setStyleName(o->styleName());
    setStyleID(o->styleID());
    // The snapshot holds references of its own, so all setters work from one state of the other
    // style even if that style changes in between.
    const Values v = o->values_;
    // Null values are passed on here, where applyOverridesFromDictionary() would skip them. The
    // setters do not copy, so a replaced symbol object or text dictionary is afterwards shared by
    // both styles.
    setReferenceSymbolAttributes(v.referenceSymbolAttributes.get());
    setNoteSymbolAttributes(v.noteSymbolAttributes.get());
    setNoteSymbolSuffix(v.noteSymbolSuffix.get());
    setNoteTextAttributes(v.noteTextAttributes.get());
    setNotePosition(v.notePosition.get());
    setNoteSplittingPermission(v.noteSplittingPermission.get());
    setIndexingType(v.indexingType.get());
    setMaySeparate(v.maySeparate.get());
    setSpaceAboveSeperator(v.spaceAboveSeperator.get());
    setSpaceBelowSeperator(v.spaceBelowSeperator.get());
    setSeperatorPlacment(v.seperatorPlacment.get());
    setSeperatorLineType(v.seperatorLineType.get());
    setSeperatorColor(v.seperatorColor.get());
    setSeperatorLineWidth(v.seperatorLineWidth.get());
    setSeperatorCoverage(v.seperatorCoverage.get());
    return true;
}

void VXNoteStyle::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    // The style itself goes in along with the styles it refers to. Those can sit in three places:
    // the two symbols and the text dictionary, the same parts that
    // reloadInternalsWithEnvironment() binds again.
    VXAddStyleToStyleSet(styleSet, this);
    if (values_.referenceSymbolAttributes)
        values_.referenceSymbolAttributes->addRelatedStylesToStyleSet(styleSet);
    if (values_.noteSymbolAttributes)
        values_.noteSymbolAttributes->addRelatedStylesToStyleSet(styleSet);
    VXAddRelatedStylesOfDictionaryToStyleSet(values_.noteTextAttributes.get(), styleSet);
}

void VXNoteStyle::reloadInternalsWithEnvironment(VXStyleEnvironment* environment)
{
    // Collects just the parts that can refer to other styles, under their XML tags, because the
    // builders below are looked up by those tags. Numbers, colours and enumerated values need no
    // new binding.
    auto part = pf::MutableDictionary::create();
    if (values_.referenceSymbolAttributes)
        part->setObjectForKey(values_.referenceSymbolAttributes, kReferenceSymbolAttributes);
    if (values_.noteSymbolAttributes)
        part->setObjectForKey(values_.noteSymbolAttributes, kNoteSymbolAttributes);
    // The builder for this part expects XML names as keys, so the internal attribute keys are
    // translated first, with the same mapping that the encoder uses.
    part->setObjectForKey(translatedDictionaryWithMapping(values_.noteTextAttributes.get(), character_internalToXMLMapping()),
                          kNoteTextAttributes);
    VXXMLBuilderMap builders = {{kReferenceSymbolAttributes, VXNoteSymbolAttributes::xmlBuilder()},
                                {kNoteSymbolAttributes, VXNoteSymbolAttributes::xmlBuilder()},
                                {kNoteTextAttributes, VXParagraphAndCharacterAttributesDictionaryBuilder()}};
    pf::Ref<pf::Dictionary> read = VXStyleRebindPart(part.get(), builders, nullptr, environment);
    // Without a result the style keeps its old bindings. The same holds below for each part that
    // is absent from the result.
    if (!read)
        return;
    // Directly: re-binding is no change of the style's look.
    if (auto* symbols = pf::as<VXNoteSymbolAttributes>(read->objectForKey(kReferenceSymbolAttributes)))
        values_.referenceSymbolAttributes = pf::Ref<VXNoteSymbolAttributes>(symbols);
    if (auto* symbols = pf::as<VXNoteSymbolAttributes>(read->objectForKey(kNoteSymbolAttributes)))
        values_.noteSymbolAttributes = pf::Ref<VXNoteSymbolAttributes>(symbols);
    // Copied as in the constructor, so the style does not share its dictionary with the result.
    // Calling setNoteTextAttributes() instead would mark the rendering as changed.
    if (auto* text = pf::as<pf::Dictionary>(read->objectForKey(kNoteTextAttributes)))
        values_.noteTextAttributes = pf::dynamicCast<pf::Dictionary>(text->copy());
}

// ---- XML ----

void VXNoteStyle::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Name and ID are stored with the settings, and the decoder reads them back to give the style
    // the same identity.
    encoder->encodeStringWithTag(styleName(), VXStyleNameTag);
    encoder->encodeStringWithTag(styleID(), VXStyleUniqueIDTag);
    encoder->encodeObjectWithTag(values_.referenceSymbolAttributes.get(), kReferenceSymbolAttributes);
    encoder->encodeObjectWithTag(values_.noteSymbolAttributes.get(), kNoteSymbolAttributes);
    // The full suffix value is written besides the plain flag that follows. The decoder prefers
    // it, so a suffix other than 0 and 1 survives a round trip.
    encoder->encodeObjectWithTag(values_.noteSymbolSuffix.get(), kNoteSymbolSuffix);
    // For readers that know only a tab after the symbol.
    encoder->encodeObjectWithTag(values_.noteSymbolSuffix && values_.noteSymbolSuffix->value() != 0 ? VXBool::yes()
                                                                                                    : VXBool::no(),
                                 kNoteSymbolTab);
    // Keys are stored under their XML names, not the internal ones.
    encoder->encodeDictionaryWithTagKeyMappings(values_.noteTextAttributes.get(), kNoteTextAttributes,
                                                character_internalToXMLMapping());
    // The position is written twice: in full here, and below under the older tag, limited to the
    // values that older readers know. The decoder asks for the full one first, so nothing is lost
    // when both are present.
    encoder->encodeObjectWithTag(values_.notePosition.get(), kNotePositionType);
    encoder->encodeObjectWithTag(values_.notePosition ? values_.notePosition->notePositionByLimitingForOldValues() : nullptr,
                                 kNotePosition);
    encoder->encodeObjectWithTag(values_.noteSplittingPermission.get(), kNoteSplittingPermissionTag);
    encoder->encodeObjectWithTag(values_.indexingType.get(), kIndexingType);
    encoder->encodeObjectWithTag(values_.maySeparate.get(), kMaySeparate);
    encoder->encodeObjectWithTag(values_.spaceAboveSeperator.get(), kSpaceAbove);
    encoder->encodeObjectWithTag(values_.spaceBelowSeperator.get(), kSpaceBelow);
    encoder->encodeObjectWithTag(values_.seperatorPlacment.get(), kPlacement);
    encoder->encodeObjectWithTag(values_.seperatorLineType.get(), kNoteStyleLineType);
    encoder->encodeObjectWithTag(values_.seperatorColor.get(), kNoteStyleColor);
    encoder->encodeObjectWithTag(values_.seperatorLineWidth.get(), kWeight);
    encoder->encodeObjectWithTag(values_.seperatorCoverage.get(), kCoverage);
}

// Children that are missing take the values of a new note style made with
// the default character and paragraph styles: a note stream reads every one.
pf::Ref<pf::Object> VXNoteStyle::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // The defaults need real styles to refer to, so the default character and paragraph styles
    // stand in for those a document would name.
    const Values d = defaultValues(VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
    Values v;
    // Falls back when the decoded reference is null. A value that was stored, even a 0 or a "no",
    // is an object and is therefore kept.
    auto orDefault = [](auto decodedValue, const auto& fallback) { return decodedValue ? decodedValue : fallback; };
    v.referenceSymbolAttributes =
        orDefault(decoded<VXNoteSymbolAttributes>(decoder, kReferenceSymbolAttributes), d.referenceSymbolAttributes);
    v.noteSymbolAttributes = orDefault(decoded<VXNoteSymbolAttributes>(decoder, kNoteSymbolAttributes), d.noteSymbolAttributes);
    v.noteSymbolSuffix = decoded<VXNoteSymbolSuffix>(decoder, kNoteSymbolSuffix);
    // Without the suffix tag the older flag decides. A flag other than 0 gives suffix 1; a flag of
    // 0, or no flag at all, gives suffix 0.
    if (!v.noteSymbolSuffix) {
        auto* tab = pf::as<VXBool>(decoder->decodeObjectForKey(kNoteSymbolTab));
        v.noteSymbolSuffix = VXNoteSymbolSuffix::noteSymbolSuffixWithValue(tab && tab->value() != 0 ? 1 : 0);
    }
    v.noteTextAttributes = orDefault(decoded<pf::Dictionary>(decoder, kNoteTextAttributes), d.noteTextAttributes);
    // The full position comes first, then the limited one, then the default. In the reverse order
    // a position outside the older range would come back in its limited form.
    v.notePosition = decoded<VXNotePosition>(decoder, kNotePositionType);
    if (!v.notePosition)
        v.notePosition = orDefault(decoded<VXNotePosition>(decoder, kNotePosition), d.notePosition);
    v.noteSplittingPermission = orDefault(decoded<VXNoteSplittingPermission>(decoder, kNoteSplittingPermissionTag),
                                          d.noteSplittingPermission);
    v.indexingType = orDefault(decoded<VXNoteIndexingType>(decoder, kIndexingType), d.indexingType);
    v.maySeparate = orDefault(decoded<VXBool>(decoder, kMaySeparate), d.maySeparate);
    v.spaceAboveSeperator = orDefault(decoded<VXFloat>(decoder, kSpaceAbove), d.spaceAboveSeperator);
    v.spaceBelowSeperator = orDefault(decoded<VXFloat>(decoder, kSpaceBelow), d.spaceBelowSeperator);
    v.seperatorPlacment = orDefault(decoded<VXNoteSeperatorPlacement>(decoder, kPlacement), d.seperatorPlacment);
    v.seperatorLineType = orDefault(decoded<VXStrokeType>(decoder, kNoteStyleLineType), d.seperatorLineType);
    v.seperatorColor = orDefault(decoded<VXColor>(decoder, kNoteStyleColor), d.seperatorColor);
    v.seperatorLineWidth = orDefault(decoded<VXFloat>(decoder, kWeight), d.seperatorLineWidth);
    v.seperatorCoverage = orDefault(decoded<VXFloat>(decoder, kCoverage), d.seperatorCoverage);
    // The values are moved in, so v must not be used after this call.
    auto style = initWithNameStyleIDValues(VXStyleDecodedString(decoder, VXStyleNameTag),
                                           VXStyleDecodedString(decoder, VXStyleUniqueIDTag), std::move(v));
    // The caller receives what this call returns, so steps that belong to the finished style have
    // to come before it.
    return VXStyleApplyStyleContext(style);
}

const VXXMLClass* VXNoteStyle::xmlClass()
{
    // The functions are stored as pointers and not called here. This matters because
    // pooledObjectXMLBuilder() calls xmlClass() while its own static is being set up, and a call
    // in the other direction would make the two wait on each other.
    static const VXXMLClass c{"VXNoteStyle", &initWithVXXMLCoderAttributes, &xmlBuilder, &pooledObjectXMLBuilder,
                              VXStyleKindInfoFor(VXStyleKind::Note).pooledObjectTag,
                              VXStyleKindInfoFor(VXStyleKind::Note).pooledObjectPrefix};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXNoteStyle::pooledObjectXMLBuilder()
{
    // Maps each child tag to the builder that reads it. A tag that the encoder writes needs an
    // entry here as well as a read in initWithVXXMLCoderAttributes(). Both position tags, and both
    // forms of the symbol suffix, are listed so that older and newer documents can be read.
    static const pf::Ref<VXXMLObjectBuilding> builder = VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {
                        {VXStyleNameTag, VXXMLStringBuilder()},
                        {VXStyleUniqueIDTag, VXXMLStringBuilder()},
                        {kReferenceSymbolAttributes, VXNoteSymbolAttributes::xmlBuilder()},
                        {kNoteSymbolAttributes, VXNoteSymbolAttributes::xmlBuilder()},
                        {kNoteSymbolTab, VXXMLBuilderFor<VXBool>()},
                        {kNoteSymbolSuffix, VXXMLBuilderFor<VXNoteSymbolSuffix>()},
                        {kNoteTextAttributes, VXParagraphAndCharacterAttributesDictionaryBuilder()},
                        {kNotePosition, VXXMLBuilderFor<VXNotePosition>()},
                        {kNotePositionType, VXXMLBuilderFor<VXNotePosition>()},
                        {kNoteSplittingPermissionTag, VXXMLBuilderFor<VXNoteSplittingPermission>()},
                        {kIndexingType, VXXMLBuilderFor<VXNoteIndexingType>()},
                        {kMaySeparate, VXXMLBuilderFor<VXBool>()},
                        {kSpaceAbove, VXXMLBuilderFor<VXFloat>()},
                        {kSpaceBelow, VXXMLBuilderFor<VXFloat>()},
                        {kPlacement, VXXMLBuilderFor<VXNoteSeperatorPlacement>()},
                        {kNoteStyleLineType, VXXMLBuilderFor<VXStrokeType>()},
                        {kNoteStyleColor, VXXMLBuilderFor<VXColor>()},
                        {kWeight, VXXMLBuilderFor<VXFloat>()},
                        {kCoverage, VXXMLBuilderFor<VXFloat>()},
                    });
    return builder;
}

pf::Ref<VXXMLObjectBuilding> VXNoteStyle::xmlBuilder()
{
    // Where a note style is used as a value, a reference to the pooled object is read. The full
    // content goes through pooledObjectXMLBuilder() instead.
    return VXXMLPooledReferenceBuilder();
}

// What follows the note symbol was a flag stored as an enumerated value
// (any value but 0 meaning a tab); the line type came with version 1 and
// was solid before; splitting was always allowed anywhere. Missing values
// take the defaults of a new note style.
pf::Ref<pf::Object> VXNoteStyle::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The reads below follow the order in which the objects lie in the archive. None may be moved,
    // dropped or added without regard to the version, or the later reads would receive the wrong
    // objects.
    const int64_t version = VXArchivedClassVersion(coder, "VXNoteStyle", 1);
    const QString name = VXDecodeStringObject(coder, "style name");
    const QString styleID = VXDecodeStringObject(coder, "style ID");
    const Values d = defaultValues(VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
    Values v;
    // The third argument is the fallback for this one setting, so a gap in one place does not
    // affect the others.
    v.referenceSymbolAttributes = VXDecodeObjectOfClassOr<VXNoteSymbolAttributes>(coder, "reference symbol", d.referenceSymbolAttributes);
    v.noteSymbolAttributes = VXDecodeObjectOfClassOr<VXNoteSymbolAttributes>(coder, "note symbol", d.noteSymbolAttributes);
    // Read as the general VXEnum and then turned into a suffix: a value of 3 gives 1, while 0 or a
    // missing object gives 0.
    pf::Ref<VXEnum> tab = VXDecodeObjectOfClass<VXEnum>(coder, "note symbol tab");
    v.noteSymbolSuffix = VXNoteSymbolSuffix::noteSymbolSuffixWithValue(tab && tab->value() != 0 ? 1 : 0);
    v.noteTextAttributes = VXDecodeObjectOfClassOr<pf::Dictionary>(coder, "note text attributes", d.noteTextAttributes);
    v.notePosition = VXDecodeObjectOfClassOr<VXNotePosition>(coder, "note position", d.notePosition);
    // Nothing is read for this setting, because the archive has no entry for it.
    v.noteSplittingPermission = VXNoteSplittingPermission::noteSplittingPermissionWithValue(2);
    v.indexingType = VXDecodeObjectOfClassOr<VXNoteIndexingType>(coder, "indexing type", d.indexingType);
    v.maySeparate = VXDecodeObjectOfClassOr<VXBool>(coder, "may separate", d.maySeparate);
    v.spaceAboveSeperator = VXDecodeObjectOfClassOr<VXFloat>(coder, "space above the separator", d.spaceAboveSeperator);
    v.spaceBelowSeperator = VXDecodeObjectOfClassOr<VXFloat>(coder, "space below the separator", d.spaceBelowSeperator);
    v.seperatorPlacment = VXDecodeObjectOfClassOr<VXNoteSeperatorPlacement>(coder, "separator placement", d.seperatorPlacment);
    // The object may be read just from version 1 on. In a version 0 archive the next object is
    // already the colour, and reading a line type there would shift everything that follows.
    v.seperatorLineType = version >= 1 ? VXDecodeObjectOfClassOr<VXStrokeType>(coder, "separator line type", d.seperatorLineType)
                                       : pf::Ref<VXStrokeType>(VXStrokeType::strokeTypeWithValue(1));
    v.seperatorColor = VXDecodePlatformColor(coder, "separator colour", d.seperatorColor.get());
    v.seperatorLineWidth = VXDecodeObjectOfClassOr<VXFloat>(coder, "separator width", d.seperatorLineWidth);
    v.seperatorCoverage = VXDecodeObjectOfClassOr<VXFloat>(coder, "separator coverage", d.seperatorCoverage);
    // The same last step as in the XML reader, so styles from either source are finished alike.
    return VXStyleApplyStyleContext(initWithNameStyleIDValues(name, styleID, std::move(v)));
}
