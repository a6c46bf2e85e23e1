// The flat attribute operations: one text, run by run or paragraph by
// paragraph, each step recorded as a tracked change first when an author is
// given.

#include "structure-operations/deepattributes/VXDeepAttributeApplication.h"

#include "structure-operations/maintenance/VXRangingAttributeRepair.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/enums/VXEnum.h"
#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "text/vocabulary/VXTextView.h"
#include "structures/changes/VXTrackChangesRecording.h"

#include "pf/String.h"

namespace {

// Calls `change` with each run of the range (the longest run within what is
// left of it) and a reference to its attributes from before the change.
template <class Change> void forEachAttributeRun(pf::MutableAttributedString* text, pf::Range range, Change change)
{
    // The end is fixed before the first call, so the change may alter attributes but must not
    // insert or delete characters. A range starting at or behind the end of the text produces no
    // call.
    const uint64_t end = std::min(range.location + range.length, text->length());
    for (uint64_t position = range.location; position < end;) {
        pf::Range run{};
        // Each query is limited to what is left, so a run is cut at both ends of the range. With
        // attribute runs 0 to 5 and 5 to 20, the range {3, 6} gives {3, 2} and then {5, 4}.
        // Querying anew after each change is sound because the next query starts behind the
        // changed run.
        pf::Ref<pf::Dictionary> attributes(
            text->attributesAtIndexLongestEffectiveRangeInRange(position, &run, pf::makeRange(position, end - position)));
        change(run, attributes.get());
        position = run.location + run.length;
    }
}

// Calls `change` with each paragraph from the range's start to the end of
// the last paragraph the range touches, and its first character's attributes.
template <class Change> void forEachParagraph(pf::MutableAttributedString* text, pf::Range range, Change change)
{
    // An empty range touches no paragraph here, although a caret position would lie in one.
    if (range.length == 0)
        return;
    const uint64_t end = range.location + range.length;
    // With paragraphs 0 to 10 and 10 to 25, the range {4, 8} gives {4, 6} and {10, 15}: the start
    // is kept as passed, but the end grows to the paragraph's end. The range {4, 6} gives only {4,
    // 6}, since an end exactly on the boundary does not touch the next paragraph.
    for (uint64_t position = range.location; position < text->length();) {
        const uint64_t paragraphEnd = findParagraphEnd(VXTextView(*text), position);
        // Without progress the loop would repeat the same position forever.
        if (paragraphEnd <= position)
            break;
        pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(position, nullptr));
        change(pf::makeRange(position, paragraphEnd - position), attributes.get());
        if (paragraphEnd >= end)
            break;
        position = paragraphEnd;
    }
}

// Must be called before the run is altered, since the attributes passed on are the old state to be
// recorded. Without an author nothing is recorded and the change is allowed; with one, a false
// answer means that the caller has to leave the run as it is.
bool characterChangeAllowed(pf::MutableAttributedString* text, pf::Range run, const pf::Dictionary* attributes,
                            VXChangeAuthor* author, double timeStamp)
{
    return !author || doCharacterTrackChangesInRangeAttributesChangeAuthorTimeStamp(text, run, attributes, author, timeStamp);
}

// A missing value and a value of another type both read as 0. For variations this agrees with the
// collections, which count a missing variation as the one with value 0.
int32_t enumValueOf(pf::Object* value) { auto* e = pf::as<VXEnum>(value); return e ? e->value() : 0; }

int32_t variationValueOf(const pf::Dictionary* attributes)
{
    return enumValueOf(attributes ? attributes->objectForKey(kCharacterStyleVariationKey) : nullptr);
}

// A style without a language for the variation, or with the language "none", leaves the language
// of the run unchanged rather than removing it. The change is not recorded here, so callers record
// the run first.
void setLanguageOfStyleVariation(pf::MutableAttributedString* text, VXCharacterStyle* style, int32_t variation, pf::Range run)
{
    VXTextLanguage* language = style ? style->textLanguageInVariation(variation) : nullptr;
    if (language && !language->isNone())
        text->addAttributeValueRange(kTextLanguageKey, pf::Ref<pf::Object>(language), run);
}

void removeKeysOverRange(pf::MutableAttributedString* text, const QStringList& keys, pf::Range range)
{
    for (const QString& key : keys)
        text->removeAttributeRange(key, range);
}

} // namespace

void applyCharacterAttributeKeyRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, const pf::Ref<pf::Object>& value,
                                                          const QString& key, pf::Range range, VXChangeAuthor* author,
                                                          double timeStamp)
{
    if (range.length == 0)
        return;
    // A null value stands for removal, so one function serves both setting and clearing a key.
    auto set = [&](pf::Range run) {
        if (value)
            text->addAttributeValueRange(key, value, run);
        else
            text->removeAttributeRange(key, run);
    };
    // Without an author the old attributes are of no interest, and the whole range is changed in
    // one step.
    if (!author) {
        set(range);
        return;
    }
    // A record needs one set of old attributes, so the range is split into runs of uniform
    // attributes. A refused run keeps its value while the other runs are still changed.
    forEachAttributeRun(text, range, [&](pf::Range run, pf::Dictionary* attributes) {
        if (characterChangeAllowed(text, run, attributes, author, timeStamp))
            set(run);
    });
}

void applyParagraphAttributeKeyRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, const pf::Ref<pf::Object>& value,
                                                          const QString& key, pf::Range range, VXChangeAuthor* author,
                                                          double timeStamp)
{
    forEachParagraph(text, range, [&](pf::Range paragraph, pf::Dictionary* attributes) {
        // The recorder is asked with or without an author here, and its answer alone decides
        // whether the paragraph is changed. The old attributes are those of the first character
        // and stand for the whole paragraph.
        if (!doParagraphTrackChangesInRangeAttributesChangeAuthorTimeStamp(text, paragraph, attributes, author, timeStamp))
            return;
        if (value)
            text->addAttributeValueRange(key, value, paragraph);
        else
            text->removeAttributeRange(key, paragraph);
    });
}

void removeCharacterAttributesRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, const QStringList& keys,
                                                         pf::Range range, VXChangeAuthor* author, double timeStamp)
{
    if (!author) {
        removeKeysOverRange(text, keys, range);
        return;
    }
    forEachAttributeRun(text, range, [&](pf::Range run, pf::Dictionary* attributes) {
        // When changes are tracked, a run already marked as deleted keeps its attributes and gets
        // no further record.
        if (attributes->objectForKey(kCharacterDeletionKey))
            return;
        // One record covers all keys of a run, and it is made only once a key is actually present.
        // For the keys a, b, c and a run holding b and c, a is skipped, b is recorded and removed,
        // and c is removed without a second record.
        bool recorded = false;
        for (const QString& key : keys) {
            if (!attributes->objectForKey(key))
                continue;
            if (!recorded) {
                // A refusal can only come before the first removal, so a refused run is left
                // complete.
                if (!doCharacterTrackChangesInRangeAttributesChangeAuthorTimeStamp(text, run, attributes, author, timeStamp))
                    return;
                recorded = true;
            }
            text->removeAttributeRange(key, run);
        }
    });
}

void removeParagraphAttributesRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, const QStringList& keys,
                                                         pf::Range range, VXChangeAuthor* author, double timeStamp)
{
    forEachParagraph(text, range, [&](pf::Range paragraph, pf::Dictionary* attributes) {
        bool asked = false;
        for (const QString& key : keys) {
            // Presence is judged by the paragraph's first character. The dictionary is the one
            // from before the change, so removing one key does not affect the test for the next.
            if (!attributes->objectForKey(key))
                continue;
            if (!asked) {
                if (!doParagraphTrackChangesInRangeAttributesChangeAuthorTimeStamp(text, paragraph, attributes, author, timeStamp))
                    return;
                asked = true;
            }
            text->removeAttributeRange(key, paragraph);
        }
    });
}

// The untracked path replaces the group in one step. The tracked path is built from the removing
// and applying functions of this group, so that each step passes the recorder; there, null
// attributes merely clear the group.
void replaceCharacterAttributesFromGroupWithAttributesRangeChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, const QStringList& group, const pf::Dictionary* attributes, pf::Range range,
    VXChangeAuthor* author, double timeStamp)
{
    if (!author) {
        replaceAttributesFromGroupWithAttributesRange(text, group, attributes, range);
        return;
    }
    // Removal has to come first: in the other order it would take away the new values whose keys
    // belong to the group.
    removeCharacterAttributesRangeChangeAuthorTimeStamp(text, group, range, author, timeStamp);
    if (attributes)
        for (const auto& [key, value] : *attributes)
            applyCharacterAttributeKeyRangeChangeAuthorTimeStamp(text, value, pf::stringValue(key), range, author, timeStamp);
}

void replaceParagraphAttributesFromGroupWithAttributesRangeChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, const QStringList& group, const pf::Dictionary* attributes, pf::Range range,
    VXChangeAuthor* author, double timeStamp)
{
    if (!author) {
        replaceAttributesFromGroupWithAttributesRange(text, group, attributes, range);
        return;
    }
    // Both steps extend to the end of the last paragraph touched, so the cleared and the newly set
    // stretches agree.
    removeParagraphAttributesRangeChangeAuthorTimeStamp(text, group, range, author, timeStamp);
    if (attributes)
        for (const auto& [key, value] : *attributes)
            applyParagraphAttributeKeyRangeChangeAuthorTimeStamp(text, value, pf::stringValue(key), range, author, timeStamp);
}

