/*
 * Merges icon files from the resources with tag packages read from an asset repository, and
 * answers a tag value with its icon from a mapping built at the first question. Work on one custom
 * tag starts in itemForTagIdentificationCreate, which turns an identification into a package; the
 * setters then replace a single file of it through writeFileOfItem. A change reported by the
 * default asset accessor empties the mapping and posts the tag-list notification, so the next
 * lookup reads everything again. As a client of the cloud sync manager, the same object supplies
 * summaries and copy operations between the local and the cloud repository.
 */
#include "libraries/tags/VXTagManager.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"

#include "foundation/logging/VXLog.h"

#include "pf/Error.h"
#include "pf/FileWrapper.h"
#include "pf/NotificationCenter.h"
#include "pf/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kTagValueFile = QStringLiteral("tag.txt");
const QString kTagImageFile = QStringLiteral("image.png");

QString tagIconsFolder() { return pf::resourceDirectory() + QStringLiteral("/TagIcons"); }

// Without data or without a codec there is no image. The decoder's error text is dropped, so
// callers learn only whether an image came out.
pf::Ref<VXImage> tagImageWithPNGData(const QByteArray& data)
{
    const VXImageCodec* codec = VXImageCodec::shared();
    if (data.isEmpty() || !codec)
        return nullptr;
    QString error;
    return codec->imageWithDataExtension(data, QStringLiteral("png"), &error);
}

// The bytes of one file inside a package item; false when it is missing.
bool readFileOfTagItem(const VXAssetItem* item, const QString& fileName, QByteArray* contents)
{
    // Stays false when the file is missing and also when read does not run the block, so callers
    // have one failure to test.
    bool found = false;
    item->read([&](const QString& path) {
        const QString file = path + QLatin1Char('/') + fileName;
        if (QFileInfo(file).isFile())
            found = VXAssetReadBoundedFile(file, contents, nullptr);
    });
    return found;
}

} // namespace

VXTagManager* VXTagManager::sharedManager()
{
    static VXTagManager* shared = new VXTagManager();
    return shared;
}

pf::Ref<VXImage> VXTagManager::builtInTagImageForTagValue(const QString& value)
{
    QFile file(tagIconsFolder() + QLatin1Char('/') + QStringLiteral("%1.png").arg(value));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return nullptr;
    // At most VXAssetItemSizeLimit bytes are read, which bounds the memory used; a longer file
    // reaches the decoder cut short.
    return tagImageWithPNGData(file.read(VXAssetItemSizeLimit));
}

// The sync manager receives a plain pointer to this object, so the destructor has to withdraw it
// before the object goes.
VXTagManager::VXTagManager() { VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::Tags, this); }

VXTagManager::~VXTagManager() { VXCloudSyncManager::sharedManager()->unregisterClient(this); }

VXAssetAccessor* VXTagManager::assetAccessor()
{
    if (!assetAccessor_)
        assetAccessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            tagsFolderName(), {tagFileExtension()}, [this](VXAssetAccessor*) { customTagsChanged(); });
    return assetAccessor_.get();
}

// An accessor set before the first use takes the place of the default one, and a null one makes
// assetAccessor() build the default again. The mapping already built stays until clearCache runs.
void VXTagManager::setAssetAccessor(pf::Ref<VXAssetAccessor> accessor) { assetAccessor_ = std::move(accessor); }

QStringList VXTagManager::builtInTags() const
{
    QStringList values;
    const QFileInfoList files = QDir(tagIconsFolder()).entryInfoList({QStringLiteral("*.png")}, QDir::Files);
    // Only the last extension is removed: "a.b.png" gives "a.b", to which
    // builtInTagImageForTagValue adds ".png" again to find the file.
    for (const QFileInfo& file : files)
        values << file.completeBaseName();
    return values;
}

