/*
 * Draws one list row as a single line of text, cut with an ellipsis when it is too wide.
 * drawRect() gathers the row's flags, the appearance and the selection state, lets a static
 * function turn them into colour role, flags and weight, and builds one text run from the result.
 * The selection state is not stored here but read from the enclosing table cell at each drawing.
 */
#include "find-ui/strip/VXAttributeReplaceItemCellView.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"

void VXAttributeReplaceItemCellView::setTitle(const QString& title)
{
    title_ = title;
    setNeedsDisplay();
}

// Depends on its arguments alone. A section header ignores both isClear and selected; a plain row
// in dark mode that is selected and not clear gets role 35, both colour flags and bold.
VXAttributeReplaceTitleAttributes VXAttributeReplaceItemCellView::titleTextAttributesForSectionHeaderDarkModeIsClearSelected(
    bool sectionHeader, bool darkMode, bool isClear, bool selected)
{
    VXAttributeReplaceTitleAttributes attributes;
    const uint32_t dark = darkMode ? VXInterfaceColorDark : 0u;
    if (sectionHeader) {
        attributes.colorRole = 36;
        attributes.colorFlags = dark;
        attributes.bold = true;
        return attributes;
    }
    attributes.colorRole = 35;
    attributes.colorFlags = dark | (selected ? VXInterfaceColorSelected : 0u);
    // Combinations still waiting for a replacement stand out.
    attributes.bold = !isClear;
    return attributes;
}

bool VXAttributeReplaceItemCellView::drawnSelected() const
{
    // The nearest enclosing table cell decides; a view outside such a cell draws as unselected.
    for (pf::ui::View* view = superview(); view; view = view->superview())
        if (auto* cell = dynamic_cast<VXNewTableViewCellView*>(view))
            return cell->selected() && cell->isFocused() && cell->type() == 0;
    return false;
}

void VXAttributeReplaceItemCellView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (title_.isEmpty())
        return;
    const VXAttributeReplaceTitleAttributes attributes = titleTextAttributesForSectionHeaderDarkModeIsClearSelected(
        isSectionHeader_, pf::ui::Appearance::isDark(), isClear_, drawnSelected());
    pf::TextLabel::Run run;
    run.length = int(title_.size());
    run.family = "DejaVu Sans";
    run.size = attributes.fontSize;
    run.bold = attributes.bold;
    double components[5] = {0, 0, 0, 0, 1};
    const VXFColor color = VXFColor_InterfaceColor(attributes.colorRole, attributes.colorFlags);
    VXFColorWriteComponents(color, components);
    // Two components are a grey level and alpha, so the grey is spread over red, green and blue:
    // {0.5, 1} becomes {0.5, 0.5, 0.5, 1}.
    if (VXColorGetComponentCount(color) == 2) {
        run.rgba[0] = run.rgba[1] = run.rgba[2] = components[0];
        run.rgba[3] = components[1];
    } else {
        for (int i = 0; i < 4; ++i)
            run.rgba[i] = components[i];
    }
    pf::TextLabel::Layout layout;
    layout.rtl = pf::ui::Appearance::interfaceIsRTL();
    layout.width = bounds().size.width;
    layout.ellipsize = true;
    pf::TextLabel(title_, {run}, layout).draw(&context, {0, bounds().size.height});
}
