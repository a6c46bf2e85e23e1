/*
 * Keeps a paragraph style as a dictionary of attributes under the paragraph override keys,
 * together with a name, an ID and a shortcut. The constructor copies the given attributes and
 * fills the gaps from defaultAttributes, so the readers and converters may leave out what their
 * source lacks. Changes go through setAttributeForKey or setAttributes, which mark the rendering
 * as changed and drop the cached values derived from the attributes. For XML the style is written
 * as a pooled object that other objects refer to, and older archives are read value by value in a
 * fixed order that depends on their version.
 */
#include "attributes/styles/paragraph/VXParagraphStyle.h"

#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/interface/VXLocalization.h"
#include "foundation/logging/VXLog.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/values/VXOptional.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/VXStyleRebinding.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Format.h"
#include "pf/String.h"

#include <algorithm>

namespace {

// The key under which reloadInternalsWithEnvironment hands the associated style to the rebinding
// and takes it out again, so both uses must agree.
const QString kCharacterStyleElement = QStringLiteral("character-style");

// Tab comparison that ignores identification numbers, for the length of a
// comparison.
class IgnoringTabIdentification {
public:
    // The setting is static and so applies to all tab comparisons while the guard lives. The
    // destructor sets it to false and not to its earlier state, so guards must not be nested: the
    // end of an inner one would switch the outer one off too.
    IgnoringTabIdentification() { VXTab::setIgnoreTabIdentificationWhenComparing(true); }
    ~IgnoringTabIdentification() { VXTab::setIgnoreTabIdentificationWhenComparing(false); }
};


} // namespace

VXParagraphStyle::VXParagraphStyle(const QString& name, const QString& styleID, const QString& shortcut,
                                   const pf::Dictionary* attributes)
    : VXBracketedStyle(name, styleID), shortcut_(shortcut),
      attributes_(attributes ? attributes->mutableCopy() : pf::MutableDictionary::create())
{
    // Must run after attributes_ is set. It completes a null or partial dictionary, so a new style
    // has a value for each default key.
    ensureAttributes();
}

void VXParagraphStyle::ensureAttributes()
{
    // The reference keeps the new dictionary alive during the loop; iterating over the temporary
    // directly would leave the loop with a released object. Keys that are already present keep
    // their values.
    const pf::Ref<pf::Dictionary> defaults = defaultAttributes();
    for (const auto& entry : *defaults)
        if (!attributes_->objectForKey(entry.key.get()))
            attributes_->setObjectForKey(entry.value, entry.key);
}

// With uniqueID the copy is a style of its own under a new ID, and without it the copy keeps the
// ID and can stand for the same style. Name, shortcut and attributes are taken over in both cases.
pf::Ref<VXParagraphStyle> VXParagraphStyle::initWithParagraphStyleUniqueID(const VXParagraphStyle* style, bool uniqueID)
{
    return initWithNameStyleIDShortcutAttributes(style->styleName(), uniqueID ? generateUniqueStyleID() : style->styleID(),
                                                 style->shortcut_, style->attributes_.get());
}

pf::Ref<VXParagraphStyle> VXParagraphStyle::initWithParagraphStyleName(const QString& name)
{
    return initWithNameStyleIDShortcutAttributes(name, generateUniqueStyleID(), QString(), defaultAttributes().get());
}

pf::Ref<VXParagraphStyle> VXParagraphStyle::initWithNSParagraphStyleIntendedFrameWidth(const VXPlatformParagraphStyle& style,
                                                                                       double frameWidth)
{
    return initWithNameStyleIDShortcutAttributes(QStringLiteral("paragraph style"), generateUniqueStyleID(), QString(),
                                                 attributesWithNSParagraphStyleIntendedFrameWidth(style, frameWidth).get());
}

pf::Ref<VXTabGroup> VXParagraphStyle::defaultTabGroup()
{
    auto tabs = pf::MutableArray::create();
    // Forty regular tabs, 30 apart, at 30, 60 and so on up to 30 * 40 = 1200. They are identified
    // by 1 to 40, so an identification of 0 stays free for tabs that have none.
    for (int i = 1; i <= 40; ++i)
        tabs->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
            VXTabType::regularTab(), 30.0 * i, u'.', VXTabLeaderType::tabLeaderTypeWithValue(0), uint64_t(i)));
    return VXTabGroup::initWithTabs(tabs.get());
}

