/*
 * Makes a character attribute dictionary into a replace item that can be described, titled and
 * sorted. The factory first normalizes the dictionary, so that one without a variation equals one
 * with variation 0. The constructor then reads style, variation, global flag and override count
 * from it once, and titles and ordering rely on these stored values. Title and description are
 * built on first request and kept, so the source attributes must not change after that. The
 * description is driven by a table that pairs each attribute key with a format and a kind.
 */
#include "structure-operations/replace/VXCharacterAttributeReplaceItem.h"

#include "attributes/values/VXAbsorelativeFloat.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Number.h"

#include <QStringList>

namespace {

// The kind decides which arguments are passed to a line's format, so both must agree in every
// table row: Font passes two texts, Weight a number and a unit, Tracking an integer, and Size,
// Scale and Shift a number.
enum class CharacterReplaceLineKind { Font, Size, Scale, Text, Weight, Shift, Tracking };

struct CharacterReplaceLine {
    const char* key;
    const char* format;
    CharacterReplaceLineKind kind;
};

// The lines of a character combination's description, in their order.
constexpr CharacterReplaceLine kCharacterReplaceLines[] = {
    {"characterMainFont", "Main font: %@ %@", CharacterReplaceLineKind::Font},
    {"characterMainFontSize", "Main font size: %.3f", CharacterReplaceLineKind::Size},
    {"characterSecondaryFontScript", "Secondary font script: %@", CharacterReplaceLineKind::Text},
    {"characterSecondaryFont", "Secondary font: %@ %@", CharacterReplaceLineKind::Font},
    {"characterSecondaryFontScale", "Secondary font scale: %.1f%%", CharacterReplaceLineKind::Scale},
    {"characterDirection", "Direction: %@", CharacterReplaceLineKind::Text},
    {"language", "Language: %@", CharacterReplaceLineKind::Text},
    {"characterFillType", "Fill type: %@", CharacterReplaceLineKind::Text},
    {"characterColor", "Fill colour: %@", CharacterReplaceLineKind::Text},
    {"characterStrokeType", "Stroke type: %@", CharacterReplaceLineKind::Text},
    {"characterStrokeColor", "Stroke colour: %@", CharacterReplaceLineKind::Text},
    {"characterStrokeWeight", "Stroke weight: %.2f%@", CharacterReplaceLineKind::Weight},
    {"characterLineType", "Line: %@", CharacterReplaceLineKind::Text},
    {"characterLineStrokeType", "Line stroke type: %@", CharacterReplaceLineKind::Text},
    {"characterLineStrokeColor", "Line stroke colour: %@", CharacterReplaceLineKind::Text},
    {"characterLineStrokeWeight", "Line stroke weight: %.2f%@", CharacterReplaceLineKind::Weight},
    {"characterBackgroundType", "Background type: %@", CharacterReplaceLineKind::Text},
    {"characterBackgroundColor", "Background colour: %@", CharacterReplaceLineKind::Text},
    {"characterSupersub", "Position: %@", CharacterReplaceLineKind::Text},
    {"characterBaselineShift", "Baseline shift: %.0f pt", CharacterReplaceLineKind::Shift},
    {"characterTracking", "Tracking: %lu", CharacterReplaceLineKind::Tracking},
    {"characterLigatures", "Ligatures: %@", CharacterReplaceLineKind::Text},
    {"characterKashida", "Kashida: %@", CharacterReplaceLineKind::Text},
    {"characterOpentype", "OpenType: %@", CharacterReplaceLineKind::Text},
    {"characterCaseType", "Case: %@", CharacterReplaceLineKind::Text},
    {"marker", "Marker: %@", CharacterReplaceLineKind::Text},
};

QString characterReplaceLine(const CharacterReplaceLine& line, const pf::Object* value)
{
    switch (line.kind) {
    case CharacterReplaceLineKind::Font: {
        // A value that is not a font gives null for both family and face, and the line is still
        // written.
        auto* font = dynamic_cast<const VXCharacterFont*>(value);
        return VXLocalizedStringWithFormat(line.format, font ? font->family() : nullptr, font ? font->face() : nullptr);
    }
    case CharacterReplaceLineKind::Size:
    case CharacterReplaceLineKind::Scale:
    case CharacterReplaceLineKind::Shift:
        return VXLocalizedStringWithFormat(line.format, VXReplaceItemNumber(value));
    case CharacterReplaceLineKind::Weight: {
        auto* weight = dynamic_cast<const VXAbsorelativeFloat*>(value);
        // Only an absolute weight is given in points. Anything else, a plain number included, is
        // shown as a percentage without scaling: before localization, an absolute 2 reads "Stroke
        // weight: 2.00 pt" and a relative 50 reads "Stroke weight: 50.00%".
        const bool absolute = weight && weight->isAbsolute();
        return VXLocalizedStringWithFormat(line.format, weight ? weight->value() : VXReplaceItemNumber(value),
                                           absolute ? VXLocalizedString(" pt") : QStringLiteral("%"));
    }
    case CharacterReplaceLineKind::Tracking:
        // Kept apart from the other numbers because %lu reads an integer argument, where their
        // formats read a floating-point one.
        return VXLocalizedStringWithFormat(line.format, pf::integerValue(value));
    case CharacterReplaceLineKind::Text:
        // Text leaves the switch for the return below it, which also gives the function a result
        // after the switch.
        break;
    }
    return VXLocalizedStringWithFormat(line.format, VXReplaceItemValueText(value));
}

} // namespace

