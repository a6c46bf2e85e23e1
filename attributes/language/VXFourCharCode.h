#pragma once
// Four-character codes (OpenType tags) as archives write them in attributes.

#include <QString>

#include <cstdint>

// The code of exactly four characters, the first in the most significant
// byte. Any other length is logged as an error ("illegal four char code: %@")
// and reads as "????".
uint32_t vxxml_FourCharCodeValue(const QString& text);
