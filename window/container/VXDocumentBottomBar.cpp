/*
 * Creates the controls of the row once, in the constructor, and places them again whenever the
 * frame changes. The view tree owns the controls; the raw pointers kept here serve for layout and
 * for the accessors. Layout hands out the width from the leading edge, shrinks the status text
 * when room is short, and shows the style controls only if the remainder can hold them. It uses
 * the pointers without null tests, so it must not run before they are all set.
 */
#include "window/container/VXDocumentBottomBar.h"

#include "pf/ui/Appearance.h"

#include <algorithm>

VXDocumentBottomBar::VXDocumentBottomBar(const pf::Rect& frame, VXDocumentZoomButtonDelegate* delegate) : View(frame)
{
    // Only a starting size: the layout at the end of the constructor gives each button its real
    // place.
    const pf::Rect small = pf::makeRect(0, 0, kIconButtonWidth, kHeight);
    outlineButton_ = addButton(std::make_unique<VXDocumentBottomBarButton>(small), VXDocumentBottomBarButton::PushButton,
                               QStringLiteral("doc_bottom_outline"), QStringLiteral("Show/Hide Side Pane"), delegate);
    // The first button stands at the edge of the bar and needs no line there. The others draw
    // their left edge but no right one, which leaves a single line between neighbours.
    outlineButton_->setDrawsLeftEdge(false);
    auto zoom = std::make_unique<VXDocumentZoomButton>(pf::makeRect(0, 0, kZoomButtonWidth, kHeight));
    // The pointer is taken before the move, which empties `zoom`.
    zoomButton_ = zoom.get();
    addSubview(std::move(zoom));
    zoomButton_->setToolTip(QStringLiteral("Set Document Zoom and Spread mode"));
    zoomButton_->setDrawsRightEdge(false);
    zoomButton_->setDelegate(delegate);
    toggleSplitButton_ = addButton(std::make_unique<VXDocumentBottomBarButton>(small),
                                   VXDocumentBottomBarButton::PushButton,
                                   QStringLiteral("doc_bottom_split_toggle_split"), QStringLiteral("Toggle Split View"),
                                   delegate);
    pageStatusButton_ = addButton(std::make_unique<VXDocumentBottomBarButton>(small),
                                  VXDocumentBottomBarButton::StatusText, QString(), QString(), delegate);
    gotoPageButton_ = addButton(std::make_unique<VXDocumentBottomBarButton>(small), VXDocumentBottomBarButton::PushButton,
                                QStringLiteral("doc_bottom_goto_page"), QStringLiteral("Go to page"), delegate);
    auto pageButton = [&](const char* image, const char* toolTip) {
        return addButton(std::make_unique<VXDocumentBottomBarButton>(small), VXDocumentBottomBarButton::PushButton,
                         QString::fromLatin1(image), QString::fromLatin1(toolTip), delegate);
    };
    pageHome_ = pageButton("doc_bottom_page_first", "First Page");
    pageUp_ = pageButton("doc_bottom_page_up", "Page Up");
    pageDown_ = pageButton("doc_bottom_page_down", "Page Down");
    pageEnd_ = pageButton("doc_bottom_page_last", "Last Page");
    navigationButton_ = static_cast<VXNavigationButton*>(
        addSubview(std::make_unique<VXNavigationButton>(pf::makeRect(0, 0, kNavigationButtonWidth, kHeight))));
    // The filler has no delegate, so it reports to nobody. The pop-up and the well are added after
    // it because they lie within its area.
    pageBackground_ = addButton(std::make_unique<VXDocumentBottomBarButton>(small), VXDocumentBottomBarButton::FrameOnly,
                                QString(), QString(), nullptr);
    styleSetPopup_ = static_cast<VXStyleSetPopup*>(
        addSubview(std::make_unique<VXStyleSetPopup>(pf::makeRect(0, 0, kStyleSetPopupWidth, kHeight))));
    styleSetPopup_->setToolTip(QStringLiteral("Style Set"));
    styleWell_ = static_cast<VXStyleWell*>(
        addSubview(std::make_unique<VXStyleWell>(pf::makeRect(0, 0, kStyleWellWidth, kHeight))));
    // The base constructor cannot reach this class's frameDidChange, so the first layout is asked
    // for here, once every pointer is set.
    layOutButtons();
}

