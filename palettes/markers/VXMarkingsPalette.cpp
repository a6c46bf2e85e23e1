/*
 * Shows the text markers as a list with check marks and three buttons, and builds the markers menu
 * by the same numbering. Two independent clients stand behind it: one reads and applies markings,
 * the other searches for marked text, and each control is on only while its own client is there.
 * The markings of the selection are read when a row or menu first needs them and kept in
 * cacheSelectedMarkings_. A change of client or of the markings clears that cache before adjust
 * reloads the rows. Rows become markers through markerTypeForRow alone, for drawing, applying and
 * searching alike.
 */
#include "palettes/markers/VXMarkingsPalette.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "libraries/markers/VXMarkersManager.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/interface/VXLocalization.h"
#include "pf/Null.h"
#include "pf/ui/Menu.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/menus/VXContextualActionMenus.h"
#include "controls/panels/VXPanelParts.h"
#include "palettes/framework/VXTPaletteHeap.h"

namespace {

constexpr double mkpInset = 10;
constexpr unsigned mkpRowHeight = 17;
constexpr uint64_t mkpMostRows = 11;
constexpr double mkpButtonHeight = 24;
constexpr double mkpButtonGap = 6;
constexpr double mkpOutlineGray = 0.33;

int32_t mkpMarkerValue(const pf::Object* object)
{
    // Anything that is not a marker, null included, gives -1. Callers use that to tell the clear
    // item from a marker, whose value is 0 or more.
    const auto* marker = dynamic_cast<const VXMarkerType*>(object);
    return marker ? marker->value() : -1;
}

bool mkpMarkingsHoldValue(const pf::Array* markings, int32_t value)
{
    if (!markings)
        return false;
    // The value looked for must be a marker's own: -1 would match an entry that is no marker.
    for (const pf::Ref<pf::Object>& marking : *markings)
        if (mkpMarkerValue(marking.get()) == value)
            return true;
    return false;
}

// The marker's colour framed by a one-point outline, as the list and the
// menus show it.
std::shared_ptr<const VXControlImage> mkpSwatchImage(int32_t value, pf::Size size)
{
    // The closure keeps the value, not a colour, so the colour is looked up each time it draws and
    // follows a change in the library.
    return std::make_shared<VXControlImage>(size, [value](pf::GraphicsContext& c, const pf::Rect& rect) {
        VXFColorSetFillIn(&c, VXMarkerType::fColorWithMarkerTypeValue(value));
        c.fillRect(rect);
        c.setStrokeColor(mkpOutlineGray, mkpOutlineGray, mkpOutlineGray, 1);
        c.setLineWidth(1);
        // A stroke lies half on each side of its path. Half a point in, the one-point line covers
        // exactly the outermost point of the swatch and is not cut off at its edge.
        c.addRect(pf::insetRect(rect, 0.5, 0.5));
        c.strokePath();
    });
}

// The surface is not flipped: a frame measured from its top.
pf::Rect mkpSurfaceRectFromTop(double x, double top, double width, double height)
{
    // The list, 10 from the top and 17 * 11 = 187 high, gets its origin 197 below the top edge.
    return pf::makeRect(x, VXTPaletteHeap::SurfaceHeight - top - height, width, height);
}

} // namespace

VXMarkingsPalette& VXMarkingsPalette::sharedPalette()
{
    // Never destroyed: its surface may stand in a palette window until the
    // process ends.
    static VXMarkingsPalette* palette = new VXMarkingsPalette;
    return *palette;
}

VXMarkingsPalette::VXMarkingsPalette()
{
    // A marker renamed or recoloured in the library shows at once.
    markersChangedToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXMarkersManager::markersDidChangeNotificationName(), nullptr, [this](const pf::Notification&) { adjust(); });
}

VXMarkingsPalette::~VXMarkingsPalette()
{
    // The observer captures this palette and must not outlive it.
    pf::NotificationCenter::defaultCenter().removeObserver(markersChangedToken_);
}

QString VXMarkingsPalette::paletteTitle() const { return VXLocalizedString("Markers"); }

void VXMarkingsPalette::setPaletteEnabled(bool enabled)
{
    if (enabled == paletteEnabled_)
        return;
    paletteEnabled_ = enabled;
    adjust();
}

// ---- the clients ----

