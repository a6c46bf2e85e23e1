/*
 * Owns the palette windows and turns their arrangement into dictionaries and back, stored in the
 * defaults under a key for the screen arrangement or for full-screen mode. Loading a layout
 * disposes of the current groups and builds new ones, asking the delegate for the palettes by
 * identification; saving walks the groups the other way. Full-screen mode swaps in a layout of its
 * own and keeps one group, the column, at the top right. Entering and leaving save the current
 * layout first, under the key that the mode flag selects, so the order of saving, flipping the
 * flag and loading matters. Groups that are dropped are parked before they are destroyed.
 */
#include "palettes/framework/VXTPaletteManager.h"

#include "controls/additions/VXScreenAdditions.h"
#include "palettes/framework/VXTPalette.h"

#include "foundation/logging/VXLog.h"
#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Array.h"
#include "pf/NotificationCenter.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A layout holds the tab mode, the tab size, the array of groups and, when there are some, the
// toggled groups. A group holds its visibility, its frame as text and an array of heaps; a heap
// holds its selected palette and its palettes, by identification. Stored layouts are read by these
// strings, so a changed one no longer finds what was saved before.
const QString kTabDisplayMode = QStringLiteral("VXTPConfigurationTabDisplayMode");
const QString kTabDisplaySize = QStringLiteral("VXTPConfigurationTabDisplaySize");
const QString kHeapGroups = QStringLiteral("VXTPConfigurationHeapGroupsArray");
const QString kToggledGroups = QStringLiteral("VXTPConfigurationToggledGroups");
const QString kGroupVisible = QStringLiteral("VXTPalettesConfigurationHeapGroupVisible");
const QString kGroupRect = QStringLiteral("VXTPalettesConfigurationHeapGroupRect");
const QString kGroupHeaps = QStringLiteral("VXTPalettesConfigurationHeapGroupHeapsArray");
const QString kHeapSelected = QStringLiteral("VXTPalettesConfigurationHeapSelectedPaletteID");
const QString kHeapPalettes = QStringLiteral("VXTPalettesConfigurationHeapPalettesArray");

// A layout's windows fit a screen this tall; a lower one gets all palettes
// in one heap.
constexpr double kTallScreenHeight = 800;
// The farthest that the two corners compared in paletteHeapGroupToSnapFrameTo may lie apart, the
// limit itself included.
constexpr double kSnapDistance = 10;
// The full-screen window's toolbar, when it shows and no owner gives the area.
constexpr double kFullScreenToolbarHeight = 67;

// "{{x, y}, {w, h}}" back to a rectangle; what is not four numbers reads as
// the zero rectangle, so a hand-edited layout cannot place a window at NaN.
pf::Rect rectFromString(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(?:\\.[0-9]*)?(?:[eE][-+]?[0-9]+)?"));
    std::vector<double> values;
    // Stops at the fifth number, which is enough to know that the text is not a rectangle: "{{10,
    // 20}, {300, 400}}" gives four values and is taken, "{{1, 2}, {3, 4}, 5}" gives five and is
    // not.
    for (auto it = number.globalMatch(text); it.hasNext() && values.size() < 5;)
        values.push_back(it.next().captured().toDouble());
    if (values.size() != 4)
        return pf::ZeroRect;
    return pf::makeRect(values[0], values[1], values[2], values[3]);
}

// No dictionary, a missing key and a value of another type all come out as null, which
// forEachDictionary and stringsIn take as an empty array. A damaged layout thus loses parts
// instead of stopping the load.
const pf::Array* arrayIn(const pf::Dictionary* dictionary, const QString& key)
{
    return dictionary ? dynamic_cast<const pf::Array*>(dictionary->objectForKey(key)) : nullptr;
}

// Entries that are not dictionaries are passed over.
template <class Visit> void forEachDictionary(const pf::Array* array, Visit visit)
{
    if (!array)
        return;
    for (const auto& entry : *array)
        if (const auto* dictionary = dynamic_cast<const pf::Dictionary*>(entry.get()))
            visit(*dictionary);
}

QStringList stringsIn(const pf::Array* array)
{
    QStringList strings;
    if (array)
        for (const auto& entry : *array)
            if (const QString* text = entry->textIfString())
                strings << *text;
    return strings;
}

pf::Ref<pf::Array> arrayOfStrings(const QStringList& strings)
{
    auto array = pf::MutableArray::create();
    for (const QString& text : strings)
        array->addObject(pf::str(text));
    return array;
}

pf::Ref<pf::Dictionary> heapDictionary(const QStringList& palettes, const QString& selected)
{
    return pf::Dictionary::withStringKeys({{kHeapSelected, pf::str(selected)}, {kHeapPalettes, arrayOfStrings(palettes)}});
}

