/*
 * Lists one folder of a library and turns its entries into items, reading the disk on each call.
 * Listing and single lookup follow the same rules: a shared lock on the library root is held while
 * looking, temporary siblings are passed over, and neither a folder nor a link that leads out of
 * the root is followed. The two must be changed together, or itemNamed and items will disagree
 * about what exists.
 */
#include "libraries/assets/VXAssetFolder.h"

#include "libraries/assets/VXAssetFolderLock.h"
#include "libraries/assets/VXAssetNames.h"

#include "foundation/logging/VXLog.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>

std::vector<VXAssetDirectoryEntry> VXAssetListDirectory(const QString& folder, const QString& root)
{
    std::vector<VXAssetDirectoryEntry> entries;
    VXAssetFolderLock lock(root, VXAssetFolderLock::Shared);
    if (!lock.isHeld())
        return entries;   // no library folder yet: nothing in it
    // Must come before opendir, which would follow a link. It is done under the lock, which lasts
    // until the function returns.
    if (!VXAssetPathLiesWithin(folder, root)) {
        VXLog_imp(1, "%s skipped a folder that leads out of its library: %s", __PRETTY_FUNCTION__, folder.toUtf8().constData());
        return entries;
    }
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    // A folder that is missing or cannot be read gives the same empty list as one with no entries.
    if (!dir)
        return entries;
    while (dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String("..") || VXAssetIsTemporarySibling(name))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        const QFileInfo info(path);
        // Only links need this check: a plain entry lies directly in the folder, which was checked
        // above.
        if (info.isSymLink() && !VXAssetPathLiesWithin(path, root)) {
            VXLog_imp(1, "%s skipped a link that leads out of its library: %s", __PRETTY_FUNCTION__, path.toUtf8().constData());
            continue;
        }
        // isDir follows links, so a link to a folder inside the library is listed as a folder.
        entries.push_back({path, name, info.isDir()});
    }
    ::closedir(dir);
    return entries;
}

pf::Ref<VXAssetFolder> VXAssetFolder::assetFolderWithURLNameIsCloudAssetExtensions(const QString& url, const QString& name,
                                                                                   bool isCloud, const QStringList& extensions,
                                                                                   const QString& root)
{
    return pf::make<VXAssetFolder>(url, name, isCloud, extensions, root);
}

bool VXAssetFolder::isItemURL(const QString& path) const
{
    const QString name = QFileInfo(path).fileName();
    // Only the part after the last dot counts, in any case: "a.b.TXT" matches the extension "txt",
    // while a name without a dot matches nothing.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot + 1).toLower();
    for (const QString& candidate : extensions_) {
        if (candidate.toLower() == extension)
            return true;
    }
    return false;
}

std::vector<pf::Ref<VXAssetItem>> VXAssetFolder::items() const
{
    std::vector<pf::Ref<VXAssetItem>> result;
    // Items come in the order the directory yields them, which is not sorted.
    for (const VXAssetDirectoryEntry& entry : VXAssetListDirectory(url_, root_)) {
        if (isItemURL(entry.path))
            result.push_back(VXAssetItem::assetItemWithURLIsCloud(entry.path, isCloud_, root_));
    }
    return result;
}

// The name must be a single path component, so a slash, "." or ".." is refused before the disk is
// touched. A null character is refused too, since the system calls would end the path there.
pf::Ref<VXAssetItem> VXAssetFolder::itemNamed(const QString& name) const
{
    // The one name is looked at, by the rules of the listing: a listing per
    // lookup made storing n items take n² steps.
    if (url_.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0)) || VXAssetIsTemporarySibling(name) || !isItemURL(name))
        return nullptr;
    VXAssetFolderLock lock(root_, VXAssetFolderLock::Shared);
    if (!lock.isHeld() || !VXAssetPathLiesWithin(url_, root_))
        return nullptr;
    const QString path = url_ + QLatin1Char('/') + name;
    const QFileInfo info(path);
    // A dangling link does not exist for exists(), yet the directory listing would show it, so it
    // goes on to the link check.
    if (!info.exists() && !info.isSymLink())
        return nullptr;
    if (info.isSymLink() && !VXAssetPathLiesWithin(path, root_)) {
        VXLog_imp(1, "%s skipped a link that leads out of its library: %s", __PRETTY_FUNCTION__, path.toUtf8().constData());
        return nullptr;
    }
    return VXAssetItem::assetItemWithURLIsCloud(path, isCloud_, root_);
}

pf::Ref<VXAssetItem> VXAssetFolder::makeItemNamed(const QString& name) const
{
    // Whether the item exists is not looked up, and the extension is not compared with the
    // library's list; an item with a foreign extension would not be found again by items or
    // itemNamed.
    if (url_.isEmpty() || !VXAssetNameIsSafe(name)) {   // a library on no folder stores nothing
        VXLog_imp(1, "%s refused the item name: %s", __PRETTY_FUNCTION__, name.toUtf8().constData());
        return nullptr;
    }
    return VXAssetItem::assetItemWithURLIsCloud(url_ + QLatin1Char('/') + name, isCloud_, root_);
}

QString VXAssetFolder::description() const
{
    return QStringLiteral("<VXAssetFolder> name: %1, url: %2").arg(name_, url_);
}
