#pragma once
// Style replacement in one attributed text and every text nested in it:
// collecting the character and paragraph combinations it uses into replace
// item arrays, and applying the replacements chosen for them.
//
// Both walks go page range by page range (floating text boxes, header and
// footer overrides), paragraph by paragraph (list symbol attributes, the
// paragraph's combination) and run by run (the run's character combination
// and the texts of its inline object: table cells, notes, citations,
// hyperlinks, autotitles, cross-reference formats, inline text boxes), so a
// combination found anywhere inside a text is one item of the text's area.
//
// Replacement changes the text in place but never a nested object: a
// changed note, cell or link is a new object set where the old one was, so
// whoever kept the old text (undo) keeps it whole. With a change author,
// tracked deletions keep their attributes and every change is recorded.

#include "structure-operations/replace/VXAttributeReplaceItemArray.h"

#include "pf/MutableAttributedString.h"

class VXChangeAuthor;
class VXOperationProgressNotifier;
class VXStyleSet;

// Adds the text's combinations to the arrays (either may be none).
// `doPageRanges` reads what page ranges hold, `doParagraphs` collects
// paragraph and list symbol combinations, `onlyDocumentStyles` leaves out
// combinations whose style belongs to the style set.
void addCharacterAttributeItemsToArrayParagraphAttributeItemsToArrayAreaStyleSetProgressIndicatorDoPageRangesDoParagraphsOnlyDocumentStyles(
    const pf::AttributedString* text, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet,
    VXOperationProgressNotifier* progress, bool doPageRanges, bool doParagraphs, bool onlyDocumentStyles);

// Replaces, in place, every combination that has a replacement with an
// entry; true when anything in the text or in a text nested in it changed.
// The time stamp is in seconds since 1 January 2001.
bool replaceCharacterStylesParagraphStylesAreaDoPageRangesDoParagraphsProgressIndicatorChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area, bool doPageRanges, bool doParagraphs,
    VXOperationProgressNotifier* progress, VXChangeAuthor* author, double timeStamp);
