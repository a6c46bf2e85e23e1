#pragma once
// The zipped package of a document expanded for the preview and thumbnail
// programs: the zip file and the folder it expands to live in temporary
// folders of their own, both removed again before the answer is given.
// Unlike the application's unzipping, a folder that cannot be read once
// expanded is no failure: the answer is then none.

#include "pf/FileWrapper.h"

// The folder wrapper the zip file's wrapper expands to, or none when the
// expanded folder cannot be read. Raises the text "could
// not write zip file" when the zip file cannot be written to the temporary
// folder (a VXZipException of cause Writing), and the zip layer's
// VXZipException when the archive cannot be expanded.
pf::Ref<pf::FileWrapper> fileWrapperByMiniUnzipping(const pf::FileWrapper* zipped);
