/*
 * Fills a menu with zoom and spread-mode items and turns picks into calls on one front client,
 * which holds the values. buildMenu creates the items and stores in them the number or spread mode
 * they stand for; adjust reads the client and sets marks and enabling from those stored objects. A
 * pick runs the other way: the item's action reads the stored object and passes it to the client.
 * The manager keeps no zoom of its own, so adjust has to run again after the client's values
 * change.
 */
#include "controls/zoom/VXZoomManager.h"

#include "controls/panels/VXModalGetterPanels.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/ui/Application.h"

namespace {

QString percentTitle(double value) { return QStringLiteral("%1%").arg(int(value)); }

// The item's number as the menu stores it: a float, compared as a double.
std::optional<double> itemNumber(const pf::ui::MenuItem& item)
{
    const auto* number = dynamic_cast<const pf::Number*>(item.representedObject.get());
    if (!number)
        return std::nullopt;
    // Whole percentages up to 1600 are exact in a float, so the equality tests in adjust and
    // itemForNominalZoomValue hold for them.
    return double(number->floatValue());
}

VXSpreadMode* itemSpreadMode(const pf::ui::MenuItem& item)
{
    return dynamic_cast<VXSpreadMode*>(item.representedObject.get());
}

} // namespace

VXZoomManager::VXZoomManager()
    : askForOtherValue([](double initial) {
          VXModalNumberGetterPanel panel;
          return panel.runPanelInitialNumberPanelTitleFieldCaptionMinValueMaxValue(
              initial, QStringLiteral("Change Zoom Level"), QStringLiteral("Zoom Level:"), kOtherMinimum,
              kOtherMaximum);
      }),
      beep([] { pf::ui::Application::beep(); })
{
}

VXZoomManager::~VXZoomManager() = default;

const std::vector<double>& VXZoomManager::presetZoomValues()
{
    static const std::vector<double> presets{25, 50, 75, 100, 112, 128, 150, 175, 200, 400, 600, 800, 1600};
    return presets;
}

// Strictly higher, so a preset moves on to the next one: 112 gives 128, 110 gives 112, and 1600
// gives −1.
double VXZoomManager::getNextHigherZoomPercent(double value)
{
    for (double preset : presetZoomValues())
        if (preset > value)
            return preset;
    return -1;
}

double VXZoomManager::getNextLowerZoomPercent(double value)
{
    const std::vector<double>& presets = presetZoomValues();
    // Walks from the largest down, so the first smaller preset is the nearest: 110 gives 100, and
    // 25 gives −1.
    for (auto it = presets.rbegin(); it != presets.rend(); ++it)
        if (*it < value)
            return *it;
    return -1;
}

VXZoomManager& VXZoomManager::sharedManager()
{
    static VXZoomManager* shared = [] {
        auto* manager = new VXZoomManager;
        manager->hasZoomInAndOutItems_ = true;
        return manager;
    }();
    return *shared;
}

void VXZoomManager::setMenu(pf::ui::Menu* menu)
{
    menu_ = menu;
    buildMenu();
    adjust();
}

void VXZoomManager::setHasZoomInAndOutItems(bool has)
{
    if (has == hasZoomInAndOutItems_)
        return;
    hasZoomInAndOutItems_ = has;
    buildMenu();
    adjust();
}

// Replaces an earlier client without telling it. With a menu set, adjust calls the new client's
// getters at once, so its values must be ready before it registers.
void VXZoomManager::registerFrontClient(VXZoomManagerClient* client)
{
    frontClient_ = client;
    adjust();
}

void VXZoomManager::resignFrontClient(VXZoomManagerClient* client)
{
    // A client that resigns after another has registered must not push out the newer one.
    if (client == frontClient_)
        frontClient_ = nullptr;
    adjust();
}

void VXZoomManager::adjustForClient(VXZoomManagerClient* client)
{
    if (client == frontClient_)
        adjust();
}

void VXZoomManager::addZoomItem(const QString& title, double value, const QString& key)
{
    // The action reads the number from the chosen item when it is picked, not from value here,
    // because adjust gives the custom item new numbers later.
    pf::ui::MenuItem* item =
        menu_->addItemWithTitle(title, [this](pf::ui::MenuItem& chosen) { zoomItemAction(chosen); });
    item->representedObject = pf::Number::withFloat(float(value));
    item->keyEquivalent = key;
}

