/*
 * Turns a run's attribute dictionary into plain fields once, then answers glyph generation from
 * those fields alone. The factory builds a short-lived Resolver and passes it through the font,
 * drawing and shaping steps, while the tracked change is read from the dictionary directly.
 * Afterwards a glyph record is filled by choosing font, size and glyph for one character, and a
 * run record by copying the drawing and shaping fields. In the font step the main size must be
 * settled before the metrics and the secondary size, which are derived from it.
 */
#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/features/VXOpenTypeFeatureBit.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "typesetting/fonts/VXFont.h"
#include "typesetting/fonts/VXFontManager.h"
#include "typesetting/glyphs/VXGGGlyph.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "unicode/database/VXUDB.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>
#include <cmath>

// Asks the text's own overrides first and the run's character style (in the
// run's variation) only for what the text does not set.
class VXEffectiveCharacterAttributes::Resolver {
public:
    // A null dictionary is allowed: every value then comes from the error style in variation 0.
    explicit Resolver(const pf::Dictionary* attributes) : attributes_(attributes)
    {
        // An entry of another class counts as no style. value() calls through style_ without a
        // test, so the error style has to step in here.
        style_ = attributes ? pf::as<VXCharacterStyle>(attributes->objectForKey(kCharacterStyleKey)) : nullptr;
        if (!style_)
            style_ = VXCharacterStyle::errorStyle();
        // The variation is read from the text alone, since it decides how the style itself is
        // asked. With eight variations, 7 is kept, while 8 or -1 is logged and becomes 0.
        const int64_t variation = attributes ? VXAttributeEnumValue(attributes->objectForKey(kCharacterStyleVariationKey)) : 0;
        // A variation number outside the style's eight would index past its
        // tables; such a run is drawn in the base variation.
        if (variation < 0 || variation >= VXCharacterStyleVariationCount) {
            VXLog_imp(1, "VXEffectiveCharacterAttributes: variation %lld out of range, base used", (long long)variation);
            variation_ = 0;
        } else {
            variation_ = int(variation);
        }
    }

    // Null means the text does not set the key. Settings that have no counterpart in the style,
    // such as the marker, are read through this directly.
    pf::Object* text(const QString& key) const { return attributes_ ? attributes_->objectForKey(key) : nullptr; }

    // The text's value under the key, else what the style getter answers.
    template <class Getter> pf::Object* value(const QString& key, Getter getter) const
    {
        // Presence decides, not class: an override of an unexpected class still hides the style's
        // value, and the reader that unboxes it then answers its default.
        if (pf::Object* own = text(key))
            return own;
        return (style_->*getter)(variation_);
    }

private:
    // Both pointers are borrowed, so a Resolver must not outlive the dictionary it was made from.
    const pf::Dictionary* attributes_;
    VXCharacterStyle* style_ = nullptr;
    int variation_ = 0;
};

namespace {

// A missing object or one of another class gives a value-initialised colour, so callers need no
// null test.
VXFColor effectiveColor(const pf::Object* value)
{
    if (auto* color = pf::as<VXColor>(value))
        return color->fColor();
    return VXFColor{};
}

// Null is a valid answer here and means the run goes without this font; the metrics and glyph
// lookups below accept it.
pf::Ref<VXFont> effectiveFontOf(const pf::Object* value)
{
    auto* font = pf::as<VXCharacterFont>(value);
    if (!font)
        return nullptr;
    pf::Ref<pf::Object> effective = font->effectiveFont();
    // A generic font without an effective font is left null; only a font with a family and face of
    // its own is looked up again by those names.
    if (!effective && !font->isGenericFont()) {
        // A font made without a stand-in (an import's font table, a trait
        // stepped from such a font) draws as it does once the document is
        // read back from its package: in the stand-in of its family and
        // face, so that the window and the preview draw the same glyphs and
        // no word of a missing face is left blank.
        if (pf::Ref<VXCharacterFont> substituted =
                VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::Ref<pf::Object>(font->family()),
                                                                     pf::Ref<pf::Object>(font->face()), true))
            effective = substituted->effectiveFont();
    }
    return pf::Ref<VXFont>(pf::as<VXFont>(effective.get()));
}

