/*
 * Writes an attribute-change record over a range and answers whether the caller may go on to
 * change the attributes there. The paragraph and list forms only choose a key and a record kind
 * for the ranging form, while the character form has its own, simpler test for deleted text. Both
 * build the record through one helper, from the attributes passed in and not from the string, so
 * these must be the ones from before the change.
 */
#include "structures/changes/VXTrackChangesRecording.h"

#include "structures/changes/VXAttributesChangeClasses.h"
#include "attributes/keys/VXTextAttributeKeys.h"

namespace {

// The record under the key, copied with the new author and time, or a new
// record of the kind taking its originals from the attributes.
pf::Ref<VXAttributesChange> recordedAttributesChange(const pf::Dictionary* attributes, const QString& key,
                                                     const VXAttributesChange::Kind& kind, VXChangeAuthor* author,
                                                     double timeStamp)
{
    if (auto* existing = pf::as<VXAttributesChange>(attributes ? attributes->objectForKey(key) : nullptr))
        return existing->copyBySettingAuthorTimeStamp(author, timeStamp);
    return VXAttributesChange::initWithKindAuthorTimeStampOriginalFullAttributes(kind, author, timeStamp, attributes);
}

} // namespace

bool doCharacterTrackChangesInRangeAttributesChangeAuthorTimeStamp(pf::MutableAttributedString* s, pf::Range range,
                                                                   const pf::Dictionary* attributes,
                                                                   VXChangeAuthor* author, double timeStamp)
{
    // Tested before the deletion mark, so that without an author even deleted text answers true.
    if (!author)
        return true;
    // One look is enough because the attributes stand for the whole run: it is deleted throughout
    // or not at all.
    if (attributes && attributes->objectForKey(kCharacterDeletionKey))
        return false;
    auto record = recordedAttributesChange(attributes, kCharacterAttributesChangeKey,
                                           VXCharacterAttributesChange::changeKind(), author, timeStamp);
    s->addAttributeValueRange(kCharacterAttributesChangeKey, record, range);
    return true;
}

bool doRangingTrackChangesInRangeTrackChangesKeyTrackChangesClassAttributesChangeAuthorTimeStamp(
    pf::MutableAttributedString* s, pf::Range range, const QString& trackChangesKey,
    const VXAttributesChange::Kind& trackChangesClass, const pf::Dictionary* attributes, VXChangeAuthor* author,
    double timeStamp)
{
    if (!author)
        return true;
    if (attributes && attributes->objectForKey(kCharacterDeletionKey)) {
        // A range may start in deleted text and go on in text that stays, so the deletion's
        // stretch is measured within it. With a range of 20 characters and the first 5 deleted, 5
        // differs from 20 and the change is recorded. An empty range skips the lookup, and with
        // the mark in the attributes its 0 equals 0 and the answer is false.
        pf::Range deleted = pf::makeRange(range.location, 0);
        if (range.length > 0)
            s->attributeAtIndexLongestEffectiveRangeInRange(kCharacterDeletionKey, range.location, &deleted, range);
        if (deleted.length == range.length)
            return false;
    }
    // Originals are taken from the attributes at the range's start, and the one record then covers
    // the whole range.
    auto record = recordedAttributesChange(attributes, trackChangesKey, trackChangesClass, author, timeStamp);
    s->addAttributeValueRange(trackChangesKey, record, range);
    return true;
}

bool doParagraphTrackChangesInRangeAttributesChangeAuthorTimeStamp(pf::MutableAttributedString* s, pf::Range range,
                                                                   const pf::Dictionary* attributes,
                                                                   VXChangeAuthor* author, double timeStamp)
{
    return doRangingTrackChangesInRangeTrackChangesKeyTrackChangesClassAttributesChangeAuthorTimeStamp(
        s, range, kParagraphAttributesChangeKey, VXParagraphAttributesChange::changeKind(), attributes, author,
        timeStamp);
}

bool doListTrackChangesInRangeAttributesChangeAuthorTimeStamp(pf::MutableAttributedString* s, pf::Range range,
                                                              const pf::Dictionary* attributes, VXChangeAuthor* author,
                                                              double timeStamp)
{
    return doRangingTrackChangesInRangeTrackChangesKeyTrackChangesClassAttributesChangeAuthorTimeStamp(
        s, range, kListAttributesChangeKey, VXListAttributesChange::changeKind(), attributes, author, timeStamp);
}
