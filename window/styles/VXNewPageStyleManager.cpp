#include "window/styles/VXNewPageStyleManager.h"

#include "model/attributes/styles/page/VXPageStyle.h"

namespace {

const VXStyleMenuManager::KindMenu kPageMenu = {VXStyleKind::Page,
                                                "Save Changes to Page Style",
                                                "Create New Page Style...",
                                                "Edit Page Style...",
                                                "Ctrl+Meta+Shift+A",
                                                "Ctrl+Alt+Shift+A",
                                                "",
                                                "No Menu item for style"};

} // namespace

VXNewPageStyleManager::VXNewPageStyleManager() : VXStyleMenuManager(kPageMenu)
{
    VXPageStylePalette::sharedPalette().setKindManager(this);
}

VXNewPageStyleManager::~VXNewPageStyleManager()
{
    if (VXPageStylePalette::sharedPalette().kindManager() == this)
        VXPageStylePalette::sharedPalette().setKindManager(nullptr);
}

VXNewPageStyleManager* VXNewPageStyleManager::sharedManager()
{
    // Lives to the end of the process, as the menus that ask it do.
    static const std::shared_ptr<VXNewPageStyleManager> shared = [] {
        auto made = std::make_shared<VXNewPageStyleManager>();
        VXNotifyingMenu::addClient(made);
        return made;
    }();
    return shared.get();
}

void VXNewPageStyleManager::registerFrontPageStyleUIClient(VXPageStyleUIClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    tellPaletteFrontClientChanged();
    setNeedToRebuildMenu();
    if (!menuActive())
        notifyingMenuClientUpdate();
}

void VXNewPageStyleManager::resignFrontPageStyleUIClient(VXPageStyleUIClient* client)
{
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    tellPaletteFrontClientChanged();
    setNeedToRebuildMenu();
}

void VXNewPageStyleManager::privatePageStylesChanged(VXPageStyleUIClient* client)
{
    if (client && client == frontClient_) {
        setNeedToRebuildMenu();
        VXPageStylePalette::sharedPalette().adjustStyleList(true);
    }
}

void VXNewPageStyleManager::selectedPageStylesChanged(VXPageStyleUIClient* client)
{
    if (client && client == frontClient_) {
        setNeedToAdjustMenu();
        VXPageStylePalette::sharedPalette().adjustStyleList(false);
    }
}

void VXNewPageStyleManager::applyStyle(pf::Object* style)
{
    if (auto* chosen = dynamic_cast<VXPageStyle*>(style); chosen && frontClient_)
        frontClient_->setCurrentPageStyle(chosen);
}

void VXNewPageStyleManager::saveStyleChanges()
{
    if (frontClient_)
        frontClient_->savePageStyleChanges(QString());
}

void VXNewPageStyleManager::createNewStyle()
{
    if (frontClient_)
        frontClient_->createNewPageStyle(QString());
}

void VXNewPageStyleManager::tellPaletteFrontClientChanged()
{
    VXPageStylePalette& palette = VXPageStylePalette::sharedPalette();
    palette.setPaletteEnabled(true);
    palette.rebuildStyleList();
    palette.frontClientChanged();
}

// Page styles have no editor window yet.
bool VXNewPageStyleManager::runPaletteStyleEditor(VXStyle*, VXDocumentStyleEnvironment*, const pf::Object*, bool) { return false; }
