/*
 * Loads and saves the user's colour palette as an archived array of colours in the library folder,
 * and takes part in cloud syncing as the client for colour lists. Files and pasteboard bytes go
 * through the same reader, colorPaletteFromData, which accepts an array only if its entries are
 * all colours. Folder access goes through one accessor, made on first use and shared by loading,
 * saving, summaries and copy operations. Loading and saving use the accessor's current repository,
 * while the sync methods name the local or the cloud one.
 */
#include "libraries/colors/VXColorListManager.h"

#include "libraries/colors/VXLibraryColorBuilder.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"

#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "pf/UserDefaults.h"

VXColorListManager* VXColorListManager::sharedManager()
{
    // Never destroyed: its library watch belongs to a run loop that may be
    // gone at exit.
    static auto* shared = new pf::Ref<VXColorListManager>(pf::make<VXColorListManager>());
    return shared->get();
}

// The sync manager is given a bare pointer, which the destructor takes back. Under sharedManager
// this runs while the static is still being initialised, so nothing called from here may call
// sharedManager again.
VXColorListManager::VXColorListManager()
{
    VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::ColorLists, this);
}

VXColorListManager::~VXColorListManager()
{
    VXCloudSyncManager::sharedManager()->unregisterClient(this);
}

pf::Ref<pf::Array> VXColorListManager::factoryPalette()
{
    static const char* const hex[] = {
        "4cb9ff", "68fce6", "7df945", "ffee4c", "ff8b82", "ff8ac3", "0097ff", "16e3c9", "56d32f", "ffd42c",
        "ff5945", "ff3a97", "006bb1", "00a183", "1ba801", "fea400", "eb1f0f", "cd186b", "004474", "00615b",
        "00615b", "026601", "f06600", "ac1700", "8c1049",
    };
    auto colors = pf::MutableArray::create();
    for (const char* h : hex)
        colors->addObject(VXColor::colorWithHexColorString(QString::fromLatin1(h)));
    // Greys follow the hues, from white down to black; 207 of 255, for example, is a white level
    // of about 0.81.
    for (double white : {1.0, 207.0 / 255.0, 135.0 / 255.0, 84.0 / 255.0, 0.0})
        colors->addObject(VXColor::colorWithWhite(white));
    return colors;
}

// Made on first use and again after setAssetAccessor(nullptr). The change block is empty, so a
// change in the folder is not passed on; a user of the palette sees it on the next load.
VXAssetAccessor* VXColorListManager::assetAccessor()
{
    if (!accessor_)
        accessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(colorFolderName(), {colorsFileExtension()},
                                                                                       [](VXAssetAccessor*) {});
    return accessor_.get();
}

pf::Ref<pf::Array> VXColorListManager::loadDefaultColorPalette()
{
    // Looked up afresh on each call, so a switch of the current repository takes effect at once.
    // There is no fallback to the factory palette here; the caller has to cope with none.
    auto item = assetAccessor()->currentAssetRepo()->rootFolder()->itemNamed(defaultPaletteItemName());
    return item ? loadColorPaletteFromItem(item.get()) : nullptr;
}

pf::Ref<pf::Array> VXColorListManager::loadColorPaletteFromItem(const VXAssetItem* item)
{
    QByteArray contents;
    // A file that cannot be read answers none without a log entry; only contents that fail to
    // parse are logged below.
    if (!item->readData(&contents, nullptr))
        return nullptr;
    pf::Ref<pf::Error> error;
    auto colors = colorPaletteFromData(contents, &error);
    if (!colors)
        VXLog_imp(1, "%s unable to read colors from item: %@ (%@)", __PRETTY_FUNCTION__, item, error.get());
    return colors;
}

// Either a list made up wholly of colours is answered, or none; a partly valid list is never cut
// down to its good entries. An empty array passes the check and is a valid palette of no colours,
// so callers must test the count before taking an entry.
pf::Ref<pf::Array> VXColorListManager::colorPaletteFromData(const QByteArray& contents, pf::Ref<pf::Error>* outError)
{
    pf::setError(outError, nullptr);
    auto builder = VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXLibraryColorBuilder::builder(), VXGenericArrayAlementTag);
    int64_t delta = 0;
    auto wrapper = pf::FileWrapper::regularFileWithContents(contents);
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Object> root = VXDocumentFormat::shared().unarchivedRootObject(wrapper.get(), builder, nullptr, &delta, false, &error);
    auto colors = pf::dynamicCast<pf::Array>(root);
    // Setting colors to null also ends the loop, since the condition tests it first. With five
    // entries and a bad third one, the last two are not looked at.
    for (size_t i = 0; colors && i < colors->count(); ++i) {
        if (!pf::as<VXColor>(colors->objectAtIndex(i)))
            colors = nullptr;
    }
    // The reader's own error is kept when there is one; this one covers an archive that was read
    // but holds something else than a list of colours.
    if (!colors && !error)
        error = pf::Error::make(QStringLiteral("VXColorListManager"), 0, QStringLiteral("The file holds no list of colours."));
    pf::setError(outError, colors ? nullptr : error);
    return colors;
}

