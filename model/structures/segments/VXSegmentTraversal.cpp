/*
 * Walks an attributed text segment by segment, forwards or backwards, and when asked goes down
 * into citations, hyperlinks, autotitles, annotations and text boxes; tables in the root text are
 * entered without being asked. Between calls the walk's state is the caller's location, which the
 * caller must step over the returned segment before asking for the next. The searches for notes,
 * citations and character sets run on this walk with nothing dug into. Separate from it are the
 * removal of annotations at a text's two ends and the averaging of run heights through a
 * registered measure.
 */
#include "model/structures/segments/VXSegmentTraversal.h"

#include "model/structures/objects/VXAnnotationBottleneck.h"
#include "model/text/attributes/VXAttributeDictionaries.h"
#include "model/structures/autotitles/VXAutotitleConfiguration.h"
#include "model/attributes/styles/autotitle/VXAutotitleFormat.h"
#include "model/structures/autotitles/VXAutotitleStream.h"
#include "model/text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/logging/VXLog.h"
#include "model/text/helpers/VXModelTextHelpers.h"
#include "model/structures/notes/VXNote.h"
#include "model/text/ranges/VXQuantizing.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"

#include "pf/Array.h"
#include "pf/Set.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace {

// The offset of the text a location stands in: in a cell the offset in the
// cell, elsewhere the root offset. For an inline location it is where the
// inline stands.
uint64_t& segmentEnclosingOffset(VXTextLocation& location)
{
    return location.inTableCell ? location.locationInTable.offsetInCell : location.rootOffset;
}

pf::Set* annotationSetAt(const pf::AttributedString* text, uint64_t offset, pf::Range* range, pf::Range limit)
{
    return pf::as<pf::Set>(range ? text->attributeAtIndexLongestEffectiveRangeInRange(kAnnotationsKey, offset, range, limit)
                                 : text->attributeAtIndex(kAnnotationsKey, offset, nullptr));
}

VXAnnotationInterface* annotationInterface(pf::Object* object) { return pf::as<VXAnnotationInterface>(object); }

uint64_t annotationContentLength(pf::Object* annotation)
{
    auto* comment = annotationInterface(annotation);
    return comment && comment->content() ? comment->content()->length() : 0;
}

bool segmentIsShowingInline(char16_t c)
{
    return c == VXAutotitleCharacter || c == VXCitationCharacter || c == VXHyperlinkCharacter;
}

// The text an autotitle, citation or hyperlink shows; none for an autotitle
// whose stream's main format does not show the title.
pf::Ref<pf::AttributedString> segmentInlineText(pf::Object* object, VXVariableLengthInlineType type,
                                                const VXAutotitleConfiguration* configuration)
{
    if (!object)
        return nullptr;
    if (type == VXVariableLengthInlineTypeAutotitle) {
        auto* autotitle = pf::as<VXAutotitleInterface>(object);
        // Without a configuration the stream's format cannot be looked up, so the autotitle counts
        // as showing nothing and the walk steps past it.
        if (!autotitle || !configuration)
            return nullptr;
        VXAutotitleStream* stream = configuration->streamWithIdentification(autotitle->streamIdentification());
        VXAutotitleFormat* format = stream ? stream->mainFormat() : nullptr;
        return format && format->containsTitleElement() ? autotitle->attributedTitle() : nullptr;
    }
    auto* shown = pf::as<VXRenderedInlineInterface>(object);
    return shown ? shown->renderedString() : nullptr;
}

// Answers the part of an inner text still to walk from the fine offset f
// (all bits set: the end), or false when the text is used up.
bool segmentOfInnerText(const pf::AttributedString* inner, VXTextLocation* location, pf::Range* segmentRange,
                        bool backwards)
{
    const uint64_t length = inner->length();
    if (location->offsetInInline == VXSegmentEndOffset)
        location->offsetInInline = length;
    const uint64_t f = location->offsetInInline;
    // For an inner text of length 8 with f at 3, forwards answers 3 to 8 and backwards 0 to 3.
    // Forwards at 8 and backwards at 0 answer false, on which the walk leaves the inline.
    if (!backwards && f < length) {
        *segmentRange = pf::makeRange(f, length - f);
        return true;
    }
    if (backwards && f > 0) {
        *segmentRange = pf::makeRange(0, std::min(f, length));
        return true;
    }
    return false;
}

