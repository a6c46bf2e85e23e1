#pragma once
// Planted fault: a sub-folder that has no place in the stack.
struct VXPlantedLeftover {};