pf::Ref<pf::Dictionary> groupDictionary(bool visible, const pf::Rect& rect, const pf::Ref<pf::Array>& heaps)
{
    return pf::Dictionary::withStringKeys(
        {{kGroupVisible, pf::Number::withBool(visible)}, {kGroupRect, pf::str(pf::stringFromRect(rect))}, {kGroupHeaps, heaps}});
}

// The frame moved onto the visible frame; the left and bottom edges win.
pf::Rect fittedRect(pf::Rect rect, const pf::Rect& visible)
{
    if (pf::rectContainsRect(visible, rect))
        return rect;
    // In a visible frame of 1000 by 800 at the zero point, a rectangle of 300 by 200 at (900, 700)
    // moves to (700, 600). One 1200 wide would get x -200 here, and the max below brings it back
    // to 0, so the overhang is on the right.
    if (rect.origin.x > pf::maxX(visible) - rect.size.width)
        rect.origin.x = pf::maxX(visible) - rect.size.width;
    if (rect.origin.y > pf::maxY(visible) - rect.size.height)
        rect.origin.y = pf::maxY(visible) - rect.size.height;
    rect.origin.x = std::max(rect.origin.x, visible.origin.x);
    rect.origin.y = std::max(rect.origin.y, visible.origin.y);
    return rect;
}

} // namespace

VXTPaletteManager& VXTPaletteManager::sharedManager()
{
    static pf::Ref<VXTPaletteManager> shared = pf::make<VXTPaletteManager>();
    return *shared;
}

VXTPaletteManager::VXTPaletteManager() = default;
VXTPaletteManager::~VXTPaletteManager() = default;

std::vector<pf::ui::Screen> VXTPaletteManager::screens() const
{
    // A function set in screens_ takes the place of the application's own list of screens.
    return screens_ ? screens_() : pf::ui::Application::screens();
}

pf::Rect VXTPaletteManager::mainVisibleFrame() const
{
    const std::vector<pf::ui::Screen> all = screens();
    // The first screen in the list counts as the main one.
    return all.empty() ? pf::ZeroRect : all.front().visibleFrame;
}

QString VXTPaletteManager::currentScreenConfigurationKey() const { return VXScreenConfigurationKey(screens()); }

// ---- layouts ----

pf::Ref<pf::Dictionary> VXTPaletteManager::configurationFromPaletteGroups(const std::vector<QStringList>& groups,
                                                                          const QStringList* selectedPalettes,
                                                                          int32_t displayMode, int32_t tabDisplaySize) const
{
    // A selection that does not match the groups one to one cannot be assigned to heaps, so it is
    // dropped as a whole and each heap selects its first palette.
    if (selectedPalettes && size_t(selectedPalettes->size()) != groups.size()) {
        VXLog_imp(1, "makeConfigurationFromPaletteGroups: ([selected count]!=[paletteGroups count])");
        selectedPalettes = nullptr;
    }
    // Takes each heap to have the same size, which depends on the tab mode and size and not on the
    // palettes.
    const pf::Size heap = VXTPaletteHeap::paletteHeapSizeForTabDisplayMode(displayMode, tabDisplaySize);
    const double height = heap.height * double(groups.size());
    const pf::Rect visible = mainVisibleFrame();
    // One column in the top right corner: two heaps of 200 by 300 in a visible frame of 1400 by
    // 900 at the zero point give a window of 200 by 600 at (1200, 300).
    const pf::Rect rect = pf::makeRect(pf::maxX(visible) - heap.width, pf::maxY(visible) - height, heap.width, height);
    auto heaps = pf::MutableArray::create();
    // Each list of palettes becomes a heap; all the heaps go into a single visible window.
    for (size_t index = 0; index < groups.size(); ++index) {
        const QStringList& palettes = groups[index];
        const QString selected = selectedPalettes ? selectedPalettes->at(qsizetype(index))
                                                  : (palettes.isEmpty() ? QString() : palettes.front());
        heaps->addObject(heapDictionary(palettes, selected));
    }
    return pf::Dictionary::withStringKeys({{kTabDisplayMode, pf::Number::withInt(displayMode)},
                                           {kTabDisplaySize, pf::Number::withInt(tabDisplaySize)},
                                           {kHeapGroups, pf::Array::withObjects({groupDictionary(true, rect, heaps)})}});
}

