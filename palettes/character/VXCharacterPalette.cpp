/*
 * Tracks one front client and shows its character attributes in the inherited controls.
 * Registering and resigning both switch the client, pass it to the controller and adjust the
 * controls before the notification is posted, so observers find the controls already following the
 * new client. Later adjustments redraw only when the attributes or the other runs differ.
 */
#include "palettes/character/VXCharacterPalette.h"

#include "pf/NotificationCenter.h"

VXCharacterPalette& VXCharacterPalette::sharedPalette()
{
    // Lives until the application ends.
    static VXCharacterPalette* palette = pf::make<VXCharacterPalette>().detach();
    return *palette;
}

void VXCharacterPalette::awakeFromNib()
{
    VXCharacterAttributesUIController::awakeFromNib();
    clearLastAttributes();
    adjust();
}

void VXCharacterPalette::registerFrontCharacterAttributesUIClient(VXCharacterAttributesUIClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    // With no snapshot left, the comparison during the adjustment can't match, so a new client
    // with equal attributes is still drawn.
    clearLastAttributes();
    setTargetEditor(client);
    adjustForCharacterAttributesUIClient(client);
    postFrontClientChangeNotification();
}

void VXCharacterPalette::resignFrontCharacterAttributesUIClient(VXCharacterAttributesUIClient* client)
{
    // A late resign from a client that has already been replaced is ignored and can't blank its
    // successor's controls.
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    setTargetEditor(nullptr);
    adjustForCharacterAttributesUIClient(nullptr);
    postFrontClientChangeNotification();
}

void VXCharacterPalette::adjustForCharacterAttributesUIClient(VXCharacterAttributesUIClient* client)
{
    if (client != frontClient_)
        return;
    pf::Ref<VXAppliedCharacterAttributes> current = client ? client->getCurrentCharacterAttributes() : nullptr;
    pf::Ref<pf::Array> others = current ? client->otherSelectedRunsAttributes() : nullptr;
    VXAppliedCharacterAttributes* last = lastAttributes();
    // An unchanged selection costs a few comparisons; with nothing shown
    // yet it is always drawn.
    if (last && current && last->isEqualToAppliedCharacterAttributes(current.get()) && showsOtherRuns(others.get()))
        return;
    adjustToAppliedAttributes(current.get(), others.get());
}

void VXCharacterPalette::postFrontClientChangeNotification()
{
    pf::NotificationCenter::defaultCenter().postNotification(DidChangeFrontClientNotification, this);
}
