#pragma once
// Files and folders held in memory: a regular file is its bytes, a folder is
// its children by file name. Documents and other packages are built as a tree
// of wrappers and written in one go, or read from disk in one go.
//
// Writing never leaves a half-written target: the whole tree goes into a
// temporary sibling (a random, hidden name) and only then replaces the
// target in one step (see writeToPath and pf/FileReplacement.h). Reading a
// folder skips symbolic links and anything that is neither a file nor a
// folder, so a package never pulls in files from outside itself.

#include "pf/Error.h"
#include "pf/FileError.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace pf {

class FileWrapper : public Object {
public:
    static Ref<FileWrapper> regularFileWithContents(const QByteArray& contents);
    // The keys are the children's file names (and their preferred names, when
    // they have none).
    static Ref<FileWrapper> directoryWithFileWrappers(const std::map<QString, Ref<FileWrapper>>& children);
    // Reads a file, or a folder with everything below it. A symbolic link at
    // the path itself is followed; links inside a folder are skipped. What
    // saves of the item that died left beside it is cleared up first. A
    // folder that cannot be listed to its end is an error, not a shorter
    // folder.
    static Ref<FileWrapper> readFromPath(const QString& path, Ref<Error>* outError);

    bool isRegularFile() const { return !directory_; }
    bool isDirectory() const { return directory_; }

    // The name under which the wrapper is kept in its folder, or was read.
    QString filename() const { return filename_; }
    void setFilename(const QString& name) { filename_ = name; }
    // The name it asks for when added to a folder.
    QString preferredFilename() const { return preferredFilename_; }
    void setPreferredFilename(const QString& name) { preferredFilename_ = name; }

    // Empty for a folder.
    const QByteArray& regularFileContents() const { return contents_; }
    // Empty for a file.
    const std::map<QString, Ref<FileWrapper>>& fileWrappers() const { return children_; }

    // Adds a child under its preferred name, or under "<name> 2.<ext>",
    // "<name> 3.<ext>", … when that is taken; answers the name used and sets
    // the child's filename to it. Throws std::invalid_argument for a file (not
    // a folder) receiver, a child without a preferred name, or a child that
    // is the folder itself or holds it somewhere below.
    QString addFileWrapper(const Ref<FileWrapper>& child);
    QString addRegularFileWithContents(const QByteArray& contents, const QString& preferredFilename);
    // Removes the child (by identity) wherever it is listed.
    void removeFileWrapper(const FileWrapper* child);

    // Writes the wrapper at the path, replacing whatever is there only once the
    // whole tree is written: a file by one rename; a folder by exchanging it
    // with the old one in one step (or, where the file system cannot, by
    // moving the old item aside first), then deleting the old. Whenever the
    // writer stops, the path holds the old item or the new one, and the next
    // read or write clears up what is left. A symbolic link at the path is
    // followed: its target is replaced and the link stays. The replaced
    // item's permissions carry over to the new one of the same kind. On
    // failure the old item is left as it was, the temporary tree is removed,
    // and the error (FileErrorDomain) names the path. Child names that could
    // leave their folder (empty, ".", "..", or holding "/") are refused
    // before writing.
    bool writeToPath(const QString& path, Ref<Error>* outError) const;

    const char* className() const override { return "FileWrapper"; }

    explicit FileWrapper(bool directory) : directory_(directory) {}   // use the factories

private:
    friend class FileWrapperDisk;

    bool directory_;
    QString filename_;
    QString preferredFilename_;
    QByteArray contents_;
    std::map<QString, Ref<FileWrapper>> children_;
};

} // namespace pf
