#include "window/styles/VXNewListStyleManager.h"

VXNewListStyleManager::VXNewListStyleManager() { VXListStylePalette::sharedPalette().setKindManager(this); }

VXNewListStyleManager::~VXNewListStyleManager()
{
    if (VXListStylePalette::sharedPalette().kindManager() == this)
        VXListStylePalette::sharedPalette().setKindManager(nullptr);
}

VXNewListStyleManager* VXNewListStyleManager::sharedManager()
{
    static VXNewListStyleManager* shared = new VXNewListStyleManager;
    return shared;
}

void VXNewListStyleManager::registerFrontListStyleUIClient(VXListStyleUIClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    tellPaletteFrontClientChanged();
}

void VXNewListStyleManager::resignFrontListStyleUIClient(VXListStyleUIClient* client)
{
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    tellPaletteFrontClientChanged();
}

void VXNewListStyleManager::privateListStylesChanged(VXListStyleUIClient* client)
{
    if (client && client == frontClient_)
        VXListStylePalette::sharedPalette().adjustStyleList(true);
}

void VXNewListStyleManager::selectedListStylesChanged(VXListStyleUIClient* client)
{
    if (client && client == frontClient_)
        VXListStylePalette::sharedPalette().adjustStyleList(false);
}

void VXNewListStyleManager::tellPaletteFrontClientChanged()
{
    VXListStylePalette& palette = VXListStylePalette::sharedPalette();
    palette.setPaletteEnabled(true);
    palette.rebuildStyleList();
    palette.frontClientChanged();
}
