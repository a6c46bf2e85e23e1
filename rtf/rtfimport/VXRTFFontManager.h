#pragma once
// The font table of an RTF file and its resolution: each entry names a font
// by number, family class and character set, and becomes the font the user
// chose for that name before (the saved mapping table), else is matched to
// an installed family through the font registry (fontconfig's list of
// installed fonts), with a class substitute or the default family Regular when
// the name is not found. Import never fails on fonts.

#include "attributes/fonts/VXCharacterFont.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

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

// The user default of when the matching panel shows: 0 never, 1 always, 2
// (the registered default) when some name was not matched.
inline const QString VXImportRTFFontHandlingKey = QStringLiteral("Import RTF Font Handling");

// One saved choice: the RTF font name and the family and face it becomes.
struct VXRTFFontMapping {
    QString rtfFont;
    QString family;
    QString face;
};

class VXRTFFontManager {
public:
    static VXRTFFontManager& sharedManager();
    // Gives every record its font: the user's saved mapping of its name,
    // else the registry's match. False only when the user cancelled the
    // matching panel; the panel comes with the window, so until then the
    // matching is silent whatever the handling setting says.
    bool resolveFontTableCheckPostscriptNamesBlockPanel(VXRTIFFontTable* table, bool checkPostscriptNames, bool blockPanel);

    static int64_t getImportHandling();
    static void setImportHandling(int64_t handling);

    // The user's mapping table, kept in the Application Support folder
    // ("Font Mappings/RTF Font Mappings.plist", a property list whose entry
    // "RTFFontMappingTable:2" holds the keyed archive of an array of
    // {"rtfFont", "family", "face"} dictionaries). Loaded for one resolution
    // (or one edit) and released after it; a missing or unreadable file
    // gives an empty table.
    void loadFontMappingTable();
    // Writes the table when it changed (the file is replaced whole), then
    // releases it. False when it could not be written.
    bool saveAndReleaseFontMappingTable();
    // The saved font of a name (a substitute when its family is missing), or none.
    pf::Ref<VXCharacterFont> mapFontWithRTFName(const QString& name) const;
    void addDefaultFontCharacterFont(const QString& name, const VXCharacterFont* font);
    void removeDefaultFont(const QString& name);
    const std::vector<VXRTFFontMapping>& fontMappingTable() const { return fontMappingTable_; }
    static QString fontMappingFilePath();

private:
    std::vector<VXRTFFontMapping> fontMappingTable_;
    bool fontMappingTableMadeChanges_ = false;
};
