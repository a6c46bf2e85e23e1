#pragma once
// The pictures of the kinds of table border: a small grid of cells whose
// lines of the kind are drawn solid and the others faint, or a cell with
// one diagonal. Meant to be drawn tinted (only their opacity counts).

#include "controls/images/VXControlImage.h"

#include <memory>

// The picture of the name ("style_border_type_selector_…"), or none.
std::shared_ptr<const VXControlImage> VXBorderTypeImageNamed(const QString& name);
