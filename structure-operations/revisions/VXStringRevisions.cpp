/*
 * Settles one tracked change in a text part along one of three paths. An insertion or deletion
 * loses either its mark or its text, and a packed one is unpacked on a copy first. Character,
 * paragraph and list changes are accepted by clearing the mark and rejected on a copy that is put
 * back. Section and page changes are edited in place, unit by unit. The dispatcher finds the text
 * that holds the range, sends the change down its path and reports changes of length, while
 * modification brackets nest around the edits.
 */
#include "structure-operations/revisions/VXStringRevisions.h"

#include "structures/changes/VXAttributesChange.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structure-operations/revisions/VXRevisionRunOperations.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/revisions/VXTrackedChangeQueries.h"

#include "pf/Null.h"
#include "pf/String.h"

#include <algorithm>

namespace {

uint16_t revisionBreakMask(const VXString* string)
{
    return string->hasPageAndSection() ? 7 : 1;
}

// The range cut to the text; empty when it starts past it.
pf::Range revisionRangeInText(const VXString* string, pf::Range range)
{
    const uint64_t length = string->length();
    if (range.location >= length)
        return pf::makeRange(length, 0);
    // Taking the location from the length, rather than adding it to the range's length, cannot
    // overflow however long the range claims to be. A range of 8 + 10 in a text of 12 becomes 8 +
    // 4.
    return pf::makeRange(range.location, std::min(range.length, length - range.location));
}

// Null for an empty range, for a missing attribute and for a value of another type. The pointer is
// borrowed from the text, so a caller that edits the text and reads the record afterwards takes
// its own reference.
template <class Record> Record* revisionRecordAt(const VXString* string, const QString& key, pf::Range range)
{
    if (range.length == 0)
        return nullptr;
    return pf::as<Record>(string->attributedString()->attributeAtIndex(key, range.location, nullptr));
}

void removeRevisionText(VXString* string, pf::Range range)
{
    // No change author is passed, and the callers count on the characters being gone afterwards:
    // they report the full length of the range as lost.
    removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(string, range, nullptr,
                                                                                           false, false, true);
}

// Replaces the span by its copy after `change` worked on the copy; answers
// the change of length.
template <class Change> int64_t replaceRevisionSpan(VXString* string, pf::Range span, Change change)
{
    // The copy has to be taken before the removal, while the span's characters are still in the
    // text. It starts at 0, so `change` works at offset 0 wherever the span lies.
    auto copy = string->attributedSubstringFromRange(span)->mutableCopy();
    change(copy.get());
    string->startModification();
    removeRevisionText(string, span);
    if (copy->length())
        insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
            string, copy.get(), span.location, true, 0, nullptr, false, nullptr);
    string->endModification();
    // A span of 1 whose copy grew to 12 answers 11.
    return int64_t(copy->length()) - int64_t(span.length);
}

// Restores the attributes of a character, paragraph or list change on a copy
// of the range and puts the copy back.
void rejectAttributesChangeThroughCopy(VXString* string, pf::Range range, const QString& key,
                                       const VXAttributesChange* record, const VXStyleSet* styleSet)
{
    // An own reference keeps the record and its originals alive while marks are dropped from the
    // copy and the range is overwritten.
    pf::Ref<VXAttributesChange> held(const_cast<VXAttributesChange*>(record));
    auto copy = string->copyEffectedRangeForRange(range);
    // A copy of the range alone has no neighbours to take list attributes from, so the unedited
    // text serves as surroundings, with the range's start as the shift.
    restoreAttributesOfChangeInRange(copy.get(), pf::makeRange(0, copy->length()), key, held.get(), styleSet,
                                     string->attributedString(), range.location);
    string->applyEffectedRangeForRangeForceEOTDemage(copy.get(), range, false);
}

void flatAcceptOrRejectShallowChange(VXString* string, pf::Range range, bool accept, const QString& key,
                                     const VXStyleSet* styleSet)
{
    range = revisionRangeInText(string, range);
    auto* record = revisionRecordAt<VXAttributesChange>(string, key, range);
    if (!record)
        return;
    // The text already carries the new attributes, so accepting only clears the mark; the
    // remembered ones are needed for a rejection alone.
    if (accept)
        string->_applyAttributeShallowValueRange(key, nullptr, range);
    else
        rejectAttributesChangeThroughCopy(string, range, key, record, styleSet);
}

