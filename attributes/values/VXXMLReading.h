#pragma once
// What the value classes share when they read their elements: attribute
// texts, and numbers read the way the archive format keeps them (floats at
// single precision, integers in 32 bits).

#include "pf/Dictionary.h"

#include <QString>

#include <cstdint>

class VXXMLObjectBuilding;

// The attribute's text; a null string when the element lacks it.
QString VXXMLAttributeText(const pf::Dictionary* attributes, const QString& name);
// The text's leading number at single precision; 0 when there is none.
double VXXMLSinglePrecisionValue(const QString& text);