// Expects attributes that are already normalized, as the factory passes them. The style pointer is
// borrowed from the source attributes and is valid as long as they are held.
VXCharacterAttributeReplaceItem::VXCharacterAttributeReplaceItem(pf::Ref<pf::Dictionary> normalizedSourceAttributes,
                                                                 int32_t area, VXStyleSet* styleSet)
    : VXAttributeReplaceItem(std::move(normalizedSourceAttributes), area, styleSet)
{
    // Read back through the accessor because the parameter was moved into the base class and no
    // longer holds the dictionary.
    pf::Dictionary* source = sourceAttributes();
    characterStyle_ = source ? pf::as<VXCharacterStyle>(source->objectForKey(kCharacterStyleKey)) : nullptr;
    if (source)
        characterStyleVariation_ = pf::as<VXCharacterStyleVariation>(source->objectForKey(kCharacterStyleVariationKey));
    // Covers a source that is null or yields no variation, so that title and order have value 0 to
    // work with.
    if (!characterStyleVariation_)
        characterStyleVariation_ = VXCharacterStyleVariation::characterStyleVariationWithValue(0);
    VXStyleSetStyleArray* globals = styleSet ? styleSet->characterStylesArray() : nullptr;
    // False without a style or a style set, so such an item sorts and reads as one of the
    // document's own.
    isGlobalStyle_ = characterStyle_ && globals && globals->containsStyle(characterStyle_);
    numOfOverrides_ = countCharacterStyleOverrides(source);
}

pf::Ref<VXCharacterAttributeReplaceItem> VXCharacterAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(
    const pf::Dictionary* attributes, int32_t area, VXStyleSet* styleSet)
{
    // Passing false asks for a copy even when the variation is already there, so the item does not
    // share the caller's dictionary.
    return pf::make<VXCharacterAttributeReplaceItem>(normalizedCharacterAttributes(attributes, false), area, styleSet);
}

// Never changes its input. A dictionary with a variation comes back as it is when optional is
// true, and as a copy otherwise. One without a variation is copied and given value 0: a dictionary
// with just a style comes back with that style and variation 0. Null gives a dictionary holding
// the variation alone.
pf::Ref<pf::Dictionary> VXCharacterAttributeReplaceItem::normalizedCharacterAttributes(const pf::Dictionary* attributes,
                                                                                      bool optional)
{
    // With optional set, the result is the caller's own dictionary with its const cast away, so it
    // must be treated as read-only.
    if (attributes && attributes->objectForKey(kCharacterStyleVariationKey))
        return optional ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)) : VXReplaceAttributesCopy(attributes);
    auto normalized = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    normalized->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0)),
                                kCharacterStyleVariationKey);
    return normalized;
}

QString VXCharacterAttributeReplaceItem::title()
{
    if (!titleMade_) {
        const QString styleName = VXReplaceItemStyleName(characterStyle_, styleSet());
        const QString variation = characterStyleVariation_ ? characterStyleVariation_->variationName() : QString();
        // A style "Body" with variation "Wide" gives "Body (Wide)", and with two overrides "Body
        // (Wide)+2".
        title_ = numOfOverrides_ ? pf::stringWithFormat("%@ (%@)+%lu", styleName, variation, numOfOverrides_)
                                 : pf::stringWithFormat("%@ (%@)", styleName, variation);
        titleMade_ = true;
    }
    return title_;
}

QString VXCharacterAttributeReplaceItem::stringDescription()
{
    // A flag marks the text as made, since an empty string is a valid result: a combination with
    // none of the table's keys has no lines.
    if (!descriptionMade_) {
        QStringList lines;
        if (pf::Dictionary* source = sourceAttributes())
            for (const CharacterReplaceLine& line : kCharacterReplaceLines)
                if (pf::Object* value = source->objectForKey(QString::fromLatin1(line.key)))
                    lines << characterReplaceLine(line, value);
        description_ = lines.join(QLatin1Char('\n'));
        descriptionMade_ = true;
    }
    return description_;
}

int VXCharacterAttributeReplaceItem::compare(const VXAttributeReplaceItem* other) const
{
    // Items of another kind have no character order to compare with, so the base class decides.
    auto* o = dynamic_cast<const VXCharacterAttributeReplaceItem*>(other);
    if (!o)
        return VXAttributeReplaceItem::compare(other);
    return VXCompareReplaceItemOrders(order(), o->order());
}

// The sort key used for both sides of a comparison. A style's variation 0 with three overrides
// comes before its variation 1 with none, because the variation is compared before the override
// count.
VXReplaceItemOrder VXCharacterAttributeReplaceItem::order() const
{
    // Variations of one style in the order of their values.
    return {area(), characterStyle_, isGlobalStyle_, characterStyleVariation_ ? characterStyleVariation_->value() : 0, numOfOverrides_};
}
