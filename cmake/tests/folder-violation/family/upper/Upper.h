// A library on the third floor, in the same top folder as the second.
#pragma once
#include "family/lower/Lower.h"
