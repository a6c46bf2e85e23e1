// A library built from a folder inside another library's.
#pragma once
#include "stray/Stray.h"
