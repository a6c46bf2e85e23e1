/*
 * Finds or makes a per-user folder and keeps objects in dictionary files below it. The path
 * methods build on one another, from the program's folder through the subfolder to the file, and
 * pass a failure on as an empty path. Loading reads the whole file and picks one composed key out
 * of it; saving reads the file, changes a copy and replaces the whole file, so entries under other
 * keys are carried over. The manager caches nothing, so each call goes to the disk again.
 */
#include "app/support/VXApplicationSupportResourceManager.h"

#include "foundation/logging/VXLog.h"

#include "pf/BinaryPropertyList.h"
#include "pf/Dictionary.h"
#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString joinPath(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

bool isDirectory(const QString& path) { return QFileInfo(path).isDir(); }

QString fileName(const QString& file, const QString& extension) { return file + QLatin1Char('.') + extension; }

// The file's dictionary; none when it cannot be read as one.
pf::Ref<pf::Dictionary> readDictionary(const QString& path)
{
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        return nullptr;
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Object> root = pf::readBinaryPropertyList(input.readAll(), &error);
    // The cast gives null for a root of another type as well as for no root at all, so callers see
    // one result for a damaged file and for one that holds something else.
    return pf::Ref<pf::Dictionary>(dynamic_cast<pf::Dictionary*>(root.get()));
}

// Replaces the file in one step, so that a reader never meets half of it.
bool writeDictionaryAtomically(const pf::Dictionary* dictionary, const QString& path)
{
    pf::Ref<pf::Error> error;
    const QByteArray bytes = pf::writeBinaryPropertyList(dictionary, &error);
    // A null array means that the dictionary could not be encoded. Stopping here leaves the file
    // on disk as it was.
    if (bytes.isNull())
        return false;
    return pf::WholeFileWriter::writeWhole(path, bytes, nullptr);
}

} // namespace

VXApplicationSupportResourceManager& VXApplicationSupportResourceManager::sharedManager()
{
    static VXApplicationSupportResourceManager manager;
    return manager;
}

QString VXApplicationSupportResourceManager::tarsinApplicationSupportPath()
{
    const QString dataHome = pf::userDataDirectory();
    if (dataHome.isEmpty()) {
        VXLog_imp(1, "%s can't find application support path", __func__);
        return {};
    }
    // The path is put together without a look at the disk, so a path that is not empty does not
    // mean that the folder exists.
    return joinPath(dataHome, pf::bundleIdentifier());
}

QString VXApplicationSupportResourceManager::composeKey(const QString& key, uint64_t version)
{
    // Key "Styles" with version 3 becomes "Styles:3". Loading and saving both build their keys
    // here, so a change of the format would hide the entries already stored.
    return key + QLatin1Char(':') + QString::number(version);
}

bool VXApplicationSupportResourceManager::resourceFolderExists(const QString& folder) const
{
    const QString root = tarsinApplicationSupportPath();
    // Makes nothing, unlike the path methods below. The test for an empty root comes first, since
    // joining an empty root and "Items" would give "/Items", a folder at the top of the file
    // system.
    return !root.isEmpty() && isDirectory(root) && isDirectory(joinPath(root, folder));
}

bool VXApplicationSupportResourceManager::resourceFileExists(const QString& folder, const QString& file,
                                                             const QString& extension) const
{
    // isFile() turns down a folder that happens to bear the file's name.
    return resourceFolderExists(folder)
        && QFileInfo(joinPath(joinPath(tarsinApplicationSupportPath(), folder), fileName(file, extension))).isFile();
}

QString VXApplicationSupportResourceManager::resourceFolderPathCreatingFolders(const QString& folder) const
{
    const QString root = tarsinApplicationSupportPath();
    // The same guard as in resourceFolderExists(), and more needed here, as the path is about to
    // be created.
    if (root.isEmpty())
        return {};
    // The program's folder goes into a data home that exists; the callers'
    // subfolders may be nested.
    if (!isDirectory(root) && !QDir().mkdir(root)) {
        VXLog_imp(1, "Can't create Application Support/Tarsin directory");
        return {};
    }
    const QString path = joinPath(root, folder);
    if (!isDirectory(path) && !QDir().mkpath(path)) {
        VXLog_imp(1, "Can't create Application Support/Tarsin/%@ directory error: %@", folder,
                  QStringLiteral("the folder could not be made"));
        return {};
    }
    return path;
}

