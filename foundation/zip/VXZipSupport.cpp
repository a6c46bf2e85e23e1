#include "foundation/zip/VXZipSupport.h"

#include "foundation/zip/VXZipFunctions.h"

#include <QFile>
#include <QStringDecoder>

#include <zlib.h>

#include <algorithm>

namespace vxzip {

namespace {
constexpr uLong UTF8NamesFlag = 1 << 11;   // general purpose bit 11
constexpr unsigned ReadChunk = 64 * 1024;
constexpr uint64_t Zip64Marker32 = 0xFFFFFFFF;
constexpr uint16_t Zip64ExtraTag = 0x0001;

uint64_t littleEndian(const uint8_t* p, int bytes)
{
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The uncompressed size from the Zip64 extra field, when the 32-bit field
// holds the marker. The field's values stand in a fixed order (uncompressed,
// compressed size, offset, disk), each present only when its 32-bit field
// holds the marker.
std::optional<uint64_t> zip64UncompressedSize(const QByteArray& extra)
{
    const auto* p = reinterpret_cast<const uint8_t*>(extra.constData());
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const auto tag = static_cast<uint16_t>(littleEndian(p + at, 2));
        const auto length = static_cast<qsizetype>(littleEndian(p + at + 2, 2));
        if (at + 4 + length > extra.size())
            return std::nullopt;
        if (tag == Zip64ExtraTag && length >= 8)
            return littleEndian(p + at + 4, 8);
        at += 4 + length;
    }
    return std::nullopt;
}
}

ReadingArchive::ReadingArchive(const QString& path) : handle_(unzOpen64(QFile::encodeName(path).constData())) {}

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
    entry.size = info.uncompressed_size;
    entry.crc = static_cast<uint32_t>(info.crc);
    if (entry.size == Zip64Marker32) {
        if (std::optional<uint64_t> size = zip64UncompressedSize(extra))
            entry.size = *size;
    }
    return entry;
}

EntryRead readCurrentEntry(unzFile handle, const EntryInfo& entry, const std::function<bool(const char*, size_t)>& sink)
{
    if (entry.size > VXZipMaximumEntrySize)
        return EntryRead::TooLarge;
    if (unzOpenCurrentFile(handle) != UNZ_OK)
        return EntryRead::OpenFailed;
    QByteArray buffer(static_cast<qsizetype>(std::min<uint64_t>(entry.size, ReadChunk)), Qt::Uninitialized);
    uint64_t total = 0;
    uLong crc = ::crc32(0, nullptr, 0);
    while (total < entry.size) {
        auto want = static_cast<unsigned>(std::min<uint64_t>(entry.size - total, ReadChunk));
        int got = unzReadCurrentFile(handle, buffer.data(), want);
        if (got <= 0 || !sink(buffer.constData(), static_cast<size_t>(got))) {
            unzCloseCurrentFile(handle);
            return EntryRead::ReadFailed;
        }
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(buffer.constData()), static_cast<uInt>(got));
        total += static_cast<uint64_t>(got);
    }
    if (unzCloseCurrentFile(handle) != UNZ_OK || crc != entry.crc)
        return EntryRead::CloseFailed;
    return EntryRead::Ok;
}

EntryRead readCurrentEntry(unzFile handle, const EntryInfo& entry, QByteArray* out)
{
    out->clear();
    // The declared size is only a claim: reserve no more than a modest amount
    // up front and let real bytes grow the buffer.
    out->reserve(static_cast<qsizetype>(std::min<uint64_t>(entry.size, 16 * 1024 * 1024)));
    return readCurrentEntry(handle, entry, [out](const char* bytes, size_t n) {
        out->append(bytes, static_cast<qsizetype>(n));
        return true;
    });
}

} // namespace vxzip
