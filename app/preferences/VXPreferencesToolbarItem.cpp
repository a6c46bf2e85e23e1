/*
 * Measures and draws one pane button, an icon above its title, and holds the pane's view while the
 * pane is not shown. Measuring and drawing build the title from the same helper, so the text takes
 * the space that was reserved for it. The toolbar uses the optimal size to share out its width and
 * then passes back the rectangle to draw in.
 */
#include "app/preferences/VXPreferencesToolbarItem.h"

#include "foundation/ui/VXInterfaceAdditions.h"
#include "controls/drawing/VXUIDrawing.h"

#include "pf/GraphicsContext.h"
#include "pf/TextLabel.h"
#include "pf/ui/View.h"

#include <algorithm>
#include <cmath>

namespace {

pf::TextLabel::Run prefsToolbarTitleRun(const QString& title, bool tracked, bool darkMode)
{
    pf::TextLabel::Run run;
    run.length = int(title.size());
    run.family = QStringLiteral("sans-serif");
    run.size = VXPreferencesToolbarItem::kTitleSize;
    run.bold = tracked;
    const double gray = darkMode ? 0.92 : 0.0;
    run.rgba[0] = run.rgba[1] = run.rgba[2] = gray;
    run.rgba[3] = darkMode ? 1.0 : 0.85;
    return run;
}

// Halves away from zero.
double prefsToolbarRound(double value) { return std::round(value); }

} // namespace

// view_ is read from parked_, so parked_ must be declared before it; the plain pointer still
// reaches the view once ownership has moved on.
VXPreferencesToolbarItem::VXPreferencesToolbarItem(std::unique_ptr<pf::ui::View> view, const QString& iconName,
                                                   const QString& title, const QString& identifier)
    : parked_(std::move(view)), view_(parked_.get()), icon_(dynamicImageNamed(iconName)), title_(title), identifier_(identifier)
{
}

pf::Size VXPreferencesToolbarItem::iconSize() const
{
    // Without an icon a fixed square is still reserved, so the title keeps its place below an
    // empty space.
    if (icon_)
        return icon_->size();
    return {kMissingIconSide, kMissingIconSide};
}

pf::Size VXPreferencesToolbarItem::titleSize(bool tracked) const
{
    // Dark mode changes only the colour of the run, so a size measured with false holds for both.
    return pf::TextLabel(title_, {prefsToolbarTitleRun(title_, tracked, false)}, {}).size();
}

pf::Size VXPreferencesToolbarItem::optimalSize() const
{
    // The title is measured bold, as it looks while pressed, so pressing does not change the
    // button's width. An icon 32 wide and a bold title 50 wide give max(44, 58) = 58.
    const double width = std::max(iconSize().width + 12, titleSize(true).width + 8);
    return {std::ceil(float(width)), kHeight};
}

void VXPreferencesToolbarItem::drawInRect(pf::GraphicsContext& context, const pf::Rect& rect, bool selected, bool tracked,
                                          bool darkMode) const
{
    if (selected) {
        const pf::Rect frame = pf::makeRect(rect.origin.x, prefsToolbarRound(rect.origin.y + (rect.size.height - kHeight) / 2),
                                            rect.size.width, kHeight);
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(&context, frame, 4, false);
    }
    const pf::Size icon = iconSize();
    const pf::Size title = titleSize(tracked);
    // The block has the same width pressed or not, so the icon stays put horizontally while the
    // title turns bold and is centred anew.
    const double blockWidth = optimalSize().width;
    const double blockHeight = icon.height + title.height;
    const double blockX = prefsToolbarRound(rect.origin.x + (rect.size.width - blockWidth) / 2);
    const double blockY = prefsToolbarRound(rect.origin.y + (rect.size.height - blockHeight) / 2);
    if (icon_) {
        // The icon stands above the title (y grows upwards).
        const pf::Rect iconRect = pf::makeRect(prefsToolbarRound(blockX + (blockWidth - icon.width) / 2),
                                               blockY + title.height, icon.width, icon.height);
        icon_->drawInRectFromRectAlpha(iconRect, pf::makeRect(0, 0, icon.width, icon.height), tracked ? 0.6 : 1.0);
    }
    const pf::TextLabel label(title_, {prefsToolbarTitleRun(title_, tracked, darkMode)}, {});
    const double titleX = blockX + (blockWidth - title.width) / 2;
    // This is the height at which the icon's lower edge lies, so the title hangs directly below
    // it.
    label.draw(&context, {titleX, blockY + title.height});
}
