#pragma once
// What a popover's window tells its owner as it shows and hides. Kept
// apart from the window so that popovers can listen without reading how the
// window animates.

class VXPopoverWindow;

class VXPopoverWindowDelegate {
public:
    virtual ~VXPopoverWindowDelegate() = default;
    virtual void popoverWindowWillDisplay(VXPopoverWindow&) {}
    virtual void popoverWindowWillHide(VXPopoverWindow&) {}
};
