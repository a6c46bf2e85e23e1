#pragma once
// A node's settings as the element panels of the expression editor change
// them: a dictionary with the keys of the stored form ("min-repeats",
// "max-repeats", "greedy", "negated", "capturing", "display-name", "name",
// "members", "range-start", "range-end", "character", "backreference-index"),
// and a new node of the same kind with a dictionary's settings and the
// node's own content (a group keeps its elements). A key the dictionary
// lacks keeps the node's setting; a node without settings (literal text,
// boundaries, separators, the replace nodes) answers an empty dictionary
// and itself.

#include "find/expressions/VXRegex.h"

#include "pf/Dictionary.h"

pf::Ref<pf::Dictionary> regexAttributesDictionary(const VXRegex& node);
pf::Ref<VXRegex> regexCopyWithAttributesDictionary(const VXRegex& node, const pf::Dictionary* attributes);
