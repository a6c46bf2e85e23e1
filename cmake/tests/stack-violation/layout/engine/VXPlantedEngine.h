#pragma once
// The top of the planted stack: it may use everything below it.
#include "layout/wrap/VXPlantedZone.h"

struct VXPlantedEngine { VXPlantedZone zone; };
