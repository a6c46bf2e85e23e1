#pragma once
// Marking misspelled words in a model text and in the texts nested in it
// (autotitle titles, citation and hyperlink texts, text boxes, table cells,
// notes, floating text boxes). Marks are display state: the attribute
// "characterSpellingKey" set to yes over a word, set and removed in place
// without undo or damage; a check clears the marks of what it checks before
// marking anew.

#include "text/locations/VXTextLocation.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"
#include "pf/MutableAttributedString.h"

class VXAutotitleConfiguration;
class VXOperationProgressNotifier;
class VXSpellChecker;
class VXTextLanguage;

// The first marked stretch inside the range (the longest run of one mark,
// clipped to the range); location pf::NotFound and length 0 when none.
pf::Range getNextMispelledRangeInRange(const pf::AttributedString* text, pf::Range range);
// False when the range holds no mark; otherwise removes the marks over the
// whole range.
bool removeSpellingMarksInRange(pf::MutableAttributedString* text, pf::Range range);
// A copy without any mark, nested texts included.
pf::Ref<pf::AttributedString> attributedStringByRemovingSpellingMarks(const pf::AttributedString* text);
// Removes the marks of the whole text and of the nested texts asked for.
bool removeSpellingAttributesDigInTablesDigInInlinesDigInFloatingTextBoxes(pf::MutableAttributedString* text,
                                                                           bool digInNotes, bool digInTables,
                                                                           bool digInInlines,
                                                                           bool digInFloatingTextBoxes);

// Marks the misspelled words of the range (when it holds two characters or
// more) by the spelling language of each language run, then those of the
// nested texts asked for; asking for tables also checks inlines.
void checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
    pf::MutableAttributedString* text, pf::Range range, VXSpellChecker* checker, bool digInNotes,
    bool digInFloatingTextBoxes, bool digInTables, bool digInInlines, VXOperationProgressNotifier* progressNotifier);

// The first misspelled word at or after the location, across the text's
// segments (table cells, comments and the texts of citations, hyperlinks,
// autotitles and text boxes); the empty location range when there is none.
// Marks nothing.
VXTextLocationRange checkSpellingStartingAtTextLocationSpellCheckerAutotitleConfiguration(
    const pf::AttributedString* text, VXTextLocation location, VXSpellChecker* checker,
    const VXAutotitleConfiguration* autotitleConfiguration);

// The run from the range's start over which the resolved text language is
// the same object, clipped to the range; the language is stored.
pf::Range getLanguageRangeInRange(const pf::AttributedString* text, pf::Range range, VXTextLanguage** language);
