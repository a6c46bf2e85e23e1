/*
 * Turns the tracked changes and comments held as attributes in a text into a list of annotation
 * locations. A walker splits the wanted range into pieces, going down into nested texts, and hands
 * each piece with its location to a callback. The callback scans the piece run by run, and for
 * each change the scan calls a builder that works out its range, type and description. All pieces
 * add to one array, in the order the walk meets them. In probe mode the walk ends as soon as
 * something has been found.
 */
#include "structure-operations/revisions/VXAnnotationCollection.h"

#include "structures/objects/VXAnnotation.h"
#include "foundation/strings/VXAttributedStringAdditions.h"
#include "structure-operations/revisions/VXChangeDescriptions.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "attributes/interface/VXLocalization.h"
#include "text/ranges/VXQuantizing.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"

#include "pf/Set.h"

#include <algorithm>

namespace {

// Anything that is not a VXChangeAuthor, null included, counts as not shown. The scan puts this
// test to changes only; comments are listed whoever wrote them.
bool annotationMarkupShown(const pf::Object* author)
{
    auto* changeAuthor = pf::as<VXChangeAuthor>(author);
    return changeAuthor && changeAuthor->markupVisible();
}

// Asking for a value that starts at the offset lets a change that spans several attribute runs be
// met once, at its first character.
VXCharacterInsertionDeletion* insertionDeletionStartingAt(const pf::AttributedString* s, const QString& key,
                                                          uint64_t offset)
{
    return pf::as<VXCharacterInsertionDeletion>(attributeStartingAtOffset(s, key, offset));
}

// The stretch of the key's value from the offset to at most the text's end.
pf::Range annotationStretchOfKey(const pf::AttributedString* s, const QString& key, uint64_t offset)
{
    // The longest range is needed because a change goes on across runs that differ in other
    // attributes, such as bold. The offset must not be past the end of the text, or the unsigned
    // subtraction wraps around.
    pf::Range stretch;
    s->attributeAtIndexLongestEffectiveRangeInRange(key, offset, &stretch, pf::makeRange(offset, s->length() - offset));
    return stretch;
}

// The text of a change: the packed contents when hidden, else the range.
QString annotationChangeText(const pf::AttributedString* s, const VXCharacterInsertionDeletion* record, pf::Range range)
{
    // A hidden record without packed contents falls through to the text of the range.
    if (record->isHidden() && record->contents())
        return substringOfChangeDescriptionWithRange(record->contents(),
                                                     pf::makeRange(0, record->contents()->length()));
    return substringOfChangeDescriptionWithRange(s, range);
}

// With a location only the fine range is exchanged, so a place in a nested text still says which
// text it is in. Without one the range counts as a plain range.
pf::Ref<VXDocumentTextRange> annotationPlace(const VXDocumentTextRange* location, pf::Range fine)
{
    return location ? location->documentTextRangeBySettingFineRange(fine)
                    : VXDocumentTextRange::plainRange(fine);
}

// The order here is the order in which several attribute changes at one offset are listed.
const QStringList& annotationAttributeChangeKeys()
{
    static const QStringList keys = {kCharacterAttributesChangeKey, kParagraphAttributesChangeKey,
                                     kListAttributesChangeKey, kSectionAttributesChangeKey, kPageAttributesChangeKey};
    return keys;
}

} // namespace

pf::Ref<VXAnnotationLocation> annotationLocationForInsertItemAtOffsetDocumentLocation(const pf::AttributedString* s,
                                                                                      uint64_t offset,
                                                                                      const VXDocumentTextRange* location)
{
    if (!s || offset >= s->length())
        return nullptr;
    auto* record = insertionDeletionStartingAt(s, kCharacterInsertionKey, offset);
    if (!record)
        return nullptr;
    // An insertion right after a deletion by the same author, both marked as replace, is the
    // second half of a replacement. The deletion builder reports the pair as one entry, so nothing
    // is returned here. With characters 5 to 7 deleted and 8 to 10 inserted, offset 8 finds the
    // deletion at 7.
    if (offset > 0 && record->isReplace()) {
        auto* before = pf::as<VXCharacterInsertionDeletion>(s->attributeAtIndex(kCharacterDeletionKey, offset - 1, nullptr));
        if (before && before->isReplace() && pf::isEqual(before->author(), record->author()))
            return nullptr;
    }
    const pf::Range range = annotationStretchOfKey(s, kCharacterInsertionKey, offset);
    const QString text = annotationChangeText(s, record, range);
    // The revision types are 0 for an insertion, 1 for a deletion, 2 for a replacement and 3 to 7
    // for attribute changes. A hidden change gets a length of 0 at its place, as its text is not
    // shown there.
    return VXAnnotationLocation::revisionAnnotaionLocationWithTypeDocumentTextRangeChangeAuthorTimeStampRevisionDescriptionIsHidden(
        0, annotationPlace(location, pf::makeRange(range.location, record->isHidden() ? 0 : range.length)),
        record->author(), record->timeStamp(), VXLocalizedStringWithFormat("Insert: %@", text), record->isHidden());
}