pf::Ref<pf::Dictionary> VXParagraphStyle::defaultAttributes()
{
    // Made anew on each call, so a caller may change the result. A key that is missing here stays
    // missing in a style that does not set it, so a new paragraph attribute needs its default in
    // this list.
    auto d = pf::MutableDictionary::create();
    d->setObjectForKey(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(0)), xml_alignment);
    d->setObjectForKey(VXParagraphMargins::marginsWithStartEndIndent(0, 0, 0), xml_margins);
    d->setObjectForKey(defaultTabGroup(), xml_tab_stops);
    d->setObjectForKey(VXLineSpacing::defaultLineSpacing(), xml_line_spacing);
    d->setObjectForKey(pf::Ref<pf::Object>(VXFloat::zero()), xml_space_above);
    d->setObjectForKey(pf::Ref<pf::Object>(VXFloat::zero()), xml_space_below);
    d->setObjectForKey(pf::Ref<pf::Object>(VXBool::no()), xml_space_above_top);
    d->setObjectForKey(VXFloat::floatWithNumber(100.0), xml_whitespace_compression_limit);
    // The key holds an empty optional instead of being absent. "None" is thereby a value like any
    // other, which can be stored, compared and carried by an override.
    d->setObjectForKey(VXOptional::optionalWithObjectOrNil(nullptr), xml_x_associated_character_style);
    d->setObjectForKey(VXOptional::optionalWithObjectOrNil(nullptr), xml_x_next_style_name);
    d->setObjectForKey(pf::Ref<pf::Object>(VXBool::no()), xml_keep_lines_together);
    d->setObjectForKey(pf::Ref<pf::Object>(VXKeepLinesType::keepLinesTypeWithValue(0)), xml_keep_line_together_type);
    d->setObjectForKey(pf::num(1), xml_keep_first_lines_count);
    d->setObjectForKey(pf::num(1), xml_keep_last_lines_count);
    d->setObjectForKey(pf::num(0), xml_keep_next_lines_count);
    d->setObjectForKey(pf::Ref<pf::Object>(VXBool::no()), xml_hyphenate);
    d->setObjectForKey(pf::str(QString()), xml_hyphenation_dictionary_name);
    d->setObjectForKey(pf::Ref<pf::Object>(VXBool::no()), xml_use_custom_min_values);
    d->setObjectForKey(pf::num(5), xml_custom_min_word_length);
    d->setObjectForKey(pf::num(2), xml_custom_min_before_hyphen);
    d->setObjectForKey(pf::num(2), xml_custom_min_after_hyphen);
    d->setObjectForKey(pf::Ref<pf::Object>(VXFloat::zero()), xml_hyphenation_zone);
    d->setObjectForKey(pf::num(3), xml_hyphenation_limit);
    return d;
}

// Name and ID are the same fixed string in every run. The object is made on the first call and
// shared from then on, so a change to it would be seen by everyone who uses it.
VXParagraphStyle* VXParagraphStyle::systemParagraphStyle()
{
    static const pf::Ref<VXParagraphStyle> shared = initWithNameStyleIDShortcutAttributes(
        QStringLiteral("systemParStyle"), QStringLiteral("systemParStyle"), QString(), defaultAttributes().get());
    return shared.get();
}

// Has the name and attributes of the system style but an ID generated on the first call. That ID
// stays the same until the program ends and differs from the fixed one of the system style.
VXParagraphStyle* VXParagraphStyle::defaultParagraphStyle()
{
    static const pf::Ref<VXParagraphStyle> shared = initWithParagraphStyleUniqueID(systemParagraphStyle(), true);
    return shared.get();
}

