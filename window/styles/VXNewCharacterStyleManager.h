#pragma once
// The character styles' manager: keeps the focused editor's character side
// as its front client and gives the windows their Character Style menu
// (see VXStyleMenuManager). The styles' own keys take Command. A blocker
// client (registered while a modal editor runs) counts as none, so every
// item is off. "Edit" opens the modal editor of the first selected style;
// the editors it opened are kept until they close, and a save there tells
// the store that styles changed.

#include "window/styles/VXStyleMenuManager.h"

#include "ui/palettes/styles/VXCharacterStylePalette.h"

#include "editing/text/attributes/VXEditUIProvider.h"
#include "libraries/stylesets/VXStyleEditor.h"

class VXCharacterStyle;
class VXModalStyleEditor;

class VXNewCharacterStyleManager : public VXStyleMenuManager, public VXCharacterStyleUI, public VXCharacterStylePalette::KindManager, public VXStyleEditorOwner {
public:
    VXNewCharacterStyleManager();
    ~VXNewCharacterStyleManager() override;
    // Made on first use and asked by every notifying menu from then on.
    static VXNewCharacterStyleManager* sharedManager();

    VXCharacterStyleUIClient* frontClient() const { return frontClient_; }

    // ---- the editors' side ----
    void registerFrontCharacterStyleUIClient(VXCharacterStyleUIClient* client) override;
    void resignFrontCharacterStyleUIClient(VXCharacterStyleUIClient* client) override;
    void privateCharacterStylesChanged(VXCharacterStyleUIClient* client) override;
    void selectedCharacterStylesChanged(VXCharacterStyleUIClient* client) override;
    pf::Ref<VXContextualActionItem> contextualActionItem() override { return contextualActionItemTitled("Character"); }

    // ---- the styles palette's side ----
    VXCharacterStyleUIClient* paletteFrontClient() override { return frontClient_; }
    bool runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment, const pf::Object* variation,
                               bool createMode) override;

    // ---- style editors ----
    // The editor of that very style whose session has not ended; a new one
    // when there is none and `create` is true, else none.
    VXModalStyleEditor* styleEditorForCharacterStyle(VXCharacterStyle* style, VXStyleSet* styleSet, bool create);
    const std::vector<pf::Ref<VXModalStyleEditor>>& styleEditors() const { return styleEditors_; }
    // Runs the editor of the client's first selected style; nothing with an
    // empty selection.
    void editCharacterStyle();
    // The same for a client that need not be the front one (the style well
    // of a window edits its current pane's style).
    void editCharacterStyleOfClient(VXCharacterStyleUIClient* client);

    void styleEditorDidModifyStyle(VXStyleEditor* editor, bool saved) override;
    // Stepping to the style before or after is not offered from the menu.
    void styleEditorJumpToAdjacentStyle(VXStyleEditor*, bool) override {}
    bool styleEditorCanJumpToAdjacentStyle(VXStyleEditor*, bool) override { return false; }
    bool styleEditorShouldSupportsJumpToAdjacentStyle(VXStyleEditor*) override { return false; }

protected:
    bool hasUsableClient() override { return frontClient_ && !frontClient_->isBlocker(); }
    bool clientEditingEnabled() override { return frontClient_->editingEnabled(); }
    bool clientCanEditStyles() override { return frontClient_->canEditCharacterStyles(); }
    bool clientCanHaveNullStyle() override { return frontClient_->canHaveNullCharacterStyle(); }
    QString clientNullStyleName() override { return frontClient_->nullCharacterStyleName(); }
    VXDocumentStyleEnvironment* clientStyleEnvironment() override { return frontClient_->styleEnvironment(); }
    pf::Ref<pf::Array> clientPrivateStyles() override { return frontClient_->getPrivateCharacterStyles(); }
    pf::Ref<pf::Array> clientSelectedStyles(pf::Ref<pf::Array>* overridden) override
    {
        return frontClient_->getSelectedCharacterStylesVariations(overridden, nullptr);
    }
    QString clientSaveChangesStyleName() override { return frontClient_->getSaveCharacterStyleChangesStyleName(); }
    bool hasStyleEditor() const override { return true; }
    QString styleShortcut(const VXStyle* style) const override;

    void applyStyle(pf::Object* style) override;
    void saveStyleChanges() override;
    void createNewStyle() override;
    void editStyle() override { editCharacterStyle(); }

private:
    // The palette shows the new client (a blocker as none) with no row selected.
    void tellPaletteFrontClientChanged();
    VXCharacterStyleUIClient* frontClient_ = nullptr;   // not owned
    std::vector<pf::Ref<VXModalStyleEditor>> styleEditors_;
};
