/*
 * Finds and expands zip entries by parsing the archive's records directly, using positioned reads
 * on one file descriptor. prefixLength reads the end records to learn how many bytes stand before
 * the archive; the other positions are shifted by that amount. readCentralRecord turns a central
 * record into sizes, CRC and local-header offset, and that record then drives readEntryData, which
 * expands and checks the data, or readDeflatedEntryBytes, which copies it still compressed. Both
 * go through entryDataPosition, which checks the local header first.
 */
#include "foundation/zip/VXZipEntryReading.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vxzip {

namespace {

constexpr uint32_t CentralSignature = 0x02014b50;
constexpr uint32_t LocalSignature = 0x04034b50;
constexpr uint32_t EndSignature = 0x06054b50;
constexpr uint32_t Zip64EndSignature = 0x06064b50;
constexpr uint32_t Zip64LocatorSignature = 0x07064b50;
// A 32-bit field holding this value says that the real one stands in the Zip64 extra field.
constexpr uint64_t Marker32 = 0xFFFFFFFF;
constexpr uint16_t Zip64ExtraTag = 0x0001;
// This and the sizes below cover only the fixed part of each record; names, extra fields and
// comments follow with lengths of their own.
constexpr size_t CentralRecordSize = 46;
constexpr size_t LocalHeaderSize = 30;
constexpr size_t EndRecordSize = 22;
constexpr size_t Zip64EndRecordSize = 56;
constexpr size_t Zip64LocatorSize = 20;
// The end record gives its comment length in 16 bits, which limits how far from the end of the
// file it can begin.
constexpr size_t LongestComment = 0xFFFF;
constexpr size_t Chunk = 64 * 1024;
constexpr uint16_t EncryptedFlag = 1;

// Goes from the last byte down, so the first ends up lowest: 50 4b 03 04 gives 0x04034b50. count
// may be at most 8.
uint64_t littleEndian(const char* bytes, int count)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes);
    uint64_t v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The Zip64 values of an extra field in their fixed order, each present only
// when its 32-bit field holds the marker.
Zip64Sizes resolveFrom(const char* field, qsizetype length, Zip64Sizes fields)
{
    qsizetype at = 0;
    // The order of this list is the order in the extra field. If uncompressed and offset hold the
    // marker and compressed is 500, the first eight bytes go to uncompressed, the next eight to
    // offset, and 500 stays.
    for (uint64_t* value : {&fields.uncompressed, &fields.compressed, &fields.offset}) {
        if (*value != Marker32)
            continue;
        // A field cut short leaves this value and the later ones as they were, marker included.
        if (at + 8 > length)
            break;
        *value = littleEndian(field + at, 8);
        at += 8;
    }
    return fields;
}

// Streams `size` compressed bytes from the offset through raw inflate.
class Inflation {
public:
    // Negative window bits select raw deflate, the form zip entries use, without zlib header or
    // trailer. z_ is zeroed before this runs, so zlib takes its default allocators.
    Inflation() { ok_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK; }
    ~Inflation()
    {
        if (ok_)
            inflateEnd(&z_);
    }
    // A copy would share the inflate state and end it a second time.
    Inflation(const Inflation&) = delete;
    Inflation& operator=(const Inflation&) = delete;
    bool ok() const { return ok_; }
    z_stream& stream() { return z_; }

private:
    z_stream z_{};
    bool ok_ = false;
};

} // namespace

// A failed open raises nothing: fd_ stays negative, and readAt, holds and prefixLength then report
// failure.
ArchiveFile::ArchiveFile(const QString& path)
    : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
{
}

