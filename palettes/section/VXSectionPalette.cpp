/*
 * Keeps the shared section inspector pointed at the front client and refills it when that client
 * changes or asks.
 */
#include "palettes/section/VXSectionPalette.h"

VXSectionPalette& VXSectionPalette::sharedPalette()
{
    // Allocated once and not deleted, so no destructor runs at exit.
    static VXSectionPalette* palette = new VXSectionPalette;
    return *palette;
}

void VXSectionPalette::registerFrontSectionAttributesUIClient(VXSectionAttributesUIClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    // The target goes first, since adjust reads from it.
    setTargetEditor(client);
    adjust();
}

void VXSectionPalette::resignFrontSectionAttributesUIClient(VXSectionAttributesUIClient* client)
{
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    setTargetEditor(nullptr);
    adjust();
}

void VXSectionPalette::adjustForSectionAttributesUIClient(VXSectionAttributesUIClient* client)
{
    if (client && client == frontClient_)
        adjust();
}