// Section and page changes go unit by unit through the text part's ranging
// primitives, whose undo puts back each stretch's own values.
void flatAcceptOrRejectRangingChange(VXString* string, pf::Range range, bool accept, const QString& key,
                                     const QStringList& kindKeys, bool page)
{
    range = revisionRangeInText(string, range);
    auto* found = revisionRecordAt<VXAttributesChange>(string, key, range);
    if (!found)
        return;
    // Clearing the mark in the first unit may let go of the record, yet later units still read its
    // originals, so it is held for the whole loop.
    pf::Ref<VXAttributesChange> record(found);
    auto apply = [&](const QString& attribute, const pf::Ref<pf::Object>& value, pf::Range unit) {
        if (page)
            string->_applyPageAttributeValueRange(attribute, value, unit);
        else
            string->_applySectionAttributeValueRange(attribute, value, unit);
    };
    const pf::Ref<pf::Object> null(pf::Null::null());
    const uint64_t end = range.location + range.length;
    string->startModification();
    uint64_t start = range.location;
    while (start < end) {
        // The view is built anew each round, because the round before edited the text it looks at.
        const VXTextView text(*string->attributedString());
        const uint64_t unitEnd =
            std::min(std::max(page ? findPageRangeEnd(text, start) : findSectionEnd(text, start), start + 1), end);
        // With a range of 10 to 50 and a section end at 30 the units are 10 to 30 and 30 to 50. A
        // unit is cut at the range's end and is at least one character long, which keeps the loop
        // moving.
        const pf::Range unit = pf::makeRange(start, unitEnd - start);
        // A rejection clears every attribute of the kind first, then the mark, and writes the
        // originals last, so a value the change added does not survive. Accepting takes the middle
        // step alone.
        if (!accept)
            for (const QString& attribute : kindKeys)
                apply(attribute, null, unit);
        apply(key, null, unit);
        if (!accept && record->originalAttributes())
            for (const auto& [name, value] : *record->originalAttributes())
                if (auto* attribute = pf::as<pf::String>(name.get()))
                    apply(attribute->value(), value, unit);
        start = unitEnd;
    }
    string->endModification();
}

} // namespace

int64_t flatAcceptOrRejectAtRangeAcceptInsertion(VXString* string, pf::Range range, bool accept, bool insertion)
{
    range = revisionRangeInText(string, range);
    if (range.length == 0)
        return 0;
    const QString& key = insertion ? kCharacterInsertionKey : kCharacterDeletionKey;
    auto* record = revisionRecordAt<VXCharacterInsertionDeletion>(string, key, range);
    // The text goes when the two flags differ: accepting a deletion (true, false) or rejecting an
    // insertion (false, true). When they are equal the text stays and only the mark goes.
    const bool textGoes = accept != insertion;
    const bool hidden = record && record->isHidden();
    // A packed run that ended a paragraph holds the ranging attributes the
    // next paragraph gave up; that character is worked on with it.
    pf::Range span = range;
    if (hidden && record->nextRangingAttributes() && range.location + range.length < string->length())
        span.length += 1;
    if (textGoes) {
        if (hidden) {
            // The run is unpacked first and then removed like a shown one:
            // removing the placeholder alone would leave the paragraph after
            // it with the ranging attributes it gave up while packed.
            const uint16_t mask = revisionBreakMask(string);
            int64_t unpacked = 0;
            // This outer bracket joins the unpacking and the removal into one modification, though
            // the first opens a bracket of its own.
            string->startModification();
            const int64_t grown = replaceRevisionSpan(string, span, [&](pf::MutableAttributedString* copy) {
                handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(copy, 0, key, mask, &unpacked);
            });
            // A placeholder at 40 that unpacks by 11 gives the run 40 + 12; the extra character
            // the span may have taken along stays outside it. The answer is then 11 - 12 = -1, the
            // loss of the placeholder.
            const pf::Range run = revisionRangeInText(string, pf::makeRange(range.location, uint64_t(int64_t(range.length) + unpacked)));
            removeRevisionText(string, run);
            string->endModification();
            return grown - int64_t(run.length);
        }
        string->startModification();
        removeRevisionText(string, range);
        string->endModification();
        return -int64_t(range.length);
    }
    // Hidden text that stays has to be shown again, so settling it lengthens the text: a
    // placeholder that unpacks by 11 answers 11.
    if (hidden) {
        const uint16_t mask = revisionBreakMask(string);
        return replaceRevisionSpan(string, span, [&](pf::MutableAttributedString* copy) {
            unpackAndUnmarkInsertionDeletionAtOffset(copy, 0, key, mask);
        });
    }
    string->_applyAttributeShallowValueRange(key, nullptr, range);
    return 0;
}

void flatAcceptOrRejectCharacterAttributesChangeAtRangeAccept(VXString* string, pf::Range range, bool accept)
{
    // The style set is read only when a paragraph change is rejected, so none is needed here.
    flatAcceptOrRejectShallowChange(string, range, accept, kCharacterAttributesChangeKey, nullptr);
}