QByteArray VXColorListManager::pasteboardDataForColor(const VXColor* color)
{
    auto colors = pf::MutableArray::create();
    // The array takes only non-const objects, hence the cast; the colour is just archived, not
    // changed.
    colors->addObject(pf::Ref<pf::Object>(const_cast<VXColor*>(color)));
    auto archive = VXDocumentFormat::shared().archivedFileWrapperWithRootObject(colors.get(), true);
    return archive ? archive->regularFileContents() : QByteArray();
}

pf::Ref<VXColor> VXColorListManager::colorFromPasteboardData(const QByteArray& data)
{
    pf::Ref<pf::Array> colors = colorPaletteFromData(data, nullptr);
    // An empty palette has to be caught before index 0 is used. Of a palette with several colours
    // only the first is taken.
    if (!colors || colors->count() == 0)
        return nullptr;
    return pf::Ref<VXColor>(pf::as<VXColor>(colors->objectAtIndex(0)));
}

bool VXColorListManager::saveDefaultColorPalette(const pf::Array* colors)
{
    auto folder = assetAccessor()->currentAssetRepo()->rootFolder();
    // An existing item is written over, and a new one is made only when there is none, so saving
    // repeatedly keeps a single default palette.
    auto item = folder->itemNamed(defaultPaletteItemName());
    if (!item)
        item = folder->makeItemNamed(defaultPaletteItemName());
    if (!item) {
        VXLog_imp(1, "%s unable to create item for default palette in folder: %@", __PRETTY_FUNCTION__, folder.get());
        return false;
    }
    auto archive = VXDocumentFormat::shared().archivedFileWrapperWithRootObject(colors, true);
    pf::Ref<pf::Error> error;
    // When archiving itself fails nothing is written, and the error in the log entry is null.
    if (!archive || !item->writeFileWrapper(*archive, &error)) {
        VXLog_imp(1, "%s Failed to write colors to url: %s (%@)", __PRETTY_FUNCTION__, item->rawURL().toUtf8().constData(), error.get());
        return false;
    }
    return true;
}

QString VXColorListManager::summaryForAssetRepo(const VXAssetRepo* repo)
{
    size_t colors = 0;
    size_t palettes = 0;
    for (const auto& item : repo->rootFolder()->items()) {
        // Counted before reading, so an unreadable file is still a palette but adds no colours:
        // one file of 30 colours and one broken file give "30 colors in 2 palette(s)".
        ++palettes;
        if (auto palette = loadColorPaletteFromItem(item.get()))
            colors += palette->count();
    }
    if (colors == 0 && palettes == 0)
        return QStringLiteral("");
    return QStringLiteral("%1 colors in %2 palette(s)").arg(colors).arg(palettes);
}

void VXColorListManager::installFactoryAssetsIfNeeded()
{
    auto* defaults = pf::UserDefaults::standard();
    if (defaults->boolForKey(installedFactoryColorsKey()))
        return;
    if (!hasLocalColorsFolder() && !VXCloudManager::sharedManager()->cloudSyncOn())
        installFactoryColors();
    // Set also when nothing was installed, so the question is settled once: a user who already had
    // a folder or had syncing on does not get the factory palette later, even after removing the
    // folder or turning syncing off.
    defaults->setBoolForKey(true, installedFactoryColorsKey());
}

pf::Ref<VXAssetRepoCopyOperation> VXColorListManager::localToCloudCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->localAssetRepo(),
                                                                                assetAccessor()->cloudAssetRepo());
}

pf::Ref<VXAssetRepoCopyOperation> VXColorListManager::cloudToLocalCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->cloudAssetRepo(),
                                                                                assetAccessor()->localAssetRepo());
}

QString VXColorListManager::cloudSyncClientLocalSummary() { return summaryForAssetRepo(assetAccessor()->localAssetRepo().get()); }

QString VXColorListManager::cloudSyncClientCloudSummary()
{
    // The cloud repository is asked for only when the cloud is available; otherwise the answer is
    // a null string.
    if (VXCloudManager::sharedManager()->availabilityStatus() != VXCloudAvailable)
        return QString();
    return summaryForAssetRepo(assetAccessor()->cloudAssetRepo().get());
}
