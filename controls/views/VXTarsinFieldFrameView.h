#pragma once
// The frame of a one-line rich-text field: it takes the field's place, holds
// the field in a scroll view and, when asked, a popup button (an insert
// menu) at the leading edge and an auxiliary button at the trailing edge,
// each cut off from the text by a thin line; it draws the field's ground
// and rim in the interface colours.

#include "controls/buttons/VXFlatPopupButton.h"
#include "controls/buttons/VXIconButton.h"
#include "controls/views/VXSimpleColorView.h"

#include "pf/ui/ScrollView.h"

#include <functional>

class VXTarsinFieldFrameView : public VXSimpleColorView {
public:
    explicit VXTarsinFieldFrameView(const pf::Rect& frame) : VXSimpleColorView(frame) {}

    // Puts a frame view where the content view stands in its superview and
    // the content view into the frame view's scroll view; answers the frame
    // view (owned by that superview), or none for a view that stands in
    // none.
    static VXTarsinFieldFrameView* frameViewByEmbeddingContentView(pf::ui::View* contentView);

    pf::ui::ScrollView* scrollView() const { return scrollView_; }
    // The buttons are made when first switched on and taken away when off.
    void setHasPopupButton(bool has);
    void setHasAuxiliaryButton(bool has);
    VXFlatPopupButton* popupButton() const { return popupButton_; }
    VXIconButton* auxiliaryButton() const { return auxiliaryButton_; }
    // The popup button's menu, its first item the empty title item; callers
    // append their insert items.
    pf::ui::Menu* insertMenu();
    double popupWidth() const { return popupWidth_; }
    double auxiliaryButtonWidth() const { return auxiliaryButtonWidth_; }
    // New widths take effect at the next positionAuxilaryElements.
    void setPopupWidth(double width) { popupWidth_ = width; }
    void setAuxiliaryButtonWidth(double width) { auxiliaryButtonWidth_ = width; }
    // Points taken by the leading popup, and by the trailing button with
    // its separator; 0 without them.
    double leadingAuxWidth() const { return leadingAuxWidth_; }
    double trailingAuxWidth() const { return trailingAuxWidth_; }

    // Lays the scroll view and the buttons out in the frame.
    void positionAuxilaryElements();
    // Called after the scroll view took another frame: the field in it lays
    // its text out for the new width.
    std::function<void()> scrollViewFrameDidChange;
    void frameDidChange() override { positionAuxilaryElements(); }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    pf::Rect leadingToActual(const pf::Rect& rect) const;

    pf::ui::ScrollView* scrollView_ = nullptr;
    VXFlatPopupButton* popupButton_ = nullptr;
    VXIconButton* auxiliaryButton_ = nullptr;
    double popupWidth_ = 16;
    double auxiliaryButtonWidth_ = 24;
    double leadingAuxWidth_ = 0;
    double trailingAuxWidth_ = 0;
};