pf::Ref<pf::Dictionary> VXTPaletteManager::convertConfigurationToMainScreen(const pf::Dictionary* configuration) const
{
    const pf::Rect visible = mainVisibleFrame();
    // A visible frame of exactly 800 still counts as low.
    if (visible.size.height > kTallScreenHeight) {
        // Works on copies of the layout and of each group, as the one passed in can be the stored
        // one.
        auto fitted = configuration->mutableCopy();
        auto groups = pf::MutableArray::create();
        forEachDictionary(arrayIn(configuration, kHeapGroups), [&](const pf::Dictionary& group) {
            auto moved = group.mutableCopy();
            const pf::Rect rect = fittedRect(rectFromString(pf::stringValue(group.objectForKey(kGroupRect))), visible);
            moved->setObjectForKey(pf::str(pf::stringFromRect(rect)), kGroupRect);
            groups->addObject(moved);
        });
        fitted->setObjectForKey(groups, kHeapGroups);
        return fitted;
    }
    // The low screen gets a new layout with the palettes in the order of the old one. The first
    // selection found that is not empty becomes the selection of the joint heap; without one the
    // first palette is selected. Of the old layout just the tab mode and size carry over besides,
    // so the toggled groups are lost.
    QStringList all;
    QString selected;
    forEachDictionary(arrayIn(configuration, kHeapGroups), [&](const pf::Dictionary& group) {
        forEachDictionary(arrayIn(&group, kGroupHeaps), [&](const pf::Dictionary& heap) {
            all << stringsIn(arrayIn(&heap, kHeapPalettes));
            if (selected.isEmpty())
                selected = pf::stringValue(heap.objectForKey(kHeapSelected));
        });
    });
    const QStringList selection{selected};
    return configurationFromPaletteGroups({all}, selected.isEmpty() ? nullptr : &selection,
                                          int32_t(pf::integerValue(configuration->objectForKey(kTabDisplayMode))),
                                          int32_t(pf::integerValue(configuration->objectForKey(kTabDisplaySize))));
}

// A layout is valid when it names each palette the delegate can supply, so that none is out of
// reach after loading. Names it holds beyond these do no harm, since loading skips them. A layout
// saved before a palette was added fails here.
bool VXTPaletteManager::configurationValid(const pf::Dictionary* configuration)
{
    QStringList named;
    forEachDictionary(arrayIn(configuration, kHeapGroups), [&](const pf::Dictionary& group) {
        forEachDictionary(arrayIn(&group, kGroupHeaps),
                          [&](const pf::Dictionary& heap) { named << stringsIn(arrayIn(&heap, kHeapPalettes)); });
    });
    for (VXTPalette* palette : allAvailablePalettes())
        if (!named.contains(palette->paletteIdentification()))
            return false;
    return true;
}

pf::Ref<pf::Dictionary> VXTPaletteManager::loadPaletteConfigurationForKey(const QString& key)
{
    // A null key, as resetPalettePositions passes it, skips the stored layouts and goes straight
    // to the default one.
    if (!key.isNull()) {
        const pf::Ref<pf::Dictionary> stored = defaults()->dictionaryForKey(VXPaletteConfigurationsKey);
        const auto* found = stored ? dynamic_cast<const pf::Dictionary*>(stored->objectForKey(key)) : nullptr;
        // With nothing stored at all, or with an entry for this very key that is not valid, the
        // default layout below is used. The other branches are for a key that has no entry.
        if (!stored || found) {
            if (found && configurationValid(found))
                return pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(found));
        } else if (key.startsWith(VXFullScreenKeyPrefix)) {
            const pf::Ref<pf::Array> keys = stored->allKeys();
            // Full-screen layouts differ in their keys but share the prefix, so another one can
            // stand in. The first such key decides: if its layout is not valid the search ends and
            // the default is built. The frame is not fitted to the screen here.
            for (const auto& storedKey : *keys) {
                if (!pf::stringValue(storedKey.get()).startsWith(VXFullScreenKeyPrefix))
                    continue;
                const auto* other = dynamic_cast<const pf::Dictionary*>(stored->objectForKey(storedKey));
                if (other && configurationValid(other))
                    return pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(other));
                break;
            }
        } else {
            // An unknown screen arrangement starts from the layout saved last, fitted to the
            // present main screen.
            const QString lastUsed = pf::stringValue(stored->objectForKey(VXLastUsedConfigurationKey));
            const auto* last = lastUsed.isEmpty() ? nullptr : dynamic_cast<const pf::Dictionary*>(stored->objectForKey(lastUsed));
            if (last)
                return convertConfigurationToMainScreen(last);
        }
    }
    // Without a delegate there are no groups, and the resulting layout makes no window when it is
    // loaded.
    const std::vector<QStringList> groups = delegate_ ? delegate_->defaultPaletteGroups() : std::vector<QStringList>{};
    return convertConfigurationToMainScreen(configurationFromPaletteGroups(groups, nullptr, 2, 1).get());
}

void VXTPaletteManager::storePaletteConfiguration(const pf::Dictionary* configuration, const QString& screenConfigurationKey)
{
    const pf::Ref<pf::Dictionary> stored = defaults()->dictionaryForKey(VXPaletteConfigurationsKey);
    // The stored dictionary is copied and written back whole, so the layouts for other keys are
    // kept.
    pf::Ref<pf::MutableDictionary> updated = stored ? stored->mutableCopy() : pf::MutableDictionary::create();
    updated->setObjectForKey(pf::Ref<pf::Object>(const_cast<pf::Dictionary*>(configuration)), screenConfigurationKey);
    // Recorded with each save, full-screen ones included; loadPaletteConfigurationForKey falls
    // back to it for a key it does not know.
    updated->setObjectForKey(pf::str(screenConfigurationKey), VXLastUsedConfigurationKey);
    defaults()->setObjectForKey(updated, VXPaletteConfigurationsKey);
}

