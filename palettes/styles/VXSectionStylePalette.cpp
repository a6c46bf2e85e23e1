/*
 * Fits the shared style palette to section styles, passing the base class's requests to the front
 * client or, for editing, to the kind manager.
 */
#include "palettes/styles/VXSectionStylePalette.h"

#include "attributes/styles/section/VXSectionStyle.h"

VXSectionStylePalette& VXSectionStylePalette::sharedPalette()
{
    // Kept to the end of the process: the managers that talk to it live as long.
    static VXSectionStylePalette* palette = new VXSectionStylePalette;
    return *palette;
}

// The three false values mean no no-style row, no smart applying and no style passed to New;
// hasStyleEditor keeps its default of true.
VXSectionStylePalette::VXSectionStylePalette() : VXStylePalette({VXStyleKind::Section, ButtonRule::Plain, false, false, false}) {}

VXStylePalette::Selection VXSectionStylePalette::clientSelection()
{
    Selection selection;
    selection.selected = frontClient()->getSelectedSectionStyles(&selection.overridden);
    return selection;
}

void VXSectionStylePalette::clientApplyStyle(pf::Object* style, bool)
{
    if (auto* section = dynamic_cast<VXSectionStyle*>(style))
        frontClient()->setCurrentSectionStyle(section);
}

pf::Ref<VXStyle> VXSectionStylePalette::clientCreateNewStyle(VXStyle*) { return frontClient()->createNewSectionStyle(QString()); }

bool VXSectionStylePalette::runStyleEditor(VXStyle* style, const pf::Object* variation, bool createMode)
{
    // Without a kind manager the answer is false, which duplicateIntoSet takes as nothing to add.
    return kindManager_ && kindManager_->runPaletteStyleEditor(style, clientStyleEnvironment(), variation, createMode);
}
