#pragma once
// Records of positions and changes in text: the damage of a text-model
// change, caret edges and the editor's anchored selection.

#include "pf/Geometry.h"

#include <cstdint>

// What one change, or one group of changes, did to a text part: the text
// [start, end) was replaced and the length changed by delta.
struct VXTextModelDemage {
    uint64_t start = 0;
    uint64_t end = 0;
    int64_t delta = 0;
    bool isCosmetic = false;
};

VXTextModelDemage VXTextModelDemageMake(uint64_t start, uint64_t end, int64_t delta, bool isCosmetic);
// The damaged range before the change: (start, end − start).
pf::Range VXTextModelDemageGetInitialRange(VXTextModelDemage d);
// The damaged range after it: (start, end + delta − start).
pf::Range VXTextModelDemageGetFinalRange(VXTextModelDemage d);

// A caret tied to a character: the leading edge of the character at offset,
// or (leadingEdge clear) the trailing edge of the character at offset − 1.
struct VXCharacterEdge {
    uint64_t offset = 0;
    bool leadingEdge = false;
};

VXCharacterEdge VXCharacterEdgeMake(uint64_t offset, bool leadingEdge);
bool VXCharacterEdgesEqual(VXCharacterEdge a, VXCharacterEdge b);
// Whether the offset lies in the range, both ends included.
bool VXCharacterEdgeInRange(VXCharacterEdge e, pf::Range r);
pf::Range VXCharacterEdgesMakeRange(VXCharacterEdge a, VXCharacterEdge b);
// The index of the character the edge belongs to.
uint64_t VXCharacterEdgeGetRealOffset(VXCharacterEdge e);
// The other edge of the same character, kept inside [0, length].
VXCharacterEdge VXCharacterEdgeGoToOtherEdge(VXCharacterEdge e, uint64_t length);

// A selection as the editor keeps it: the fixed end, the moving end and the
// edge to use when it is empty.
struct VXAnchoredSelectionSpec {
    uint64_t anchor = 0;
    uint64_t end = 0;
    bool leadingEdge = false;
};

VXAnchoredSelectionSpec VXAnchoredSelectionSpecMake(uint64_t anchor, uint64_t end, bool leadingEdge);
pf::Range VXAnchoredSelectionSpecGetRange(VXAnchoredSelectionSpec s);
bool VXAnchoredSelectionSpecIsRange(VXAnchoredSelectionSpec s);
VXCharacterEdge VXAnchoredSelectionSpecGetStartCharacterEdge(VXAnchoredSelectionSpec s);
