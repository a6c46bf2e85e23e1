#pragma once
// The pictures of the document toolbar's image items, drawn in one grey
// level at the two sizes of the toolbar (a 32-point item shows the picture
// at 24 points, a 24-point item at 18): a table, the find lens, the
// tracked-changes pen (its line strong while tracking is on), a comment's
// bubble, the full-screen corners, and one picture for each other item.

#include "pf/GraphicsContext.h"

#include <QString>

#include <utility>
#include <vector>

// Every toolbar picture: its name with its size suffix ("_32", "_24") and
// its size. The names are the ones the window's toolbar items use.
std::vector<std::pair<QString, pf::Size>> VXToolbarImageNames();
void VXDrawToolbarImage(pf::GraphicsContext& context, const QString& name, const pf::Rect& rect, double level);
