#include "structures/changes/VXHiddenChangePacking.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXTextView.h"
#include "unicode/database/VXUDB.h"

namespace {

pf::Range hiddenChangeRunFrom(const pf::MutableAttributedString* s, uint64_t offset, const QString& key,
                              VXCharacterInsertionDeletion** record)
{
    pf::Range run = pf::makeRange(offset, 0);
    pf::Object* value = s->attributeAtIndexLongestEffectiveRangeInRange(key, offset, &run,
                                                                        pf::makeRange(offset, s->length() - offset));
    *record = pf::as<VXCharacterInsertionDeletion>(value);
    return run;
}

bool isEmptyDictionary(const pf::Dictionary* d)
{
    return !d || d->isEmpty();
}

// A packed run keeps the complete ranging attributes of the paragraph that
// followed it (and of its section and page range when the run ended with such
// a break). Putting them back replaces the kinds they hold at that character,
// so that nothing of the paragraph before the run survives there: adding
// them on top would leave the earlier paragraph's extra keys in place, and
// the repair that follows would spread them over the whole paragraph.
void restoreNextRangingAttributesAt(pf::MutableAttributedString* s, uint64_t offset, const pf::Dictionary* next)
{
    const pf::Range at = pf::makeRange(offset, 1);
    pf::Ref<pf::Dictionary> page = dictionaryByExtractingPageRangingAttributes(next);
    if (!isEmptyDictionary(page.get()))
        matchPageRangingAttributesWithDictRange(s, page.get(), at);
    pf::Ref<pf::Dictionary> section = dictionaryByExtractingSectionRangingAttributes(next);
    if (!isEmptyDictionary(section.get()))
        matchSectionRangingAttributesWithDictRange(s, section.get(), at);
    matchParagraphRangingAttributesWithDictRange(s, dictionaryByExtractingParagraphRangingAttributes(next).get(), at);
}

// The placeholder's ranging attributes are those of the paragraph (section,
// page range) it stands in, and may have changed while it stood there: an
// earlier run's expansion gives it the attributes that run kept for it, and
// the paragraph may have been edited. Where the unpacked text begins such a
// unit, its first unit takes them over, as the repair after the placeholder
// does where the text continues a unit. Without this, a run packed just after
// another one that ended a paragraph would bring back the attributes it was
// packed with, which were those of the paragraph before.
void continueUnitsOfPlaceholder(pf::MutableAttributedString* s, uint64_t offset, const pf::Dictionary* placeholder,
                                uint16_t possibleBreakCharacters)
{
    const char16_t previous = offset > 0 ? VXTextView(*s).at(offset - 1) : 0;
    const bool atStart = offset == 0;
    if ((possibleBreakCharacters & VXRangingPageRange) && (atStart || VXUDB_IsPageStyleBreak(previous))) {
        const uint64_t end = findPageRangeEnd(VXTextView(*s), offset);
        matchPageRangingAttributesWithDictRange(s, dictionaryByExtractingPageRangingAttributes(placeholder).get(),
                                                pf::makeRange(offset, end - offset));
    }
    if ((possibleBreakCharacters & VXRangingSection) && (atStart || VXUDB_IsSectionBreak(previous))) {
        const uint64_t end = findSectionEnd(VXTextView(*s), offset);
        matchSectionRangingAttributesWithDictRange(s, dictionaryByExtractingSectionRangingAttributes(placeholder).get(),
                                                   pf::makeRange(offset, end - offset));
    }
    if ((possibleBreakCharacters & VXRangingParagraph) && (atStart || VXUDBCharacterIsParagraphBreak(previous))) {
        const uint64_t end = findParagraphEnd(VXTextView(*s), offset);
        matchParagraphRangingAttributesWithDictRange(
            s, dictionaryByExtractingParagraphRangingAttributes(placeholder).get(), pf::makeRange(offset, end - offset));
    }
}

// The character just after an unpacked run continues the page range and the
// section of the run's last character, unless that character ended them.
void continueRangesOfPreviousCharacterAt(pf::MutableAttributedString* s, uint64_t offset)
{
    const char16_t previous = VXTextView(*s).at(offset - 1);
    const pf::Dictionary* before = s->attributesAtIndex(offset - 1, nullptr);
    const pf::Range at = pf::makeRange(offset, 1);
    if (!VXUDB_IsPageStyleBreak(previous))
        matchPageRangingAttributesWithDictRange(s, dictionaryByExtractingPageRangingAttributes(before).get(), at);
    if (!VXUDB_IsSectionBreak(previous))
        matchSectionRangingAttributesWithDictRange(s, dictionaryByExtractingSectionRangingAttributes(before).get(), at);
}

} // namespace

