/*
 * Gives each entry of an RTF font table a font to draw with: the one the user's mapping file
 * names, else the match VXFontManager finds, else the default family. Entries are first stored by
 * number through buildFont, then the resolving call fills in their fonts, and only after that can
 * a lookup by number return one. The mapping list is shared by the whole manager and lives from a
 * load to the next save, which also empties it. Changes to mappings therefore belong between those
 * two calls.
 */
#include "rtf/rtfimport/VXRTFFontManager.h"

#include "foundation/logging/VXLog.h"
#include "typesetting/fonts/VXFontManager.h"

#include "pf/Array.h"
#include "pf/BinaryPropertyList.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/KeyedArchiveWriter.h"
#include "pf/Number.h"
#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace {

// The resource's key joined with its version; versions 1 and 0 were of an
// older archive form that is not read.
const QString kMappingResourceKey = QStringLiteral("RTFFontMappingTable:2");
// These names are stored in the user's file, so renaming one makes saved mappings unreadable.
const QString kRTFFontKey = QStringLiteral("rtfFont");
const QString kFamilyKey = QStringLiteral("family");
const QString kFaceKey = QStringLiteral("face");
// The file is the user's and small; one far larger is not read.
constexpr qint64 kLargestMappingFile = 16 << 20;

// The lock is made on first use, which the language guards when several threads arrive at once.
std::mutex& resolutionLock()
{
    static std::mutex lock;
    return lock;
}

void registerHandlingDefault()
{
    pf::UserDefaults::standard()->registerDefaults(
        pf::Dictionary::withStringKeys({{VXImportRTFFontHandlingKey, pf::Number::withInteger(2)}}).get());
}

// The file has two layers: a property list of resources, and under our key an archive holding an
// array of dictionaries. Whatever goes wrong, the result is an empty list, so an import can go on
// without mappings.
std::vector<VXRTFFontMapping> readMappingFile(const QString& path)
{
    QFile file(path);
    // Having no file is the ordinary case for a user without mappings, so it is not logged.
    if (!file.exists())
        return {};
    // The size is checked before anything is read into memory. A file of exactly 16777216 bytes is
    // still read.
    if (file.size() > kLargestMappingFile || !file.open(QIODevice::ReadOnly)) {
        VXLog_imp(1, "RTF font mappings not read: %s", qPrintable(path));
        return {};
    }
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Object> root = pf::readBinaryPropertyList(file.readAll(), &error);
    auto* resources = pf::as<pf::Dictionary>(root.get());
    auto* archive = resources ? pf::as<pf::Data>(resources->objectForKey(kMappingResourceKey)) : nullptr;
    if (!archive)
        return {};
    pf::Ref<pf::Object> table = pf::unarchiveKeyedArchive(archive->bytes(), pf::ArchiveClassList::values(), &error);
    auto* entries = pf::as<pf::Array>(table.get());
    if (!entries) {
        VXLog_imp(1, "RTF font mappings not read: %s", qPrintable(path));
        return {};
    }
    std::vector<VXRTFFontMapping> mappings;
    for (uint64_t i = 0; i < entries->count(); ++i) {
        auto* entry = pf::as<pf::Dictionary>(entries->objectAtIndex(i));
        // A bad entry is passed over and the others are kept.
        if (!entry)
            continue;
        VXRTFFontMapping mapping{pf::stringValue(entry->objectForKey(kRTFFontKey)), pf::stringValue(entry->objectForKey(kFamilyKey)),
                                 pf::stringValue(entry->objectForKey(kFaceKey))};
        // The face may be empty, and mapFontWithRTFName then takes Regular. A mapping without a
        // font name or a family could not be used.
        if (!mapping.rtfFont.isEmpty() && !mapping.family.isEmpty())
            mappings.push_back(mapping);
    }
    return mappings;
}

} // namespace

void VXRTIFFontTable::buildFont()
{
    // A full table refuses new numbers but still lets a number it already holds be redefined, so a
    // long font list in a document cannot grow it without end.
    if (fontTable_.size() >= VXRTFMaxFontTableEntries && !fontTable_.count(currFontNumber_))
        return;
    VXRTIFFontRecord record;
    record.name = currFontName_.trimmed();
    record.type = currFontType_;
    // The symbol font draws its own repertoire whatever the table says.
    record.encoding = currFontType_ == 6 && record.name == QStringLiteral("Symbol") ? 22 : currFontEncoding_;
    // The new record replaces any earlier one of the same number, including a font already
    // resolved for it.
    fontTable_[currFontNumber_] = record;
}

// An unknown number gives null and leaves the caller's encoding untouched. A known one sets the
// encoding even while its font is still null, before the table is resolved.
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

int64_t VXRTFFontManager::getImportHandling()
{
    // The default is registered ahead of the read, so callers need no setup of their own.
    registerHandlingDefault();
    return pf::UserDefaults::standard()->integerForKey(VXImportRTFFontHandlingKey);
}

void VXRTFFontManager::setImportHandling(int64_t handling)
{
    pf::UserDefaults::standard()->setIntegerForKey(handling, VXImportRTFFontHandlingKey);
}

QString VXRTFFontManager::fontMappingFilePath()
{
    return pf::applicationSupportDirectory() + QStringLiteral("/Font Mappings/RTF Font Mappings.plist");
}

// Replaces the list in memory, so changes not yet saved are dropped.
void VXRTFFontManager::loadFontMappingTable()
{
    fontMappingTable_ = readMappingFile(fontMappingFilePath());
    fontMappingTableMadeChanges_ = false;
}