VXTextLocation steppedOutOfInline(VXTextLocation location, uint64_t offset)
{
    // The offset is set after the step out, so the caller decides on which side of the inline the
    // walk goes on: at its start going backwards, behind it going forwards.
    VXTextLocation out = VXTextLocationStepOutOfInline(location);
    segmentEnclosingOffset(out) = offset;
    return out;
}

// One measure for the whole process, null until registerMeasure is called; atomic, so one thread
// can register it while another reads it.
std::atomic<VXRunLineHeightMeasure::Measure> gRunLineHeightMeasure{nullptr};

} // namespace

// Answers a border: forwards the offset of the place, backwards the offset just after it. With a
// place at 6 in a text of 10, the search forwards from 2 answers 6 and backwards from 10 answers
// 7. The walk relies on this, as an answer equal to its own offset means that the place is the
// very next character in its direction.
uint64_t searchForNextDigginingPlaceOffsetBackwards(const pf::AttributedString* text, VXDiggingPlaceType mask,
                                                    uint64_t offset, bool backwards)
{
    const VXCharacterSet& places = diggingPlacesCharacterSetWithDiggingPlaceType(mask);
    const uint64_t length = text->length();
    // Without the clamp, length - offset below would wrap for an offset past the end.
    offset = std::min(offset, length);
    VXTextView view(*text);
    if (backwards) {
        const pf::Range found = rangeOfCharacterFromSet(view, places, pf::makeRange(0, offset), true);
        return found.location == pf::NotFound ? pf::NotFound : found.location + 1;
    }
    return rangeOfCharacterFromSet(view, places, pf::makeRange(offset, length - offset), false).location;
}

// Finds an annotation that begins at the offset, one that is in the set there but not in the set
// one character before. Several may begin at the same place; they are taken by ID, upwards going
// forwards and downwards going backwards, with each call passing the ID found last. With 3, 5 and
// 9 beginning here, forwards after 3 gives 5, and backwards from the largest value gives 9.
pf::Object* nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(const pf::AttributedString* text,
                                                                           uint64_t offset, uint64_t previousID,
                                                                           bool backwards, pf::Range* attributeRange)
{
    const uint64_t length = text->length();
    pf::Set* previous = nullptr;
    pf::Range previousRange = pf::makeRange(offset, 0);
    if (offset > 0 && offset <= length) {
        if (backwards) {
            previous = annotationSetAt(text, offset - 1, &previousRange, pf::makeRange(0, offset));
        } else {
            previous = annotationSetAt(text, offset - 1, nullptr, {});
            previousRange = pf::makeRange(offset - 1, 1);
        }
    }
    // Set before the early returns, since a backward scan may start at the end of the text, where
    // no annotation can begin but the run before it must still be known.
    if (backwards && attributeRange)
        *attributeRange = previousRange;
    if (offset >= length)
        return nullptr;
    pf::Range currentRange = pf::makeRange(offset, 1);
    pf::Set* current = backwards ? annotationSetAt(text, offset, nullptr, {})
                                 : annotationSetAt(text, offset, &currentRange, pf::makeRange(offset, length - offset));
    if (!backwards && attributeRange)
        *attributeRange = currentRange;
    if (!current)
        return nullptr;
    pf::Object* best = nullptr;
    uint64_t bestID = 0;
    for (const auto& member : *current) {
        auto* comment = annotationInterface(member.get());
        // An annotation that is also present one character earlier goes on here rather than
        // beginning, and belongs to the offset where it starts.
        if (!comment || (previous && previous->containsObject(member.get())))
            continue;
        const uint64_t id = comment->annotationID();
        const bool follows = backwards ? id < previousID : id > previousID;
        const bool better = !best || (backwards ? id > bestID : id < bestID);
        if (follows && better) {
            best = member.get();
            bestID = id;
        }
    }
    return best;
}