pf::Ref<pf::Dictionary> VXTPaletteManager::paletteConfigurationDictionary() const
{
    auto groups = pf::MutableArray::create();
    // Groups are written in list order, which is also their order from back to front, and loading
    // adds them in the same order.
    for (const auto& group : heapGroups_) {
        auto heaps = pf::MutableArray::create();
        for (const auto& heap : group->heaps()) {
            QStringList palettes;
            for (VXTPalette* palette : heap->palettes())
                palettes << palette->paletteIdentification();
            heaps->addObject(heapDictionary(palettes, heap->selectedPalette()
                                                          ? heap->selectedPalette()->paletteIdentification()
                                                          : QString()));
        }
        groups->addObject(groupDictionary(group->isVisible(), group->frame(), heaps));
    }
    auto configuration = pf::MutableDictionary::create();
    configuration->setObjectForKey(pf::Number::withInt(tabDisplayMode_), kTabDisplayMode);
    configuration->setObjectForKey(pf::Number::withInt(tabDisplaySize_), kTabDisplaySize);
    configuration->setObjectForKey(groups, kHeapGroups);
    // Left out when empty; reading a missing array gives an empty list again.
    if (!toggledGroupIDs_.isEmpty())
        configuration->setObjectForKey(arrayOfStrings(toggledGroupIDs_), kToggledGroups);
    return configuration;
}

void VXTPaletteManager::setPaletteConfigurationDictionary(const pf::Dictionary* configuration)
{
    disposeHeapGroups();
    // These are bare pointers to groups that have just been disposed of, so they must not outlive
    // them.
    hiddenPalettes_.clear();
    // Read before the loop, because the heaps are built with these two values.
    tabDisplayMode_ = int32_t(pf::integerValue(configuration->objectForKey(kTabDisplayMode)));
    tabDisplaySize_ = int32_t(pf::integerValue(configuration->objectForKey(kTabDisplaySize)));
    // Set directly and not through setPalettesHidden, which would show the remembered groups; the
    // layout itself says which windows show.
    palettesHidden_ = false;
    toggledGroupIDs_ = stringsIn(arrayIn(configuration, kToggledGroups));
    forEachDictionary(arrayIn(configuration, kHeapGroups), [&](const pf::Dictionary& stored) {
        auto group = std::make_unique<VXTPaletteHeapGroup>();
        forEachDictionary(arrayIn(&stored, kGroupHeaps), [&](const pf::Dictionary& storedHeap) {
            auto heap = std::make_unique<VXTPaletteHeap>(tabDisplayMode_, tabDisplaySize_);
            // An identification the delegate does not know is left out, and the rest of the heap
            // is kept.
            for (const QString& identification : stringsIn(arrayIn(&storedHeap, kHeapPalettes)))
                if (VXTPalette* palette = delegate_ ? delegate_->paletteWithID(identification) : nullptr)
                    heap->addPalette(palette);
            // A heap that names no known palette has nothing to show.
            if (heap->palettes().empty())
                return;
            const QString selected = pf::stringValue(storedHeap.objectForKey(kHeapSelected));
            VXTPalette* palette = delegate_ && !selected.isEmpty() ? delegate_->paletteWithID(selected) : nullptr;
            // A stored selection counts when the palette really landed in this heap; otherwise the
            // first one is selected, which exists because empty heaps have returned above.
            heap->setSelectedPalette(palette && heap->containsPalette(palette) ? palette : heap->palettes().front());
            group->addHeap(std::move(heap));
        });
        if (group->heaps().empty())
            return;
        // Set after the heaps are in, since each addHeap lowers the origin to hold the top edge:
        // from 300, a heap 200 high would leave it at 100. The stored size is ignored, as the
        // heaps determine it.
        group->setFrameOrigin(rectFromString(pf::stringValue(stored.objectForKey(kGroupRect))).origin);
        VXTPaletteHeapGroup* added = group.get();
        addHeapGroup(std::move(group));
        // Shown after joining the manager, so that the window and the notice listeners can already
        // reach the manager through the group.
        added->setVisible(pf::boolValue(stored.objectForKey(kGroupVisible)));
    });
}

void VXTPaletteManager::loadDefaultConfiguration()
{
    setPaletteConfigurationDictionary(loadPaletteConfigurationForKey(currentScreenConfigurationKey()).get());
    // Until this is set, enterFullscreenForOwnerView and exitFullScreenMode do nothing, so no
    // layout is saved or swapped before the first load.
    isConfigured_ = true;
}

