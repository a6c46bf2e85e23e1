#include "window/styles/VXNewParagraphStyleManager.h"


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

VXNewParagraphStyleManager::VXNewParagraphStyleManager() : VXStyleMenuManager(kParagraphMenu) {}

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
    setNeedToRebuildMenu();
    notifyingMenuClientUpdate();
}

void VXNewParagraphStyleManager::resignFrontParagraphStyleUIClient(VXParagraphStyleUIClient* client)
{
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    setNeedToRebuildMenu();
}

void VXNewParagraphStyleManager::privateParagraphStylesChanged(VXParagraphStyleUIClient* client)
{
    if (client && client == frontClient_)
        setNeedToRebuildMenu();
}

void VXNewParagraphStyleManager::selectedParagraphStylesChanged(VXParagraphStyleUIClient* client)
{
    if (client && client == frontClient_)
        setNeedToAdjustMenu();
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
