#pragma once
// The list styles' manager: keeps the focused editor's list side as its
// front client and tells the list palette's Styles surface of it, of a new
// selection and of changed local styles. The palette's Edit opens the
// modal list style editor; the editors it opened are kept until they close,
// and a save there is one undo step of the client's document and tells the
// documents that styles changed.

#include "window/styles/VXStyleManagerEditors.h"

#include "palettes/styles/VXListStylePalette.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXListStyle;
class VXModalStyleEditor;

class VXNewListStyleManager : public VXListStyleUI, public VXListStylePalette::KindManager, public VXStyleManagerEditors {
public:
    VXNewListStyleManager();
    ~VXNewListStyleManager() override;
    VXNewListStyleManager(const VXNewListStyleManager&) = delete;
    VXNewListStyleManager& operator=(const VXNewListStyleManager&) = delete;
    // Made on first use, kept to the end of the process.
    static VXNewListStyleManager* sharedManager();

    VXListStyleUIClient* frontClient() const { return frontClient_; }

    // ---- the editors' side ----
    void registerFrontListStyleUIClient(VXListStyleUIClient* client) override;
    void resignFrontListStyleUIClient(VXListStyleUIClient* client) override;
    void privateListStylesChanged(VXListStyleUIClient* client) override;
    void selectedListStylesChanged(VXListStyleUIClient* client) override;

    // ---- the styles palette's side ----
    VXListStyleUIClient* paletteFrontClient() override { return frontClient_; }
    // Runs the style's editor on the environment's set: true when saved; a
    // save of a document's style is one undo step of that document.
    bool runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment, const pf::Object* variation,
                               bool createMode) override;

    // ---- style editors ----
    // Runs the editor of the front client's first selected list style; a
    // save is one undo step of the client's document. False when there is
    // no such style.
    bool editListStyle();
    // Whether there is such a style to edit.
    bool canEditListStyle() const;

protected:
    pf::Ref<VXModalStyleEditor> makeStyleEditor(VXStyle* style, VXStyleSet* styleSet) override;

private:
    void tellPaletteFrontClientChanged();
    pf::Ref<VXListStyle> firstSelectedListStyle() const;

    VXListStyleUIClient* frontClient_ = nullptr;   // not owned
};
