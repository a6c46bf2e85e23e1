#pragma once
// Paragraphs of text as table rows, cells split at tabs, and table rows back
// as text. A row array is an array of rows; a row is an array of cell texts,
// each a model text ending in its end-of-text character.

#include "pf/Array.h"
#include "pf/AttributedString.h"

// The rows as one text: each cell's tabs become spaces and its returns line
// separators; its end becomes a tab, or a return after the row's last cell.
// The whole text takes the paragraph attributes of the first cell of the
// first row; it ends with the last row's return and has no end-of-text
// character. Rows without cells are left out; none when no row has a cell.
pf::Ref<pf::AttributedString> tarsinAttributedStringWithRowArray(const pf::Array* rows);

// The text as rows: a row per paragraph, a cell after each tab. None for an
// empty text.
pf::Ref<pf::Array> breakTarsinStringIntoRowArray(const pf::AttributedString* text);
