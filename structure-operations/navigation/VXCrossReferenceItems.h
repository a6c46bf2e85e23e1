#pragma once
// Cross-reference items of a document: references (U+F6FA) and the targets
// they point to, bookmarks (U+F6FB), autotitles (U+F6FD) and inline images
// (U+FFFC). Finding them in reading order through the main text and its
// notes, collecting their identifiers, giving pasted items identifiers of
// their own, and turning an identifier into a bookmark name that word
// processors exchanging files accept.
//
// The finders are called on the main text. An item in a note is found in its
// place in reading order: after the text before the note's placeholder and
// before the text after it. An item counts only with a non-empty identifier.

#include "text/vocabulary/VXCharacterSet.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXTextLocation.h"
#include "structures/crossrefs/VXXRefMap.h"

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"

#include <QSet>
#include <QString>

// {U+F6FA, U+F6FB, U+FFFC, U+F6FD}.
const VXCharacterSet& xrefItemsCharacterSet();

// The identifier of the item at the location of a text (the main text or a
// note's text); empty when the character there is no item or the item has
// none.
QString xrefItemIdentifierAtTextLocation(const pf::AttributedString* text, VXTextLocation location);

// The next item after (or before) the location, in reading order through
// the main text and its notes. Found: its range (in the note's text for an
// item in a note), the part it lies in, and its place in the main flow (the
// item itself, or the note's placeholder). Not found: the empty range at
// pf::NotFound, no part, and the main-flow location pf::NotFound. A start in
// a part other than the main column or a note starts at the beginning of the
// main text (its end backwards).
VXTextLocationRange findNextXRefItemStartingAtDocumentPartFoundDocumentPartLookForTargetsTextLocationInMainFlowBackwards(
    const pf::AttributedString* mainText, VXTextLocation start, VXDocumentPart* part, pf::Ref<VXDocumentPart>* foundPart,
    bool lookForTargets, VXTextLocation* textLocationInMainFlow, bool backwards);
// References only.
VXTextLocationRange findNextReferenceStartingAtDocumentPartFoundDocumentPartBackwards(const pf::AttributedString* mainText,
                                                                                     VXTextLocation start,
                                                                                     VXDocumentPart* part,
                                                                                     pf::Ref<VXDocumentPart>* foundPart,
                                                                                     bool backwards);
// The next reference forwards, identifiers unchecked: what updating the
// lengths of references needs.
VXTextLocationRange quickFindNextReferenceStartingAtDocumentPartFoundDocumentPart(const pf::AttributedString* mainText,
                                                                                 VXTextLocation start,
                                                                                 VXDocumentPart* part,
                                                                                 pf::Ref<VXDocumentPart>* foundPart);

// Adds the identifier of every item of a range of the main text (items in
// notes whose placeholder lies in the range included).
void scanForXRefElementsIDsInRangeCollectedIDs(const pf::AttributedString* mainText, VXTextLocationRange range,
                                               QSet<QString>* collectedIDs);

// Gives every item of a range of the main text whose identifier is already
// taken a new one: taken by an item the map knows, or by an item met earlier
// in this walk. Identifiers among the allowed ones are kept. A target
// becomes "<name> copy <n>", a reference gets a fresh unique identifier.
// Items in notes are changed in a copy of the note's text, and the note is
// replaced by one with the changed text.
void ensureUniquenessInRangeXrefMapAllowedIDs(pf::MutableAttributedString* mainText, VXTextLocationRange range,
                                              const VXXRefMap* xrefMap, const QSet<QString>& allowedIDs);

// The identifier as a bookmark name: ASCII letters, digits and underscores,
// at most 40 characters, not starting with a digit; spaces become
// underscores and every other unit its code in hexadecimal.
QString stringByConveringToLegalWordBookmarkName(const QString& identifier);
