#pragma once
// The paragraph styles' manager: keeps the focused editor's paragraph side
// as its front client and gives the windows their Paragraph Style menu
// (see VXStyleMenuManager). The styles' own keys take Command and Option.
// "Edit" opens the modal editor of the first selected style on the
// client's own set; the editors it opened are kept until they close, and a
// save there is one undo step of the client's document and tells the
// documents that styles changed.

#include "window/styles/VXStyleMenuManager.h"

#include "ui/palettes/styles/VXParagraphStylePalette.h"

#include "editing/text/attributes/VXEditUIProvider.h"
#include "libraries/stylesets/VXStyleEditor.h"

#include <vector>

class VXModalStyleEditor;
class VXParagraphStyle;

class VXNewParagraphStyleManager : public VXStyleMenuManager, public VXParagraphStyleUI, public VXParagraphStylePalette::KindManager, public VXStyleEditorOwner {
public:
    VXNewParagraphStyleManager();
    ~VXNewParagraphStyleManager() override;
    // Made on first use and asked by every notifying menu from then on.
    static VXNewParagraphStyleManager* sharedManager();

    VXParagraphStyleUIClient* frontClient() const { return frontClient_; }

    // ---- the editors' side ----
    void registerFrontParagraphStyleUIClient(VXParagraphStyleUIClient* client) override;
    void resignFrontParagraphStyleUIClient(VXParagraphStyleUIClient* client) override;
    void privateParagraphStylesChanged(VXParagraphStyleUIClient* client) override;
    void selectedParagraphStylesChanged(VXParagraphStyleUIClient* client) override;
    pf::Ref<VXContextualActionItem> contextualActionItem() override { return contextualActionItemTitled("Paragraph"); }

    // ---- the styles palette's side ----
    VXParagraphStyleUIClient* paletteFrontClient() override { return frontClient_; }
    bool runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment, const pf::Object* variation,
                               bool createMode) override;

    // ---- style editors ----
    // The editor of that very style whose session has not ended; a new one
    // when there is none and `create` is true, else none.
    VXModalStyleEditor* styleEditorForParagraphStyle(VXParagraphStyle* style, VXStyleSet* styleSet, bool create);
    const std::vector<pf::Ref<VXModalStyleEditor>>& styleEditors() const { return styleEditors_; }
    // Runs the editor of the client's first selected style; nothing with an
    // empty selection.
    void editParagraphStyle();
    // The same for a client that need not be the front one (the style well
    // of a window edits its current pane's style).
    void editParagraphStyleOfClient(VXParagraphStyleUIClient* client);

    void styleEditorDidModifyStyle(VXStyleEditor* editor, bool saved) override;
    // Stepping to the style before or after is not offered from the menu.
    void styleEditorJumpToAdjacentStyle(VXStyleEditor*, bool) override {}
    bool styleEditorCanJumpToAdjacentStyle(VXStyleEditor*, bool) override { return false; }
    bool styleEditorShouldSupportsJumpToAdjacentStyle(VXStyleEditor*) override { return false; }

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
    bool hasStyleEditor() const override { return true; }
    QString styleShortcut(const VXStyle* style) const override;

    void applyStyle(pf::Object* style) override;
    void saveStyleChanges() override;
    void createNewStyle() override;
    void editStyle() override { editParagraphStyle(); }

private:
    // The palette shows the new client (a blocker as none) with no row selected.
    void tellPaletteFrontClientChanged();
    VXParagraphStyleUIClient* frontClient_ = nullptr;   // not owned
    std::vector<pf::Ref<VXModalStyleEditor>> styleEditors_;
};
