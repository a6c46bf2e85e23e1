#pragma once
// The installed font behind a VXFont: a FreeType face found by PostScript
// name. It hands out table bytes (kept for its life, so the spans it gives
// stay valid as long as it does), the glyph count and the few answers that
// come from outside the tables (advances of fonts without hmtx, glyph names
// of CFF fonts, outline heights).

#include "typesetting/fonts/VXFontMetrics.h"
#include "typesetting/fonts/VXFontTableSpan.h"

#include "pf/FontFace.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class VXPlatformFont : public pf::Object {
public:
    // The installed font of that PostScript name; none when it is not
    // installed, cannot be loaded or has no glyphs.
    static pf::Ref<VXPlatformFont> initWithPostscriptName(const QString& postscriptName);
    // A font over a face already loaded; none for a face without glyphs.
    static pf::Ref<VXPlatformFont> initWithFace(pf::Ref<pf::FontFace> face, const QString& postscriptName);

    const QString& postscriptName() const { return postscriptName_; }
    uint16_t numberOfGlyphs() const { return numberOfGlyphs_; }

    // The table's bytes, valid while this font lives; empty when absent.
    VXFontTableSpan tableSpan(uint32_t tag) const;
    // A copy of the table's bytes; empty data when absent.
    QByteArray getTableWithTag(uint32_t tag) const;
    // A new copy the caller frees with std::free, and its size; null and 0
    // when the table is absent.
    uint8_t* copyTableWithTagSize(uint32_t tag, uint64_t* size) const;

    // Em advances per glyph: from hhea/hmtx/head, else from FreeType's
    // unhinted advances.
    std::vector<double> getWidthTable() const;
    // A font with a GSUB or GPOS table.
    bool isOpenTypeFont() const;
    // unitsPerEm of head; 2048 without a head table.
    uint16_t getUnitesPerEM() const;
    // The family resource of the older system's font files; fonts here
    // have none, which the cmap repairs read as 0.
    uint16_t getFontFamilyResourceID() const { return 0; }
    VXFontMetrics fontMetrics() const;
    // The glyph of a PostScript glyph name (post table, else the face's own
    // naming); 0xFFFF when there is none.
    uint16_t glyphWithName(const QString& name) const;
    // The face that draws the glyphs.
    pf::FontFace* copyCGFont() const { return face_.get(); }

    const char* className() const override { return "VXPlatformFont"; }

private:
    VXPlatformFont(pf::Ref<pf::FontFace> face, QString postscriptName);

    pf::Ref<pf::FontFace> face_;
    QString postscriptName_;
    uint16_t numberOfGlyphs_;
    mutable std::mutex tablesLock_;
    mutable std::map<uint32_t, QByteArray> tables_;   // absent tables are kept as empty data
    mutable std::once_flag namesOnce_;
    mutable QHash<QByteArray, uint16_t> glyphsByName_;
};
