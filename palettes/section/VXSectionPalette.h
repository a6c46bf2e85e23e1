#pragma once
// The application's one section attributes surface: the section inspector
// over the front section client, the section facet of the focused editor.
// An editor registers when it becomes active, asks for an adjust after each
// change and resigns when it stops; registering the client already in front
// and adjusting for any other client do nothing, and registering none
// leaves the surface without a client, as a resign does.

#include "palettes/section/VXSectionAttributesUIController.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXSectionPalette : public VXSectionAttributesUIController, public VXSectionAttributesUI {
public:
    static VXSectionPalette& sharedPalette();

    VXSectionAttributesUIClient* frontClient() const { return frontClient_; }
    pf::ui::View* paletteSurface() { return surface(); }
    void setPaletteEnabled(bool enabled) { setEnabled(enabled); }

    void registerFrontSectionAttributesUIClient(VXSectionAttributesUIClient* client) override;
    void resignFrontSectionAttributesUIClient(VXSectionAttributesUIClient* client) override;
    void adjustForSectionAttributesUIClient(VXSectionAttributesUIClient* client) override;

private:
    VXSectionAttributesUIClient* frontClient_ = nullptr;
};
