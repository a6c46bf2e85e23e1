/*
 * Places labels, check boxes and other controls in rows counted from the top of a root view. The
 * row helpers go through placedInExportRow, which reads the root's size at that moment, so the
 * root must have its final size before rows are added.
 */
#include "window/exports/VXExportPanelParts.h"

#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "pf/ui/Appearance.h"

namespace {

// A root of n rows needs 26 * n + 24 points of height: 76 for two rows, 102 for three.
constexpr double kExportRowHeight = 26;
constexpr double kExportMargin = 12;

// A rectangle of the root view given from its leading edge and top, so the
// rows read the same way in both directions.
pf::Rect placedInExportRow(const pf::ui::View& root, double x, int row, double width, double height)
{
    const pf::Size size = root.frame().size;
    // y counts upward from the bottom, and the control is centred in its row. In a root 128 high,
    // a check box 20 high in row 0 gets 128 - 12 - 26 + 3 = 93.
    const double y = size.height - kExportMargin - (row + 1) * kExportRowHeight + (kExportRowHeight - height) / 2;
    const double left = pf::ui::Appearance::interfaceIsRTL() ? size.width - x - width : x;
    return pf::makeRect(left, y, width, height);
}

} // namespace

std::unique_ptr<pf::ui::View> VXMakeExportAccessoryView(double width, double height)
{
    auto root = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, width, height));
    root->setBackgroundColorType(11);
    return root;
}

VXCheckboxButton* VXAddExportCheckbox(pf::ui::View& root, int row, const QString& title, double indent)
{
    // An indent moves the start and takes as much off the width, so the far edge stays put: in a
    // root 460 wide, an indent of 20 gives 32 to 448.
    const double width = root.frame().size.width - 2 * kExportMargin - indent;
    return static_cast<VXCheckboxButton*>(
        root.addSubview(std::make_unique<VXCheckboxButton>(placedInExportRow(root, kExportMargin + indent, row, width, 20), title)));
}

pf::Rect VXExportRowFrame(const pf::ui::View& root, int row, double labelWidth, double width)
{
    return placedInExportRow(root, kExportMargin + labelWidth + 6, row, width, 24);
}

void VXAddExportLabel(pf::ui::View& root, int row, const QString& text, double width)
{
    root.addSubview(std::make_unique<VXLabelView>(placedInExportRow(root, kExportMargin, row, width, 18), text, 12, false));
}