VXFontMetrics scaledMetrics(VXFont* font, double size)
{
    return font ? ScaleMetrics(font->metrics(), size) : VXFontMetrics{};
}

// The maximum is taken field by field, so the result can mix both fonts: ascent 9 and descent 3
// against 8 and 4 give 9 and 4. The values are positional and must keep the order of
// VXFontMetrics.
VXFontMetrics largerMetrics(const VXFontMetrics& a, const VXFontMetrics& b)
{
    return {std::max(a.ascent, b.ascent),
            std::max(a.descent, b.descent),
            std::max(a.leading, b.leading),
            std::max(a.underlinePosition, b.underlinePosition),
            std::max(a.underlineThickness, b.underlineThickness),
            std::max(a.xHeight, b.xHeight)};
}

// A missing font answers like a font that lacks the character, which lets the selection below
// chain its lookups without null tests.
uint16_t glyphIn(VXFont* font, uint32_t character)
{
    return font ? font->getGlyphID(character) : VXNoGlyph;
}

} // namespace

// The later three steps write separate fields and read nothing from one another, so only the order
// inside the font step matters.
pf::Ref<VXEffectiveCharacterAttributes> VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(
    const pf::Dictionary* attributes, double additionalScale)
{
    auto result = pf::make<VXEffectiveCharacterAttributes>();
    const Resolver resolver(attributes);
    result->resolveFontsAndMetrics(resolver, additionalScale);
    result->resolveDrawing(resolver);
    result->resolveTrackedChange(attributes);
    result->resolveShapingSettings(resolver, attributes);
    return result;
}

// Font, size and scale are each resolved on their own, so a run may override its size and still
// take its font from the style.
void VXEffectiveCharacterAttributes::resolveFontsAndMetrics(const Resolver& r, double additionalScale)
{
    mainFont_ = effectiveFontOf(r.value(kCharacterMainFontKey, &VXCharacterStyle::mainFontInVariation));
    mainTable_ = mainFont_ ? mainFont_->unicodeTable() : nullptr;
    secondaryFont_ = effectiveFontOf(r.value(kCharacterSecondaryFontKey, &VXCharacterStyle::secondaryFontInVariation));
    secondaryTable_ = secondaryFont_ ? secondaryFont_->unicodeTable() : nullptr;
    // Script 0 switches the secondary font off for the metrics and for choosing glyphs, although
    // the font itself is still resolved above.
    secondaryFontScript_ =
        VXAttributeEnumValue(r.value(kCharacterSecondaryFontScriptKey, &VXCharacterStyle::secondaryFontScriptInVariation));

    // NaN fails every comparison, so the negated test below catches it along with small and
    // negative sizes; infinity passes that test and needs the second one.
    double size = VXAttributeFloatValue(r.value(kCharacterMainSizeKey, &VXCharacterStyle::mainFontSizeInVariation));
    // A size of (nearly) nothing would make glyphs vanish and divisions by
    // the size blow up; NaN and infinities count as nothing as well.
    if (!(size >= 0.1) || !std::isfinite(size))
        size = 1.0;
    // The floor is applied before the scale: 12 at scale 0.5 gives 6, and 0.05 counts as 1 and
    // gives 0.5. The result itself can therefore lie below 0.1.
    mainFontSize_ = size * additionalScale;
    secondaryFontScale_ =
        VXAttributeFloatValue(r.value(kCharacterSecondaryFontScaleKey, &VXCharacterStyle::secondaryFontScaleInVariation));
    direction_ = VXAttributeEnumValue(r.value(kCharacterDirectionKey, &VXCharacterStyle::directionInVariation));

    // Both sizes are final by now. A main size of 12 with a secondary scale of 110 percent
    // measures the main font at 12 and the secondary one at 13.2.
    fontMetrics_ = scaledMetrics(mainFont_.get(), mainFontSize_);
    if (secondaryFontScript_ != 0)
        fontMetrics_ = largerMetrics(fontMetrics_, scaledMetrics(secondaryFont_.get(), secondaryFontSize()));
}

