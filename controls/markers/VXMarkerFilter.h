#pragma once
// The button that filters a list by markers: a press opens a menu of
// "<any or no marker>" and the nine markers (none and 1 to 8, under the
// user's names, with their colours), in which any number of them can be
// checked; the list then shows only the items that carry one of them. The
// button's funnel shows whether it filters, by one marker or by several,
// filled with the colour of the first marker chosen. Each choice in the
// menu stores the new set and sends the action.
//
// Names and colours are read when drawn, so the button follows the user's
// markers: it redraws when they change, and when its window becomes or
// stops being the main one (it is dimmed in a window that could be main
// but is not).

#include "attributes/enums/VXCharacterEnums.h"

#include "pf/Array.h"
#include "pf/NotificationCenter.h"
#include "pf/ui/Menu.h"
#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>

class VXMarkerFilter : public pf::ui::View {
public:
    using Action = std::function<void(VXMarkerFilter& sender)>;

    explicit VXMarkerFilter(const pf::Rect& frame);
    ~VXMarkerFilter() override;

    // The chosen markers (VXMarkerType), in the order they were chosen;
    // none or an empty array lets every item through.
    pf::Array* markerSet() const { return markerSet_.get(); }
    void setMarkerSet(pf::Ref<pf::Array> markerSet);
    // The set with the marker toggled: only the marker when the set is empty
    // (or none), else without it when it holds it and with it appended when
    // not.
    static pf::Ref<pf::Array> markerSetByTogglingMarkerInSet(VXMarkerType* marker, const pf::Array* markerSet);
    // The menu's swatch of a marker: 40 × 20, its colour inside a border of
    // 2 that is half white (half black in the dark appearance).
    static std::shared_ptr<pf::GraphicsContext> markerImageForMarkerType(const VXMarkerType* marker);

    // The menu as a press shows it, made afresh from the set and the
    // markers' current names and colours.
    std::unique_ptr<pf::ui::Menu> popupMenu();
    // A choice in the menu: a marker toggles, the first item empties the set.
    void markerMenuAction(const pf::ui::MenuItem& item);

    bool clickHilight() const { return clickHilight_; }
    void setClickHilight(bool hilight);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The button works in modal panels too.
    bool worksWhenModal() const { return true; }
    void setAction(Action action) { action_ = std::move(action); }

    // The funnel drawn for the set: "marker_filter_off" with no marker,
    // "marker_filter_on_single" with one, "marker_filter_on_multiple" with
    // more.
    QString filterImageName() const;
    // Disabled, or in a window that could be main but is not.
    bool drawsDimmed() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

private:
    void drawFilter(pf::GraphicsContext& context, bool dark) const;
    void popUpMenu();
    void sendAction();

    pf::Ref<pf::Array> markerSet_;
    bool clickHilight_ = false;
    bool enabled_ = true;
    Action action_;
    pf::NotificationCenter::Token markersChangedToken_ = 0;
};
