#pragma once
// The numeral systems that list items, notes, autotitles, page numbers and
// line numbers are counted in. Each returns a new string and keeps no state,
// so any thread may call them.

#include <QString>

#include <cstdint>

// Roman numerals, lower or upper case. Below 2 counts as 1; thousands are
// written as "m"s, at most nine of them (12345 gives nine "m" and "cccxlv").
QString smallCapsRomanNumeralsWithInt(int64_t n);
QString capitalRomanNumeralsWithInt(int64_t n);
// Hebrew letter numerals (thousands as a letter and a space); with
// gershayim a quotation mark stands before the last character. Below 2
// counts as 1.
QString hebrewNumeralsWithIntAddGershayim(int64_t n, bool addGershayim);
// Greek letter numerals for 1 … 999999 (other values are held inside);
// "standard" adds the lower numeral sign before thousands and the numeral
// sign after the rest.
QString greekNumeralsWithIntStandard(int64_t n, bool standard);
// a … z, aa, ab, …: bijective base 26. Below 2 counts as 1.
QString smallCapsLatinNumeralsWithInt(int64_t n);
QString capitalLatinNumeralsWithInt(int64_t n);
// The decimal text with Arabic-Indic or Persian digits; a minus stays "-".
QString arabicIndicNumeralsWithInt(int64_t n);
QString persianNumeralsWithInt(int64_t n);
// n asterisks, n held to 1 … 100.
QString asteriskNumeralsWithInt(int64_t n);
// *, †, ‡, §, then each doubled, tripled, …; below 2 counts as 1. A symbol is
// repeated at most 100 times, as asterisks are.
QString symbolNumeralsWithInt(int64_t n);
