#pragma once
// A palette as the framework stacks it whose surfaces belong to shared
// inspectors: an attributes surface and, for the kinds that have styles,
// the kind's styles surface beside it ("Attributes", "Styles"). The
// description names the tab, its icon, the user-defaults key that keeps the
// surface shown across relaunches, and how to reach the inspectors; they are
// made on first use, not with the palette.
//
// Choosing the tab reads the attributes again and starts the styles
// following the front document; leaving it stops them.

#include "palettes/framework/VXTPalette.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class VXStylePalette;

class VXTabbedPalette : public VXTPalette {
public:
    // How the palette reaches its attributes inspector.
    struct Attributes {
        pf::ui::View* (*surface)();
        void (*setEnabled)(bool enabled);
        // Reads the front client again.
        void (*adjust)();
    };
    struct Description {
        QString identification;
        const char* title;   // localised when asked
        QString iconBaseName;
        QString selectedSurfaceKey;
        Attributes attributes;
        // The kind's styles; none for a palette without a styles surface.
        VXStylePalette& (*styles)() = nullptr;
    };

    // The usual attributes inspector: a shared palette with `paletteSurface`,
    // `setPaletteEnabled` and `adjust`.
    template <class Inspector>
    static constexpr Attributes attributesOf()
    {
        return {[] { return Inspector::sharedPalette().paletteSurface(); },
                [](bool enabled) { Inspector::sharedPalette().setPaletteEnabled(enabled); },
                [] { Inspector::sharedPalette().adjust(); }};
    }
    template <class Styles>
    static VXStylePalette& stylesOf()
    {
        return Styles::sharedPalette();
    }

    // Reads the stored surface index (absent reads as 0).
    explicit VXTabbedPalette(Description description);

    QString paletteIdentification() const override { return description_.identification; }
    QString paletteTitle() const override;
    QString paletteIconBaseName() const override { return description_.iconBaseName; }
    std::vector<pf::ui::View*> paletteSurfaces() override;
    QStringList paletteSurfacesTitles() const override;
    // An index stored for a surface this palette does not have shows the first.
    int64_t selectedSurfaceIndex() const override;
    void setSelectedSurfaceIndex(int64_t index) override;
    void setPaletteEnabled(bool enabled) override;
    void willBecomeSelectedPalette() override;
    void didResignSelectedPalette() override;

private:
    int64_t surfaceCount() const { return description_.styles ? 2 : 1; }

    Description description_;
    int64_t selectedSurfaceIndex_ = 0;
};
