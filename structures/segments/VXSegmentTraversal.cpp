/*
 * Cuts a document text into segments one call at a time, each a range of one innermost text, and
 * builds the searches for notes, citations and characters on that walk. The whole position lives
 * in the caller's text location: a call answers the segment that starts there, and the caller must
 * step the location by the segment's length before asking again. Inside a call a loop moves the
 * location into and out of cells, comments, shown inlines and text boxes until a stretch of text
 * is found or the root text ends. Backwards, a location stands just after what it addresses, so
 * most steps look at the character before it. The rest strips comments from the ends of a text and
 * averages line heights over its attribute runs.
 */
#include "structures/segments/VXSegmentTraversal.h"

#include "foundation/services/VXProcessSlot.h"

#include "structures/objects/VXAnnotationBottleneck.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/notes/VXNote.h"
#include "text/ranges/VXQuantizing.h"
#include "attributes/keys/VXTextAttributeKeys.h"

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
    // Returned by reference, so the same helper reads the offset and moves the location.
    return location.inTableCell ? location.locationInTable.offsetInCell : location.rootOffset;
}

// With a range asked for, the answer's range is the longest stretch with an equal set inside
// limit; without one, limit is ignored and callers pass an empty one. Callers check that the
// offset is inside the text.
pf::Set* annotationSetAt(const pf::AttributedString* text, uint64_t offset, pf::Range* range, pf::Range limit)
{
    return pf::as<pf::Set>(range ? text->attributeAtIndexLongestEffectiveRangeInRange(kAnnotationsKey, offset, range, limit)
                                 : text->attributeAtIndex(kAnnotationsKey, offset, nullptr));
}

VXAnnotationInterface* annotationInterface(pf::Object* object) { return pf::as<VXAnnotationInterface>(object); }

// Zero for an object that is no comment or has no content, so callers can test the length before
// they touch the content.
uint64_t annotationContentLength(pf::Object* annotation)
{
    auto* comment = annotationInterface(annotation);
    return comment && comment->content() ? comment->content()->length() : 0;
}

// These three can stand for a run of several placeholder characters and show a text of their own,
// which is why they share one path through the walk.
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
        // Without a configuration the stream cannot be looked up, so an autotitle then shows no
        // text.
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
    // The end mark is replaced in the location itself, so the caller gets back a real offset it
    // can step from.
    if (location->offsetInInline == VXSegmentEndOffset)
        location->offsetInInline = length;
    // For an inner text of 5 characters and f = 2, the rest is {2, 3} forwards and {0, 2}
    // backwards. At f = 5 forwards or f = 0 backwards nothing is left and the walk has to leave
    // the inline.
    const uint64_t f = location->offsetInInline;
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

// The enclosing offset is set after the step out, since it names where the walk goes on in the
// enclosing text: past the placeholder forwards, at its start backwards.
VXTextLocation steppedOutOfInline(VXTextLocation location, uint64_t offset)
{
    VXTextLocation out = VXTextLocationStepOutOfInline(location);
    segmentEnclosingOffset(out) = offset;
    return out;
}

// Constant initialisation puts the slot in place before any dynamic initialiser runs, so a measure
// registered during start-up is not lost to a later construction.
constinit VXProcessSlot<VXRunLineHeightMeasure::Measure> gRunLineHeightMeasure{"VXRunLineHeightMeasure"};

} // namespace

// Backwards the answer is the offset just after the place, not the place itself. In both
// directions an answer equal to the offset passed in therefore means that a place lies right
// beside it. With a place at 4, a search from 0 forwards gives 4, and one from 9 backwards gives
// 5, as does one from 5.
uint64_t searchForNextDigginingPlaceOffsetBackwards(const pf::AttributedString* text, VXDiggingPlaceType mask,
                                                    uint64_t offset, bool backwards)
{
    const VXCharacterSet& places = diggingPlacesCharacterSetWithDiggingPlaceType(mask);
    const uint64_t length = text->length();
    // Clamping keeps length - offset from wrapping when the offset lies past the text.
    offset = std::min(offset, length);
    VXTextView view(*text);
    if (backwards) {
        const pf::Range found = rangeOfCharacterFromSet(view, places, pf::makeRange(0, offset), true);
        return found.location == pf::NotFound ? pf::NotFound : found.location + 1;
    }
    return rangeOfCharacterFromSet(view, places, pf::makeRange(offset, length - offset), false).location;
}

