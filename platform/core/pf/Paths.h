#pragma once
// Where the program keeps its files: the bundle identifier that names them,
// the per-user data and configuration folders (XDG base directories), and
// private temporary folders.

#include "pf/Error.h"

#include <QString>

namespace pf {

// "com.vindar.tarsin" unless a program set its own at start.
QString bundleIdentifier();
// For the helper programs that carry their own identifier (and thus their own
// log and settings); call it once, first thing in main().
void setBundleIdentifier(const QString& identifier);

// $XDG_DATA_HOME, or ~/.local/share when that is unset, empty or relative.
// Not created here.
QString userDataDirectory();
// $XDG_CONFIG_HOME, or ~/.config when that is unset, empty or relative.
QString userConfigurationDirectory();
// <user data folder>/<bundle identifier>, created on demand.
QString applicationSupportDirectory();

// The folder of the program's read-only resources (what sits in an
// application bundle's resource folder: factory dictionaries and the like):
// $TARSIN_RESOURCE_DIR when it is an absolute path; else "share/tarsin" beside
// the program's folder when that exists (an installed program); else, for a
// program that lies in the build tree it was built in, that tree's
// "resources" folder; else the first "tarsin" folder of $XDG_DATA_DIRS
// (/usr/local/share and /usr/share when unset). An installed program never
// reads the build tree, even where one is left at the same place.
QString resourceDirectory();

// What resourceDirectory decides, from what it looks at: the program's
// canonical path, the build tree's folder, the two variables' values, and
// whether a folder exists.
struct ResourceDirectoryInputs {
    QString programPath;
    QString buildDirectory;
    QString configured;     // $TARSIN_RESOURCE_DIR
    QString xdgDataDirs;    // $XDG_DATA_DIRS
    bool (*isDirectory)(const QString& path) = nullptr;
};
QString resourceDirectoryFor(const ResourceDirectoryInputs& inputs);

// $TMPDIR when it is an absolute path, else /tmp.
QString temporaryDirectory();
// A new folder in the temporary folder whose name is the prefix followed by
// random characters, made with mkdtemp (owner-only access, never a name
// someone else could have guessed and made first). Empty on failure.
QString makeTemporaryDirectory(const QString& prefix, Ref<Error>* outError);

} // namespace pf
