#pragma once
// Points, sizes and rects boxed into pf::Value for heterogeneous places
// (archive values, attribute dictionaries), and read back.

#include "pf/Geometry.h"
#include "pf/Object.h"
#include "pf/Value.h"

pf::Ref<pf::Value> vx_valueWithCGPoint(pf::Point p);
pf::Ref<pf::Value> vx_valueWithCGSize(pf::Size s);
// Each answers the zero record for a missing value or one of another kind.
pf::Point vx_CGPointValue(const pf::Object* value);
pf::Size vx_CGSizeValue(const pf::Object* value);
pf::Rect vx_CGRectValue(const pf::Object* value);
