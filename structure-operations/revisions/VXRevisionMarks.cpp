/*
 * Finds the stretches of text that get revision bars or comment underlays, and steps through
 * comments in reading order. Revision marks are first gathered piece by piece, nested texts
 * included, then mapped to the root text and merged. Comments are read from a set stored as a text
 * attribute, so a comment begins where it is in the set and was not one character earlier. The
 * search for the next comment keeps no state between calls: the caller hands back the range and ID
 * it got last.
 */
#include "structure-operations/revisions/VXRevisionMarks.h"

#include "structure-operations/revisions/VXAnnotationCollection.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "foundation/strings/VXAttributedStringAdditions.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/logging/VXLog.h"
#include "structures/notes/VXNote.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/ranges/VXQuantizing.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"

#include "pf/Set.h"

#include <algorithm>
#include <map>

namespace {

// Changes that give a weak mark when the text has no insertion or deletion. The order has no
// effect, as the keys are only tested for presence.
const QStringList& revisionMarkChangeKeys()
{
    static const QStringList keys = {kCharacterAttributesChangeKey, kParagraphAttributesChangeKey,
                                     kListAttributesChangeKey, kSectionAttributesChangeKey, kPageAttributesChangeKey};
    return keys;
}

// Order matters: {3, 4} touches {7, 2}, but not the other way round. Overlapping ranges do not
// count as touching.
bool revisionMarkRangesTouch(pf::Range first, pf::Range second)
{
    return first.location + first.length == second.location;
}

pf::Range revisionMarkRange(const VXRevisionMarkRange* mark)
{
    return VXTextLocationRangeGetRange(mark->textLocationRange());
}

} // namespace

// Appends marks for one text without entering nested objects. The range is cut to the text, and
// offsets are reported as fine offsets within the base location.
void flatCollectRevisionMarkRangesInRangeBaseLocationArray(const pf::AttributedString* s, pf::Range range,
                                                           VXTextLocation base, VXRevisionMarkRangeArray* array)
{
    if (!s || !array || range.location >= s->length())
        return;
    const uint64_t end = std::min(range.location + range.length, s->length());
    uint64_t offset = range.location;
    while (offset < end) {
        pf::Range run;
        const pf::Dictionary* attributes = s->attributesAtIndex(offset, &run);
        // The attribute run may begin before the offset and reach past the range. The end is kept
        // at least one character ahead, so the loop moves on, and within the range.
        const uint64_t runEnd = std::min(std::max(run.location + run.length, offset + 1), end);
        pf::Range covered = pf::makeRange(offset, runEnd - offset);
        bool strong = false;
        const QString* changeKey = attributes->objectForKey(kCharacterDeletionKey)    ? &kCharacterDeletionKey
                                   : attributes->objectForKey(kCharacterInsertionKey) ? &kCharacterInsertionKey
                                                                                      : nullptr;
        if (changeKey) {
            strong = true;
            // Widens the mark to the whole run of this record, across changes in other attributes.
            // An insertion over 4 to 12 with a font change at 8 gives one mark {4, 8}, and the
            // walk goes on at 12.
            s->attributeAtIndexLongestEffectiveRangeInRange(*changeKey, offset, &covered,
                                                            pf::makeRange(offset, end - offset));
        } else if (std::none_of(revisionMarkChangeKeys().begin(), revisionMarkChangeKeys().end(),
                                [&](const QString& key) { return attributes->objectForKey(key) != nullptr; })) {
            offset = runEnd;
            continue;
        }
        array->push_back(VXRevisionMarkRange::revisionMarkRangeWithTextLocationRangeStrong(
            VXTextLocationRangeMake(VXTextLocationMakeByChangingFineOffset(covered.location, base), covered.length),
            strong));
        offset = std::max(covered.location + covered.length, offset + 1);
    }
}

