#pragma once
// The paragraph styles' manager: keeps the focused editor's paragraph side
// as its front client and gives the windows their Paragraph Style menu
// (see VXStyleMenuManager). The styles' own keys take Command and Option.
// "Edit" opens the modal editor of the first selected style on the
// client's own set; the editors it opened are kept until they close, and a
// save there is one undo step of the client's document and tells the
// documents that styles changed.

#include "window/styles/VXKindStyleManager.h"
#include "window/styles/VXStyleManagerEditors.h"

#include "palettes/styles/VXParagraphStylePalette.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXModalStyleEditor;
class VXParagraphStyle;

class VXNewParagraphStyleManager : public VXKindStyleManager<VXParagraphStylePalette, VXParagraphStyleUIClient>,
                                  public VXParagraphStyleUI,
                                  public VXStyleManagerEditors {
public:
    VXNewParagraphStyleManager();
    // Made on first use and asked by every notifying menu from then on.
    static VXNewParagraphStyleManager* sharedManager();

    // ---- the editors' side ----
    void registerFrontParagraphStyleUIClient(VXParagraphStyleUIClient* client) override { registerFrontClient(client); }
    void resignFrontParagraphStyleUIClient(VXParagraphStyleUIClient* client) override { resignFrontClient(client); }
    void privateParagraphStylesChanged(VXParagraphStyleUIClient* client) override { privateStylesChangedOf(client); }
    void selectedParagraphStylesChanged(VXParagraphStyleUIClient* client) override { selectedStylesChangedOf(client); }
    pf::Ref<VXContextualActionItem> contextualActionItem() override { return contextualActionItemListing(VXCommand::ApplyParagraphStyle); }

    // ---- the styles palette's side ----
    bool runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment, const pf::Object* variation,
                               bool createMode) override;

    // ---- style editors ----
    // The editor of that very style whose session has not ended; a new one
    // when there is none and `create` is true, else none.
    VXModalStyleEditor* styleEditorForParagraphStyle(VXParagraphStyle* style, VXStyleSet* styleSet, bool create);
    // Runs the editor of the client's first selected style; nothing with an
    // empty selection.
    void editParagraphStyle();
    // The same for a client that need not be the front one (the style well
    // of a window edits its current pane's style).
    void editParagraphStyleOfClient(VXParagraphStyleUIClient* client);

protected:
    bool clientEditingEnabled() override;
    bool clientCanEditStyles() override { return frontClient_->canEditParagraphStyles(); }
    bool clientCanHaveNullStyle() override { return frontClient_->canHaveNullParagraphStyle(); }
    QString clientNullStyleName() override { return frontClient_->nullParagraphStyleName(); }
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
    pf::Ref<VXModalStyleEditor> makeStyleEditor(VXStyle* style, VXStyleSet* styleSet) override;
};
