#pragma once
// Reading numbers and booleans out of attribute and element text the lenient
// way archives have always been read: leading whitespace is skipped, the
// leading number is taken, and whatever follows it is ignored.

#include "pf/Object.h"

#include <QString>

#include <cstdint>

// The leading decimal integer (optional sign), clamped to 32 bits; 0 when there is none.
int32_t VXXMLIntValue(const QString& text);
// The leading decimal integer, clamped to unsigned 64 bits (negative gives 0).
uint64_t VXXMLUnsignedValue(const QString& text);
// True when the text starts (after whitespace) with Y, y, T or t, or with a
// number other than zero.
bool VXXMLBoolValue(const QString& text);

// The same for a decoded value: a number's own value, a string's text.
bool VXXMLObjectBoolValue(const pf::Object* value);
int32_t VXXMLObjectIntValue(const pf::Object* value);
float VXXMLObjectFloatValue(const pf::Object* value);