// Finds a comment that begins at the offset: one in the set there but not in the set of the
// character before. Several such comments are taken in ID order, ascending forwards and descending
// backwards, with previousID as the one just handled. With 3, 7 and 9 at the offset and 7 also
// before it, forwards from 0 gives 3, then 9, then none.
pf::Object* nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(const pf::AttributedString* text,
                                                                           uint64_t offset, uint64_t previousID,
                                                                           bool backwards, pf::Range* attributeRange)
{
    const uint64_t length = text->length();
    pf::Set* previous = nullptr;
    pf::Range previousRange = pf::makeRange(offset, 0);
    if (offset > 0 && offset <= length) {
        if (backwards) {
            // Backwards the range of the previous set is needed too, because it tells the scan how
            // far it can jump to the left.
            previous = annotationSetAt(text, offset - 1, &previousRange, pf::makeRange(0, offset));
        } else {
            previous = annotationSetAt(text, offset - 1, nullptr, {});
            previousRange = pf::makeRange(offset - 1, 1);
        }
    }
    // Written before the length check: a backwards scan may start at the very end of the text,
    // where no comment can begin but the range to the left is still needed.
    if (backwards && attributeRange)
        *attributeRange = previousRange;
    if (offset >= length)
        return nullptr;
    pf::Range currentRange = pf::makeRange(offset, 1);
    pf::Set* current = backwards ? annotationSetAt(text, offset, nullptr, {})
                                 : annotationSetAt(text, offset, &currentRange, pf::makeRange(offset, length - offset));
    // Forwards the range reaches from the offset to where the set next changes; it is left as it
    // was when the offset is at or past the end.
    if (!backwards && attributeRange)
        *attributeRange = currentRange;
    if (!current)
        return nullptr;
    pf::Object* best = nullptr;
    uint64_t bestID = 0;
    for (const auto& member : *current) {
        auto* comment = annotationInterface(member.get());
        // A comment that also covers the character before runs through this offset and was
        // anchored earlier, so it is no candidate.
        if (!comment || (previous && previous->containsObject(member.get())))
            continue;
        const uint64_t id = comment->annotationID();
        // The comparison is strict, so passing the last answer back as previousID moves on to the
        // next comment and ends the series.
        const bool follows = backwards ? id < previousID : id > previousID;
        const bool better = !best || (backwards ? id > bestID : id < bestID);
        if (follows && better) {
            best = member.get();
            bestID = id;
        }
    }
    return best;
}

// Jumps from one change of the comment set to the next, since a comment can begin only at such a
// change. The limit is inclusive: a comment beginning right at it is found. Backwards, offset 0 is
// never examined; the walk handles the start of a text in stepAtStartBackwards.
uint64_t scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(const pf::AttributedString* text, uint64_t offset,
                                                                   uint64_t limit, bool backwards,
                                                                   uint64_t* annotationID)
{
    const uint64_t length = text->length();
    if (limit == pf::NotFound)
        limit = backwards ? 0 : length;
    while (backwards ? (offset >= limit && offset != 0) : (offset <= limit && offset < length)) {
        pf::Range range = pf::makeRange(offset, 0);
        // The starting ID lies beyond the end of the order, so the first comment in walking
        // direction is chosen: the lowest ID forwards, the highest backwards.
        pf::Object* found = nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(
            text, offset, backwards ? std::numeric_limits<uint64_t>::max() : 0, backwards, &range);
        if (found) {
            if (annotationID)
                *annotationID = annotationInterface(found)->annotationID();
            return offset;
        }
        // With a comment on {4, 5} in a text of 12, a forwards scan goes 0, 4 and answers 4; a
        // backwards one goes 12, 9, 4 and answers 4 as well.
        const uint64_t next = backwards ? range.location : range.location + range.length;
        // A range that does not move on (a text shorter than the offset
        // said) ends the scan rather than spinning.
        if (backwards ? next >= offset : next <= offset)
            break;
        offset = next;
    }
    return pf::NotFound;
}

