#pragma once
// The bottom bar's zoom popup: a private zoom manager on the button's own
// menu (without zoom in and out), with the button as its client. It shows
// an aspect configuration; a choice makes a new configuration and tells the
// delegate, which applies it to the window's current pane.

#include "controls/bottombar/VXDocumentBottomBarButton.h"
#include "controls/zoom/VXDocumentZoomButtonDelegate.h"
#include "controls/zoom/VXZoomManager.h"

#include "document/settings/VXAspectConfiguration.h"

#include <QString>

#include <memory>
#include <optional>

class VXDocumentZoomButton : public VXDocumentBottomBarButton, public VXZoomManagerClient {
public:
    explicit VXDocumentZoomButton(const pf::Rect& frame);
    ~VXDocumentZoomButton() override;

    VXZoomManager& zoomManager() { return *zoomManager_; }
    VXAspectConfiguration* aspectConfiguration() const { return aspectConfiguration_.get(); }
    void setAspectConfiguration(pf::Ref<VXAspectConfiguration> configuration);

    double getNominalZoomValueForZoomManager(VXZoomManager&) override;
    // The nominal value, but for the fitting zooms the delegate's answer
    // (100 without one).
    double getActualZoomValueForZoomManager(VXZoomManager&) override;
    VXSpreadMode* getSpreadModeForZoomManager(VXZoomManager&) override;
    void setNominalZoomValueForZoomManager(double value, VXZoomManager&) override;
    void setSpreadModeForZoomManager(VXSpreadMode* mode, VXZoomManager&) override;
    // After the menu closed the selection shows the configuration again,
    // not the item picked (a cancelled "Other..." leaves the zoom as it was).
    void handlePopupItemSelection() override;

    // A percentage typed while the menu shows ("150", "150 %") becomes the
    // zoom when it lies from 10 to 1600; anything else is refused with
    // words, the zoom kept. Answers the refusal, or nothing when taken.
    std::optional<QString> takeTypedZoom(const QString& typed);

protected:
    const pf::ui::Menu::TypedEntry* typedEntry() const override { return &typedZoom_; }

private:
    void adjustSelectionOfItem();
    void changeConfiguration(pf::Ref<VXAspectConfiguration> configuration);

    std::unique_ptr<VXZoomManager> zoomManager_;
    pf::Ref<VXAspectConfiguration> aspectConfiguration_;
    pf::ui::Menu::TypedEntry typedZoom_;
};
