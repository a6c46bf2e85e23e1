#pragma once
// A held structure reaching for an operation on it: what the checks refuse.
#include "model/structures/editing/VXPlantedOperation.h"