void VXTPaletteManager::saveCurrentConfiguration()
{
    // Without groups there is nothing worth keeping, and a save would replace the stored layout
    // with an empty one.
    if (heapGroups_.empty())
        return;
    storePaletteConfiguration(paletteConfigurationDictionary().get(),
                              inFullScreenMode_ ? fullScreenConfigurationKey() : currentScreenConfigurationKey());
}

void VXTPaletteManager::resetPalettePositions()
{
    disposeHeapGroups();
    // The stored layouts are not touched by the reset; the default arrangement replaces one at the
    // next save.
    setPaletteConfigurationDictionary(loadPaletteConfigurationForKey(QString()).get());
    // The default layout is placed for the visible frame, so in full-screen mode the column has to
    // be moved to its own place again.
    if (inFullScreenMode_)
        positionFullScreenPalette();
}

// ---- palettes and windows ----

std::vector<VXTPalette*> VXTPaletteManager::allAvailablePalettes()
{
    // Goes by the delegate's default groups and not by the windows, so it includes palettes that
    // are in no heap at the moment. Identifications without a palette are skipped.
    std::vector<VXTPalette*> palettes;
    if (!delegate_)
        return palettes;
    for (const QStringList& group : delegate_->defaultPaletteGroups())
        for (const QString& identification : group)
            if (VXTPalette* palette = delegate_->paletteWithID(identification))
                palettes.push_back(palette);
    return palettes;
}

VXTPaletteHeap* VXTPaletteManager::heapForPalette(const VXTPalette* palette) const
{
    for (const auto& group : heapGroups_)
        for (const auto& heap : group->heaps())
            if (heap->containsPalette(palette))
                return heap.get();
    return nullptr;
}

void VXTPaletteManager::addHeapGroup(std::unique_ptr<VXTPaletteHeapGroup> group)
{
    // killHeap calls this when the last heap has gone, so an emptied window leaves the list by
    // itself.
    group->becameEmpty = [this](VXTPaletteHeapGroup& empty) { dropGroup(empty); };
    group->setManager(this);
    heapGroups_.push_back(std::move(group));
}

void VXTPaletteManager::unregisterHeapGroup(VXTPaletteHeapGroup* group)
{
    if (group)
        dropGroup(*group);
}

VXTPaletteHeapGroup* VXTPaletteManager::packHeap(std::unique_ptr<VXTPaletteHeap> heap, pf::Point frameOrigin)
{
    auto group = std::make_unique<VXTPaletteHeapGroup>();
    group->addHeap(std::move(heap));
    // After addHeap, which would otherwise move the origin down by the heap's height. The new
    // group stays hidden until the caller shows it.
    group->setFrameOrigin(frameOrigin);
    VXTPaletteHeapGroup* made = group.get();
    addHeapGroup(std::move(group));
    return made;
}

VXTPaletteDropSpot VXTPaletteManager::heapDropSpotForMouseLocation(pf::Point screenPoint,
                                                                   const VXTPaletteHeapGroup* ignoring) const
{
    // Later windows stand in front of earlier ones.
    for (auto it = heapGroups_.rbegin(); it != heapGroups_.rend(); ++it) {
        const VXTPaletteHeapGroup* group = it->get();
        if (group == ignoring || !group->isVisible() || !pf::rectContainsPoint(group->frame(), screenPoint))
            continue;
        // The frontmost window under the point decides, even if it has no spot there; windows
        // behind it are not asked. Hidden groups and the one to ignore are looked through.
        return group->heapDropSpotForMouseLocation(screenPoint);
    }
    return {};
}

pf::Rect VXTPaletteManager::visibleFrameOfScreenAt(pf::Point point) const
{
    const std::vector<pf::ui::Screen> all = screens();
    // Without any screen the area is so large that limiting a dragged window to it has practically
    // no effect.
    if (all.empty())
        return pf::makeRect(-1e6, -1e6, 2e6, 2e6);
    const pf::ui::Screen* nearest = &all.front();
    double nearestDistance = -1;
    for (const pf::ui::Screen& screen : all) {
        if (pf::rectContainsPoint(screen.frame, point))
            return screen.visibleFrame;
        // Between or beyond the screens, the one whose centre is nearest to the point is taken.
        // The starting distance of -1 marks that none has been measured yet.
        const double distance = NSDeltaPoints({pf::midX(screen.frame), pf::midY(screen.frame)}, point);
        if (nearestDistance < 0 || distance < nearestDistance) {
            nearest = &screen;
            nearestDistance = distance;
        }
    }
    return nearest->visibleFrame;
}

bool VXTPaletteManager::paletteHeapGroupBelongsToFullScreen(const VXTPaletteHeapGroup* group) const
{
    return group && inFullScreenMode_ && group == fullScreenHeapGroup();
}

