/*
 * Builds the GDEF, GSUB and GPOS handles over a font's own table bytes and caches them per font in
 * a map guarded by one mutex. GDEF is made first because the other two handles store its pointer.
 * A GSUB table whose version string matches a known pattern has its backtracks reversed before its
 * handle is returned.
 */
#include "typesetting/opentype/VXFontOpenTypeTables.h"

#include "typesetting/fonts/VXFont.h"
#include "typesetting/fonts/VXFontTables.h"
#include "typesetting/fonts/VXPlatformFont.h"

#include <memory>
#include <mutex>
#include <unordered_map>

VXGDEF* VXGDEF_AllocWithFontRef(const VXPlatformFont* font)
{
    return font ? VXGDEF_AllocWithSpan(font->tableSpan(VXFontTag("GDEF"))) : nullptr;
}

bool VXGSUB_FontHasBuggyType6Table(const VXPlatformFont* font)
{
    const QString version = GetNameTableString(font, 1, 0, 0, 5);
    return matchesInDesign2Pattern1(version) || matchesInDesign2Pattern2(version);
}

namespace {

// A GSUB or GPOS handle over the font's table; none when the font lacks it.
template <class Handle> Handle* layoutHandle(const VXPlatformFont* font, const char (&tag)[5], VXGDEF* gdef)
{
    const VXFontTableSpan table = font ? font->tableSpan(VXFontTag(tag)) : VXFontTableSpan();
    if (table.empty())
        return nullptr;
    auto* handle = new Handle{{}, gdef};
    VXOTLayoutTableInitWithSpan(&handle->table, table);
    return handle;
}

}   // namespace

VXGSUB* VXGSUB_AllocWithFontRef(const VXPlatformFont* font, VXGDEF* gdef)
{
    VXGSUB* gsub = layoutHandle<VXGSUB>(font, "GSUB", gdef);
    if (gsub && VXGSUB_FontHasBuggyType6Table(font))
        VXGSUB_FixAdobeProChainingContextualBug(gsub);
    return gsub;
}

VXGPOS* VXGPOS_AllocWithFontRef(const VXPlatformFont* font, VXGDEF* gdef)
{
    return layoutHandle<VXGPOS>(font, "GPOS", gdef);
}

namespace {

struct Entry {
    pf::Ref<VXFont> font;
    VXFontOpenTypeTables tables;
};

std::mutex gMutex;
std::unordered_map<const VXFont*, std::unique_ptr<Entry>>& entries()
{
    // The map is never deleted, so references handed out earlier stay valid while static objects
    // are destroyed at exit.
    static auto* map = new std::unordered_map<const VXFont*, std::unique_ptr<Entry>>;
    return *map;
}

}   // namespace

const VXFontOpenTypeTables& VXFontGetOpenTypeTables(VXFont* font)
{
    static const VXFontOpenTypeTables none;
    if (!font)
        return none;
    // Held through the build as well, so two threads asking for the same new font cannot both make
    // its handles.
    std::lock_guard<std::mutex> lock(gMutex);
    // A font seen for the first time gets a null pointer here, which marks its tables as not yet
    // built.
    std::unique_ptr<Entry>& entry = entries()[font];
    if (!entry) {
        entry = std::make_unique<Entry>();
        // The reference also keeps the map key sound: the font's address cannot be reused by
        // another font.
        entry->font = font;
        if (font->isOpenType()) {
            const VXPlatformFont* platform = font->platformFont();
            entry->tables.gdef = VXGDEF_AllocWithFontRef(platform);
            entry->tables.gsub = VXGSUB_AllocWithFontRef(platform, entry->tables.gdef);
            entry->tables.gpos = VXGPOS_AllocWithFontRef(platform, entry->tables.gdef);
        }
    }
    return entry->tables;
}
