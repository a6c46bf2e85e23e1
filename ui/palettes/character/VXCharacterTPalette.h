#pragma once
// The character palette as the palette framework sees it: its name, titles
// and icon, the character inspector and the character styles as its two
// surfaces. The surface shown is kept in the user defaults, so a relaunch
// shows the same one.

#include "ui/palettes/framework/VXTPalette.h"

class VXCharacterTPalette : public VXTPalette {
public:
    static inline const QString SelectedSurfaceKey = QStringLiteral("VXCharacterTPaletteSelectedSurface");

    static VXCharacterTPalette& sharedPalette();

    QString paletteIdentification() const override { return QStringLiteral("character"); }
    QString paletteTitle() const override;
    QString paletteIconBaseName() const override { return QStringLiteral("palette_icon_character"); }
    std::vector<pf::ui::View*> paletteSurfaces() override;
    QStringList paletteSurfacesTitles() const override;
    // A stored index of a surface this build lacks shows the first.
    int64_t selectedSurfaceIndex() const override;
    void setSelectedSurfaceIndex(int64_t index) override;
    void setPaletteEnabled(bool enabled) override;
    // The inspector reads the front client again.
    void willBecomeSelectedPalette() override;
    void didResignSelectedPalette() override;

    VXCharacterTPalette();

private:
    int64_t selectedSurfaceIndex_ = 0;
};