void VXTPaletteManager::dropGroup(VXTPaletteHeapGroup& group)
{
    // The list holds bare pointers; one left behind would be shown again by
    // setPalettesHidden(false) after the group had gone.
    std::erase(hiddenPalettes_, &group);
    const auto it = std::find_if(heapGroups_.begin(), heapGroups_.end(), [&](const auto& held) { return held.get() == &group; });
    if (it == heapGroups_.end())
        return;
    // The group's own call is still running: it goes once that is over.
    std::unique_ptr<VXTPaletteHeapGroup> leaving = std::move(*it);
    heapGroups_.erase(it);
    // The parked group must not call back into the manager, which no longer lists it.
    leaving->becameEmpty = nullptr;
    leaving_.push_back(std::move(leaving));
    // While holds are out, dropped groups collect in leaving_ until the last hold is given back.
    if (leavingHolds_ == 0)
        releaseLeavingGroups();
}

void VXTPaletteManager::releaseLeavingGroups()
{
    // Gives back one hold if there is one, and releases the groups when none is left: from 2 holds
    // the first call leaves 1 and returns, the second goes on. dropGroup calls this with no hold,
    // which releases at once.
    if (leavingHolds_ > 0)
        --leavingHolds_;
    if (leavingHolds_ > 0)
        return;
    // The list is emptied before the loop, so a group dropped while it runs goes into a fresh list
    // and does not disturb the iteration.
    for (auto& leaving : std::exchange(leaving_, {})) {
        // Told directly, because a group that has faded out already counts as hidden and
        // setVisible(false) would not reach its window.
        if (leaving->observer())
            leaving->observer()->groupDidHide();
        // The function does nothing when it runs; it just keeps the group alive until the
        // application discards it, after the present calls have returned. The shared pointer keeps
        // the lambda copyable, which a captured unique_ptr would not.
        if (pf::ui::Application* application = pf::ui::Application::shared())
            application->performLater([held = std::shared_ptr<VXTPaletteHeapGroup>(std::move(leaving))] {});
    }
}

std::vector<VXTPaletteHeapGroup*> VXTPaletteManager::visibleGroups() const
{
    std::vector<VXTPaletteHeapGroup*> visible;
    for (const auto& group : heapGroups_)
        if (group->isVisible())
            visible.push_back(group.get());
    return visible;
}

void VXTPaletteManager::revealPalette(VXTPalette* palette)
{
    if (palettesHidden_) {
        VXLog_imp(1, "revealPalette called while palettes hidden");
        return;
    }
    VXTPaletteHeap* heap = heapForPalette(palette);
    if (!heap) {
        VXLog_imp(1, "VXTPaletteManager:revealPalette unable to find palette");
        return;
    }
    VXTPaletteHeapGroup* column = fullScreenHeapGroup();
    // Outside full-screen mode, or when the palette is already in the column, it is selected and
    // its window shown where it is.
    if (!inFullScreenMode_ || !column || heap->group() == column) {
        heap->setSelectedPalette(palette);
        heap->group()->setVisible(true);
        return;
    }
    // Into the column: its second heap when that holds fewer palettes.
    heap->removePalette(palette);
    // Destroys the heap, and its window leaves too if this was its last one, so heap must not be
    // used from here on. The column is another group and stays.
    if (heap->palettes().empty())
        heap->group()->killHeap(heap);
    const auto& heaps = column->heaps();
    // With 3 and 2 palettes the second heap is chosen, with 3 and 3 the first. Heaps after the
    // second are not considered.
    VXTPaletteHeap* target =
        heaps.size() > 1 && heaps[1]->palettes().size() < heaps[0]->palettes().size() ? heaps[1].get() : heaps[0].get();
    target->addPalette(palette);
    target->setSelectedPalette(palette);
    column->setVisible(true);
}

void VXTPaletteManager::togglePalettes()
{
    if (palettesHidden_) {
        VXLog_imp(1, "togglePalettes called while palettes hidden");
        return;
    }
    // In full-screen mode just the column is toggled, and nothing is noted in toggledGroupIDs_.
    if (inFullScreenMode_) {
        if (VXTPaletteHeapGroup* column = fullScreenHeapGroup())
            column->setVisible(!column->isVisible());
        return;
    }
    const std::vector<VXTPaletteHeapGroup*> visible = visibleGroups();
    if (!visible.empty()) {
        // Groups are remembered by the identification of their first palette and not by pointer,
        // so the list can be saved with the layout and still finds them after the groups have been
        // built anew.
        QStringList hidden;
        for (VXTPaletteHeapGroup* group : visible) {
            hidden << group->firstPlatteIdentification();
            group->setVisible(false);
        }
        toggledGroupIDs_ = hidden;
        return;
    }
    std::vector<VXTPaletteHeapGroup*> showing;
    for (const QString& identification : toggledGroupIDs_) {
        const auto it = std::find_if(heapGroups_.begin(), heapGroups_.end(), [&](const auto& group) {
            return group->firstPlatteIdentification() == identification;
        });
        if (it != heapGroups_.end())
            showing.push_back(it->get());
    }
    // If none of the remembered groups is found, as when the list is empty or their first palettes
    // have changed, all groups are shown, so toggling does not end with nothing on screen while
    // groups exist.
    if (showing.empty())
        for (const auto& group : heapGroups_)
            showing.push_back(group.get());
    for (VXTPaletteHeapGroup* group : showing)
        group->setVisible(true);
    toggledGroupIDs_.clear();
}

