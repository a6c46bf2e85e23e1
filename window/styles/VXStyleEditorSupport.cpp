/*
 * Surrounds modal style editing with what it needs from the rest of the program: choosing an
 * editor for a new style, refusing a locked one, and cutting the palettes and managers off from
 * the documents. Blocking works by replacing front clients, so it has to happen before an editor
 * registers itself; done afterwards, it would push that editor out again. Unblocking takes back
 * just the blocker and restores no earlier client.
 */
#include "window/styles/VXStyleEditorSupport.h"

#include "window/styles/VXCharacterStyleEditor.h"
#include "window/styles/VXListStyleEditor.h"
#include "window/styles/VXNewCharacterStyleManager.h"
#include "window/styles/VXNewListStyleManager.h"
#include "window/styles/VXNewPageStyleManager.h"
#include "window/styles/VXNewParagraphStyleManager.h"
#include "window/styles/VXParagraphStyleEditor.h"
#include "window/styles/VXSectionStyleEditor.h"
#include "window/styles/VXSectionStyleManager.h"
#include "window/styles/VXTableStyleManager.h"

#include "palettes/autotitles/VXAutotitlePalette.h"
#include "palettes/character/VXCharacterPalette.h"
#include "palettes/lists/VXListPalette.h"
#include "palettes/markers/VXMarkingsPalette.h"
#include "palettes/notes/VXNoteManager.h"
#include "palettes/page/VXPagePalette.h"
#include "palettes/paragraph/VXParagraphPalette.h"
#include "palettes/section/VXSectionPalette.h"
#include "palettes/statistics/VXStatisticsPalette.h"
#include "palettes/tables/VXTablePalette.h"

#include "text-editing/attributes/VXDummyBlockerEditor.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/section/VXSectionStyle.h"

#include "pf/ui/Alert.h"

// Picks the editor by the style's dynamic type, the first cast that succeeds deciding. A null
// style fails each cast and so ends as false, like a kind without an editor.
bool VXRunStyleEditorForNewStyle(VXStyle* style, VXStyleSet* set)
{
    // This reference keeps the editor alive until its session has returned.
    pf::Ref<VXModalStyleEditor> editor;
    if (auto* character = dynamic_cast<VXCharacterStyle*>(style))
        editor = pf::make<VXCharacterStyleEditor>(character, set, nullptr);
    else if (auto* paragraph = dynamic_cast<VXParagraphStyle*>(style))
        editor = pf::make<VXParagraphStyleEditor>(paragraph, set, nullptr);
    else if (auto* section = dynamic_cast<VXSectionStyle*>(style))
        editor = pf::make<VXSectionStyleEditor>(section, set, nullptr);
    else if (auto* list = dynamic_cast<VXListStyle*>(style))
        editor = pf::make<VXListStyleEditor>(list, set, nullptr);
    // The null test must stand first, since with no editor there is nothing to run.
    return editor && editor->runEditingSession(true);
}

void VXShowLockedStyleAlert()
{
    // Runs modally, so the caller goes on after the person has closed it. The single button leaves
    // no choice to report back.
    pf::ui::Alert alert;
    alert.messageText = VXLocalizedString("Locked style set");
    alert.informativeText = VXLocalizedString(
        "This style belongs to a locked style set. It cannot be modified.\nTo make changes to this style unlock the style set.");
    alert.buttons = {VXLocalizedString("OK")};
    alert.runModal();
}

// The previous clients are not remembered: whoever needs a palette afterwards must register again.
void VXBlockAllManagersAndPalettes()
{
    VXAutotitlePalette::sharedPalette().registerFrontClient(nullptr);
    VXPagePalette::sharedPalette().registerFrontPageAttributesUIClient(nullptr);
    VXSectionPalette::sharedPalette().registerFrontSectionAttributesUIClient(nullptr);
    VXListPalette::sharedPalette().registerFrontListAttributesUIClient(nullptr);
    VXParagraphPalette::sharedPalette().registerFrontParagraphAttributesUIClient(nullptr);
    VXTablePalette::sharedPalette().registerFrontTableUIClient(nullptr);
    VXStatisticsPalette::sharedPalette().registerFrontClient(nullptr);
    VXMarkingsPalette::sharedPalette().registerFrontMarkerAttributesUIClient(nullptr);
    VXNoteManager::sharedManager().registerFrontClient(nullptr);
    VXNewPageStyleManager::sharedManager()->registerFrontPageStyleUIClient(nullptr);
    VXSectionStyleManager::sharedManager()->registerFrontSectionStyleUIClient(nullptr);
    VXNewListStyleManager::sharedManager()->registerFrontListStyleUIClient(nullptr);
    VXNewParagraphStyleManager::sharedManager()->registerFrontParagraphStyleUIClient(nullptr);
    VXTableStyleManager::sharedManager()->registerFrontTableStyleUIClient(nullptr);
    // These two get a client instead of null, and the same blocker serves both.
    // VXUnblockAllManagersAndPalettes has to withdraw it from both, so a change to this pair
    // belongs there too.
    VXDummyBlockerEditor* blocker = VXDummyBlockerEditor::dummyBlockerEditor();
    VXNewCharacterStyleManager::sharedManager()->registerFrontCharacterStyleUIClient(blocker);
    VXCharacterPalette::sharedPalette().registerFrontCharacterAttributesUIClient(blocker);
}

void VXUnblockAllManagersAndPalettes()
{
    // Resigning names the client to withdraw, so this has to be the blocker that was registered
    // above. The palettes and managers that were given null hold nothing to resign.
    VXDummyBlockerEditor* blocker = VXDummyBlockerEditor::dummyBlockerEditor();
    VXNewCharacterStyleManager::sharedManager()->resignFrontCharacterStyleUIClient(blocker);
    VXCharacterPalette::sharedPalette().resignFrontCharacterAttributesUIClient(blocker);
}
