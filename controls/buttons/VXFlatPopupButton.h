#pragma once
// A borderless button that pops up a menu below itself when pressed: an
// image (given, or found by a base name with its dark variant), a title
// with a double arrow, or a square tool button. It can light up while the
// pointer is over it. Menus given to it begin with an empty item, which
// stands for the button itself and is not listed.

#include "pf/ui/Menu.h"
#include "pf/ui/View.h"
#include "pf/TextLabel.h"
#include "controls/images/VXControlImage.h"

#include <QString>

#include <functional>
#include <memory>

class VXFlatPopupButton : public pf::ui::View {
public:
    using Action = std::function<void(VXFlatPopupButton& sender)>;
    using MenuSupplyBlock = std::function<std::unique_ptr<pf::ui::Menu>(VXFlatPopupButton& button)>;

    explicit VXFlatPopupButton(const pf::Rect& frame);

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    std::shared_ptr<const VXControlImage> image() const { return image_; }
    void setImage(std::shared_ptr<const VXControlImage> image);
    pf::TextLabel::Run titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(const pf::TextLabel::Run& attributes) { titleTextAttributes_ = attributes; }
    QString baseImageName() const { return baseImageName_; }
    void setBaseImageName(const QString& name) { baseImageName_ = name; }
    bool drawAsSquareButton() const { return drawAsSquareButton_; }
    void setDrawAsSquareButton(bool square) { drawAsSquareButton_ = square; }
    // The menu shown when there is no supply block.
    pf::ui::Menu* popupMenu() const { return popupMenu_.get(); }
    void setPopupMenu(std::unique_ptr<pf::ui::Menu> menu) { popupMenu_ = std::move(menu); }
    // Called at each press for the menu to show; it wins over popupMenu.
    void setMenuSupplyBlock(MenuSupplyBlock block) { menuSupplyBlock_ = std::move(block); }
    // Sent when the menu closes, whether an item was chosen or not.
    void setAction(Action action) { action_ = std::move(action); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool showsMouseOver() const { return showsMouseOver_; }
    void setShowsMouseOver(bool shows);
    bool mouseOver() const { return mouseOver_; }
    void setMouseOver(bool over);
    bool clickHilight() const { return clickHilight_; }
    void setClickHilight(bool hilight);
    // Enabled and in a window that is main or cannot be.
    bool isActive() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    // The pointer counts only while the button shows it.
    void mouseEntered(const pf::ui::MouseEvent&) override { setMouseOver(showsMouseOver_); }
    void mouseExited(const pf::ui::MouseEvent&) override { setMouseOver(false); }
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

    // A pop-up named by its title.
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    // The menu runs here; the first item is the title of a pull-down.
    void popUpMenu();
    std::shared_ptr<const VXControlImage> imageToDraw(bool dark) const;
    void drawHighlight(pf::GraphicsContext& context) const;
    void drawImage(pf::GraphicsContext& context, const VXControlImage& image) const;
    void drawTitle(pf::GraphicsContext& context, bool dark) const;

    QString title_;
    std::shared_ptr<const VXControlImage> image_;
    pf::TextLabel::Run titleTextAttributes_;
    Action action_;
    bool enabled_ = true;
    bool mouseOver_ = false;
    bool clickHilight_ = false;
    bool showsMouseOver_ = false;
    std::unique_ptr<pf::ui::Menu> popupMenu_;
    bool drawAsSquareButton_ = false;
    QString baseImageName_;
    MenuSupplyBlock menuSupplyBlock_;
};
