#pragma once
// Packages (folders of main.xml and side folders) turned into one zip file
// and back, through private temporary folders.
//
// Temporary items are made inside a new folder with an unguessable name and
// owner-only access (VXPrivateTemporaryFolder), and removed again whether or
// not the operation succeeds; those of a process that died on the way are
// removed by the next zipping or unzipping. Failures raise VXZipException:
// the text names the step for the log, the cause says what went wrong.

#include "pf/FileWrapper.h"

#include <QString>

// A folder with exactly one child gets an empty ".vindar" file as well.
void addZippingDummy(pf::FileWrapper* wrapper);
// A regular-file wrapper holding the zip archive of the package folder
// (which gets its zipping dummy first). Raises pf::Exception named
// VXGenericExceptionName on failure.
pf::Ref<pf::FileWrapper> fileWrapperByZipping(pf::FileWrapper* package);
// The package folder expanded from a regular-file wrapper holding a zip
// archive. Raises on failure, as extractZipFromTo does.
pf::Ref<pf::FileWrapper> fileWrapperByUnzipping(const pf::FileWrapper* zipped);

// A path, named "tarsin_temp.<extension>" ("tarsin_temp.extension" without
// one), inside a new private temporary folder: nothing exists there and
// nobody else can create it first. Nothing is created at the path itself; the
// caller removes the folder (the path's parent) when done. Empty when the
// folder cannot be made.
QString generateUniqueTempFileNameWithExtension(const QString& extension = {});
