#pragma once
// The paper a new document is set up for: the user's paper size (the LC_PAPER
// category of the locale settings), in points, portrait.

#include "pf/Geometry.h"

// A4 (595 × 842 points), which is also the size of a document that stored
// none.
inline constexpr pf::Size VXA4PaperSize{595, 842};
// The user's paper; A4 where the locale settings name none.
pf::Size VXDefaultPaperSize();
