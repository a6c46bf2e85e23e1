#pragma once
// Bibliography > Convert Text to Citations: text a person typed between a
// pair of delimiters ("{Smith, 2001}") becomes a temporary citation in its
// place, which the reference library then verifies and formats. An opening
// delimiter without a closing one, and delimited text that is only options
// or nothing, stay as typed.

#include "pf/MutableAttributedString.h"

class VXCitationDelimiterType;

// Converts in place; with `digInNotes` the notes' texts too (a note's text
// then without its notes), with `digInTables` the table cells (a cell's
// text then without tables). Each changed note or row group is a new object
// on its placeholder, so the caller's undo keeps the old one. True when
// anything changed.
bool convertTextToCitationsWithDelimiterTypeDigInNotesDigInTables(pf::MutableAttributedString* text,
                                                                  const VXCitationDelimiterType* type,
                                                                  bool digInNotes, bool digInTables);
