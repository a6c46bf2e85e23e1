#pragma once
// The pictures of the tag filter button: a luggage tag, drawn thin while the
// lists are not filtered, stronger with one tag chosen and with a second tag
// behind it when several are.

#include "pf/GraphicsContext.h"

#include <QString>

#include <vector>

// All of them are of this size.
pf::Size VXTagFilterImageSize();
// Each has a dark variant.
std::vector<QString> VXTagFilterImageNames();
void VXDrawTagFilterImage(pf::GraphicsContext& context, const QString& name, const pf::Rect& rect, double level);