void VXMarkingsPalette::clientChanged()
{
    // Cleared before adjusting, because the rows' check marks read the cache and would show the
    // previous client's markings.
    cacheSelectedMarkings_ = nullptr;
    adjust();
}

void VXMarkingsPalette::registerFrontMarkerAttributesUIClient(VXMarkerAttributesUIClient* client)
{
    if (client == frontAttributesClient_)
        return;
    frontAttributesClient_ = client;
    clientChanged();
}

void VXMarkingsPalette::resignFrontMarkerAttributesUIClient(VXMarkerAttributesUIClient* client)
{
    // A client that is no longer in front may resign late; that must not remove the one that took
    // its place.
    if (!client || client != frontAttributesClient_)
        return;
    frontAttributesClient_ = nullptr;
    clientChanged();
}

void VXMarkingsPalette::adjustForMarkerAttributesUIClient(VXMarkerAttributesUIClient* client)
{
    // Without a cache nothing shown is stale.
    if (!client || client != frontAttributesClient_ || !cacheSelectedMarkings_)
        return;
    // Asks the client itself, since selectedMarkings of this palette would return the cache that
    // is being checked. Equal markings end here, which spares a reload for each move of the
    // selection inside text marked alike.
    const pf::Ref<pf::Array> markings = client->selectedMarkings();
    if (markings && markings->isEqual(cacheSelectedMarkings_.get()))
        return;
    // The cache is dropped, not replaced: the next row or menu that needs the markings reads them,
    // and a hidden palette does not.
    cacheSelectedMarkings_ = nullptr;
    adjust();
}

void VXMarkingsPalette::registerFrontMarkerNavigationClient(VXMarkerNavigationUIClient* client)
{
    if (client == frontNavigationClient_)
        return;
    // The cached markings come from the other client and stay valid, so adjust is enough here.
    frontNavigationClient_ = client;
    adjust();
}

void VXMarkingsPalette::resignFrontMarkerNavigationClient(VXMarkerNavigationUIClient* client)
{
    if (!client || client != frontNavigationClient_)
        return;
    frontNavigationClient_ = nullptr;
    adjust();
}

void VXMarkingsPalette::adjustForMarkerNavigationClient(VXMarkerNavigationUIClient* client)
{
    if (client && client == frontNavigationClient_)
        adjust();
}

pf::Ref<pf::Array> VXMarkingsPalette::selectedMarkings()
{
    // Null also means not read yet, so a client that answers with no array is asked again at the
    // next call.
    if (!cacheSelectedMarkings_ && frontAttributesClient_)
        cacheSelectedMarkings_ = frontAttributesClient_->selectedMarkings();
    return cacheSelectedMarkings_;
}

bool VXMarkingsPalette::supportsAnyMarker() const
{
    return frontAttributesClient_ && frontAttributesClient_->supportsAnyTextMarker();
}

// ---- the surface ----

pf::ui::View* VXMarkingsPalette::paletteSurface()
{
    if (!surface_) {
        buildSurface();
        adjust();
    }
    return surface_.get();
}

void VXMarkingsPalette::buildSurface()
{
    surface_ = std::make_unique<pf::ui::View>(
        pf::makeRect(0, 0, VXTPaletteHeap::SurfaceWidth, VXTPaletteHeap::SurfaceHeight));
    const double width = VXTPaletteHeap::SurfaceWidth - 2 * mkpInset;
    // Room for the longest list, 11 rows; the buttons below are placed by this height and do not
    // move when the list has only 10.
    const double listHeight = mkpRowHeight * mkpMostRows;
    list_ = static_cast<VXTableView*>(
        surface_->addSubview(std::make_unique<VXTableView>(mkpSurfaceRectFromTop(mkpInset, mkpInset, width, listHeight))));
    list_->setRowHeight(mkpRowHeight);
    list_->setDataSource(this);
    list_->setDrawsCheckmarks(true);
    list_->setDrawsImages(true);

    const double y = mkpInset + listHeight + mkpInset;
    // Three columns have two gaps between them.
    const double buttonWidth = (width - 2 * mkpButtonGap) / 3;
    auto button = [&](int column, const char* title, std::function<void()> action) {
        return static_cast<VXBlockBasedButton*>(surface_->addSubview(VXMakePanelButton(
            mkpSurfaceRectFromTop(mkpInset + column * (buttonWidth + mkpButtonGap), y, buttonWidth, mkpButtonHeight),
            VXLocalizedString(title), false, std::move(action))));
    };
    previous_ = button(0, "Previous", [this] { markingsPrevious(); });
    next_ = button(1, "Next", [this] { markingsNext(); });
    apply_ = button(2, "Apply", [this] { markingsApply(); });
}