pf::Ref<VXAnnotationLocation> annotationLocationForDeletItemAtOffsetDocumentLocation(const pf::AttributedString* s,
                                                                                     uint64_t offset,
                                                                                     const VXDocumentTextRange* location)
{
    if (!s || offset >= s->length())
        return nullptr;
    auto* record = insertionDeletionStartingAt(s, kCharacterDeletionKey, offset);
    if (!record)
        return nullptr;
    const pf::Range deleted = annotationStretchOfKey(s, kCharacterDeletionKey, offset);
    const uint64_t deletedEnd = deleted.location + deleted.length;
    VXCharacterInsertionDeletion* insertion = nullptr;
    pf::Range inserted;
    // A replacement needs an insertion directly behind the deletion, so a deletion that reaches
    // the end of the text stands alone.
    if (record->isReplace() && deletedEnd < s->length()) {
        insertion = pf::as<VXCharacterInsertionDeletion>(s->attributeAtIndex(kCharacterInsertionKey, deletedEnd, nullptr));
        // This has to agree with the test in the insertion builder. If the two differed, half of a
        // replacement could be listed twice or not at all.
        if (insertion && (!insertion->isReplace() || !pf::isEqual(insertion->author(), record->author())))
            insertion = nullptr;
        if (insertion)
            inserted = annotationStretchOfKey(s, kCharacterInsertionKey, deletedEnd);
    }
    const QString deletedText = annotationChangeText(s, record, deleted);
    if (insertion) {
        // The range covers both halves: a deletion at 5 with length 3 and an insertion at 8 with
        // length 3 give a start of 5 and a length of 8 + 3 - 5 = 6.
        const pf::Range whole = pf::makeRange(deleted.location, inserted.location + inserted.length - deleted.location);
        // The entry is hidden only when both halves are, since one visible half still shows the
        // replacement in the text.
        return VXAnnotationLocation::revisionAnnotaionLocationWithTypeDocumentTextRangeChangeAuthorTimeStampRevisionDescriptionIsHidden(
            2, annotationPlace(location, whole), record->author(), record->timeStamp(),
            VXLocalizedStringWithFormat("Replace: %@ | %@", deletedText, annotationChangeText(s, insertion, inserted)),
            record->isHidden() && insertion->isHidden());
    }
    return VXAnnotationLocation::revisionAnnotaionLocationWithTypeDocumentTextRangeChangeAuthorTimeStampRevisionDescriptionIsHidden(
        1, annotationPlace(location, pf::makeRange(deleted.location, record->isHidden() ? 0 : deleted.length)),
        record->author(), record->timeStamp(), VXLocalizedStringWithFormat("Delete: %@", deletedText),
        record->isHidden());
}

pf::Ref<VXAnnotationLocation> annotationLocationForAttributesChangeOfKeyAtOffsetDocumentLocation(
    const pf::AttributedString* s, const QString& changeKey, uint64_t offset, const VXDocumentTextRange* location)
{
    if (!s || offset >= s->length())
        return nullptr;
    // The record is read at the offset without asking whether it starts there. The scan makes that
    // test before it calls; another caller with an offset inside a change gets only the part from
    // there on.
    auto* record = pf::as<VXAttributesChange>(s->attributeAtIndex(changeKey, offset, nullptr));
    if (!record)
        return nullptr;
    const pf::Range range = annotationStretchOfKey(s, changeKey, offset);
    const int32_t type = VXRevisionTypeValueForChangeAttributeKey(changeKey);
    QString description;
    // The type decides which description is made. A key with any other type still gives a
    // location, with an empty description.
    switch (type) {
    case 3:
        description = VXLocalizedStringWithFormat("Character: %@", descriptionForCharacterAttributesChangeAtOffset(s, record, offset));
        break;
    case 4:
        description = VXLocalizedStringWithFormat("Paragraph: %@", descriptionForParagraphAttributesChangeAtOffset(s, record, offset));
        break;
    case 5:
        description = VXLocalizedStringWithFormat("List: %@", descriptionForListAttributesChangeAtOffset(s, record, offset));
        break;
    case 6:
        description = VXLocalizedStringWithFormat("Section: %@", descriptionForSectionAttributesChangeAtOffset(s, record, offset));
        break;
    case 7:
        description = VXLocalizedStringWithFormat("Page: %@", descriptionForPageAttributesChangeAtOffset(s, record, offset));
        break;
    default:
        break;
    }
    return VXAnnotationLocation::revisionAnnotaionLocationWithTypeDocumentTextRangeChangeAuthorTimeStampRevisionDescriptionIsHidden(
        type, annotationPlace(location, range), record->author(), record->timeStamp(), description, false);
}

