/*
 * Wraps a rich-text field in a frame view and reaches its buttons through that frame. Until embed
 * has obtained one, the button setters do nothing and the button getters return null. Adding a
 * button or changing the enabled state ends in passEnabledToButtons, so a button made while the
 * field is disabled starts out disabled too.
 */
#include "window/fields/VXTarsinTextField.h"

VXTarsinTextField::~VXTarsinTextField()
{
    // The frame view outlives the field by a moment while its scroll view
    // lets go of it.
    if (frameView_)
        frameView_->scrollViewFrameDidChange = nullptr;
}

void VXTarsinTextField::embed()
{
    if (frameView_)
        return;
    // A null result leaves frameView_ empty, so a later call tries again.
    frameView_ = VXTarsinFieldFrameView::frameViewByEmbeddingContentView(this);
    if (!frameView_)
        return;
    // The lambda holds a bare this, which is why the destructor empties the callback.
    frameView_->scrollViewFrameDidChange = [this] { refreshRendering(); };
    refreshRendering();
}

void VXTarsinTextField::setHasPopupButton(bool has)
{
    if (!frameView_ || hasPopupButton() == has)
        return;
    frameView_->setHasPopupButton(has);
    passEnabledToButtons();
}

void VXTarsinTextField::setHasAuxiliaryButton(bool has)
{
    if (!frameView_ || hasAuxiliaryButton() == has)
        return;
    frameView_->setHasAuxiliaryButton(has);
    passEnabledToButtons();
}

VXFlatPopupButton* VXTarsinTextField::popupButton()
{
    setHasPopupButton(true);
    return frameView_ ? frameView_->popupButton() : nullptr;
}

VXIconButton* VXTarsinTextField::auxiliaryButton()
{
    setHasAuxiliaryButton(true);
    return frameView_ ? frameView_->auxiliaryButton() : nullptr;
}

pf::ui::Menu* VXTarsinTextField::insertMenu()
{
    VXFlatPopupButton* button = popupButton();
    return button ? button->popupMenu() : nullptr;
}

void VXTarsinTextField::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    // The base class goes first because the buttons are given what isEnabled() returns afterwards.
    VXHooterView::setEnabled(enabled);
    if (frameView_)
        frameView_->setNeedsDisplay();
    passEnabledToButtons();
}

void VXTarsinTextField::passEnabledToButtons()
{
    if (!frameView_)
        return;
    // Asks the frame directly: the field's own popupButton() and auxiliaryButton() would make a
    // button that is not there.
    if (VXFlatPopupButton* popup = frameView_->popupButton())
        popup->setEnabled(isEnabled());
    if (VXIconButton* button = frameView_->auxiliaryButton())
        button->setEnabled(isEnabled());
}