// Type, colour and weight are looked up separately, so a run can override only its colour and keep
// the style's fill type. No value here depends on another, and a colour is resolved even where its
// type may leave it unused.
void VXEffectiveCharacterAttributes::resolveDrawing(const Resolver& r)
{
    fillType_ = VXAttributeEnumValue(r.value(kCharacterFillTypeKey, &VXCharacterStyle::fillTypeInVariation));
    fillColor_ = effectiveColor(r.value(kCharacterColorKey, &VXCharacterStyle::fillColorInVariation));
    strokeType_ = VXAttributeEnumValue(r.value(kCharacterStrokeTypeKey, &VXCharacterStyle::strokeTypeInVariation));
    strokeColor_ = effectiveColor(r.value(kCharacterStrokeColorKey, &VXCharacterStyle::strokeColorInVariation));
    strokeWeight_ = VXAttributeFloatValue(r.value(kCharacterStrokeWeightKey, &VXCharacterStyle::strokeWeightInVariation));
    lineType_ = VXAttributeEnumValue(r.value(kCharacterLineTypeKey, &VXCharacterStyle::lineTypeInVariation));
    lineStrokeType_ = VXAttributeEnumValue(r.value(kCharacterLineStrokeTypeKey, &VXCharacterStyle::lineStrokeTypeInVariation));
    lineStrokeColor_ = effectiveColor(r.value(kCharacterLineStrokeColorKey, &VXCharacterStyle::lineStrokeColorInVariation));
    lineStrokeWeight_ =
        VXAttributeFloatValue(r.value(kCharacterLineStrokeWeightKey, &VXCharacterStyle::lineStrokeWeightInVariation));
    backgroundType_ = VXAttributeEnumValue(r.value(kCharacterBackgroundTypeKey, &VXCharacterStyle::backgroundTypeInVariation));
    backgroundColor_ = effectiveColor(r.value(kCharacterBackgroundColorKey, &VXCharacterStyle::backgroundColorInVariation));
}

// Styles take no part in tracked changes, so this reads the dictionary itself and does not go
// through the Resolver.
void VXEffectiveCharacterAttributes::resolveTrackedChange(const pf::Dictionary* attributes)
{
    if (!attributes)
        return;
    // A run marked as both inserted and deleted is reported by its deletion mark; the insertion is
    // looked at only when there is no deletion entry.
    pf::Object* mark = attributes->objectForKey(kCharacterDeletionKey);
    if (!mark)
        mark = attributes->objectForKey(kCharacterInsertionKey);
    // A mark of another class, like no mark, leaves type and author at their initial 0.
    if (auto* change = pf::as<VXCharacterInsertionDeletion>(mark)) {
        changeType_ = change->type();
        // A change without an author is still reported, with author 0.
        changeAuthorID_ = change->author() ? change->author()->authorID() : 0;
    }
}

void VXEffectiveCharacterAttributes::resolveShapingSettings(const Resolver& r, const pf::Dictionary* attributes)
{
    supersubType_ = VXAttributeEnumValue(r.value(kCharacterSupersubKey, &VXCharacterStyle::supersubTypeInVariation));
    // The marker belongs to the text alone, so there is no style value to fall back on.
    markerType_ = VXAttributeEnumValue(r.text(kMarkerKey));
    baselineShift_ = VXAttributeFloatValue(r.value(kCharacterBaselineShiftKey, &VXCharacterStyle::baselineShiftInVariation));
    // Tracking is whole units: a stored VXFloat of 12.7 becomes 12.
    tracking_ = VXAttributeIntegerValue(r.value(kCharacterTrackingKey, &VXCharacterStyle::trackingInVariation));
    ligatures_ = VXAttributeBoolValue(r.value(kCharacterLigaturesKey, &VXCharacterStyle::ligaturesInVariation));
    kashida_ = VXAttributeBoolValue(r.value(kCharacterKashidaKey, &VXCharacterStyle::kashidaInVariation));
    auto* features = pf::as<VXOpenTypeFeatures>(
        r.value(kCharacterOpenTypeFeatureKey, &VXCharacterStyle::opentypeFeaturesInVariation));
    // The bits are gathered before the ligature switch is applied. The switch only adds: features
    // 4 with ligatures on become 5, while ligatures off leaves a ligature bit that the feature set
    // already carries.
    openTypeFeatures_ = features ? features->value() : 0;
    // Ligatures on means the standard ligatures, whatever the feature set says.
    if (ligatures_)
        openTypeFeatures_ |= VXOTFeatureBitLigatures;
    auto* language = pf::as<VXTextLanguage>(r.value(kTextLanguageKey, &VXCharacterStyle::textLanguageInVariation));
    openTypeLanguage_ = language ? language->openTypeLanguage() : VXEffectiveNoOpenTypeLanguage;
    caseType_ = VXAttributeEnumValue(r.value(kCharacterCaseTypeKey, &VXCharacterStyle::caseTypeInVariation));
    // Only the presence of the entry counts; its value is not read.
    spellingMark_ = attributes && attributes->objectForKey(kCharacterSpellingKey);
    inlineStringGlyphString_ = pf::Ref<pf::String>(pf::as<pf::String>(r.text(kInlineStringGlyphKey)));
}

