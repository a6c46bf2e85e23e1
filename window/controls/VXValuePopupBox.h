#pragma once
// A length shown beside what the user drags or clicks (a ruler marker, a
// table edge, an object): a small borderless window over the parent view,
// centred on a point of it. Read-only it follows the drag; with input on the
// user types a value and Return reports it through the action, Escape
// through the escape (nothing when none is set).

#include "window/controls/VXRulerValuePopupView.h"

#include "controls/popovers/VXPopoverWindow.h"

#include "pf/Object.h"

#include <functional>
#include <memory>

class VXValuePopupBox {
public:
    // The parent view is not owned; the box lives no longer than it.
    explicit VXValuePopupBox(pf::ui::View* parentView);
    ~VXValuePopupBox();
    VXValuePopupBox(const VXValuePopupBox&) = delete;
    VXValuePopupBox& operator=(const VXValuePopupBox&) = delete;

    void setValue(double value);
    double value() const;
    // The point of the parent view the box is centred on.
    void setPopupPosition(pf::Point position);
    pf::Point popupPosition() const { return position_; }
    void show();
    void close();
    // Set before the first show: the window takes key status only with input on.
    void setInputEnabled(bool enabled);
    bool inputEnabled() const;

    void setAction(std::function<void(VXValuePopupBox&)> action) { action_ = std::move(action); }
    void setEscape(std::function<void(VXValuePopupBox&)> escape) { escape_ = std::move(escape); }
    void setRepresentedObject(pf::Ref<pf::Object> object) { representedObject_ = std::move(object); }
    pf::Object* representedObject() const { return representedObject_.get(); }

    // The window's bottom left, in the parent window's content coordinates,
    // that centres it on the position.
    pf::Point calculatePopupOrigin() const;
    bool isShown() const { return window_ && window_->isVisible(); }
    VXRulerValuePopupView* popupView() { return ensureView(); }
    VXPopoverWindow* popoverWindow() const { return window_.get(); }

private:
    VXRulerValuePopupView* ensureView();
    VXPopoverWindow* ensureWindow();

    pf::ui::View* parentView_;
    std::unique_ptr<VXRulerValuePopupView> pendingView_;   // until the window takes it
    VXRulerValuePopupView* view_ = nullptr;
    std::unique_ptr<VXPopoverWindow> window_;
    pf::Point position_{};
    std::function<void(VXValuePopupBox&)> action_;
    std::function<void(VXValuePopupBox&)> escape_;
    pf::Ref<pf::Object> representedObject_;
};
