#pragma once
// The character styles' manager: keeps the focused editor's character side
// as its front client and gives the windows their Character Style menu
// (see VXStyleMenuManager). The styles' own keys take Command. A blocker
// client (registered while a modal editor runs) counts as none, so every
// item is off. "Edit" opens the modal editor of the first selected style;
// the editors it opened are kept until they close, and a save there tells
// the store that styles changed.

#include "window/styles/VXKindStyleManager.h"
#include "window/styles/VXStyleManagerEditors.h"

#include "palettes/styles/VXCharacterStylePalette.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXCharacterStyle;
class VXModalStyleEditor;

class VXNewCharacterStyleManager : public VXKindStyleManager<VXCharacterStylePalette, VXCharacterStyleUIClient>,
                                  public VXCharacterStyleUI,
                                  public VXStyleManagerEditors {
public:
    VXNewCharacterStyleManager();
    // Made on first use and asked by every notifying menu from then on.
    static VXNewCharacterStyleManager* sharedManager();

    // ---- the editors' side ----
    void registerFrontCharacterStyleUIClient(VXCharacterStyleUIClient* client) override { registerFrontClient(client); }
    void resignFrontCharacterStyleUIClient(VXCharacterStyleUIClient* client) override { resignFrontClient(client); }
    void privateCharacterStylesChanged(VXCharacterStyleUIClient* client) override { privateStylesChangedOf(client); }
    void selectedCharacterStylesChanged(VXCharacterStyleUIClient* client) override { selectedStylesChangedOf(client); }
    pf::Ref<VXContextualActionItem> contextualActionItem() override { return contextualActionItemListing(VXCommand::ApplyCharacterStyle); }

    // ---- the styles palette's side ----
    bool runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment, const pf::Object* variation,
                               bool createMode) override;

    // ---- style editors ----
    // The editor of that very style whose session has not ended; a new one
    // when there is none and `create` is true, else none.
    VXModalStyleEditor* styleEditorForCharacterStyle(VXCharacterStyle* style, VXStyleSet* styleSet, bool create);
    // Runs the editor of the client's first selected style; nothing with an
    // empty selection.
    void editCharacterStyle();
    // The same for a client that need not be the front one (the style well
    // of a window edits its current pane's style).
    void editCharacterStyleOfClient(VXCharacterStyleUIClient* client);

protected:
    bool hasUsableClient() override { return frontClient_ && !frontClient_->isBlocker(); }
    bool clientEditingEnabled() override { return frontClient_->editingEnabled(); }
    bool clientCanEditStyles() override { return frontClient_->canEditCharacterStyles(); }
    bool clientCanHaveNullStyle() override { return frontClient_->canHaveNullCharacterStyle(); }
    QString clientNullStyleName() override { return frontClient_->nullCharacterStyleName(); }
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
    // The blocker shows the palette off.
    bool paletteEnabledForFrontClient() const override { return !(frontClient_ && frontClient_->isBlocker()); }
    pf::Ref<VXModalStyleEditor> makeStyleEditor(VXStyle* style, VXStyleSet* styleSet) override;
};
