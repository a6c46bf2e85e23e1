#pragma once
// A content view shown next to an anchor rectangle of a parent view, in a
// rounded frame whose arrow points at the anchor; tells when it has gone.
// Shown once: callers make a new one each time.

#include "attributes/colors/VXFColor.h"
#include "pf/ui/View.h"
#include "controls/popovers/VXPopoverWindowDelegate.h"

#include <functional>
#include <memory>
#include <optional>

class VXPopover : public VXPopoverWindowDelegate {
public:
    VXPopover();
    ~VXPopover() override;

    void setParentView(pf::ui::View* view) { parentView_ = view; }
    pf::ui::View* parentView() const { return parentView_; }
    // The anchor in the parent view's coordinates; a shown popover moves.
    void setRectInParent(const pf::Rect& rect);
    pf::Rect rectInParent() const { return rectInParent_; }
    // Its size at show time is the popover's size.
    void setContentView(std::unique_ptr<pf::ui::View> view) { contentView_ = std::move(view); }
    // Called once the window has been hidden, whatever hid it.
    void setAbortBlock(std::function<void()> block) { abortBlock_ = std::move(block); }
    void setBackgroundColor(std::optional<VXFColor> color) { backgroundColor_ = color; }
    void setFrameColor(std::optional<VXFColor> color) { frameColor_ = color; }
    void setFrameWidth(double width) { frameWidth_ = width; }
    void setAllowPaletteClicks(bool flag) { allowPaletteClicks_ = flag; }
    void setAllowOverPalettes(bool flag) { allowOverPalettes_ = flag; }

    void show();
    void dismiss();
    bool isShown() const;

    // The content rectangle on the screen, and the anchor there.
    pf::Rect bestPopoverRect() const;
    pf::Rect focusRectInScreen() const;
    VXPopoverWindow* popoverWindow() const { return window_.get(); }

    void popoverWindowWillHide(VXPopoverWindow&) override;

private:
    void place(bool move);

    pf::ui::View* parentView_ = nullptr;
    pf::Rect rectInParent_{};
    std::unique_ptr<pf::ui::View> contentView_;
    std::function<void()> abortBlock_;
    std::optional<VXFColor> backgroundColor_, frameColor_;
    double frameWidth_ = 0;
    bool allowPaletteClicks_ = false;
    bool allowOverPalettes_ = false;
    std::unique_ptr<VXPopoverWindow> window_;
    class VXPopoverFrameView* frameView_ = nullptr;
};

// The base of controllers whose popover shows a content view they make.
class VXPopoverController {
public:
    virtual ~VXPopoverController() = default;

    // Shows once; the focus-rect getter must be set first.
    void showInParent(pf::ui::View* parent);
    void refreshPosition();
    void dismiss();
    void setCompletionBlock(std::function<void(VXPopoverController&)> block) { completionBlock_ = std::move(block); }
    void setFocusRectGetterBlock(std::function<pf::Rect(VXPopoverController&)> block)
    {
        focusRectGetterBlock_ = std::move(block);
    }
    VXPopover* popover() const { return popover_.get(); }

protected:
    // Throws std::logic_error "editorView not implemented by subclass".
    virtual std::unique_ptr<pf::ui::View> popoverContentView();
    virtual void willShowPopover() {}
    virtual void didShowPopover() {}
    virtual void willCallCompletion() {}

private:
    std::unique_ptr<VXPopover> popover_;
    std::function<void(VXPopoverController&)> completionBlock_;
    std::function<pf::Rect(VXPopoverController&)> focusRectGetterBlock_;
};
