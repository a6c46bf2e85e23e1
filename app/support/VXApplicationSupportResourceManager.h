#pragma once
// The program's folder of per-user resources (under the XDG data home) and a
// keyed, versioned store of resources in property-list files there. Each
// resource sits under "<key>:<version>", so several versions of one key live
// side by side in a file and an older program still finds the version it
// knows. Every path operation answers an empty path when the folder cannot
// be found or made; callers then skip their files.

#include "pf/Object.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <limits>

class VXApplicationSupportResourceManager {
public:
    // Stands for "no legacy version" in saveResource.
    static constexpr int64_t kNoLegacyVersion = std::numeric_limits<int64_t>::max();

    static VXApplicationSupportResourceManager& sharedManager();
    // The program's folder; empty when there is none.
    static QString tarsinApplicationSupportPath();

    static QString composeKey(const QString& key, uint64_t version);

    bool resourceFolderExists(const QString& folder) const;
    bool resourceFileExists(const QString& folder, const QString& file, const QString& extension) const;
    // The subfolder's path, made (with the program's folder) when missing.
    QString resourceFolderPathCreatingFolders(const QString& folder) const;
    // The file's path in the subfolder (made when missing); with createFile,
    // an empty dictionary is written there first when the file is missing.
    QString resourceFilePathCreatingFolders(const QString& folder, const QString& file, const QString& extension,
                                            bool createFile) const;
    QString fullResourceFilePath(const QString& folder, const QString& file, const QString& extension) const
    {
        return resourceFilePathCreatingFolders(folder, file, extension, false);
    }

    // The object stored under key and version; none when the file is
    // missing, unreadable or holds nothing there.
    pf::Ref<pf::Object> loadResource(const QString& key, uint64_t version, const QString& folder,
                                     const QString& file, const QString& extension, bool createFile) const;
    // Stores the resource under key and version, and under the legacy
    // version too when the file holds nothing there yet. False when nothing
    // was stored.
    bool saveResource(const pf::Object* resource, const QString& key, uint64_t version, int64_t legacyVersion,
                      const QString& folder, const QString& file, const QString& extension) const;
    bool saveResource(const pf::Object* resource, const QString& key, uint64_t version, const QString& folder,
                      const QString& file, const QString& extension) const
    {
        return saveResource(resource, key, version, kNoLegacyVersion, folder, file, extension);
    }

    // The names (without extension) of the regular files directly in the
    // subfolder whose extension is exactly the one given; subfolders are not
    // entered.
    QStringList enumerateFilesInFolder(const QString& folder, const QString& extension) const;
};
