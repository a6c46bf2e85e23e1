#pragma once
// What the style managers of one kind share around their front client: the
// client itself (the focused editor's side of that kind, not owned), the
// kind's styles palette, which asks the manager for the client, and the
// menu that follows a new client. `Palette` is the kind's styles palette,
// `Client` its client interface.

#include "window/styles/VXStyleMenuManager.h"

#include "controls/menus/VXNotifyingMenu.h"

#include <QString>

#include <memory>

template <class Palette, class Client>
class VXKindStyleManager : public VXStyleMenuManager, public Palette::KindManager {
public:
    // When the menu's items follow a new client at once.
    enum class MenuUpdate { Always, WhileMenuInactive };

    ~VXKindStyleManager() override
    {
        if (Palette::sharedPalette().kindManager() == this)
            Palette::sharedPalette().setKindManager(nullptr);
    }

    Client* frontClient() const { return frontClient_; }
    Client* paletteFrontClient() override { return frontClient_; }

protected:
    VXKindStyleManager(const KindMenu& menu, MenuUpdate update) : VXStyleMenuManager(menu), menuUpdate_(update)
    {
        Palette::sharedPalette().setKindManager(this);
    }

    // Made on first use and asked by every notifying menu from then on; it
    // lives to the end of the process, as the menus that ask it do.
    template <class Manager> static Manager* sharedManagerOfKind()
    {
        static const std::shared_ptr<Manager> shared = [] {
            auto made = std::make_shared<Manager>();
            VXNotifyingMenu::addClient(made);
            return made;
        }();
        return shared.get();
    }

    void registerFrontClient(Client* client)
    {
        if (client == frontClient_)
            return;
        frontClient_ = client;
        tellPaletteFrontClientChanged();
        setNeedToRebuildMenu();
        if (menuUpdate_ == MenuUpdate::Always || !menuActive())
            notifyingMenuClientUpdate();
    }

    void resignFrontClient(Client* client)
    {
        if (!client || client != frontClient_)
            return;
        frontClient_ = nullptr;
        tellPaletteFrontClientChanged();
        setNeedToRebuildMenu();
    }

    void privateStylesChangedOf(Client* client)
    {
        if (client && client == frontClient_) {
            setNeedToRebuildMenu();
            Palette::sharedPalette().adjustStyleList(true);
        }
    }

    void selectedStylesChangedOf(Client* client)
    {
        if (client && client == frontClient_) {
            setNeedToAdjustMenu();
            Palette::sharedPalette().adjustStyleList(false);
        }
    }

    // Any front client is usable, and its set is the one of its environment.
    bool hasUsableClient() override { return frontClient_ != nullptr; }
    VXDocumentStyleEnvironment* clientStyleEnvironment() override { return frontClient_->styleEnvironment(); }
    // A client with no switch of its own for editing or for its styles, and
    // no null style; the kinds whose clients have them ask the client.
    bool clientEditingEnabled() override { return true; }
    bool clientCanEditStyles() override { return true; }
    bool clientCanHaveNullStyle() override { return false; }
    QString clientNullStyleName() override { return QString(); }

    // Whether the palette works for the front client; it always does unless
    // the kind says otherwise.
    virtual bool paletteEnabledForFrontClient() const { return true; }

    Client* frontClient_ = nullptr;   // not owned

private:
    // The palette shows the new client (a blocker as none) with no row selected.
    void tellPaletteFrontClientChanged()
    {
        Palette& palette = Palette::sharedPalette();
        palette.setPaletteEnabled(paletteEnabledForFrontClient());
        palette.rebuildStyleList();
        palette.frontClientChanged();
    }

    MenuUpdate menuUpdate_;
};
