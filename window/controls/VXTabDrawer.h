#pragma once
// The pictures of the ruler's markers and tab stops, drawn as paths so that
// they stay sharp at any screen scale. Each is placed by its x and the
// ruler line's y; a selected one is filled darker. The tab well draws its
// samples with the same functions.

#include "pf/GraphicsContext.h"

#include <cstdint>

namespace VXTabDrawer {

// The start and end margins hang below the line, pointing up at it.
void drawMarginMarker(pf::GraphicsContext& context, double x, double rulerLine, bool selected, double alpha, bool dark);
// The first-line indent stands above the line, pointing down at it.
void drawIndentMarker(pf::GraphicsContext& context, double x, double rulerLine, bool selected, double alpha, bool dark);
// A list's symbol position: a small diamond below the line.
void drawListSymbolMarker(pf::GraphicsContext& context, double x, double rulerLine, bool selected, double alpha,
                          bool dark);
// A tab stop of a type value (0 to 6) above the line; in a right-to-left
// paragraph the regular and reverse stops face the other way.
void drawTab(pf::GraphicsContext& context, int32_t typeValue, double x, double rulerLine, bool selected, bool rtl,
             double alpha, bool dark);

} // namespace VXTabDrawer
