#pragma once
// The authors of the tracked changes a text holds, each once, in the order
// of the first change of each (insertions first, then deletions). An export
// written while changes are not tracked names these in its table of
// revisions, so the changes the text still holds stay changes in the file.

#include "pf/Array.h"

namespace pf {
class AttributedString;
}

pf::Ref<pf::Array> VXTextChangeAuthors(const pf::AttributedString* text);
