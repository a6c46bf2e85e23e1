#include "palettes/styles/VXTableStylePalette.h"

#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/table/VXTableStyle.h"

VXTableStylePalette& VXTableStylePalette::sharedPalette()
{
    // Kept to the end of the process: the manager that talks to it lives as long.
    static VXTableStylePalette* palette = new VXTableStylePalette;
    return *palette;
}

VXTableStylePalette::VXTableStylePalette()
    : VXStylePalette({VXStyleKind::Table, ButtonRule::Plain, false, false, false, true})
{
}

VXDocumentStyleEnvironment* VXTableStylePalette::clientStyleEnvironment()
{
    return dynamic_cast<VXDocumentStyleEnvironment*>(frontClient()->styleEnvironment());
}

VXStylePalette::Selection VXTableStylePalette::clientSelection()
{
    Selection selection;
    selection.selected = frontClient()->selectedTableStyles(&selection.overridden);
    return selection;
}

void VXTableStylePalette::clientApplyStyle(pf::Object* style, bool)
{
    if (auto* table = dynamic_cast<VXTableStyle*>(style))
        frontClient()->applyTableStyle(table);
}

pf::Ref<VXStyle> VXTableStylePalette::clientCreateNewStyle(VXStyle* style)
{
    // Table styles have no editor window to show the new style in first: it
    // joins the set under the name it was made with ("... copy"), rather
    // than not at all.
    return frontClient()->createNewTableStyleWithSuggestedStyleOpenEditor(dynamic_cast<VXTableStyle*>(style), false);
}

void VXTableStylePalette::createNewStyleAction()
{
    if (!isActivated() || !hasClient())
        return;
    // The client tests the lock itself: the palette only asks.
    auto* style = dynamic_cast<VXStyle*>(selectedRowObject());
    const pf::Ref<VXStyle> made = clientCreateNewStyle(style);
    selectStyle(made.get());
}

bool VXTableStylePalette::runStyleEditor(VXStyle* style, const pf::Object* variation, bool createMode)
{
    return kindManager_ && kindManager_->runPaletteStyleEditor(style, clientStyleEnvironment(), variation, createMode);
}
