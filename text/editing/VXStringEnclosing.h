#pragma once
// The text of a table cell that a location points into, made private to one
// editing pass (its row group replaced by a copy, once per pass and table).

#include "text/editing/VXString.h"

// The receiver for a location outside cells; otherwise the contents of the
// location's cell in a copy of its row group, installed directly (no undo,
// no damage) unless the cache already records this text, table and copy.
pf::MutableAttributedString* mutableAttributedStringEnclosingTextLocationAccessCache(pf::MutableAttributedString* text,
                                                                                    VXTextLocation location,
                                                                                    VXTextLocationAccessCache* cache);