// Sets the style on each run and clears the character overrides. With smart, formatting that was
// set by hand is first translated into a variation of the new style, so that a run does not simply
// lose its emphasis.
void applyCharacterStyleRangeSmartChangeAuthorTimeStamp(pf::MutableAttributedString* text, VXCharacterStyle* style,
                                                        pf::Range range, bool smart, VXChangeAuthor* author,
                                                        double timeStamp)
{
    if (!style)
        return;
    forEachAttributeRun(text, range, [&](pf::Range run, pf::Dictionary* attributes) {
        if (!characterChangeAllowed(text, run, attributes, author, timeStamp))
            return;
        // The variation in force is the fallback: it stays when smart is off, when there is
        // nothing to match, or when the style has no matching variation.
        int32_t variation = variationValueOf(attributes);
        if (smart) {
            const uint64_t matching = VXCharacterStyle::calculateMatchingValueWithFontLineTypeValueSuperseubTypeValue(
                pf::as<VXCharacterFont>(attributes->objectForKey(kCharacterMainFontKey)),
                enumValueOf(attributes->objectForKey(kCharacterLineTypeKey)),
                enumValueOf(attributes->objectForKey(kCharacterSupersubKey)));
            if (matching != 0)
                if (VXCharacterStyleVariation* matched = style->matchVariationWithVariationMatcingValue(matching)) {
                    variation = matched->value();
                    // Written before the overrides are cleared, so the list of override keys must
                    // not contain the variation key. The local value is updated too, because the
                    // language below depends on it.
                    text->addAttributeValueRange(kCharacterStyleVariationKey, pf::Ref<pf::Object>(matched), run);
                }
        }
        removeKeysOverRange(text, allCharacterOverrideKeys(), run);
        // Follows the clearing of the overrides, so that a language taken from the style cannot be
        // removed by it.
        setLanguageOfStyleVariation(text, style, variation, run);
        text->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(style), run);
    });
}

void applyVariationRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, VXCharacterStyleVariation* variation,
                                              pf::Range range, VXChangeAuthor* author, double timeStamp)
{
    if (!variation)
        return;
    forEachAttributeRun(text, range, [&](pf::Range run, pf::Dictionary* attributes) {
        if (!characterChangeAllowed(text, run, attributes, author, timeStamp))
            return;
        // The style itself is kept and only consulted for the language of the new variation; a run
        // without a style gets the variation but no language.
        auto* style = pf::as<VXCharacterStyle>(attributes->objectForKey(kCharacterStyleKey));
        text->addAttributeValueRange(kCharacterStyleVariationKey, pf::Ref<pf::Object>(variation), run);
        removeKeysOverRange(text, allCharacterOverrideKeys(), run);
        setLanguageOfStyleVariation(text, style, variation->value(), run);
    });
}

// The new font is applied on top of the current one, run by run, so runs with different fonts can
// end up with different results.
void applyCharacterFontRangeIsMainFontApplyByResolvingChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                                            VXCharacterFont* font, pf::Range range,
                                                                            bool isMainFont, bool applyByResolving,
                                                                            VXChangeAuthor* author, double timeStamp)
{
    if (!font)
        return;
    const QString& key = isMainFont ? kCharacterMainFontKey : kCharacterSecondaryFontKey;
    forEachAttributeRun(text, range, [&](pf::Range run, pf::Dictionary* attributes) {
        // With applyByResolving the base is the font that results for the run as a whole;
        // otherwise it is only the font set directly under the key, and a run without one counts
        // as having no font.
        VXCharacterFont* current = applyByResolving
                                       ? (isMainFont ? resolveMainFont(attributes) : resolveSecondaryFont(attributes))
                                       : pf::as<VXCharacterFont>(attributes->objectForKey(key));
        pf::Ref<VXCharacterFont> applied;
        if (current) {
            applied = current->convertByApplyingCharacterFont(font);
        } else if (font->isGenericFont()) {
            VXLog_imp(1, "%s blocking application of generic font",
                      "applyCharacterFont:range:isMainFont:applyByResolving:changeAuthor:timeStamp:");
            return;
        } else {
            applied = font;
        }
        // The comparison is by identity: if the conversion hands back the current font object, the
        // run is neither recorded nor written.
        if (applied && applied.get() != current)
            applyNewCharacterFontFontKeyRangeOldAttributesChangeAuthorTimeStamp(text, applied.get(), key, run, attributes,
                                                                                author, timeStamp);
    });
}