namespace {

// One walk of nextSegment…: the options, the two states that carry from one
// step to the next, and a step per kind of location. A step either answers a
// segment (Found) or moves the location and lets the walk go on.
class SegmentWalk {
public:
    enum class Step { Found, GoOn };

    // The options are held by reference and the location and range by pointer, so all three must
    // outlive the walk. The const is dropped from the root because segments are handed out as
    // references to a non-const text.
    SegmentWalk(const pf::AttributedString* root, VXTextLocation* location, pf::Range* segmentRange,
                const VXSegmentWalkOptions& options)
        : root_(const_cast<pf::AttributedString*>(root)), location_(location), segmentRange_(segmentRange),
          options_(options), backwards_(options.backwards), mask_(diggingMask(options)),
          modelSegments_(options.includeModelSegments)
    {
    }

    // Each round starts again from the root text, because a step may have moved the location into
    // another cell or out of the table. A Found step with a null text is the end of the walk.
    pf::Ref<pf::AttributedString> next()
    {
        for (;;) {
            found_ = nullptr;
            pf::AttributedString* text = root_;
            if (location_->inTableCell && stepInTableCell(&text) == Step::GoOn)
                continue;
            const Step step = location_->inlineLocationType != kILT_None ? stepInInline(text) : stepAtPlainLocation(text);
            if (step == Step::Found)
                return found_;
        }
    }

private:
    // The places the walk digs into, worked out once per walk.
    static VXDiggingPlaceType diggingMask(const VXSegmentWalkOptions& options)
    {
        // Comments have no bit here: they are attributes on ordinary characters, not characters to
        // search for. Tables are added later, where the location is known to be outside a cell.
        VXDiggingPlaceType mask = 0;
        if (options.digInCitations)
            mask |= VXDiggingPlaceCitation;
        if (options.digInHyperlinks)
            mask |= VXDiggingPlaceHyperlink;
        if (options.digInAutotitles)
            mask |= VXDiggingPlaceAutotitle;
        if (options.digInTextBoxes)
            mask |= VXDiggingPlaceInlineElement;
        return mask;
    }

    Step found(pf::Ref<pf::AttributedString> text)
    {
        found_ = std::move(text);
        return Step::Found;
    }
    Step foundPlain(pf::AttributedString* text, pf::Range range)
    {
        *segmentRange_ = range;
        return found(pf::Ref<pf::AttributedString>(text));
    }
    Step moveTo(VXTextLocation location)
    {
        *location_ = location;
        return Step::GoOn;
    }