void VXTPaletteManager::setPalettesHidden(bool hidden)
{
    // A second call to hide would find no visible group and replace the remembered list with an
    // empty one, so a repeated state returns here.
    if (hidden == palettesHidden_)
        return;
    palettesHidden_ = hidden;
    if (hidden) {
        // Remembers just the groups that show now; those already hidden stay hidden when the
        // palettes come back.
        hiddenPalettes_ = visibleGroups();
        for (VXTPaletteHeapGroup* group : hiddenPalettes_)
            group->setVisible(false);
        return;
    }
    // The list is taken out first, so that a group dropped during the loop changes the member and
    // not the list being walked.
    for (VXTPaletteHeapGroup* group : std::exchange(hiddenPalettes_, {}))
        group->setVisible(true);
}

void VXTPaletteManager::setPalettesEnabled(bool enabled)
{
    for (VXTPalette* palette : allAvailablePalettes())
        palette->setPaletteEnabled(enabled);
}

void VXTPaletteManager::setTabDisplayMode(int32_t mode)
{
    if (mode == tabDisplayMode_)
        return;
    // Posted while the manager and the groups still have the old mode; the matching notice below
    // follows once the windows have their new size. Setting the same mode again posts nothing.
    pf::NotificationCenter::defaultCenter().postNotification(VXTPaletteWillChangeTabDisplayModeOrSize, this);
    tabDisplayMode_ = mode;
    for (const auto& group : heapGroups_)
        group->setTabDisplayMode(mode);
    pf::NotificationCenter::defaultCenter().postNotification(VXTPaletteDidChangeTabDisplayModeOrSize, this);
}

void VXTPaletteManager::setTabDisplaySize(int32_t size)
{
    if (size == tabDisplaySize_)
        return;
    // The same pair of notices serves the mode and the size, so a listener cannot tell from the
    // name which of them changes.
    pf::NotificationCenter::defaultCenter().postNotification(VXTPaletteWillChangeTabDisplayModeOrSize, this);
    tabDisplaySize_ = size;
    for (const auto& group : heapGroups_)
        group->setTabDisplaySize(size);
    pf::NotificationCenter::defaultCenter().postNotification(VXTPaletteDidChangeTabDisplayModeOrSize, this);
}

VXTPaletteHeapGroup* VXTPaletteManager::paletteHeapGroupToSnapFrameTo(const pf::Rect& proposedFrame,
                                                                      const VXTPaletteHeapGroup* movingGroup) const
{
    // The moving window hangs below another, so its top left corner is compared with the bottom
    // left corners of the others: a frame of 180 by 300 at (100, 200) is measured from (100, 500).
    const pf::Point anchor{proposedFrame.origin.x, pf::maxY(proposedFrame)};
    VXTPaletteHeapGroup* nearest = nullptr;
    double nearestDistance = 0;
    for (const auto& group : heapGroups_) {
        if (group.get() == movingGroup || !group->isVisible())
            continue;
        const double distance = NSDeltaPoints(group->frame().origin, anchor);
        // Of two groups equally near, the one earlier in the list is kept.
        if (!nearest || distance < nearestDistance) {
            nearest = group.get();
            nearestDistance = distance;
        }
    }
    return nearest && nearestDistance <= kSnapDistance ? nearest : nullptr;
}

// ---- full-screen mode ----

VXTPaletteHeapGroup* VXTPaletteManager::fullScreenHeapGroup() const
{
    // The column is worked out at each call and not stored, so it can become another group as
    // heaps and palettes move.
    if (!inFullScreenMode_ || heapGroups_.empty())
        return nullptr;
    // The first group with exactly two heaps is the column. Failing that it is the one with the
    // most palettes, the earliest among equals: with 3, 5 and 5 palettes, the second group.
    for (const auto& group : heapGroups_)
        if (group->heaps().size() == 2)
            return group.get();
    VXTPaletteHeapGroup* most = heapGroups_.front().get();
    for (const auto& group : heapGroups_)
        if (group->paletteCount() > most->paletteCount())
            most = group.get();
    return most;
}

void VXTPaletteManager::enterFullscreenForOwnerView(VXTPaletteFullScreenOwnerView* owner, bool toolbarVisible)
{
    if (!isConfigured_)
        return;
    if (!inFullScreenMode_) {
        // Must come before the flag is set, since saveCurrentConfiguration picks its key by the
        // flag; afterwards the windowed layout would be stored as the full-screen one.
        saveCurrentConfiguration();
        inFullScreenMode_ = true;
        setPaletteConfigurationDictionary(loadPaletteConfigurationForKey(fullScreenConfigurationKey()).get());
    }
    // Also reached when the mode is already on: a further call changes the owner and the toolbar
    // state and places the column again, without loading a layout.
    fullscreenOwner_ = owner;
    fullScreenToolbarVisible_ = toolbarVisible;
    positionFullScreenPalette();
}

