#pragma once
// Reading the numbers and flags that tables keep in attribute dictionaries
// and arrays: plain numbers, boxed floats (VXFloat) or text, as files give
// them.

#include "pf/Array.h"
#include "pf/Object.h"

#include <vector>

// The number a value holds (vxfloatValue); 0 for anything else.
double VXTableNumberValue(const pf::Object* value);
// The numbers of an array of such values; empty for none.
std::vector<double> VXTableNumbersOfArray(const pf::Array* array);
// An array of boxed floats (VXFloat) holding the numbers.
pf::Ref<pf::Array> VXTableFloatArray(const std::vector<double>& numbers);
