#pragma once
// Plain values of the objects attribute dictionaries and styles hold. Stored
// text boxes one setting in several ways (an enumerated value, a VXBool or a
// number for a switch; a VXFloat or a number for a length), so the effective
// attributes read each through one of these. A missing or unexpected object
// answers the given default.

#include "pf/Object.h"

#include <cstdint>

// The numeric value of an enumerated value, a VXBool or a number.
int32_t VXAttributeEnumValue(const pf::Object* value, int32_t otherwise = 0);
// YES for VXBool yes, a true number or an enumerated value other than 0.
bool VXAttributeBoolValue(const pf::Object* value, bool otherwise = false);
// The number of a VXFloat, a VXAbsorelativeFloat (its encoded form) or a number.
double VXAttributeFloatValue(const pf::Object* value, double otherwise = 0);
// The integer of a number, or of a VXFloat truncated toward zero.
int64_t VXAttributeIntegerValue(const pf::Object* value, int64_t otherwise = 0);
// The integer clamped to [low, high], as the interface's steppers limit it
// (no beep here: nobody is typing).
int64_t VXLimitInteger(int64_t value, int64_t low, int64_t high);
