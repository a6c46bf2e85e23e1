#pragma once
// The view of a document toolbar item: an image button of 24 or 32 points
// that either sends its action or pops up its menu, and that enables itself
// by asking whoever would take its action now. The toolbar's display mode
// shows its picture, its label, or both side by side (the row stands beside
// the menu bar and keeps its height).

#include "pf/ui/Menu.h"
#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

enum class VXToolbarDisplayMode { IconAndText, IconOnly, TextOnly };

class VXToolbarItemContentView : public pf::ui::View {
public:
    using Action = std::function<void(VXToolbarItemContentView& sender)>;
    // Whether the receiver of the action would take it now; none when no
    // receiver would (the item is then disabled).
    using Validation = std::function<std::optional<bool>()>;

    // Regular toolbars (size mode 1) show 32-point items, small ones 24.
    static constexpr int SizeModeRegular = 1;
    static constexpr int SizeModeSmall = 2;

    VXToolbarItemContentView(const QString& imageName, int sizeMode, bool hasMenu);
    VXToolbarItemContentView() : VXToolbarItemContentView(QString(), SizeModeRegular, false) {}

    // The side is 32 (regular) or 24; a menu adds 5 for its triangle.
    static pf::Size sizeForSizeModeHasMenu(int sizeMode, bool hasMenu);
    // As high as the picture; as wide as what the display mode shows.
    pf::Size sizeForSizeMode(int sizeMode) const;

    QString label() const { return label_; }
    void setLabel(const QString& label);
    VXToolbarDisplayMode displayMode() const { return displayMode_; }
    void setDisplayMode(VXToolbarDisplayMode mode);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool clickHilight() const { return clickHilight_; }
    void setClickHilight(bool hilight);
    QString imageName() const { return imageName_; }
    void setImageName(const QString& name);
    bool hasMenu() const { return hasMenu_; }
    void setHasMenu(bool hasMenu) { hasMenu_ = hasMenu; }
    pf::ui::Menu* itemMenu() const { return itemMenu_.get(); }
    // With a menu a click pops it up and never sends the action.
    void setItemMenu(std::unique_ptr<pf::ui::Menu> menu) { itemMenu_ = std::move(menu); }
    void setAction(Action action) { action_ = std::move(action); }
    void setValidation(Validation validation) { validation_ = std::move(validation); }

    // Refreshes the enabled state (the toolbar calls it whenever it
    // validates its items).
    void validate();

    // What assistive technologies read it as: a button of that name.
    void setAccessibleName(const QString& name) { accessibleName_ = name; }
    pf::ui::AccessibleControl accessibleControl() const override;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    // A right click is the row's: it goes to the toolbar holding the item.
    void rightMouseDown(const pf::ui::MouseEvent& event) override;
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

private:
    bool isDim() const;
    bool showsImage() const { return displayMode_ != VXToolbarDisplayMode::TextOnly; }
    bool showsLabel() const { return displayMode_ != VXToolbarDisplayMode::IconOnly && !label_.isEmpty(); }
    void drawLabel(pf::GraphicsContext& context, double side, bool dim, bool dark) const;

    bool clickHilight_ = false;
    bool hasMenu_ = false;
    bool enabled_ = true;
    std::unique_ptr<pf::ui::Menu> itemMenu_;
    QString imageName_;
    QString label_;
    VXToolbarDisplayMode displayMode_ = VXToolbarDisplayMode::IconOnly;
    QString accessibleName_;
    Action action_;
    Validation validation_;
};
