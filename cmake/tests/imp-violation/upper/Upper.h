#pragma once
// Uses the lower library's concrete class instead of its interface: refused.
#include "lower/LowerImp.h"
