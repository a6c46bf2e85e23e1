/*
 * Keeps one front client and points the inherited controls at it; register, resign and adjust
 * calls reach the controls only when they concern that client.
 */
#include "palettes/paragraph/VXParagraphPalette.h"

VXParagraphPalette& VXParagraphPalette::sharedPalette()
{
    // Allocated once and never deleted, so no destructor runs at exit.
    static VXParagraphPalette* palette = new VXParagraphPalette;
    return *palette;
}

void VXParagraphPalette::registerFrontParagraphAttributesUIClient(VXParagraphAttributesUIClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    setTargetEditor(client);
    adjust();
}

void VXParagraphPalette::resignFrontParagraphAttributesUIClient(VXParagraphAttributesUIClient* client)
{
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    setTargetEditor(nullptr);
    adjust();
}

void VXParagraphPalette::adjustForParagraphAttributesUIClient(VXParagraphAttributesUIClient* client)
{
    if (client && client == frontClient_)
        adjust();
}
