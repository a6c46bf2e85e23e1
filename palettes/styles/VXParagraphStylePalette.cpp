/*
 * Fits the shared style palette to paragraph styles, where the client decides whether a no-style
 * row shows and whether styles may be edited. The hooks use frontClient() untested, relying on the
 * base class to ask hasClient() first.
 */
#include "palettes/styles/VXParagraphStylePalette.h"

#include "attributes/styles/paragraph/VXParagraphStyle.h"

VXParagraphStylePalette& VXParagraphStylePalette::sharedPalette()
{
    // Kept to the end of the process: the managers that talk to it live as long.
    static VXParagraphStylePalette* palette = new VXParagraphStylePalette;
    return *palette;
}

VXParagraphStylePalette::VXParagraphStylePalette()
    : VXStylePalette({VXStyleKind::Paragraph, ButtonRule::Paragraph, true, true, false})
{
}

VXStylePalette::ClientFlags VXParagraphStylePalette::clientFlags()
{
    VXParagraphStyleUIClient* client = frontClient();
    // The leading true is hasStyles, so this flag does not empty the list; the closing false is
    // nullStyleMeansNoVariation.
    return {true, client->canHaveNullParagraphStyle(), client->canEditParagraphStyles(), client->nullParagraphStyleName(),
            false};
}

VXStylePalette::Selection VXParagraphStylePalette::clientSelection()
{
    Selection selection;
    selection.selected = frontClient()->getSelectedParagraphStyles(&selection.overridden);
    return selection;
}

pf::Ref<VXStyle> VXParagraphStylePalette::clientCreateNewStyle(VXStyle*)
{
    return frontClient()->createNewParagraphStyle(QString());
}

bool VXParagraphStylePalette::runStyleEditor(VXStyle* style, const pf::Object* variation, bool createMode)
{
    return kindManager_ && kindManager_->runPaletteStyleEditor(style, clientStyleEnvironment(), variation, createMode);
}

pf::Ref<VXStyle> VXParagraphStylePalette::duplicateStyle(VXStyle* style)
{
    pf::Ref<VXStyle> copy = VXStylePalette::duplicateStyle(style);
    // The copy gives up its shortcut, so that one shortcut does not come to stand for two styles.
    if (auto* paragraph = dynamic_cast<VXParagraphStyle*>(copy.get()))
        paragraph->setShortcut(QString());
    return copy;
}
