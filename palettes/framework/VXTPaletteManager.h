#pragma once
// The one owner of the floating palette windows. It builds them from a
// stored layout at launch, keeps one layout per screen configuration in the
// user defaults (and remembers which was stored last, for a configuration
// it has not met), fits a layout to the main screen, falls back to the
// arrangement its delegate gives, reveals a palette, hides and shows all
// windows together, enables all palettes, and changes every heap's tabs.
//
// A stored layout is a dictionary: the tab display mode and size, the
// groups (visible, frame string, heaps top down with their palettes in tab
// order and the selected one) and the groups a toggle hid.

#include "palettes/framework/VXTPaletteHeapGroup.h"

#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/Object.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Application.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class VXTPalette;

inline const QString VXPaletteConfigurationsKey = QStringLiteral("VXPaletteConfigurations");
inline const QString VXLastUsedConfigurationKey = QStringLiteral("VXLastUsedConfigurationKey");
inline const QString VXFullScreenKeyPrefix = QStringLiteral("VXFullScreenKeyPrefix");
inline const QString VXTPaletteWillChangeTabDisplayModeOrSize = QStringLiteral("VXTPaletteWillChangeTabDisplayModeOrSize");
inline const QString VXTPaletteDidChangeTabDisplayModeOrSize = QStringLiteral("VXTPaletteDidChangeTabDisplayModeOrSize");

class VXTPaletteManagerDelegate {
public:
    virtual ~VXTPaletteManagerDelegate() = default;
    // The default arrangement, one list per heap of one window; also the
    // list of every palette.
    virtual std::vector<QStringList> defaultPaletteGroups() = 0;
    virtual VXTPalette* paletteWithID(const QString& identification) = 0;
    // How far the full-screen column stands from the palette area's top
    // right corner.
    virtual pf::Size topRightFullScreenPadding() { return {4, 4}; }
};

// The view of a full-screen document window that gives the palettes room.
class VXTPaletteFullScreenOwnerView {
public:
    virtual ~VXTPaletteFullScreenOwnerView() = default;
    virtual pf::Rect paletteAreaOnScreen() const = 0;
};

class VXTPaletteManager : public pf::Object {
public:
    static VXTPaletteManager& sharedManager();
    VXTPaletteManager();
    ~VXTPaletteManager() override;

    void setDelegate(VXTPaletteManagerDelegate* delegate) { delegate_ = delegate; }
    VXTPaletteManagerDelegate* delegate() const { return delegate_; }
    // Where layouts are stored and which screens there are: the standard
    // defaults and the desktop's screens unless a test gives its own.
    void setUserDefaults(pf::UserDefaults* defaults) { defaults_ = defaults; }
    void setScreens(std::function<std::vector<pf::ui::Screen>()> screens) { screens_ = std::move(screens); }

    // ---- layouts ----
    void loadDefaultConfiguration();
    void saveCurrentConfiguration();
    void resetPalettePositions();
    bool isConfigured() const { return isConfigured_; }
    // Never none: the stored layout, another one fitted, or the default.
    pf::Ref<pf::Dictionary> loadPaletteConfigurationForKey(const QString& key);
    void storePaletteConfiguration(const pf::Dictionary* configuration, const QString& screenConfigurationKey);
    pf::Ref<pf::Dictionary> paletteConfigurationDictionary() const;
    void setPaletteConfigurationDictionary(const pf::Dictionary* configuration);
    pf::Ref<pf::Dictionary> configurationFromPaletteGroups(const std::vector<QStringList>& groups,
                                                           const QStringList* selectedPalettes, int32_t displayMode,
                                                           int32_t tabDisplaySize) const;
    pf::Ref<pf::Dictionary> convertConfigurationToMainScreen(const pf::Dictionary* configuration) const;
    bool configurationValid(const pf::Dictionary* configuration);
    QString currentScreenConfigurationKey() const;