void VXMarkingsPalette::adjust()
{
    if (!surface_)
        return;
    const bool enabled = paletteEnabled_;
    previous_->setEnabled(enabled && frontNavigationClient_);
    next_->setEnabled(enabled && frontNavigationClient_);
    const bool marking = enabled && frontAttributesClient_;
    // A selected row is required, but not a marker: row 0 can be applied too.
    apply_->setEnabled(marking && list_->selectedRow() >= 0);
    list_->setEnabled(marking);
    // A new client can change the number of rows between 10 and 11, so the rows are reloaded
    // before the frame is read.
    list_->reloadData();
    // The list takes the height of its rows; its top stays below the inset.
    const pf::Rect frame = list_->frame();
    // Setting the frame from its top again keeps a shorter list up against the inset. With 10 rows
    // its origin lies 10 + 170 = 180 below the surface's top edge instead of 197.
    list_->setFrame(mkpSurfaceRectFromTop(frame.origin.x, mkpInset, frame.size.width, frame.size.height));
}

// ---- the rows ----

uint64_t VXMarkingsPalette::numberOfRowsForVXTableView(VXTableView&) { return supportsAnyMarker() ? 11 : 10; }

VXMarkerType* VXMarkingsPalette::markerTypeForRow(int64_t row) const
{
    if (row <= SeparatorRow || row >= int64_t(mkpMostRows))
        return nullptr;
    // Where any marker is supported, "no marker" takes a row of its own and moves the others down
    // by one: row 10 is then marker 8, while without it row 9 is. The test below turns row 10 away
    // in the shorter list, where it would give 9.
    const int64_t value = supportsAnyMarker() ? row - 2 : row - 1;
    return value <= 8 ? VXMarkerType::markerTypeWithValue(int32_t(value)) : nullptr;
}

VXMarkerType* VXMarkingsPalette::selectedMarkerType() const
{
    // None can mean that no row is selected, that the row has no marker, or that the list is not
    // built yet. Callers that must tell these apart look at the selected row as well.
    return list_ ? markerTypeForRow(list_->selectedRow()) : nullptr;
}

QString VXMarkingsPalette::stringForRowTableView(int64_t row, VXTableView&)
{
    if (row == 0)
        return supportsAnyMarker() ? VXLocalizedString("<any or no marker>") : VXLocalizedString("None");
    if (VXMarkerType* marker = markerTypeForRow(row))
        return marker->value() == 0 ? VXLocalizedString("no marker") : marker->stringDescription();
    return QString();
}

std::shared_ptr<const VXControlImage> VXMarkingsPalette::tableViewImageForRowSelected(VXTableView&, int64_t row, bool)
{
    VXMarkerType* marker = markerTypeForRow(row);
    return marker ? mkpSwatchImage(marker->value(), {SwatchWidth, SwatchHeight}) : nullptr;
}

int VXMarkingsPalette::cellStateForRowTableView(int64_t row, VXTableView&)
{
    // A hidden palette reads no markings.
    if (!surface_ || !surface_->window() || !frontAttributesClient_)
        return 0;
    // Read through the cache, so one answer from the client serves all the rows of a drawing.
    const pf::Ref<pf::Array> markings = selectedMarkings();
    if (!markings)
        return 0;
    if (row == 0)
        return supportsAnyMarker() && pf::isNull(markings->lastObject()) ? 1 : 0;
    VXMarkerType* marker = markerTypeForRow(row);
    if (!marker || !mkpMarkingsHoldValue(markings.get(), marker->value()))
        return 0;
    // A single marking gives 1. With markers 2 and 5 both in the selection, each of their rows
    // gives -1 and the others 0.
    return markings->count() == 1 ? 1 : -1;
}

// ---- the actions ----

void VXMarkingsPalette::markingsApply()
{
    // The selected row is tested here because the marker alone cannot tell: it is null without a
    // selection and also for row 0, where null is what the client should get.
    if (!frontAttributesClient_ || !paletteEnabled_ || !list_ || list_->selectedRow() < 0)
        return;
    frontAttributesClient_->applyMarker(selectedMarkerType());
}

