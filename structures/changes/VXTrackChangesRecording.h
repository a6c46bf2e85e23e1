#pragma once
// Recording tracked attribute changes. The attribute operations of the text
// call these once for every run (character changes), paragraph (paragraph
// changes) or list stretch (list changes) they are about to change, and
// change it only when the answer is true. With an author the range gets an
// attribute-change record; a run that already carries one keeps its first
// originals, so that rejecting goes back to the attributes from before all
// tracked changes. Without an author nothing is recorded.

#include "structures/changes/VXAttributesChange.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

// `attributes` are those of the run. False for deleted text, which keeps its
// attributes.
bool doCharacterTrackChangesInRangeAttributesChangeAuthorTimeStamp(pf::MutableAttributedString* s, pf::Range range,
                                                                   const pf::Dictionary* attributes,
                                                                   VXChangeAuthor* author, double timeStamp);
// `attributes` are those at the range's start. False when the whole range
// (its paragraph break included) is deleted text.
bool doRangingTrackChangesInRangeTrackChangesKeyTrackChangesClassAttributesChangeAuthorTimeStamp(
    pf::MutableAttributedString* s, pf::Range range, const QString& trackChangesKey,
    const VXAttributesChange::Kind& trackChangesClass, const pf::Dictionary* attributes, VXChangeAuthor* author,
    double timeStamp);
// The ranging form with "paragraphAttributesChange" and paragraph records.
bool doParagraphTrackChangesInRangeAttributesChangeAuthorTimeStamp(pf::MutableAttributedString* s, pf::Range range,
                                                                   const pf::Dictionary* attributes,
                                                                   VXChangeAuthor* author, double timeStamp);
// The ranging form with "listAttributesChange" and list records.
bool doListTrackChangesInRangeAttributesChangeAuthorTimeStamp(pf::MutableAttributedString* s, pf::Range range,
                                                              const pf::Dictionary* attributes, VXChangeAuthor* author,
                                                              double timeStamp);
