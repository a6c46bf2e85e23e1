#include "pf/FileWrapper.h"

#include "pf/FileContentsReader.h"

#include <QFile>

#include <sys/stat.h>

#include <stdexcept>

namespace pf {

namespace {

// "<stem> <n>.<ext>"; a leading dot starts a hidden name, not an extension.
QString numberedName(const QString& name, int n)
{
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return name + QStringLiteral(" %1").arg(n);
    return name.left(dot) + QStringLiteral(" %1").arg(n) + name.mid(dot);
}

// Whether `folder` is `tree` or lies anywhere below it.
bool holds(const FileWrapper* tree, const FileWrapper* folder)
{
    if (tree == folder)
        return true;
    for (const auto& [name, child] : tree->fileWrappers()) {
        if (child->isDirectory() && holds(child.get(), folder))
            return true;
    }
    return false;
}

} // namespace

const QByteArray& FileWrapper::regularFileContents() const
{
    std::lock_guard lock(contentsLock_);
    if (leftOnDisk_) {
        const std::shared_ptr<const LeftOnDisk> disk = std::exchange(leftOnDisk_, nullptr);
        FileContentsReader reader(disk);
        QByteArray bytes(qsizetype(disk->size), Qt::Uninitialized);
        qsizetype filled = 0;
        for (int64_t n = 0; (n = reader.read(bytes.data() + filled, int64_t(bytes.size() - filled))) > 0;)
            filled += qsizetype(n);
        if (reader.error())
            contentsError_ = reader.error();
        else
            contents_ = std::move(bytes);
    }
    return contents_;
}

qint64 FileWrapper::regularFileSize() const
{
    std::lock_guard lock(contentsLock_);
    return regularFileSizeLocked();
}

qint64 FileWrapper::regularFileSizeLocked() const { return leftOnDisk_ ? leftOnDisk_->size : qint64(contents_.size()); }

bool FileWrapper::regularFileContentsAreOnDisk() const
{
    std::lock_guard lock(contentsLock_);
    return leftOnDisk_ != nullptr;
}

void FileWrapper::letGoOfDescriptor() const
{
    std::lock_guard lock(contentsLock_);
    if (!leftOnDisk_ || !leftOnDisk_->fd.isOpen())
        return;
    const LeftOnDisk& held = *leftOnDisk_;
    // A file no longer at its path (removed with its temporary folder, or
    // replaced) is readable through the descriptor alone: it stays.
    struct stat there {};
    if (::stat(QFile::encodeName(held.path).constData(), &there) != 0 || there.st_dev != held.device ||
        there.st_ino != held.inode)
        return;
    // Readers already under way keep the old record, and with it the
    // descriptor, until they end.
    leftOnDisk_ = std::make_shared<const LeftOnDisk>(
        LeftOnDisk{FileDescriptor(), held.size, held.modified, held.path, held.device, held.inode});
}

Error* FileWrapper::contentsError() const
{
    std::lock_guard lock(contentsLock_);
    return contentsError_.get();
}

Ref<FileWrapper> FileWrapper::regularFileWithContents(const QByteArray& contents)
{
    auto file = make<FileWrapper>(false);
    file->contents_ = contents;
    return file;
}

Ref<FileWrapper> FileWrapper::directoryWithFileWrappers(const std::map<QString, Ref<FileWrapper>>& children)
{
    auto folder = make<FileWrapper>(true);
    for (const auto& [name, child] : children) {
        if (!child)
            continue;
        child->filename_ = name;
        if (child->preferredFilename_.isEmpty())
            child->preferredFilename_ = name;
        folder->children_[name] = child;
    }
    return folder;
}

QString FileWrapper::addFileWrapper(const Ref<FileWrapper>& child)
{
    if (!directory_)
        throw std::invalid_argument("FileWrapper: only a folder can hold other file wrappers");
    // A folder below its own descendant would make a tree without end,
    // which every walk over it (writing, checking names) follows for ever.
    if (!child || holds(child.get(), this))
        throw std::invalid_argument("FileWrapper: a folder cannot hold itself, its ancestors or nothing");
    if (child->preferredFilename_.isEmpty())
        throw std::invalid_argument("FileWrapper: a child needs a preferred filename");
    QString name = child->preferredFilename_;
    for (int n = 2; children_.count(name); ++n)
        name = numberedName(child->preferredFilename_, n);
    child->filename_ = name;
    children_[name] = child;
    return name;
}

QString FileWrapper::addRegularFileWithContents(const QByteArray& contents, const QString& preferredFilename)
{
    Ref<FileWrapper> file = regularFileWithContents(contents);
    file->setPreferredFilename(preferredFilename);
    return addFileWrapper(file);
}

void FileWrapper::removeFileWrapper(const FileWrapper* child)
{
    std::erase_if(children_, [child](const auto& entry) { return entry.second.get() == child; });
}

} // namespace pf
