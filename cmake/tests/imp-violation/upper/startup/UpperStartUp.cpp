// A start-up registers concrete classes: allowed.
#include "lower/LowerImp.h"
