// Embedding levels of a paragraph from the direction classes of its
// characters: explicit embeddings and overrides (up to level 61), weak types,
// neutrals and implicit levels, with two rules of our own: a hyphen-minus
// between a Hebrew letter and a European number stays neutral (elsewhere it
// terminates numbers), and a closing ASCII bracket takes the direction its
// opening bracket resolved to. Reordering for display and the resetting of
// trailing white space are left to line setting.
#pragma once

#include "pf/Object.h"

#include <cstddef>
#include <cstdint>

class VXBidiAlgorithm : public pf::Object {
public:
    // paragraphDirection: 0 for a left-to-right paragraph (base level 0), any
    // other value for right-to-left (base level 1). directions: count
    // VXUnicodeDirection classes, rewritten as they resolve. levels: receives
    // the count embedding levels.
    static void resolveDirectionsUnicodeDirectionsLevelsCount(uint32_t paragraphDirection, int32_t* directions,
                                                              uint16_t* levels, size_t count);

    const char* className() const override { return "VXBidiAlgorithm"; }
};

// The second half of the resolution: weak types, neutrals and implicit levels
// over the runs of equal levels that the explicit stage (StageX) gave.
void VXBidiResolveLevelRuns(int32_t* directions, uint16_t* levels, size_t count, uint16_t baseLevel);

// The shared stack of open bracket positions, with room for at least count
// entries. It grows when a longer paragraph asks and is never shrunk; each
// thread has its own.
int64_t* getParanthesisStack(size_t count);