    // In a table cell: *text becomes the cell's text (Found means "walk on
    // in it"), or the location moves to the next cell or out of the table.
    Step stepInTableCell(pf::AttributedString** text)
    {
        // Forwards the root offset is the table's own placeholder; backwards it is one past it,
        // the same convention the walk uses for inlines.
        const uint64_t tableOffset = location_->rootOffset;
        const uint64_t placeholder = backwards_ ? tableOffset - 1 : tableOffset;
        VXTableRowGroupInterface* rowGroup = nullptr;
        if (placeholder < root_->length())
            rowGroup = pf::as<VXTableRowGroupInterface>(root_->attributeAtIndex(kInlineTableRowGroupKey, placeholder, nullptr));
        const uint64_t count = rowGroup ? rowGroup->cellCount() : 0;
        // Backwards the index counts the cells still to walk, so index k means cell k - 1. In a
        // table of 3 cells the end mark becomes 3 and reads cell 2, then 2 reads cell 1, and 0
        // leaves the table. Forwards the index is the cell itself and 3 leaves it.
        uint64_t& cellIndex = location_->locationInTable.cellIndex;
        if (cellIndex == VXSegmentEndOffset || (backwards_ && cellIndex > count))
            cellIndex = count;
        // Without a row group the count is 0 and this branch is taken in both directions, so
        // rowGroup is not null below it.
        if (!backwards_ ? cellIndex >= count : cellIndex == 0)
            return moveTo(VXTextLocationMakePlain(backwards_ ? tableOffset - 1 : tableOffset + 1));
        VXTableCellInterface* cell = rowGroup->cellAtIndex(backwards_ ? cellIndex - 1 : cellIndex);
        pf::MutableAttributedString* contents = cell ? cell->contents() : nullptr;
        // A cell without contents counts as empty, and the walk passes on to its neighbour.
        const uint64_t cellLength = contents ? contents->length() : 0;
        uint64_t& offsetInCell = location_->locationInTable.offsetInCell;
        if (offsetInCell == VXSegmentEndOffset)
            offsetInCell = cellLength;
        if (!backwards_ && offsetInCell >= cellLength)
            return moveTo(VXTextLocationMakeTableCell(tableOffset, cellIndex + 1, 0));
        // The previous cell is entered with the end mark because its length is not known until the
        // next round reads it.
        if (backwards_ && offsetInCell == 0)
            return moveTo(VXTextLocationMakeTableCell(tableOffset, cellIndex - 1, VXSegmentEndOffset));
        *text = contents;
        return Step::Found;
    }

    Step stepInInline(pf::AttributedString* text)
    {
        switch (location_->inlineLocationType) {
        case kILT_Annotation:
            return stepInAnnotation(text);
        case kILT_Autotitle:
        case kILT_Citation:
        case kILT_Hyperlink:
            return stepInVariableLengthInline(text);
        case kILT_TextBox:
            return stepInTextBox(text);
        default:
            // Inlines without a text of their own (and types no walk makes):
            // past the placeholder.
            return moveTo(steppedOutOfInline(*location_, backwards_ ? placeholderOffset() : inlineOffset() + 1));
        }
    }

    uint64_t inlineOffset() const { return segmentEnclosingOffset(*location_); }
    // Adding -1 as an unsigned value wraps to a subtraction: backwards an inline offset of 8 gives
    // placeholder 7, forwards it stays 8.
    uint64_t placeholderOffset() const { return inlineOffset() + uint64_t(backwards_ ? -1 : 0); }

    // Inside a comment: its content, else the next comment anchored at the
    // same offset, else out of the comments there.
    Step stepInAnnotation(pf::AttributedString* text)
    {
        // A comment has no placeholder, so the offset is used as it stands in both directions, not
        // through placeholderOffset.
        const uint64_t offset = inlineOffset();
        pf::Set* set = offset < text->length() ? annotationSetAt(text, offset, nullptr, {}) : nullptr;
        pf::Object* annotation = annotationWithID(set, location_->annotationID);
        // Content of one character or none is passed over, here and for the comments that follow.
        if (annotationContentLength(annotation) > 1 &&
            segmentOfInnerText(annotationInterface(annotation)->content(), location_, segmentRange_, backwards_))
            return found(annotationInterface(annotation)->content());
        uint64_t previousID = location_->annotationID;
        while (pf::Object* next =
                   nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(text, offset, previousID, backwards_, nullptr)) {
            previousID = annotationInterface(next)->annotationID();
            const uint64_t contentLength = annotationContentLength(next);
            if (contentLength > 1) {
                location_->annotationID = previousID;
                // The caller steps from this offset by the segment's length, so backwards it must
                // be the content's end: 6 for a content of 6, which steps to 0.
                location_->offsetInInline = backwards_ ? contentLength : 0;
                *segmentRange_ = pf::makeRange(0, contentLength);
                return found(annotationInterface(next)->content());
            }
        }
        // Stepping out leaves the walk at the same offset, where the same comments would be found
        // again; without this flag the loop would not end.
        leftAnnotations_ = true;
        return moveTo(VXTextLocationStepOutOfInline(*location_));
    }

