#pragma once
// One control with a back and a forward part, mirrored in a right-to-left
// interface: the document window's navigation. The action reads
// lastPartHit to tell the two apart.

#include "pf/ui/View.h"

#include <functional>

enum VXNavigationPart : int {
    VXNavigationPartNone = 0,
    VXNavigationPartBack = 1,
    VXNavigationPartForward = 2,
};

class VXNavigationButton : public pf::ui::View {
public:
    using Action = std::function<void(VXNavigationButton& sender)>;

    explicit VXNavigationButton(const pf::Rect& frame);

    bool canMoveBack() const { return canMoveBack_; }
    void setCanMoveBack(bool can);
    bool canMoveForward() const { return canMoveForward_; }
    void setCanMoveForward(bool can);
    bool isRTL() const { return isRTL_; }
    void setIsRTL(bool rtl) { isRTL_ = rtl; }
    int lastPartHit() const { return lastPartHit_; }
    void setLastPartHit(int part) { lastPartHit_ = part; }
    int highlightedPart() const { return highlightedPart_; }
    void setHighlightedPart(int part);
    void setAction(Action action) { action_ = std::move(action); }

    // Back is on the left in a left-to-right interface, forward the other way.
    static bool isLeftWithPart(int part, bool rtl);
    // A square as high as the bounds at the part's side.
    pf::Rect buttonRectForPart(int part) const;
    // The enabled part under the point, or none.
    int hitTestPart(pf::Point point) const;
    static void drawButtonLeft(bool left, const pf::Rect& rect, bool dark, bool enabled, bool highlight,
                               pf::GraphicsContext& context);
    void sizeToFit();
    bool acceptsFirstMouse() const { return true; }

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

private:
    Action action_;
    bool canMoveBack_ = false;
    bool canMoveForward_ = false;
    bool isRTL_ = false;
    int lastPartHit_ = VXNavigationPartNone;
    int highlightedPart_ = VXNavigationPartNone;
};
