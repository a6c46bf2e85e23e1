/*
 * Supplies what is particular to paragraph styles in the common style menu: texts, each style's
 * own shortcut, the editing switch, and actions that forward to the front client. Unlike the page
 * style manager, it can also edit the style of a client that is not the front one. The menu's edit
 * command is the same operation with the front client passed in. Editors come from the shared
 * holder, which calls back to makeStyleEditor() for the concrete type.
 */
#include "window/styles/VXNewParagraphStyleManager.h"

#include "window/styles/VXParagraphStyleEditor.h"

#include "attributes/styles/set/VXDocumentStyleEnvironment.h"

#include "attributes/styles/paragraph/VXParagraphStyle.h"

namespace {

const VXStyleMenuManager::KindMenu kParagraphMenu = {VXStyleKind::Paragraph,
                                                     "Save Changes to Paragraph Style",
                                                     "Create New Paragraph Style...",
                                                     "Edit Paragraph Style...",
                                                     "Ctrl+Meta+Shift+P",
                                                     "Ctrl+Alt+Shift+P",
                                                     "Ctrl+Alt+",
                                                     "%s No Menu item for style %@"};

} // namespace

VXNewParagraphStyleManager::VXNewParagraphStyleManager() : VXKindStyleManager(kParagraphMenu, MenuUpdate::Always) {}

VXNewParagraphStyleManager* VXNewParagraphStyleManager::sharedManager() { return sharedManagerOfKind<VXNewParagraphStyleManager>(); }

bool VXNewParagraphStyleManager::clientEditingEnabled()
{
    // The editing switch is on the client's attributes side; a client
    // without one edits.
    auto* attributes = dynamic_cast<VXParagraphAttributesUIClient*>(frontClient_);
    // With no front client the cast gives null as well and the answer is true, so this does not
    // tell whether a client exists.
    return !attributes || attributes->editingEnabled();
}

QString VXNewParagraphStyleManager::styleShortcut(const VXStyle* style) const
{
    auto* paragraph = dynamic_cast<const VXParagraphStyle*>(style);
    // A null style or one of another kind has an empty shortcut.
    return paragraph ? paragraph->shortcut() : QString();
}

void VXNewParagraphStyleManager::applyStyle(pf::Object* style)
{
    // A menu item carries no modifier keys: the style's associated
    // character style is applied smartly, as without Option.
    if (frontClient_)
        frontClient_->setCurrentParagraphStyleSmartCharacterStyleApplication(style, true);
}

void VXNewParagraphStyleManager::saveStyleChanges()
{
    if (frontClient_)
        frontClient_->saveParagraphStyleChanges(QString());
}

void VXNewParagraphStyleManager::createNewStyle()
{
    if (frontClient_)
        frontClient_->createNewParagraphStyle(QString());
}

// ---- style editors ----

VXModalStyleEditor* VXNewParagraphStyleManager::styleEditorForParagraphStyle(VXParagraphStyle* style, VXStyleSet* styleSet, bool create)
{
    // The typed signature is what matters here: the holder behind it works on plain VXStyle
    // pointers, and makeStyleEditor() casts them back without a check.
    return styleEditorForStyle(style, styleSet, create);
}

pf::Ref<VXModalStyleEditor> VXNewParagraphStyleManager::makeStyleEditor(VXStyle* style, VXStyleSet* styleSet)
{
    return pf::make<VXParagraphStyleEditor>(static_cast<VXParagraphStyle*>(style), styleSet, this);
}

void VXNewParagraphStyleManager::editParagraphStyle()
{
    // The usability test applies to the front client only; a caller of
    // editParagraphStyleOfClient() has to decide for itself whether its client may edit.
    if (hasUsableClient())
        editParagraphStyleOfClient(frontClient_);
}

void VXNewParagraphStyleManager::editParagraphStyleOfClient(VXParagraphStyleUIClient* client)
{
    if (!client)
        return;
    // Only the first selected style is edited. With A and B selected the editor opens on A, and B
    // is left alone.
    const pf::Ref<pf::Array> selected = client->getSelectedParagraphStyles(nullptr);
    auto* style = selected && selected->count() ? dynamic_cast<VXParagraphStyle*>(selected->objectAtIndex(0)) : nullptr;
    if (!style)
        return;
    // The environment comes from the same client as the style, so the editor works on the set the
    // style was selected from, even when another client is in front.
    runStyleEditorWithUndo(style, client->styleEnvironment());
}

bool VXNewParagraphStyleManager::runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment,
                                                      const pf::Object*, bool createMode)
{
    auto* chosen = dynamic_cast<VXParagraphStyle*>(style);
    if (!chosen)
        return false;
    pf::Ref<VXModalStyleEditor> editor = heldStyleEditor(chosen, environment);
    // False covers both a missing editor and a session that ended without a save, so the caller
    // cannot tell them apart.
    return editor && editor->runEditingSession(createMode);
}