    // Inside an autotitle, citation or hyperlink: its shown text, then (with
    // model segments, forwards) its placeholder run, then past the run.
    Step stepInVariableLengthInline(pf::AttributedString* text)
    {
        // Any character of the run will do to find the whole run: forwards the offset is at its
        // start, backwards just past its end.
        const uint64_t placeholder = placeholderOffset();
        const bool placeholderInText = placeholder < text->length();
        // One character is the fallback when no run is found, so the walk still gets past the
        // placeholder.
        pf::Range run = pf::makeRange(placeholder, 1);
        pf::Ref<pf::AttributedString> inner;
        if (placeholderInText) {
            const VXVariableLengthInlineType kind = VXVariableLengthInlineTypeWithCharacter(text->characterAtIndex(placeholder).unicode());
            const pf::Range foundRun = kind ? rangeOfVariableLengthInlineOfTypeAtOffset(text, kind, placeholder)
                                            : pf::makeRange(pf::NotFound, 0);
            if (foundRun.location != pf::NotFound && foundRun.length > 0) {
                run = foundRun;
                pf::Object* object = text->attributeAtIndex(*VXVariableLengthInlineTypeKey(kind), run.location, nullptr);
                inner = segmentInlineText(object, kind, options_.autotitleConfiguration);
            }
        }
        if (inner && inner->length() > 0 && segmentOfInnerText(inner.get(), location_, segmentRange_, backwards_))
            return found(inner);
        // The location is put back to the run's start because the caller steps on by the run's
        // length. For a run {4, 3} it becomes plain 4 with segment {4, 3}, and the next call
        // starts at 7. Backwards the run was already answered before the inner text was entered.
        if (!backwards_ && modelSegments_ && placeholderInText) {
            *location_ = steppedOutOfInline(*location_, run.location);
            return foundPlain(text, run);
        }
        // Backwards the walk now stands at the run's start, on a character that shows an inline.
        // With model segments still on, stepAtPlainLocation would enter the same inline again from
        // its end, over and over.
        modelSegments_ = false;
        return moveTo(steppedOutOfInline(*location_, backwards_ ? run.location : run.location + run.length));
    }

    Step stepInTextBox(pf::AttributedString* text)
    {
        const uint64_t placeholder = placeholderOffset();
        auto* box = placeholder < text->length()
                        ? pf::as<VXTextBoxInterface>(text->attributeAtIndex(kInlineElementObjectKey, placeholder, nullptr))
                        : nullptr;
        pf::AttributedString* boxText = box ? box->text() : nullptr;
        // As with comments, a text of one character or none is passed over. A text box takes a
        // single placeholder character, so leaving it needs no run.
        if (boxText && boxText->length() > 1 && segmentOfInnerText(boxText, location_, segmentRange_, backwards_))
            return found(pf::Ref<pf::AttributedString>(boxText));
        return moveTo(steppedOutOfInline(*location_, backwards_ ? placeholder : inlineOffset() + 1));
    }