uint64_t packInsertionDeletionAtRangeKeyPossibleBreakCharacters(pf::MutableAttributedString* s, pf::Range range,
                                                               const QString& key, uint16_t possibleBreakCharacters)
{
    auto* record = pf::as<VXCharacterInsertionDeletion>(s->attributeAtIndex(key, range.location, nullptr));
    // Without a record the text would vanish into a placeholder that no
    // one could unpack.
    if (!record || range.length == 0)
        return range.length;
    const pf::Ref<VXCharacterInsertionDeletion> kept(record);
    const uint64_t end = range.location + range.length;

    pf::Ref<pf::MutableDictionary> next;
    if (end < s->length()) {
        const char16_t last = VXTextView(*s).at(end - 1);
        if (VXUDBCharacterIsParagraphBreak(last)) {
            const pf::Dictionary* following = s->attributesAtIndex(end, nullptr);
            next = dictionaryByExtractingParagraphRangingAttributes(following)->mutableCopy();
            if ((possibleBreakCharacters & VXRangingPageRange) && VXUDB_IsPageStyleBreak(last))
                next->addEntriesFromDictionary(dictionaryByExtractingPageRangingAttributes(following).get());
            if ((possibleBreakCharacters & VXRangingSection) && VXUDB_IsSectionBreak(last))
                next->addEntriesFromDictionary(dictionaryByExtractingSectionRangingAttributes(following).get());
        }
    }

    pf::Ref<pf::MutableAttributedString> contents = s->attributedSubstringFromRange(range)->mutableCopy();
    contents->removeAttributeRange(key, pf::makeRange(0, contents->length()));

    pf::Ref<pf::MutableDictionary> placeholder = contents->attributesAtIndex(0, nullptr)->mutableCopy();
    placeholder->removeObjectForKey(kCharacterInsertionKey);
    placeholder->removeObjectForKey(kCharacterDeletionKey);
    placeholder->setObjectForKey(record->copyBySettingContentsNextRangingAttributes(contents.get(), next.get()), key);

    s->replaceCharactersInRangeWithAttributedString(
        range, pf::AttributedString::create(QString(QChar(VXHiddenChangeCharacter)), placeholder).get());
    if (possibleBreakCharacters != 0)
        fixRangingAttributesAtPossibleBreakCharacters(s, range.location + 1, possibleBreakCharacters);
    return 1;
}

uint64_t handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(pf::MutableAttributedString* s, uint64_t offset,
                                                                       const QString& key,
                                                                       uint16_t possibleBreakCharacters, int64_t* delta)
{
    VXCharacterInsertionDeletion* record = nullptr;
    const pf::Range run = hiddenChangeRunFrom(s, offset, key, &record);
    // Held while the run's characters (and with them its attributes) are replaced.
    const pf::Ref<VXCharacterInsertionDeletion> kept(record);
    int64_t change = 0;
    if (!record) {
        // Nothing to toggle here.
    } else if (!record->isHidden() || !record->contents()) {
        // A hidden record without its text stands on the characters
        // themselves (as read from a file, before packing): pack them.
        packInsertionDeletionAtRangeKeyPossibleBreakCharacters(s, run, key, possibleBreakCharacters);
        change = 1 - int64_t(run.length);
    } else {
        const pf::AttributedString* contents = record->contents();
        const uint64_t length = contents->length();
        const pf::Ref<pf::Dictionary> placeholder(s->attributesAtIndex(offset, nullptr));
        s->replaceCharactersInRangeWithAttributedString(run, contents);
        s->addAttributeValueRange(key, record->copyByRemovingContents(), pf::makeRange(offset, length));
        if (length > 0)
            continueUnitsOfPlaceholder(s, offset, placeholder.get(), possibleBreakCharacters);
        fixRangingAttributesAtPossibleBreakCharacters(s, offset, possibleBreakCharacters);
        uint64_t after = offset + length;
        if (record->nextRangingAttributes() && after < s->length() && after > 0) {
            continueRangesOfPreviousCharacterAt(s, after);
            restoreNextRangingAttributesAt(s, after, record->nextRangingAttributes());
            ++after;
        }
        fixRangingAttributesAtPossibleBreakCharacters(s, after, possibleBreakCharacters);
        change = int64_t(length) - int64_t(run.length);
    }
    if (delta)
        *delta = change;
    return record ? run.length : 0;
}

uint64_t crudlyExpandInsertionDeletionAtOffsetKey(pf::MutableAttributedString* s, uint64_t offset, const QString& key)
{
    VXCharacterInsertionDeletion* record = nullptr;
    const pf::Range run = hiddenChangeRunFrom(s, offset, key, &record);
    const pf::Ref<VXCharacterInsertionDeletion> kept(record);
    if (!record || !record->contents())
        return run.length;
    const uint64_t length = record->contents()->length();
    const pf::Ref<pf::Dictionary> placeholder(s->attributesAtIndex(offset, nullptr));
    s->replaceCharactersInRangeWithAttributedString(run, record->contents());
    s->addAttributeValueRange(key, kept, pf::makeRange(offset, length));
    // What is written for the text's first paragraph must be the attributes
    // that paragraph has now, as when the run is unpacked.
    if (length > 0)
        continueUnitsOfPlaceholder(s, offset, placeholder.get(),
                                   VXRangingParagraph | VXRangingSection | VXRangingPageRange);
    if (record->nextRangingAttributes() && offset + length < s->length())
        restoreNextRangingAttributesAt(s, offset + length, record->nextRangingAttributes());
    return length;
}

pf::Ref<pf::AttributedString> stringByCrudlyExpandingAllInsertionsDeletion(const pf::AttributedString* s)
{
    pf::Ref<pf::AttributedString> result(const_cast<pf::AttributedString*>(s));
    if (s->length() == 0)
        return result;
    pf::Ref<pf::MutableAttributedString> expanded;
    const pf::AttributedString* working = s;
    uint64_t offset = 0;
    while (offset < working->length()) {
        pf::Range run;
        const pf::Dictionary* attributes = working->attributesAtIndexLongestEffectiveRangeInRange(
            offset, &run, pf::makeRange(offset, working->length() - offset));
        QString hiddenKey;
        for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey}) {
            // A hidden record without its text already stands on the text.
            auto* record = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(key));
            if (record && record->isHidden() && record->contents()) {
                hiddenKey = key;
                break;
            }
        }
        if (hiddenKey.isNull()) {
            offset = run.location + run.length;
            continue;
        }
        if (!expanded) {
            expanded = s->mutableCopy();
            working = expanded.get();
        }
        offset += crudlyExpandInsertionDeletionAtOffsetKey(expanded.get(), offset, hiddenKey);
    }
    return expanded ? pf::Ref<pf::AttributedString>(expanded) : result;
}
