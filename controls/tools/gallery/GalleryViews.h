#pragma once
// The views of the gallery that are no controls of their own: its
// background, a labelled button, a slider and a popover's content.

#include "controls/tools/gallery/GalleryReport.h"

#include "controls/buttons/VXBlockBasedButton.h"

#include <functional>

// The window background with the colour swatches, chrome and badge drawn on it.
class GalleryBackground : public pf::ui::View {
public:
    GalleryBackground(const pf::Rect& frame, bool rtl) : View(frame), rtl_(rtl) {}
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    // Where the swatch of a colour role stands (roles 1 to 54).
    pf::Rect swatchRect(int role) const;
    // A rectangle of the left-to-right layout, mirrored in a right-to-left one.
    pf::Rect placed(const pf::Rect& ltr) const;

private:
    bool rtl_;
};

// A block-based button with a button-like frame and a title.
std::unique_ptr<VXBlockBasedButton> makeTitledButton(const pf::Rect& frame, const QString& title, bool withArrow);

// A horizontal slider from 0 to 100 that follows the mouse while it is down.
class GallerySlider : public pf::ui::View {
public:
    GallerySlider(const pf::Rect& frame, bool rtl) : View(frame), rtl_(rtl) {}
    std::function<void(int)> released;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    int value() const { return value_; }

private:
    void follow(double x);
    bool rtl_;
    int value_ = 0;
};

// The content of the gallery's popover: a title that takes keys and
// handles none of them.
class GalleryPopoverContent : public pf::ui::View {
public:
    explicit GalleryPopoverContent(const pf::Rect& frame) : View(frame) {}
    bool acceptsFirstResponder() const override { return true; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
};