// With no changes nothing is written and the result is true. The list is emptied in each case,
// even after a failed save, so the result is the only sign a caller gets of lost changes.
bool VXRTFFontManager::saveAndReleaseFontMappingTable()
{
    bool saved = true;
    if (fontMappingTableMadeChanges_) {
        auto entries = pf::MutableArray::create();
        for (const VXRTFFontMapping& mapping : fontMappingTable_)
            entries->addObject(pf::Dictionary::withStringKeys(
                {{kRTFFontKey, pf::str(mapping.rtfFont)}, {kFamilyKey, pf::str(mapping.family)}, {kFaceKey, pf::str(mapping.face)}}));
        const QString path = fontMappingFilePath();
        // Other resources of the file stay as they are.
        pf::Ref<pf::MutableDictionary> resources = pf::MutableDictionary::create();
        // A missing file has size 0 and fails to open, which leaves the resources empty for a
        // first save.
        QFile existing(path);
        if (existing.size() <= kLargestMappingFile && existing.open(QIODevice::ReadOnly)) {
            pf::Ref<pf::Error> ignored;
            const pf::Ref<pf::Object> old = pf::readBinaryPropertyList(existing.readAll(), &ignored);
            if (auto* oldResources = pf::as<pf::Dictionary>(old.get()))
                resources->addEntriesFromDictionary(oldResources);
        }
        pf::Ref<pf::Error> error;
        const QByteArray archive = pf::keyedArchiveWithRootObject(entries.get(), &error);
        resources->setObjectForKey(pf::Data::make(archive), kMappingResourceKey);
        // A failed archive leads to null bytes, and the steps below then stop before the file is
        // touched.
        const QByteArray bytes = archive.isNull() ? QByteArray() : pf::writeBinaryPropertyList(resources.get(), &error);
        pf::Ref<pf::Error> writing;
        // The folder has to exist before the file can be written, so the order of these tests
        // matters.
        saved = !bytes.isNull() && QDir().mkpath(QFileInfo(path).absolutePath())
                && pf::WholeFileWriter::writeWhole(path, bytes, &writing);
        // The writing error is set only if the last step was reached, so otherwise the path is
        // logged instead.
        if (!saved)
            VXLog_imp(1, "RTF font mappings not saved: %s", qPrintable(writing ? writing->localizedDescription() : path));
    }
    fontMappingTable_.clear();
    fontMappingTableMadeChanges_ = false;
    return saved;
}

// Names are compared exactly, capitals included, and the first match wins. Null means no mapping,
// which is also the answer for every name while the list is not loaded.
pf::Ref<VXCharacterFont> VXRTFFontManager::mapFontWithRTFName(const QString& name) const
{
    for (const VXRTFFontMapping& mapping : fontMappingTable_)
        if (mapping.rtfFont == name)
            return VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(
                pf::str(mapping.family), pf::str(mapping.face.isEmpty() ? QStringLiteral("Regular") : mapping.face), true);
    return nullptr;
}

// Changes the entry of that name or appends one, so calls here do not pile up entries for one
// name. An equal mapping leaves the changed mark alone and so causes no needless write.
void VXRTFFontManager::addDefaultFontCharacterFont(const QString& name, const VXCharacterFont* font)
{
    if (!font)
        return;
    const QString family = font->familyName();
    const QString face = font->faceName();
    for (VXRTFFontMapping& mapping : fontMappingTable_) {
        if (mapping.rtfFont != name)
            continue;
        if (mapping.family == family && mapping.face == face)
            return;
        mapping.family = family;
        mapping.face = face;
        fontMappingTableMadeChanges_ = true;
        return;
    }
    fontMappingTable_.push_back({name, family, face});
    fontMappingTableMadeChanges_ = true;
}

void VXRTFFontManager::removeDefaultFont(const QString& name)
{
    for (auto entry = fontMappingTable_.begin(); entry != fontMappingTable_.end(); ++entry) {
        if (entry->rtfFont == name) {
            // Erasing makes the loop's iterator invalid, so the method must leave at once.
            fontMappingTable_.erase(entry);
            fontMappingTableMadeChanges_ = true;
            return;
        }
    }
}

// On return every entry has been given a font choice, and nameMatched tells whether it came from a
// mapping or a name match rather than the default.
bool VXRTFFontManager::resolveFontTableCheckPostscriptNamesBlockPanel(VXRTIFFontTable* table, bool checkPostscriptNames,
                                                                     bool)
{
    // The registry's lists and the mapping table are shared: resolutions
    // on two threads take turns.
    std::lock_guard<std::mutex> guard(resolutionLock());
    loadFontMappingTable();
    VXFontManager* fonts = VXFontManager::fontManager();
    for (auto& [number, record] : table->fontTable()) {
        // The user's own mapping wins, and the font manager is not asked at all.
        if (pf::Ref<VXCharacterFont> mapped = mapFontWithRTFName(record.name)) {
            record.characterFont = mapped;
            record.nameMatched = true;
            continue;
        }
        QString family;
        QString face;
        bool matched = false;
        if (fonts)
            matched = fonts->getFontFamilyFaceWithRTFFontNameRtfFontTypeTryPostscriptName(&family, &face, record.name, record.type,
                                                                                      checkPostscriptNames);
        pf::Ref<VXCharacterFont> font;
        if (!family.isEmpty())
            font = VXCharacterFont::characterFontWithFamilyFace(family, face);
        // A match whose family yields no font is no match, so the flag is taken back before the
        // default steps in. This also covers having no font manager, as the family then stays
        // empty.
        if (!font) {
            matched = false;
            font = VXCharacterFont::characterFontWithFamilyFace(VXDefaultFontFamily, QStringLiteral("Regular"));
        }
        record.characterFont = font;
        record.nameMatched = matched;
    }
    // Resolving only reads the mappings, so as a rule this just empties the list and writes no
    // file.
    saveAndReleaseFontMappingTable();
    return true;
}