QString VXApplicationSupportResourceManager::resourceFilePathCreatingFolders(const QString& folder,
                                                                             const QString& file,
                                                                             const QString& extension,
                                                                             bool createFile) const
{
    const QString folderPath = resourceFolderPathCreatingFolders(folder);
    if (folderPath.isEmpty())
        return {};
    const QString path = joinPath(folderPath, fileName(file, extension));
    // The order of the tests matters: a file that exists is not overwritten, and the empty
    // dictionary is written for a missing one. Without createFile the path is returned whether or
    // not a file is there.
    if (createFile && !QFileInfo::exists(path) && !writeDictionaryAtomically(pf::Dictionary::create().get(), path)) {
        VXLog_imp(1, "Can't write to:%@", path);
        return {};
    }
    return path;
}

pf::Ref<pf::Object> VXApplicationSupportResourceManager::loadResource(const QString& key, uint64_t version,
                                                                      const QString& folder, const QString& file,
                                                                      const QString& extension,
                                                                      bool createFile) const
{
    // Without createFile, nothing is made when the file is missing.
    if (!createFile && !resourceFileExists(folder, file, extension))
        return nullptr;
    // With createFile, a first load makes the folders and an empty dictionary file. The lookup
    // then finds no entry in it, so the caller still gets none.
    const QString path = resourceFilePathCreatingFolders(folder, file, extension, createFile);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    pf::Ref<pf::Dictionary> dictionary = readDictionary(path);
    if (!dictionary)
        return nullptr;
    return pf::Ref<pf::Object>(dictionary->objectForKey(composeKey(key, version)));
}

bool VXApplicationSupportResourceManager::saveResource(const pf::Object* resource, const QString& key,
                                                       uint64_t version, int64_t legacyVersion,
                                                       const QString& folder, const QString& file,
                                                       const QString& extension) const
{
    if (!resource)
        return false;
    // Asks for the file to be created, so that the first save too finds a dictionary to read and
    // extend.
    const QString path = resourceFilePathCreatingFolders(folder, file, extension, true);
    if (path.isEmpty())
        return false;
    // A file that is not a dictionary is left as it is: it may be another
    // program's, or be mended by hand.
    pf::Ref<pf::Dictionary> stored = readDictionary(path);
    if (!stored)
        return false;
    pf::Ref<pf::MutableDictionary> dictionary = stored->mutableCopy();
    // The reference needs a pointer that is not const; the resource itself is not changed here.
    // The same object goes in under both keys.
    pf::Ref<pf::Object> value(const_cast<pf::Object*>(resource));
    dictionary->setObjectForKey(value, composeKey(key, version));
    if (legacyVersion != kNoLegacyVersion) {
        // Saving "Styles" as version 3 with legacy version 1 replaces "Styles:3" each time but
        // adds "Styles:1" just when it is absent, so a value that an older program wrote there
        // stays. When both versions are equal, the key is already present and nothing more is
        // added.
        const QString legacyKey = composeKey(key, uint64_t(legacyVersion));
        if (!dictionary->containsKey(legacyKey))
            dictionary->setObjectForKey(value, legacyKey);
    }
    return writeDictionaryAtomically(dictionary.get(), path);
}

QStringList VXApplicationSupportResourceManager::enumerateFilesInFolder(const QString& folder,
                                                                        const QString& extension) const
{
    // Listing creates a missing folder, so a first call yields an empty list and leaves the folder
    // behind.
    const QString folderPath = resourceFolderPathCreatingFolders(folder);
    if (folderPath.isEmpty())
        return {};
    QStringList names;
    const QString suffix = QLatin1Char('.') + extension;
    // Hidden files are listed too, and the result is sorted by name. With extension "plist",
    // "a.plist" gives "a", while "b.PLIST" fails the case-sensitive match and a file named just
    // ".plist" is dropped because its name would be empty.
    for (const QFileInfo& entry : QDir(folderPath).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (entry.fileName().endsWith(suffix, Qt::CaseSensitive) && entry.fileName().size() > suffix.size())
            names << entry.fileName().chopped(suffix.size());
    return names;
}
