#pragma once
// A compact tab view for inspectors: a centred row of equal icon buttons
// along the top edge, in a recessed frame, over a content area that shows
// the selected tab's view inside a thin rounded outline. Hidden tabs leave
// no gap: the remaining buttons close up.

#include "palettes/tabs/VXTabViewItem.h"

#include "pf/ui/View.h"

#include <mutex>
#include <memory>
#include <vector>

class VXTabView;

// Told when a click selects another tab (not when the owner selects one).
class VXTabViewDelegate {
public:
    virtual ~VXTabViewDelegate() = default;
    virtual void tabViewDidSelectTabViewItem(VXTabView& tabView, VXTabViewItem& item) = 0;
};

class VXTabView : public pf::ui::View, public VXTabViewItemOwner {
public:
    static constexpr double kOutlineRadius = 4;
    static constexpr double kButtonFrameRadius = 4;

    explicit VXTabView(const pf::Rect& frame);
    ~VXTabView() override;

    void setDelegate(VXTabViewDelegate* delegate) { delegate_ = delegate; }

    // Stored only: the buttons move on the next add or visibility change.
    // Read and written whole, from any thread.
    pf::Size buttonSize() const
    {
        std::lock_guard<std::mutex> lock(buttonSizeLock_);
        return buttonSize_;
    }
    void setButtonSize(pf::Size size)
    {
        std::lock_guard<std::mutex> lock(buttonSizeLock_);
        buttonSize_ = size;
    }
    double buttonGap() const { return 0; }

    // Adds a tab owned by this view; the first tab added is selected.
    VXTabViewItem& addTabWithView(std::unique_ptr<pf::ui::View> view, const QString& identifier,
                                  const QString& name, std::shared_ptr<const VXControlImage> icon);
    void addTabViewItem(std::unique_ptr<VXTabViewItem> item);

    const std::vector<std::unique_ptr<VXTabViewItem>>& items() const { return items_; }
    std::vector<VXTabViewItem*> visibleItems() const;
    VXTabViewItem* itemWithIdentifier(const QString& identifier) const;

    // Shows the item's view in the content rect (none: no content).
    void selectItem(VXTabViewItem* item);
    // Only a visible tab is selected this way.
    void selectItemWithIdentifier(const QString& identifier);
    VXTabViewItem* selectedItem() const { return selectedItem_; }

    bool isEnabled() const { return enabled_; }
    // Changes the drawing only: clicks still select.
    void setEnabled(bool enabled);
    bool acceptsFirstMouse() const { return true; }

    // ---- geometry ----
    pf::Rect buttonsRect() const;
    pf::Rect buttonRectForButtonIndex(size_t index, size_t total) const;
    pf::Rect contentRect() const;
    void positionItemButtons();
    // The view that takes a press at the point, in this view's coordinates:
    // this view on any visible button, above the content; else the deepest
    // subview under it, or this view, or none outside the bounds.
    pf::ui::View* hitTest(pf::Point point);

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    // Draws the outline and the buttons' recessed frame.
    virtual void willDrawTabItemsInContext(pf::GraphicsContext& context);
    // Called after the buttons are drawn, for subclasses that add to them.
    virtual void didDrawTabItemsInContext(pf::GraphicsContext&) {}

    // A press on a button tracks it; released on it, that tab is selected
    // and the delegate told unless it was selected already.
    void mouseDown(const pf::ui::MouseEvent& event) override;

    void tabItemChangedVisibility(VXTabViewItem& item, bool visible) override;
    void tabItemNeedsDisplay(VXTabViewItem& item) override;

protected:
    // The item addTabWithView makes; subclasses of the tab view make their own kind.
    virtual std::unique_ptr<VXTabViewItem> makeTabItem(std::unique_ptr<pf::ui::View> view, const QString& name,
                                                       const QString& identifier,
                                                       std::shared_ptr<const VXControlImage> icon);

private:
    VXTabViewItem* buttonItemAt(pf::Point point) const;
    // The content's top edge reaches under the button row: the part of its
    // widget there is cut away, so that presses there reach the buttons and
    // the content does not paint over them.
    void keepShownContentOffButtons();

    VXTabViewDelegate* delegate_ = nullptr;
    std::vector<std::unique_ptr<VXTabViewItem>> items_;
    VXTabViewItem* selectedItem_ = nullptr;
    bool enabled_ = true;
    mutable std::mutex buttonSizeLock_;
    pf::Size buttonSize_{48, 24};
};
