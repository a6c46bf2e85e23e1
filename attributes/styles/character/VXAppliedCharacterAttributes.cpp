/*
 * Resolves the character attributes for one place in the text. The constructor reads the text's
 * own dictionary first, then asks the character style for what is still missing, in the style
 * variation named by the text. Twenty of the results sit in one array indexed like the style's key
 * table, so they can be filled in a loop and the typed getters only pick a slot and cast it. The
 * equality test walks the same slots, some by pointer and some by content.
 */
#include "attributes/styles/character/VXAppliedCharacterAttributes.h"

#include "attributes/keys/VXTextAttributeKeys.h"

namespace {

// Positions in the snapshot of the keys of indices 0 to 19 of the character
// style's table (main font … tracking).
constexpr int kObjectAttributeCount = 20;


} // namespace

// A value in the text wins over the style. If the text sets only size 14 and the style's base has
// size 12 and black, the snapshot holds size 14 and black.
VXAppliedCharacterAttributes::VXAppliedCharacterAttributes(const pf::Dictionary* attributes, bool allowNilAttributes)
{
    const pf::Dictionary* d = attributes;
    // A null dictionary makes each lookup null, so it acts like an empty one.
    auto entry = [&](const QString& key) { return d ? d->objectForKey(key) : nullptr; };
    characterStyle_ = pf::Ref<VXCharacterStyle>(pf::as<VXCharacterStyle>(entry(kCharacterStyleKey)));
    styleVariation_ = pf::Ref<VXCharacterStyleVariation>(pf::as<VXCharacterStyleVariation>(entry(kCharacterStyleVariationKey)));
    // The style's fallback below uses the same index-to-key function, so a slot means the same
    // attribute in both loops.
    for (int i = 0; i < kObjectAttributeCount; ++i)
        values_[size_t(i)] = pf::Ref<pf::Object>(entry(VXCharacterStyle::characterAttributeKeyForIndex(i)));
    caseType_ = pf::Ref<VXCaseType>(pf::as<VXCaseType>(entry(kCharacterCaseTypeKey)));
    pf::Object* ligatures = entry(kCharacterLigaturesKey);
    pf::Object* kashida = entry(kCharacterKashidaKey);
    auto* features = pf::as<VXOpenTypeFeatures>(entry(kCharacterOpenTypeFeatureKey));
    if (allowNilAttributes)
        return;

    // This must come before the style lookups, because the variation's number selects which of the
    // style's values they return. Text without a variation uses number 0, the style's base.
    if (!styleVariation_)
        styleVariation_ = VXCharacterStyleVariation::characterStyleVariationWithValue(0);
    const int v = styleVariation_->value();
    VXCharacterStyle* style = characterStyle_.get();
    if (style) {
        for (int i = 0; i < kObjectAttributeCount; ++i)
            if (!values_[size_t(i)])
                values_[size_t(i)] = pf::Ref<pf::Object>(style->attributeForKeyVariation(VXCharacterStyle::characterAttributeKeyForIndex(i), v));
        // The case type has index 24 in the style's table, beyond the slots of values_, so it
        // needs its own fallback.
        if (!caseType_)
            caseType_ = pf::Ref<VXCaseType>(style->caseTypeInVariation(v));
        if (!ligatures)
            ligatures = style->ligaturesInVariation(v);
        if (!kashida)
            kashida = style->kashidaInVariation(v);
        if (!features)
            features = style->opentypeFeaturesInVariation(v);
    }
    // These three are stored as plain values and not as objects, so they are converted only after
    // the style has had its chance to supply them.
    ligatures_ = VXBool::isYes(ligatures);
    kashida_ = VXBool::isYes(kashida);
    opentypeFeatures_ = features ? features->value() : 0;
}

// The number in each getter is an index in the style's key table. Reordering that table means
// changing these numbers and the two index lists below.
VXCharacterFont* VXAppliedCharacterAttributes::mainFont() const { return pf::as<VXCharacterFont>(value(0)); }
pf::Number* VXAppliedCharacterAttributes::mainFontSize() const { return pf::as<pf::Number>(value(1)); }
VXScript* VXAppliedCharacterAttributes::secondaryFontScript() const { return pf::as<VXScript>(value(2)); }
VXCharacterFont* VXAppliedCharacterAttributes::secondaryFont() const { return pf::as<VXCharacterFont>(value(3)); }
pf::Number* VXAppliedCharacterAttributes::secondaryFontScale() const { return pf::as<pf::Number>(value(4)); }
VXCharacterDirection* VXAppliedCharacterAttributes::direction() const { return pf::as<VXCharacterDirection>(value(5)); }
VXFillType* VXAppliedCharacterAttributes::fillType() const { return pf::as<VXFillType>(value(6)); }
VXColor* VXAppliedCharacterAttributes::fillColor() const { return pf::as<VXColor>(value(7)); }
VXStrokeType* VXAppliedCharacterAttributes::strokeType() const { return pf::as<VXStrokeType>(value(8)); }
VXColor* VXAppliedCharacterAttributes::strokeColor() const { return pf::as<VXColor>(value(9)); }
VXAbsorelativeFloat* VXAppliedCharacterAttributes::strokeWeight() const { return pf::as<VXAbsorelativeFloat>(value(10)); }
VXLineType* VXAppliedCharacterAttributes::lineType() const { return pf::as<VXLineType>(value(11)); }
VXStrokeType* VXAppliedCharacterAttributes::lineStrokeType() const { return pf::as<VXStrokeType>(value(12)); }
VXColor* VXAppliedCharacterAttributes::lineStrokeColor() const { return pf::as<VXColor>(value(13)); }
VXAbsorelativeFloat* VXAppliedCharacterAttributes::lineStrokeWeight() const { return pf::as<VXAbsorelativeFloat>(value(14)); }
VXFillType* VXAppliedCharacterAttributes::backgroundType() const { return pf::as<VXFillType>(value(15)); }
VXColor* VXAppliedCharacterAttributes::backgroundColor() const { return pf::as<VXColor>(value(16)); }
VXSupersubType* VXAppliedCharacterAttributes::supersubType() const { return pf::as<VXSupersubType>(value(17)); }
VXFloat* VXAppliedCharacterAttributes::baselineShift() const { return pf::as<VXFloat>(value(18)); }
pf::Number* VXAppliedCharacterAttributes::tracking() const { return pf::as<pf::Number>(value(19)); }

bool VXAppliedCharacterAttributes::isEqualToAppliedCharacterAttributes(const VXAppliedCharacterAttributes* other) const
{
    if (other == this)
        return true;
    if (!other)
        return false;
    // Enumerated values are shared: identity. The rest by value.
    constexpr int identityIndexes[] = {2, 5, 6, 8, 11, 12, 15, 17};
    // Index 18, the baseline shift, is in neither list and is compared in the final return; the
    // two lists and 18 together cover 0 to 19 once each.
    constexpr int valueIndexes[] = {0, 1, 3, 4, 7, 9, 10, 13, 14, 16, 19};
    if (characterStyle_ != other->characterStyle_ || styleVariation_ != other->styleVariation_ || caseType_ != other->caseType_)
        return false;
    for (int i : identityIndexes)
        if (value(i) != other->value(i))
            return false;
    for (int i : valueIndexes)
        if (!pf::isEqual(value(i), other->value(i)))
            return false;
    return pf::isEqual(value(18), other->value(18)) && opentypeFeatures_ == other->opentypeFeatures_
           && ligatures_ == other->ligatures_ && kashida_ == other->kashida_;
}
