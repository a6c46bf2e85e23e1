/*
 * Points one shared inspector at the front client: registering or resigning changes the target
 * editor first and then adjusts, so the controls are read from the new target.
 */
#include "palettes/page/VXPagePalette.h"

VXPagePalette& VXPagePalette::sharedPalette()
{
    // Made on first use and never deleted, so no destructor runs at exit.
    static VXPagePalette* palette = new VXPagePalette;
    return *palette;
}

void VXPagePalette::registerFrontPageAttributesUIClient(VXPageAttributesUIClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    setTargetEditor(client);
    adjust();
}

void VXPagePalette::resignFrontPageAttributesUIClient(VXPageAttributesUIClient* client)
{
    // A late resign from a client already replaced must not remove its successor.
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    setTargetEditor(nullptr);
    adjust();
}

void VXPagePalette::adjustForPageAttributesUIClient(VXPageAttributesUIClient* client)
{
    if (client && client == frontClient_)
        adjust();
}
