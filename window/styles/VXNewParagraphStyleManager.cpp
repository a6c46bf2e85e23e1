#include "window/styles/VXNewParagraphStyleManager.h"

#include "window/document/VXTarsinDocument.h"
#include "window/styles/VXParagraphStyleEditor.h"
#include "window/styles/VXStyleEditUndo.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "model/attributes/styles/set/VXDocumentStyleEnvironment.h"

#include "pf/NotificationCenter.h"

#include <algorithm>

#include "model/attributes/styles/paragraph/VXParagraphStyle.h"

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

VXNewParagraphStyleManager::VXNewParagraphStyleManager() : VXStyleMenuManager(kParagraphMenu)
{
    VXParagraphStylePalette::sharedPalette().setKindManager(this);
}

VXNewParagraphStyleManager::~VXNewParagraphStyleManager()
{
    if (VXParagraphStylePalette::sharedPalette().kindManager() == this)
        VXParagraphStylePalette::sharedPalette().setKindManager(nullptr);
}

VXNewParagraphStyleManager* VXNewParagraphStyleManager::sharedManager()
{
    // Lives to the end of the process, as the menus that ask it do.
    static const std::shared_ptr<VXNewParagraphStyleManager> shared = [] {
        auto made = std::make_shared<VXNewParagraphStyleManager>();
        VXNotifyingMenu::addClient(made);
        return made;
    }();
    return shared.get();
}

void VXNewParagraphStyleManager::registerFrontParagraphStyleUIClient(VXParagraphStyleUIClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    tellPaletteFrontClientChanged();
    setNeedToRebuildMenu();
    notifyingMenuClientUpdate();
}

void VXNewParagraphStyleManager::resignFrontParagraphStyleUIClient(VXParagraphStyleUIClient* client)
{
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    tellPaletteFrontClientChanged();
    setNeedToRebuildMenu();
}

void VXNewParagraphStyleManager::privateParagraphStylesChanged(VXParagraphStyleUIClient* client)
{
    if (client && client == frontClient_) {
        setNeedToRebuildMenu();
        VXParagraphStylePalette::sharedPalette().adjustStyleList(true);
    }
}

void VXNewParagraphStyleManager::selectedParagraphStylesChanged(VXParagraphStyleUIClient* client)
{
    if (client && client == frontClient_) {
        setNeedToAdjustMenu();
        VXParagraphStylePalette::sharedPalette().adjustStyleList(false);
    }
}

bool VXNewParagraphStyleManager::clientEditingEnabled()
{
    // The editing switch is on the client's attributes side; a client
    // without one edits.
    auto* attributes = dynamic_cast<VXParagraphAttributesUIClient*>(frontClient_);
    return !attributes || attributes->editingEnabled();
}

QString VXNewParagraphStyleManager::styleShortcut(const VXStyle* style) const
{
    auto* paragraph = dynamic_cast<const VXParagraphStyle*>(style);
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
    auto found = std::find_if(styleEditors_.begin(), styleEditors_.end(),
                              [style](const auto& editor) { return editor->originalStyle() == style; });
    if (found != styleEditors_.end())
        return found->get();
    if (!create || !style)
        return nullptr;
    styleEditors_.push_back(pf::make<VXParagraphStyleEditor>(style, styleSet, this));
    return styleEditors_.back().get();
}

void VXNewParagraphStyleManager::editParagraphStyle()
{
    if (hasUsableClient())
        editParagraphStyleOfClient(frontClient_);
}

void VXNewParagraphStyleManager::editParagraphStyleOfClient(VXParagraphStyleUIClient* client)
{
    if (!client)
        return;
    const pf::Ref<pf::Array> selected = client->getSelectedParagraphStyles(nullptr);
    auto* style = selected && selected->count() ? dynamic_cast<VXParagraphStyle*>(selected->objectAtIndex(0)) : nullptr;
    if (!style)
        return;
    VXDocumentStyleEnvironment* environment = client->styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    const pf::Ref<VXStyle> before = style->copyStyle(false);
    // The session may end the editor's stay in the list: it is held here
    // until the session returns.
    pf::Ref<VXModalStyleEditor> editor(styleEditorForParagraphStyle(style, set, true));
    if (editor->runEditingSession(false))
        VXRegisterStyleEditUndo(VXTarsinDocument::openDocumentWithStyleEnvironment(environment), style, before);
}

void VXNewParagraphStyleManager::styleEditorDidModifyStyle(VXStyleEditor* editor, bool saved)
{
    std::erase_if(styleEditors_, [editor](const auto& held) { return held.get() == editor; });
    if (saved)
        pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, nullptr);
}

void VXNewParagraphStyleManager::tellPaletteFrontClientChanged()
{
    VXParagraphStylePalette& palette = VXParagraphStylePalette::sharedPalette();
    palette.setPaletteEnabled(true);
    palette.rebuildStyleList();
    palette.frontClientChanged();
}

bool VXNewParagraphStyleManager::runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment,
                                                      const pf::Object*, bool createMode)
{
    auto* chosen = dynamic_cast<VXParagraphStyle*>(style);
    if (!chosen)
        return false;
    // Held here: the session may end the editor's stay in the list.
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    pf::Ref<VXModalStyleEditor> editor(styleEditorForParagraphStyle(chosen, set, true));
    return editor && editor->runEditingSession(createMode);
}
