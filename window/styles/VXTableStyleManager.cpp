#include "window/styles/VXTableStyleManager.h"

VXTableStyleManager::VXTableStyleManager() { VXTableStylePalette::sharedPalette().setKindManager(this); }

VXTableStyleManager::~VXTableStyleManager()
{
    if (VXTableStylePalette::sharedPalette().kindManager() == this)
        VXTableStylePalette::sharedPalette().setKindManager(nullptr);
}

VXTableStyleManager* VXTableStyleManager::sharedManager()
{
    static VXTableStyleManager* shared = new VXTableStyleManager;
    return shared;
}

void VXTableStyleManager::registerFrontTableStyleUIClient(VXTableStyleUIClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    tellPaletteFrontClientChanged();
}

void VXTableStyleManager::resignFrontTableStyleUIClient(VXTableStyleUIClient* client)
{
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    tellPaletteFrontClientChanged();
}

void VXTableStyleManager::privateTableStylesChanged(VXTableStyleUIClient* client)
{
    if (client && client == frontClient_)
        VXTableStylePalette::sharedPalette().adjustStyleList(true);
}

void VXTableStyleManager::selectedTableStylesChanged(VXTableStyleUIClient* client)
{
    if (client && client == frontClient_)
        VXTableStylePalette::sharedPalette().adjustStyleList(false);
}

void VXTableStyleManager::tellPaletteFrontClientChanged()
{
    VXTableStylePalette& palette = VXTableStylePalette::sharedPalette();
    palette.setPaletteEnabled(true);
    palette.rebuildStyleList();
    palette.frontClientChanged();
}