void VXTPaletteManager::exitFullScreenMode()
{
    if (!isConfigured_ || !inFullScreenMode_)
        return;
    // Still with the flag set, so the layout goes under the full-screen key. The flag is cleared
    // before loading, which then brings back the layout for the present screens.
    saveCurrentConfiguration();
    inFullScreenMode_ = false;
    fullScreenToolbarVisible_ = false;
    fullscreenOwner_ = nullptr;
    loadDefaultConfiguration();
}

void VXTPaletteManager::positionFullScreenPalette()
{
    if (!inFullScreenMode_)
        return;
    pf::Rect area = pf::ZeroRect;
    double toolbar = 0;
    // An owner gives the finished area, so no toolbar height is taken off. Without one the whole
    // frame of the first screen serves, less the toolbar if it shows.
    if (fullscreenOwner_) {
        area = fullscreenOwner_->paletteAreaOnScreen();
    } else {
        const std::vector<pf::ui::Screen> all = screens();
        area = all.empty() ? pf::ZeroRect : all.front().frame;
        toolbar = fullScreenToolbarVisible_ ? kFullScreenToolbarHeight : 0;
    }
    VXTPaletteHeapGroup* column = fullScreenHeapGroup();
    if (!column)
        return;
    const pf::Size size = column->frame().size;
    const pf::Size padding = delegate_ ? delegate_->topRightFullScreenPadding() : pf::Size{};
    // On a screen of 1440 by 900 at the zero point with the toolbar of 67, a padding of 10 each
    // way and a column of 200 by 500, the origin is x 1440 - 210 = 1230 and y 900 - 577 = 323.
    column->setFrameOrigin({pf::maxX(area) - (padding.width + size.width), pf::maxY(area) - (toolbar + padding.height + size.height)});
}

void VXTPaletteManager::didSwitchScreen()
{
    if (!inFullScreenMode_ || palettesHidden_)
        return;
    VXTPaletteHeapGroup* column = fullScreenHeapGroup();
    // A column that is hidden must stay so; a visible one is taken out and brought back without
    // notices or a change of its state.
    if (column && column->isVisible())
        column->orderOutAndFrontAgain();
}

void VXTPaletteManager::adjustToFullScreenToolbar(bool toolbarVisible)
{
    if (!inFullScreenMode_ || toolbarVisible == fullScreenToolbarVisible_)
        return;
    // Recorded even when an owner gives the area, where it has no effect on the position, so that
    // it holds once the owner has gone.
    fullScreenToolbarVisible_ = toolbarVisible;
    positionFullScreenPalette();
}

void VXTPaletteManager::fullScreenOwnerWillDealloc(const VXTPaletteFullScreenOwnerView* owner)
{
    // An earlier owner that goes after another has taken over does not clear the new one. The
    // column stays where it is until it is next placed, then by the screen's frame.
    if (fullscreenOwner_ == owner)
        fullscreenOwner_ = nullptr;
}

bool VXTPaletteManager::palettesVisibleInFullScreen()
{
    if (inFullScreenMode_) {
        VXTPaletteHeapGroup* column = fullScreenHeapGroup();
        return column && column->isVisible();
    }
    // Outside the mode the answer is read from the layout that entering it would load, without
    // building any window; the first group's flag stands for the column.
    const pf::Ref<pf::Dictionary> configuration = loadPaletteConfigurationForKey(fullScreenConfigurationKey());
    const pf::Array* groups = arrayIn(configuration.get(), kHeapGroups);
    const auto* first = groups ? dynamic_cast<const pf::Dictionary*>(groups->firstObject()) : nullptr;
    return first && pf::boolValue(first->objectForKey(kGroupVisible));
}

double VXTPaletteManager::fullScreenHeapGroupWidth()
{
    // In the mode the column's real width counts, which is 0 without a column. Outside it the
    // width follows from the tab mode and size of the layout that would be loaded, so room can be
    // planned before the windows exist.
    if (inFullScreenMode_) {
        VXTPaletteHeapGroup* column = fullScreenHeapGroup();
        return column ? column->frame().size.width : 0;
    }
    const pf::Ref<pf::Dictionary> configuration = loadPaletteConfigurationForKey(fullScreenConfigurationKey());
    return VXTPaletteHeap::paletteHeapSizeForTabDisplayMode(
               int32_t(pf::integerValue(configuration->objectForKey(kTabDisplayMode))),
               int32_t(pf::integerValue(configuration->objectForKey(kTabDisplaySize))))
        .width;
}
