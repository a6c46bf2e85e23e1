#pragma once
// The small modal panel behind the font size pop-up's "Other...": it asks
// for one size in points, from a bit above 0 up to the largest size a
// document keeps. The floating palettes are disabled while it runs.

#include "controls/panels/VXModalGetterPanels.h"

class VXOtherFontSizePanel {
public:
    VXOtherFontSizePanel();

    // The size entered, or 0 when cancelled (or 0, or nothing that reads as a
    // number, was entered). Sizes past the limits are put back to the limit
    // passed, with the beep, and the panel stays.
    double getOtherSize(double currentSize);

    void ok() { numberPanel_.ok(); }
    void cancel() { numberPanel_.cancel(); }
    bool finishedOK() const { return finishedOK_; }
    // The size field and the window; none before the first question.
    pf::ui::TextField* otherFontSize() const { return numberPanel_.field(); }
    pf::ui::Window* panel() const { return numberPanel_.panel(); }
    // The warning sound of refused sizes.
    std::function<void()>& beep() { return numberPanel_.beep; }

private:
    VXModalNumberGetterPanel numberPanel_;
    bool finishedOK_ = false;
};
