#pragma once
// What the export options views share: a background of the panels' colour
// the save panel shows below its own controls, and rows of check boxes and
// labels placed from its top.

#include "controls/buttons/VXCheckboxButton.h"

#include "pf/ui/View.h"

#include <QString>

#include <memory>

// The accessory's root view, `height` points high.
std::unique_ptr<pf::ui::View> VXMakeExportAccessoryView(double width, double height);

// A check box in the row (0 the first) of a root view made above.
VXCheckboxButton* VXAddExportCheckbox(pf::ui::View& root, int row, const QString& title, double indent = 0);
// The frame of the control part of a row, after its label's width.
pf::Rect VXExportRowFrame(const pf::ui::View& root, int row, double labelWidth, double width);
// A label at the start of the row.
void VXAddExportLabel(pf::ui::View& root, int row, const QString& text, double width);