// Gathers marks from all pieces the walk hands over, then reduces them to plain ranges in the root
// text. Each mark is compared with the last merged one only, so merging depends on the pieces
// arriving in text order.
VXRevisionMarkRangeArray collectRevisionMarkRangesInRangeAutotitleConfiguration(
    const pf::AttributedString* s, pf::Range range, const VXAutotitleConfiguration* configuration)
{
    VXRevisionMarkRangeArray found;
    walkAnnotationPiecesInRangeAutotitleConfiguration(
        s, range, configuration, [&](const pf::AttributedString* text, pf::Range piece, VXTextLocation start) {
            flatCollectRevisionMarkRangesInRangeBaseLocationArray(text, piece, start, &found);
            return false;
        });

    // Marks inside tables and inline objects mark their whole object in the
    // root text; equal marks keep the strong one, touching marks of one
    // strength become one.
    VXRevisionMarkRangeArray merged;
    for (pf::Ref<VXRevisionMarkRange> mark : found) {
        // A nested mark is replaced by the range of the object that holds it in the root text. Two
        // changes in one table thus become equal ranges and fall together below.
        if (!VXTextLocationIsPlainLocation(mark->textLocationRange().location)) {
            const pf::Range whole =
                getQuantizedRangeForOffsetForward(s, VXTextLocationRootOffset(mark->textLocationRange().location), true);
            mark = VXRevisionMarkRange::revisionMarkRangeWithTextLocationRangeStrong(
                VXTextLocationRangeMakeFromNSRange(whole), mark->strong());
        }
        if (merged.empty()) {
            merged.push_back(mark);
            continue;
        }
        const pf::Range previous = revisionMarkRange(merged.back().get());
        const pf::Range current = revisionMarkRange(mark.get());
        // The strong mark wins whichever comes first: a weak one followed by a strong one is
        // replaced, and a weak one after a strong one is dropped.
        if (previous.location == current.location && previous.length == current.length) {
            if (mark->strong())
                merged.back() = mark;
        } else if (mark->strong() == merged.back()->strong() && revisionMarkRangesTouch(previous, current)) {
            // Joins {3, 4} and {7, 2} into {3, 6}, as 7 + 2 - 3 is 6. Neighbours of different
            // strength stay apart.
            merged.back() = VXRevisionMarkRange::revisionMarkRangeWithTextLocationRangeStrong(
                VXTextLocationRangeMakeFromNSRange(
                    pf::makeRange(previous.location, current.location + current.length - previous.location)),
                mark->strong());
        } else {
            merged.push_back(mark);
        }
    }
    return merged;
}

// Sweeps once over the range and keeps the comments that are currently open. Results come in the
// order in which comments end: with one over 0 to 10 and another over 3 to 5, the second is listed
// first. A comment that stops and appears again gets a separate range for each stretch.
VXAnnotationMarkupRangeArray collectAnnotationLevelInRange(const pf::AttributedString* s, pf::Range range)
{
    VXAnnotationMarkupRangeArray closed;
    if (!s || range.location >= s->length())
        return closed;
    const uint64_t end = std::min(range.location + range.length, s->length());
    std::map<QString, pf::Ref<VXAnnotationMarkupRange>> open;
    // Sets the length now that the end is known, and returns the iterator after the erased entry
    // so that callers can close while looping.
    auto close = [&](std::map<QString, pf::Ref<VXAnnotationMarkupRange>>::iterator it, uint64_t at) {
        pf::Range r = it->second->range();
        r.length = at - r.location;
        it->second->setRange(r);
        closed.push_back(it->second);
        return open.erase(it);
    };
    uint64_t offset = range.location;
    while (offset < end) {
        pf::Range run;
        auto* comments = pf::as<pf::Set>(s->attributeAtIndex(kAnnotationsKey, offset, &run));
        size_t opened = 0;
        if (comments) {
            for (const auto& member : *comments) {
                auto* comment = pf::as<VXAnnotation>(member.get());
                // A comment that runs on from an earlier run is already open and must keep its
                // first start.
                if (!comment || open.count(comment->annotationIDString()))
                    continue;
                auto markup = pf::make<VXAnnotationMarkupRange>();
                // A comment that began before the range gets the start of the range as its start.
                markup->setRange(pf::makeRange(offset, 0));
                markup->setAuthorColorValue(comment->author() && comment->author()->color()
                                                ? int32_t(comment->author()->color()->value())
                                                : 0);
                open.emplace(comment->annotationIDString(), markup);
                ++opened;
            }
        }
        // If every open comment was opened in this very run, none can have ended, and the check is
        // skipped.
        if (open.size() > opened) {
            for (auto it = open.begin(); it != open.end();) {
                if (!comments || !annotationWithIDString(comments, it->first))
                    it = close(it, offset);
                else
                    ++it;
            }
        }
        offset = std::min(std::max(run.location + run.length, offset + 1), end);
    }
    // Comments still open are cut off at the end of the range, even if they go on in the text.
    for (auto it = open.begin(); it != open.end();)
        it = close(it, end);
    return closed;
}

