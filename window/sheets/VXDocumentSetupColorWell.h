#pragma once
// The page background's colour well of the document setup sheet: a framed
// swatch of the colour it shows; a click while enabled brings up the
// desktop's colour picker, whose picks go to the well's action.

#include "pf/Object.h"
#include "pf/ui/View.h"

#include <functional>

class VXColor;

class VXDocumentSetupColorWell : public pf::ui::View {
public:
    explicit VXDocumentSetupColorWell(const pf::Rect& frame);
    ~VXDocumentSetupColorWell() override;

    VXColor* color() const { return color_.get(); }
    void setColor(pf::Ref<VXColor> color);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    std::function<void(double red, double green, double blue, double alpha)> action;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;

private:
    pf::Ref<VXColor> color_;
    bool enabled_ = true;
};
