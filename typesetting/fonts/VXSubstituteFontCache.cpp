/*
 * Keeps substitute fonts on two levels: a hash from PostScript name to a record, and in that
 * record one font list per script number, 0 to 14. Adding creates the record on first use and
 * appends to the list. Looking up creates nothing and returns the first listed font with a glyph
 * for the character, or null.
 */
#include "typesetting/fonts/VXSubstituteFontCache.h"

VXFont* VXSubstituteFontRecord::lookupFontForCharacterScript(uint32_t character, int32_t script) const
{
    if (script < 0 || script >= kScriptCount)
        return nullptr;
    for (const auto& font : scriptArray_[size_t(script)]) {
        if (font->getGlyphID(character) != VXNoGlyph)
            return font.get();
    }
    return nullptr;
}

void VXSubstituteFontRecord::addFontForScript(pf::Ref<VXFont> font, int32_t script)
{
    // Scripts outside 0 to 14 and null fonts are dropped silently; the cache has already created
    // the record by then.
    if (script >= 0 && script < kScriptCount && font)
        scriptArray_[size_t(script)].push_back(std::move(font));
}

VXFont* VXSubstituteFontCache::lookupSubstituteForCharacterScriptForFontWithPostscriptName(
    uint32_t character, int32_t script, const QString& postscriptName) const
{
    const auto record = substituteFontRecords_.constFind(postscriptName);
    if (record == substituteFontRecords_.constEnd())
        return nullptr;
    return record.value()->lookupFontForCharacterScript(character, script);
}

void VXSubstituteFontCache::addSubstituteFontForFontWithPostscriptNameAndScript(pf::Ref<VXFont> font,
                                                                              const QString& postscriptName,
                                                                              int32_t script)
{
    pf::Ref<VXSubstituteFontRecord>& record = substituteFontRecords_[postscriptName];
    if (!record)
        record = pf::make<VXSubstituteFontRecord>();
    record->addFontForScript(std::move(font), script);
}
