#pragma once
// Enumerated values of character attributes.

#include "attributes/enums/VXEnum.h"

namespace pf {
class Array;
}

class VXColor;
struct VXFColor;

VX_ENUM_CLASS_BEGIN(VXBool, boolWithValue, Localized,
    {0, "no", "Off"},
    {1, "yes", "On"})
    static VXBool* yes() { return boolWithValue(1); }
    static VXBool* no() { return boolWithValue(0); }
    bool boolValue() const { return this == yes(); }
    // True only for the yes value; anything else, or none, is false.
    static bool isYes(const pf::Object* value)
    {
        auto* b = dynamic_cast<const VXBool*>(value);
        return b && b->boolValue();
    }
    QString description() const override { return vxxmlValue(); }
VX_ENUM_CLASS_END

// The names of the eight variations are the user's: they are defined with
// the markers' names (VXMarkerNames.cpp).
VX_ENUM_CLASS_BEGIN(VXCharacterStyleVariation, characterStyleVariationWithValue, None,
    {0, "base", nullptr}, {1, "b", nullptr}, {2, "c", nullptr}, {3, "d", nullptr},
    {4, "e", nullptr}, {5, "f", nullptr}, {6, "g", nullptr}, {7, "h", nullptr})
    // The variation's current name (the user default, else the built-in name).
    QString variationName() const;
    // Renames the variation for the whole application, stores all eight
    // names and announces the change with the variation as object.
    void setVariationName(const QString& name);
    QString stringDescription() const override { return variationName(); }
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXCharacterDirection, characterDirectionWithValue, Localized,
    {0, "default", "Default"},
    {1, "ltr", "Left to Right"},
    {2, "rtl", "Right to Left"})

VX_ENUM_CLASS_BEGIN(VXLineType, lineTypeWithValue, Localized,
    {0, "none", "None"},
    {1, "under", "Underline"},
    {2, "across", "Strikethrough"},
    {4, "above", "Above"},
    {17, "under double", "Double Underline"},
    {18, "across double", "Double Strikethrough"},
    {5, "above below", "Underline and Overline"})
    static constexpr int32_t kMenuOrder[] = {0, VXEnumMenuSeparator, 1, 2, 4, VXEnumMenuSeparator, 17, 18, 5};
VX_ENUM_CLASS_END

VX_ENUM_CLASS_BEGIN(VXScript, scriptWithValue, Localized,
    {0, "none", "None"},
    {1, "hebrew", "Hebrew"},
    {2, "roman", "Roman"},
    {3, "greek", "Greek"},
    {4, "cyrillic", "Cyrillic"},
    {5, "arabic", "Arabic"},
    {6, "cjk", "CJK"},
    {7, "syriac", "Syriac"},
    {8, "thaana", "Thaana"},
    {9, "ethiopic", "Ethiopic"},
    {10, "georgian", "Georgian"},
    {11, "thai", "Thai"},
    {12, "lao", "Lao"},
    {13, "coptic", "Coptic"},
    {14, "mandaic", "Mandaic"})
    // The script's name; "Unknown" for a value outside the table.
    QString caption() const;
    QString stringDescription() const override { return caption(); }
VX_ENUM_CLASS_END

VX_ENUM_CLASS_BEGIN(VXSupersubType, supersubWithValue, Localized,
    {0, "none", "Normal"},
    {1, "superscript", "Superscript"},
    {2, "subscript", "Subscript"})
    static VXSupersubType* none() { return supersubWithValue(0); }
    static VXSupersubType* superscript() { return supersubWithValue(1); }
    static VXSupersubType* subscript() { return supersubWithValue(2); }
VX_ENUM_CLASS_END

