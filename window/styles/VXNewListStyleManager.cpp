/*
 * Connects the focused editor with the shared list style palette through one unowned client
 * pointer. Editors register and resign that pointer, and their later reports reach the palette
 * only while they are the client held there. Editing starts either from the palette or from the
 * client's selection, and both ways run a held modal editor. A client has to resign before it is
 * destroyed, since the pointer is called through without any other check.
 */
#include "window/styles/VXNewListStyleManager.h"

#include "window/styles/VXListStyleEditor.h"
#include "window/document/VXTarsinDocument.h"
#include "window/styles/VXModalStyleEditor.h"
#include "window/styles/VXStyleEditUndo.h"

#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"

VXNewListStyleManager::VXNewListStyleManager() { VXListStylePalette::sharedPalette().setKindManager(this); }

VXNewListStyleManager::~VXNewListStyleManager()
{
    // Another manager may have taken the palette's slot since construction; clearing it regardless
    // would cut that one off.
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
    // A late resign must not remove a successor: if B registered after A, A's resign finds B in
    // frontClient_ and stops here.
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
    // Also runs after a resign, so the palette stays enabled without a front client. frontClient_
    // must be stored before this call, because paletteFrontClient() hands out whatever is stored.
    palette.setPaletteEnabled(true);
    palette.rebuildStyleList();
    palette.frontClientChanged();
}

// ---- style editors ----

pf::Ref<VXModalStyleEditor> VXNewListStyleManager::makeStyleEditor(VXStyle* style, VXStyleSet* styleSet)
{
    return pf::make<VXListStyleEditor>(static_cast<VXListStyle*>(style), styleSet, this);
}

bool VXNewListStyleManager::runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment,
                                                  const pf::Object*, bool createMode)
{
    auto* chosen = dynamic_cast<VXListStyle*>(style);
    if (!chosen)
        return false;
    pf::Ref<VXModalStyleEditor> editor = heldStyleEditor(chosen, environment);
    if (!editor)
        return false;
    if (createMode)
        return editor->runEditingSession(true);
    // A style of a document's set changed in place: one undo step there.
    const pf::Ref<VXStyle> before = chosen->copyStyle(false);
    // The copy has to be taken before the session, which may change the style in place. A session
    // that ends without a save registers no undo step.
    if (!editor->runEditingSession(false))
        return false;
    VXRegisterStyleEditUndo(VXTarsinDocument::openDocumentWithStyleEnvironment(environment), chosen, before);
    return true;
}

bool VXNewListStyleManager::editListStyle()
{
    pf::Ref<VXListStyle> style = firstSelectedListStyle();
    if (!style)
        return false;
    // A style is found only through a front client, so frontClient_ is not null here. The true
    // below means that a style was found, not that it was saved.
    runStyleEditorWithUndo(style.get(), frontClient_->styleEnvironment());
    return true;
}

bool VXNewListStyleManager::canEditListStyle() const { return bool(firstSelectedListStyle()); }

pf::Ref<VXListStyle> VXNewListStyleManager::firstSelectedListStyle() const
{
    if (!frontClient_)
        return nullptr;
    const pf::Ref<pf::Array> selected = frontClient_->getSelectedListStyles(nullptr);
    // Only entry 0 is looked at: if it is not a list style the result is null, even when a list
    // style follows it.
    auto* style = selected && selected->count() ? dynamic_cast<VXListStyle*>(selected->objectAtIndex(0)) : nullptr;
    return pf::Ref<VXListStyle>(style);
}