pf::Ref<pf::Dictionary> VXParagraphStyle::attributesWithNSParagraphStyleIntendedFrameWidth(
    const VXPlatformParagraphStyle& style, double frameWidth)
{
    // Starts with the defaults and replaces alignment, margins, tab stops and line spacing.
    // Attributes not set below, such as the spaces above and below, keep their default values.
    auto attributes = defaultAttributes()->mutableCopy();
    using Alignment = VXPlatformParagraphStyle::Alignment;
    // The stored numbers follow the writing direction: 0 is the start side, 1 centre, 2 the end
    // side and 3 justified. Left and right therefore swap for right-to-left text, where Right
    // becomes 0 and Left becomes 2, while Natural is the start side in either direction.
    int alignment = 0;
    switch (style.alignment) {
    case int(Alignment::Left): alignment = style.rightToLeft ? 2 : 0; break;
    case int(Alignment::Right): alignment = style.rightToLeft ? 0 : 2; break;
    case int(Alignment::Center): alignment = 1; break;
    case int(Alignment::Justified): alignment = 3; break;
    case int(Alignment::Natural): alignment = 0; break;
    default:
        qWarning("Unknown alignment value");
        alignment = 0;
        break;
    }
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(alignment)), xml_alignment);

    const double h = style.headIndent, t = style.tailIndent, f = style.firstLineHeadIndent;
    double start = 0, end = 0, indent = 0;
    // Equal indents of more than half the frame width are not taken as margins, and the tail
    // indent is then ignored as well. In a frame of 400, indents of 250 and 250 give margins of 0,
    // while 150 and 150 are kept, as are 250 and 260 because they differ.
    if (!(h == f && h > frameWidth / 2)) {
        start = h;
        indent = f;
        // A positive tail indent is measured from the leading edge and a zero or negative one from
        // the trailing edge. In a frame of 400 both 380 and -20 give an end margin of 20; 450
        // would give -50 and is raised to 0.
        end = std::max(0.0, t > 0 ? frameWidth - t : -t);
    }
    attributes->setObjectForKey(VXParagraphMargins::marginsWithStartEndIndent(start, end, indent), xml_margins);

    // Without tab stops of its own the style keeps the default group of forty tabs.
    if (!style.tabStops.empty()) {
        // No tab may lie in front of the text, so stops are moved up to the larger of start margin
        // and first-line indent. With a start of 36 and an indent of 18, a stop at 20 moves to 36
        // and one at 72 stays.
        const double floor = std::max(start, indent);
        auto tabs = pf::MutableArray::create();
        for (const auto& stop : style.tabStops) {
            using TabType = VXPlatformParagraphStyle::TabType;
            // Stops of a type not tested below, left ones among them, remain regular tabs. Decimal
            // tabs take the default alignment character from VXTab in place of the full stop.
            VXTabType* type = VXTabType::regularTab();
            char16_t alignmentCharacter = u'.';
            if (stop.type == TabType::Decimal) {
                type = VXTabType::decimalTab();
                alignmentCharacter = VXTab::defaultAlignmentCharacter();
            } else if (stop.type == TabType::Center) {
                type = VXTabType::centerTab();
            } else if (stop.type == TabType::Right) {
                type = VXTabType::oppositeTab();
            }
            tabs->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
                type, std::max(floor, stop.location), alignmentCharacter, VXTabLeaderType::tabLeaderTypeWithValue(0), 0));
        }
        attributes->setObjectForKey(VXTabGroup::initWithTabs(tabs.get()), xml_tab_stops);
    }

    // A fixed line height is recognised by equal, positive limits: 14 and 14 give method 1 with
    // 14. Other combinations, such as a minimum of 14 without a maximum, become method 0 with the
    // factor 1.0. The test for a positive value keeps two unset limits of 0 from counting as a
    // fixed height of 0.
    if (style.maximumLineHeight > 0 && style.maximumLineHeight == style.minimumLineHeight)
        attributes->setObjectForKey(VXLineSpacing::initWithMethodNumber(1, style.maximumLineHeight), xml_line_spacing);
    else
        attributes->setObjectForKey(VXLineSpacing::initWithMethodNumber(0, 1.0), xml_line_spacing);
    return attributes;
}

// ---- values ----

pf::Object* VXParagraphStyle::associatedCharacterStyle() const
{
    // The style sits inside an optional, so there are two ways to have none: no optional at all,
    // or an empty one. Both give null.
    auto* optional = pf::as<VXOptional>(attributeForKey(xml_x_associated_character_style));
    return optional ? optional->object() : nullptr;
}

void VXParagraphStyle::setAttributeForKey(pf::Object* value, const QString& key)
{
    // Setting an equal value does nothing, so it neither marks a rendering change nor throws the
    // caches away.
    if (pf::isEqual(attributes_->objectForKey(key), value))
        return;
    // Null removes the key, and the default is not put in its place, since defaults are filled in
    // by the constructor alone. To say "no associated style", callers pass an empty optional.
    if (value)
        attributes_->setObjectForKey(pf::Ref<pf::Object>(value), key);
    else
        attributes_->removeObjectForKey(key);
    // Both steps belong to any change of attributes_. Without the mark the change would not be
    // reported, and without clearing the cache the old hyphenator and keep options would stay in
    // use.
    markRenderingChanged();
    clearCache();
}

void VXParagraphStyle::setAttributes(const pf::Dictionary* attributes)
{
    // Replaces the whole dictionary with a copy, without comparing first, so even equal attributes
    // mark a change. No defaults are added, so callers should pass a complete set, as applyStyle
    // does with the attributes of another style.
    attributes_ = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    markRenderingChanged();
    clearCache();
}

void VXParagraphStyle::applyOverridesFromDictionary(const pf::Dictionary* overrides)
{
    // The entries are set within one bracket, and the two calls must stay paired. Keys that are
    // not paragraph overrides are skipped, so the dictionary may hold other attributes as well.
    // Null opens and closes the bracket without a change.
    startModification();
    if (overrides)
        for (const auto& entry : *overrides) {
            const QString key = pf::stringValue(entry.key);
            if (allParagraphOverrideKeys().contains(key))
                setAttributeForKey(entry.value.get(), key);
        }
    endModification();
}

