/*
 * Draws one title of the folder list and measures it through the same label builder, so the width
 * reported for a title is the width it is drawn with. The view keeps just the text and the header
 * flag; whether it shows as selected is looked up in the surrounding cell when it is drawn.
 */
#include "app/templates/VXFileBrowserFolderListItemView.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"

#include <memory>

namespace {

std::unique_ptr<pf::TextLabel> folderListTitleLabel(const QString& title, bool header, bool selected, bool dark)
{
    pf::TextLabel::Run run;
    run.length = int(title.size());
    run.family = QStringLiteral("DejaVu Sans");
    run.size = VXFileBrowserFolderListItemView::kFontSize;
    run.bold = header;
    uint32_t flags = dark ? VXInterfaceColorDark : 0;
    // A header keeps its plain colour even in a selected row.
    if (!header && selected)
        flags |= VXInterfaceColorSelected;
    VXFColorGetRGBA(VXFColor_InterfaceColor(header ? 36 : 35, flags), run.rgba);
    return std::make_unique<pf::TextLabel>(title, std::vector<pf::TextLabel::Run>{run}, pf::TextLabel::Layout{});
}

} // namespace

VXFileBrowserFolderListItemView::VXFileBrowserFolderListItemView(const pf::Rect& frame, const QString& title,
                                                                 bool isSectionHeader)
    : View(frame), title_(title), isSectionHeader_(isSectionHeader)
{
    // Presses belong to the row, which selects.
    setIgnoresMouseEvents(true);
}

double VXFileBrowserFolderListItemView::widthForCellWithTitleIsSectionHeader(const QString& title, bool isSectionHeader)
{
    return folderListTitleLabel(title, isSectionHeader, false, false)->size().width;
}

bool VXFileBrowserFolderListItemView::drawSelected() const
{
    // Stops at the nearest cell, however deeply the view is nested in it; outside a cell the title
    // counts as unselected.
    for (pf::ui::View* v = superview(); v; v = v->superview())
        if (auto* cell = dynamic_cast<VXNewTableViewCellView*>(v))
            return cell->selected() && cell->isFocused() && cell->type() == 0;
    return false;
}

void VXFileBrowserFolderListItemView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (title_.isEmpty())
        return;
    auto label = folderListTitleLabel(title_, isSectionHeader_, drawSelected(), pf::ui::Appearance::isDark());
    // The label hangs from its top edge: in a row 27 high, a label of 15 starts at (27 + 15) / 2 =
    // 21 and ends at 6, leaving 6 on both sides.
    const pf::Rect b = bounds();
    // Its top edge, y growing upwards.
    label->draw(&context, {b.origin.x, b.origin.y + (b.size.height + label->size().height) / 2});
}