// Jumps from one border of the annotation attribute to the next instead of testing each character.
// With one annotation on offsets 4 to 6 of a text of 10, the backward scan from 10 tries 10, then
// 7, then 4, where the annotation begins. The limit itself is still tried, but offset 0 is not
// tried going backwards, so the walk has to look there on its own.
uint64_t scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(const pf::AttributedString* text, uint64_t offset,
                                                                   uint64_t limit, bool backwards,
                                                                   uint64_t* annotationID)
{
    const uint64_t length = text->length();
    if (limit == pf::NotFound)
        limit = backwards ? 0 : length;
    while (backwards ? (offset >= limit && offset != 0) : (offset <= limit && offset < length)) {
        pf::Range range = pf::makeRange(offset, 0);
        pf::Object* found = nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(
            text, offset, backwards ? std::numeric_limits<uint64_t>::max() : 0, backwards, &range);
        if (found) {
            if (annotationID)
                *annotationID = annotationInterface(found)->annotationID();
            return offset;
        }
        const uint64_t next = backwards ? range.location : range.location + range.length;
        // A range that does not move on (a text shorter than the offset
        // said) ends the scan rather than spinning.
        if (backwards ? next >= offset : next <= offset)
            break;
        offset = next;
    }
    return pf::NotFound;
}

