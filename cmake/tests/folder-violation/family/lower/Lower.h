// A library on the second floor.
#pragma once
#include "base/Base.h"
