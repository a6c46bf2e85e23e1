#pragma once
// One tab of an icon tab view: the content it shows while selected, the
// icon and optional title on its button, and where that button stands.

#include "controls/images/VXControlImage.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"
#include "pf/ui/View.h"

#include <QString>

#include <memory>

class VXTabViewItem;

// What an item tells the tab view it belongs to.
class VXTabViewItemOwner {
public:
    virtual ~VXTabViewItemOwner() = default;
    virtual void tabItemChangedVisibility(VXTabViewItem& item, bool visible) = 0;
    virtual void tabItemNeedsDisplay(VXTabViewItem& item) = 0;
};

class VXTabViewItem {
public:
    // The height of a title line and the gap between icon and title.
    static constexpr double kTitleHeight = 14;
    static constexpr double kIconTitleGap = 4;
    static constexpr double kTitleFontSize = 12;
    static constexpr double kSelectedFrameRadius = 4;

    VXTabViewItem(std::unique_ptr<pf::ui::View> view, const QString& name, const QString& identifier,
                  std::shared_ptr<const VXControlImage> icon, VXTabViewItemOwner* owner);
    virtual ~VXTabViewItem() = default;
    VXTabViewItem(const VXTabViewItem&) = delete;
    VXTabViewItem& operator=(const VXTabViewItem&) = delete;

    // The content, whether the tab view shows it or the item keeps it.
    pf::ui::View* view() const { return view_; }
    const QString& name() const { return name_; }
    const QString& identifier() const { return identifier_; }
    const std::shared_ptr<const VXControlImage>& icon() const { return icon_; }
    pf::Rect buttonRect() const { return buttonRect_; }
    bool firstTab() const { return firstTab_; }
    bool visible() const { return visible_; }

    void setVisible(bool visible);
    void setIcon(std::shared_ptr<const VXControlImage> icon);
    void setButtonRect(const pf::Rect& rect, bool firstTab);
    bool hitTestButton(pf::Point point) const;

    // The tab view takes the content while the tab is selected and gives it
    // back when another is; empty while it is shown.
    std::unique_ptr<pf::ui::View> takeView() { return std::move(heldView_); }
    void returnView(std::unique_ptr<pf::ui::View> view) { heldView_ = std::move(view); }

    virtual void drawButtonInContext(pf::GraphicsContext& context, bool selected, bool enabled) const;

private:
    VXTabViewItemOwner* owner_;
    std::unique_ptr<pf::ui::View> heldView_;
    pf::ui::View* view_;
    QString name_;
    QString identifier_;
    std::shared_ptr<const VXControlImage> icon_;
    pf::Rect buttonRect_ = pf::ZeroRect;
    bool firstTab_ = false;
    bool visible_ = true;
};
