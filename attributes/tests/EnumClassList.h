#pragma once
// The enumerated classes, for the checks that hold for every one of them.

#include "attributes/enums/VXEnumClassList.h"

template <class... Classes> using ClassList = VXEnumClassList<Classes...>;
using AllEnumClasses = VXAllEnumClasses;
