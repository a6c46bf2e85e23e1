#pragma once
// The font table of an RTF file and its resolution: each entry names a font
// by number, family class and character set, and is matched to an installed
// family through the font registry (fontconfig's list of installed fonts),
// with a class substitute or Helvetica Neue Regular when the name is not
// found. Import never fails on fonts.

#include "model/attributes/fonts/VXCharacterFont.h"

#include <QString>

#include <cstdint>
#include <map>

struct VXRTIFFontRecord {
    QString name;
    int32_t type = 0;        // family class: 0 nil, 1 roman, 2 swiss, 3 modern, 4 script, 5 decor, 6 tech, 7 bidi
    uint32_t encoding = 3;
    pf::Ref<VXCharacterFont> characterFont;   // after resolution
    bool nameMatched = false;
};

class VXRTIFFontTable {
public:
    void setFontName(const QString& name) { currFontName_ = name; }
    void setFontNumber(int32_t number) { currFontNumber_ = number; }
    void setFontEncoding(uint32_t encoding) { currFontEncoding_ = encoding; }
    void setFontType(int32_t type) { currFontType_ = type; }
    // Stores a record of the current values under the current number.
    void buildFont();
    // The resolved font of a known number, with its encoding; none (and the
    // encoding unchanged) for an unknown one.
    pf::Ref<VXCharacterFont> getFontWithNumberEncoding(int32_t number, uint32_t* encoding) const;
    std::map<int32_t, VXRTIFFontRecord>& fontTable() { return fontTable_; }

private:
    QString currFontName_;
    int32_t currFontNumber_ = -1;
    int32_t currFontType_ = 0;
    uint32_t currFontEncoding_ = 3;
    std::map<int32_t, VXRTIFFontRecord> fontTable_;
};

// Font tables hold at most this many entries; the rest are read and dropped.
inline constexpr size_t VXRTFMaxFontTableEntries = 4096;

class VXRTFFontManager {
public:
    static VXRTFFontManager& sharedManager();
    // Gives every record its font. False only when the user cancelled the
    // matching panel; this build has no panel, so the matching is silent.
    bool resolveFontTableCheckPostscriptNamesBlockPanel(VXRTIFFontTable* table, bool checkPostscriptNames, bool blockPanel);
};
