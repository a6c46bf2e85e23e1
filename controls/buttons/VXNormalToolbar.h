#pragma once
// The toolbar of document windows: a row of toolbar items under the menu
// bar. Item views that know their size for each size mode (regular or
// small) are kept at that size when the mode changes; the items and their
// identifiers belong to the document. Given less room than its items want,
// the row gives way: first the items show their pictures only, then the
// last ones leave the row for its overflow button, whose menu offers them.

#include "controls/buttons/VXToolbarItem.h"
#include "controls/buttons/VXToolbarItemContentView.h"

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
    // Gives way to the room the row has and answers the width it takes
    // then (the owner lays it out that wide): the items as chosen when they
    // fit; else each shows its picture only; else the last items that can
    // be offered from a menu overflow, and the overflow button stands after
    // the others. Items that cannot be offered (no picture item) stay.
    double widthGivingWayTo(double room);
    // Whether the items show their pictures only for want of room.
    bool showsPicturesOnlyForRoom() const { return picturesOnly_; }
    // The items the row has no room for, in order; their views are hidden.
    std::vector<VXToolbarItem*> overflowItems() const;
    // The button that stands at the row's end while items overflow; the
    // owner makes it and its menu (the overflow items).
    void setOverflowButton(std::unique_ptr<pf::ui::View> button);
    pf::ui::View* overflowButton() const { return overflowButton_; }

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
    // What the owner chose for a picture item's view, to go back to when
    // the room comes back.
    struct ChosenForm {
        bool picture = false;
        VXToolbarDisplayMode mode = VXToolbarDisplayMode::IconOnly;
        pf::Size size;
    };

    void layOutItems();
    void showPicturesOnly(bool picturesOnly);
    double shownWidth() const;

    std::vector<ChosenForm> chosenForms_;
    std::vector<bool> overflowing_;
    bool picturesOnly_ = false;
    pf::ui::View* overflowButton_ = nullptr;

    QString identifier_;
    bool allowsUserCustomization_ = false;
    bool autosavesConfiguration_ = false;
    bool showsBaselineSeparator_ = true;
    VXToolbarSizeMode sizeMode_ = VXToolbarSizeMode::Default;
    std::vector<std::unique_ptr<VXToolbarItem>> items_;
    std::vector<pf::Size> itemSizes_;
    std::function<std::unique_ptr<pf::ui::Menu>()> contextMenuMaker_;
};
