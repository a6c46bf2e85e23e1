#pragma once
// The background and container view of panes, strips, panels and popovers:
// a gradient or a background colour (a colour, or a role of the interface
// colour table that follows the appearance and the window's activity), a
// background image, a three-part image, a bottom line, a frame, top lines,
// and last whatever its delegate draws.

#include "attributes/colors/VXFColor.h"
#include "pf/ui/View.h"
#include "controls/images/VXControlImage.h"

#include <memory>
#include <optional>
#include <vector>

class VXSimpleColorView;

class VXSimpleColorViewDelegate {
public:
    virtual ~VXSimpleColorViewDelegate() = default;
    virtual void drawSimpleColorViewInContextRect(VXSimpleColorView&, pf::GraphicsContext&, const pf::Rect&) {}
    // True when it laid the subviews out itself.
    virtual bool simpleColorViewResizeSubviewsWithOldSize(VXSimpleColorView&, pf::Size) { return false; }
};

class VXSimpleColorView : public pf::ui::View {
public:
    explicit VXSimpleColorView(const pf::Rect& frame) : View(frame) {}

    void setDelegate(VXSimpleColorViewDelegate* delegate) { delegate_ = delegate; }
    void setBackgroundColor(std::optional<VXFColor> color);
    void setBackgroundColorForBackgroundWindow(std::optional<VXFColor> color);
    void setBottomBorderColor(std::optional<VXFColor> color) { bottomBorderColor_ = color; }
    // Both ends are kept in sRGB; a gradient draws only with both.
    void setBackgroundGradientFromToHorizontal(std::optional<VXFColor> from, std::optional<VXFColor> to,
                                               bool horizontal);
    void setFrameColor(std::optional<VXFColor> color);
    void setFrameWidth(double width);
    void setTopBarColors(std::vector<VXFColor> colors);
    void setBackgroundImage(std::shared_ptr<const VXControlImage> image) { backgroundImage_ = std::move(image); }
    void setCornerRadius(double radius);
    void setThreeImagesBaseNameVertical(const QString& baseName, bool vertical);

    int32_t backgroundColorType() const { return backgroundColorType_; }
    void setBackgroundColorType(int32_t role);
    int32_t frameColorType() const { return frameColorType_; }
    void setFrameColorType(int32_t role) { frameColorType_ = role; }
    int32_t topBarColorType() const { return topBarColorType_; }
    void setTopBarColorType(int32_t role) { topBarColorType_ = role; }
    int32_t bottomBarColorType() const { return bottomBarColorType_; }
    void setBottomBarColorType(int32_t role) { bottomBarColorType_ = role; }

    // Whether a change of the window's main status redraws the view.
    bool drawsDifferentlyOnBackgroundWindow() const { return drawsDifferentlyOnBackgroundWindow_; }
    void setDrawsDifferentlyOnBackgroundWindow(bool flag) { drawsDifferentlyOnBackgroundWindow_ = flag; }

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void windowDidChangeMainStatus() override;
    void frameDidChange() override;

private:
    bool inactive() const;
    void drawBackground(pf::GraphicsContext& context, bool dark);
    void fillBackground(pf::GraphicsContext& context, VXFColor color);
    void drawThreePartImage(pf::GraphicsContext& context, bool dark);
    void drawFrame(pf::GraphicsContext& context, bool dark);
    void drawTopLines(pf::GraphicsContext& context, bool dark);

    VXSimpleColorViewDelegate* delegate_ = nullptr;
    std::optional<VXFColor> backgroundColor_, backgroundColorForBackgroundWindow_, bottomBorderColor_;
    std::optional<VXFColor> gradientFrom_, gradientTo_, frameColor_;
    bool gradientHorizontal_ = false;
    double frameWidth_ = 0;
    std::vector<VXFColor> topBarColors_;
    std::shared_ptr<const VXControlImage> backgroundImage_;
    double cornerRadius_ = 0;
    QString threeImagesBaseName_;
    bool threePartVertical_ = false;
    bool drawsDifferentlyOnBackgroundWindow_ = false;
    int32_t backgroundColorType_ = 0, frameColorType_ = 0, topBarColorType_ = 0, bottomBarColorType_ = 0;
    pf::Size lastSize_{};
};
