/*
 * Holds the names and colours of the numbered markers and the names of the character style
 * variations, and decides how markers compare. Marker data lives in one static table that the
 * setters write and the lookups read; nothing here saves it. Variation names come from a cached
 * array, filled from the user defaults on first use and written back at each rename, which is then
 * announced. Marker values count from 1 and variation values from 0, so just the marker indices
 * are shifted.
 */
#include "attributes/styles/markers/VXMarkerNames.h"

#include "attributes/interface/VXLocalization.h"
#include "foundation/logging/VXLog.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <array>
#include <mutex>

namespace {

constexpr int32_t kAny = 65535;
constexpr int32_t kNone = 0;

struct MarkerTable {
    std::array<QString, 8> names;
    std::array<VXFColor, 8> colors;
};

MarkerTable& markers()
{
    // Built on the first call, whichever setter or lookup makes it. Marker 1 starts out named "1"
    // and marker 8 "8", with one grey for all.
    static MarkerTable table = [] {
        MarkerTable t;
        for (int i = 0; i < 8; ++i) {
            t.names[size_t(i)] = QString::number(i + 1);
            t.colors[size_t(i)] = VXFColorMakeGray(0.75, 1.0);
        }
        return t;
    }();
    return table;
}

bool isNumberedMarker(int32_t value)
{
    return value >= 1 && value <= 8;
}

const std::array<const char*, 8> kBuiltInVariationNames = {"Base", "B", "C", "D", "E", "F", "G", "H"};

pf::Ref<pf::Array> builtInVariationNames()
{
    auto names = pf::MutableArray::create();
    for (const char* name : kBuiltInVariationNames)
        names->addObject(pf::str(VXLocalizedString(name)));
    return names;
}

// The names as the user defaults hold them, completed to eight with the
// built-in names where an older or damaged value lacks some.
pf::Ref<pf::MutableArray>& cachedVariationNames()
{
    static pf::Ref<pf::MutableArray> cache;
    return cache;
}

pf::MutableArray* variationNames()
{
    pf::Ref<pf::MutableArray>& cache = cachedVariationNames();
    // Filled once and then kept: a later change to the stored defaults from elsewhere is not
    // picked up.
    if (!cache) {
        static std::once_flag registered;
        // Has to precede the read below, which relies on the registered list when the user has
        // stored none.
        std::call_once(registered, [] {
            pf::UserDefaults::standard()->registerDefaults(
                pf::Dictionary::withStringKeys({{VXCharacterStyleVariationNamesKey, builtInVariationNames()}}).get());
        });
        pf::Ref<pf::Array> builtIn = builtInVariationNames();
        cache = pf::MutableArray::create();
        pf::Ref<pf::Array> stored = pf::UserDefaults::standard()->arrayForKey(VXCharacterStyleVariationNamesKey);
        for (size_t i = 0; i < 8; ++i) {
            // Each slot is checked by itself. With three stored strings, slots 0 to 2 keep them
            // and slots 3 to 7 get the localized "D" to "H".
            pf::Object* name = stored && i < stored->count() ? stored->objectAtIndex(i) : nullptr;
            cache->addObject(pf::isString(name) ? pf::Ref<pf::Object>(name) : pf::Ref<pf::Object>(builtIn->objectAtIndex(i)));
        }
    }
    return cache.get();
}

} // namespace

pf::Ref<pf::Array> VXMarkerType::defaultMarkerNames()
{
    auto names = pf::MutableArray::create();
    for (const QString& name : markers().names)
        names->addObject(pf::str(name));
    return names;
}

void VXMarkerType::setMarkerNameForMarkerType(const QString* name, int32_t markerValue)
{
    if (!isNumberedMarker(markerValue)) {
        VXLog_imp(1, "%s trying to set marker name to a non marker type: %d", "+[VXMarkerType setMarkerName:forMarkerType:]",
                  markerValue);
        return;
    }
    // A null name is stored as an empty string. Marker 3 lands at index 2.
    markers().names[size_t(markerValue - 1)] = name ? *name : QString();
}

void VXMarkerType::setMarkerColorForMarkerType(const VXColor* color, int32_t markerValue)
{
    if (!isNumberedMarker(markerValue)) {
        VXLog_imp(1, "%s trying to set marker color to a non marker type: %d", "+[VXMarkerType setMarkerColor:forMarkerType:]",
                  markerValue);
        return;
    }
    // Unlike a null name, a null colour leaves the entry as it was.
    if (color)
        markers().colors[size_t(markerValue - 1)] = color->fColor();
}

VXFColor VXMarkerType::fColorWithMarkerTypeValue(int32_t markerValue)
{
    // "None" and "any" have no table entry and come out white.
    return isNumberedMarker(markerValue) ? markers().colors[size_t(markerValue - 1)] : VXFColorWhite();
}

pf::Ref<VXColor> VXMarkerType::vxColor() const
{
    return VXColor::colorWithFColor(fColorWithMarkerTypeValue(value()));
}

QString VXMarkerType::defaultMarkerName() const
{
    if (value() == kNone)
        return VXLocalizedString("no marker");
    if (value() == kAny)
        return VXLocalizedString("Any Marker");
    // What is left must lie in 1 to 8, as the index is taken without a check.
    return markers().names[size_t(value() - 1)];
}

QString VXCharacterStyleVariation::variationName() const
{
    return pf::stringValue(variationNames()->objectAtIndex(size_t(value())));
}

void VXCharacterStyleVariation::setVariationName(const QString& name)
{
    pf::MutableArray* names = variationNames();
    names->replaceObjectAtIndexWithObject(size_t(value()), pf::str(name));
    // The defaults get a copy, so later renames in the cached array do not alter it. Array and
    // defaults are both updated before the notification, so an observer already reads the new
    // name.
    pf::UserDefaults::standard()->setObjectForKey(names->copy(), VXCharacterStyleVariationNamesKey);
    pf::NotificationCenter::defaultCenter().postNotification(VXCharacterStyleVariationNameChangedNotification,
                                                             const_cast<VXCharacterStyleVariation*>(this));
}

// ---- the members of the two enumerated classes that carry user names ----

bool VXMarkerType::isEqual(const pf::Object* other) const
{
    if (this == other)
        return true;
    auto* b = dynamic_cast<const VXMarkerType*>(other);
    if (!b)
        return false;
    // "Any" matches the numbered markers and another "any" object, but not "none".
    if (value() == kAny)
        return b->value() != kNone;
    // Equality is not transitive: 2 equals "any" and "any" equals 5, yet 2 does not equal 5. Equal
    // numbers match through the identity test at the top, not here.
    return value() != kNone && b->value() == kAny;
}

// "any" equals every numbered marker, so all of them (and "any") must hash
// alike; "none" equals only itself and may hash apart.
size_t VXMarkerType::hash() const
{
    return value() == kNone ? 0 : 1;
}
