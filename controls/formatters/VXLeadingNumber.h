#pragma once
// The number a typed text starts with, read as a scanner of the user's
// locale reads it: spaces skipped, the locale's decimal separator, trailing
// text (a unit) ignored.

#include <QString>

bool VXScanLeadingFloat(const QString& text, float* value);
