#include "window/styles/VXSectionStyleManager.h"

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

VXSectionStyleManager::VXSectionStyleManager() : VXStyleMenuManager(kSectionMenu) {}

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
    setNeedToRebuildMenu();
    if (!menuActive())
        notifyingMenuClientUpdate();
}

void VXSectionStyleManager::resignFrontSectionStyleUIClient(VXSectionStyleUIClient* client)
{
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    setNeedToRebuildMenu();
}

void VXSectionStyleManager::privateSectionStylesChanged(VXSectionStyleUIClient* client)
{
    if (client && client == frontClient_)
        setNeedToRebuildMenu();
}

void VXSectionStyleManager::selectedSectionStylesChanged(VXSectionStyleUIClient* client)
{
    if (client && client == frontClient_)
        setNeedToAdjustMenu();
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
