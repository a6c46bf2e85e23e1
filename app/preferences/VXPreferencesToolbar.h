#pragma once
// The row of pane buttons at the top of the preferences window: a recessed
// frame with one button per pane, which tracks its own clicks and switches
// panes. A switch takes the old pane's view out, resizes the window so the
// new pane fits below the row with the window's top edge kept, and puts the
// new view centred under the row. A right-to-left interface mirrors the
// order of the buttons. Each button has a view of its own over it
// (VXPreferencesPaneButton), which the keyboard and screen readers reach.

#include "app/preferences/VXPreferencesToolbarItem.h"

class VXPreferencesPaneButton;

#include "pf/ui/View.h"

#include <QString>
#include <memory>
#include <vector>

class VXPreferencesToolbar : public pf::ui::View {
public:
    static constexpr double kMargin = 7;
    static constexpr double kCornerRadius = 4;

    explicit VXPreferencesToolbar(const pf::Rect& frame, bool rightToLeft);

    // Replaces the buttons, widens the window to fit them, and selects the
    // first pane.
    void setItems(std::vector<std::unique_ptr<VXPreferencesToolbarItem>> items);
    const std::vector<std::unique_ptr<VXPreferencesToolbarItem>>& items() const { return items_; }
    double optimalWidth() const;
    // Computed once, from the width the row has at the first request.
    const std::vector<double>& itemWidths() const;
    pf::Rect getItemRect(int index) const;
    // The first button holding the point (the view's coordinates), or -1.
    int hitTestItem(pf::Point point) const;
    int selectedItem() const { return selectedItem_; }
    void setSelectedItemIndex(int index, bool animate);
    VXPreferencesToolbarItem* itemWithIdentifier(const QString& identifier) const;
    QString paneTitle(int index) const;
    // Gives the keyboard to the pane's button; an index past the row's ends
    // changes nothing.
    void focusPaneButton(int index);
    bool isRTL() const { return isRTL_; }

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseDragged(const pf::ui::MouseEvent& event) override;
    void mouseUp(const pf::ui::MouseEvent& event) override;

private:
    // One button view over each drawn button, made again with the items.
    void makePaneButtons();

    std::vector<std::unique_ptr<VXPreferencesToolbarItem>> items_;
    std::vector<VXPreferencesPaneButton*> paneButtons_;
    mutable std::vector<double> itemWidths_;
    int selectedItem_ = -1;
    int trackedItem_ = -1;
    bool insideTrackedItem_ = false;
    pf::Rect trackedRect_{};
    bool isRTL_;
};