// Comments that cover the offset but not the character before it; at offset 0 that is every
// comment there.
std::vector<pf::Ref<VXAnnotation>> annotationsStartingAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    std::vector<pf::Ref<VXAnnotation>> starting;
    if (!s || offset >= s->length())
        return starting;
    auto* comments = pf::as<pf::Set>(s->attributeAtIndex(kAnnotationsKey, offset, nullptr));
    if (!comments)
        return starting;
    auto* before = offset > 0 ? pf::as<pf::Set>(s->attributeAtIndex(kAnnotationsKey, offset - 1, nullptr)) : nullptr;
    for (const auto& member : *comments) {
        auto* comment = pf::as<VXAnnotation>(member.get());
        if (comment && !(before && before->containsObject(comment)))
            starting.emplace_back(comment);
    }
    // The set promises no useful order, so sorting fixes which of several comments beginning at
    // one place findNextAnnotationAnnotationID tries first.
    std::sort(starting.begin(), starting.end(), [](const pf::Ref<VXAnnotation>& a, const pf::Ref<VXAnnotation>& b) {
        return a->compareToAnnotation(b.get()) < 0;
    });
    return starting;
}

// The range is both input and output: it gives the place to start from and comes back as the found
// comment's range, or null when there is none. At the starting place, comments with an ID up to
// annotationID are skipped. If comments 3 and 7 both begin at 10, passing 3 with that place finds
// 7, and passing 7 moves on. A comment with ID 0 is never returned.
pf::Ref<VXAnnotation> findNextAnnotationAnnotationID(const pf::AttributedString* s,
                                                     pf::Ref<VXDocumentTextRange>* range, uint64_t annotationID)
{
    if (!s || !range || !*range)
        return nullptr;
    pf::Ref<VXDocumentPart> part((*range)->documentPart() ? (*range)->documentPart()
                                                          : VXDocumentPart::mainColumnPart().get());
    // Read before the range is cleared, since clearing it may release the object. The part is
    // already held by its own reference.
    VXTextLocation location = (*range)->range().location;
    *range = nullptr;
    uint64_t threshold = annotationID;
    // Looks at the part afresh on each call, because the walk switches between the main text and
    // notes.
    auto isNotePart = [&] { return part->type() == 4; };
    while (true) {
        const pf::AttributedString* text = s;
        // Notes are looked up from the root text in every round. If the note can't be found any
        // more, the search ends without a result.
        if (isNotePart()) {
            auto* note = pf::as<VXNote>(noteAtTextLocation(s, findNoteTextLocationWithDocumentPart(s, part.get())));
            text = note ? note->text() : nullptr;
            if (!text) {
                VXLog_imp(1, "%s - bum note document part", "findNextAnnotation:annotationID:");
                return nullptr;
            }
        }
        const pf::AttributedString* string = attributedStringEnclosingTextLocation(text, location);
        // Nothing encloses this location, so the search resumes one character later in the root
        // text.
        if (!string) {
            location = VXTextLocationMakePlain(VXTextLocationRootOffset(location) + 1);
            if (VXTextLocationRootOffset(location) > text->length())
                return nullptr;
            continue;
        }
        const uint64_t fine = VXTextLocationGetFineOffset(location);
        const uint64_t length = string->length();
        // Both start at the length, which stands for nothing found before the end of this string.
        uint64_t dig = length;
        uint64_t boundary = length;
        if (fine < length) {
            for (const auto& comment : annotationsStartingAtOffset(string, fine)) {
                if (comment->annotationID() <= threshold)
                    continue;
                const pf::Range covered = rangeOfAnnotationWithIDAtOffset(string, comment->annotationID(), fine);
                *range = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                    part, VXTextLocationRangeMake(location, covered.length));
                return comment;
            }
            const bool inCell = VXTextLocationInTableCell(location);
            // In the main text, tables and notes can be entered, and from a cell only notes. In a
            // note only tables can be entered, and from a cell there nothing.
            if (!(inCell && isNotePart())) {
                const VXDiggingPlaceType mask =
                    (inCell ? VXDiggingPlaceType(0) : VXDiggingPlaceType(VXDiggingPlaceTableRowGroup)) |
                    (isNotePart() ? VXDiggingPlaceType(0) : VXDiggingPlaceType(VXDiggingPlaceNote));
                if (mask) {
                    const uint64_t found = searchForNextDigginingPlaceOffsetBackwards(string, mask, fine, false);
                    dig = found == pf::NotFound ? length : std::min(found, length);
                }
            }
            // A new comment can begin only where the set changes, so the end of this run is the
            // next offset worth testing.
            pf::Range commentRun;
            string->attributeAtIndexLongestEffectiveRangeInRange(kAnnotationsKey, fine, &commentRun,
                                                                 pf::makeRange(fine, length - fine));
            boundary = std::max(commentRun.location + commentRun.length, fine + 1);
            // The caller's ID applies to the starting place only; from here on any ID above 0
            // counts.
            threshold = 0;
        }
        // On a tie the boundary goes first, so a comment beginning on the object's own character
        // is found before those inside it. With both at 8, the location moves to 8; the next round
        // has boundary 9 or more and enters the object.
        if (boundary < dig || (boundary == dig && boundary < length)) {
            location = VXTextLocationMakeByChangingFineOffset(boundary, location);
            continue;
        }
        if (dig < boundary) {
            const VXDiggingPlaceType kind = VXDiggingPlaceTypeWithCharacter(string->characterAtIndex(dig).unicode());
            if (kind == VXDiggingPlaceNote) {
                auto* note = pf::as<VXNote>(string->attributeAtIndex(kInlineNoteKey, dig, nullptr));
                if (note) {
                    // The pointer records where the note hangs, and the walk goes on at the start
                    // of the note's text.
                    part = VXDocumentPart::documentPartWithNotePointer(
                        VXNotePointerMake(note->runtimeID(), VXTextLocationMakeByChangingFineOffset(dig, location)));
                    location = VXTextLocationMakePlain(0);
                    continue;
                }
            } else if (kind == VXDiggingPlaceTableRowGroup) {
                location = VXTextLocationMakeTableCell(dig, 0, 0);
                continue;
            }
            // A placeholder without its object is passed over.
            location = VXTextLocationMakeByChangingFineOffset(dig + 1, location);
            continue;
        }
        // The end of a cell leads to the next cell, then to a row group directly behind this one,
        // then to the text after the table. With 6 cells, index 5 is the last, because 5 + 1 is
        // not below 6.
        if (VXTextLocationInTableCell(location)) {
            const uint64_t tableOffset = VXTextLocationGetTableOffset(location);
            const uint64_t cell = VXTextLocationGetCellIndex(location);
            auto* rowGroup = dynamic_cast<VXTableRowGroupInterface*>(tableAtTextLocation(text, location));
            if (rowGroup && cell + 1 < rowGroup->cellCount()) {
                location = VXTextLocationMakeTableCell(tableOffset, cell + 1, 0);
            } else if (tableOffset + 1 < text->length() && text->characterAtIndex(tableOffset + 1).unicode() == VXTableRowGroupCharacter &&
                       text->attributeAtIndex(kInlineTableRowGroupKey, tableOffset + 1, nullptr)) {
                location = VXTextLocationMakeTableCell(tableOffset + 1, 0, 0);
            } else {
                location = VXTextLocationMakePlain(tableOffset + 1);
            }
            continue;
        }
        if (!isNotePart())
            return nullptr;
        // At the end of a note the walk returns to the main text. The note must be looked up
        // before the part is switched, and the step past its character keeps it from being entered
        // again.
        const VXTextLocation noteLocation = findNoteTextLocationWithDocumentPart(s, part.get());
        part = VXDocumentPart::mainColumnPart();
        if (VXTextLocationNotFound(noteLocation))
            return nullptr;
        location = VXTextLocationStepCharacters(1, noteLocation);
    }
}

