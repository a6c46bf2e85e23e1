#include "VXZipSupport.h"

#include "VXZipFunctions.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace vxzip {

namespace {
constexpr uLong UTF8NamesFlag = 1 << 11;   // general purpose bit 11
constexpr unsigned ReadChunk = 64 * 1024;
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

EntryRead readCurrentEntry(unzFile handle, uint64_t declaredSize, const std::function<bool(const char*, size_t)>& sink)
{
    if (declaredSize > VXZipMaximumEntrySize)
        return EntryRead::TooLarge;
    if (unzOpenCurrentFile(handle) != UNZ_OK)
        return EntryRead::OpenFailed;
    QByteArray buffer(static_cast<qsizetype>(std::min<uint64_t>(declaredSize, ReadChunk)), Qt::Uninitialized);
    uint64_t total = 0;
    while (total < declaredSize) {
        auto want = static_cast<unsigned>(std::min<uint64_t>(declaredSize - total, ReadChunk));
        int got = unzReadCurrentFile(handle, buffer.data(), want);
        if (got <= 0 || !sink(buffer.constData(), static_cast<size_t>(got))) {
            unzCloseCurrentFile(handle);
            return EntryRead::ReadFailed;
        }
        total += static_cast<uint64_t>(got);
    }
    // The CRC is checked here, now that every declared byte was read.
    return unzCloseCurrentFile(handle) == UNZ_OK ? EntryRead::Ok : EntryRead::CloseFailed;
}

EntryRead readCurrentEntry(unzFile handle, uint64_t declaredSize, QByteArray* out)
{
    out->clear();
    // The declared size is only a claim: reserve no more than a modest amount
    // up front and let real bytes grow the buffer.
    out->reserve(static_cast<qsizetype>(std::min<uint64_t>(declaredSize, 16 * 1024 * 1024)));
    return readCurrentEntry(handle, declaredSize, [out](const char* bytes, size_t n) {
        out->append(bytes, static_cast<qsizetype>(n));
        return true;
    });
}

} // namespace vxzip
