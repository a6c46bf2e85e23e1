#pragma once
// The pictures of the table style editor's cell types: a small table of
// four rows and four columns (a header row on top, a footer row at the
// bottom, a column at each side) whose cells of the type are filled. Each
// type has a small picture for its menu item ("__small", 16 × 12) and a big
// one beside the menu ("__big", 48 × 36); a column's picture names the side
// it stands on, "left" or "right".

#include "pf/GraphicsContext.h"

#include <QString>

#include <utility>
#include <vector>

// Every name with its size in points; each also has a dark variant.
std::vector<std::pair<QString, pf::Size>> VXTableCellTypeImageNames();
// Draws the named picture over the rectangle; lines and filled cells in the
// light appearance's colours, or the dark one's.
void VXDrawTableCellTypeImage(pf::GraphicsContext& context, const QString& name, const pf::Rect& rect, bool dark);
