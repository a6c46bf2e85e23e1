#pragma once
// What the story points list and the story element lists share: the values
// of the sorting types, the tag repertoire offered to their tag filter, and
// the positions of rows.

#include "pf/Array.h"

#include <cstdint>
#include <vector>

class VXTagSet;

// The values of the story's sorting types.
enum VXStorySortingValue : int32_t {
    kVXSortAlphabetically = 0,
    kVXSortFirstAppearance = 1,
    kVXSortChronologically = 2,
    kVXSortImportance = 3,
    kVXSortMarker = 4,
    kVXSortByCharacter = 5,
    kVXSortByLocation = 6,
};

// Every tag of the sets once (its first occurrence), sorted by value.
pf::Ref<VXTagSet> VXStoryBrowserTagRepertoire(const std::vector<const VXTagSet*>& tagSets);
// For each item, the position of the first equal row; items not among the
// rows add nothing. Increasing, each position once.
std::vector<uint64_t> VXStoryBrowserIndexesOfItems(const pf::Array* items, const pf::Array* rows);