ArchiveFile::~ArchiveFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool ArchiveFile::readAt(uint64_t offset, char* out, size_t n) const
{
    // off_t is signed, so a larger offset would turn negative in the cast below.
    if (fd_ < 0 || offset > uint64_t(INT64_MAX))
        return false;
    while (n > 0) {
        // pread takes its own offset and does not move the descriptor's file position, so reads of
        // records and data can be mixed freely. It may deliver less than asked, hence the loop.
        const ssize_t got = ::pread(fd_, out, n, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before n bytes were read; out may already be partly written by
        // then.
        if (got <= 0)
            return false;
        out += got;
        n -= size_t(got);
        offset += uint64_t(got);
    }
    return true;
}

bool ArchiveFile::holds(uint64_t offset, uint64_t n) const
{
    struct stat st;
    // Comparing n with what is left after the offset avoids a sum that could overflow. In a file
    // of 100 bytes, offset 90 holds 10 bytes but not 11.
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && offset <= uint64_t(st.st_size) && n <= uint64_t(st.st_size) - offset;
}

std::optional<uint64_t> ArchiveFile::prefixLength()
{
    if (prefix_)
        return *prefix_;
    // Engages the outer optional with an empty inner one, so each early return below is remembered
    // as a failure and the file is not searched again.
    prefix_.emplace();
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || uint64_t(st.st_size) < EndRecordSize)
        return std::nullopt;
    const auto fileSize = uint64_t(st.st_size);
    // The end record is the last one in the tail that a comment may follow.
    const uint64_t tailStart = fileSize - std::min<uint64_t>(fileSize, EndRecordSize + LongestComment);
    QByteArray tail(qsizetype(fileSize - tailStart), Qt::Uninitialized);
    if (!readAt(tailStart, tail.data(), size_t(tail.size())))
        return std::nullopt;
    // Searching back from 22 bytes before the end guarantees that a whole end record fits after
    // the match, so the fixed offsets read below stay inside the tail.
    const qsizetype end = tail.lastIndexOf(QByteArray("PK\x05\x06", 4), tail.size() - qsizetype(EndRecordSize));
    if (end < 0)
        return std::nullopt;
    const uint64_t endPosition = tailStart + uint64_t(end);
    uint64_t recordPosition = endPosition;
    uint64_t directorySize = littleEndian(tail.constData() + end + 12, 4);
    uint64_t directoryOffset = littleEndian(tail.constData() + end + 16, 4);
    // A Zip64 locator just before the end record names the Zip64 end record,
    // which holds the directory's true place (minizip counts from it).
    char locator[Zip64LocatorSize];
    if (endPosition >= Zip64LocatorSize && readAt(endPosition - Zip64LocatorSize, locator, sizeof locator)
        && littleEndian(locator, 4) == Zip64LocatorSignature) {
        char record[Zip64EndRecordSize];
        const uint64_t zip64Position = littleEndian(locator + 8, 8);
        if (!readAt(zip64Position, record, sizeof record) || littleEndian(record, 4) != Zip64EndSignature)
            return std::nullopt;
        recordPosition = zip64Position;
        directorySize = littleEndian(record + 40, 8);
        directoryOffset = littleEndian(record + 48, 8);
    } else if (littleEndian(tail.constData() + end, 4) != EndSignature) {
        return std::nullopt;
    }
    // Written with subtractions so that large values from the file cannot wrap; it also keeps the
    // result below from going under zero.
    if (directoryOffset > recordPosition || directorySize > recordPosition - directoryOffset)
        return std::nullopt;
    // The directory ends where the end record begins, so any surplus lies before the archive. With
    // the record at 1500, a directory of 300 bytes and a stated offset of 1000, the prefix is 200.
    prefix_->emplace(recordPosition - directoryOffset - directorySize);
    return *prefix_;
}

Zip64Sizes resolveZip64(const QByteArray& extra, Zip64Sizes fields)
{
    const char* p = extra.constData();
    // Each block is a two-byte tag, a two-byte length and that many bytes. A foreign block of
    // length 5 at 0 therefore puts the next one at 9.
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const auto tag = uint16_t(littleEndian(p + at, 2));
        const auto length = qsizetype(littleEndian(p + at + 2, 2));
        // A block that claims more than the field holds ends the walk, and the 32-bit values stand
        // as given.
        if (at + 4 + length > extra.size())
            break;
        if (tag == Zip64ExtraTag)
            return resolveFrom(p + at + 4, length, fields);
        at += 4 + length;
    }
    return fields;
}

std::optional<CentralRecord> readCentralRecord(ArchiveFile& file, uint64_t position)
{
    const std::optional<uint64_t> prefix = file.prefixLength();
    char fixed[CentralRecordSize];
    if (!prefix || !file.readAt(*prefix + position, fixed, sizeof fixed) || littleEndian(fixed, 4) != CentralSignature)
        return std::nullopt;
    CentralRecord record;
    record.flags = uint16_t(littleEndian(fixed + 8, 2));
    record.method = uint16_t(littleEndian(fixed + 10, 2));
    record.crc = uint32_t(littleEndian(fixed + 16, 4));
    // Both lengths are 16-bit fields, so a damaged record can ask for at most 65535 bytes each.
    record.name.resize(qsizetype(littleEndian(fixed + 28, 2)));
    record.extra.resize(qsizetype(littleEndian(fixed + 30, 2)));
    const uint64_t variable = *prefix + position + CentralRecordSize;
    if (!file.readAt(variable, record.name.data(), size_t(record.name.size()))
        || !file.readAt(variable + uint64_t(record.name.size()), record.extra.data(), size_t(record.extra.size())))
        return std::nullopt;
    // The values are passed in the member order of Zip64Sizes, uncompressed first, although the
    // record itself has the compressed size (at 20) before the uncompressed one (at 24). Swapping
    // them would assign the Zip64 values to the wrong sizes.
    const Zip64Sizes sizes = resolveZip64(
        record.extra, {littleEndian(fixed + 24, 4), littleEndian(fixed + 20, 4), littleEndian(fixed + 42, 4)});
    record.uncompressedSize = sizes.uncompressed;
    record.compressedSize = sizes.compressed;
    record.localHeaderOffset = sizes.offset;
    return record;
}

