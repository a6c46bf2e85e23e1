#pragma once
// Reading an entry's bytes straight from the archive file, by what its
// central record says.
//
// minizip walks the central directory well, but it reads a record's Zip64
// extra field only where "unsigned long" has 32 bits: on Linux a compressed
// size or a local-header offset kept in that field stays the 32-bit marker,
// so the entry cannot be opened (a writer may keep them there for any size,
// as those that force Zip64 do). Here every Zip64 form is read: sizes,
// offset and disk number, each present when its 32-bit field holds the
// marker. Only stored and deflated entries are read; encrypted ones are not.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace vxzip {

// The archive as a file of bytes, for reading records and entry data.
class ArchiveFile {
public:
    explicit ArchiveFile(const QString& path);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Exactly n bytes at the offset, or false.
    bool readAt(uint64_t offset, char* out, size_t n) const;
    // Whether the file goes on for n bytes from the offset.
    bool holds(uint64_t offset, uint64_t n) const;
    // What stands before the archive proper (a self-extracting stub): the
    // central directory's positions count from there, as minizip counts
    // them. None when the end records cannot be read.
    std::optional<uint64_t> prefixLength();

private:
    int fd_;
    std::optional<std::optional<uint64_t>> prefix_;   // found once
};

// A central record with its Zip64 fields resolved.
struct CentralRecord {
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
    uint64_t localHeaderOffset = 0;
    QByteArray name;
    QByteArray extra;
};

// The record at the position (counted from the archive proper), none when
// it is no central record.
std::optional<CentralRecord> readCentralRecord(ArchiveFile& file, uint64_t position);

// The uncompressed size, compressed size and local-header offset given in
// 32 bits, each replaced by its Zip64 value when the field holds the marker
// and the extra field carries it.
struct Zip64Sizes {
    uint64_t uncompressed;
    uint64_t compressed;
    uint64_t offset;
};
Zip64Sizes resolveZip64(const QByteArray& extra, Zip64Sizes fields);

enum class DataRead { Ok, OpenFailed, ReadFailed, CheckFailed };

// Hands the entry's expanded bytes to the sink in pieces. It must expand to
// exactly its uncompressed size (no more is ever produced) with its CRC-32:
// fewer or more bytes, or a sink that refuses, are ReadFailed; a CRC that
// differs is CheckFailed; a local header that does not match, an unknown
// method or an encrypted entry is OpenFailed.
DataRead readEntryData(ArchiveFile& file, const CentralRecord& record,
                       const std::function<bool(const char*, size_t)>& sink);

// The deflated bytes of an entry as they stand in the archive, for a reader
// that inflates them later (and checks the CRC-32 and size then): the local
// header is checked as for readEntryData; an entry that is not deflated is
// OpenFailed.
DataRead readDeflatedEntryBytes(ArchiveFile& file, const CentralRecord& record, QByteArray* out);

} // namespace vxzip
