#pragma once
// Applying and inverting the affine transforms that take text between a
// strike container's space, its page's and a view's. Rectangles map to the
// bounding rectangle of their mapped corners.

#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Geometry.h"

pf::Point VXAffineTransformApplyToPoint(const VXAffineTransform& t, pf::Point p);
pf::Rect VXAffineTransformApplyToRect(const VXAffineTransform& t, pf::Rect r);
// The identity when the transform cannot be inverted (it flattens the plane).
VXAffineTransform VXAffineTransformInvert(const VXAffineTransform& t);
