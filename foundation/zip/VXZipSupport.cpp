#include "foundation/zip/VXZipSupport.h"

#include "foundation/zip/VXZipFunctions.h"

#include <QFile>
#include <QStringDecoder>

#include <zlib.h>

#include <algorithm>

namespace vxzip {

namespace {
constexpr uLong UTF8NamesFlag = 1 << 11;   // general purpose bit 11

}

ReadingArchive::ReadingArchive(const QString& path) : handle_(unzOpen64(QFile::encodeName(path).constData())), file_(path) {}

ReadingArchive::~ReadingArchive()
{
    if (handle_)
        unzClose(handle_);
}

int ReadingArchive::close()
{
    int result = handle_ ? unzClose(handle_) : UNZ_OK;
    handle_ = nullptr;
    return result;
}

zipFile createArchive(const QString& path)
{
    return zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
}

bool isEmptyArchive(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 22 || file.size() > 22 + 0xFFFF)
        return false;
    const QByteArray bytes = file.readAll();
    auto u16 = [&](int at) { return uint16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8)); };
    // End record at the very start: signature, no entries, no directory, and
    // a comment that fills the rest of the file.
    return bytes.startsWith(QByteArray("PK\x05\x06", 4)) && u16(8) == 0 && u16(10) == 0
           && bytes.mid(12, 8) == QByteArray(8, '\0') && 22 + u16(20) == bytes.size();
}

int openNewEntry(zipFile handle, const QString& name, zip_fileinfo info, bool compress)
{
    if (name.contains(QChar(0)))
        return ZIP_PARAMERROR;
    constexpr uLong madeOnUnix = (3 << 8) | 20;
    constexpr uLong fileMode = 0100644, folderMode = 040755, dosFolderBit = 0x10;
    info.external_fa = name.endsWith(QLatin1Char('/')) ? (folderMode << 16) | dosFolderBit : fileMode << 16;
    QByteArray utf8 = name.toUtf8();
    bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return zipOpenNewFileInZip4(handle, utf8.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                compress ? Z_DEFLATED : 0, compress ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, madeOnUnix, ascii ? 0 : UTF8NamesFlag);
}

QString decodeEntryName(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : name;
}

std::optional<EntryInfo> currentEntryInfo(unzFile handle)
{
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return std::nullopt;
    QByteArray name(static_cast<qsizetype>(info.size_filename) + 1, '\0');
    QByteArray extra(static_cast<qsizetype>(info.size_file_extra), '\0');
    if (unzGetCurrentFileInfo64(handle, &info, name.data(), static_cast<uLong>(name.size()), extra.data(),
                                static_cast<uLong>(extra.size()), nullptr, 0)
        != UNZ_OK)
        return std::nullopt;
    name.truncate(static_cast<qsizetype>(info.size_filename));
    EntryInfo entry;
    entry.name = decodeEntryName(name);
    entry.crc = static_cast<uint32_t>(info.crc);
    entry.size = resolveZip64(extra, {info.uncompressed_size, info.compressed_size, 0}).uncompressed;
    return entry;
}

namespace {

// The current entry's central record, read again at minizip's position; none
// when it does not describe the entry minizip listed.
std::optional<CentralRecord> currentRecord(ReadingArchive& archive, const EntryInfo& entry)
{
    unz64_file_pos position{};
    if (unzGetFilePos64(archive.handle(), &position) != UNZ_OK)
        return std::nullopt;
    std::optional<CentralRecord> record = readCentralRecord(archive.file(), position.pos_in_zip_directory);
    if (!record || decodeEntryName(record->name) != entry.name || record->uncompressedSize != entry.size)
        return std::nullopt;
    return record;
}

EntryRead entryRead(DataRead read)
{
    switch (read) {
    case DataRead::Ok: return EntryRead::Ok;
    case DataRead::OpenFailed: return EntryRead::OpenFailed;
    case DataRead::ReadFailed: return EntryRead::ReadFailed;
    case DataRead::CheckFailed: return EntryRead::CloseFailed;
    }
    return EntryRead::ReadFailed;
}

} // namespace

EntryRead readCurrentEntry(ReadingArchive& archive, const EntryInfo& entry,
                           const std::function<bool(const char*, size_t)>& sink)
{
    if (entry.size > VXZipMaximumEntrySize)
        return EntryRead::TooLarge;
    std::optional<CentralRecord> record = currentRecord(archive, entry);
    return record ? entryRead(readEntryData(archive.file(), *record, sink)) : EntryRead::OpenFailed;
}

EntryRead readCurrentEntryDeflated(ReadingArchive& archive, const EntryInfo& entry, QByteArray* out)
{
    if (entry.size > VXZipMaximumEntrySize)
        return EntryRead::TooLarge;
    std::optional<CentralRecord> record = currentRecord(archive, entry);
    return record ? entryRead(readDeflatedEntryBytes(archive.file(), *record, out)) : EntryRead::OpenFailed;
}

EntryRead readCurrentEntry(ReadingArchive& archive, const EntryInfo& entry, QByteArray* out)
{
    out->clear();
    // The declared size is only a claim: reserve no more than a modest amount
    // up front and let real bytes grow the buffer.
    out->reserve(static_cast<qsizetype>(std::min<uint64_t>(entry.size, 16 * 1024 * 1024)));
    const auto declared = static_cast<qsizetype>(entry.size);
    return readCurrentEntry(archive, entry, [out, declared](const char* bytes, size_t n) {
        // Grown in place, at most to the declared size (more bytes than that
        // fail the read): an append past the room copies the whole buffer
        // into a new one, so a part of 40 MB cost three buffers, 112 MB of
        // fresh pages.
        const qsizetype needed = out->size() + static_cast<qsizetype>(n);
        if (needed > out->capacity())
            out->reserve(std::max(needed, std::min(2 * out->capacity(), declared)));
        out->append(bytes, static_cast<qsizetype>(n));
        return true;
    });
}

} // namespace vxzip
