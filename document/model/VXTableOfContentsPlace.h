#pragma once
// Where a table of contents made by the program stands in a main text, for
// the exports that write it as a table their readers update.

#include "pf/Geometry.h"

#include <cstdint>
#include <vector>

class VXAutotitleConfiguration;
class VXTextVariableProvider;
namespace pf {
class Array;
class AttributedString;
}

struct VXTableOfContentsPlace {
    // Whole paragraphs, their last break among them.
    pf::Range range;
    // The deepest heading level it lists, 1 the outermost.
    int64_t deepestLevel = 1;
};

// The tables of the text that list exactly what a table made now would
// list (the rule the model finds its own tables by); one the person edited
// is text, and is not among them. In text order.
std::vector<VXTableOfContentsPlace> VXTablesOfContentsInText(const pf::AttributedString* text,
                                                             VXAutotitleConfiguration* configuration,
                                                             const VXTextVariableProvider* provider,
                                                             const pf::Array* plannedPages);