// Outputs are written only on success. On null they are untouched, so the caller can go on to its
// last resort, and on success the caller still has to set the size.
VXFont* VXEffectiveCharacterAttributes::substituteGlypher(VXFont* font, uint32_t character, uint16_t* glyphID,
                                                          bool* wasSubstituted) const
{
    if (!font)
        return nullptr;
    VXFont* substitute = VXFontManager::fontManager()->substituteFontToFontWithCharacter(font, character);
    if (!substitute)
        return nullptr;
    *glyphID = substitute->getGlyphID(character);
    *wasSubstituted = true;
    return substitute;
}

// The font in charge is the secondary one for characters of the secondary script and the main one
// otherwise. The order is that font, the run's other font, a substitute for the font in charge,
// then glyph 0. All three outputs are set on every path.
VXFont* VXEffectiveCharacterAttributes::glypherForCharScriptSizeGlyphIDWasSubStituted(uint32_t character, int32_t script,
                                                                                     double* size, uint16_t* glyphID,
                                                                                     bool* wasSubstituted) const
{
    VXFont* main = mainFont_.get();
    VXFont* secondary = secondaryFont_.get();
    const double mainSize = mainFontSize_;
    const double secondarySize = secondaryFontSize();
    *wasSubstituted = false;
    // Font, size and glyph are set together, so the size always belongs to the font that is
    // returned.
    const auto answer = [&](VXFont* font, double fontSize, uint16_t glyph) {
        *size = fontSize;
        *glyphID = glyph;
        return font;
    };
    // Glyph 0 (the font's missing glyph) of the font in charge; of the other
    // font when that one is missing, so that a glyph never lacks its font
    // while the run has one.
    const auto lastResort = [&](VXFont* font, double fontSize, VXFont* other, double otherSize) {
        if (font)
            return answer(font, fontSize, 0);
        if (other)
            return answer(other, otherSize, 0);
        return answer(nullptr, fontSize, VXNoGlyph);
    };
    uint16_t glyph = VXNoGlyph;

    // With main size 12 and secondary scale 110, a character of this script is drawn at 13.2 from
    // the secondary font, but at 12 when only the main font has it.
    if (secondaryFontScript_ != 0 && script == secondaryFontScript_) {
        if ((glyph = glyphIn(secondary, character)) != VXNoGlyph)
            return answer(secondary, secondarySize, glyph);
        if ((glyph = glyphIn(main, character)) != VXNoGlyph)
            return answer(main, mainSize, glyph);
        // A substitute is sought only after both fonts of the run have failed. It stands in for
        // the secondary font and so takes that font's size.
        if (VXFont* substitute = substituteGlypher(secondary, character, glyphID, wasSubstituted)) {
            *size = secondarySize;
            return substitute;
        }
        return lastResort(secondary, secondarySize, main, mainSize);
    }
    if ((glyph = glyphIn(main, character)) != VXNoGlyph)
        return answer(main, mainSize, glyph);
    // Without a secondary script the secondary font is not searched for the character, even when
    // the run names one.
    if (secondaryFontScript_ != 0 && (glyph = glyphIn(secondary, character)) != VXNoGlyph)
        return answer(secondary, secondarySize, glyph);
    if (VXFont* substitute = substituteGlypher(main, character, glyphID, wasSubstituted)) {
        *size = mainSize;
        return substitute;
    }
    // Here the secondary font may serve even with script 0: if the main font is missing, its glyph
    // 0 is better than a glyph without a font.
    return lastResort(main, mainSize, secondary, secondarySize);
}

