#pragma once
// The page styles' manager: keeps the focused editor's page side as
// its front client and gives the windows their Page Style menu (see
// VXStyleMenuManager). Its styles have no keys of their own and there is
// no null style. A new front client brings the menu up to date at once only
// while the menu stands disabled; otherwise at the next update. Page
// styles have no editor window yet: "Edit Page Style..." stays off.

#include "window/styles/VXStyleMenuManager.h"

#include "ui/palettes/styles/VXPageStylePalette.h"

#include "editing/text/attributes/VXEditUIProvider.h"

class VXNewPageStyleManager : public VXStyleMenuManager, public VXPageStyleUI, public VXPageStylePalette::KindManager {
public:
    VXNewPageStyleManager();
    ~VXNewPageStyleManager() override;
    // Made on first use and asked by every notifying menu from then on.
    static VXNewPageStyleManager* sharedManager();

    VXPageStyleUIClient* frontClient() const { return frontClient_; }

    // ---- the editors' side ----
    void registerFrontPageStyleUIClient(VXPageStyleUIClient* client) override;
    void resignFrontPageStyleUIClient(VXPageStyleUIClient* client) override;
    void privatePageStylesChanged(VXPageStyleUIClient* client) override;
    void selectedPageStylesChanged(VXPageStyleUIClient* client) override;

    // ---- the styles palette's side ----
    VXPageStyleUIClient* paletteFrontClient() override { return frontClient_; }
    bool runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment, const pf::Object* variation,
                               bool createMode) override;

protected:
    bool hasUsableClient() override { return frontClient_ != nullptr; }
    // The client has no switch of its own for either.
    bool clientEditingEnabled() override { return true; }
    bool clientCanEditStyles() override { return true; }
    bool clientCanHaveNullStyle() override { return false; }
    QString clientNullStyleName() override { return QString(); }
    VXDocumentStyleEnvironment* clientStyleEnvironment() override { return frontClient_->styleEnvironment(); }
    pf::Ref<pf::Array> clientPrivateStyles() override { return frontClient_->getPrivatePageStyles(); }
    pf::Ref<pf::Array> clientSelectedStyles(pf::Ref<pf::Array>* overridden) override
    {
        return frontClient_->getSelectedPageStyles(overridden);
    }
    QString clientSaveChangesStyleName() override { return frontClient_->getSavePageStyleChangesStyleName(); }
    bool hasStyleEditor() const override { return false; }
    QString styleShortcut(const VXStyle*) const override { return QString(); }

    void applyStyle(pf::Object* style) override;
    void saveStyleChanges() override;
    void createNewStyle() override;
    void editStyle() override {}

private:
    // The palette shows the new client (a blocker as none) with no row selected.
    void tellPaletteFrontClientChanged();
    VXPageStyleUIClient* frontClient_ = nullptr;   // not owned
};
