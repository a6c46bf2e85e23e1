#pragma once
// The list styles' manager: keeps the focused editor's list side as its
// front client and tells the list palette's Styles surface of it, of a new
// selection and of changed local styles. List styles have no editor window
// and no Style menu yet, so the manager does no more than that.

#include "palettes/styles/VXListStylePalette.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXNewListStyleManager : public VXListStyleUI, public VXListStylePalette::KindManager {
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
    // No list style editor yet: nothing is edited.
    bool runPaletteStyleEditor(VXStyle*, VXDocumentStyleEnvironment*, const pf::Object*, bool) override { return false; }

private:
    void tellPaletteFrontClientChanged();

    VXListStyleUIClient* frontClient_ = nullptr;   // not owned
};