std::vector<pf::Ref<VXTagInfo>> VXTagManager::allTagInfos()
{
    std::vector<pf::Ref<VXTagInfo>> infos;
    for (const QString& value : builtInTags())
        infos.push_back(VXTagInfo::initWithIdentificationTagValueBuiltIn(value, value, true));
    auto repo = assetAccessor()->currentAssetRepo();
    // The built-in tags are already in the list, so a missing repository costs only the custom
    // ones.
    if (!repo)
        return infos;
    for (const auto& item : repo->rootFolder()->items()) {
        QByteArray value;
        if (!readFileOfTagItem(item.get(), kTagValueFile, &value)) {
            VXLog_imp(1, "%s failed to load tag value from item %s", __PRETTY_FUNCTION__, qPrintable(item->description()));
            continue;
        }
        // The package name less its extension is the identification: "TI-1.tag" gives "TI-1",
        // which itemForTagIdentificationCreate turns back into "TI-1.tag".
        const QString identification = QFileInfo(item->name()).completeBaseName();
        infos.push_back(VXTagInfo::initWithIdentificationTagValueBuiltIn(identification, QString::fromUtf8(value), false));
    }
    return infos;
}

void VXTagManager::buildTagInfoMappings()
{
    cacheTagInfoMapping_.clear();
    // Later infos win: a custom tag over a built-in one of the same value.
    for (auto& info : allTagInfos()) {
        // Tags without an image stay out, so a custom tag that has only a value does not hide the
        // built-in icon of the same value.
        if (info->hasValidImage())
            cacheTagInfoMapping_.insert(info->tagValue(), info);
    }
    // A flag of its own is needed because an empty mapping is a valid result; testing the mapping
    // for entries would rebuild it at every lookup.
    cacheBuilt_ = true;
}

// The returned pointer is borrowed through the cached info. clearCache drops the cache's reference
// to that info, so a caller that keeps the image past a library change needs its own reference.
VXImage* VXTagManager::tagImageForTagValue(const QString& value)
{
    if (!cacheBuilt_)
        buildTagInfoMappings();
    auto found = cacheTagInfoMapping_.find(value);
    return found == cacheTagInfoMapping_.end() ? nullptr : found.value()->tagImage();
}

void VXTagManager::clearCache()
{
    cacheTagInfoMapping_.clear();
    cacheBuilt_ = false;
}

pf::Ref<VXAssetItem> VXTagManager::itemForTagIdentificationCreate(const QString& identification, bool create)
{
    auto repo = assetAccessor()->currentAssetRepo();
    if (!repo)
        return nullptr;
    // Both values go into one arg call, so a "%2" inside the identification is left as text and
    // not replaced.
    const QString name = QStringLiteral("%1.%2").arg(identification, tagFileExtension());
    auto folder = repo->rootFolder();
    if (auto item = folder->itemNamed(name))
        return item;
    if (!create)
        return nullptr;
    auto item = folder->makeItemNamed(name);
    pf::Ref<pf::Error> error;
    // An empty directory is written at once, so that the package exists in storage before
    // writeFileOfItem reads it and adds the first file. If that fails, the caller gets null and no
    // half-made item.
    if (!item || !item->writeFileWrapper(*pf::FileWrapper::directoryWithFileWrappers({}), &error)) {
        VXLog_imp(1, "%s failed to create item for identification %s, error: %s", __PRETTY_FUNCTION__,
                  qPrintable(identification), error ? qPrintable(error->localizedDescription()) : "(null)");
        return nullptr;
    }
    return item;
}

pf::Ref<VXImage> VXTagManager::customTagImageForTagIdentification(const QString& identification)
{
    auto item = itemForTagIdentificationCreate(identification, false);
    QByteArray png;
    if (!item || !readFileOfTagItem(item.get(), kTagImageFile, &png))
        return nullptr;
    return tagImageWithPNGData(png);
}

bool VXTagManager::hasCustomTagImageForTagIdentification(const QString& identification)
{
    auto item = itemForTagIdentificationCreate(identification, false);
    bool exists = false;
    if (item)
        item->read([&](const QString& path) { exists = QFileInfo(path + QLatin1Char('/') + kTagImageFile).isFile(); });
    return exists;
}

