#pragma once
// The keys under which the user's names of the eight variations of character
// styles are kept and announced, and the notice that the markers' names or
// colours changed (posted by the markers library, read by every view that
// shows a marker). The names and colours of markers and
// variations are members of their enumerated classes (VXCharacterEnums.h),
// defined in VXMarkerNames.cpp.

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXFColor.h"

#include "pf/Array.h"

inline const QString VXMarkersManagerMarkersDidChangeNotification =
    QStringLiteral("VXMarkersManager-markers-did-change-notification");
inline const QString VXCharacterStyleVariationNamesKey = QStringLiteral("characterStyleVariationNames");
inline const QString VXCharacterStyleVariationNameChangedNotification = QStringLiteral("characterStyleVarianNameChanged");