VXDocumentBottomBarButton* VXDocumentBottomBar::addButton(std::unique_ptr<VXDocumentBottomBarButton> button,
                                                          int32_t type, const QString& image, const QString& toolTip,
                                                          VXDocumentBottomBarButtonDelegate* delegate)
{
    // The cast relies on addSubview returning the view it was given; `button` is empty after the
    // move.
    VXDocumentBottomBarButton* added = static_cast<VXDocumentBottomBarButton*>(addSubview(std::move(button)));
    added->setType(type);
    added->setImageName(image);
    if (!toolTip.isEmpty())
        added->setToolTip(toolTip);
    added->setDrawsRightEdge(false);
    added->setDelegate(delegate);
    return added;
}

void VXDocumentBottomBar::layOutButtons()
{
    const double width = bounds().size.width;
    // Seven icon buttons: side pane, split, go to page and the four page buttons. The sum is 210 +
    // 100 + 46 = 356.
    const double height = bounds().size.height;
    // The status text gives way first when the window is narrow.
    const double fixed = 7 * kIconButtonWidth + kZoomButtonWidth + kNavigationButtonWidth;
    // One more icon width is held back for the bare frame. A bar 1000 wide leaves 614, cut to the
    // full 280; one 500 wide leaves 114; at 386 or less the text has no width.
    const double status = std::clamp(width - fixed - kIconButtonWidth, 0.0, kPageStatusWidth);
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    double x = 0;
    // `x` counts from the leading edge in both directions and only the frame is mirrored: in a bar
    // 1000 wide, the first 30-point button lies at 0, or at 970 from right to left.
    auto place = [&](pf::ui::View* view, double w) {
        view->setFrame(pf::makeRect(rtl ? width - x - w : x, 0, w, height));
        x += w;
    };
    place(outlineButton_, kIconButtonWidth);
    place(zoomButton_, kZoomButtonWidth);
    place(toggleSplitButton_, kIconButtonWidth);
    place(pageStatusButton_, status);
    place(gotoPageButton_, kIconButtonWidth);
    for (VXDocumentBottomBarButton* button : {pageHome_, pageUp_, pageDown_, pageEnd_})
        place(button, kIconButtonWidth);
    place(navigationButton_, kNavigationButtonWidth);
    // The bare frame fills the rest of the row; the style well stands on
    // its trailing end while there is room for it, and the style-set
    // pop-up before the well while there is room for both (the well gives
    // way first), inside the bar's top and bottom lines.
    const double rest = std::max(0.0, width - x);
    const bool both = rest >= VXStyleWell::kMinimumWidth + kStyleSetPopupWidth;
    const double popup = both ? kStyleSetPopupWidth : 0;
    const double well = rest - popup >= VXStyleWell::kMinimumWidth ? std::min(kStyleWellWidth, rest - popup) : 0;
    const double wellX = x + rest - well;
    const double popupX = wellX - popup;
    // The positions of the well and the pop-up must be known before this call, which moves `x` on
    // to the end of the row.
    place(pageBackground_, rest);
    // One point stays free above and below, so a bar 23 high gives controls 21 high.
    const double inner = std::max(0.0, height - 2);
    styleWell_->setHidden(well == 0);
    styleWell_->setFrame(pf::makeRect(rtl ? width - wellX - well : wellX, 1, well, inner));
    styleSetPopup_->setHidden(popup == 0);
    styleSetPopup_->setFrame(pf::makeRect(rtl ? width - popupX - popup : popupX, 1, popup, inner));
}

void VXDocumentBottomBar::setPageButtonsEnabled(bool enabled)
{
    for (VXDocumentBottomBarButton* button : {pageHome_, pageUp_, pageDown_, pageEnd_})
        button->setEnabled(enabled);
}

void VXDocumentBottomBar::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const double level = pf::ui::Appearance::isDark() ? 0.17 : 0.93;
    context.setFillColor(level, level, level, 1);
    // Paints the whole bounds, whatever part was asked for.
    context.fillRect(bounds());
}

pf::ui::AccessibleControl VXDocumentBottomBar::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::StatusBar;
    control.name = QStringLiteral("Bottom bar");
    return control;
}