namespace {

// Where the entry's data begins, past its local header; none when the entry
// cannot be opened (encrypted, an unknown method, a local header that does
// not match).
std::optional<uint64_t> entryDataPosition(ArchiveFile& file, const CentralRecord& record)
{
    const std::optional<uint64_t> prefix = file.prefixLength();
    char local[LocalHeaderSize];
    if (!prefix || (record.flags & EncryptedFlag) || (record.method != 0 && record.method != Z_DEFLATED)
        || !file.readAt(*prefix + record.localHeaderOffset, local, sizeof local)
        || littleEndian(local, 4) != LocalSignature || littleEndian(local + 8, 2) != record.method)
        return std::nullopt;
    // Uses the local header's own name and extra lengths, because its extra field may differ in
    // length from the central one. Without a prefix, a header at 100 with a name of 8 and an extra
    // field of 20 puts the data at 158.
    return *prefix + record.localHeaderOffset + LocalHeaderSize + littleEndian(local + 26, 2)
           + littleEndian(local + 28, 2);
}

} // namespace

DataRead readDeflatedEntryBytes(ArchiveFile& file, const CentralRecord& record, QByteArray* out)
{
    const std::optional<uint64_t> position = entryDataPosition(file, record);
    if (!position || record.method != Z_DEFLATED)
        return DataRead::OpenFailed;
    // The bytes must stand in the file: a size beyond it fails the read
    // before anything is allocated for it.
    if (record.compressedSize > uint64_t(INT32_MAX) || !file.holds(*position, record.compressedSize))
        return DataRead::ReadFailed;
    out->resize(qsizetype(record.compressedSize));
    return file.readAt(*position, out->data(), size_t(out->size())) ? DataRead::Ok : DataRead::ReadFailed;
}

DataRead readEntryData(ArchiveFile& file, const CentralRecord& record,
                       const std::function<bool(const char*, size_t)>& sink)
{
    const std::optional<uint64_t> start = entryDataPosition(file, record);
    if (!start)
        return DataRead::OpenFailed;
    uint64_t position = *start;
    uint64_t compressedLeft = record.compressedSize;
    uint64_t produced = 0;
    uLong crc = ::crc32(0, nullptr, 0);
    auto deliver = [&](const char* bytes, size_t n) {
        if (n == 0)
            return true;
        // Tested before the sink sees the piece, so it never receives more than the declared size.
        // produced cannot pass that size, so the subtraction does not wrap.
        if (n > record.uncompressedSize - produced || !sink(bytes, n))
            return false;
        // The CRC is compared only after the last piece, so the sink may have taken bytes by the
        // time a failure is returned; what it holds counts only on Ok.
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes), uInt(n));
        produced += n;
        return true;
    };
    // Sized for the first piece. compressedLeft only shrinks, so no later piece is larger than
    // this buffer.
    QByteArray input(qsizetype(std::min<uint64_t>(compressedLeft, Chunk)), Qt::Uninitialized);
    if (record.method == 0) {
        // Stored data is not compressed, so two different sizes contradict each other.
        if (record.compressedSize != record.uncompressedSize)
            return DataRead::ReadFailed;
        while (compressedLeft > 0) {
            const auto n = size_t(std::min<uint64_t>(compressedLeft, Chunk));
            if (!file.readAt(position, input.data(), n) || !deliver(input.constData(), n))
                return DataRead::ReadFailed;
            position += n;
            compressedLeft -= n;
        }
    } else {
        Inflation inflation;
        if (!inflation.ok())
            return DataRead::OpenFailed;
        z_stream& z = inflation.stream();
        QByteArray output(qsizetype(Chunk), Qt::Uninitialized);
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            // Refills only once inflate has used up the input, since reading earlier would
            // overwrite bytes it has yet to take.
            if (z.avail_in == 0 && compressedLeft > 0) {
                const auto n = size_t(std::min<uint64_t>(compressedLeft, Chunk));
                if (!file.readAt(position, input.data(), n))
                    return DataRead::ReadFailed;
                position += n;
                compressedLeft -= n;
                z.next_in = reinterpret_cast<Bytef*>(input.data());
                z.avail_in = uInt(n);
            }
            z.next_out = reinterpret_cast<Bytef*>(output.data());
            z.avail_out = uInt(output.size());
            status = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR alone means only that no progress was possible. While compressed bytes
            // remain, the loop goes round and supplies them; with none left it could never end.
            if (status == Z_BUF_ERROR && z.avail_in == 0 && compressedLeft == 0)
                return DataRead::ReadFailed;   // the stream goes on past the entry
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return DataRead::ReadFailed;
            // Runs for the final Z_STREAM_END round too, which can still carry output.
            if (!deliver(output.constData(), size_t(output.size()) - z.avail_out))
                return DataRead::ReadFailed;
        }
    }
    // Catches data that ended early; an excess was already refused in deliver.
    if (produced != record.uncompressedSize)
        return DataRead::ReadFailed;
    return crc == record.crc ? DataRead::Ok : DataRead::CheckFailed;
}

} // namespace vxzip