// Each turn of the loop returns or moves the location and starts over, so a used-up inline or cell
// leads on to what follows within the same call. Going backwards, the offset of a table, or of an
// inline other than an annotation, stands one past its placeholder, and a cell index one past the
// cell. The range counts in the returned text. Null means that no text is left in this direction.
pf::Ref<pf::AttributedString> nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
    const pf::AttributedString* root, VXTextLocation* location, pf::Range* segmentRange, bool backwards,
    bool digInCitations, bool digInHyperlinks, bool digInAutotitles, bool digInAnnotations, bool digInTextBoxes,
    const VXAutotitleConfiguration* autotitleConfiguration, bool includeModelSegments)
{
    VXDiggingPlaceType mask = 0;
    if (digInCitations)
        mask |= VXDiggingPlaceCitation;
    if (digInHyperlinks)
        mask |= VXDiggingPlaceHyperlink;
    if (digInAutotitles)
        mask |= VXDiggingPlaceAutotitle;
    if (digInTextBoxes)
        mask |= VXDiggingPlaceInlineElement;
    // Added to an unsigned offset, -1 wraps round to one less. At offset 0 the sum is the largest
    // value, which the later test against the length turns away.
    const int64_t step = backwards ? -1 : 0;
    bool modelSegments = includeModelSegments;
    bool leftAnnotations = false;
    auto* rootText = const_cast<pf::AttributedString*>(root);

    for (;;) {
        pf::AttributedString* text = rootText;

        // 1. In a table cell: the cell's text, or on to the next cell or out
        // of the table.
        if (location->inTableCell) {
            const uint64_t tableOffset = location->rootOffset;
            const uint64_t placeholder = backwards ? tableOffset - 1 : tableOffset;
            VXTableRowGroupInterface* rowGroup = nullptr;
            // A placeholder outside the text or without a row group leaves the count at 0, and the
            // walk then steps out of the table.
            if (placeholder < root->length())
                rowGroup = pf::as<VXTableRowGroupInterface>(root->attributeAtIndex(kInlineTableRowGroupKey, placeholder, nullptr));
            const uint64_t count = rowGroup ? rowGroup->cellCount() : 0;
            uint64_t& cellIndex = location->locationInTable.cellIndex;
            // Going backwards the index starts after the last cell: in a table of 4 cells it
            // starts at 4 and reads cell 3, and at 0 the table is done.
            if (cellIndex == VXSegmentEndOffset || (backwards && cellIndex > count))
                cellIndex = count;
            if (!backwards ? cellIndex >= count : cellIndex == 0) {
                *location = VXTextLocationMakePlain(backwards ? tableOffset - 1 : tableOffset + 1);
                continue;
            }
            VXTableCellInterface* cell = rowGroup->cellAtIndex(backwards ? cellIndex - 1 : cellIndex);
            pf::MutableAttributedString* contents = cell ? cell->contents() : nullptr;
            const uint64_t cellLength = contents ? contents->length() : 0;
            uint64_t& offsetInCell = location->locationInTable.offsetInCell;
            if (offsetInCell == VXSegmentEndOffset)
                offsetInCell = cellLength;
            // A cell without contents has length 0 and is passed over here; otherwise this leads
            // from a finished cell to the start of the next.
            if (!backwards && offsetInCell >= cellLength) {
                *location = VXTextLocationMakeTableCell(tableOffset, cellIndex + 1, 0);
                continue;
            }
            if (backwards && offsetInCell == 0) {
                *location = VXTextLocationMakeTableCell(tableOffset, cellIndex - 1, VXSegmentEndOffset);
                continue;
            }
            text = contents;
        }
        const uint64_t length = text->length();

        // 2. Inside an inline.
        const VXInlineLocationType type = location->inlineLocationType;
        if (type != kILT_None) {
            const uint64_t inlineOffset = segmentEnclosingOffset(*location);
            if (type == kILT_Annotation) {
                pf::Set* set = inlineOffset < length ? annotationSetAt(text, inlineOffset, nullptr, {}) : nullptr;
                pf::Object* annotation = annotationWithID(set, location->annotationID);
                // Content is walked from two characters up; shorter content is passed over, here
                // as in the loop below.
                if (annotationContentLength(annotation) > 1 &&
                    segmentOfInnerText(annotationInterface(annotation)->content(), location, segmentRange, backwards))
                    return annotationInterface(annotation)->content();
                uint64_t previousID = location->annotationID;
                // This annotation is used up, so the others that begin at the same offset follow
                // in ID order before the walk goes back to the text.
                while (pf::Object* next = nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(
                           text, inlineOffset, previousID, backwards, nullptr)) {
                    previousID = annotationInterface(next)->annotationID();
                    const uint64_t contentLength = annotationContentLength(next);
                    if (contentLength > 1) {
                        location->annotationID = previousID;
                        location->offsetInInline = backwards ? contentLength : 0;
                        *segmentRange = pf::makeRange(0, contentLength);
                        return annotationInterface(next)->content();
                    }
                }
                *location = VXTextLocationStepOutOfInline(*location);
                // The plain location stands at the same offset as before, where the scan in step 3
                // would find the same annotations again without this flag.
                leftAnnotations = true;
                continue;
            }
            const uint64_t placeholder = inlineOffset + uint64_t(step);
            const bool placeholderInText = placeholder < length;
            if (type == kILT_Autotitle || type == kILT_Citation || type == kILT_Hyperlink) {
                pf::Range run = pf::makeRange(placeholder, 1);
                pf::Ref<pf::AttributedString> inner;
                if (placeholderInText) {
                    const VXVariableLengthInlineType kind = VXVariableLengthInlineTypeWithCharacter(text->characterAtIndex(placeholder).unicode());
                    const pf::Range found = kind ? rangeOfVariableLengthInlineOfTypeAtOffset(text, kind, placeholder)
                                                 : pf::makeRange(pf::NotFound, 0);
                    if (found.location != pf::NotFound && found.length > 0) {
                        run = found;
                        pf::Object* object = text->attributeAtIndex(*VXVariableLengthInlineTypeKey(kind), run.location, nullptr);
                        inner = segmentInlineText(object, kind, autotitleConfiguration);
                    }
                }
                if (inner && inner->length() > 0 && segmentOfInnerText(inner.get(), location, segmentRange, backwards))
                    return inner;
                // Forwards, the inline's own characters come as a segment after its shown text.
                // The location is set on the start of the run, so that stepping over the segment
                // lands behind the inline.
                if (!backwards && modelSegments && placeholderInText) {
                    *location = steppedOutOfInline(*location, run.location);
                    *segmentRange = run;
                    return text;
                }
                *location = steppedOutOfInline(*location, backwards ? run.location : run.location + run.length);
                // Going backwards the location now stands on the inline's first character, where
                // the test for a showing inline in step 3 would enter it again. Model segments
                // stay off for the rest of this call to prevent that.
                modelSegments = false;
                continue;
            }
            if (type == kILT_TextBox) {
                auto* box = placeholderInText
                                ? pf::as<VXTextBoxInterface>(text->attributeAtIndex(kInlineElementObjectKey, placeholder, nullptr))
                                : nullptr;
                pf::AttributedString* boxText = box ? box->text() : nullptr;
                if (boxText && boxText->length() > 1 && segmentOfInnerText(boxText, location, segmentRange, backwards))
                    return boxText;
                *location = steppedOutOfInline(*location, backwards ? placeholder : inlineOffset + 1);
                continue;
            }
            // Inlines without a text of their own (and types no walk makes):
            // past the placeholder.
            *location = steppedOutOfInline(*location, backwards ? placeholder : inlineOffset + 1);
            continue;
        }

        // 3. A plain location at n.
        uint64_t& offsetField = segmentEnclosingOffset(*location);
        if (offsetField == VXSegmentEndOffset || offsetField > length)
            offsetField = length;
        const uint64_t n = offsetField;

        // Going backwards the inline's own characters come first, and stepping over them leaves
        // the location on the run's first character; the shown text follows now, from its end.
        // Annotations that begin here are walked after that text, so having just left them means
        // that the inline is done.
        if (backwards && modelSegments && n < length && !leftAnnotations) {
            const char16_t c = text->characterAtIndex(n).unicode();
            if (segmentIsShowingInline(c)) {
                const VXVariableLengthInlineType kind = VXVariableLengthInlineTypeWithCharacter(c);
                const pf::Range run = rangeOfVariableLengthInlineOfTypeAtOffset(text, kind, n);
                const uint64_t runEnd = run.location == pf::NotFound ? n + 1 : run.location + run.length;
                *location = VXTextLocationMakeByMakingInline(VXVariableLengthInlineTypeToInlineLocationType(kind),
                                                             VXSegmentEndOffset, *location);
                // A backward inline location stands behind its run: for a run at 5 of length 3 it
                // is 8, and step 2 then looks for the placeholder at 7.
                segmentEnclosingOffset(*location) = runEnd;
                continue;
            }
        }
        // A used-up cell was dealt with in step 1, so this is the end of the root text and of the
        // walk.
        if (!backwards && n >= length)
            return nullptr;
        if (backwards && n == 0) {
            // The backward scan stops short of offset 0, so annotations that begin there are
            // looked for here, the largest ID first.
            if (digInAnnotations && !leftAnnotations && length > 0 && text->attributeAtIndex(kAnnotationsKey, 0, nullptr)) {
                pf::Object* last = nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(
                    text, 0, std::numeric_limits<uint64_t>::max(), true, nullptr);
                if (last) {
                    *location = VXTextLocationMakeByMakingAnnotation(annotationInterface(last)->annotationID(),
                                                                     VXSegmentEndOffset, *location);
                    continue;
                }
            }
            return nullptr;
        }
        const uint64_t farEnd = backwards ? 0 : length;
        // In a cell the row group character is no digging place, so a table is not entered from
        // within another.
        const VXDiggingPlaceType placeMask = location->inTableCell ? mask : (mask | VXDiggingPlaceTableRowGroup);
        const uint64_t d = searchForNextDigginingPlaceOffsetBackwards(text, placeMask, n, backwards);

        if (digInAnnotations) {
            bool scan = true;
            uint64_t scanStart = n;
            // The annotations at n are done, so the scan starts one character further on, or it
            // would find them again. It is left out when a digging place touches n or when no
            // offset remains to be tried in this direction.
            if (leftAnnotations) {
                if (d == n)
                    scan = false;
                else if (!backwards && n + 1 >= length)
                    scan = false;
                else if (backwards && n < 2)
                    scan = false;
                else
                    scanStart = backwards ? n - 1 : n + 1;
            }
            if (scan) {
                uint64_t annotationID = 0;
                const uint64_t a =
                    scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(text, scanStart, d, backwards, &annotationID);
                if (a == n) {
                    *location = VXTextLocationMakeByMakingAnnotation(annotationID, backwards ? VXSegmentEndOffset : 0,
                                                                     *location);
                    leftAnnotations = false;
                    continue;
                }
                // Text up to the start of the next annotation comes first. With an annotation
                // beginning at 4 and no digging place near, the segment is 0 to 4 forwards from 0,
                // and 4 to 10 backwards from 10. Either way the next call stands at 4 and enters
                // the annotation.
                if (a != pf::NotFound && (d == pf::NotFound || (backwards ? a >= d : a <= d))) {
                    *segmentRange = backwards ? pf::makeRange(a, n - a) : pf::makeRange(n, a - n);
                    return text;
                }
            }
            leftAnnotations = false;
        }

        if (d == pf::NotFound || d != n) {
            const uint64_t end = d == pf::NotFound ? farEnd : d;
            *segmentRange = backwards ? pf::makeRange(end, n - end) : pf::makeRange(n, end - n);
            return text;
        }

        // A digging place right at n.
        const uint64_t at = backwards ? n - 1 : n;
        const char16_t c = text->characterAtIndex(at).unicode();
        if (segmentIsShowingInline(c)) {
            const VXVariableLengthInlineType kind = VXVariableLengthInlineTypeWithCharacter(c);
            if (backwards && modelSegments) {
                const pf::Range run = rangeOfVariableLengthInlineOfTypeAtOffset(text, kind, at);
                *segmentRange = run.location == pf::NotFound ? pf::makeRange(at, 1) : run;
                return text;
            }
            *location = VXTextLocationMakeByMakingInline(VXVariableLengthInlineTypeToInlineLocationType(kind),
                                                         backwards ? VXSegmentEndOffset : 0, *location);
            continue;
        }
        if (c == VXTableRowGroupCharacter && !location->inTableCell) {
            // Serves as both cell index and offset in the cell. The end marker is turned into real
            // numbers in step 1, where the cell count and the cell's length are known.
            const uint64_t start = backwards ? VXSegmentEndOffset : 0;
            *location = VXTextLocationMakeTableCell(n, start, start);
            continue;
        }
        if (c == VXInlineElementCharacter &&
            pf::as<VXTextBoxInterface>(text->attributeAtIndex(kInlineElementObjectKey, at, nullptr))) {
            *location = VXTextLocationMakeByMakingInline(kILT_TextBox, backwards ? VXSegmentEndOffset : 0, *location);
            continue;
        }
        *segmentRange = pf::makeRange(at, 1);
        return text;
    }
}

