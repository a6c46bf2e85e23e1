#include "window/styles/VXSectionStyleManager.h"

#include "window/document/VXTarsinDocument.h"
#include "window/styles/VXSectionStyleEditor.h"
#include "window/styles/VXStyleEditUndo.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "model/attributes/styles/set/VXDocumentStyleEnvironment.h"

#include "pf/NotificationCenter.h"

#include <algorithm>

#include "model/attributes/styles/section/VXSectionStyle.h"

namespace {

const VXStyleMenuManager::KindMenu kSectionMenu = {VXStyleKind::Section,
                                                "Save Changes to Section Style",
                                                "Create New Section Style...",
                                                "Edit Section Style...",
                                                "Ctrl+Meta+Shift+U",
                                                "Ctrl+Alt+Shift+U",
                                                "",
                                                "No Menu item for style"};

} // namespace

VXSectionStyleManager::VXSectionStyleManager() : VXStyleMenuManager(kSectionMenu)
{
    VXSectionStylePalette::sharedPalette().setKindManager(this);
}

VXSectionStyleManager::~VXSectionStyleManager()
{
    if (VXSectionStylePalette::sharedPalette().kindManager() == this)
        VXSectionStylePalette::sharedPalette().setKindManager(nullptr);
}

VXSectionStyleManager* VXSectionStyleManager::sharedManager()
{
    // Lives to the end of the process, as the menus that ask it do.
    static const std::shared_ptr<VXSectionStyleManager> shared = [] {
        auto made = std::make_shared<VXSectionStyleManager>();
        VXNotifyingMenu::addClient(made);
        return made;
    }();
    return shared.get();
}

void VXSectionStyleManager::registerFrontSectionStyleUIClient(VXSectionStyleUIClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    tellPaletteFrontClientChanged();
    setNeedToRebuildMenu();
    if (!menuActive())
        notifyingMenuClientUpdate();
}

void VXSectionStyleManager::resignFrontSectionStyleUIClient(VXSectionStyleUIClient* client)
{
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    tellPaletteFrontClientChanged();
    setNeedToRebuildMenu();
}

void VXSectionStyleManager::privateSectionStylesChanged(VXSectionStyleUIClient* client)
{
    if (client && client == frontClient_) {
        setNeedToRebuildMenu();
        VXSectionStylePalette::sharedPalette().adjustStyleList(true);
    }
}

void VXSectionStyleManager::selectedSectionStylesChanged(VXSectionStyleUIClient* client)
{
    if (client && client == frontClient_) {
        setNeedToAdjustMenu();
        VXSectionStylePalette::sharedPalette().adjustStyleList(false);
    }
}

void VXSectionStyleManager::applyStyle(pf::Object* style)
{
    if (auto* chosen = dynamic_cast<VXSectionStyle*>(style); chosen && frontClient_)
        frontClient_->setCurrentSectionStyle(chosen);
}

void VXSectionStyleManager::saveStyleChanges()
{
    if (frontClient_)
        frontClient_->saveSectionStyleChanges(QString());
}

void VXSectionStyleManager::createNewStyle()
{
    if (frontClient_)
        frontClient_->createNewSectionStyle(QString());
}

// ---- style editors ----

VXModalStyleEditor* VXSectionStyleManager::styleEditorForSectionStyle(VXSectionStyle* style, VXStyleSet* styleSet, bool create)
{
    auto found = std::find_if(styleEditors_.begin(), styleEditors_.end(),
                              [style](const auto& editor) { return editor->originalStyle() == style; });
    if (found != styleEditors_.end())
        return found->get();
    if (!create || !style)
        return nullptr;
    styleEditors_.push_back(pf::make<VXSectionStyleEditor>(style, styleSet, this));
    return styleEditors_.back().get();
}

void VXSectionStyleManager::editSectionStyle()
{
    if (!hasUsableClient())
        return;
    const pf::Ref<pf::Array> selected = frontClient_->getSelectedSectionStyles(nullptr);
    auto* style = selected && selected->count() ? dynamic_cast<VXSectionStyle*>(selected->objectAtIndex(0)) : nullptr;
    if (!style)
        return;
    VXDocumentStyleEnvironment* environment = frontClient_->styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    const pf::Ref<VXStyle> before = style->copyStyle(false);
    // The session may end the editor's stay in the list: it is held here
    // until the session returns.
    pf::Ref<VXModalStyleEditor> editor(styleEditorForSectionStyle(style, set, true));
    if (editor->runEditingSession(false))
        VXRegisterStyleEditUndo(VXTarsinDocument::openDocumentWithStyleEnvironment(environment), style, before);
}

void VXSectionStyleManager::styleEditorDidModifyStyle(VXStyleEditor* editor, bool saved)
{
    std::erase_if(styleEditors_, [editor](const auto& held) { return held.get() == editor; });
    if (saved)
        pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, nullptr);
}

void VXSectionStyleManager::tellPaletteFrontClientChanged()
{
    VXSectionStylePalette& palette = VXSectionStylePalette::sharedPalette();
    palette.setPaletteEnabled(true);
    palette.rebuildStyleList();
    palette.frontClientChanged();
}

bool VXSectionStyleManager::runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment,
                                                 const pf::Object*, bool createMode)
{
    auto* chosen = dynamic_cast<VXSectionStyle*>(style);
    if (!chosen)
        return false;
    // Held here: the session may end the editor's stay in the list.
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    pf::Ref<VXModalStyleEditor> editor(styleEditorForSectionStyle(chosen, set, true));
    return editor && editor->runEditingSession(createMode);
}
