// Break opportunities inside a paragraph: a state machine over the line-break
// classes of the character database. Start in state 0 and step with each
// character's class; a step that yields VXLineBreakState_Break marks a place
// where a line may end before that character, and the walk goes on from
// state 0 with the same class.
#pragma once

#include <cstdint>

constexpr int32_t VXLineBreakStateCount = 17;
constexpr int32_t VXLineBreakClassCount = 15;
constexpr int32_t VXLineBreakState_Break = 16;

// Fills the state table; later calls do nothing.
void InitLineBreakTable();

// The next state after a character of the given class; states 0-15 and
// classes 0-14 only.
int32_t LineBreakeStateStep(uint32_t state, uint32_t lineBreakClass);
