#pragma once
// The section styles' manager: keeps the focused editor's section side as
// its front client and gives the windows their Section Style menu (see
// VXStyleMenuManager). Its styles have no keys of their own and there is
// no null style. A new front client brings the menu up to date at once only
// while the menu stands disabled; otherwise at the next update. "Edit"
// opens the modal editor of the first selected style, as the paragraph
// manager does.

#include "window/styles/VXStyleMenuManager.h"

#include "ui/palettes/styles/VXSectionStylePalette.h"

#include "editing/text/attributes/VXEditUIProvider.h"
#include "libraries/stylesets/VXStyleEditor.h"

#include <vector>

class VXModalStyleEditor;
class VXSectionStyle;

class VXSectionStyleManager : public VXStyleMenuManager, public VXSectionStyleUI, public VXSectionStylePalette::KindManager, public VXStyleEditorOwner {
public:
    VXSectionStyleManager();
    ~VXSectionStyleManager() override;
    // Made on first use and asked by every notifying menu from then on.
    static VXSectionStyleManager* sharedManager();

    VXSectionStyleUIClient* frontClient() const { return frontClient_; }

    // ---- the editors' side ----
    void registerFrontSectionStyleUIClient(VXSectionStyleUIClient* client) override;
    void resignFrontSectionStyleUIClient(VXSectionStyleUIClient* client) override;
    void privateSectionStylesChanged(VXSectionStyleUIClient* client) override;
    void selectedSectionStylesChanged(VXSectionStyleUIClient* client) override;

    // ---- the styles palette's side ----
    VXSectionStyleUIClient* paletteFrontClient() override { return frontClient_; }
    bool runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment, const pf::Object* variation,
                               bool createMode) override;

    // ---- style editors ----
    // The editor of that very style whose session has not ended; a new one
    // when there is none and `create` is true, else none.
    VXModalStyleEditor* styleEditorForSectionStyle(VXSectionStyle* style, VXStyleSet* styleSet, bool create);
    const std::vector<pf::Ref<VXModalStyleEditor>>& styleEditors() const { return styleEditors_; }
    // Runs the editor of the client's first selected style; nothing with an
    // empty selection.
    void editSectionStyle();

    void styleEditorDidModifyStyle(VXStyleEditor* editor, bool saved) override;
    // Stepping to the style before or after is not offered from the menu.
    void styleEditorJumpToAdjacentStyle(VXStyleEditor*, bool) override {}
    bool styleEditorCanJumpToAdjacentStyle(VXStyleEditor*, bool) override { return false; }
    bool styleEditorShouldSupportsJumpToAdjacentStyle(VXStyleEditor*) override { return false; }

protected:
    bool hasUsableClient() override { return frontClient_ != nullptr; }
    // The client has no switch of its own for either.
    bool clientEditingEnabled() override { return true; }
    bool clientCanEditStyles() override { return true; }
    bool clientCanHaveNullStyle() override { return false; }
    QString clientNullStyleName() override { return QString(); }
    VXDocumentStyleEnvironment* clientStyleEnvironment() override { return frontClient_->styleEnvironment(); }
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

private:
    // The palette shows the new client (a blocker as none) with no row selected.
    void tellPaletteFrontClientChanged();
    VXSectionStyleUIClient* frontClient_ = nullptr;   // not owned
    std::vector<pf::Ref<VXModalStyleEditor>> styleEditors_;
};
