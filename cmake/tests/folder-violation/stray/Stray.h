// A library of its own folder.
#pragma once
#include "base/Base.h"
