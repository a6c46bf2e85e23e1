#pragma once
// Where a window point falls in a table laid out through a frame accessor
// provider: the table tracker's owners (the pages and the rich-text field)
// both answer it this way.

#include "structures/tables/VXCellSpec.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

class VXTextFrameAccessorImp;
class VXTextFrameAccessorProvider;

// The point in the accessor's own frame, through the view it draws in.
pf::Point VXWindowPointInAccessor(const VXTextFrameAccessorImp* accessor, pf::Point windowPoint);

// The cell of the table's row group nearest the point (vertically), the
// point held inside that row group's cells; none when no row group of the
// range is laid out.
pf::Ref<VXCellSpec> VXNearestTableCellAtWindowPoint(VXTextFrameAccessorProvider* provider, pf::Range tableRange,
                                                    pf::Point windowPoint);
