#pragma once
// A lower library reaching up: what the include check refuses.
#include "upper/Upper.h"
