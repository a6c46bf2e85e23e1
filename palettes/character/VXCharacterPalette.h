#pragma once
// The application's character inspector: the controls of the character
// palette's attributes surface, following one front client at a time. An
// editor that becomes active registers, has the palette adjust after each
// change of selection or attributes, and resigns when it stops; the palette
// reads the client again only when its snapshot differs from the last one
// shown.

#include "palettes/character/VXCharacterAttributesUIController.h"

#include "pf/Object.h"

#include <QString>

class VXCharacterPalette : public pf::Object,
                           public VXCharacterAttributesUIController,
                           public VXCharacterAttributesUI {
public:
    // Posted after every change of the front client; the object is the palette.
    static inline const QString DidChangeFrontClientNotification =
        QStringLiteral("VXCharacterPaletteDidChangeFrontClientNotification");

    static VXCharacterPalette& sharedPalette();

    VXCharacterAttributesUIClient* frontClient() const { return frontClient_; }
    // The root view of the surface, made on the first request.
    pf::ui::View* palette_surface() { return surfaceView(); }
    // Reads the front client again.
    void adjust() { adjustForCharacterAttributesUIClient(frontClient_); }

    // ---- VXCharacterAttributesUI ----
    void registerFrontCharacterAttributesUIClient(VXCharacterAttributesUIClient* client) override;
    void resignFrontCharacterAttributesUIClient(VXCharacterAttributesUIClient* client) override;
    void adjustForCharacterAttributesUIClient(VXCharacterAttributesUIClient* client) override;

    VXCharacterPalette() = default;
    const char* className() const override { return "VXCharacterPalette"; }

protected:
    void awakeFromNib() override;

private:
    void postFrontClientChangeNotification();

    VXCharacterAttributesUIClient* frontClient_ = nullptr;
};