void VXMarkingsPalette::markingsPrevious()
{
    // Null searches for any marker, whatever row is selected; the search for the selected marker
    // is findSelectedType.
    if (frontNavigationClient_ && paletteEnabled_)
        frontNavigationClient_->findMarkedTextOfTypeBackward(nullptr, true);
}

void VXMarkingsPalette::markingsNext()
{
    if (frontNavigationClient_ && paletteEnabled_)
        frontNavigationClient_->findMarkedTextOfTypeBackward(nullptr, false);
}

void VXMarkingsPalette::findSelectedType(bool backward)
{
    // A row without a marker does nothing here. Passing its null on would search for any marker
    // instead.
    VXMarkerType* marker = selectedMarkerType();
    if (frontNavigationClient_ && marker)
        frontNavigationClient_->findMarkedTextOfTypeBackward(marker, backward);
}

void VXMarkingsPalette::tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent& event)
{
    // Without Command a double click applies the row that was clicked, not the selected one, and
    // for row 0 that hands the client null. With Command it searches forward.
    if (!(event.modifiers & pf::ui::ModifierCommand)) {
        if (frontAttributesClient_ && paletteEnabled_)
            frontAttributesClient_->applyMarker(markerTypeForRow(row));
        return;
    }
    if (!frontNavigationClient_)
        return;
    // Row 0 names no marker to look for, so it beeps.
    if (row == 0) {
        VXInterfaceServices::shared().beep();
        return;
    }
    if (VXMarkerType* marker = markerTypeForRow(row))
        frontNavigationClient_->findMarkedTextOfTypeBackward(marker, false);
}

std::unique_ptr<pf::ui::Menu> VXMarkingsPalette::tableViewMenuForRow(VXTableView& table, int64_t row)
{
    // The separator row cannot be selected and leaves the selection as it was.
    table.setSelectedRow(row);
    // With nothing selected before, a click on the separator still leaves no row, and there is no
    // menu. From here on the menu is about the selected row, which need not be the one clicked.
    if (table.selectedRow() < 0)
        return nullptr;
    auto menu = std::make_unique<pf::ui::Menu>();
    VXMarkerType* marker = selectedMarkerType();
    // Row 0 has no marker and the "no marker" row has the value 0, so there is nothing to name or
    // to find. Removing is still an apply: the client gets null for the first and the marker of
    // value 0 for the second.
    if (!marker || marker->value() == 0 || marker->value() == 65535) {
        menu->addItemWithTitle(VXLocalizedString("Remove Marker"), [this](pf::ui::MenuItem&) { markingsApply(); });
        return menu;
    }
    const QString name = marker->stringDescription();
    // The name is put in after localising, so one translation serves every marker.
    menu->addItemWithTitle(VXLocalizedString("Apply \"%@\"").replace(QStringLiteral("%@"), name),
                           [this](pf::ui::MenuItem&) { markingsApply(); });
    menu->addSeparator();
    menu->addItemWithTitle(VXLocalizedString("Find Next Occurrence of \"%@\"").replace(QStringLiteral("%@"), name),
                           [this](pf::ui::MenuItem&) { findNextOccurrenceOfAction(); });
    menu->addItemWithTitle(VXLocalizedString("Find Previous Occurrence of \"%@\"").replace(QStringLiteral("%@"), name),
                           [this](pf::ui::MenuItem&) { findPreviousOccurrenceOfAction(); });
    return menu;
}

// ---- the markers menu ----

