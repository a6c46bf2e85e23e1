#pragma once
// The row of flat buttons along the bottom of a document window, from the
// leading edge: the side-pane toggle, the zoom popup, the split toggle, the
// page status text, go to page, the first page, page up, page down and last
// page buttons, the navigation (back and forward) button, a bare frame
// that fills the rest, and at the trailing end the style-set pop-up and
// the style well. The
// window is the buttons' delegate. (The track-changes strip is not part of
// this row: the window container puts it above the panes.)

#include "controls/bottombar/VXDocumentBottomBarButton.h"
#include "controls/buttons/VXNavigationButton.h"
#include "controls/zoom/VXDocumentZoomButton.h"
#include "window/styles/VXStyleSetPopup.h"
#include "window/styles/VXStyleWell.h"

class VXDocumentBottomBar : public pf::ui::View {
public:
    static constexpr double kHeight = 23;
    static constexpr double kIconButtonWidth = 30;
    static constexpr double kZoomButtonWidth = 100;
    static constexpr double kPageStatusWidth = 280;
    // Its back and forward squares side by side.
    static constexpr double kNavigationButtonWidth = 2 * kHeight;
    static constexpr double kStyleWellWidth = 220;
    static constexpr double kStyleSetPopupWidth = 140;

    // Sets the buttons up with their images, tool tips, edges and delegate.
    VXDocumentBottomBar(const pf::Rect& frame, VXDocumentZoomButtonDelegate* delegate);

    VXDocumentBottomBarButton* outlineButton() const { return outlineButton_; }
    VXDocumentZoomButton* zoomButton() const { return zoomButton_; }
    VXDocumentBottomBarButton* toggleSplitButton() const { return toggleSplitButton_; }
    VXDocumentBottomBarButton* pageStatusButton() const { return pageStatusButton_; }
    VXDocumentBottomBarButton* gotoPageButton() const { return gotoPageButton_; }
    VXDocumentBottomBarButton* pageHomeButton() const { return pageHome_; }
    VXDocumentBottomBarButton* pageUpButton() const { return pageUp_; }
    VXDocumentBottomBarButton* pageDownButton() const { return pageDown_; }
    VXDocumentBottomBarButton* pageEndButton() const { return pageEnd_; }
    VXNavigationButton* navigationButton() const { return navigationButton_; }
    VXDocumentBottomBarButton* pageBackground() const { return pageBackground_; }
    VXStyleWell* styleWell() const { return styleWell_; }
    VXStyleSetPopup* styleSetPopup() const { return styleSetPopup_; }
    // The four page buttons enabled or disabled together.
    void setPageButtonsEnabled(bool enabled);

    void frameDidChange() override { layOutButtons(); }
    // The bar's own background under the buttons.
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

    // The window's status bar.
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    VXDocumentBottomBarButton* addButton(std::unique_ptr<VXDocumentBottomBarButton> button, int32_t type,
                                         const QString& image, const QString& toolTip,
                                         VXDocumentBottomBarButtonDelegate* delegate);
    void layOutButtons();

    VXDocumentBottomBarButton* outlineButton_ = nullptr;
    VXDocumentZoomButton* zoomButton_ = nullptr;
    VXDocumentBottomBarButton* toggleSplitButton_ = nullptr;
    VXDocumentBottomBarButton* pageStatusButton_ = nullptr;
    VXDocumentBottomBarButton* gotoPageButton_ = nullptr;
    VXDocumentBottomBarButton* pageHome_ = nullptr;
    VXDocumentBottomBarButton* pageUp_ = nullptr;
    VXDocumentBottomBarButton* pageDown_ = nullptr;
    VXDocumentBottomBarButton* pageEnd_ = nullptr;
    VXNavigationButton* navigationButton_ = nullptr;
    VXDocumentBottomBarButton* pageBackground_ = nullptr;
    VXStyleSetPopup* styleSetPopup_ = nullptr;
    VXStyleWell* styleWell_ = nullptr;
};