namespace {

// Walks the segments (nothing dug into) and asks `find` for a hit in each
// segment of a plain location; `find` answers the hit's offset or
// pf::NotFound, and may refuse a hit by answering where to go on.
template <class Find>
VXTextLocation searchSegmentsForHit(const pf::AttributedString* root, VXTextLocation location, bool backwards, Find find)
{
    pf::Range segment{};
    while (pf::Ref<pf::AttributedString> text =
               nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
                   root, &location, &segment, backwards, false, false, false, false, false, nullptr, false)) {
        // The walk may start inside an inline; segments of its text are passed over, so a hit lies
        // in the root text or in a cell.
        if (!VXTextLocationIsInlineLocation(location)) {
            const uint64_t hit = find(text.get(), segment);
            if (hit != pf::NotFound)
                return VXTextLocationMakeByChangingFineOffset(hit, location);
        }
        // The walk does not step by itself; without this the next call would answer the same
        // segment again.
        location = VXTextLocationStepCharacters(backwards ? -int64_t(segment.length) : int64_t(segment.length), location);
    }
    return VXTextLocationMakePlain(pf::NotFound);
}

uint64_t firstMemberInSegment(const pf::AttributedString* text, const VXCharacterSet& set, pf::Range segment,
                              bool backwards)
{
    return rangeOfCharacterFromSet(VXTextView(*text), set, segment, backwards).location;
}

} // namespace