void VXMarkingsPalette::buildMarkerMenuInMenu(pf::ui::Menu& menu)
{
    // Emptied first, so the same menu can be built again when the front client supports other
    // markers.
    menu.removeAllItems();
    const QString modifiers = QStringLiteral("Ctrl+Meta+");
    const bool any = supportsAnyMarker();
    auto applyItem = [&](VXMarkerType* marker, const QString& title, const QString& key) {
        // The item applies the object it carries at the time it is chosen; the clear item carries
        // none and passes null.
        pf::ui::MenuItem* item = menu.addItemWithTitle(title, [this](pf::ui::MenuItem& chosen) {
            if (frontAttributesClient_)
                frontAttributesClient_->applyMarker(chosen.representedObject.get());
        });
        if (!key.isEmpty())
            item->keyEquivalent = modifiers + key;
        if (marker) {
            // adjustMarkersMenuWithMenu finds the item's marker through this object; without it
            // the item would be treated as the clear item.
            item->representedObject = pf::Ref<pf::Object>(marker);
            // Unlike the list's swatches this is a finished bitmap, so a marker recoloured later
            // shows its new colour once the menu is built again.
            item->image = mkpSwatchImage(marker->value(), {15, 10})->bitmapAtScale(1);
        }
    };
    // Where any marker matches, "no marker" is a marker of its own and takes
    // the key 0 from the clear item.
    applyItem(nullptr, any ? VXLocalizedString("<any or no marker>") : VXLocalizedString("None"),
              any ? QString() : QStringLiteral("0"));
    menu.addSeparator();
    for (int32_t value = any ? 0 : 1; value <= 8; ++value)
        applyItem(VXMarkerType::markerTypeWithValue(value),
                  value == 0 ? VXLocalizedString("no marker") : VXMarkerType::markerTypeWithValue(value)->stringDescription(),
                  QString::number(value));
    menu.addSeparator();
    auto findItem = [&](const char* title, const char* key, bool backward) {
        // The direction is captured by value because the item is chosen long after this method has
        // returned.
        pf::ui::MenuItem* item = menu.addItemWithTitle(VXLocalizedString(title), [this, backward](pf::ui::MenuItem&) {
            if (frontNavigationClient_)
                frontNavigationClient_->findMarkedTextOfTypeBackward(nullptr, backward);
        });
        item->keyEquivalent = modifiers + QLatin1String(key);
        // The tags set the two find items apart from the apply items and tell the adjusting code
        // which way each one searches.
        item->tag = backward ? FindPreviousItemTag : FindItemTag;
    };
    findItem("Find previous marked text", "[", true);
    findItem("Find next marked text", "]", false);
}

pf::Ref<VXContextualActionItem> VXMarkingsPalette::contextualActionItem()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    buildMarkerMenuInMenu(*menu);
    // Adjusting comes after building, since new items carry neither the selection's check marks
    // nor the right enabled state.
    adjustMarkersMenuWithMenu(*menu);
    return VXContextualActionItemWithMenu(VXCommand::InsertMarker, std::move(menu));
}

void VXMarkingsPalette::adjustMarkersMenuWithMenu(pf::ui::Menu& menu)
{
    adjustMarkersMenuWithMenuEnableApplyItems(menu, frontAttributesClient_ != nullptr);
}

void VXMarkingsPalette::adjustMarkersMenuWithMenuEnableApplyItems(pf::ui::Menu& menu, bool enableApplyItems)
{
    const pf::Ref<pf::Array> markings = frontAttributesClient_ ? selectedMarkings() : pf::Ref<pf::Array>();
    const size_t count = markings ? markings->count() : 0;
    // One marking in the selection is checked; among several, each one held shows as mixed, as in
    // the list.
    const pf::ui::ItemState held = count == 1 ? pf::ui::ItemState::On : pf::ui::ItemState::Mixed;
    for (const auto& item : menu.items()) {
        if (item->isSeparator)
            continue;
        // A menu may be adjusted many times, so a check from an earlier selection has to go first.
        item->state = pf::ui::ItemState::Off;
        if (item->tag == FindItemTag || item->tag == FindPreviousItemTag) {
            // Off where the search would find nothing and only beep.
            item->enabled = frontNavigationClient_
                            && frontNavigationClient_->canFindMarkedTextOfTypeBackward(
                                nullptr, item->tag == FindPreviousItemTag);
            continue;
        }
        if (!frontAttributesClient_) {
            // Without a client to apply to, the item is off even if the caller asks for the apply
            // items to be enabled.
            item->enabled = false;
            continue;
        }
        item->enabled = enableApplyItems;
        if (const int32_t value = mkpMarkerValue(item->representedObject.get()); value >= 0) {
            if (count && mkpMarkingsHoldValue(markings.get(), value))
                item->state = held;
        } else if (supportsAnyMarker() && count && pf::isNull(markings->lastObject())) {
            // The clear item is fully checked however many markings there are, because only the
            // last entry decides, as for row 0 of the list.
            item->state = pf::ui::ItemState::On;
        }
    }
}
