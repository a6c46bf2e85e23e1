#pragma once
// The table palette as the palette framework stacks it: the tab "Table"
// over the table attributes surface and the table styles surface. The surface shown is kept in the user
// defaults, so that a relaunch shows the same one.

#include "ui/palettes/framework/VXTPalette.h"

inline const QString VXTableTPaletteSelectedSurfaceKey = QStringLiteral("VXTableTPaletteSelectedSurface");

class VXTableTPalette : public VXTPalette {
public:
    static constexpr int64_t SurfaceCount = 2;
    static VXTableTPalette& sharedPalette();
    // Reads the stored surface index (absent reads as 0).
    VXTableTPalette();

    QString paletteIdentification() const override { return QStringLiteral("table"); }
    QString paletteTitle() const override;
    QString paletteIconBaseName() const override { return QStringLiteral("palette_icon_table"); }
    std::vector<pf::ui::View*> paletteSurfaces() override;
    QStringList paletteSurfacesTitles() const override;
    // An index stored for a surface this palette does not have shows the first.
    int64_t selectedSurfaceIndex() const override
    {
        return selectedSurfaceIndex_ >= 0 && selectedSurfaceIndex_ < SurfaceCount ? selectedSurfaceIndex_ : 0;
    }
    void setSelectedSurfaceIndex(int64_t index) override;
    void setPaletteEnabled(bool enabled) override;
    // The table is read again when the tab is chosen, and the styles start
    // following the front table.
    void willBecomeSelectedPalette() override;
    void didResignSelectedPalette() override;

private:
    int64_t selectedSurfaceIndex_ = 0;
};