void flatCollectAnnotationsInRangeDocumentLocationProbeArray(const pf::AttributedString* s, pf::Range range,
                                                             const VXDocumentTextRange* location, bool probe,
                                                             VXAnnotationLocationArray* array)
{
    if (!s || !array || range.location >= s->length())
        return;
    // The end is cut to the text's length, so a range that is too long is accepted.
    const uint64_t end = std::min(range.location + range.length, s->length());
    auto append = [array](pf::Ref<VXAnnotationLocation> found) {
        if (found)
            array->push_back(std::move(found));
    };
    // Comments on the character before the range count as already seen. A comment that began
    // earlier is therefore not listed again for this piece.
    pf::Set* commentsBefore =
        range.location > 0 ? pf::as<pf::Set>(s->attributeAtIndex(kAnnotationsKey, range.location - 1, nullptr)) : nullptr;
    uint64_t offset = range.location;
    while (offset < end) {
        pf::Range run;
        const pf::Dictionary* attributes = s->attributesAtIndex(offset, &run);
        // The size before the run shows later whether this run added anything, since the array may
        // already hold entries from earlier pieces.
        const size_t before = array->size();
        // The insertion is asked for before the deletion, so at an offset where both start it is
        // listed first.
        if (auto* inserted = insertionDeletionStartingAt(s, kCharacterInsertionKey, offset);
            inserted && annotationMarkupShown(inserted->author()))
            append(annotationLocationForInsertItemAtOffsetDocumentLocation(s, offset, location));
        if (auto* deleted = insertionDeletionStartingAt(s, kCharacterDeletionKey, offset);
            deleted && annotationMarkupShown(deleted->author()))
            append(annotationLocationForDeletItemAtOffsetDocumentLocation(s, offset, location));
        for (const QString& key : annotationAttributeChangeKeys()) {
            auto* change = pf::as<VXAttributesChange>(attributeStartingAtOffset(s, key, offset));
            if (change && annotationMarkupShown(change->author()))
                append(annotationLocationForAttributesChangeOfKeyAtOffsetDocumentLocation(s, key, offset, location));
        }
        auto* comments = pf::as<pf::Set>(attributes->objectForKey(kAnnotationsKey));
        // An unchanged set means the same comments go on, and the run is skipped. When the set
        // grows from one comment to two, only the second is new and gets listed.
        if (comments && !VXObjectsOrNilsEqual(comments, commentsBefore)) {
            for (const auto& member : *comments) {
                auto* comment = pf::as<VXAnnotation>(member.get());
                if (!comment || (commentsBefore && commentsBefore->containsObject(comment)))
                    continue;
                // The range is looked up by the comment's ID, because the run may end before the
                // comment does.
                const pf::Range covered = rangeOfAnnotationWithIDAtOffset(s, comment->annotationID(), offset);
                append(VXAnnotationLocation::annotationAnnotationLocationWithDocumentTextRangeChangeAuthorTimeStampAnnotationTextAnnotationUniqueID(
                    annotationPlace(location, covered), comment->author(), comment->timeStamp(), comment->content(),
                    comment->annotationID()));
            }
        }
        // Updated on every run, also to null when a run has no comments. A comment that returns
        // after such a gap is listed again.
        commentsBefore = comments;
        // Moves on by at least one character, so that the loop ends even if a run were reported as
        // empty.
        offset = std::max(run.location + run.length, offset + 1);
        // The test comes after the whole run, so a probe can return more than one entry.
        if (probe && array->size() > before)
            break;
    }
}