void VXParagraphStyle::clearCache()
{
    // The keep options are reset to a marker for "not cached", not to 0, so that no real result
    // can be mistaken for a missing one.
    cacheHyphenator_ = nullptr;
    cacheKeepOptions_ = VXParagraphStyleNoCachedKeepOptions;
}

QString VXParagraphStyle::summery() const
{
    // The text has one entry per topic, in a fixed order. Details that have no effect are left
    // out: the top-of-column setting appears only with a space above, and the line counts only
    // when lines are kept together by count.
    auto formatter = VXMeasureUnitFormatter::create();
    auto length = [&](const QString& key) { return formatter->stringForObjectValue(attributeForKey(key)); };
    // Two kinds of number are stored: the line, word and hyphen counts are plain pf numbers, and
    // the spaces and the compression limit are VXFloat objects. Each needs its own reader, and
    // floatNumber gives 0 when there is no VXFloat, which then reads as "No space above".
    auto number = [&](const QString& key) { return pf::doubleValue(attributeForKey(key)); };
    auto floatNumber = [&](const QString& key) {
        auto* f = pf::as<VXFloat>(attributeForKey(key));
        return f ? f->number() : 0.0;
    };
    // Uses the readable description of the value classes that have one and falls back to the
    // general description for other values.
    auto described = [&](const QString& key) -> QString {
        const pf::Object* value = attributeForKey(key);
        if (auto* e = dynamic_cast<const VXEnum*>(value))
            return e->stringDescription();
        if (auto* m = dynamic_cast<const VXParagraphMargins*>(value))
            return m->stringDescription();
        if (auto* s = dynamic_cast<const VXLineSpacing*>(value))
            return s->stringDescription();
        return pf::describe(value);
    };

    QStringList parts;
    parts << VXLocalizedStringWithFormat("Alignment: %@", described(xml_alignment));
    parts << VXLocalizedStringWithFormat("Margins: %@", described(xml_margins));
    parts << VXLocalizedStringWithFormat("Line spacing: %@", described(xml_line_spacing));
    if (floatNumber(xml_space_above) > 0)
        parts << VXLocalizedStringWithFormat(VXBool::isYes(attributeForKey(xml_space_above_top)) ? "Space above: %@,  Top of column/page: yes"
                                                                   : "Space above: %@,  Top of column/page: no",
                      length(xml_space_above));
    else
        parts << VXLocalizedString("No space above");
    if (floatNumber(xml_space_below) > 0)
        parts << VXLocalizedStringWithFormat("Space below: %@", length(xml_space_below));
    else
        parts << VXLocalizedString("No space below");
    // The limit is stored as a percentage, so the default of 100.0 shows as 100% without any
    // conversion.
    parts << VXLocalizedStringWithFormat("Whitespace compression limit: %.0f%%", floatNumber(xml_whitespace_compression_limit));
    auto* associated = pf::as<VXOptional>(attributeForKey(xml_x_associated_character_style));
    if (auto* style = associated ? pf::as<VXCharacterStyle>(associated->object()) : nullptr)
        parts << VXLocalizedStringWithFormat("Associated character style: %@", style->styleName());
    else
        parts << VXLocalizedString("No associated character style");
    auto* next = pf::as<VXOptional>(attributeForKey(xml_x_next_style_name));
    if (auto* name = next ? pf::as<pf::String>(next->object()) : nullptr)
        parts << VXLocalizedStringWithFormat("Next paragraph style: %@", name->value());
    else
        parts << VXLocalizedString("No next paragraph style");
    if (VXBool::isYes(attributeForKey(xml_keep_lines_together))) {
        auto* type = pf::as<VXEnum>(attributeForKey(xml_keep_line_together_type));
        // Type 1 keeps a number of first and last lines together, so the counts are worth showing.
        // For any other type, or none, the whole paragraph is reported as kept together.
        if (type && type->value() == 1)
            parts << VXLocalizedStringWithFormat("Keep first: %d lines, Keep last: %d lines", int(number(xml_keep_first_lines_count)),
                          int(number(xml_keep_last_lines_count)));
        else
            parts << VXLocalizedString("Keep entire paragpah together");
    } else {
        parts << VXLocalizedString("Don't keep lines together");
    }
    // A count below 1 means that the paragraph is not tied to the next one; the default is 0.
    if (number(xml_keep_next_lines_count) < 1)
        parts << VXLocalizedString("Keep With off");
    else
        parts << VXLocalizedStringWithFormat("Keep With next %d lines", int(number(xml_keep_next_lines_count)));
    const QString dictionary = pf::stringValue(attributeForKey(xml_hyphenation_dictionary_name));
    if (VXBool::isYes(attributeForKey(xml_hyphenate))) {
        // The three minimums are stored even when they are not in use, so they are listed only if
        // custom values are switched on.
        if (VXBool::isYes(attributeForKey(xml_use_custom_min_values)))
            parts << VXLocalizedStringWithFormat("Hyphenation dictionary \"%@\", Min word length: %d\nMin before hyphen: %d, Min after hyphen: "
                          "%d\nHyphenation zone: %@, Hyphen limit: %d",
                          dictionary, int(number(xml_custom_min_word_length)), int(number(xml_custom_min_before_hyphen)),
                          int(number(xml_custom_min_after_hyphen)), length(xml_hyphenation_zone),
                          int(number(xml_hyphenation_limit)));
        else
            parts << VXLocalizedStringWithFormat("Hyphenation dictionary \"%@\"\nHyphenation zone: %@, Hyphen limit: %d", dictionary,
                          length(xml_hyphenation_zone), int(number(xml_hyphenation_limit)));
    } else {
        parts << VXLocalizedString("Hyphenation off");
    }
    return parts.join(QLatin1Char('\n'));
}

