#pragma once
// A menu that, each time it is about to show or to match a key, asks every
// registered client to rebuild the menus it owns, so that style, style-set,
// marking and auto-title menus are built only when looked at and are always
// current. One list of clients serves every notifying menu.

#include "pf/ui/Menu.h"

#include <memory>

class VXNotifyingMenuClient {
public:
    virtual ~VXNotifyingMenuClient() = default;
    // Rebuild the items of the menus this client owns; keep it cheap (rebuild
    // only when the data changed): every update of any notifying menu asks.
    virtual void notifyingMenuClientUpdate() = 0;
};

class VXNotifyingMenu : public pf::ui::Menu {
public:
    using pf::ui::Menu::Menu;

    // The list keeps its clients alive until they are removed; a client
    // added twice is asked twice.
    static void addClient(std::shared_ptr<VXNotifyingMenuClient> client);
    // Removes every occurrence.
    static void removeClient(const VXNotifyingMenuClient* client);
    // Asks every client, in the order they were added.
    static void sendNotification();

    void update() override;
};