void VXZoomManager::buildMenu()
{
    // Cleared first, since it points at an item that removeAllItems takes out of the menu.
    otherItem_ = nullptr;
    if (!menu_)
        return;
    menu_->removeAllItems();
    if (hasZoomInAndOutItems_) {
        menu_->addItemWithTitle(QStringLiteral("Zoom In"), [this](pf::ui::MenuItem&) { zoomInAction(); })
            ->keyEquivalent = QStringLiteral("Ctrl++");
        menu_->addItemWithTitle(QStringLiteral("Zoom Out"), [this](pf::ui::MenuItem&) { zoomOutAction(); })
            ->keyEquivalent = QStringLiteral("Ctrl+-");
        menu_->addSeparator();
    }
    addZoomItem(QStringLiteral("Fit Width"), kFitWidth, QStringLiteral("Ctrl+Alt+W"));
    addZoomItem(QStringLiteral("Fit Page"), kFitPage, QStringLiteral("Ctrl+Alt+G"));
    menu_->addSeparator();
    for (double preset : presetZoomValues())
        addZoomItem(percentTitle(preset), preset, QString());
    menu_->addSeparator();
    // Placed after the presets: at 100 both items hold the same number, and the first match wins,
    // so the preset gets the mark.
    addZoomItem(percentTitle(100), 100, QString());
    otherItem_ = menu_->items().back().get();
    menu_->addItemWithTitle(QStringLiteral("Other..."), [this](pf::ui::MenuItem&) { otheItemAction(); });
    menu_->addSeparator();
    const pf::Ref<pf::Array> modes = VXSpreadMode::allInstances();
    for (size_t i = 0; i < modes->count(); ++i) {
        auto* mode = static_cast<VXSpreadMode*>(modes->objectAtIndex(i));
        pf::ui::MenuItem* item = menu_->addItemWithTitle(
            mode->stringDescription(), [this](pf::ui::MenuItem& chosen) { spreadModeItemAction(chosen); });
        item->representedObject = pf::Ref<pf::Object>(mode);
    }
}

void VXZoomManager::adjust()
{
    if (!menu_)
        return;
    // Without a client the menu marks 100% and the spread mode of value 0, with the items
    // disabled.
    double zoom = 100;
    VXSpreadMode* spread = VXSpreadMode::spreadModeWithValue(0);
    if (frontClient_) {
        zoom = frontClient_->getNominalZoomValueForZoomManager(*this);
        spread = frontClient_->getSpreadModeForZoomManager(*this);
    }
    bool matched = false;
    for (const auto& item : menu_->items()) {
        item->enabled = frontClient_ != nullptr;
        if (VXSpreadMode* mode = itemSpreadMode(*item)) {
            item->state = mode == spread ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        } else if (std::optional<double> number = itemNumber(*item)) {
            const bool marks = !matched && *number == zoom;
            matched = matched || marks;
            item->state = marks ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        }
    }
    // A zoom no item stands for shows in the custom item, marked.
    if (!matched && otherItem_) {
        // At 130 no preset matches, so this item becomes "130%", and the next adjust finds it in
        // the loop. When the zoom then goes to 150, the preset is marked and this item still
        // offers 130.
        otherItem_->title = percentTitle(zoom);
        otherItem_->representedObject = pf::Number::withFloat(float(zoom));
        otherItem_->state = pf::ui::ItemState::On;
    }
}

pf::ui::MenuItem* VXZoomManager::itemForNominalZoomValue(double value) const
{
    if (!menu_)
        return nullptr;
    for (const auto& item : menu_->items())
        if (std::optional<double> number = itemNumber(*item); number && *number == value)
            return item.get();
    return nullptr;
}

void VXZoomManager::zoomInAction()
{
    if (!frontClient_)
        return;
    // Steps from the percentage really shown: a fit-width page at 93 goes to 100, while its
    // nominal value 1 would lead to 25.
    const double next = getNextHigherZoomPercent(frontClient_->getActualZoomValueForZoomManager(*this));
    if (next < 0) {
        beep();
        return;
    }
    frontClient_->setNominalZoomValueForZoomManager(next, *this);
}

void VXZoomManager::zoomOutAction()
{
    if (!frontClient_)
        return;
    const double next = getNextLowerZoomPercent(frontClient_->getActualZoomValueForZoomManager(*this));
    if (next < 0) {
        beep();
        return;
    }
    frontClient_->setNominalZoomValueForZoomManager(next, *this);
}

void VXZoomManager::zoomItemAction(const pf::ui::MenuItem& item)
{
    if (!frontClient_)
        return;
    if (std::optional<double> number = itemNumber(item))
        frontClient_->setNominalZoomValueForZoomManager(*number, *this);
}

void VXZoomManager::otheItemAction()
{
    if (!frontClient_)
        return;
    // The limits of 10 and 1600 are set in the default panel. A function put in its place has to
    // keep them, since 1 or 2 would reach the client as a fitting zoom.
    const std::optional<double> entered = askForOtherValue(frontClient_->getActualZoomValueForZoomManager(*this));
    // The client may have gone while the panel was open.
    if (entered && *entered != -1 && frontClient_)
        frontClient_->setNominalZoomValueForZoomManager(*entered, *this);
}

void VXZoomManager::spreadModeItemAction(const pf::ui::MenuItem& item)
{
    if (!frontClient_)
        return;
    if (VXSpreadMode* mode = itemSpreadMode(item))
        frontClient_->setSpreadModeForZoomManager(mode, *this);
}