// ---- the style interface ----

bool VXParagraphStyle::isEqualToParagraphStyleIgnoreNameIgnoreIDIgnoreShortcut(const VXParagraphStyle* other,
                                                                               bool ignoreName, bool ignoreID,
                                                                               bool ignoreShortcut) const
{
    // The inexpensive tests come first and the deep comparison of the attributes last. Its false
    // argument means that the IDs of styles inside the attributes, such as the associated
    // character style, count even when ignoreID leaves out the ID of this style.
    if (other == this)
        return true;
    if (!other)
        return false;
    if (!namesAndIDsMatch(other, ignoreName, ignoreID))
        return false;
    if (!ignoreShortcut && other->shortcut_ != shortcut_)
        return false;
    return VXObjectsOrNilsDeeplyEqual(attributes_.get(), other->attributes_.get(), false);
}

// The shortcut never counts here. A style of another kind becomes null in the cast and so compares
// as different.
bool VXParagraphStyle::isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const
{
    return isEqualToParagraphStyleIgnoreNameIgnoreIDIgnoreShortcut(dynamic_cast<const VXParagraphStyle*>(other),
                                                                   ignoreName, ignoreID, true);
}

bool VXParagraphStyle::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    auto* o = dynamic_cast<const VXParagraphStyle*>(other);
    // Without ignoreStyleIDs this is the full comparison except for the shortcut. With it, neither
    // the own ID nor those inside the attributes count, but the names must still match, so two
    // styles that differ in name alone are never equal here.
    if (!ignoreStyleIDs)
        return isEqualToParagraphStyleIgnoreNameIgnoreIDIgnoreShortcut(o, false, false, true);
    if (o == this)
        return true;
    return o && o->styleName() == styleName()
           && VXObjectsOrNilsDeeplyEqual(attributes_.get(), o->attributes_.get(), true);
}

bool VXParagraphStyle::applyStyle(const VXStyle* other)
{
    auto* o = dynamic_cast<const VXParagraphStyle*>(other);
    // The shortcut is included in this test because it is copied below; otherwise a style
    // differing in the shortcut alone would be passed over. False means that nothing was touched,
    // either because the other style is of another kind or because it is already equal.
    if (!o || isEqualToParagraphStyleIgnoreNameIgnoreIDIgnoreShortcut(o, false, false, false))
        return false;
    setStyleName(o->styleName());
    // The ID is taken over too, so after this call the style passes for the other one.
    setStyleID(o->styleID());
    setShortcut(o->shortcut_);
    setAttributes(o->attributes_.get());
    return true;
}

void VXParagraphStyle::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    // The style adds itself and then the character style it refers to, so that a set built from it
    // has both ends of the association.
    VXAddStyleToStyleSet(styleSet, this);
    auto* associated = pf::as<VXOptional>(attributeForKey(xml_x_associated_character_style));
    if (auto* style = associated ? pf::as<VXCharacterStyle>(associated->object()) : nullptr)
        styleSet->characterStylesArray()->addStyle(style);
}

void VXParagraphStyle::reloadInternalsWithEnvironment(VXStyleEnvironment* environment)
{
    auto* associated = pf::as<VXOptional>(attributeForKey(xml_x_associated_character_style));
    pf::Object* style = associated ? associated->object() : nullptr;
    // The associated character style is the one attribute rebound here, so a style without one has
    // nothing to do.
    if (!style)
        return;
    // The rebinding works on a dictionary, so the style is wrapped in one with a single entry and
    // looked up in the result under the same key.
    auto part = pf::Dictionary::withStringKeys({{kCharacterStyleElement, pf::Ref<pf::Object>(style)}});
    // No result leaves the association as it was. A result without the key leads to an empty
    // optional below, which removes the association.
    pf::Ref<pf::Dictionary> read = VXStyleRebindPart(part.get(), character_attributeXMLBuilders(), nullptr, environment);
    if (!read)
        return;
    // Goes through the normal setter, so a change is marked only if the rebound style differs from
    // the present one.
    setAttributeForKey(VXOptional::optionalWithObjectOrNil(pf::Ref<pf::Object>(read->objectForKey(kCharacterStyleElement))).get(),
                       xml_x_associated_character_style);
}