    // A plain location at n: the stretch up to the next place to dig into or
    // the next comment anchor, or a step into what stands at n.
    Step stepAtPlainLocation(pf::AttributedString* text)
    {
        const uint64_t length = text->length();
        // A reference into the location: the clamped offset goes back to the caller, while n keeps
        // the value for the rest of the step.
        uint64_t& offsetField = segmentEnclosingOffset(*location_);
        if (offsetField == VXSegmentEndOffset || offsetField > length)
            offsetField = length;
        const uint64_t n = offsetField;

        // Second half of a backwards visit with model segments: the last call answered the
        // placeholder run and the caller stepped to its start, n. Now its shown text is due. When
        // comments at n have just been left, the inline was already visited, since backwards it
        // comes before them.
        if (backwards_ && modelSegments_ && n < length && !leftAnnotations_ &&
            segmentIsShowingInline(text->characterAtIndex(n).unicode()))
            return enterShowingInlineEndingAt(text, n);
        if (!backwards_ && n >= length)
            return found(nullptr);
        if (backwards_ && n == 0)
            return stepAtStartBackwards(text);

        // Outside a cell tables are dug into whatever the options say. Inside one a table
        // character is not a place, so cells do not nest.
        const VXDiggingPlaceType placeMask = location_->inTableCell ? mask_ : (mask_ | VXDiggingPlaceTableRowGroup);
        const uint64_t d = searchForNextDigginingPlaceOffsetBackwards(text, placeMask, n, backwards_);
        // Comments come before the digging place, so one anchored right at an inline is entered
        // before the inline forwards.
        if (options_.digInAnnotations) {
            const std::optional<Step> step = stepToAnnotationBefore(text, n, d);
            if (step)
                return *step;
        }
        // Forwards with n = 2 and a place at 6 the stretch is {2, 4}. Backwards with n = 9 and d =
        // 5 it is {5, 4}, and with no place left it is {0, 9}.
        if (d == pf::NotFound || d != n) {
            const uint64_t end = d == pf::NotFound ? (backwards_ ? 0 : length) : d;
            return foundPlain(text, backwards_ ? pf::makeRange(end, n - end) : pf::makeRange(n, end - n));
        }
        return stepIntoDiggingPlaceAt(text, n);
    }

    // Backwards with model segments, the inline shown at n is entered from
    // its end.
    Step enterShowingInlineEndingAt(pf::AttributedString* text, uint64_t n)
    {
        const VXVariableLengthInlineType kind = VXVariableLengthInlineTypeWithCharacter(text->characterAtIndex(n).unicode());
        const pf::Range run = rangeOfVariableLengthInlineOfTypeAtOffset(text, kind, n);
        // Backwards an inline location stands after its run: for a run {4, 3} entered from n = 4
        // the offset becomes 7, so that placeholderOffset finds 6, inside the run.
        const uint64_t runEnd = run.location == pf::NotFound ? n + 1 : run.location + run.length;
        *location_ = VXTextLocationMakeByMakingInline(VXVariableLengthInlineTypeToInlineLocationType(kind),
                                                      VXSegmentEndOffset, *location_);
        segmentEnclosingOffset(*location_) = runEnd;
        return Step::GoOn;
    }

    // Backwards at the start of a text: into the last comment anchored
    // there, or the end of the walk.
    Step stepAtStartBackwards(pf::AttributedString* text)
    {
        // The flag matters here too: once the comments at offset 0 have been left, the walk ends
        // instead of entering them again.
        if (options_.digInAnnotations && !leftAnnotations_ && text->length() > 0 &&
            text->attributeAtIndex(kAnnotationsKey, 0, nullptr)) {
            pf::Object* last = nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(
                text, 0, std::numeric_limits<uint64_t>::max(), true, nullptr);
            if (last)
                return moveTo(VXTextLocationMakeByMakingAnnotation(annotationInterface(last)->annotationID(),
                                                                   VXSegmentEndOffset, *location_));
        }
        return found(nullptr);
    }

    // Comments anchored between n and the digging place d: enter the one at
    // n, or answer the stretch up to the next anchor. None when the walk goes
    // on to the digging place.
    std::optional<Step> stepToAnnotationBefore(pf::AttributedString* text, uint64_t n, uint64_t d)
    {
        const uint64_t length = text->length();
        bool scan = true;
        uint64_t scanStart = n;
        // The comments at n are done, so the scan starts one character further on in walking
        // direction. It is dropped when a digging place lies right at n or when nothing is left to
        // scan; backwards from 1 it would start at 0, which the scan does not examine.
        if (leftAnnotations_) {
            if (d == n || (!backwards_ && n + 1 >= length) || (backwards_ && n < 2))
                scan = false;
            else
                scanStart = backwards_ ? n - 1 : n + 1;
        }
        if (scan) {
            uint64_t annotationID = 0;
            const uint64_t a = scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(text, scanStart, d, backwards_, &annotationID);
            if (a == n) {
                leftAnnotations_ = false;
                // The comment is entered whatever the length of its content; stepInAnnotation
                // passes over a short one and goes on to the next or steps out.
                return moveTo(VXTextLocationMakeByMakingAnnotation(annotationID, backwards_ ? VXSegmentEndOffset : 0, *location_));
            }
            // Forwards from 0 with a comment anchored at 3 and a place at 8, the answer is {0, 3};
            // the next call stands at 3 and enters the comment.
            if (a != pf::NotFound && (d == pf::NotFound || (backwards_ ? a >= d : a <= d)))
                return foundPlain(text, backwards_ ? pf::makeRange(a, n - a) : pf::makeRange(n, a - n));
        }
        // The flag holds for one stop only. Left set, it would make the walk skip comments
        // anchored at the next offset it reaches.
        leftAnnotations_ = false;
        return std::nullopt;
    }

