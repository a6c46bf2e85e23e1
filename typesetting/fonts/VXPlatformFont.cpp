/*
 * Answers font questions from the tables of a loaded face and turns to the face itself where the
 * tables give nothing. Instances come from the two init functions, which refuse a missing face or
 * one without glyphs, so the other methods use face_ without a check. Table reads go through
 * tableSpan, which fetches a table on first request and keeps it under a lock. The name index is
 * likewise built once, on the first glyphWithName call.
 */
#include "typesetting/fonts/VXPlatformFont.h"

#include "typesetting/fonts/VXFontTables.h"
#include "typesetting/fonts/VXSystemFontCatalog.h"
#include "typesetting/fonts/VXUnicodeTable.h"

#include <cstdlib>
#include <cstring>

pf::Ref<VXPlatformFont> VXPlatformFont::initWithPostscriptName(const QString& postscriptName)
{
    const VXSystemFontEntry* entry = VXSystemFontCatalog::shared().entryForPostscriptName(postscriptName);
    if (!entry)
        return nullptr;
    // A face that fails to open needs no test here, since initWithFace turns a null face into a
    // null font.
    return initWithFace(pf::FontFace::open(entry->file, entry->index), postscriptName);
}

pf::Ref<VXPlatformFont> VXPlatformFont::initWithFace(pf::Ref<pf::FontFace> face, const QString& postscriptName)
{
    if (!face || face->glyphCount() == 0)
        return nullptr;
    return pf::Ref<VXPlatformFont>(new VXPlatformFont(std::move(face), postscriptName));
}

// The count is read from face_ because the parameter has been moved from by then; this relies on
// face_ being declared before numberOfGlyphs_. A face with 70000 glyphs is capped at 65535, so the
// highest glyph number is 65534 and 0xFFFF stays free to mean no glyph.
VXPlatformFont::VXPlatformFont(pf::Ref<pf::FontFace> face, QString postscriptName)
    : face_(std::move(face)), postscriptName_(std::move(postscriptName)),
      numberOfGlyphs_(uint16_t(std::min<uint32_t>(face_->glyphCount(), 0xFFFF)))
{
}

VXFontTableSpan VXPlatformFont::tableSpan(uint32_t tag) const
{
    // The lock covers both lookup and insertion, since const methods on several threads may fill
    // the map.
    std::lock_guard<std::mutex> guard(tablesLock_);
    auto found = tables_.find(tag);
    if (found == tables_.end())
        found = tables_.emplace(tag, face_->copyTable(tag)).first;
    // The map never drops or changes an entry, so the bytes stay in place.
    const QByteArray& bytes = found->second;
    return VXFontTableSpan(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

QByteArray VXPlatformFont::getTableWithTag(uint32_t tag) const
{
    const VXFontTableSpan table = tableSpan(tag);
    // This constructor copies the bytes, so the result may outlive the font.
    return QByteArray(reinterpret_cast<const char*>(table.data()), qsizetype(table.size()));
}

uint8_t* VXPlatformFont::copyTableWithTagSize(uint32_t tag, uint64_t* size) const
{
    const VXFontTableSpan table = tableSpan(tag);
    // Set before the empty test so that an absent table reports 0; callers may pass null for size.
    if (size)
        *size = table.size();
    if (table.empty())
        return nullptr;
    auto* copy = static_cast<uint8_t*>(std::malloc(table.size()));
    if (copy)
        std::memcpy(copy, table.data(), table.size());
    return copy;
}

std::vector<double> VXPlatformFont::getWidthTable() const
{
    std::vector<double> widths = GetWidthsTable(this);
    if (!widths.empty())
        return widths;
    // Advances become em fractions: 1024 units at 2048 per em give 0.5.
    const double unitsPerEm = getUnitesPerEM();
    widths.resize(numberOfGlyphs_);
    for (uint32_t glyph = 0; glyph < numberOfGlyphs_; ++glyph)
        widths[glyph] = face_->unscaledAdvance(uint16_t(glyph)) / unitsPerEm;
    return widths;
}

bool VXPlatformFont::isOpenTypeFont() const
{
    return !tableSpan(VXFontTag("GSUB")).empty() || !tableSpan(VXFontTag("GPOS")).empty();
}

uint16_t VXPlatformFont::getUnitesPerEM() const
{
    return VXHeadUnitsPerEm(tableSpan(VXFontTag("head")));
}

VXFontMetrics VXPlatformFont::fontMetrics() const
{
    // The height of "x" stands in for the x-height of fonts whose OS/2
    // table does not give one.
    int32_t xHeightFallback = 0;
    const VXFontTableSpan os2 = tableSpan(VXFontTag("OS/2"));
    // The value at offset 86 takes two bytes, hence the 88. The length test comes first so that
    // the reads after it stay within the table. Only when this fails is a Unicode table built to
    // find "x".
    if (!(os2.contains(0, 88) && os2.u16(0) >= 2 && os2.s16(86) > 0)) {
        VXUnicodeTable* table = UnicodeTableCreate(this);
        const uint16_t glyph = UnicodeTableLookupGlyphID(table, 'x');
        UnicodeTableDispose(table);
        // A glyph number outside the font leaves the fallback at 0.
        if (glyph < numberOfGlyphs_)
            xHeightFallback = face_->outlineTop(glyph);
    }
    return VXReadFontMetrics(tableSpan(VXFontTag("hhea")), os2, tableSpan(VXFontTag("post")), getUnitesPerEM(),
                             xHeightFallback);
}

uint16_t VXPlatformFont::glyphWithName(const QString& name) const
{
    // Later calls read the index without a lock, as it no longer changes after this. A font
    // without a readable post table also counts as done and is not tried again.
    std::call_once(namesOnce_, [this] {
        const std::optional<VXPostTable> post = VXReadPostTable(tableSpan(VXFontTag("post")));
        if (!post)
            return;
        // Walking backwards makes the lowest glyph the last insert: if glyphs 9 and 5 share a
        // name, 5 replaces 9.
        for (size_t glyph = post->glyphNames.size(); glyph-- > 0;) {
            if (!post->glyphNames[glyph].isEmpty() && glyph < numberOfGlyphs_)
                glyphsByName_.insert(post->glyphNames[glyph], uint16_t(glyph));   // the first glyph of a name wins
        }
    });
    const QByteArray key = name.toUtf8();
    const auto found = glyphsByName_.constFind(key);
    if (found != glyphsByName_.constEnd())
        return found.value();
    const uint16_t glyph = face_->glyphForName(key.constData());
    // Glyph 0 from the face counts as not found, whereas the index above can return 0 for a name
    // that post gives to glyph 0.
    return glyph ? glyph : 0xFFFF;
}
