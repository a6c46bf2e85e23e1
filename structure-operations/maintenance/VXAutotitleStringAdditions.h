#pragma once
// What the text knows of the autotitles standing in it: listing them and the
// streams they use, making a title from a piece of text, and rewriting every
// autotitle run of a text after its streams changed (a new stream, new
// formatting, a deleted stream). A text's headers and footers, table cells
// and continuation marks are reached from it.
//
// A change dictionary maps a stream identification to its
// VXAutotitleStreamChangeDescription; a target dictionary maps a
// cross-reference target identification to what a reference shows of the
// autotitle carrying it (see VXXRefTargetServices).

#include "foundation/containers/VXOffsetMappedArray.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

class VXAutotitleFormat;
class VXElementLengthChangeNotificationClient;

// One entry per autotitle run, the autotitle at the run's start; none when
// the text holds no autotitle character.
pf::Ref<VXOffsetMappedArray> collectUsedAutotitles(const pf::AttributedString* text);
// The stream identifications used by the text, its headers and footers and
// its continuation marks, each once, in that order. Autotitles in the text's
// own tables are not listed; those in tables of headers and footers are.
pf::Ref<pf::MutableArray> collectUsedAutotitleStreams(const pf::AttributedString* text);
void addUsedAutotitleStreamToArrayDigInPagesDigInTablesDoContinuations(const pf::AttributedString* text,
                                                                      pf::MutableArray* streams, bool digInPages,
                                                                      bool digInTables, bool doContinuations);

// The title of a new autotitle made from the text of the range: nested
// objects, comments and paragraph structure flattened away, white space
// trimmed, U+0003 appended, dressed in the format's title attributes.
pf::Ref<pf::AttributedString> autotitleTitleFromRangeWithFormat(const pf::AttributedString* text, pf::Range range,
                                                                const VXAutotitleFormat* format);

// Applies the changes to every autotitle of the text; true when the text
// changed. With the mention flag autotitles follow their stream's mention
// format and keep their run length (headers, footers); without it the text
// is a main text: the client hears of every change of length, the break
// before each autotitle follows its stream, and the title its title style.
bool applyAutotitleChangesLengthChangeClientXRefTargetsUseMentionFormatDigInPagesDigInTablesDoContinuations(
    pf::MutableAttributedString* text, const pf::Dictionary* changes, VXElementLengthChangeNotificationClient* client,
    pf::MutableDictionary* xrefTargets, bool useMentionFormat, bool digInPages, bool digInTables,
    bool doContinuations);
// The same for a main text: its headers, footers and continuation marks
// too, its tables not.
bool applyAutotitleChangesLengthChangeClientXRefTargets(pf::MutableAttributedString* text, const pf::Dictionary* changes,
                                                        VXElementLengthChangeNotificationClient* client,
                                                        pf::MutableDictionary* xrefTargets);

// The character style that goes with a paragraph style, or none.
pf::Object* associatedCharacterStyleOfParagraphStyle(const pf::Object* paragraphStyle);
