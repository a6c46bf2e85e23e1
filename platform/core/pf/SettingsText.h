#pragma once
// The text form in which user defaults store one value. A settings file holds
// only text, yet a value must come back with its kind: a boolean stays a
// boolean, 5 stays an integer, 5.0 a double and "5" a string. So each value is
// written as a typed literal:
//
//   true  false                 booleans
//   42  -7                      integers (64-bit; larger unsigned values too)
//   2.5  1e+300  3.0  nan  inf  doubles ("%.17g", always with a point,
//                               exponent or letter, so they never read as integers)
//   "text \" \\ \n \t \u0001"   strings
//   <00ff10>                    data, in hexadecimal
//   (1, "a", <00>)              arrays
//   {"key" = value; "k2" = 1;}  dictionaries with string keys, in order

#include "pf/Object.h"

#include <QString>

namespace pf {

// Throws std::invalid_argument for an object that has no text form (anything
// but strings, numbers, data, arrays and dictionaries with string keys), and
// for arrays and dictionaries nested more than 64 levels deep, which the
// reader refuses.
QString settingsTextFromObject(const Object* value);
// None when the text is not one complete literal (or nests too deeply).
Ref<Object> objectFromSettingsText(const QString& text);

} // namespace pf
