#pragma once
// The page styles' manager: keeps the focused editor's page side as
// its front client and gives the windows their Page Style menu (see
// VXStyleMenuManager). Its styles have no keys of their own and there is
// no null style. A new front client brings the menu up to date at once only
// while the menu stands disabled; otherwise at the next update. "Edit"
// opens the modal editor of the first selected style; its save is one undo
// step of the document.

#include "window/styles/VXKindStyleManager.h"
#include "window/styles/VXStyleManagerEditors.h"

#include "palettes/styles/VXPageStylePalette.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXModalStyleEditor;
class VXPageStyle;

class VXNewPageStyleManager : public VXKindStyleManager<VXPageStylePalette, VXPageStyleUIClient>,
                              public VXPageStyleUI,
                              public VXStyleManagerEditors {
public:
    VXNewPageStyleManager();
    // Made on first use and asked by every notifying menu from then on.
    static VXNewPageStyleManager* sharedManager();

    // ---- the editors' side ----
    void registerFrontPageStyleUIClient(VXPageStyleUIClient* client) override { registerFrontClient(client); }
    void resignFrontPageStyleUIClient(VXPageStyleUIClient* client) override { resignFrontClient(client); }
    void privatePageStylesChanged(VXPageStyleUIClient* client) override { privateStylesChangedOf(client); }
    void selectedPageStylesChanged(VXPageStyleUIClient* client) override { selectedStylesChangedOf(client); }

    // ---- the styles palette's side ----
    bool runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment, const pf::Object* variation,
                               bool createMode) override;

    // Runs the editor of the client's first selected style; nothing with an
    // empty selection.
    void editPageStyle();

protected:
    pf::Ref<pf::Array> clientPrivateStyles() override { return frontClient_->getPrivatePageStyles(); }
    pf::Ref<pf::Array> clientSelectedStyles(pf::Ref<pf::Array>* overridden) override
    {
        return frontClient_->getSelectedPageStyles(overridden);
    }
    QString clientSaveChangesStyleName() override { return frontClient_->getSavePageStyleChangesStyleName(); }
    bool hasStyleEditor() const override { return true; }
    QString styleShortcut(const VXStyle*) const override { return QString(); }

    void applyStyle(pf::Object* style) override;
    void saveStyleChanges() override;
    void createNewStyle() override;
    void editStyle() override { editPageStyle(); }
    pf::Ref<VXModalStyleEditor> makeStyleEditor(VXStyle* style, VXStyleSet* styleSet) override;

private:
    // The style's editor on the document's paper; a save of a style in
    // place is one undo step of the environment's document.
    bool runPageStyleEditor(VXPageStyle* style, VXDocumentStyleEnvironment* environment, bool create);
};
