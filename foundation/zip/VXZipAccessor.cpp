/*
 * Serves names, sizes and bytes of zip entries from one listing built on first need. That listing
 * keeps the archive open and notes positions and declared sizes, so a later read jumps to its
 * entry instead of walking again. Extracted bytes stay in the directory map and count in
 * heldBytes_ until forgetEntry drops them. A failure is stored in error_, which directory() tests
 * first, so reads through the object fail from then on. The static extract functions share the
 * walking and reading helpers, but open the archive anew and keep nothing.
 */
#include "foundation/zip/VXZipAccessor.h"

#include "foundation/zip/VXZipFunctions.h"
#include "foundation/zip/VXZipSupport.h"

#include "pf/String.h"

#include <algorithm>

using vxzip::EntryInfo;
using vxzip::EntryRead;
using vxzip::ReadingArchive;

namespace {

const QString LocalizedFailureReasonKey = QStringLiteral("NSLocalizedFailureReason");

// Callers that don't want the code may pass null.
void setCode(int32_t* code, int32_t value)
{
    if (code)
        *code = value;
}

// Walks the entries of an open archive, calling visit(entry) for each until it
// answers false; returns the accessor code of a failure, else 0.
template <class Visit> int32_t walkEntries(unzFile handle, Visit visit)
{
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(handle, &global) != UNZ_OK)
        return VXZipAccessor::CantGetInitialItemInfo;
    // Answered before the step to the first entry, since there is none to stand on.
    if (global.number_entry == 0)
        return VXZipAccessor::NoError;   // an empty archive lists nothing
    if (unzGoToFirstFile(handle) != UNZ_OK)
        return VXZipAccessor::CantGetInitialItemInfo;
    for (;;) {
        std::optional<EntryInfo> entry = vxzip::currentEntryInfo(handle);
        if (!entry)
            return VXZipAccessor::CantGetFinalItemInfo;
        // A visitor that stops the walk is not a failure. One that stops because of an error hands
        // it over in a captured variable, as extractFileAtPathFromArchiveError does with
        // readFailure.
        if (!visit(*entry))
            return VXZipAccessor::NoError;
        int result = unzGoToNextFile(handle);
        if (result == UNZ_END_OF_LIST_OF_FILE)
            return VXZipAccessor::NoError;
        if (result != UNZ_OK)
            return VXZipAccessor::CantStepToNextItem;
    }
}

// Reads the current entry into memory: the bytes, or none with the code.
std::optional<QByteArray> readEntry(ReadingArchive& archive, const EntryInfo& entry, int32_t* code)
{
    QByteArray bytes;
    // An entry of declared size 0 gives empty bytes without being opened. The result is still an
    // engaged optional, so callers can tell it from a failed read.
    EntryRead read = entry.size == 0 ? EntryRead::Ok : vxzip::readCurrentEntry(archive, entry, &bytes);
    switch (read) {
    case EntryRead::Ok: return bytes;
    case EntryRead::OpenFailed: setCode(code, VXZipAccessor::CantOpenCurrentItem); break;
    // Both cases share code 6; fileWithPathError works out from the sizes whether a bound was the
    // reason and words the error accordingly.
    case EntryRead::TooLarge:
    case EntryRead::ReadFailed: setCode(code, VXZipAccessor::CantReadCurrentItem); break;
    case EntryRead::CloseFailed: setCode(code, VXZipAccessor::CantCloseCurrentItem); break;
    }
    return std::nullopt;
}

} // namespace

// Touches no file: a path that cannot be opened shows up only at the first call that needs the
// directory.
VXZipAccessor::VXZipAccessor(QString archivePath) : archivePath_(std::move(archivePath)) {}

// Defined here because the header only forward-declares ReadingArchive, and unique_ptr needs the
// complete type to delete it.
VXZipAccessor::~VXZipAccessor() = default;

pf::Ref<VXZipAccessor> VXZipAccessor::initWithZipArchivePath(const QString& path)
{
    return pf::make<VXZipAccessor>(path);
}

