#pragma once
// Planted fault: the bottom of the stack reaches up to the engine.
#include "layout/engine/VXPlantedEngine.h"

struct VXPlantedZone {};
