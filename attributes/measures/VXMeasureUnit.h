#pragma once
// The unit the user works in. Every length of the document model is held in
// points; the unit applies only to display and entry, and to the size of one
// step of the arrow buttons of measure fields.

#include "attributes/enums/VXEnum.h"

#include <QString>

// The user default holding the value of the default unit.
inline const QString VXDefaultUnitsKey = QStringLiteral("vxdefaultUnits");
// Posted with the new unit as object when the default unit changes.
inline const QString VXMeasureUnitsChangedNotification = QStringLiteral("vxmeasureUnitsChanged");

// Points per unit. A centimetre is kept at the value documents have always
// been computed with, not 72 / 2.54.
inline constexpr double VXPointsPerCentimeter = 28.346456;
inline constexpr double VXPointsPerInch = 72.0;
// One arrow step in centimetres: a millimetre.
inline constexpr double VXCentimeterStep = 2.8346456;

VX_ENUM_CLASS_BEGIN(VXMeasureUnit, measureUnitWithValue, None,
    {0, "points", nullptr},
    {1, "centimeters", nullptr},
    {2, "inches", nullptr})
    // The user's default unit; none when the stored value is no unit (the
    // formatter and the stepping then work in points).
    static VXMeasureUnit* defaultMeasureUnit();
    // Makes the receiver the user's default unit and tells open fields.
    void makeDefault() const;
    // A point value moved by `count` steps of the default unit. With snap an
    // off-grid value first lands on the grid point in the direction of travel;
    // a count of 0 with snap moves it onto the nearest grid point.
    static double incrementPointValueWithCountSnap(double value, int64_t count, bool snap);
VX_ENUM_CLASS_END
