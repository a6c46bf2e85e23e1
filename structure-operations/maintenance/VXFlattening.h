#pragma once
// Turning a model text into plain text: nested objects replaced by the text
// they show, markers, comments and paragraph structure removed as asked.
// Exports and the copy of plain text use it.

#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/MutableAttributedString.h"

#include <cstdint>

// Replaces the nested places of the mask (a VXDiggingPlaceType mask) by their
// text: a table by its rows as text, a note or a text box by its text ending
// in a space, an autotitle, citation or hyperlink by the text it shows, live
// locators, story points, formulas and dates by their text, a reference by
// "<ref>" and an image by "<graphic>". With removeNormalInlines bookmarks,
// index marks and story points go, with removeCustomInlines custom inlines;
// with flattenParagraphs paragraph breaks become spaces and the paragraph,
// list, section and page attributes go; with removeAnnotations the comments.
void flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(
    pf::MutableAttributedString* text, int32_t mask, bool removeNormalInlines, bool removeCustomInlines,
    bool removeAnnotations, bool flattenParagraphs);
