#pragma once
// The older layout of the find-action and find-set libraries, read once to
// bring them over: a folder in the program's support folder with an index
// "data.data" (an array of "id" and "name" entries) and one archive per
// entry, "<id>.<extension>". An entry whose identifier is not a safe file
// name is skipped.

#include "libraries/assets/VXAssetRepo.h"

#include <QString>

#include <functional>

class VXXMLObjectBuilding;

// Whether the older folder of that name exists in the support folder.
bool VXFindLibraryLegacyFolderExists(const QString& folderName);
// Calls `store` with each entry's identifier, name and object read by the
// builder, in index order. False when the folder is missing (nothing done);
// true once the folder was looked at, whatever was found in it.
bool VXFindLibraryMigrateLegacyFolder(const QString& folderName, const QString& itemExtension,
                                      const pf::Ref<VXXMLObjectBuilding>& itemBuilder,
                                      const std::function<void(const QString& identifier, const QString& name, pf::Object* object)>& store);
