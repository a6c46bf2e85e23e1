#pragma once
// The section styles' manager: keeps the focused editor's section side as
// its front client and gives the windows their Section Style menu (see
// VXStyleMenuManager). Its styles have no keys of their own and there is
// no null style. A new front client brings the menu up to date at once only
// while the menu stands disabled; otherwise at the next update. "Edit"
// opens the modal editor of the first selected style, as the paragraph
// manager does.

#include "window/styles/VXKindStyleManager.h"
#include "window/styles/VXStyleManagerEditors.h"

#include "palettes/styles/VXSectionStylePalette.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXModalStyleEditor;
class VXSectionStyle;

class VXSectionStyleManager : public VXKindStyleManager<VXSectionStylePalette, VXSectionStyleUIClient>,
                             public VXSectionStyleUI,
                             public VXStyleManagerEditors {
public:
    VXSectionStyleManager();
    // Made on first use and asked by every notifying menu from then on.
    static VXSectionStyleManager* sharedManager();

    // ---- the editors' side ----
    void registerFrontSectionStyleUIClient(VXSectionStyleUIClient* client) override { registerFrontClient(client); }
    void resignFrontSectionStyleUIClient(VXSectionStyleUIClient* client) override { resignFrontClient(client); }
    void privateSectionStylesChanged(VXSectionStyleUIClient* client) override { privateStylesChangedOf(client); }
    void selectedSectionStylesChanged(VXSectionStyleUIClient* client) override { selectedStylesChangedOf(client); }

    // ---- the styles palette's side ----
    bool runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment, const pf::Object* variation,
                               bool createMode) override;

    // ---- style editors ----
    // The editor of that very style whose session has not ended; a new one
    // when there is none and `create` is true, else none.
    VXModalStyleEditor* styleEditorForSectionStyle(VXSectionStyle* style, VXStyleSet* styleSet, bool create);
    // Runs the editor of the client's first selected style; nothing with an
    // empty selection.
    void editSectionStyle();

protected:
    pf::Ref<pf::Array> clientPrivateStyles() override { return frontClient_->getPrivateSectionStyles(); }
    pf::Ref<pf::Array> clientSelectedStyles(pf::Ref<pf::Array>* overridden) override
    {
        return frontClient_->getSelectedSectionStyles(overridden);
    }
    QString clientSaveChangesStyleName() override { return frontClient_->getSaveSectionStyleChangesStyleName(); }
    bool hasStyleEditor() const override { return true; }
    QString styleShortcut(const VXStyle*) const override { return QString(); }

    void applyStyle(pf::Object* style) override;
    void saveStyleChanges() override;
    void createNewStyle() override;
    void editStyle() override { editSectionStyle(); }
    pf::Ref<VXModalStyleEditor> makeStyleEditor(VXStyle* style, VXStyleSet* styleSet) override;
};
