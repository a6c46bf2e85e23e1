#pragma once
// The framed rich-text field of dialogs and panels (format editors, find
// expressions and the like): a rich-text field that, once placed, moves
// itself into a field frame view standing where it stood, with an insert
// pop-up at its leading edge and a button at its trailing edge on demand.
//
// The frame view belongs to the controls below this layer; the field fills
// its one callback, so that a new width of the scroll view lays the text
// out again.

#include "window/fields/VXHooterView.h"

#include "controls/views/VXTarsinFieldFrameView.h"

class VXTarsinTextField : public VXHooterView {
public:
    explicit VXTarsinTextField(const pf::Rect& frame) : VXHooterView(frame) {}
    ~VXTarsinTextField() override;

    // Moves the field into a frame view at its place, once: later calls do
    // nothing. A field that stands in no view stays where it is. A field
    // that adds its own buttons does so here, once it has a frame.
    virtual void embed();
    VXTarsinFieldFrameView* frameView() const { return frameView_; }

    // The buttons are made when first asked for and taken away when
    // switched off; the pop-up's menu holds its empty title item first.
    void setHasPopupButton(bool has);
    void setHasAuxiliaryButton(bool has);
    bool hasPopupButton() const { return frameView_ && frameView_->popupButton(); }
    bool hasAuxiliaryButton() const { return frameView_ && frameView_->auxiliaryButton(); }
    VXFlatPopupButton* popupButton();
    VXIconButton* auxiliaryButton();
    pf::ui::Menu* insertMenu();

    // Also the frame and the buttons show the state.
    void setEnabled(bool enabled) override;

private:
    void passEnabledToButtons();

    VXTarsinFieldFrameView* frameView_ = nullptr;   // owned by the field's old superview
};
