#pragma once
// Menus built in code: items with titles, images, on/off/mixed states, key
// equivalents, represented objects and submenus; shown as a pop-up at a
// point of a view, where the chosen item (or none) is answered.

#include "pf/Object.h"
#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

class QMenu;

namespace pf::ui {

class Menu;

enum class ItemState { Off, On, Mixed };

class MenuItem {
public:
    static std::unique_ptr<MenuItem> separator();
    explicit MenuItem(const QString& title, std::function<void(MenuItem&)> action = {});

    QString title;
    QString keyEquivalent;        // "Ctrl+B", in the desktop's form
    bool enabled = true;
    bool isSeparator = false;
    ItemState state = ItemState::Off;
    int tag = 0;
    // The value the item stands for; the shared null object stands for a
    // mixed value.
    Ref<Object> representedObject;
    // An image drawn before the title: an image context of its size.
    std::shared_ptr<GraphicsContext> image;
    std::unique_ptr<Menu> submenu;
    std::function<void(MenuItem&)> action;
};

class Menu {
public:
    explicit Menu(const QString& title = QString());
    virtual ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Called before the menu is shown (its submenus' too) and before a key
    // equivalent is looked for in it: menus built lazily rebuild here.
    virtual void update() {}

    MenuItem* addItem(std::unique_ptr<MenuItem> item);
    MenuItem* addItemWithTitle(const QString& title, std::function<void(MenuItem&)> action = {});
    void addSeparator();
    void removeAllItems() { items_.clear(); }
    MenuItem* insertItem(std::unique_ptr<MenuItem> item, size_t index);
    void removeItemAtIndex(size_t index);
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
    MenuItem* itemWithTag(int tag) const;
    QString title() const { return title_; }

    // Shows the menu with its top left at the point of the view (or the item
    // positioned there) and waits for the choice; runs the chosen item's
    // action and answers it, or none when the menu was dismissed.
    MenuItem* popUp(const View& view, Point location, const MenuItem* positioned = nullptr);
    // The same for a menu that also takes a typed number (a size): digits
    // and the decimal separator typed while it shows gather in a tip at its
    // top, Backspace takes the last back, and Return hands them to
    // takesTyped in place of choosing an item. When takesTyped answers true
    // the menu closes and *typedTaken is set (the answer is none); false
    // beeps and clears what was typed, the menu staying.
    MenuItem* popUpTakingTyped(const View& view, Point location, const MenuItem* positioned,
                               const std::function<bool(const QString&)>& takesTyped, bool* typedTaken);
    // What a menu that takes a typed value (a zoom) does with the keys.
    struct TypedEntry {
        // Takes the typed text: nothing when taken, else the words that say
        // why not, shown in the tip in place of the text.
        std::function<std::optional<QString>(const QString&)> take;
        // Letters, signs and spaces gather too, so that no letter picks an
        // item by its first letter.
        bool gathersEveryCharacter = false;
        // What was typed before the menu opened (the key that opened it).
        QString typedBefore;
    };
    MenuItem* popUpTakingEntry(const View& view, Point location, const MenuItem* positioned, const TypedEntry& entry,
                               bool* typedTaken);
    // The size the menu takes on the screen when it pops up.
    Size popUpSize() const;

    // Runs the enabled item (of the menu or its submenus) whose key
    // equivalent is the key ("Ctrl+B"); answers whether there was one.
    bool performKeyEquivalent(const QString& key);

    // The Qt menu for these items, made afresh: for the interface layer.
    std::unique_ptr<QMenu> makeNativeMenu() const;
    // Brings a Qt menu this menu made up to its items in place, when they
    // still have its shape (the same kinds of entries with the same key
    // equivalents, in order, down every submenu): titles, enabling, states
    // and images follow, and each entry stands for the item now in its
    // place. Answers false, changing nothing, when the shape differs.
    bool updateNativeMenu(QMenu& native) const;

private:
    QString title_;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

} // namespace pf::ui
