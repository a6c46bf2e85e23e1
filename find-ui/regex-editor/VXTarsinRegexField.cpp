/*
 * Joins the expression editor to its field frame and keeps the frame's buttons in step with the
 * settings held in the field. Settings may be made before or after embed(): they are stored first,
 * and positionAuxilaryElements() pushes them all to the frame view, or does nothing while there is
 * none. The insert menu is rebuilt when the field is embedded with its pop-up on, when its type
 * changes, through setHasInsertPopup() and when the saved expressions change.
 */
#include "find-ui/regex-editor/VXTarsinRegexField.h"

#include "libraries/findsets/VXRegexCustomExpressionsManager.h"

#include "pf/ui/ScrollView.h"

VXTarsinRegexField::VXTarsinRegexField(const pf::Rect& frame) : VXRegexEditor(frame)
{
    // The callback captures this, so the token is kept for the destructor; a notification arriving
    // after that would otherwise call into a destroyed field.
    customExpressionsToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXregexCustomExpressionsChangedNotification, nullptr,
        [this](const pf::Notification&) { customExpressionsListChanged(); });
}

VXTarsinRegexField::~VXTarsinRegexField()
{
    pf::NotificationCenter::defaultCenter().removeObserver(customExpressionsToken_);
    // The frame view outlives the field by a moment while its scroll view
    // lets go of it.
    if (frameView_)
        frameView_->scrollViewFrameDidChange = nullptr;
}

void VXTarsinRegexField::embed()
{
    if (frameView_)
        return;
    frameView_ = VXTarsinFieldFrameView::frameViewByEmbeddingContentView(this);
    // With no frame view the field stays as it was, and a later call tries again.
    if (!frameView_)
        return;
    frameView_->scrollViewFrameDidChange = [this] { scrollViewFrameDidChange(); };
    // Any resizing during the embedding came before the callback was set, so the first fit is made
    // by hand.
    scrollViewFrameDidChange();
    positionAuxilaryElements();
    // The menu goes into the button, which exists only after positionAuxilaryElements() has
    // switched it on in the frame view.
    if (hasPopupButton_)
        setupMenu();
}

// The field fills the scroll view's width, so its lines break there.
void VXTarsinRegexField::scrollViewFrameDidChange()
{
    pf::ui::ScrollView* scroll = frameView_->scrollView();
    const pf::Size visible = scroll->contentSize();
    // The height grows to the visible area but is not cut down to it: with 200 by 50 visible, a
    // field 30 high becomes 200 by 50 and one 120 high becomes 200 by 120.
    setFrame(pf::makeRect(0, 0, visible.width, std::max(visible.height, frame().size.height)));
    scroll->documentSizeDidChange();
}

void VXTarsinRegexField::setHasPopupButton(bool has)
{
    if (hasPopupButton_ == has)
        return;
    // This switches the button without filling it; setHasInsertPopup() does both.
    hasPopupButton_ = has;
    positionAuxilaryElements();
}

void VXTarsinRegexField::setHasAuxiliaryButton(bool has)
{
    if (hasAuxiliaryButton_ == has)
        return;
    hasAuxiliaryButton_ = has;
    positionAuxilaryElements();
}

void VXTarsinRegexField::setHasInsertPopup(bool has)
{
    setHasPopupButton(has);
    setupMenu();
}

VXFlatPopupButton* VXTarsinRegexField::popupButton() const
{
    return frameView_ ? frameView_->popupButton() : nullptr;
}

VXIconButton* VXTarsinRegexField::auxiliaryButton() const
{
    return frameView_ ? frameView_->auxiliaryButton() : nullptr;
}

pf::ui::Menu* VXTarsinRegexField::insertMenu() const
{
    VXFlatPopupButton* button = popupButton();
    return button ? button->popupMenu() : nullptr;
}

void VXTarsinRegexField::setRegexFieldType(int32_t type)
{
    if (regexFieldType_ == type)
        return;
    regexFieldType_ = type;
    setupMenu();
}

void VXTarsinRegexField::setInsertPopupWidth(double width)
{
    if (insertPopupWidth_ == width)
        return;
    insertPopupWidth_ = width;
    positionAuxilaryElements();
}

void VXTarsinRegexField::setAuxiliaryButtonWidth(double width)
{
    if (auxiliaryButtonWidth_ == width)
        return;
    auxiliaryButtonWidth_ = width;
    positionAuxilaryElements();
}

void VXTarsinRegexField::positionAuxilaryElements()
{
    if (!frameView_)
        return;
    frameView_->setPopupWidth(insertPopupWidth_);
    frameView_->setAuxiliaryButtonWidth(auxiliaryButtonWidth_);
    // The frame view makes a button when it is switched on and drops it when
    // off; either way it lays the row out again.
    frameView_->setHasPopupButton(hasPopupButton_);
    frameView_->setHasAuxiliaryButton(hasAuxiliaryButton_);
    frameView_->positionAuxilaryElements();
    frameView_->setNeedsDisplay();
    // Buttons made just now do not know the field's state yet, so it is passed on after every
    // layout.
    passEnabledToButtons();
}

void VXTarsinRegexField::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    VXRegexEditor::setEnabled(enabled);
    if (frameView_)
        frameView_->setNeedsDisplay();
    passEnabledToButtons();
}

void VXTarsinRegexField::passEnabledToButtons()
{
    if (VXFlatPopupButton* popup = popupButton())
        popup->setEnabled(isEnabled());
    if (VXIconButton* button = auxiliaryButton())
        button->setEnabled(isEnabled());
}

void VXTarsinRegexField::insertRegex(const pf::Ref<VXRegex>& element)
{
    // Tested before the keyboard is taken, so a missing element leaves both focus and text alone.
    if (!element)
        return;
    if (!isFirstResponder())
        makeFirstResponder();
    insertElementAtSelection(element);
}

VXRegexCustomExpressionsManager* VXTarsinRegexField::customExpressionsManager() const
{
    // The field does not own a manager set on it, so that manager has to outlive its use here.
    return customExpressionsManager_ ? customExpressionsManager_ : VXRegexCustomExpressionsManager::sharedManager();
}

void VXTarsinRegexField::customExpressionsListChanged()
{
    if (regexFieldType_ == VXRegexFieldTypeFind && hasPopupButton_)
        setupMenu();
}
