#pragma once
// The toolbar of document windows: a row of toolbar items under the menu
// bar. Item views that know their size for each size mode (regular or
// small) are kept at that size when the mode changes; the items and their
// identifiers belong to the document.

#include "controls/buttons/VXToolbarItem.h"

#include "pf/ui/Menu.h"
#include "pf/ui/View.h"

#include <QString>
#include <functional>

#include <memory>
#include <vector>

enum class VXToolbarSizeMode { Default, Regular, Small };

// An item view whose size follows the toolbar's size mode.
class VXNormalToolbarItemView {
public:
    virtual ~VXNormalToolbarItemView() = default;
    virtual pf::Size sizeForSizeMode(VXToolbarSizeMode mode) const = 0;
};

class VXNormalToolbar : public pf::ui::View {
public:
    static constexpr double kItemSpacing = 8;

    VXNormalToolbar(const pf::Rect& frame, QString identifier);

    QString identifier() const { return identifier_; }
    bool allowsUserCustomization() const { return allowsUserCustomization_; }
    void setAllowsUserCustomization(bool allows) { allowsUserCustomization_ = allows; }
    bool autosavesConfiguration() const { return autosavesConfiguration_; }
    void setAutosavesConfiguration(bool autosaves) { autosavesConfiguration_ = autosaves; }
    bool showsBaselineSeparator() const { return showsBaselineSeparator_; }
    void setShowsBaselineSeparator(bool shows);

    // The item's view is placed in the toolbar, after the items before it.
    VXToolbarItem* appendItem(std::unique_ptr<VXToolbarItem> item);
    // Every item goes, its view with it (the owner makes the new set).
    void removeAllItems();
    const std::vector<std::unique_ptr<VXToolbarItem>>& items() const { return items_; }
    VXToolbarItem* toolbarItemWithIdentifier(const QString& identifier) const;
    // The size that holds every item's view with the spacing beside them:
    // the views side by side, as high as the highest.
    pf::Size fittingSize() const;

    VXToolbarSizeMode sizeMode() const { return sizeMode_; }
    // Every sizing item view takes its size for the mode.
    void setSizeMode(VXToolbarSizeMode mode);
    // What the sizing views last took, by item (zero for other views).
    pf::Size minSizeOfItem(const VXToolbarItem* item) const;
    pf::Size maxSizeOfItem(const VXToolbarItem* item) const { return minSizeOfItem(item); }

    // The menu a right click on the row pops up (the items to show);
    // without one a right click does nothing.
    void setContextMenuMaker(std::function<std::unique_ptr<pf::ui::Menu>()> maker) { contextMenuMaker_ = std::move(maker); }
    void rightMouseDown(const pf::ui::MouseEvent& event) override;
    void frameDidChange() override { layOutItems(); }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

    // A tool bar named "Toolbar".
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    void layOutItems();

    QString identifier_;
    bool allowsUserCustomization_ = false;
    bool autosavesConfiguration_ = false;
    bool showsBaselineSeparator_ = true;
    VXToolbarSizeMode sizeMode_ = VXToolbarSizeMode::Default;
    std::vector<std::unique_ptr<VXToolbarItem>> items_;
    std::vector<pf::Size> itemSizes_;
    std::function<std::unique_ptr<pf::ui::Menu>()> contextMenuMaker_;
};