const VXZipAccessor::Directory* VXZipAccessor::directory()
{
    // Tested before the cached listing, so a failed extraction also closes off a directory that
    // was listed without trouble.
    if (error_ != NoError)
        return nullptr;
    if (!directory_ && !listArchive())
        return nullptr;
    return &*directory_;
}

bool VXZipAccessor::listArchive()
{
    // Held in a local until the walk has succeeded. Moving the unique_ptr into archive_ leaves the
    // object where it is, so the handle inside stays usable for later reads.
    auto opened = std::make_unique<ReadingArchive>(archivePath_);
    ReadingArchive& archive = *opened;
    if (!archive) {
        if (!vxzip::isEmptyArchive(archivePath_)) {
            error_ = CantOpenArchive;
            return false;
        }
        // An archive without entries gets an empty directory and no open handle; every name is
        // then simply not found, without an error.
        directory_.emplace();
        return true;
    }
    Directory listed;
    QHash<QString, unz64_file_pos> positions;
    QHash<QString, uint64_t> sizes;
    int32_t result = walkEntries(archive.handle(), [&](const EntryInfo& entry) {
        unz64_file_pos position{};
        // emplace refuses a name already present, so the size and position noted below belong to
        // the first entry of that name.
        if (!listed.emplace(entry.name, std::nullopt).second)
            return true;
        sizes.insert(entry.name, entry.size);
        // A position that cannot be had does not fail the listing: extractListedEntry then finds
        // the entry by walking the archive.
        if (unzGetFilePos64(archive.handle(), &position) == UNZ_OK)
            positions.insert(entry.name, position);
        return true;
    });
    if (result != NoError) {
        error_ = result;
        return false;
    }
    // The members are set only after a complete walk, so a failed listing leaves no partial
    // directory behind.
    directory_ = std::move(listed);
    positions_ = std::move(positions);
    declaredSizes_ = std::move(sizes);
    archive_ = std::move(opened);
    return true;
}

std::optional<QByteArray> VXZipAccessor::extractListedEntry(const QString& name, int32_t* code)
{
    auto position = positions_.constFind(name);
    if (position == positions_.constEnd() || !archive_ || !*archive_)
        return extractFileAtPathFromArchiveError(name, archivePath_, code);
    const unzFile handle = archive_->handle();
    std::optional<EntryInfo> entry;
    // The order matters: currentEntryInfo describes the entry the handle stands on, so the jump
    // has to succeed first.
    if (unzGoToFilePos64(handle, &*position) != UNZ_OK || !(entry = vxzip::currentEntryInfo(handle))) {
        setCode(code, CantGetFinalItemInfo);
        return std::nullopt;
    }
    // Confirms that the remembered position still leads to the entry asked for, so that bytes of
    // another entry are not kept under this name.
    if (entry->name != name) {
        setCode(code, DirectoryMismatch);
        return std::nullopt;
    }
    // Refuses by declared size before anything is expanded. The subtraction cannot wrap, because
    // fileWithPathError adds to heldBytes_ only what still fits. With a bound of 100 and 70 held,
    // an entry of 30 passes and one of 31 fails.
    if (entry->size > VXZipMaximumExpandedSize - heldBytes_) {
        setCode(code, CantReadCurrentItem);
        return std::nullopt;
    }
    // readEntry writes the code only when it fails, so success has to be set beforehand.
    setCode(code, NoError);
    return readEntry(*archive_, *entry, code);
}

