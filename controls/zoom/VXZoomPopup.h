#pragma once
// A popup of zooms and spread modes where a default is chosen (the
// document-setup preferences): a private zoom manager on the popup's own
// menu, without zoom in and out, the popup its client. Each choice stores the
// value, reselects and sends the popup's zoom action; isZoomAction tells
// whether it was a zoom or a spread mode.

#include "controls/zoom/VXZoomManager.h"

#include "pf/ui/PopUpButton.h"

#include <functional>

class VXZoomPopup : public pf::ui::PopUpButton, public VXZoomManagerClient {
public:
    explicit VXZoomPopup(const pf::Rect& frame);
    ~VXZoomPopup() override;

    double getZoomPercent() const { return nominalZoomValue_; }
    // Selects the item of the value (none when no item has it).
    void setZoomPercent(double value);
    VXSpreadMode* getSpreadMode() const { return spreadMode_; }
    // Reselects only for another mode; justSetSpreadMode only stores it.
    void setSpreadMode(VXSpreadMode* mode);
    void justSetSpreadMode(VXSpreadMode* mode) { spreadMode_ = mode; }
    bool isZoomAction() const { return isZoomAction_; }
    void adjustSelectionOfItem();
    VXZoomManager& zoomManager() { return zoomManager_; }

    // Sent after a zoom or a spread mode was chosen.
    std::function<void(VXZoomPopup&)> zoomAction;

    double getNominalZoomValueForZoomManager(VXZoomManager&) override { return nominalZoomValue_; }
    // 100 for the fitting zooms, which a default cannot measure.
    double getActualZoomValueForZoomManager(VXZoomManager&) override;
    VXSpreadMode* getSpreadModeForZoomManager(VXZoomManager&) override { return spreadMode_; }
    void setNominalZoomValueForZoomManager(double value, VXZoomManager&) override;
    void setSpreadModeForZoomManager(VXSpreadMode* mode, VXZoomManager&) override;

    // The menu's item actions do the work; the selection then shows the
    // value again (a cancelled "Other..." is not selected).
    void mouseDown(const pf::ui::MouseEvent& event) override;

private:
    double nominalZoomValue_ = 100;
    VXSpreadMode* spreadMode_;
    VXZoomManager zoomManager_;
    bool isZoomAction_ = false;
};