// Picks the comment that begins closest before the offset, and on a tie the one with the higher
// ID. At offset 12, a comment from 9 (distance 3) beats one from 4 (distance 8).
pf::Ref<VXAnnotation> getMostRelevantAnnotationForOffset(const pf::AttributedString* s, uint64_t offset)
{
    if (!s || offset >= s->length())
        return nullptr;
    auto* comments = pf::as<pf::Set>(s->attributeAtIndex(kAnnotationsKey, offset, nullptr));
    if (!comments)
        return nullptr;
    VXAnnotation* best = nullptr;
    uint64_t bestDistance = 0;
    for (const auto& member : *comments) {
        auto* comment = pf::as<VXAnnotation>(member.get());
        if (!comment)
            continue;
        const pf::Range covered = rangeOfAnnotationWithIDAtOffset(s, comment->annotationID(), offset);
        // The minimum keeps the unsigned subtraction from wrapping should the range begin after
        // the offset; the distance is then 0.
        const uint64_t distance = offset - std::min(covered.location, offset);
        if (!best || distance < bestDistance ||
            (distance == bestDistance && comment->annotationID() > best->annotationID())) {
            best = comment;
            bestDistance = distance;
        }
    }
    // Null when the set holds no comment objects.
    return pf::Ref<VXAnnotation>(best);
}

// Searches from the start of the main text, notes and table cells included, and stops at the first
// comment. The local range is needed because the search overwrites it.
bool probeForAnnotations(const pf::AttributedString* s)
{
    auto range = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0));
    return findNextAnnotationAnnotationID(s, &range, 0) != nullptr;
}