// Storage takes the package as a whole: its file wrappers are read into a map by name, the entry
// for fileName is replaced or added, and a directory of all entries is written back. Writing
// "tag.txt" into a package that also holds "image.png" therefore carries the image over. The
// wrapper's two names must match the map key.
bool VXTagManager::writeFileOfItem(const VXAssetItem* item, const QString& fileName, const QByteArray& contents)
{
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = item->readFileWrapper(&error);
    std::map<QString, pf::Ref<pf::FileWrapper>> files;
    if (package && package->isDirectory())
        files = package->fileWrappers();
    auto file = pf::FileWrapper::regularFileWithContents(contents);
    file->setPreferredFilename(fileName);
    file->setFilename(fileName);
    files[fileName] = file;
    return item->writeFileWrapper(*pf::FileWrapper::directoryWithFileWrappers(files), &error);
}

// Empty data is refused before the package is looked up, so a failed encoding does not create an
// empty tag. A new package that has only its image is left out of allTagInfos until "tag.txt" is
// written too.
bool VXTagManager::setCustomTagImageForTagIdentification(const QByteArray& png, const QString& identification)
{
    if (png.isEmpty()) {
        VXLog_imp(1, "%s failed to create tiff represention for image (%s)", __PRETTY_FUNCTION__, qPrintable(identification));
        return false;
    }
    auto item = itemForTagIdentificationCreate(identification, true);
    if (!item) {
        VXLog_imp(1, "%s failed to create item for tag id: %s", __PRETTY_FUNCTION__, qPrintable(identification));
        return false;
    }
    if (!writeFileOfItem(item.get(), kTagImageFile, png)) {
        VXLog_imp(1, "%s failed to write image for tag with identification: %s", __PRETTY_FUNCTION__,
                  qPrintable(identification));
        return false;
    }
    return true;
}

bool VXTagManager::setCustomTagValueForTagIdentification(const QString& value, const QString& identification)
{
    auto item = itemForTagIdentificationCreate(identification, true);
    if (!item) {
        VXLog_imp(1, "%s failed to create item for id: %s", __PRETTY_FUNCTION__, qPrintable(identification));
        return false;
    }
    if (!writeFileOfItem(item.get(), kTagValueFile, value.toUtf8())) {
        VXLog_imp(1, "%s failed to write value for tag with identification: %s, error: %s", __PRETTY_FUNCTION__,
                  qPrintable(identification), "write failed");
        return false;
    }
    return true;
}

void VXTagManager::deleteCustomTagWithIdentification(const QString& identification)
{
    auto item = itemForTagIdentificationCreate(identification, false);
    if (!item) {
        VXLog_imp(1, "%s no item for tag info with id: %s", __PRETTY_FUNCTION__, qPrintable(identification));
        return;
    }
    if (!item->removeFromStorage())
        VXLog_imp(1, "%s remove from storage failed for id: %s", __PRETTY_FUNCTION__, qPrintable(identification));
}

// The cache goes first: observers may ask for icons while the notification is being delivered, and
// must not get the old ones.
void VXTagManager::customTagsChanged()
{
    clearCache();
    pf::NotificationCenter::defaultCenter().postNotification(tagListChangedNotificationName(), nullptr);
}

QString VXTagManager::summaryForAssetRepo(const VXAssetRepo* repo) const
{
    const size_t count = repo->rootFolder()->items().size();
    return count ? QStringLiteral("%1 custom tags").arg(count) : QStringLiteral("");
}

// The direction lies in the argument order alone, source first and destination second;
// cloudToLocalCopyOperation swaps the two.
pf::Ref<VXAssetRepoCopyOperation> VXTagManager::localToCloudCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->localAssetRepo(),
                                                                                assetAccessor()->cloudAssetRepo());
}

pf::Ref<VXAssetRepoCopyOperation> VXTagManager::cloudToLocalCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->cloudAssetRepo(),
                                                                                assetAccessor()->localAssetRepo());
}

void VXTagManager::reconnectToRepo() { assetAccessor()->currentAssetRepo(); }

QString VXTagManager::cloudSyncClientLocalSummary() { return summaryForAssetRepo(assetAccessor()->localAssetRepo().get()); }

QString VXTagManager::cloudSyncClientCloudSummary()
{
    // Availability is tested first, so the cloud repository is not asked for while the cloud
    // cannot be used.
    if (VXCloudManager::sharedManager()->availabilityStatus() != VXCloudAvailable)
        return QString();
    return summaryForAssetRepo(assetAccessor()->cloudAssetRepo().get());
}
