#pragma once
// The application's one page attributes surface: the page inspector
// over the front page client, the page facet of the focused editor.
// An editor registers when it becomes active, asks for an adjust after each
// change and resigns when it stops; registering the client already in front
// and adjusting for any other client do nothing, and registering none
// leaves the surface without a client, as a resign does.

#include "palettes/page/VXPageAttributesUIController.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXPagePalette : public VXPageAttributesUIController, public VXPageAttributesUI {
public:
    static VXPagePalette& sharedPalette();

    VXPageAttributesUIClient* frontClient() const { return frontClient_; }
    pf::ui::View* paletteSurface() { return surface(); }
    void setPaletteEnabled(bool enabled) { setEnabled(enabled); }

    void registerFrontPageAttributesUIClient(VXPageAttributesUIClient* client) override;
    void resignFrontPageAttributesUIClient(VXPageAttributesUIClient* client) override;
    void adjustForPageAttributesUIClient(VXPageAttributesUIClient* client) override;

private:
    VXPageAttributesUIClient* frontClient_ = nullptr;
};
