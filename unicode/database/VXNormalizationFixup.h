// Composition of text that comes in from outside (paste, drag and drop,
// conversion). Canonical ordering sorts the points of pointed Hebrew by their
// combining classes (vowels before dagesh, dagesh before the shin and sin
// dots), which is not the order that Hebrew fonts and typists expect, so after
// composing, every run of Hebrew marks is put back into an order of our own:
// shin or sin dot, dagesh, holam (or rafe, upper dot), vowel points, and last
// the cantillation marks and meteg.
#pragma once

#include <QString>

// The order of a Hebrew mark in that sequence, 1 to 5; 0 for every other
// character (letters included, so a letter is never moved).
int normalization_fixup_get_level_for_char(char16_t unit);

// Sorts each run of marks of the string into that order; answers the string
// itself (shared, not copied) when nothing had to move.
QString normalization_fixup_doit(const QString& composed);

// Canonical composition (NFC), then the Hebrew mark order.
QString precomposedStringWithCanonicalMapping_WithAdditionalFixes(const QString& string);