void flatAcceptOrRejectParagraphAttributesChangeAtRangeAcceptStyleSet(VXString* string, pf::Range range, bool accept,
                                                                       const VXStyleSet* styleSet)
{
    flatAcceptOrRejectShallowChange(string, range, accept, kParagraphAttributesChangeKey, styleSet);
}

void flatAcceptOrRejectListAttributesChangeAtRangeAcceptStyleSet(VXString* string, pf::Range range, bool accept,
                                                                  const VXStyleSet* styleSet)
{
    flatAcceptOrRejectShallowChange(string, range, accept, kListAttributesChangeKey, styleSet);
}

void flatAcceptOrRejectSectionAttributesChangeAtRangeAcceptStyleSet(VXString* string, pf::Range range, bool accept,
                                                                     const VXStyleSet*)
{
    flatAcceptOrRejectRangingChange(string, range, accept, kSectionAttributesChangeKey, allSectionAttributeKeys(), false);
}

void flatAcceptOrRejectPageAttributesChangeAtRangeAcceptStyleSet(VXString* string, pf::Range range, bool accept,
                                                                  const VXStyleSet*)
{
    // The last argument switches both the search for unit ends and the primitive that writes the
    // values, so it has to agree with the key and the key list.
    flatAcceptOrRejectRangingChange(string, range, accept, kPageAttributesChangeKey, allPageAttributeKeys(), true);
}

void acceptOrRejectRevisionAtDocumentTextRangeRevisionTypeAcceptAutotitleConfigurationLengthChangeClientStyleSet(
    VXString* string, VXDocumentTextRange* range, int32_t revisionType, bool accept,
    const VXAutotitleConfiguration*, VXElementLengthChangeNotificationClient* client, const VXStyleSet* styleSet)
{
    if (!string || !range)
        return;
    VXTextLocationAccessCache cache;
    VXTextLocationAccessCacheInit(&cache);
    // The bracket is opened on the receiver even when the edit lands in a nested text.
    string->startModification();
    pf::Ref<VXString> holder = string->editableVXStringEnclosingTextLocationAccessCache(range->range().location, &cache);
    // Without an enclosing nested text the receiver itself is edited; the holder keeps a nested
    // one alive until the end.
    VXString* target = holder ? holder.get() : string;
    // The flat operations count from the start of the target, so only the offset and length inside
    // it are passed on.
    const pf::Range fine = VXTextLocationRangeGetRange(range->range());
    auto tell = [&](int64_t delta) {
        // A change of zero is told as well, as when shown text merely loses its mark.
        if (client)
            client->elementLengthChangedAtTextLocationRangeDelta(range, delta);
    };
    switch (revisionType) {
    case 0:
    case 1:
        tell(flatAcceptOrRejectAtRangeAcceptInsertion(target, fine, accept, revisionType == 0));
        break;
    case 2: {
        // The split is where the deletion ends and the insertion begins. For a deletion at 10 to
        // 16 and an insertion at 16 to 20, accepting removes 6 characters and unmarks the
        // insertion at its new place, 10 to 14, for a total of -6. Rejecting unmarks the deletion
        // and removes 16 to 20, for -4.
        const uint64_t split = getInsertOffsetForReplaceInRange(target->attributedString(), fine);
        const uint64_t end = fine.location + fine.length;
        const int64_t deleted =
            flatAcceptOrRejectAtRangeAcceptInsertion(target, pf::makeRange(fine.location, split - fine.location), accept, false);
        // The insertion lies behind the deletion, so both its ends move by what the deletion
        // changed; the old offsets would hit other text.
        const uint64_t insertStart = uint64_t(int64_t(split) + deleted);
        const uint64_t insertEnd = uint64_t(int64_t(end) + deleted);
        const int64_t inserted = flatAcceptOrRejectAtRangeAcceptInsertion(
            target, pf::makeRange(insertStart, insertEnd - insertStart), accept, true);
        tell(deleted + inserted);
        break;
    }
    // From here on only attributes change, and the client is told nothing.
    case 3:
        flatAcceptOrRejectCharacterAttributesChangeAtRangeAccept(target, fine, accept);
        break;
    case 4:
        flatAcceptOrRejectParagraphAttributesChangeAtRangeAcceptStyleSet(target, fine, accept, styleSet);
        break;
    case 5:
        flatAcceptOrRejectListAttributesChangeAtRangeAcceptStyleSet(target, fine, accept, styleSet);
        break;
    case 6:
        flatAcceptOrRejectSectionAttributesChangeAtRangeAcceptStyleSet(target, fine, accept, styleSet);
        break;
    case 7:
        flatAcceptOrRejectPageAttributesChangeAtRangeAcceptStyleSet(target, fine, accept, styleSet);
        break;
    // An unknown type still reaches the end of the function, so the bracket opened above is
    // closed.
    default:
        break;
    }
    string->endModification();
}
