#pragma once
// A held structure reaching for an operation on it: what the checks refuse.
#include "structure-operations/editing/VXPlantedOperation.h"
