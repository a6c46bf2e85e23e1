// A long paragraph of Hebrew, Arabic and Latin words with digits,
// punctuation and brackets, the same on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline std::vector<uint32_t> mixedParagraph(size_t length)
{
    static const char32_t* const words[] = {
        U"שָׁלוֹם", U"בְּרֵאשִׁית", U"הָאָרֶץ", U"ספר", U"עברית",          // Hebrew
        U"مرحبا", U"العربية", U"كتاب", U"السلام",                     // Arabic
        U"hello", U"world", U"document", U"typesetting", U"layout",  // Latin
        U"2024", U"3.14", U"-5", U"10%", U"١٢٣",                      // numbers
        U"(note)", U"[ref]", U"«quote»", U"—", U",", U".",           // punctuation
    };
    constexpr size_t wordCount = sizeof(words) / sizeof(words[0]);
    std::vector<uint32_t> text;
    text.reserve(length);
    uint32_t seed = 12345;
    while (text.size() < length) {
        seed = seed * 1103515245u + 12345u;
        for (const char32_t* c = words[(seed >> 16) % wordCount]; *c && text.size() < length; ++c)
            text.push_back(*c);
        if (text.size() < length)
            text.push_back(U' ');
    }
    return text;
}
