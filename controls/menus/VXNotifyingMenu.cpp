#include "controls/menus/VXNotifyingMenu.h"

#include <algorithm>
#include <vector>

namespace {

using ClientList = std::vector<std::shared_ptr<VXNotifyingMenuClient>>;

// Interface state of the main thread, made on the first use.
ClientList& clients()
{
    static ClientList list;
    return list;
}

} // namespace

void VXNotifyingMenu::addClient(std::shared_ptr<VXNotifyingMenuClient> client)
{
    if (client)
        clients().push_back(std::move(client));
}

void VXNotifyingMenu::removeClient(const VXNotifyingMenuClient* client)
{
    ClientList& list = clients();
    list.erase(std::remove_if(list.begin(), list.end(), [client](const auto& c) { return c.get() == client; }),
               list.end());
}

void VXNotifyingMenu::sendNotification()
{
    // A client may add or remove clients while rebuilding: ask a copy.
    const ClientList asked = clients();
    for (const auto& client : asked)
        client->notifyingMenuClientUpdate();
}

void VXNotifyingMenu::update() { sendNotification(); }