// The record is overwritten as a whole, so it can be reused. It must hold an initialised break
// flag on entry, because that flag is read before the reset.
void VXEffectiveCharacterAttributes::fillGlyphGlyphForCharacterScriptOffsetUsedCharactersGlyphRunIndex(
    uint32_t character, int32_t script, uint64_t offset, uint64_t usedCharacters, VXGGGlyph* glyph, uint64_t runIndex) const
{
    double size = 0;
    uint16_t glyphID = VXNoGlyph;
    bool substituted = false;
    VXFont* font = glypherForCharScriptSizeGlyphIDWasSubStituted(character, script, &size, &glyphID, &substituted);

    // The generator may have marked a forced break before the glyph; that is
    // the only flag that outlives the refill.
    const bool forceBreakBefore = glyph->fForceBreakBefore;
    *glyph = VXGGGlyph{};
    glyph->fGlyphUnicode = character;
    glyph->fGlyphOffset = offset;
    glyph->fGlyphScript = 0x44464C54;   // 'DFLT'
    // Font, scale and glyph ID come from the same choice and must stay together: a glyph ID has
    // meaning only in its own font.
    glyph->fGlyphGlypher = font;
    glyph->fGlyphScale = size;
    glyph->fGlyphGID = glyphID;
    glyph->fGlyphRunIndex = runIndex;
    glyph->fGlyphDirection = int16_t(VXUDBGetCharacaterDirection(character));
    glyph->fGlyphJoiningClass = int16_t(VXUDBGetArabicJoiningClass(character));
    // The mask keeps the low 31 bits of the count, so 0x80000001 would be stored as 1.
    glyph->fGlyphCharacterCount = uint32_t(usedCharacters) & 0x7FFFFFFF;
    // Each glyph starts out isolated, as its neighbours are not known here.
    glyph->fGlyphContextualFormType = VXContextualFormIsolated;
    glyph->fGlyphUsingSubstituteFont = substituted;
    glyph->fForceBreakBefore = forceBreakBefore;
}

// The reset comes first, so fields not assigned below hold their defaults and nothing survives
// from an earlier run. Fonts and sizes are not copied, since each glyph record carries its own;
// only the combined metrics go along.
void VXEffectiveCharacterAttributes::fillGlyphRunAttributes(VXGlyphRunAttributes* run) const
{
    *run = VXGlyphRunAttributes{};
    run->fillType = fillType_;
    run->fillColor = fillColor_;
    run->strokeType = strokeType_;
    run->strokeColor = strokeColor_;
    run->strokeWeight = strokeWeight_;
    run->lineType = lineType_;
    run->lineStrokeType = lineStrokeType_;
    run->lineStrokeColor = lineStrokeColor_;
    run->lineStrokeWeight = lineStrokeWeight_;
    run->backgroundType = backgroundType_;
    run->backgroundColor = backgroundColor_;
    // Author and type are both 0 for a run without a tracked change. Author 0 alone does not show
    // that, as a change may lack an author.
    run->characterInsertionDeletionAuthorID = changeAuthorID_;
    run->characterInsertionDeletionType = changeType_;
    run->baselineShift = baselineShift_;
    run->fontMetrics = fontMetrics_;
    run->direction = direction_;
    run->supersubType = supersubType_;
    run->markerType = markerType_;
    run->spellingMark = spellingMark_;
    run->kashida = kashida_;
    run->ligatures = ligatures_;
    run->opentypeFeatures = openTypeFeatures_;
    run->openTypeLanguage = openTypeLanguage_;
    run->caseType = caseType_;
    run->tracking = tracking_;
}
