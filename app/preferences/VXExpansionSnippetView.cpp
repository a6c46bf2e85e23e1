/*
 * Draws one snippet row: the label, and the shortcut inside a filled pill. On each draw the texts
 * are built and measured first, their widths and the current bounds go to layoutForRow, and the
 * boxes it returns are used to clip and place the texts. Nothing is cached between draws, so a
 * changed item, width or appearance shows at the next one.
 */
#include "app/preferences/VXExpansionSnippetView.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "pf/GraphicsContext.h"
#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"

#include <algorithm>

namespace {

constexpr double kMargin = 8;
constexpr double kFontSize = 13;
constexpr double kPillRadius = 8;
constexpr double kPillInset = 4;

std::unique_ptr<pf::TextLabel> rowLabel(const QString& text, int32_t role, uint32_t flags)
{
    pf::TextLabel::Run run;
    // One run covers the whole text, its length counted in QString's UTF-16 units.
    run.length = int(text.size());
    run.family = QStringLiteral("DejaVu Sans");
    run.size = kFontSize;
    run.bold = true;
    VXFColorGetRGBA(VXFColor_InterfaceColor(role, flags), run.rgba);
    return std::make_unique<pf::TextLabel>(text, std::vector<pf::TextLabel::Run>{run}, pf::TextLabel::Layout{});
}

void fillRoundedRect(pf::GraphicsContext& context, const pf::Rect& r, double radius)
{
    // Limiting the radius to half of each side keeps opposite corners from overlapping; a pill 10
    // points wide gets a radius of 5.
    radius = std::min({radius, r.size.width / 2, r.size.height / 2});
    // The control points of a quarter circle drawn with one cubic curve.
    const double k = radius * 0.5523;
    const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    context.moveTo({x0 + radius, y0});
    context.lineTo({x1 - radius, y0});
    context.curveTo({x1 - radius + k, y0}, {x1, y0 + radius - k}, {x1, y0 + radius});
    context.lineTo({x1, y1 - radius});
    context.curveTo({x1, y1 - radius + k}, {x1 - radius + k, y1}, {x1 - radius, y1});
    context.lineTo({x0 + radius, y1});
    context.curveTo({x0 + radius - k, y1}, {x0, y1 - radius + k}, {x0, y1 - radius});
    context.lineTo({x0, y0 + radius});
    context.curveTo({x0, y0 + radius - k}, {x0 + radius - k, y0}, {x0 + radius, y0});
    context.closePath();
    context.fillPath();
}

} // namespace

std::unique_ptr<VXExpansionSnippetView> VXExpansionSnippetView::viewWithAutoExpansionItem(VXExpansionSnippet* item)
{
    // The frame is only a starting size, since drawing works from the bounds of the moment.
    auto view = std::make_unique<VXExpansionSnippetView>(pf::makeRect(0, 0, 100, 20));
    view->setItem(item);
    return view;
}

// Both widths include padding: 4 points for the label, 16 for the pill. In a row of 250, 234 are
// available; texts of 200 and 60 ask for 204 and 76, so the label shrinks to 158 and the pill
// stays whole. With a shortcut text of 300 the label gets its quarter, 58.5, and the pill the
// remaining 175.5. Rows narrower than the two margins give negative widths, which drawRect clamps
// to zero.
VXExpansionSnippetView::Layout VXExpansionSnippetView::layoutForRow(double rowWidth, double labelTextWidth,
                                                                    double shortcutTextWidth, bool rtl)
{
    const double available = rowWidth - 2 * kMargin;
    Layout layout;
    layout.labelWidth = labelTextWidth + 4;
    layout.pillWidth = shortcutTextWidth + 16;
    if (available < layout.labelWidth + layout.pillWidth) {
        layout.labelWidth = std::max(0.25 * available, available - layout.pillWidth);
        if (available < layout.labelWidth + layout.pillWidth)
            layout.pillWidth = available - layout.labelWidth;
    }
    if (rtl) {
        layout.pillX = kMargin;
        // The added 4 makes up for the label's padding, so that its visible text ends exactly at
        // the right margin.
        layout.labelX = rowWidth - kMargin - layout.labelWidth + 4;
    } else {
        layout.labelX = kMargin;
        layout.pillX = rowWidth - kMargin - layout.pillWidth;
    }
    return layout;
}

bool VXExpansionSnippetView::drawSelected() const
{
    // The nearest enclosing cell decides; outside a cell the answer is false.
    for (pf::ui::View* v = superview(); v; v = v->superview())
        if (auto* cell = dynamic_cast<VXNewTableViewCellView*>(v))
            return cell->selected() && cell->isFocused() && cell->type() == 0;
    return false;
}

void VXExpansionSnippetView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (!item_)
        return;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const uint32_t labelFlags = (pf::ui::Appearance::isDark() || drawSelected()) ? uint32_t(VXInterfaceColorDark) : 0u;
    auto label = rowLabel(item_->visualLabel(), 35, labelFlags);
    auto shortcut = rowLabel(item_->visualAbbreviaion(), 34, VXInterfaceColorDark);
    const pf::Rect b = bounds();
    const Layout layout = layoutForRow(b.size.width, label->size().width, shortcut->size().width, rtl);

    // y grows upwards: a text's top edge is above its box's middle.
    context.saveGState();
    // The clip cuts off a label that was given less room than its text needs, keeping it out of
    // the pill.
    context.clipToRect(pf::makeRect(b.origin.x + layout.labelX, b.origin.y, std::max(0.0, layout.labelWidth - 4), b.size.height));
    label->draw(&context, {b.origin.x + layout.labelX, b.origin.y + (b.size.height + label->size().height) / 2});
    context.restoreGState();

    const pf::Rect pill = pf::makeRect(b.origin.x + layout.pillX, b.origin.y + kPillInset, std::max(0.0, layout.pillWidth),
                                       std::max(0.0, b.size.height - 2 * kPillInset));
    double rgba[4];
    VXFColorGetRGBA(VXFColor_InterfaceColor(34, 0), rgba);
    context.setFillColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    fillRoundedRect(context, pill, kPillRadius);
    context.saveGState();
    // A pill at full width leaves its text one spare point here: text 60, pill 76, clip 61.
    context.clipToRect(pf::makeRect(pill.origin.x + 8, pill.origin.y, std::max(0.0, layout.pillWidth - 15), pill.size.height));
    shortcut->draw(&context, {pill.origin.x + 8, pill.origin.y + (pill.size.height + shortcut->size().height) / 2});
    context.restoreGState();
}
