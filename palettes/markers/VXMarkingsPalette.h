#pragma once
// The markers palette: the eight markers in a list, with Apply, Previous and
// Next below it. It serves two front clients, neither owned: the attributes
// client whose selection is marked (a text editor's character facet, or a
// pane whose markers are find criteria, where "any marker" means something)
// and the navigation client, the document pane that searches its text for
// marked passages. Either may be missing; the controls that need it are
// then off.
//
// The list shows which markers the selection holds: a check for one, a dash
// on each of several. The names and colours are the user's and show again
// as soon as the markers library changes.

#include "text-editing/attributes/VXEditUIProvider.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "pf/NotificationCenter.h"
#include "pf/Object.h"
#include "controls/tables/VXTableView.h"
#include "palettes/framework/VXTPalette.h"
#include "palettes/markers/VXMarkerNavigationUIClient.h"

#include <memory>

class VXBlockBasedButton;

class VXMarkingsPalette : public VXTPalette, public VXMarkerAttributesUI, public VXTableViewDataSource {
public:
    static constexpr double SwatchWidth = 11;
    static constexpr double SwatchHeight = 9;
    static constexpr int64_t SeparatorRow = 1;

    static VXMarkingsPalette& sharedPalette();
    VXMarkingsPalette();
    ~VXMarkingsPalette() override;
    VXMarkingsPalette(const VXMarkingsPalette&) = delete;
    VXMarkingsPalette& operator=(const VXMarkingsPalette&) = delete;

    // ---- the palette interface ----
    QString paletteIdentification() const override { return QStringLiteral("marker"); }
    QString paletteTitle() const override;
    QString paletteIconBaseName() const override { return QStringLiteral("palette_icon_markers"); }
    std::vector<pf::ui::View*> paletteSurfaces() override { return {paletteSurface()}; }
    QStringList paletteSurfacesTitles() const override { return {paletteTitle()}; }
    void setPaletteEnabled(bool enabled) override;
    bool paletteEnabled() const { return paletteEnabled_; }
    void willBecomeSelectedPalette() override { adjust(); }

    // ---- the attributes client ----
    VXMarkerAttributesUIClient* frontAttributesClient() const { return frontAttributesClient_; }
    void registerFrontMarkerAttributesUIClient(VXMarkerAttributesUIClient* client) override;
    void resignFrontMarkerAttributesUIClient(VXMarkerAttributesUIClient* client) override;
    // Reads the client's markings again; adjusts only when they changed.
    void adjustForMarkerAttributesUIClient(VXMarkerAttributesUIClient* client) override;
    // "Marker" with the markers menu's items as they stand for the front
    // client, for the text's context menu.
    pf::Ref<VXContextualActionItem> contextualActionItem() override;

    // ---- the navigation client ----
    VXMarkerNavigationUIClient* frontNavigationClient() const { return frontNavigationClient_; }
    void registerFrontMarkerNavigationClient(VXMarkerNavigationUIClient* client);
    void resignFrontMarkerNavigationClient(VXMarkerNavigationUIClient* client);
    void adjustForMarkerNavigationClient(VXMarkerNavigationUIClient* client);

    // ---- the surface and its controls (made on first request) ----
    pf::ui::View* paletteSurface();
    VXTableView* markingsList() { return paletteSurface(), list_; }
    VXBlockBasedButton* previousButton() { return paletteSurface(), previous_; }
    VXBlockBasedButton* nextButton() { return paletteSurface(), next_; }
    VXBlockBasedButton* applyButton() { return paletteSurface(), apply_; }
    void adjust();

    // The client's markings, read once until the client or its selection
    // changes.
    pf::Ref<pf::Array> selectedMarkings();
    // The marker of a list row: none for the first two rows.
    VXMarkerType* markerTypeForRow(int64_t row) const;
    VXMarkerType* selectedMarkerType() const;

    // ---- the actions ----
    void markingsApply();
    void markingsPrevious();
    void markingsNext();
    void findNextOccurrenceOfAction() { findSelectedType(false); }
    void findPreviousOccurrenceOfAction() { findSelectedType(true); }

    // ---- the markers menu ----
    // Replaces the menu's items by the marker items: the clear item, one
    // item per marker, and finding the previous and next marked text. Their
    // keys are Control and Meta with the marker's digit, "[" and "]".
    void buildMarkerMenuInMenu(pf::ui::Menu& menu);
    // Enables and checks the items of such a menu as the front clients and
    // the selection's markings have them; the marking items are on only
    // with an attributes client.
    void adjustMarkersMenuWithMenu(pf::ui::Menu& menu);
    void adjustMarkersMenuWithMenuEnableApplyItems(pf::ui::Menu& menu, bool enableApplyItems);
    // The tags of the two find items, next and previous.
    static constexpr int FindItemTag = 1;
    static constexpr int FindPreviousItemTag = 2;

    // ---- the list's data ----
    uint64_t numberOfRowsForVXTableView(VXTableView& table) override;
    QString stringForRowTableView(int64_t row, VXTableView& table) override;
    int cellStateForRowTableView(int64_t row, VXTableView& table) override;
    void tableViewDoubleClickInRowIndexEvent(VXTableView& table, int64_t row, const pf::ui::MouseEvent& event) override;
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView&, int64_t) override { adjust(); }
    bool tableViewCanSelectRow(VXTableView&, int64_t row) override { return row != SeparatorRow; }
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }
    bool implementsImageForRow() const override { return true; }
    std::shared_ptr<const VXControlImage> tableViewImageForRowSelected(VXTableView& table, int64_t row,
                                                                       bool selected) override;
    std::unique_ptr<pf::ui::Menu> tableViewMenuForRow(VXTableView& table, int64_t row) override;

private:
    bool supportsAnyMarker() const;
    void clientChanged();
    void findSelectedType(bool backward);
    void buildSurface();

    VXMarkerAttributesUIClient* frontAttributesClient_ = nullptr;   // not owned
    VXMarkerNavigationUIClient* frontNavigationClient_ = nullptr;   // not owned
    bool paletteEnabled_ = true;
    pf::Ref<pf::Array> cacheSelectedMarkings_;
    std::unique_ptr<pf::ui::View> surface_;
    VXTableView* list_ = nullptr;
    VXBlockBasedButton* previous_ = nullptr;
    VXBlockBasedButton* next_ = nullptr;
    VXBlockBasedButton* apply_ = nullptr;
    pf::NotificationCenter::Token markersChangedToken_ = 0;
};
