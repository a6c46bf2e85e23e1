#pragma once
// What the zip writer, the accessor and the folder functions share: opening
// archives by path, naming entries, and reading an entry's bytes with the
// checks that keep a hostile archive from doing harm.

#include "foundation/zip/VXZipEntryReading.h"

#include <QByteArray>
#include <QString>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace vxzip {

// Closes a reading handle when it goes. minizip walks the entries; their
// bytes are read from the file beside it (see VXZipEntryReading.h).
class ReadingArchive {
public:
    explicit ReadingArchive(const QString& path);
    ~ReadingArchive();
    ReadingArchive(const ReadingArchive&) = delete;
    ReadingArchive& operator=(const ReadingArchive&) = delete;
    unzFile handle() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // The close result; the destructor does nothing more afterwards.
    int close();
    ArchiveFile& file() { return file_; }

private:
    unzFile handle_;
    ArchiveFile file_;
};

zipFile createArchive(const QString& path);

// Whether the file is a zip archive without entries: only an end record.
// (minizip cannot open such an archive, so readers check for it first.)
bool isEmptyArchive(const QString& path);

// Opens a new entry, deflated at the default level or stored. Names are
// written as UTF-8, with the format's UTF-8 flag set when they are not plain
// ASCII. Entries are marked as made on Unix with ordinary permissions (a
// folder entry, one whose name ends in "/", as a folder): other tools honour
// the UTF-8 flag only for such entries, and make unusable files and folders
// from entries without permissions. A name holding NUL is refused
// (ZIP_PARAMERROR): the format would keep only the part before it.
int openNewEntry(zipFile handle, const QString& name, zip_fileinfo info, bool compress);

// UTF-8, or Latin-1 byte for byte when the bytes are not UTF-8.
QString decodeEntryName(const QByteArray& bytes);

// The current entry as the central directory describes it.
struct EntryInfo {
    QString name;
    uint64_t size = 0;   // uncompressed
    uint32_t crc = 0;
};
// None when the record cannot be read. A size too large for 32 bits (or one
// that a writer chose to keep there anyway, as Info-ZIP's "zip -fz" does)
// stands in the record's Zip64 extra field: minizip reads that field only
// where "unsigned long" has 32 bits, so it is read here.
std::optional<EntryInfo> currentEntryInfo(unzFile handle);

enum class EntryRead { Ok, OpenFailed, TooLarge, ReadFailed, CloseFailed };

// Reads the archive's current entry, handing its bytes to the sink in pieces.
// An entry larger than VXZipMaximumEntrySize is refused before anything is
// read; fewer or more bytes than declared or a sink that refuses are
// ReadFailed, a CRC-32 that does not match the entry's CloseFailed.
EntryRead readCurrentEntry(ReadingArchive& archive, const EntryInfo& entry,
                           const std::function<bool(const char*, size_t)>& sink);
// The same into memory.
EntryRead readCurrentEntry(ReadingArchive& archive, const EntryInfo& entry, QByteArray* out);
// The current entry's deflated bytes, not inflated: OpenFailed for an entry
// that is stored rather than deflated. Nothing is checked against the CRC-32
// or the declared size here; whoever inflates the bytes must.
EntryRead readCurrentEntryDeflated(ReadingArchive& archive, const EntryInfo& entry, QByteArray* out);

} // namespace vxzip
