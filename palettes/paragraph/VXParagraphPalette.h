#pragma once
// The application's one paragraph attributes surface: the inspector's
// controls over the front editor's paragraph facet. An editor registers
// when it becomes active, asks for an adjust after each change and resigns
// when it stops; registering the client already in front and adjusting for
// any other client do nothing.

#include "palettes/paragraph/VXParagraphAttributesUIController.h"

#include "text-editing/attributes/VXEditUIProvider.h"

class VXParagraphPalette : public VXParagraphAttributesUIController, public VXParagraphAttributesUI {
public:
    static VXParagraphPalette& sharedPalette();

    VXParagraphAttributesUIClient* frontClient() const { return frontClient_; }
    pf::ui::View* paletteSurface() { return surface(); }
    void setPaletteEnabled(bool enabled) { setEnabled(enabled); }

    void registerFrontParagraphAttributesUIClient(VXParagraphAttributesUIClient* client) override;
    void resignFrontParagraphAttributesUIClient(VXParagraphAttributesUIClient* client) override;
    void adjustForParagraphAttributesUIClient(VXParagraphAttributesUIClient* client) override;

private:
    VXParagraphAttributesUIClient* frontClient_ = nullptr;
};
