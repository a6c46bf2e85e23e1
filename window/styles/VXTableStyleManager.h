#pragma once
// The table styles' manager: keeps the focused table editor (of a cell
// selection, of the whole table, or of the table around a cell) as its
// front client and tells the table palette's Styles surface of it, of a new
// selection and of changed local styles. The palette's Edit opens the
// modal table style editor of the chosen style; a save of a style in place
// is one undo step of the document. Table styles have no Style menu.

#include "window/styles/VXStyleManagerEditors.h"

#include "palettes/styles/VXTableStylePalette.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXTableStyleManager : public VXTableStyleUI, public VXTableStylePalette::KindManager, public VXStyleManagerEditors {
public:
    VXTableStyleManager();
    ~VXTableStyleManager() override;
    VXTableStyleManager(const VXTableStyleManager&) = delete;
    VXTableStyleManager& operator=(const VXTableStyleManager&) = delete;
    // Made on first use, kept to the end of the process.
    static VXTableStyleManager* sharedManager();

    VXTableStyleUIClient* frontClient() const { return frontClient_; }

    // ---- the editors' side ----
    void registerFrontTableStyleUIClient(VXTableStyleUIClient* client) override;
    void resignFrontTableStyleUIClient(VXTableStyleUIClient* client) override;
    void privateTableStylesChanged(VXTableStyleUIClient* client) override;
    void selectedTableStylesChanged(VXTableStyleUIClient* client) override;

    // ---- the styles palette's side ----
    VXTableStyleUIClient* paletteFrontClient() override { return frontClient_; }
    bool runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment, const pf::Object* variation,
                               bool createMode) override;

protected:
    pf::Ref<VXModalStyleEditor> makeStyleEditor(VXStyle* style, VXStyleSet* styleSet) override;

private:
    void tellPaletteFrontClientChanged();

    VXTableStyleUIClient* frontClient_ = nullptr;   // not owned
};