// oldAttributes must describe the whole range, so callers pass a single attribute run. Recording
// comes first, and a refusal leaves the font untouched.
void applyNewCharacterFontFontKeyRangeOldAttributesChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                                         VXCharacterFont* font, const QString& fontKey,
                                                                         pf::Range range,
                                                                         const pf::Dictionary* oldAttributes,
                                                                         VXChangeAuthor* author, double timeStamp)
{
    if (!font || range.length == 0)
        return;
    // Removing a font is recorded like any other change: without the record
    // the font could not be brought back by rejecting the change.
    if (author && !doCharacterTrackChangesInRangeAttributesChangeAuthorTimeStamp(text, range, oldAttributes, author, timeStamp))
        return;
    // A null font is expressed by the absence of the key and is not stored, so that the run has no
    // font of its own under that key.
    if (font->isNullFont())
        text->removeAttributeRange(fontKey, range);
    else
        text->addAttributeValueRange(fontKey, pf::Ref<pf::Object>(font), range);
}

// Replaces generic fonts by the style's font for the run's variation with the generic font applied
// to it. It takes no author, so nothing is recorded.
void resolveGenericFontsInRange(pf::MutableAttributedString* text, pf::Range range)
{
    forEachAttributeRun(text, range, [&](pf::Range run, pf::Dictionary* attributes) {
        for (const QString* key : {&kCharacterMainFontKey, &kCharacterSecondaryFontKey}) {
            auto* font = pf::as<VXCharacterFont>(attributes->objectForKey(*key));
            if (!font || !font->isGenericFont())
                continue;
            auto* style = pf::as<VXCharacterStyle>(attributes->objectForKey(kCharacterStyleKey));
            const int32_t variation = variationValueOf(attributes);
            // The loop runs over the addresses of the two key constants, so comparing addresses is
            // enough to choose between the main and the secondary font.
            VXCharacterFont* styleFont = !style ? nullptr
                                         : key == &kCharacterMainFontKey ? style->mainFontInVariation(variation)
                                                                         : style->secondaryFontInVariation(variation);
            pf::Ref<VXCharacterFont> resolved = styleFont ? styleFont->convertByApplyingCharacterFont(font) : nullptr;
            // If there is no style, no style font or no conversion result, the generic font is
            // dropped rather than left unresolved.
            if (resolved)
                text->addAttributeValueRange(*key, resolved, run);
            else
                text->removeAttributeRange(*key, run);
        }
    });
}

// Handles the main and the secondary font of each run separately. Both recordings receive the same
// attributes from before the first conversion, so the second does not present the first one's
// result as the old state.
void convertFontFaceToTraitItalicRangeApplyByResolvingChangeAuthorTimeStamp(pf::MutableAttributedString* text, bool on,
                                                                            bool italic, pf::Range range,
                                                                            bool applyByResolving,
                                                                            VXChangeAuthor* author, double timeStamp)
{
    forEachAttributeRun(text, range, [&](pf::Range run, pf::Dictionary* attributes) {
        for (const QString* key : {&kCharacterMainFontKey, &kCharacterSecondaryFontKey}) {
            const bool main = key == &kCharacterMainFontKey;
            pf::Ref<VXCharacterFont> font(applyByResolving ? (main ? resolveMainFont(attributes) : resolveSecondaryFont(attributes))
                                                           : pf::as<VXCharacterFont>(attributes->objectForKey(*key)));
            // The null font serves as a base, so bold or italic can be switched on for a run that
            // has no font yet. If the conversion returns that same object, nothing is applied.
            if (!font)
                font = VXCharacterFont::nullFont();
            pf::Ref<VXCharacterFont> converted = italic ? font->convertMakeItalic(on) : font->convertMakeBold(on);
            if (converted && converted.get() != font.get())
                applyNewCharacterFontFontKeyRangeOldAttributesChangeAuthorTimeStamp(text, converted.get(), *key, run,
                                                                                    attributes, author, timeStamp);
        }
    });
}

void applyOpentypeFeatureBitsMaskRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, uint32_t bits,
                                                            uint32_t mask, pf::Range range, VXChangeAuthor* author,
                                                            double timeStamp)
{
    forEachAttributeRun(text, range, [&](pf::Range run, pf::Dictionary* attributes) {
        VXOpenTypeFeatures* current = opentypeFeatures(attributes);
        // A run without features starts from the value 0, so the bits and the mask can be applied
        // in the same way to every run.
        pf::Ref<VXOpenTypeFeatures> base(current ? current : VXOpenTypeFeatures::featuresWithValue(0).get());
        pf::Ref<VXOpenTypeFeatures> changed = base->featuresWithBitsMask(bits, mask);
        // Tested before recording, so a run whose feature object stays the same produces no
        // tracked change.
        if (!changed || changed.get() == current)
            return;
        if (characterChangeAllowed(text, run, attributes, author, timeStamp))
            text->addAttributeValueRange(kCharacterOpenTypeFeatureKey, changed, run);
    });
}