    // A place to dig into right at n: a shown inline, a table, a text box;
    // anything else is a segment of its one character.
    Step stepIntoDiggingPlaceAt(pf::AttributedString* text, uint64_t n)
    {
        // Backwards the place is the character before n, since the search answered the offset just
        // after it.
        const uint64_t at = backwards_ ? n - 1 : n;
        const char16_t c = text->characterAtIndex(at).unicode();
        const uint64_t entry = backwards_ ? VXSegmentEndOffset : 0;
        if (segmentIsShowingInline(c)) {
            const VXVariableLengthInlineType kind = VXVariableLengthInlineTypeWithCharacter(c);
            // Backwards the run is answered first, without entering the inline. The caller then
            // steps to the run's start, where the next call enters the shown text from its end.
            if (backwards_ && modelSegments_) {
                const pf::Range run = rangeOfVariableLengthInlineOfTypeAtOffset(text, kind, at);
                return foundPlain(text, run.location == pf::NotFound ? pf::makeRange(at, 1) : run);
            }
            return moveTo(VXTextLocationMakeByMakingInline(VXVariableLengthInlineTypeToInlineLocationType(kind), entry, *location_));
        }
        // The table keeps n as its root offset, so backwards it is one past the placeholder, as
        // stepInTableCell expects. The same entry value serves for the cell and for the offset in
        // it.
        if (c == VXTableRowGroupCharacter && !location_->inTableCell)
            return moveTo(VXTextLocationMakeTableCell(n, entry, entry));
        if (c == VXInlineElementCharacter &&
            pf::as<VXTextBoxInterface>(text->attributeAtIndex(kInlineElementObjectKey, at, nullptr)))
            return moveTo(VXTextLocationMakeByMakingInline(kILT_TextBox, entry, *location_));
        // An inline element that is not a text box ends here, as a segment of its own.
        return foundPlain(text, pf::makeRange(at, 1));
    }

    pf::AttributedString* root_;
    VXTextLocation* location_;
    pf::Range* segmentRange_;
    const VXSegmentWalkOptions& options_;
    const bool backwards_;
    const VXDiggingPlaceType mask_;
    // Model segments are answered until the walk leaves an inline's text
    // without one; comments just left are not entered again at once.
    bool modelSegments_;
    bool leftAnnotations_ = false;
    pf::Ref<pf::AttributedString> found_;
};

} // namespace

// The returned text is the innermost one and segmentRange counts in it, not in the root. Null
// means the end of the walk. The walk object lives for this one call, so its flags start afresh
// each time and nothing but the location carries over.
pf::Ref<pf::AttributedString> nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
    const pf::AttributedString* root, VXTextLocation* location, pf::Range* segmentRange, const VXSegmentWalkOptions& options)
{
    return SegmentWalk(root, location, segmentRange, options).next();
}

