#pragma once
// Packages (folders of main.xml and side folders) turned into one zip file
// and back. Zipping goes straight from the wrappers into memory; unzipping
// goes through a private temporary folder.
//
// Temporary items are made inside a new folder with an unguessable name and
// owner-only access (VXPrivateTemporaryFolder), and removed again whether or
// not the operation succeeds; those of a process that died on the way are
// removed by the next zipping or unzipping. Failures raise VXZipException:
// the text names the step for the log, the cause says what went wrong.

#include "pf/FileWrapper.h"

#include <QString>

#include <minizip/zip.h>

// A folder with exactly one child gets an empty ".vindar" file as well.
void addZippingDummy(pf::FileWrapper* wrapper);
// A regular-file wrapper holding the zip archive of the package folder
// (which gets its zipping dummy first). Raises pf::Exception named
// VXGenericExceptionName on failure.
pf::Ref<pf::FileWrapper> fileWrapperByZipping(pf::FileWrapper* package);
// The zip archive of the folder's tree, every entry with the given date:
// entries in name order depth first, folders named with a trailing "/",
// files deflated. These are the bytes zipFolderFromTo makes of the same tree
// written to disk. A file (not a folder) gives an archive without entries.
// Child names that could leave their folder are refused, as writing the
// tree to disk refuses them (a VXZipException, cause Writing).
QByteArray zipArchiveOfFolderWrapper(const pf::FileWrapper& folder, const zip_fileinfo& info);
// The package folder expanded from a regular-file wrapper holding a zip
// archive. Raises on failure, as extractZipFromTo does.
pf::Ref<pf::FileWrapper> fileWrapperByUnzipping(const pf::FileWrapper* zipped);
// The same of the zip archive at the path, read from there: the archive is
// never copied into memory or the temporary folder.
pf::Ref<pf::FileWrapper> fileWrapperByUnzippingArchiveAtPath(const QString& archivePath);

// Both unzippings leave a deflated main.xml of this size or more deflated,
// as "main.xml.gz" (VXZipEntryAsGzip.h), which the reader inflates as it
// parses: the size from which a folder's file is left on disk.
uint64_t VXSmallestMainDocumentLeftDeflated();
// Sets that size while it lives, so that tests and the fuzz target reach
// that reading with small packages. Not for use from several threads at once.
class VXScopedSmallestMainDocumentLeftDeflated {
public:
    explicit VXScopedSmallestMainDocumentLeftDeflated(uint64_t size);
    ~VXScopedSmallestMainDocumentLeftDeflated();
    VXScopedSmallestMainDocumentLeftDeflated(const VXScopedSmallestMainDocumentLeftDeflated&) = delete;
    VXScopedSmallestMainDocumentLeftDeflated& operator=(const VXScopedSmallestMainDocumentLeftDeflated&) = delete;

private:
    uint64_t previous_;
};

// A path, named "tarsin_temp.<extension>" ("tarsin_temp.extension" without
// one), inside a new private temporary folder: nothing exists there and
// nobody else can create it first. Nothing is created at the path itself; the
// caller removes the folder (the path's parent) when done. Empty when the
// folder cannot be made.
QString generateUniqueTempFileNameWithExtension(const QString& extension = {});