// A null stream accepts a note of any stream. Forwards, a note at the start itself can be the
// answer; backwards, the first candidate is the character before it.
VXTextLocation searchForNextNoteStartingAtNoteStreamBackwards(const pf::AttributedString* root, VXTextLocation start,
                                                              const VXNoteStream* stream, bool backwards)
{
    static const VXCharacterSet noteSet{VXNoteCharacter};
    return searchSegmentsForHit(root, start, backwards, [&](const pf::AttributedString* text, pf::Range segment) {
        // A placeholder without a note (or of another stream) is passed
        // over and the segment searched on from beside it.
        while (segment.length > 0) {
            const uint64_t hit = firstMemberInSegment(text, noteSet, segment, backwards);
            if (hit == pf::NotFound)
                return pf::NotFound;
            auto* note = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, hit, nullptr));
            if (note && (!stream || note->stream().get() == stream))
                return hit;
            // After a refused hit at 13 in a segment from 10 to 20, forwards goes on with 14 to 20
            // and backwards with 10 to 13. The refused character drops out both times, so the loop
            // ends.
            const uint64_t end = segment.location + segment.length;
            segment = backwards ? pf::makeRange(segment.location, hit - segment.location)
                                : pf::makeRange(hit + 1, end - (hit + 1));
        }
        return pf::NotFound;
    });
}