std::optional<QStringList> VXZipAccessor::fileList(pf::Ref<pf::Error>* outError)
{
    const Directory* listed = directory();
    if (!listed) {
        pf::setError(outError, makeError());
        return std::nullopt;
    }
    QStringList names;
    // Each name appears once, in the map's key order; extractFileListFromArchiveError gives
    // archive order and repeats duplicate names.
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
    // An unknown name leaves outError and error_ untouched, so the accessor stays usable after
    // asking for an optional part.
    if (it == directory_->end())
        return std::nullopt;
    if (it->second)
        return it->second;
    int32_t code = NoError;
    std::optional<QByteArray> bytes = extractListedEntry(name, &code);
    // The listing held the name, yet the search by path found no such entry and reported code 0.
    // That would look like an unknown name, so it becomes an error.
    if (!bytes && code == NoError)
        code = DirectoryMismatch;
    const uint64_t declared = declaredSizes_.value(name);
    // Measured again here because the fallback by path does not look at heldBytes_. Without bytes,
    // the declared size shows whether the bound explains the failure.
    const bool beyondBound = (bytes ? uint64_t(bytes->size()) : declared) > VXZipMaximumExpandedSize - heldBytes_;
    if (bytes && beyondBound)
        code = CantReadCurrentItem;
    if (code != NoError) {
        error_ = code;
        failedEntry_ = name;
        // The bound on one entry is tested first, so an entry beyond both bounds is reported
        // against its own. Shifting by 20 turns bytes into MB: 268435456 becomes 256.
        if (code == CantReadCurrentItem && declared > VXZipMaximumEntrySize)
            failedBound_ = QStringLiteral("the %1 MB one entry may hold").arg(VXZipMaximumEntrySize >> 20);
        else if (code == CantReadCurrentItem && beyondBound)
            failedBound_ = QStringLiteral("the %1 MB one archive may hold").arg(VXZipMaximumExpandedSize >> 20);
        pf::setError(outError, makeError());
        return std::nullopt;
    }
    heldBytes_ += uint64_t(bytes->size());
    it->second = bytes;
    return bytes;
}

void VXZipAccessor::forgetEntry(const QString& name)
{
    if (!directory_)
        return;
    auto it = directory_->find(name);
    if (it == directory_->end() || !it->second)
        return;
    // The minimum keeps the unsigned count from wrapping below zero. The key stays in the map with
    // no bytes, which is what lets a later read extract the entry again.
    heldBytes_ -= std::min(heldBytes_, uint64_t(it->second->size()));
    it->second.reset();
}

std::optional<uint64_t> VXZipAccessor::declaredSizeOfEntry(const QString& name)
{
    if (!directory())
        return std::nullopt;
    auto it = declaredSizes_.constFind(name);
    if (it == declaredSizes_.constEnd())
        return std::nullopt;
    return *it;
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
    int32_t result = walkEntries(archive.handle(), [&](const EntryInfo& entry) {
        names << entry.name;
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
        // An empty archive gives code 0 with no bytes, the same answer as a name that is not
        // there.
        setCode(code, vxzip::isEmptyArchive(archivePath) ? NoError : CantOpenArchive);
        return std::nullopt;
    }
    std::optional<QByteArray> found;
    int32_t readFailure = NoError;
    int32_t result = walkEntries(archive.handle(), [&](const EntryInfo& entry) {
        if (entry.name != name)
            return true;
        found = readEntry(archive, entry, &readFailure);
        // Stops at the first match, so a later entry of the same name is not looked at.
        return false;
    });
    // A failure of the walk takes precedence; the read's own code counts only when the walk ended
    // well.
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
    // Codes outside the list, negative ones included, give an empty text.
    default: return {};
    }
}

pf::Ref<pf::Error> VXZipAccessor::makeError() const
{
    QString text = errorStringFromErrorCode(error_);
    if (!failedEntry_.isEmpty())
        text += QStringLiteral(" “%1”").arg(failedEntry_);
    // A known bound is named first, since an entry that was too large also carries code 6 and
    // would otherwise be described as damaged.
    if (!failedBound_.isEmpty())
        text += QStringLiteral(": it expands beyond ") + failedBound_;
    else if (!failedEntry_.isEmpty() && error_ == CantReadCurrentItem)
        text += QStringLiteral(": its data is damaged or cut short");
    else if (!failedEntry_.isEmpty() && error_ == CantCloseCurrentItem)
        text += QStringLiteral(": its data does not match its checksum");
    auto info = pf::Dictionary::withStringKeys({{LocalizedFailureReasonKey, pf::str(text)}});
    return pf::Error::make(VXZipAccessorErrorDomain, error_, text, info);
}
