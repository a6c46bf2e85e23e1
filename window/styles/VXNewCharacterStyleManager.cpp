/*
 * Connects the character style menu and the styles palette to the editor that has the focus, and
 * opens modal style editors. Menu actions go to the front client, and only when hasUsableClient()
 * accepts it. Both ways of editing, from a client's selection and from the palette, get an editor
 * from heldStyleEditor, give it the variation and then run its session, which blocks until the
 * person saves or cancels.
 */
#include "window/styles/VXNewCharacterStyleManager.h"

#include "window/styles/VXCharacterStyleEditor.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"

namespace {

// The values are matched to KindMenu's members by position, so their order must follow that type's
// declaration.
const VXStyleMenuManager::KindMenu kCharacterMenu = {VXStyleKind::Character,
                                                     "Save Changes to Character Style",
                                                     "Create New Character Style...",
                                                     "Edit Character Style...",
                                                     "Ctrl+Meta+Shift+T",
                                                     "Ctrl+Alt+Shift+T",
                                                     "Ctrl+",
                                                     "%s No Menu item for style (%@)"};

} // namespace

VXNewCharacterStyleManager::VXNewCharacterStyleManager() : VXKindStyleManager(kCharacterMenu, MenuUpdate::Always) {}

VXNewCharacterStyleManager* VXNewCharacterStyleManager::sharedManager() { return sharedManagerOfKind<VXNewCharacterStyleManager>(); }

// A null style or one of another kind gives an empty string.
QString VXNewCharacterStyleManager::styleShortcut(const VXStyle* style) const
{
    auto* character = dynamic_cast<const VXCharacterStyle*>(style);
    return character ? character->shortcut() : QString();
}

void VXNewCharacterStyleManager::applyStyle(pf::Object* style)
{
    // A menu item carries no modifier keys: the style is applied smartly,
    // as without Option.
    if (hasUsableClient())
        frontClient_->setCurrentCharacterStyleSmart(style, true);
}

void VXNewCharacterStyleManager::saveStyleChanges()
{
    if (hasUsableClient())
        frontClient_->saveCharacterStyleChanges(QString());
}

void VXNewCharacterStyleManager::createNewStyle()
{
    if (hasUsableClient())
        frontClient_->createNewCharacterStyle(QString());
}

// ---- style editors ----

VXModalStyleEditor* VXNewCharacterStyleManager::styleEditorForCharacterStyle(VXCharacterStyle* style, VXStyleSet* styleSet, bool create)
{
    return styleEditorForStyle(style, styleSet, create);
}

pf::Ref<VXModalStyleEditor> VXNewCharacterStyleManager::makeStyleEditor(VXStyle* style, VXStyleSet* styleSet)
{
    // The cast is unchecked: it relies on the methods here passing on nothing but character
    // styles, by parameter type or after a dynamic_cast.
    return pf::make<VXCharacterStyleEditor>(static_cast<VXCharacterStyle*>(style), styleSet, this);
}

void VXNewCharacterStyleManager::editCharacterStyle()
{
    if (hasUsableClient())
        editCharacterStyleOfClient(frontClient_);
}

void VXNewCharacterStyleManager::editCharacterStyleOfClient(VXCharacterStyleUIClient* client)
{
    // Tested here again because this client may not be the front one, the only one
    // hasUsableClient() looks at.
    if (!client || client->isBlocker())
        return;
    pf::Ref<pf::Array> variations;
    const pf::Ref<pf::Array> selected = client->getSelectedCharacterStylesVariations(nullptr, &variations);
    // Only the first selected entry counts: if it is not a character style nothing opens, even
    // when a later one is.
    auto* style = selected && selected->count() ? dynamic_cast<VXCharacterStyle*>(selected->objectAtIndex(0)) : nullptr;
    if (!style)
        return;
    // The editor opens on the variation of the selection's first style.
    auto* variation = variations && variations->count() ? dynamic_cast<VXCharacterStyleVariation*>(variations->objectAtIndex(0))
                                                        : nullptr;
    // This reference keeps the editor alive until its session returns, even if the manager lets go
    // of it on closing.
    pf::Ref<VXModalStyleEditor> editor = heldStyleEditor(style, client->styleEnvironment());
    // Comes before the session, since runEditingSession returns only once the window is done. A
    // selection without a variation passes null.
    if (auto* character = dynamic_cast<VXCharacterStyleEditor*>(editor.get()))
        character->setVariation(variation);
    // False because the style is an existing one, not a new one still outside its set.
    editor->runEditingSession(false);
}

bool VXNewCharacterStyleManager::runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment,
                                                      const pf::Object* variation, bool createMode)
{
    // The palette hands over a plain VXStyle, so the kind is checked first; a wrong kind or null
    // gives false, the same answer as a cancelled session.
    auto* chosen = dynamic_cast<VXCharacterStyle*>(style);
    if (!chosen)
        return false;
    pf::Ref<VXModalStyleEditor> editor = heldStyleEditor(chosen, environment);
    if (auto* character = dynamic_cast<VXCharacterStyleEditor*>(editor.get()))
        character->setVariation(dynamic_cast<const VXCharacterStyleVariation*>(variation));
    // True only when the person saved; without an editor the result is false.
    return editor && editor->runEditingSession(createMode);
}
