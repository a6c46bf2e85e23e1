#include "window/styles/VXNewCharacterStyleManager.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "window/styles/VXCharacterStyleEditor.h"

#include "model/attributes/styles/character/VXCharacterStyle.h"
#include "model/attributes/styles/set/VXDocumentStyleEnvironment.h"

#include "pf/NotificationCenter.h"

#include <algorithm>

namespace {

const VXStyleMenuManager::KindMenu kCharacterMenu = {VXStyleKind::Character,
                                                     "Save Changes to Character Style",
                                                     "Create New Character Style...",
                                                     "Edit Character Style...",
                                                     "Ctrl+Meta+Shift+T",
                                                     "Ctrl+Alt+Shift+T",
                                                     "Ctrl+",
                                                     "%s No Menu item for style (%@)"};

} // namespace

VXNewCharacterStyleManager::VXNewCharacterStyleManager() : VXStyleMenuManager(kCharacterMenu)
{
    VXCharacterStylePalette::sharedPalette().setKindManager(this);
}

VXNewCharacterStyleManager::~VXNewCharacterStyleManager()
{
    if (VXCharacterStylePalette::sharedPalette().kindManager() == this)
        VXCharacterStylePalette::sharedPalette().setKindManager(nullptr);
}

VXNewCharacterStyleManager* VXNewCharacterStyleManager::sharedManager()
{
    // Lives to the end of the process, as the menus that ask it do.
    static const std::shared_ptr<VXNewCharacterStyleManager> shared = [] {
        auto made = std::make_shared<VXNewCharacterStyleManager>();
        VXNotifyingMenu::addClient(made);
        return made;
    }();
    return shared.get();
}

void VXNewCharacterStyleManager::registerFrontCharacterStyleUIClient(VXCharacterStyleUIClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    tellPaletteFrontClientChanged();
    setNeedToRebuildMenu();
    notifyingMenuClientUpdate();
}

void VXNewCharacterStyleManager::resignFrontCharacterStyleUIClient(VXCharacterStyleUIClient* client)
{
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    tellPaletteFrontClientChanged();
    setNeedToRebuildMenu();
}

void VXNewCharacterStyleManager::privateCharacterStylesChanged(VXCharacterStyleUIClient* client)
{
    if (client && client == frontClient_) {
        setNeedToRebuildMenu();
        VXCharacterStylePalette::sharedPalette().adjustStyleList(true);
    }
}

void VXNewCharacterStyleManager::selectedCharacterStylesChanged(VXCharacterStyleUIClient* client)
{
    if (client && client == frontClient_) {
        setNeedToAdjustMenu();
        VXCharacterStylePalette::sharedPalette().adjustStyleList(false);
    }
}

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

VXModalStyleEditor* VXNewCharacterStyleManager::styleEditorForCharacterStyle(VXCharacterStyle* style, VXStyleSet* styleSet,
                                                                             bool create)
{
    auto found = std::find_if(styleEditors_.begin(), styleEditors_.end(),
                              [style](const auto& editor) { return editor->originalStyle() == style; });
    if (found != styleEditors_.end())
        return found->get();
    if (!create || !style)
        return nullptr;
    styleEditors_.push_back(pf::make<VXCharacterStyleEditor>(style, styleSet, this));
    return styleEditors_.back().get();
}

void VXNewCharacterStyleManager::editCharacterStyle()
{
    if (hasUsableClient())
        editCharacterStyleOfClient(frontClient_);
}

void VXNewCharacterStyleManager::editCharacterStyleOfClient(VXCharacterStyleUIClient* client)
{
    if (!client || client->isBlocker())
        return;
    pf::Ref<pf::Array> variations;
    const pf::Ref<pf::Array> selected = client->getSelectedCharacterStylesVariations(nullptr, &variations);
    auto* style = selected && selected->count() ? dynamic_cast<VXCharacterStyle*>(selected->objectAtIndex(0)) : nullptr;
    if (!style)
        return;
    // The editor opens on the variation of the selection's first style.
    auto* variation = variations && variations->count() ? dynamic_cast<VXCharacterStyleVariation*>(variations->objectAtIndex(0))
                                                        : nullptr;
    VXDocumentStyleEnvironment* environment = client->styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    // The session may end the editor's stay in the list: it is held here
    // until the session returns.
    pf::Ref<VXModalStyleEditor> editor(styleEditorForCharacterStyle(style, set, true));
    if (auto* character = dynamic_cast<VXCharacterStyleEditor*>(editor.get()))
        character->setVariation(variation);
    editor->runEditingSession(false);
}

void VXNewCharacterStyleManager::styleEditorDidModifyStyle(VXStyleEditor* editor, bool saved)
{
    std::erase_if(styleEditors_, [editor](const auto& held) { return held.get() == editor; });
    if (saved)
        pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, nullptr);
}

void VXNewCharacterStyleManager::tellPaletteFrontClientChanged()
{
    VXCharacterStylePalette& palette = VXCharacterStylePalette::sharedPalette();
    palette.setPaletteEnabled(!(frontClient_ && frontClient_->isBlocker()));
    palette.rebuildStyleList();
    palette.frontClientChanged();
}

bool VXNewCharacterStyleManager::runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment,
                                                      const pf::Object* variation, bool createMode)
{
    auto* chosen = dynamic_cast<VXCharacterStyle*>(style);
    if (!chosen)
        return false;
    // Held here: the session may end the editor's stay in the list.
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    pf::Ref<VXModalStyleEditor> editor(styleEditorForCharacterStyle(chosen, set, true));
    if (auto* character = dynamic_cast<VXCharacterStyleEditor*>(editor.get()))
        character->setVariation(dynamic_cast<const VXCharacterStyleVariation*>(variation));
    return editor && editor->runEditingSession(createMode);
}
