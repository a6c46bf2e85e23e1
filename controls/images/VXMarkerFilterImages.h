#pragma once
// The pictures of the marker filter button: a funnel, drawn thin while the
// lists are not filtered, stronger with one marker chosen and with a second
// rim when several are; and the funnel's inside alone, which the button
// tints with the first chosen marker's colour and draws under the funnel.

#include "pf/GraphicsContext.h"

#include <QString>

#include <vector>

inline const QString VXMarkerFilterColorMaskName = QStringLiteral("marker_filter_color_mask");

// All of them are of this size.
pf::Size VXMarkerFilterImageSize();
// The funnels, each with a dark variant; the mask has none (it is only
// ever drawn tinted).
std::vector<QString> VXMarkerFilterImageNames();
void VXDrawMarkerFilterImage(pf::GraphicsContext& context, const QString& name, const pf::Rect& rect, double level);
