#pragma once
// The small flat controls of a window's bottom bar: a push button with an
// image and an optional label (type 1), a status text (type 2) or a popup
// menu (type 3), drawn with one-point separators on the top line and the
// edges. Type 0 draws only its frame. Owners set the type, images, edges
// and delegate after making it; subclasses (the zoom button) bring their
// own hit zone and menu.

#include "pf/ui/Menu.h"
#include "pf/ui/View.h"
#include "controls/images/VXControlImage.h"

#include <QString>

#include <cstdint>
#include <memory>

class VXDocumentBottomBarButton;

class VXDocumentBottomBarButtonDelegate {
public:
    virtual ~VXDocumentBottomBarButtonDelegate() = default;
    // True: the delegate handled the press, the button does nothing more.
    virtual bool wantsToOverrideMouseDownForButton(const pf::ui::MouseEvent&, VXDocumentBottomBarButton&)
    {
        return false;
    }
    virtual void bottomBarButtonAction(VXDocumentBottomBarButton& button) = 0;
};

class VXDocumentBottomBarButton : public pf::ui::View {
public:
    enum Type : int32_t { FrameOnly = 0, PushButton = 1, StatusText = 2, Popup = 3 };

    explicit VXDocumentBottomBarButton(const pf::Rect& frame);

    int32_t type() const { return type_; }
    // Any type but the popup drops the menu; the selection is cleared.
    void setType(int32_t type);
    VXDocumentBottomBarButtonDelegate* delegate() const { return delegate_; }
    void setDelegate(VXDocumentBottomBarButtonDelegate* delegate) { delegate_ = delegate; }
    QString stringValue() const { return stringValue_; }
    void setStringValue(const QString& value);
    QString imageName() const { return imageName_; }
    void setImageName(const QString& name);
    std::shared_ptr<const VXControlImage> image() const { return image_; }
    // An explicit image wins over the name.
    void setImage(std::shared_ptr<const VXControlImage> image);

    bool drawsRightEdge() const { return drawsRightEdge_; }
    void setDrawsRightEdge(bool draws);
    bool drawsLeftEdge() const { return drawsLeftEdge_; }
    void setDrawsLeftEdge(bool draws);
    bool isHilighted() const { return hilighted_; }
    void setHilight(bool hilight);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool drawsPopupArrow() const { return drawsPopupArrow_; }
    void setDrawsPopupArrow(bool draws);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size) { fontSize_ = size; }

    // The popup's items, made empty on first use; none for other types.
    pf::ui::Menu* menu();
    void removeAllItems();
    // The item's index in the menu (−1 for none or an item not in it).
    void selectItem(const pf::ui::MenuItem* item);
    int64_t selectedItemIndex() const { return selectedItem_; }
    pf::ui::MenuItem* selectedItem() const;

    // Where a press counts: the bounds for a push button, nothing otherwise.
    virtual pf::Rect hitZone() const;
    pf::Rect textAreaBounds() const;
    virtual void handlePopupItemSelection();

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

    // The keyboard, given by a key (F6 into the bar, an arrow from the
    // button beside): the button shows it as pressed; Space, Return or Down
    // open its menu or press it; Right and Tab go to the next enabled
    // button of the bar, Left and Shift+Tab to the one before; Escape
    // leaves a bar the keys walk (View::makeKeyboardBar). A click
    // never gives it. False for a button that cannot take it (disabled, a
    // status text).
    bool takeKeyboard();
    bool acceptsFirstResponder() const override { return keyboardGiven_; }
    void didBecomeFirstResponder() override { setNeedsDisplay(); }
    void didResignFirstResponder() override;
    void keyDown(const pf::ui::KeyEvent& event) override;

    // A push button, a pop-up whose value is its text, or a status text.
    pf::ui::AccessibleControl accessibleControl() const override;

protected:
    // What the popup's menu does with typed keys (a typed value in place of
    // a choice); none: the menu's own keys.
    virtual const pf::ui::Menu::TypedEntry* typedEntry() const { return nullptr; }
    void drawFrameAndBackground(pf::GraphicsContext& context, bool dark, bool hilight, bool leftEdge, bool rightEdge,
                                bool drawDisabled) const;
    void drawText(pf::GraphicsContext& context, const QString& text, const pf::Rect& rect, bool drawDisabled,
                  bool dark) const;
    void drawImageWithCenterAt(pf::GraphicsContext& context, pf::Point center, bool dark, bool drawDisabled,
                               bool clickHilight) const;

private:
    bool windowIsMain() const;
    void trackPush(pf::Point pressed);
    // The menu; a key typed on the closed box is the start of an entry.
    void runPopup(const QString& typedBefore = QString());

    int32_t type_ = FrameOnly;
    VXDocumentBottomBarButtonDelegate* delegate_ = nullptr;
    QString stringValue_;
    bool drawsRightEdge_ = true;
    bool drawsLeftEdge_ = true;
    bool hilighted_ = false;
    bool enabled_ = true;
    bool keyboardGiven_ = false;
    bool drawsPopupArrow_ = true;
    double fontSize_ = 12.0;
    int64_t selectedItem_ = -1;
    std::unique_ptr<pf::ui::Menu> menu_;
    QString imageName_;
    std::shared_ptr<const VXControlImage> image_;
};
