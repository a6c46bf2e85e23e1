#pragma once
// How lists, autotitles, notes and page numbers count: the number systems
// and bullet symbols of list levels and autotitles, the page-number systems,
// the note-symbol systems, and the decoration around a list symbol.

#include "attributes/enums/VXEnum.h"

#include <QString>

#include <cstdint>

VX_ENUM_CLASS_BEGIN(VXNumericNotationType, numericNotationTypeWithValue, Localized,
    {0, "arabic", nullptr}, {1, "roman-caps", nullptr}, {2, "roman-small", nullptr}, {3, "hebrew", nullptr},
    {4, "latin-caps", nullptr}, {5, "lain-small", nullptr}, {6, "arabic-indic", nullptr}, {7, "persian", nullptr},
    {8, "greek", nullptr}, {9, "bullet", nullptr}, {10, "white-bullet", nullptr}, {11, "white-square", nullptr},
    {12, "white-diamond", nullptr}, {14, "black-square", nullptr}, {15, "lower-right-shadowed-white-square", nullptr},
    {16, "black-diamond", nullptr}, {17, "black-diamond-white-x", nullptr}, {18, "rightwards-three-d-arrow", nullptr},
    {20, "checkmark", nullptr}, {21, "heavy-checkmark", nullptr}, {22, "black-star", nullptr}, {13, "dash", nullptr},
    {19, "blank", nullptr}, {23, "asterisk", nullptr}, {24, "greek-academy", nullptr},
    {25, "hebrew-no-geresh", nullptr})
    // A value from a newer document counts in arabic digits.
    static constexpr VXEnumLookupMiss kLookupMiss = VXEnumLookupMiss::DefaultInstance;
    static constexpr int32_t kMenuOrder[] = {
        19, VXEnumMenuSeparator, 0, VXEnumMenuSeparator, 1, 2, VXEnumMenuSeparator, 4, 5, VXEnumMenuSeparator,
        8, 24, VXEnumMenuSeparator, 6, 7, VXEnumMenuSeparator, 3, 25, VXEnumMenuSeparator,
        23, 9, 10, 13, 14, 11, 15, 16, 12, 17, 18, 20, 21, 22};
    // The number in the receiver's system, or its fixed symbol whatever the
    // number; empty for a value outside the table.
    QString stringWithInt(int64_t n) const;
    // The fixed symbols (blank, dash and asterisk included).
    bool isStaticSymbol() const { return value() >= 9 && value() <= 23; }
    QString stringDescription() const override;
VX_ENUM_CLASS_END

VX_ENUM_CLASS_BEGIN(VXPageNumberType, pageNumberTypeWithValue, Localized,
    {0, "arabic", nullptr}, {1, "roman-caps", nullptr}, {2, "roman-small", nullptr}, {4, "latin-caps", nullptr},
    {5, "latin-small", nullptr}, {3, "hebrew", nullptr}, {6, "arabic-indic", nullptr}, {7, "persian", nullptr},
    {8, "greek", nullptr}, {9, "greek-academy", nullptr}, {10, "hebrew-no-geresh", nullptr})
    static constexpr int32_t kMenuOrder[] = {
        0, VXEnumMenuSeparator, 2, 1, VXEnumMenuSeparator, 5, 4, VXEnumMenuSeparator, 3, 10, VXEnumMenuSeparator,
        6, 7, VXEnumMenuSeparator, 8, 9};
    // The page number in the system of the type (a VXPageNumberType value);
    // "#" for a type outside the table.
    static QString pageNumberStringWithPageNumberType(int64_t pageNumber, int32_t type);
    QString stringDescription() const override;
VX_ENUM_CLASS_END

// Note numbering; the note model makes the symbols.
VX_ENUM_CLASS_BEGIN(VXNoteSymbolType, noteSymbolTypeWithValue, Localized,
    {0, "arabic", nullptr}, {1, "asterisk", nullptr}, {2, "roman-small", nullptr}, {3, "roman-caps", nullptr},
    {4, "latin-small", nullptr}, {5, "latin-caps", nullptr}, {6, "alternate", nullptr}, {7, "hebrew", nullptr},
    {8, "arabic-indic", nullptr}, {9, "persian", nullptr}, {10, "greek", nullptr}, {11, "greek-academy", nullptr},
    {12, "hebrew-no-geresh", nullptr})
    QString stringDescription() const override;
VX_ENUM_CLASS_END

VX_ENUM_CLASS_BEGIN(VXListSymbolFormatType, listSymbolFormatTypeWithValue, Verbatim,
    {0, "none", nullptr}, {1, "add-dot", "#."}, {2, "add-round-brace", "#)"}, {3, "add-angle-brace", "#>"},
    {4, "wrap-round-braces", "(#)"}, {5, "wrap-square-braces", "[#]"}, {6, "add-dash", "#\u2013"},
    {7, "add-space-and-dash", "# \u2013"})
    // The symbol of a list item decorated by the format (a
    // VXListSymbolFormatType value); unchanged for none and unknown formats.
    static QString applyFormatOfTypeSymbol(int32_t format, const QString& symbol);
    QString applyFormatOnSymbol(const QString& symbol) const { return applyFormatOfTypeSymbol(value(), symbol); }
    QString stringDescription() const override;
VX_ENUM_CLASS_END
