#pragma once
// Searching a text part for characters, looking into the texts of its
// table cells (each table's cells in order, where its placeholder stands)
// but not into inline objects.

#include "text/vocabulary/VXCharacterSet.h"
#include "text/locations/VXTextLocation.h"

#include "pf/AttributedString.h"

// The location of the next character of the set at or after the location
// (a location in a cell when the character is in a cell's text), searching
// forwards; the plain location pf::NotFound when there is none. An inline
// location is searched from its object's placeholder.
VXTextLocation searchForNextCharacterFromSetStartingAt(const pf::AttributedString* root, const VXCharacterSet& set,
                                                       VXTextLocation location);
