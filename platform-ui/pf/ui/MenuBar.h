#pragma once
// The menu bar at the top of a window: one pull-down menu for each of the
// menus given, in order. Each menu is built again from its items (after its
// update) when it opens; after every command and before a key with Control
// or Alt is matched against the key equivalents it is updated and follows
// its items in place (built again only when their shape changed), so that
// titles and enabling follow the state and a shortcut does what its item
// would do at that moment; key equivalents work while the window is active.
// A key updates only the menus holding an item with that key (all of them
// when the window becomes active). The closed pull-downs also follow the
// focus moving inside the window and whatever else their items follow (the
// selection) a moment after it changed, once for a burst of changes, so that
// what a person or a screen reader sees of an item is what its command can
// do without a menu being opened.

#include "pf/ui/Menu.h"
#include "pf/ui/View.h"

#include <QSet>

#include <memory>
#include <vector>

class QMenuBar;
class QMenu;
class QObject;
class QTimer;

namespace pf::ui {

class MenuBar : public View {
public:
    explicit MenuBar(const Rect& frame);
    ~MenuBar() override;

    Menu* addMenu(std::unique_ptr<Menu> menu);
    const std::vector<std::unique_ptr<Menu>>& menus() const { return menus_; }
    // Updates every closed pull-down from its menu.
    void refresh();
    // Updates the closed pull-downs holding an item whose key equivalent has
    // the key (a Qt key code, without modifiers).
    void refreshForKey(int key);
    // Updates every closed pull-down a moment after the last of a burst of
    // calls: for the owner whose state the items follow (the selection).
    void setNeedsRefresh();
    // The height the desktop's menu bar takes.
    double preferredHeight() const;
    // The width that shows every menu's title, none behind the bar's
    // overflow button: what the bar keeps before anything sharing its row.
    double preferredWidth() const;
    void frameDidChange() override;

private:
    void rebuild(size_t index);
    void refreshClosed(size_t index);
    // Builds the pull-down again from its menu's items as they stand.
    void rebuildNative(size_t index);
    void connectActions(QMenu& built);

    QMenuBar* bar_;
    std::vector<std::unique_ptr<Menu>> menus_;
    std::vector<QMenu*> shells_;
    std::vector<std::unique_ptr<QMenu>> built_;
    // The keys of each menu's items as last built, for the key pressed.
    std::vector<QSet<int>> keys_;
    std::unique_ptr<QObject> shortcutWatcher_;
    QTimer* refreshSoon_;
};

} // namespace pf::ui
