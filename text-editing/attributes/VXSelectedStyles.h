#pragma once
// The styles of one kind (lists, page styles) a facet shows for the
// selection: those over a selected range, or at a caret the one style of the
// attributes there; `overridden` gets those that carry overrides.

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"

class VXString;

using VXStylesInRangeCollector = pf::Ref<pf::MutableArray> (*)(VXString* string, pf::Range range,
                                                               pf::Ref<pf::MutableArray>* overridden);
using VXStyleOfAttributes = pf::Object* (*)(const pf::Dictionary* attributes, bool* hasOverrides);

// None for no text.
pf::Ref<pf::Array> VXSelectedStylesOfString(VXString* string, pf::Range selection, pf::Ref<pf::Array>* overridden,
                                            VXStylesInRangeCollector collectInRange, VXStyleOfAttributes styleAt);
