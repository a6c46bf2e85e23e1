#include "VXZipAccessor.h"

#include "VXZipFunctions.h"
#include "VXZipSupport.h"

#include "pf/String.h"

using vxzip::EntryRead;
using vxzip::ReadingArchive;

namespace {

const QString LocalizedFailureReasonKey = QStringLiteral("NSLocalizedFailureReason");

void setCode(int32_t* code, int32_t value)
{
    if (code)
        *code = value;
}

// Walks the entries of an open archive, calling visit(name, size) for each
// until it answers false; returns the accessor code of a failure, else 0.
template <class Visit> int32_t walkEntries(unzFile handle, Visit visit)
{
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(handle, &global) != UNZ_OK)
        return VXZipAccessor::CantGetInitialItemInfo;
    if (global.number_entry == 0)
        return VXZipAccessor::NoError;   // an empty archive lists nothing
    if (unzGoToFirstFile(handle) != UNZ_OK)
        return VXZipAccessor::CantGetInitialItemInfo;
    for (;;) {
        uint64_t size = 0;
        std::optional<QString> name = getCurrentZipFileNameAndUncompressedSize(handle, &size);
        if (!name)
            return VXZipAccessor::CantGetFinalItemInfo;
        if (!visit(*name, size))
            return VXZipAccessor::NoError;
        int result = unzGoToNextFile(handle);
        if (result == UNZ_END_OF_LIST_OF_FILE)
            return VXZipAccessor::NoError;
        if (result != UNZ_OK)
            return VXZipAccessor::CantStepToNextItem;
    }
}

} // namespace

pf::Ref<VXZipAccessor> VXZipAccessor::initWithZipArchivePath(const QString& path)
{
    return pf::make<VXZipAccessor>(path);
}

const VXZipAccessor::Directory* VXZipAccessor::directory()
{
    if (error_ != NoError)
        return nullptr;
    if (!directory_) {
        int32_t code = NoError;
        std::optional<QStringList> names = extractFileListFromArchiveError(archivePath_, &code);
        if (!names) {
            error_ = code;
            return nullptr;
        }
        Directory listed;
        for (const QString& name : *names)
            listed.emplace(name, std::nullopt);
        directory_ = std::move(listed);
    }
    return &*directory_;
}

std::optional<QStringList> VXZipAccessor::fileList(pf::Ref<pf::Error>* outError)
{
    const Directory* listed = directory();
    if (!listed) {
        pf::setError(outError, makeError());
        return std::nullopt;
    }
    QStringList names;
    for (const auto& entry : *listed)
        names << entry.first;
    return names;
}

std::optional<QByteArray> VXZipAccessor::fileWithPathError(const QString& name, pf::Ref<pf::Error>* outError)
{
    if (!directory()) {
        pf::setError(outError, makeError());
        return std::nullopt;
    }
    auto it = directory_->find(name);
    if (it == directory_->end())
        return std::nullopt;
    if (it->second)
        return it->second;
    int32_t code = NoError;
    std::optional<QByteArray> bytes = extractFileAtPathFromArchiveError(name, archivePath_, &code);
    if (!bytes && code == NoError)
        code = DirectoryMismatch;
    if (code != NoError) {
        error_ = code;
        pf::setError(outError, makeError());
        return std::nullopt;
    }
    it->second = bytes;
    return bytes;
}

std::optional<QStringList> VXZipAccessor::extractFileListFromArchiveError(const QString& archivePath, int32_t* code)
{
    ReadingArchive archive(archivePath);
    if (!archive) {
        bool empty = vxzip::isEmptyArchive(archivePath);
        setCode(code, empty ? NoError : CantOpenArchive);
        return empty ? std::optional<QStringList>(QStringList()) : std::nullopt;
    }
    QStringList names;
    int32_t result = walkEntries(archive.handle(), [&](const QString& name, uint64_t) {
        names << name;
        return true;
    });
    setCode(code, result);
    if (result != NoError)
        return std::nullopt;
    return names;
}

std::optional<QByteArray> VXZipAccessor::extractFileAtPathFromArchiveError(const QString& name,
                                                                           const QString& archivePath, int32_t* code)
{
    ReadingArchive archive(archivePath);
    if (!archive) {
        setCode(code, vxzip::isEmptyArchive(archivePath) ? NoError : CantOpenArchive);
        return std::nullopt;
    }
    std::optional<QByteArray> found;
    int32_t readFailure = NoError;
    int32_t result = walkEntries(archive.handle(), [&](const QString& entryName, uint64_t size) {
        if (entryName != name)
            return true;
        QByteArray bytes;
        EntryRead read = size == 0 ? EntryRead::Ok : vxzip::readCurrentEntry(archive.handle(), size, &bytes);
        switch (read) {
        case EntryRead::Ok: found = bytes; break;
        case EntryRead::OpenFailed: readFailure = CantOpenCurrentItem; break;
        case EntryRead::TooLarge:
        case EntryRead::ReadFailed: readFailure = CantReadCurrentItem; break;
        case EntryRead::CloseFailed: readFailure = CantCloseCurrentItem; break;
        }
        return false;
    });
    if (result == NoError)
        result = readFailure;
    setCode(code, result);
    return result == NoError ? found : std::nullopt;
}

QString VXZipAccessor::errorStringFromErrorCode(int32_t code)
{
    switch (code) {
    case NoError: return QStringLiteral("No Error");
    case CantOpenArchive: return QStringLiteral("Can't open zip archive");
    case CantGetInitialItemInfo: return QStringLiteral("Can't get initial zip item info");
    case CantGetFinalItemInfo: return QStringLiteral("Can't get final zip item info");
    case CantStepToNextItem: return QStringLiteral("Can't step to next zip item");
    case CantOpenCurrentItem: return QStringLiteral("Can't open current zip item");
    case CantReadCurrentItem: return QStringLiteral("Can't read current zip item");
    case CantCloseCurrentItem: return QStringLiteral("Cant close current zip item");
    case DirectoryMismatch: return QStringLiteral("Zip directory mismatch");
    default: return {};
    }
}

pf::Ref<pf::Error> VXZipAccessor::makeError() const
{
    QString text = errorStringFromErrorCode(error_);
    auto info = pf::Dictionary::withStringKeys({{LocalizedFailureReasonKey, pf::str(text)}});
    return pf::Error::make(VXZipAccessorErrorDomain, error_, text, info);
}