pf::Ref<pf::Array> VXParagraphStyle::collectRedundentOverrideKeys(const pf::Dictionary* attributes) const
{
    // The result is null, not an empty array, both when there are no attributes and when none of
    // them is redundant, so callers must test for it.
    if (!attributes)
        return nullptr;
    // Has to be a named variable that lives through the loop; an unnamed one would end at once. It
    // lets a tab group that matches the style's in all but its identification numbers count as
    // redundant.
    IgnoringTabIdentification ignoring;
    pf::Ref<pf::MutableArray> keys;
    for (const QString& key : allParagraphOverrideKeys()) {
        pf::Object* value = attributes->objectForKey(key);
        // An override is redundant when removing it would leave the same value in effect. With a
        // space above of 12 in the style, an override of 12 is reported and one of 14 is not.
        if (value && pf::isEqual(attributeForKey(key), value)) {
            if (!keys)
                keys = pf::MutableArray::create();
            keys->addObject(pf::str(key));
        }
    }
    return keys;
}

QString VXParagraphStyle::description() const
{
    return pf::stringWithFormat("%@ Name: %@ ID:%@", pf::Object::description(), styleName(), styleID());
}

// ---- XML ----

void VXParagraphStyle::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Name, ID and shortcut come first and the attributes follow in a fixed order. The attributes
    // are listed by hand in several groups because some of them need extra or different writing in
    // between.
    encoder->encodeStringWithTag(styleName(), VXStyleNameTag);
    encoder->encodeStringWithTag(styleID(), VXStyleUniqueIDTag);
    encoder->encodeStringWithTag(shortcut_, VXStyleShortcutTag);
    for (const QString& key : {xml_alignment, xml_margins, xml_tab_stops, xml_line_spacing, xml_space_above,
                               xml_space_below, xml_space_above_top, xml_whitespace_compression_limit,
                               xml_x_associated_character_style})
        encoder->encodeObjectWithTag(attributeForKey(key), key);
    // The associated style is written a second time under the old key, as the bare object without
    // the optional around it, and just when there is one. The decoder turns to this key only if
    // the new one is missing.
    auto* associated = pf::as<VXOptional>(attributeForKey(xml_x_associated_character_style));
    if (pf::Object* style = associated ? associated->object() : nullptr)
        encoder->encodeObjectWithTag(style, xml_associated_character_style_old);
    encoder->encodeObjectWithTag(attributeForKey(xml_x_next_style_name), xml_x_next_style_name);
    // The same is done for the name of the next style, which goes under its old key as a plain
    // string.
    auto* next = pf::as<VXOptional>(attributeForKey(xml_x_next_style_name));
    if (auto* name = next ? pf::as<pf::String>(next->object()) : nullptr)
        encoder->encodeStringWithTag(name->value(), xml_next_style_name_old);
    for (const QString& key : {xml_keep_lines_together, xml_keep_line_together_type, xml_keep_first_lines_count,
                               xml_keep_last_lines_count, xml_keep_next_lines_count, xml_hyphenate})
        encoder->encodeObjectWithTag(attributeForKey(key), key);
    encoder->encodeStringWithTag(pf::stringValue(attributeForKey(xml_hyphenation_dictionary_name)),
                                 xml_hyphenation_dictionary_name);
    for (const QString& key : {xml_use_custom_min_values, xml_custom_min_word_length, xml_custom_min_before_hyphen,
                               xml_custom_min_after_hyphen, xml_hyphenation_zone, xml_hyphenation_limit})
        encoder->encodeObjectWithTag(attributeForKey(key), key);
}