    // ---- palettes and windows ----
    std::vector<VXTPalette*> allAvailablePalettes();
    VXTPaletteHeap* heapForPalette(const VXTPalette* palette) const;
    const std::vector<std::unique_ptr<VXTPaletteHeapGroup>>& paletteHeapGroups() const { return heapGroups_; }
    void addHeapGroup(std::unique_ptr<VXTPaletteHeapGroup> group);
    void registerHeapGroup(std::unique_ptr<VXTPaletteHeapGroup> group) { addHeapGroup(std::move(group)); }
    // The group's window goes now, the group itself once the call under way
    // is over.
    void unregisterHeapGroup(VXTPaletteHeapGroup* group);
    // While held, groups that leave keep their windows (a drag's mouse may
    // be in one); the release lets them go.
    void holdLeavingGroups() { ++leavingHolds_; }
    void releaseLeavingGroups();
    // A new, hidden group holding the heap, its origin at the point.
    VXTPaletteHeapGroup* packHeap(std::unique_ptr<VXTPaletteHeap> heap, pf::Point frameOrigin);
    // The tab strip slot under a screen point in the frontmost visible
    // window other than `ignoring` (the window being dragged).
    VXTPaletteDropSpot heapDropSpotForMouseLocation(pf::Point screenPoint, const VXTPaletteHeapGroup* ignoring) const;
    // The visible frame of the screen that holds the point (the nearest
    // screen when none does).
    pf::Rect visibleFrameOfScreenAt(pf::Point point) const;
    // The group of the full-screen column keeps its palettes in its heaps.
    bool paletteHeapGroupBelongsToFullScreen(const VXTPaletteHeapGroup* group) const;
    void disposeHeapGroups() { heapGroups_.clear(); }
    std::vector<VXTPaletteHeapGroup*> visibleGroups() const;

    void revealPalette(VXTPalette* palette);
    void togglePalettes();
    void setPalettesHidden(bool hidden);
    bool palettesHidden() const { return palettesHidden_; }
    void setPalettesEnabled(bool enabled);
    int32_t tabDisplayMode() const { return tabDisplayMode_; }
    int32_t tabDisplaySize() const { return tabDisplaySize_; }
    void setTabDisplayMode(int32_t mode);
    void setTabDisplaySize(int32_t size);
    const QStringList& toggledGroupIDs() const { return toggledGroupIDs_; }

    // The visible group (not the moving one) whose bottom left corner lies
    // within 10 points of the proposed frame's top left corner, the nearest.
    VXTPaletteHeapGroup* paletteHeapGroupToSnapFrameTo(const pf::Rect& proposedFrame,
                                                       const VXTPaletteHeapGroup* movingGroup) const;

    // ---- a full-screen document window: one column at the top right ----
    // The column has a layout of its own per screen configuration; entering
    // keeps the normal layout and leaving takes it back. Nothing before the
    // first layout was loaded.
    void enterFullscreenForOwnerView(VXTPaletteFullScreenOwnerView* owner, bool toolbarVisible);
    void exitFullScreenMode();
    bool inFullScreenMode() const { return inFullScreenMode_; }
    void positionFullScreenPalette();
    // The full-screen window went to another screen, or its screen changed:
    // the column's window is ordered out and in again, so that the window
    // manager puts it over the full-screen window where that now stands.
    void didSwitchScreen();
    void adjustToFullScreenToolbar(bool toolbarVisible);
    void fullScreenOwnerWillDealloc(const VXTPaletteFullScreenOwnerView* owner);
    // The group of exactly two heaps, else the one with most palettes; none
    // outside full-screen mode.
    VXTPaletteHeapGroup* fullScreenHeapGroup() const;
    // What the document window reserves for the column, also before it
    // enters full-screen mode: from the full-screen layout it would get.
    bool palettesVisibleInFullScreen();
    double fullScreenHeapGroupWidth();
    QString fullScreenConfigurationKey() const { return VXFullScreenKeyPrefix + QLatin1Char(':') + currentScreenConfigurationKey(); }

    const char* className() const override { return "VXTPaletteManager"; }

private:
    pf::UserDefaults* defaults() const { return defaults_ ? defaults_ : pf::UserDefaults::standard(); }
    std::vector<pf::ui::Screen> screens() const;
    pf::Rect mainVisibleFrame() const;
    void dropGroup(VXTPaletteHeapGroup& group);

    VXTPaletteManagerDelegate* delegate_ = nullptr;
    pf::UserDefaults* defaults_ = nullptr;
    std::function<std::vector<pf::ui::Screen>()> screens_;
    int32_t tabDisplayMode_ = 2;
    int32_t tabDisplaySize_ = 0;
    std::vector<std::unique_ptr<VXTPaletteHeapGroup>> heapGroups_;
    QStringList toggledGroupIDs_;
    std::vector<VXTPaletteHeapGroup*> hiddenPalettes_;
    bool palettesHidden_ = false;
    bool isConfigured_ = false;
    bool inFullScreenMode_ = false;
    bool fullScreenToolbarVisible_ = false;
    VXTPaletteFullScreenOwnerView* fullscreenOwner_ = nullptr;
    int leavingHolds_ = 0;
    std::vector<std::unique_ptr<VXTPaletteHeapGroup>> leaving_;
};