namespace {

// Walks the segments (nothing dug into) and asks `find` for a hit in each
// segment of a plain location; `find` answers the hit's offset or
// pf::NotFound, and may refuse a hit by answering where to go on.
template <class Find>
VXTextLocation searchSegmentsForHit(const pf::AttributedString* root, VXTextLocation location, bool backwards, Find find)
{
    // With no digging options set, tables are still entered, so hits in cells are found and
    // answered as cell locations.
    pf::Range segment{};
    while (pf::Ref<pf::AttributedString> text =
               nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
                   root, &location, &segment, VXSegmentWalkOptions{.backwards = backwards})) {
        // A start inside an inline may first yield segments of that inline's text; these are
        // stepped over without a search.
        if (!VXTextLocationIsInlineLocation(location)) {
            const uint64_t hit = find(text.get(), segment);
            if (hit != pf::NotFound)
                return VXTextLocationMakeByChangingFineOffset(hit, location);
        }
        // The step uses the length the walk answered, with its sign giving the direction. A walk
        // that ends without a hit answers a plain location at pf::NotFound, which callers have to
        // test for.
        location = VXTextLocationStepCharacters(backwards ? -int64_t(segment.length) : int64_t(segment.length), location);
    }
    return VXTextLocationMakePlain(pf::NotFound);
}

// The answer is an offset in the whole text, not relative to the segment.
uint64_t firstMemberInSegment(const pf::AttributedString* text, const VXCharacterSet& set, pf::Range segment,
                              bool backwards)
{
    return rangeOfCharacterFromSet(VXTextView(*text), set, segment, backwards).location;
}

} // namespace

VXTextLocation searchForNextNoteStartingAtNoteStreamBackwards(const pf::AttributedString* root, VXTextLocation start,
                                                              const VXNoteStream* stream, bool backwards)
{
    static const VXCharacterSet noteSet{VXNoteCharacter};
    // The lambda takes the segment by value, so narrowing it leaves the walk's own range intact
    // for the step to the next segment. A null stream accepts a note of any stream.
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
            const uint64_t end = segment.location + segment.length;
            // For a segment {10, 10} with a refused hit at 14, the search goes on in {15, 5}
            // forwards or {10, 4} backwards.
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

// The copy is made at the first comment actually found, so a text with nothing to remove comes
// back as the same object.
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
            // Once a copy exists the ranges are looked up in it, so they reflect the comments
            // already removed.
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
    // For an empty text length - 1 wraps, but removeAt returns before it uses the offset.
    removeAt(atEnd, text->length() - 1);
    if (copy)
        return copy;
    return pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text));
}

void VXRunLineHeightMeasure::registerMeasure(Measure measure) { gRunLineHeightMeasure.store(measure); }
VXRunLineHeightMeasure::Measure VXRunLineHeightMeasure::registeredMeasure() { return gRunLineHeightMeasure.load(); }

// The mean is taken per attribute run, not per character: a long run of height 12 and a short one
// of height 18 give 15. An empty range answers 12 and logs it.
double averageTextHeightInRange(const pf::AttributedString* text, pf::Range range)
{
    if (range.length == 0) {
        VXLog_imp(1, "Zero range in avarageTextHeightInRange");
        return 12.0;
    }
    // Catches a sum that wraps, as with a length near the largest value, which would otherwise
    // pass for a small end.
    if (range.location + range.length < range.location)
        return std::numeric_limits<double>::quiet_NaN();
    const VXRunLineHeightMeasure::Measure measure = VXRunLineHeightMeasure::registeredMeasure();
    const uint64_t end = std::min(range.location + range.length, text->length());
    double sum = 0;
    uint64_t runs = 0;
    for (uint64_t offset = range.location; offset < end;) {
        pf::Range run{};
        pf::Dictionary* attributes = text->attributesAtIndex(offset, &run);
        // A run the measure gives no height for adds 0 but still counts as a run; with no measure
        // registered the mean is 0.
        if (measure)
            sum += measure(attributes).value_or(0.0);
        ++runs;
        // Goes on from the run's end, not from offset plus its length, because the first run may
        // begin before the range.
        offset = run.location + run.length;
    }
    // No run is counted when the range starts at or past the end of the text, and the answer is
    // then NaN, which callers must test with isnan, not with a comparison.
    return runs ? sum / double(runs) : std::numeric_limits<double>::quiet_NaN();
}
