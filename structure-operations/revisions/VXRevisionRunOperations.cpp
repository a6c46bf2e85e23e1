/*
 * Edits a mutable text in place to settle one tracked change. Insertions and deletions come in two
 * forms, shown text carrying a mark and a hidden run packed behind a placeholder; a packed run is
 * turned back into shown text through one shared handler before it is unmarked or removed.
 * Attribute changes are undone by clearing the attributes of the change's kind, laying the
 * remembered ones over the range and dropping the change key last. In paragraph changes list
 * membership is settled first, paragraph by paragraph, and the remembered attributes are written
 * after it.
 */
#include "structure-operations/revisions/VXRevisionRunOperations.h"

#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "structure-operations/lists/VXListOperations.h"
#include "attributes/styles/list/VXListStyle.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include <algorithm>

int64_t unpackAndUnmarkInsertionDeletionAtOffset(pf::MutableAttributedString* s, uint64_t offset, const QString& key,
                                                 uint16_t possibleBreakCharacters, uint64_t* oldLength)
{
    int64_t delta = 0;
    const uint64_t packed =
        handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(s, offset, key, possibleBreakCharacters, &delta);
    if (oldLength)
        *oldLength = packed;
    // The handler answers the length before unpacking and hands the growth back separately, so the
    // sum is the length of the text put back: a placeholder of 1 that grows by 11 leaves 12
    // characters to unmark.
    const int64_t expanded = int64_t(packed) + delta;
    // A sum of zero or less leaves nothing to unmark, and a negative one must not reach the cast,
    // where it would become a huge unsigned length.
    if (expanded > 0)
        s->removeAttributeRange(key, pf::makeRange(offset, uint64_t(expanded)));
    return delta;
}

namespace {

bool revisionIsEndOfText(char16_t c)
{
    return c == 0x0003 || c == 0xF41A || c == 0xF41B;
}

} // namespace

pf::Range removeInsertionDeletionRunAtOffset(pf::MutableAttributedString* s, uint64_t offset, const QString& key,
                                             uint16_t possibleBreakCharacters, uint64_t limit)
{
    if (offset >= s->length())
        return pf::makeRange(offset, 0);
    pf::Range run;
    // The search window starts at the offset, so the run found never reaches back before it, even
    // where the mark does. `limit` must not lie below the offset, because the subtraction is
    // unsigned.
    auto* record = pf::as<VXCharacterInsertionDeletion>(s->attributeAtIndexLongestEffectiveRangeInRange(
        key, offset, &run, pf::makeRange(offset, std::min(limit, s->length()) - offset)));
    pf::Range removed = run;
    if (record && record->isHidden()) {
        int64_t delta = 0;
        const uint64_t packed =
            handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(s, offset, key, possibleBreakCharacters, &delta);
        // From here `removed` is what the caller is told and `run` is what gets deleted. For a
        // placeholder that unpacks to 12 characters, 12 are deleted but a length of 1 is answered.
        removed = pf::makeRange(offset, packed);
        run = pf::makeRange(offset, uint64_t(std::max<int64_t>(int64_t(packed) + delta, 0)));
    }
    // A mark that reached the end of the text leaves the end standing: a text
    // part without its end-of-text character is broken.
    if (run.length && run.location + run.length == s->length() &&
        revisionIsEndOfText(s->characterAtIndex(s->length() - 1).unicode())) {
        // Only the mark leaves the last character. A shown run of 5 that ends the text thus loses
        // 4 characters and answers 4.
        s->removeAttributeRange(key, pf::makeRange(s->length() - 1, 1));
        run.length -= 1;
        removed.length = std::min(removed.length, run.length);
    }
    if (run.length == 0)
        return removed;
    s->deleteCharactersInRange(run);
    // After the deletion the offset names the first character behind the run; when the run stood
    // last there is no such character to repair.
    if (offset < s->length())
        fixRangingAttributesAtPossibleBreakCharacters(s, offset, possibleBreakCharacters);
    return removed;
}

