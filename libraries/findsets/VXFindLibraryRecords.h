#pragma once
// What the find action library and the find-set store share: each record is
// one file "<identifier>.<extension>" in a library folder, an archive of a
// name and one object (an action or a set), read through the bounded reader
// of VXFindSetArchives.h; and both stores report to the cloud sync the same
// way.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/assets/VXAssetFolder.h"
#include "libraries/assets/VXAssetItem.h"
#include "libraries/assets/VXAssetRepo.h"
#include "libraries/assets/VXAssetRepoCopyOperation.h"

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

class VXXMLObjectBuilding;

// The record's name and object as a file holds them.
struct VXFindLibraryRecord {
    QString name;
    pf::Ref<pf::Object> object;
};

// The record in the data, or none when it is not one or its object is not
// what the builder makes under the object key.
bool VXFindLibraryReadRecord(const QByteArray& data, const QString& objectKey,
                             const pf::Ref<VXXMLObjectBuilding>& objectBuilder, VXFindLibraryRecord* record);
// Reads the item's record; logs what failed, naming the kind of record.
bool VXFindLibraryLoadRecordFromItem(const VXAssetItem* item, const QString& objectKey,
                                     const pf::Ref<VXXMLObjectBuilding>& objectBuilder, const char* kind,
                                     VXFindLibraryRecord* record);
// Writes the record into the item; logs what failed.
bool VXFindLibraryStoreRecordInItem(const QString& name, const pf::Object* object, const QString& objectKey,
                                    const VXAssetItem* item, const char* kind);
// The item of a record in the folder, made when asked and missing; none when
// the folder refuses the name (one that could reach outside it).
pf::Ref<VXAssetItem> VXFindLibraryItemInFolder(VXAssetFolder* folder, const QString& identifier,
                                               const QString& extension, bool create);
// The record's identifier in a file name: the name without its extension.
QString VXFindLibraryIdentifierOfFile(const QString& fileName);

// "N <things>" for a repository with records, "" for an empty one; the
// format takes the count as "%lu".
QString VXFindLibraryRepoSummary(const VXAssetRepo* repo, const char* format);
// The cloud-sync summary of the cloud folder: none while the cloud is not
// available.
QString VXFindLibraryCloudSummary(VXAssetAccessor* accessor, const char* format);
// The copy of the whole library one way or the other.
pf::Ref<VXAssetRepoCopyOperation> VXFindLibraryCopyOperation(VXAssetAccessor* accessor, bool localToCloud);
