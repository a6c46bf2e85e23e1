#pragma once
// The user's names and colours of the eight text markers, and the user's
// names of the eight variations of character styles. Both are process-wide:
// the markers' are set at launch by whoever keeps the user's markers (until
// then marker k is named "k" and drawn in grey); the variations' live in the
// user defaults under "characterStyleVariationNames".

#include "VXCharacterEnums.h"
#include "VXColor.h"
#include "VXFColor.h"

#include "pf/Array.h"

inline const QString VXCharacterStyleVariationNamesKey = QStringLiteral("characterStyleVariationNames");
inline const QString VXCharacterStyleVariationNameChangedNotification = QStringLiteral("characterStyleVarianNameChanged");

// The current names of markers 1 to 8, in order.
pf::Ref<pf::Array> VXMarkerTypeDefaultMarkerNames();
// Markers 1 to 8 only; other values are logged and change nothing. No name
// is the empty name.
void VXMarkerTypeSetMarkerNameForMarkerType(const QString* name, int32_t markerValue);
void VXMarkerTypeSetMarkerColorForMarkerType(const VXColor* color, int32_t markerValue);
// The stored colour of markers 1 to 8; white for any other value.
VXFColor VXMarkerTypeFColorWithMarkerTypeValue(int32_t markerValue);
pf::Ref<VXColor> VXMarkerTypeVXColor(const VXMarkerType* marker);
// "Any Marker", "no marker", or the marker's current name.
QString VXMarkerTypeDefaultMarkerName(const VXMarkerType* marker);
// "any" equals every marker but "none", in both directions; "none" equals
// only itself.
bool VXMarkerTypesEqual(const VXMarkerType* a, const pf::Object* b);

// The variation's current name (the user default, else the built-in name).
QString VXCharacterStyleVariationName(const VXCharacterStyleVariation* variation);
// Renames the variation for the whole application, stores all eight names
// and announces the change with the variation as object.
void VXCharacterStyleVariationSetVariationName(VXCharacterStyleVariation* variation, const QString& name);