namespace {

VXListStyle* revisionDefaultListStyle(const VXStyleSet* styleSet)
{
    if (!styleSet || !styleSet->listStylesArray())
        return nullptr;
    return pf::as<VXListStyle>(styleSet->listStylesArray()->defaultStyle());
}

void restoreParagraphChange(pf::MutableAttributedString* s, pf::Range range, const pf::Dictionary* originals,
                            const VXStyleSet* styleSet, const pf::AttributedString* surroundings,
                            uint64_t surroundingsOffset)
{
    // Without originals the paragraphs count as having been outside any list, so a list level they
    // carry now is taken away.
    const bool hadLevel = originals && originals->objectForKey(kListLevel);
    const uint64_t end = range.location + range.length;
    uint64_t start = range.location;
    while (start < end) {
        // A paragraph change covers whole paragraphs; one that stops inside a
        // paragraph is cut there, so nothing outside the range changes.
        const uint64_t paragraphEnd = std::min(std::max(findParagraphEnd(VXTextView(*s), start), start + 1), end);
        const pf::Range paragraph = pf::makeRange(start, paragraphEnd - start);
        const bool hasLevel = s->attributeAtIndex(kListLevel, start, nullptr) != nullptr;
        if (!hadLevel && hasLevel) {
            removeListAttributesInRangeRemoveLevel(s, paragraph, true);
        } else if (hadLevel && !hasLevel) {
            // The shift translates a place in the copy to one in the surroundings: a paragraph at
            // 15 in a copy cut out at 200 looks around 215. When no surroundings are given the
            // text itself is searched, so the shift must then be 0.
            const pf::AttributedString* around = surroundings ? surroundings : s;
            auto list = listAttributesAroundRangeDefaultListStyle(
                around, pf::makeRange(paragraph.location + surroundingsOffset, paragraph.length),
                revisionDefaultListStyle(styleSet));
            if (list)
                s->addAttributesRange(list.get(), paragraph);
        }
        // The originals are written after the list attributes, so where both hold the same key the
        // remembered value wins.
        removeParagraphAttributesInRange(s, paragraph);
        if (originals)
            s->addAttributesRange(originals, paragraph);
        // The end is at least one past the start, so the loop moves on even if the paragraph
        // search answers the start itself.
        start = paragraphEnd;
    }
}

} // namespace

void restoreAttributesOfChangeInRange(pf::MutableAttributedString* s, pf::Range range, const QString& changeKey,
                                      const VXAttributesChange* record, const VXStyleSet* styleSet,
                                      const pf::AttributedString* surroundings, uint64_t surroundingsOffset)
{
    if (!record || range.length == 0)
        return;
    // The originals are still read after the removals, which may already have dropped the change
    // key, so the caller has to keep the record alive.
    const pf::Dictionary* originals = record->originalAttributes();
    if (changeKey == kParagraphAttributesChangeKey) {
        restoreParagraphChange(s, range, originals, styleSet, surroundings, surroundingsOffset);
    } else {
        // Clearing comes before writing because an attribute that the change added is absent from
        // the originals and would otherwise stay. A list change also clears the level, but only
        // when the record remembers nothing.
        if (changeKey == kCharacterAttributesChangeKey)
            removeCharacterAttributesInRange(s, range);
        else if (changeKey == kListAttributesChangeKey)
            removeListAttributesInRangeRemoveLevel(s, range, !originals || originals->count() == 0);
        else if (changeKey == kSectionAttributesChangeKey)
            removeSectionAttributesInRange(s, range);
        else if (changeKey == kPageAttributesChangeKey)
            removePageAttributesInRange(s, range);
        if (originals)
            s->addAttributesRange(originals, range);
    }
    // The originals never hold the change key, but the removals above need
    // not drop it either; a walk that stays on the range until its records
    // are gone relies on this.
    s->removeAttributeRange(changeKey, range);
}

const QStringList& attributeChangeKeysOuterFirst()
{
    static const QStringList keys = {kPageAttributesChangeKey, kSectionAttributesChangeKey, kListAttributesChangeKey,
                                     kParagraphAttributesChangeKey, kCharacterAttributesChangeKey};
    return keys;
}
