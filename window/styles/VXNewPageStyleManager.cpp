#include "window/styles/VXNewPageStyleManager.h"

#include "attributes/styles/page/VXPageStyle.h"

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

VXNewPageStyleManager::VXNewPageStyleManager() : VXKindStyleManager(kPageMenu, MenuUpdate::WhileMenuInactive) {}

VXNewPageStyleManager* VXNewPageStyleManager::sharedManager() { return sharedManagerOfKind<VXNewPageStyleManager>(); }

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

// Page styles have no editor window yet.
bool VXNewPageStyleManager::runPaletteStyleEditor(VXStyle*, VXDocumentStyleEnvironment*, const pf::Object*, bool) { return false; }
