/*
 * Rewrites attributed strings for layout, in place or in a copy. Where the result is read-only,
 * the copy is made at the first change; without one the caller gets its own string back, not a
 * separate object. Attribute mapping goes run by run and sets whole dictionaries. The
 * tracked-change pass edits text while it scans, so its position must be moved to suit each kind
 * of edit.
 */
#include "document/maps/VXLayoutTextAdditions.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include <algorithm>

namespace {
constexpr char16_t kLayoutLineSeparator = 0x2028;

// A missing value and a value of another class both read as 0, which the mapping below takes as no
// variation to set.
int32_t styleVariationValue(const pf::Object* value)
{
    const auto* variation = dynamic_cast<const VXCharacterStyleVariation*>(value);
    return variation ? variation->value() : 0;
}
} // namespace

pf::Ref<pf::AttributedString> attributedStringByReplacingLineBreaksWithSpaces(const pf::AttributedString* s)
{
    pf::Ref<pf::MutableAttributedString> copy;
    for (uint64_t index = 0; index < s->length(); ++index) {
        if (s->characterAtIndex(index).unicode() != kLayoutLineSeparator)
            continue;
        if (!copy)
            copy = s->mutableCopy();
        // One character replaces one, so indexes in the copy stay equal to those in the string
        // still being scanned.
        copy->replaceCharactersInRangeWithString(pf::makeRange(index, 1), QStringLiteral(" "));
    }
    return copy ? pf::Ref<pf::AttributedString>(copy) : pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(s));
}

void applyCharacterAttributesAndMapVariations(pf::MutableAttributedString* s, const pf::Dictionary* attributes,
                                              int32_t ignoreVariation)
{
    const int32_t given = attributes ? styleVariationValue(attributes->objectForKey(kCharacterStyleVariationKey)) : 0;
    pf::Ref<pf::MutableDictionary> others = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    others->removeObjectForKey(kCharacterStyleVariationKey);
    uint64_t index = 0;
    while (index < s->length()) {
        pf::Range run;
        pf::Dictionary* runAttributes = s->attributesAtIndex(index, &run);
        const int32_t own = styleVariationValue(runAttributes ? runAttributes->objectForKey(kCharacterStyleVariationKey) : nullptr);
        // With ignoreVariation 2 and a given value of 3, a run holding 2 gets 3 and a run holding
        // 1 keeps 1. If ignoreVariation is 0, runs without a variation take the given one.
        const int32_t kept = own == ignoreVariation ? given : own;
        pf::Ref<pf::MutableDictionary> replaced = others->mutableCopy();
        if (kept != 0)
            replaced->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(kept)),
                                      kCharacterStyleVariationKey);
        s->setAttributesRange(replaced, run);
        index = pf::maxRange(run);
    }
}

pf::Ref<pf::MutableAttributedString> attributedStringByApplyingCharacterAttributesAndMappingVariations(
    const pf::AttributedString* s, const pf::Dictionary* attributes, int32_t ignoreVariation)
{
    pf::Ref<pf::MutableAttributedString> copy = s->mutableCopy();
    applyCharacterAttributesAndMapVariations(copy.get(), attributes, ignoreVariation);
    return copy;
}

pf::Ref<pf::AttributedString> attributedStringByCrudlyApplyingTrackChanges(const pf::AttributedString* s)
{
    pf::Ref<pf::MutableAttributedString> copy;
    const pf::AttributedString* text = s;
    uint64_t position = 0;
    while (position < text->length()) {
        pf::Range insertionRun;
        pf::Range deletionRun;
        pf::Object* insertion =
            text->attributeAtIndexLongestEffectiveRangeInRange(kCharacterInsertionKey, position, &insertionRun,
                                                               pf::makeRange(0, text->length()));
        pf::Object* deletion =
            text->attributeAtIndexLongestEffectiveRangeInRange(kCharacterDeletionKey, position, &deletionRun,
                                                               pf::makeRange(0, text->length()));
        // Runs reach back before the position when a change overlaps the
        // run just handled; only what lies ahead is handled now.
        const pf::Range ahead = pf::makeRange(position, text->length() - position);
        insertionRun = pf::intersectionRange(insertionRun, ahead);
        deletionRun = pf::intersectionRange(deletionRun, ahead);
        if (!deletion && !insertion) {
            // Resumes at the nearer run end: with no insertion before 10 and no deletion before 6,
            // the scan goes on at 6.
            position = std::min(pf::maxRange(insertionRun), pf::maxRange(deletionRun));
            continue;
        }
        if (!copy) {
            copy = text->mutableCopy();
            // Later reads go to the edited copy, so runs, positions and the loop's length agree
            // with the text left after each edit.
            text = copy.get();
        }
        if (deletion) {
            // Deletion is tested before insertion, so text marked as both goes away. The position
            // stays put because the following text moves down into it.
            copy->deleteCharactersInRange(deletionRun);
            continue;
        }
        const auto* change = dynamic_cast<const VXCharacterInsertionDeletion*>(insertion);
        if (change && change->isHidden() && change->contents()) {
            copy->replaceCharactersInRangeWithAttributedString(insertionRun, change->contents());
            // Steps by the length of the contents, not of the replaced run: a run at 4 of length
            // 1, unpacked to 6 characters, continues at 10.
            position = insertionRun.location + change->contents()->length();
        } else {
            copy->removeAttributeRange(kCharacterInsertionKey, insertionRun);
            position = pf::maxRange(insertionRun);
        }
    }
    return copy ? pf::Ref<pf::AttributedString>(copy) : pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(s));
}
