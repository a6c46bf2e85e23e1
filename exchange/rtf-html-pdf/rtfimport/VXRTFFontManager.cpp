/*
 * Collects the font table of an RTF file and finds a usable font for each entry. buildFont stores
 * the entry just read under its number, the shared manager then resolves the whole table, and
 * getFontWithNumberEncoding looks fonts up; before resolution it finds the entry but no font.
 */
#include "exchange/rtf-html-pdf/rtfimport/VXRTFFontManager.h"

#include "typesetting/fonts/VXFontManager.h"

#include <mutex>

void VXRTIFFontTable::buildFont()
{
    // The limit holds back only new numbers: a full table still lets a known number be defined
    // again, replacing its record.
    if (fontTable_.size() >= VXRTFMaxFontTableEntries && !fontTable_.count(currFontNumber_))
        return;
    VXRTIFFontRecord record;
    record.name = currFontName_.trimmed();
    record.type = currFontType_;
    // The symbol font draws its own repertoire whatever the table says.
    record.encoding = currFontType_ == 6 && record.name == QStringLiteral("Symbol") ? 22 : currFontEncoding_;
    fontTable_[currFontNumber_] = record;
}

// For an unknown number the result is null and encoding is left untouched.
pf::Ref<VXCharacterFont> VXRTIFFontTable::getFontWithNumberEncoding(int32_t number, uint32_t* encoding) const
{
    const auto found = fontTable_.find(number);
    if (found == fontTable_.end())
        return nullptr;
    if (encoding)
        *encoding = found->second.encoding;
    return found->second.characterFont;
}

VXRTFFontManager& VXRTFFontManager::sharedManager()
{
    static VXRTFFontManager manager;
    return manager;
}

bool VXRTFFontManager::resolveFontTableCheckPostscriptNamesBlockPanel(VXRTIFFontTable* table, bool checkPostscriptNames,
                                                                     bool)
{
    // The registry's lists are shared: resolutions on two threads take turns.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    VXFontManager* fonts = VXFontManager::fontManager();
    // Records are taken by reference, so the fonts found are stored in the table itself.
    for (auto& [number, record] : table->fontTable()) {
        QString family;
        QString face;
        bool matched = false;
        if (fonts)
            matched = fonts->getFontFamilyFaceWithRTFFontNameRtfFontTypeTryPostscriptName(&family, &face, record.name, record.type,
                                                                                      checkPostscriptNames);
        pf::Ref<VXCharacterFont> font;
        if (!family.isEmpty())
            font = VXCharacterFont::characterFontWithFamilyFace(family, face);
        if (!font) {
            matched = false;
            font = VXCharacterFont::characterFontWithFamilyFace(QStringLiteral("Helvetica Neue"), QStringLiteral("Regular"));
        }
        record.characterFont = font;
        record.nameMatched = matched;
    }
    return true;
}
