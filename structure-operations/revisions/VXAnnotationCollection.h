#pragma once
// Collecting the entries of the annotations pane from a range of text: every
// tracked change whose author's markup is visible and every comment that
// starts in the range, in text order, in the text itself and in the texts
// nested in the range (table cells, citations, hyperlinks, autotitles and
// inline text boxes). A change that runs across several attribute runs is
// listed once, at its first character; one that begins before the range is
// not listed. A replacement (a replacing deletion followed by a replacing
// insertion of the same author) is one entry, made by its deletion half.

#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "structures/changes/VXAttributesChange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/AttributedString.h"

#include <functional>
#include <vector>

class VXAutotitleConfiguration;

using VXAnnotationLocationArray = std::vector<pf::Ref<VXAnnotationLocation>>;

// Appends the entries that start in the range of this one text; `location`
// is this text's start in the document. With probe it stops after the first
// run that added anything.
void flatCollectAnnotationsInRangeDocumentLocationProbeArray(const pf::AttributedString* s, pf::Range range,
                                                             const VXDocumentTextRange* location, bool probe,
                                                             VXAnnotationLocationArray* array);
// None when no insertion starts at the offset, or when it is the inserted
// half of a replacement.
pf::Ref<VXAnnotationLocation> annotationLocationForInsertItemAtOffsetDocumentLocation(const pf::AttributedString* s,
                                                                                      uint64_t offset,
                                                                                      const VXDocumentTextRange* location);
// A deletion, or the replacement it begins; none when none starts there.
pf::Ref<VXAnnotationLocation> annotationLocationForDeletItemAtOffsetDocumentLocation(const pf::AttributedString* s,
                                                                                     uint64_t offset,
                                                                                     const VXDocumentTextRange* location);
pf::Ref<VXAnnotationLocation> annotationLocationForAttributesChangeOfKeyAtOffsetDocumentLocation(
    const pf::AttributedString* s, const QString& changeKey, uint64_t offset, const VXDocumentTextRange* location);

// The walk of a range of a root text (widened to whole inline objects) that
// the pane and the revision bars share: the range's own segments and those
// of the citations, hyperlinks, autotitles and inline text boxes in it, each
// inline object and row group first through its own placeholder in the text
// around it. The block gets each piece with the location of its text's
// start; answering true ends the walk.
void walkAnnotationPiecesInRangeAutotitleConfiguration(
    const pf::AttributedString* s, pf::Range range, const VXAutotitleConfiguration* configuration,
    const std::function<bool(const pf::AttributedString* text, pf::Range piece, VXTextLocation start)>& block);

// The range is one of the root text (widened to whole inline objects).
VXAnnotationLocationArray collectAnnotationLocationsInRangeDocumentPartAutotitleConfigurationProbe(
    const pf::AttributedString* s, pf::Range range, const VXDocumentPart* part,
    const VXAutotitleConfiguration* configuration, bool probe);
VXAnnotationLocationArray collectAnnotationLocationsInRangeDocumentPartAutotitleConfiguration(
    const pf::AttributedString* s, pf::Range range, const VXDocumentPart* part,
    const VXAutotitleConfiguration* configuration);
// Whether the range of a main text holds anything the pane would list.
bool probeForAnnotationsInRangeAutotitleConfiguration(const pf::AttributedString* s, pf::Range range,
                                                      const VXAutotitleConfiguration* configuration);
