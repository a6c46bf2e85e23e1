#pragma once
// Walking a text part and the texts nested in it (table cells, the shown
// texts of citations, hyperlinks and autotitles, comments, text boxes) in
// reading order, one segment at a time, forwards or backwards. Spelling,
// search, note and cross-reference scans and the collection of comments and
// revision marks all rest on this walk: each sees every piece of text once.
//
// A segment is a run of characters of one attributed text that holds no
// place where the walk must go down into a nested text. Each call answers
// the text that holds the next segment, the segment's range in it, and sets
// the location to the segment's start (forwards) or end (backwards); the
// caller moves the location by the segment's length
// (VXTextLocationStepCharacters, negative backwards) and calls again.
//
// Backwards, locations are edges after a character and carry their
// enclosing coordinates in the backward form (VXTextLocationAdaptToBackwards):
// a table's offset and a cell index one higher, the placeholder offset of an
// inline other than a comment one higher. An offset or cell index of all bits
// set stands for the end of that text, or the last cell.

#include "text/vocabulary/VXCharacterSet.h"
#include "text/locations/VXTextLocation.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"
#include "pf/MutableAttributedString.h"

#include <cstdint>
#include <optional>

class VXAutotitleConfiguration;
class VXNoteStream;

// The offset or cell index that stands for "the end" / "the last".
inline constexpr uint64_t VXSegmentEndOffset = UINT64_MAX;

// The next segment from *location (see above); none at the end of the walk.
// Notes, dates, references and other placeholders are never entered. With
// includeModelSegments, the placeholder run of an autotitle, citation or
// hyperlink is answered as a segment of its own after its text (forwards) or
// before it (backwards). An autotitle is entered only when the main format
// of its stream in the configuration shows its title.
struct VXSegmentWalkOptions {
    bool backwards = false;
    bool digInCitations = false;
    bool digInHyperlinks = false;
    bool digInAutotitles = false;
    bool digInAnnotations = false;
    bool digInTextBoxes = false;
    const VXAutotitleConfiguration* autotitleConfiguration = nullptr;
    bool includeModelSegments = false;
};
pf::Ref<pf::AttributedString> nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
    const pf::AttributedString* text, VXTextLocation* location, pf::Range* segmentRange, const VXSegmentWalkOptions& options);

// Forwards: the offset of the first placeholder of the mask at or after the
// offset. Backwards: one more than the offset of the last one before it.
// pf::NotFound when there is none.
uint64_t searchForNextDigginingPlaceOffsetBackwards(const pf::AttributedString* text, VXDiggingPlaceType mask,
                                                    uint64_t offset, bool backwards);

// The comment anchored at the offset (in the set there, not in the set
// before it) that follows the previous identifier in the walk's direction:
// the smallest identifier above it forwards, the largest below it backwards.
// The range of the set read (before the offset backwards, at it forwards) is
// stored when asked for.
pf::Object* nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(const pf::AttributedString* text,
                                                                           uint64_t offset, uint64_t previousID,
                                                                           bool backwards, pf::Range* attributeRange);

// The offset of the next comment anchor from the offset up to the limit
// (pf::NotFound: the end of the text forwards, 0 backwards); pf::NotFound when
// there is none. The anchored comment's identifier is stored when asked for.
uint64_t scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(const pf::AttributedString* text, uint64_t offset,
                                                                   uint64_t limit, bool backwards,
                                                                   uint64_t* annotationID);

// Searches built on the walk. They see the text and its table cells (nothing
// is dug into) and answer the location of the next hit, or the plain
// location pf::NotFound. Backwards, the answer keeps the backward form in its
// enclosing coordinates.
// The next note placeholder whose note belongs to the stream (any stream
// when none is given).
VXTextLocation searchForNextNoteStartingAtNoteStreamBackwards(const pf::AttributedString* text, VXTextLocation start,
                                                              const VXNoteStream* stream, bool backwards);
VXTextLocation searchForNextCharacterFromSetStartingAtBackwards(const pf::AttributedString* text,
                                                                const VXCharacterSet& set, VXTextLocation start,
                                                                bool backwards);
VXTextLocation searchForNextCitationStartingAtBackwards(const pf::AttributedString* text, VXTextLocation start,
                                                        bool backwards);

// The text without the given comments at its first character (`atStart`)
// and at its last (`atEnd`), each over its whole range there: what a copied
// range keeps of comments it cuts through. The text itself when nothing was
// removed.
pf::Ref<pf::AttributedString> stringByRemovingSplitAnnotationsAtStartEnd(const pf::AttributedString* text,
                                                                        const pf::Array* atStart,
                                                                        const pf::Array* atEnd);

// The mean line height (ascent + descent + leading) of the attribute runs
// that meet the range; a run counts whole. An empty range is logged and
// answers 12; a range whose end wraps around answers NaN.
double averageTextHeightInRange(const pf::AttributedString* text, pf::Range range);

// Line heights of runs come from layout's font metrics; layout registers the
// measure at start-up. Without one every run measures 0. The measure answers
// none for attributes that give no font.
class VXRunLineHeightMeasure {
public:
    using Measure = std::optional<double> (*)(const pf::Dictionary* attributes);
    static void registerMeasure(Measure measure);
    static Measure registeredMeasure();
};