pf::Ref<pf::Object> VXParagraphStyle::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto attributes = pf::MutableDictionary::create();
    // Keys that are not in the file are left out here and get their defaults in the constructor.
    for (const QString& key : allParagraphOverrideKeys())
        if (pf::Object* value = decoder->decodeObjectForKey(key))
            attributes->setObjectForKey(pf::Ref<pf::Object>(value), key);
    // Falls back to the old key, whose bare object is wrapped to match the form used everywhere
    // else. If that is missing as well, the optional is empty and means none.
    if (!attributes->objectForKey(xml_x_associated_character_style))
        attributes->setObjectForKey(VXOptional::optionalWithObjectOrNil(
                                        pf::Ref<pf::Object>(decoder->decodeObjectForKey(xml_associated_character_style_old))),
                                    xml_x_associated_character_style);
    if (!attributes->objectForKey(xml_x_next_style_name))
        attributes->setObjectForKey(
            VXOptional::optionalWithObjectOrNil(pf::Ref<pf::Object>(decoder->decodeObjectForKey(xml_next_style_name_old))),
            xml_x_next_style_name);
    auto style = initWithNameStyleIDShortcutAttributes(VXStyleDecodedString(decoder, VXStyleNameTag),
                                                       VXStyleDecodedString(decoder, VXStyleUniqueIDTag),
                                                       VXStyleDecodedString(decoder, VXStyleShortcutTag), attributes.get());
    // The caller receives what this call returns, as in initWithCoder, so both ways of reading
    // treat the style context alike.
    return VXStyleApplyStyleContext(style);
}

const VXXMLClass* VXParagraphStyle::xmlClass()
{
    // The style has two builders: xmlBuilder reads a reference at the places that use the style,
    // and pooledObjectXMLBuilder reads the style itself. Tag and prefix come from the shared table
    // of style kinds.
    static const VXXMLClass c{"VXParagraphStyle", &initWithVXXMLCoderAttributes, &xmlBuilder, &pooledObjectXMLBuilder,
                              VXStyleKindInfoFor(VXStyleKind::Paragraph).pooledObjectTag,
                              VXStyleKindInfoFor(VXStyleKind::Paragraph).pooledObjectPrefix};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXParagraphStyle::pooledObjectXMLBuilder()
{
    // Built on the first call and shared afterwards, unlike the part builders that are made for
    // each call.
    static const pf::Ref<VXXMLObjectBuilding> builder = [] {
        VXXMLBuilderMap builders = {
            {VXStyleNameTag, VXXMLStringBuilder()},
            {VXStyleUniqueIDTag, VXXMLStringBuilder()},
            {VXStyleShortcutTag, VXXMLStringBuilder()},
            {xml_associated_character_style_old, VXXMLPooledReferenceBuilder()},
            {xml_next_style_name_old, VXXMLStringBuilder()},
        };
        // Each override key needs an entry in paragraph_attributeXMLBuilders, because value()
        // gives a default-constructed, null builder for a key that it does not find. The two old
        // keys are no override keys and are therefore listed by hand above.
        for (const QString& key : allParagraphOverrideKeys())
            builders.insert(key, paragraph_attributeXMLBuilders().value(key));
        return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), builders);
    }();
    return builder;
}

pf::Ref<VXXMLObjectBuilding> VXParagraphStyle::xmlBuilder()
{
    return VXXMLPooledReferenceBuilder();
}

// ---- older archives ----

namespace {

// Reads the next object into the attributes when it is of the expected
// class; nil leaves the key to its default.
template <class T>
void decodeParagraphStyleValue(VXSequentialArchiveReader& coder, pf::MutableDictionary* attributes, const QString& key)
{
    // The key also serves as the label of the value for the reader. The byte array needs a name of
    // its own, since constData points into it and must stay valid during the call.
    const QByteArray what = key.toLatin1();
    if (pf::Ref<T> value = VXDecodeObjectOfClass<T>(coder, what.constData()))
        attributes->setObjectForKey(value, key);
}

// The associated style and the next style's name: the null object (or nil)
// means none; either way the value is an optional.
template <class T>
void decodeParagraphStyleOptional(VXSequentialArchiveReader& coder, pf::MutableDictionary* attributes, const QString& key)
{
    const QByteArray what = key.toLatin1();
    // Unlike the function above, this one sets the key in any case, so an earlier value is
    // replaced even when nothing was stored.
    pf::Ref<T> value = VXDecodeObjectOfClass<T>(coder, what.constData(), true);
    attributes->setObjectForKey(VXOptional::optionalWithObjectOrNil(value), key);
}

} // namespace

