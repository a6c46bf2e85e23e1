/*
 * Fits the shared style palette to page styles: the base class decides when to read, apply, create
 * or edit, and these overrides pass the request on. They use frontClient() untested, relying on
 * the base class to ask hasClient() first.
 */
#include "palettes/styles/VXPageStylePalette.h"

#include "attributes/styles/page/VXPageStyle.h"

VXPageStylePalette& VXPageStylePalette::sharedPalette()
{
    // Kept to the end of the process: the managers that talk to it live as long.
    static VXPageStylePalette* palette = new VXPageStylePalette;
    return *palette;
}

VXPageStylePalette::VXPageStylePalette() : VXStylePalette({VXStyleKind::Page, ButtonRule::Plain, false, false, false}) {}

VXStylePalette::Selection VXPageStylePalette::clientSelection()
{
    Selection selection;
    selection.selected = frontClient()->getSelectedPageStyles(&selection.overridden);
    return selection;
}

void VXPageStylePalette::clientApplyStyle(pf::Object* style, bool)
{
    // The null object and styles of another kind fail the cast, and the client is not called.
    if (auto* page = dynamic_cast<VXPageStyle*>(style))
        frontClient()->setCurrentPageStyle(page);
}

pf::Ref<VXStyle> VXPageStylePalette::clientCreateNewStyle(VXStyle*) { return frontClient()->createNewPageStyle(QString()); }

bool VXPageStylePalette::runStyleEditor(VXStyle* style, const pf::Object* variation, bool createMode)
{
    return kindManager_ && kindManager_->runPaletteStyleEditor(style, clientStyleEnvironment(), variation, createMode);
}
