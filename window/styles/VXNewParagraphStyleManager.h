#pragma once
// The paragraph styles' manager: keeps the focused editor's paragraph side
// as its front client and gives the windows their Paragraph Style menu
// (see VXStyleMenuManager). The styles' own keys take Command and Option.
// Paragraph styles have no editor window yet: "Edit Paragraph Style..."
// stays off.

#include "window/styles/VXStyleMenuManager.h"

#include "editing/text/attributes/VXEditUIProvider.h"

class VXNewParagraphStyleManager : public VXStyleMenuManager, public VXParagraphStyleUI {
public:
    VXNewParagraphStyleManager();
    // Made on first use and asked by every notifying menu from then on.
    static VXNewParagraphStyleManager* sharedManager();

    VXParagraphStyleUIClient* frontClient() const { return frontClient_; }

    // ---- the editors' side ----
    void registerFrontParagraphStyleUIClient(VXParagraphStyleUIClient* client) override;
    void resignFrontParagraphStyleUIClient(VXParagraphStyleUIClient* client) override;
    void privateParagraphStylesChanged(VXParagraphStyleUIClient* client) override;
    void selectedParagraphStylesChanged(VXParagraphStyleUIClient* client) override;

protected:
    bool hasUsableClient() override { return frontClient_ != nullptr; }
    bool clientEditingEnabled() override;
    bool clientCanEditStyles() override { return frontClient_->canEditParagraphStyles(); }
    bool clientCanHaveNullStyle() override { return frontClient_->canHaveNullParagraphStyle(); }
    QString clientNullStyleName() override { return frontClient_->nullParagraphStyleName(); }
    VXDocumentStyleEnvironment* clientStyleEnvironment() override { return frontClient_->styleEnvironment(); }
    pf::Ref<pf::Array> clientPrivateStyles() override { return frontClient_->getPrivateParagraphStyles(); }
    pf::Ref<pf::Array> clientSelectedStyles(pf::Ref<pf::Array>* overridden) override
    {
        return frontClient_->getSelectedParagraphStyles(overridden);
    }
    QString clientSaveChangesStyleName() override { return frontClient_->getSaveParagraphStyleChangesStyleName(); }
    bool hasStyleEditor() const override { return false; }
    QString styleShortcut(const VXStyle* style) const override;

    void applyStyle(pf::Object* style) override;
    void saveStyleChanges() override;
    void createNewStyle() override;
    void editStyle() override {}

private:
    VXParagraphStyleUIClient* frontClient_ = nullptr;   // not owned
};
