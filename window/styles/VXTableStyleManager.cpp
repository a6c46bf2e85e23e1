/*
 * Links the table editor in front with the shared table style palette, and runs the modal style
 * editor when the palette asks for it. Editors register and resign as front client, and their
 * change notices reach the palette only while they hold that place. An edit goes the other way,
 * from the palette through runPaletteStyleEditor to the editor, and an accepted in-place edit ends
 * in an undo registration.
 */
#include "window/styles/VXTableStyleManager.h"

#include "window/document/VXTarsinDocument.h"
#include "window/styles/VXStyleEditUndo.h"
#include "window/styles/VXTableStyleEditor.h"

#include "attributes/styles/set/VXDocumentStyleEnvironment.h"

VXTableStyleManager::VXTableStyleManager() { VXTableStylePalette::sharedPalette().setKindManager(this); }

VXTableStyleManager::~VXTableStyleManager()
{
    // Another manager may have taken the palette's slot since, so only the current holder clears
    // it.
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
    // If A registers, then B, a late resignation from A is ignored and B stays in front.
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
    // Callers set frontClient_ first, because the palette can read it back through
    // paletteFrontClient.
    VXTableStylePalette& palette = VXTableStylePalette::sharedPalette();
    palette.setPaletteEnabled(true);
    palette.rebuildStyleList();
    palette.frontClientChanged();
}

pf::Ref<VXModalStyleEditor> VXTableStyleManager::makeStyleEditor(VXStyle* style, VXStyleSet* styleSet)
{
    // The cast is unchecked: the style has to be a VXTableStyle, which runPaletteStyleEditor tests
    // before it asks for an editor.
    return pf::make<VXTableStyleEditor>(static_cast<VXTableStyle*>(style), styleSet, this);
}

bool VXTableStyleManager::runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment,
                                                const pf::Object*, bool createMode)
{
    if (!dynamic_cast<VXTableStyle*>(style))
        return false;
    pf::Ref<VXModalStyleEditor> editor = heldStyleEditor(style, environment);
    if (!editor)
        return false;
    if (createMode)
        return editor->runEditingSession(true);
    // A style of a document's set changed in place: one undo step there.
    const pf::Ref<VXStyle> before = style->copyStyle(false);
    // The copy above must precede this call, which may change the style itself; a false result
    // registers no undo.
    if (!editor->runEditingSession(false))
        return false;
    VXRegisterStyleEditUndo(VXTarsinDocument::openDocumentWithStyleEnvironment(environment), style, before);
    return true;
}
