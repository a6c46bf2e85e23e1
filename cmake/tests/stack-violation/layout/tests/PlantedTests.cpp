// Tests stand beside the stack and may use all of it: not refused.
#include "layout/engine/VXPlantedEngine.h"
#include "layout/wrap/VXPlantedZone.h"
