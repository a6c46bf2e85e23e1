// Diagnostics for a developer looking into a font: which features use the
// lookups of a type whose subtables cover a glyph. They take no part in
// shaping.
#pragma once

#include "typesetting/opentype/VXOTBytes.h"

#include <cstddef>
#include <cstdint>

// Logs, for each lookup of the type with a subtable whose coverage holds the
// glyph, the features that use the lookup.
void FindLookup(const VXOTBytes& table, uint16_t lookupType, uint16_t glyph);
// Logs the features (index and tag) whose lookup lists name the lookup; answers how many.
int lookupIndexToFeatureIndex(const VXOTBytes& table, uint16_t lookupIndex);
void LogCovarageTable(const VXOTBytes& table, size_t coverage);