// The language attribute of older character attribute sets; current texts
// carry a VXTextLanguage.
VX_ENUM_CLASS_BEGIN(VXLanguage, languageWithValue, None,
    {0, "None", nullptr}, {1, "Afrikaans", nullptr}, {2, "Amharic", nullptr}, {3, "Arabic", nullptr},
    {4, "Belarussian", nullptr}, {5, "Bulgarian", nullptr}, {6, "Breton", nullptr}, {7, "Catalan", nullptr},
    {8, "Czech", nullptr}, {9, "Danish", nullptr}, {10, "German-Standard", nullptr}, {11, "Greek", nullptr},
    {12, "English", nullptr}, {13, "Spanish", nullptr}, {14, "Estonian", nullptr}, {15, "Basque", nullptr},
    {16, "Farsi", nullptr}, {17, "Finnish", nullptr}, {18, "Flemish", nullptr}, {19, "French-Standard", nullptr},
    {20, "Galician", nullptr}, {21, "Croatian", nullptr}, {22, "Hungarian", nullptr}, {23, "Armenian", nullptr},
    {24, "Icelandic", nullptr}, {25, "Italian", nullptr}, {26, "Hebrew", nullptr}, {27, "Yiddish", nullptr},
    {28, "Japanese", nullptr}, {29, "Georgian", nullptr}, {30, "Kazakh", nullptr}, {31, "Korean", nullptr},
    {32, "Kurdish", nullptr}, {33, "Latin", nullptr}, {34, "Lithuanian", nullptr}, {35, "Latvian", nullptr},
    {36, "Macedonian", nullptr}, {37, "Moldavian", nullptr}, {38, "Dutch", nullptr}, {39, "Norwegian", nullptr},
    {40, "Esperanto", nullptr}, {41, "Nynorsk", nullptr}, {42, "Polytonic-Greek", nullptr}, {43, "Polish", nullptr},
    {44, "Portuguese", nullptr}, {45, "Romanian", nullptr}, {46, "Russian", nullptr}, {47, "Slovak", nullptr},
    {48, "Slovenian", nullptr}, {49, "Somali", nullptr}, {50, "Albanian", nullptr}, {51, "Serbian", nullptr},
    {52, "Swedish", nullptr}, {53, "Turkish", nullptr}, {54, "Ukrainian", nullptr}, {55, "Welsh", nullptr},
    {56, "Chinese-Phonetic", nullptr}, {57, "Chinese-Simplified", nullptr}, {58, "Chinese-Traditional", nullptr})
    // The OpenType language-system tag packed most significant character
    // first; "!!!!" for none and for values outside the table.
    uint32_t openTypeLanguage() const;
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXCaseType, caseTypeWithValue, Localized,
    {0, "none", "None"},
    {1, "all-caps", "All Caps"},
    {2, "small-caps", "Small Caps"})

// The names, colours and wildcard comparison of markers are the user's and
// come with the markers' own code (VXMarkerNames.cpp).
VX_ENUM_CLASS_BEGIN(VXMarkerType, markerTypeWithValue, None,
    {65535, "any", nullptr}, {0, "none", nullptr},
    {1, "1", nullptr}, {2, "2", nullptr}, {3, "3", nullptr}, {4, "4", nullptr},
    {5, "5", nullptr}, {6, "6", nullptr}, {7, "7", nullptr}, {8, "8", nullptr})
    static VXMarkerType* anyMarkerType() { return markerTypeWithValue(65535); }
    // The current names of markers 1 to 8, in order. The names and colours
    // are the user's, set at launch by whoever keeps the user's markers
    // (until then marker k is named "k" and drawn in grey).
    static pf::Ref<pf::Array> defaultMarkerNames();
    // Markers 1 to 8 only; other values are logged and change nothing. No
    // name is the empty name.
    static void setMarkerNameForMarkerType(const QString* name, int32_t markerValue);
    static void setMarkerColorForMarkerType(const VXColor* color, int32_t markerValue);
    // The stored colour of markers 1 to 8; white for any other value.
    static VXFColor fColorWithMarkerTypeValue(int32_t markerValue);
    pf::Ref<VXColor> vxColor() const;
    // "Any Marker", "no marker", or the marker's current name.
    QString defaultMarkerName() const;
    // "any" equals every marker but "none", in both directions; "none"
    // equals only itself. Hashes agree with that.
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    QString stringDescription() const override { return defaultMarkerName(); }
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXFillType, fillTypeWithValue, Localized,
    {0, "none", "None"},
    {1, "solid", "Solid"})

VX_ENUM_CLASS(VXStrokeType, strokeTypeWithValue, Verbatim,
    {0, "none", "None"},
    {1, "solid", "Solid"},
    {2, "dash-1", "Dash 1 (0.5, 0.5)"},
    {3, "dash-2", "Dash 2 (1, 1)"},
    {4, "dash-3", "Dash 3 (2, 1)"},
    {5, "dash-4", "Dash 4 (1, 2)"},
    {6, "dash-5", "Dash 5 (4, 1)"},
    {7, "dash-6", "Dash 6 (4, 1, 1, 1)"},
    {8, "dash-7", "Dash 7 (4, 1, 1, 1, 1, 1)"},
    {9, "dash-8", "Dash 8 (8, 1)"})
