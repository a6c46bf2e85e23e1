#pragma once
// The story panes' pictures: the default icons of characters, locations and
// story points, and one per way of sorting their lists (a downward arrow
// beside what the list is sorted by).

#include "pf/GraphicsContext.h"

#include <QString>

#include <vector>

// All of them are 16 × 16 and have a dark variant.
std::vector<QString> VXStoryImageNames();
void VXDrawStoryImage(pf::GraphicsContext& context, const QString& name, const pf::Rect& rect, double level);