// Every value is one object. Versions before 2 had no tab stops and keep an
// empty group; versions before 5 kept the space above at the top of a
// column or page.
pf::Ref<pf::Object> VXParagraphStyle::initWithCoder(VXSequentialArchiveReader& coder)
{
    const int64_t version = VXArchivedClassVersion(coder, "VXParagraphStyle", 5);
    // The layout of a newer version is unknown, so its values are skipped, not guessed at. The
    // result is a style with empty name and ID and the default attributes.
    if (version > 5) {
        qWarning("Unknown version of paragraph style");
        coder.skipRemainingValues();
        return VXStyleApplyStyleContext(initWithNameStyleIDShortcutAttributes({}, {}, {}, pf::Dictionary::create().get()));
    }
    // Values have no keys in this format, so the order of the calls is what gives them their
    // meaning. A version 1 archive holds name, ID, shortcut, alignment and margins; version 2 adds
    // tab stops, line spacing, the two spaces and the associated style, and version 3 the name of
    // the next style.
    const QString name = VXDecodeStringObject(coder, "style name");
    const QString styleID = VXDecodeStringObject(coder, "style ID");
    const QString shortcut = version >= 1 ? VXDecodeStringObject(coder, "style shortcut") : QString();
    auto attributes = pf::MutableDictionary::create();
    // The empty group must be set explicitly, or the constructor would see a missing key and
    // supply the forty default tabs.
    if (version < 2)
        attributes->setObjectForKey(VXTabGroup::emptyGroup(), xml_tab_stops);
    // Set here because the default is no, which would drop the space at the top of a column in
    // such styles.
    if (version < 5)
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), xml_space_above_top);
    attributes->setObjectForKey(VXFloat::floatWithNumber(100.0), xml_whitespace_compression_limit);
    attributes->setObjectForKey(VXOptional::optionalWithObjectOrNil(nullptr), xml_x_associated_character_style);
    attributes->setObjectForKey(VXOptional::optionalWithObjectOrNil(nullptr), xml_x_next_style_name);
    // Read directly and not through the helper, because the code at the end needs to know whether
    // there was an alignment.
    pf::Ref<VXParagraphAlignment> alignment = VXDecodeObjectOfClass<VXParagraphAlignment>(coder, "alignment");
    if (alignment)
        attributes->setObjectForKey(alignment, xml_alignment);
    decodeParagraphStyleValue<VXParagraphMargins>(coder, attributes.get(), xml_margins);
    if (version >= 2) {
        decodeParagraphStyleValue<VXTabGroup>(coder, attributes.get(), xml_tab_stops);
        decodeParagraphStyleValue<VXLineSpacing>(coder, attributes.get(), xml_line_spacing);
        decodeParagraphStyleValue<VXFloat>(coder, attributes.get(), xml_space_above);
        decodeParagraphStyleValue<VXFloat>(coder, attributes.get(), xml_space_below);
        // The value stands between the space below and the associated style. Reading it from an
        // older archive would take the next object instead and shift everything after it.
        if (version >= 5)
            decodeParagraphStyleValue<VXBool>(coder, attributes.get(), xml_space_above_top);
        decodeParagraphStyleOptional<VXCharacterStyle>(coder, attributes.get(), xml_x_associated_character_style);
    }
    if (version >= 3)
        decodeParagraphStyleOptional<pf::String>(coder, attributes.get(), xml_x_next_style_name);
    // Older archives hold none of these values and get the defaults from the constructor, so lines
    // are not kept together and hyphenation is off.
    if (version >= 4) {
        decodeParagraphStyleValue<VXBool>(coder, attributes.get(), xml_keep_lines_together);
        decodeParagraphStyleValue<VXKeepLinesType>(coder, attributes.get(), xml_keep_line_together_type);
        decodeParagraphStyleValue<pf::Number>(coder, attributes.get(), xml_keep_first_lines_count);
        decodeParagraphStyleValue<pf::Number>(coder, attributes.get(), xml_keep_last_lines_count);
        decodeParagraphStyleValue<pf::Number>(coder, attributes.get(), xml_keep_next_lines_count);
        decodeParagraphStyleValue<VXBool>(coder, attributes.get(), xml_hyphenate);
        decodeParagraphStyleValue<pf::String>(coder, attributes.get(), xml_hyphenation_dictionary_name);
        decodeParagraphStyleValue<VXBool>(coder, attributes.get(), xml_use_custom_min_values);
        decodeParagraphStyleValue<pf::Number>(coder, attributes.get(), xml_custom_min_word_length);
        decodeParagraphStyleValue<pf::Number>(coder, attributes.get(), xml_custom_min_before_hyphen);
        decodeParagraphStyleValue<pf::Number>(coder, attributes.get(), xml_custom_min_after_hyphen);
        decodeParagraphStyleValue<VXFloat>(coder, attributes.get(), xml_hyphenation_zone);
        decodeParagraphStyleValue<pf::Number>(coder, attributes.get(), xml_hyphenation_limit);
    }
    // Without an alignment the archive held no attributes worth keeping.
    if (!alignment)
        attributes = pf::MutableDictionary::create();
    // If the attributes were emptied just above, the constructor fills in the full defaults. The
    // settings made for early versions are lost with them: a version 1 style without an alignment
    // ends with the forty default tabs and not with an empty group. The stored values were still
    // read before that, so the reader stands behind this style in either case.
    return VXStyleApplyStyleContext(initWithNameStyleIDShortcutAttributes(name, styleID, shortcut, attributes.get()));
}
