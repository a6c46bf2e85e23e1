// The generated tables of the built-in shaping (generator/make_usub_tables.py).
#pragma once

#include <cstdint>

// Initial, medial, final and isolated presentation form of each character
// U+0600..U+06FF (the character itself where it has no such form).
extern const uint16_t usub_presentation_forms[256][4];

// A ligature of two or three characters (third 0 for two).
struct VXUSUBLigature {
    uint32_t first, second, third, result;
};
extern const VXUSUBLigature usub_ligatures[];
extern const uint32_t usub_ligature_count;
