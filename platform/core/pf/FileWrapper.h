#pragma once
// Files and folders held in memory: a regular file is its bytes, a folder is
// its children by file name. Documents and other packages are built as a tree
// of wrappers and written in one go, or read from disk in one go.
//
// A large file read from disk is the exception: its bytes stay on disk,
// behind the descriptor opened as the folder was read, until they are first
// asked for, or are read a piece at a time without being kept
// (FileContentsReader), as a large document is parsed. Saves put a new item
// in the old one's place, so the old bytes stay readable through that
// descriptor; a file changed in place since is refused as unreadable.
//
// Writing never leaves a half-written target: the whole tree goes into a
// temporary sibling (a random, hidden name) and only then replaces the
// target in one step (see writeToPath and pf/FileReplacement.h). Reading a
// folder skips symbolic links and anything that is neither a file nor a
// folder, so a package never pulls in files from outside itself.

#include "pf/Descriptor.h"
#include "pf/Error.h"
#include "pf/FileError.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <map>
#include <memory>
#include <mutex>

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

    // Empty for a folder. Bytes left on disk are read now and kept; when they
    // cannot be read, they are empty and contentsError() says why.
    const QByteArray& regularFileContents() const;
    // Without reading bytes left on disk.
    qint64 regularFileSize() const;
    Error* contentsError() const;
    // Whether the bytes are still on disk, unread.
    bool regularFileContentsAreOnDisk() const;
    // Closes the descriptor of bytes still on disk once whatever reads them
    // now is done: a reader of the main document holds it while it reads,
    // and the wrapper need not hold one for every document open. Asked for
    // again, the bytes are read from their path, but only while the file
    // there is still the one read (the same file, size and modification
    // time); after a save put a new item in its place they are unreadable.
    // A file no longer at its path when this is asked (one expanded into a
    // temporary folder since removed) keeps its descriptor: nothing else
    // leads to its bytes.
    void letGoOfDescriptor() const;
    // Files of this size and more are left on disk when a folder is read
    // (a few per read: each holds a descriptor).
    static constexpr qint64 kSizeLeftOnDisk = qint64(1) << 20;
    static constexpr int kMostLeftOnDiskPerRead = 16;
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
    [[nodiscard]] bool writeToPath(const QString& path, Ref<Error>* outError) const;
    // The same where a folder standing at the path is replaced only when the
    // check finds it is one this kind of writer made (a document package);
    // any other folder is refused ("is a folder, not the document to write")
    // and left as it was. It is asked before the new item is written and
    // again once it is whole, just before the replacement.
    using ReplaceableFolderCheck = bool (*)(const QString& folder);
    [[nodiscard]] bool writeToPath(const QString& path, Ref<Error>* outError, ReplaceableFolderCheck mayReplace) const;

    const char* className() const override { return "FileWrapper"; }

    explicit FileWrapper(bool directory) : directory_(directory) {}   // use the factories

private:
    friend class FileWrapperDisk;
    friend class FileContentsReader;
    struct LeftOnDisk;
    qint64 regularFileSizeLocked() const;

    bool directory_;
    QString filename_;
    QString preferredFilename_;
    mutable QByteArray contents_;
    std::map<QString, Ref<FileWrapper>> children_;
    // Until the bytes are read: guarded by contentsLock_, as reading them
    // may happen on any thread that holds the wrapper.
    mutable std::shared_ptr<const LeftOnDisk> leftOnDisk_;
    mutable Ref<Error> contentsError_;
    mutable std::mutex contentsLock_;
};

// A large file's bytes not read yet: the descriptor opened as its folder was
// read (none once let go of), and the file, size and modification time it
// had then.
struct FileWrapper::LeftOnDisk {
    FileDescriptor fd;
    qint64 size = 0;
    timespec modified{};
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
};

} // namespace pf
