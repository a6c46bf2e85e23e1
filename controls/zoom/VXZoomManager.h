#pragma once
// The zoom menu of one front client: zoom in and out (optional), fit width,
// fit page, the preset percentages, a custom percentage, "Other..." and the
// spread modes. The manager fills the menu once and afterwards keeps its
// check marks and enabling in line with the client. The application's zoom
// menu has the shared manager; the bottom bar's zoom button and the zoom
// popup each run a private one and are their own client.
//
// A nominal zoom value of 1 is fit width, 2 fit page, anything else a
// percentage; the actual value is the percentage the client really shows.

#include "attributes/enums/VXSettingsEnums.h"

#include "pf/ui/Menu.h"

#include <functional>
#include <optional>
#include <vector>

class VXZoomManager;

class VXZoomManagerClient {
public:
    virtual ~VXZoomManagerClient() = default;
    virtual double getNominalZoomValueForZoomManager(VXZoomManager& manager) = 0;
    virtual double getActualZoomValueForZoomManager(VXZoomManager& manager) = 0;
    virtual VXSpreadMode* getSpreadModeForZoomManager(VXZoomManager& manager) = 0;
    virtual void setNominalZoomValueForZoomManager(double value, VXZoomManager& manager) = 0;
    virtual void setSpreadModeForZoomManager(VXSpreadMode* mode, VXZoomManager& manager) = 0;
};

class VXZoomManager {
public:
    static constexpr double kFitWidth = 1;
    static constexpr double kFitPage = 2;
    static constexpr double kOtherMinimum = 10;
    static constexpr double kOtherMaximum = 1600;

    VXZoomManager();
    ~VXZoomManager();
    VXZoomManager(const VXZoomManager&) = delete;
    VXZoomManager& operator=(const VXZoomManager&) = delete;

    // Ascending; 112 and 128 stand where 125 might be expected.
    static const std::vector<double>& presetZoomValues();
    // −1 when no preset lies beyond the value.
    static double getNextHigherZoomPercent(double value);
    static double getNextLowerZoomPercent(double value);
    // The manager of the application's zoom menu, with zoom in and out.
    static VXZoomManager& sharedManager();

    // The menu is the caller's and outlives the manager's use of it.
    pf::ui::Menu* menu() const { return menu_; }
    void setMenu(pf::ui::Menu* menu);
    bool hasZoomInAndOutItems() const { return hasZoomInAndOutItems_; }
    void setHasZoomInAndOutItems(bool has);

    VXZoomManagerClient* frontClient() const { return frontClient_; }
    void registerFrontClient(VXZoomManagerClient* client);
    void resignFrontClient(VXZoomManagerClient* client);
    void adjustForClient(VXZoomManagerClient* client);

    void buildMenu();
    void adjust();
    pf::ui::MenuItem* itemForNominalZoomValue(double value) const;
    pf::ui::MenuItem* otherItem() const { return otherItem_; }

    void zoomInAction();
    void zoomOutAction();
    void zoomItemAction(const pf::ui::MenuItem& item);
    void otheItemAction();
    void spreadModeItemAction(const pf::ui::MenuItem& item);

    // What "Other..." asks: the entered percentage, none when cancelled.
    // By default the number panel between 10 and 1600.
    std::function<std::optional<double>(double initial)> askForOtherValue;
    // The warning sound; the desktop's unless a test listens.
    std::function<void()> beep;

private:
    void addZoomItem(const QString& title, double value, const QString& key);

    pf::ui::Menu* menu_ = nullptr;
    VXZoomManagerClient* frontClient_ = nullptr;
    bool hasZoomInAndOutItems_ = false;
    pf::ui::MenuItem* otherItem_ = nullptr;
};