VXTextLocation searchForNextCharacterFromSetStartingAtBackwards(const pf::AttributedString* root,
                                                                const VXCharacterSet& set, VXTextLocation start,
                                                                bool backwards)
{
    return searchSegmentsForHit(root, start, backwards, [&](const pf::AttributedString* text, pf::Range segment) {
        return firstMemberInSegment(text, set, segment, backwards);
    });
}

VXTextLocation searchForNextCitationStartingAtBackwards(const pf::AttributedString* root, VXTextLocation start,
                                                        bool backwards)
{
    static const VXCharacterSet citationSet{VXCitationCharacter};
    return searchForNextCharacterFromSetStartingAtBackwards(root, citationSet, start, backwards);
}

// The copy is made at the first removal. With nothing to remove the answer is the given text
// itself, so a caller must not take it for a copy of its own.
pf::Ref<pf::AttributedString> stringByRemovingSplitAnnotationsAtStartEnd(const pf::AttributedString* text,
                                                                        const pf::Array* atStart,
                                                                        const pf::Array* atEnd)
{
    pf::Ref<pf::MutableAttributedString> copy;
    auto removeAt = [&](const pf::Array* annotations, uint64_t offset) {
        if (!annotations || text->length() == 0)
            return;
        for (const auto& member : *annotations) {
            auto* comment = annotationInterface(member.get());
            if (!comment)
                continue;
            const pf::AttributedString* current = copy ? copy.get() : text;
            const pf::Range range = rangeOfAnnotationWithIDAtOffset(current, comment->annotationID(), offset);
            if (range.location == pf::NotFound)
                continue;
            if (!copy)
                copy = text->mutableCopy();
            annotationBottleneckWithAnnotationOperationRange(copy.get(), member.get(), VXAnnotationOperationRemove, range);
        }
    };
    removeAt(atStart, 0);
    // On an empty text the subtraction wraps, but removeAt returns before it uses the offset.
    removeAt(atEnd, text->length() - 1);
    if (copy)
        return copy;
    return pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text));
}

void VXRunLineHeightMeasure::registerMeasure(Measure measure) { gRunLineHeightMeasure.store(measure); }
VXRunLineHeightMeasure::Measure VXRunLineHeightMeasure::registeredMeasure() { return gRunLineHeightMeasure.load(); }

// Averages over attribute runs, not characters: a run of 2 characters measuring 10 and a run of
// 100 measuring 20 give 15. A range that starts at or past the end of the text meets no run and
// gives NaN.
double averageTextHeightInRange(const pf::AttributedString* text, pf::Range range)
{
    if (range.length == 0) {
        VXLog_imp(1, "Zero range in avarageTextHeightInRange");
        return 12.0;
    }
    if (range.location + range.length < range.location)
        return std::numeric_limits<double>::quiet_NaN();
    const VXRunLineHeightMeasure::Measure measure = VXRunLineHeightMeasure::registeredMeasure();
    const uint64_t end = std::min(range.location + range.length, text->length());
    double sum = 0;
    uint64_t runs = 0;
    for (uint64_t offset = range.location; offset < end;) {
        pf::Range run{};
        pf::Dictionary* attributes = text->attributesAtIndex(offset, &run);
        // A run for which the measure has no answer adds 0 but is still counted, so 10 and no
        // answer give 5. With no measure registered, a range that meets runs gives 0.
        if (measure)
            sum += measure(attributes).value_or(0.0);
        ++runs;
        offset = run.location + run.length;
    }
    return runs ? sum / double(runs) : std::numeric_limits<double>::quiet_NaN();
}