// The block returns true to stop the walk. It gets the text that holds the piece, which may be a
// nested one, with the piece's range in that text and the location where it starts.
void walkAnnotationPiecesInRangeAutotitleConfiguration(
    const pf::AttributedString* s, pf::Range range, const VXAutotitleConfiguration* configuration,
    const std::function<bool(const pf::AttributedString* text, pf::Range piece, VXTextLocation start)>& block)
{
    if (!s || range.location > s->length())
        return;
    // The quantized range sets the bounds of the walk from here on, not the range the caller
    // passed.
    const pf::Range wanted = quantizeRange(s, range);
    const uint64_t wantedEnd = wanted.location + wanted.length;
    VXTextLocation location = VXTextLocationMakePlain(wanted.location);
    while (true) {
        pf::Range segment;
        // The call below moves the location, so the one asked for is kept to tell at the end
        // whether the walk got any further.
        const VXTextLocation asked = location;
        auto text = nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
            s, &location, &segment, VXSegmentWalkOptions{.digInCitations = true, .digInHyperlinks = true,
                .digInAutotitles = true, .digInTextBoxes = true, .autotitleConfiguration = configuration});
        if (!text || !VXTextLocationInRootRange(wanted, location))
            return;
        // Only pieces of the outer text are cut to the wanted end: a segment at 10 with length 20
        // and an end of 25 becomes length 15. Nested texts are not cut, as their offsets count
        // from their own start.
        if (VXTextLocationIsPlainLocation(location)) {
            if (segment.location >= wantedEnd)
                return;
            segment.length = std::min(segment.location + segment.length, wantedEnd) - segment.location;
        } else {
            // An object met for the first time is seen through its own
            // placeholder in the text around it, so that an inline or a row
            // group inserted or deleted as a whole counts once.
            if (VXTextLocationIsInlineLocation(location) && VXTextLocationGetFineOffset(location) == 0) {
                const VXTextLocation outside = VXTextLocationStepOutOfInline(location);
                auto outer = attributedStringAtTextLocation(s, outside);
                if (outer && block(outer.get(), pf::makeRange(VXTextLocationGetFineOffset(outside), 1), outside))
                    return;
            }
            // The first character of the first cell stands for the whole row group. The other
            // cells, and later pieces of the first, do not pass this test.
            if (VXTextLocationInTableCell(location) && VXTextLocationGetCellIndex(location) == 0 &&
                VXTextLocationGetFineOffset(location) == 0) {
                const uint64_t rowGroup = VXTextLocationRootOffset(location);
                if (block(s, pf::makeRange(rowGroup, 1), VXTextLocationMakePlain(rowGroup)))
                    return;
            }
        }
        if (block(text.get(), segment, location))
            return;
        // Steps over the piece just handled, using its length after any cutting, so the next call
        // starts right behind it.
        location = VXTextLocationStepCharacters(int64_t(segment.length), location);
        // A walk that cannot move on ends here rather than turning forever.
        if (segment.length == 0 && VXTextLocationsEqual(location, asked))
            return;
    }
}

VXAnnotationLocationArray collectAnnotationLocationsInRangeDocumentPartAutotitleConfigurationProbe(
    const pf::AttributedString* s, pf::Range range, const VXDocumentPart* part,
    const VXAutotitleConfiguration* configuration, bool probe)
{
    VXAnnotationLocationArray array;
    // The cast is needed only because the reference type takes a non-const part; the part is
    // passed on and not changed here.
    const pf::Ref<VXDocumentPart> documentPart(const_cast<VXDocumentPart*>(part));
    walkAnnotationPiecesInRangeAutotitleConfiguration(
        s, range, configuration, [&](const pf::AttributedString* text, pf::Range piece, VXTextLocation start) {
            // The place is made anew for each piece and carries its nesting. The builders then put
            // only their own fine range into it.
            auto place = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(documentPart, start);
            flatCollectAnnotationsInRangeDocumentLocationProbeArray(text, piece, place.get(), probe, &array);
            // Ends the walk in probe mode once anything is found; a full collection always goes
            // on.
            return probe && !array.empty();
        });
    return array;
}

VXAnnotationLocationArray collectAnnotationLocationsInRangeDocumentPartAutotitleConfiguration(
    const pf::AttributedString* s, pf::Range range, const VXDocumentPart* part,
    const VXAutotitleConfiguration* configuration)
{
    return collectAnnotationLocationsInRangeDocumentPartAutotitleConfigurationProbe(s, range, part, configuration, false);
}

bool probeForAnnotationsInRangeAutotitleConfiguration(const pf::AttributedString* s, pf::Range range,
                                                      const VXAutotitleConfiguration* configuration)
{
    // The part appears only in the places of the entries and has no bearing on whether there are
    // any, so the main column serves for every text. Changes by authors whose markup is not shown
    // do not count as found.
    return !collectAnnotationLocationsInRangeDocumentPartAutotitleConfigurationProbe(
                s, range, VXDocumentPart::mainColumnPart().get(), configuration, true)
                .empty();
}
