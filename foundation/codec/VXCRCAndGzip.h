#pragma once
// CRC-32 (the reflected polynomial 0xEDB88320 of zip and gzip) and a gzip
// container around raw deflate data, both over zlib. The unarchiver expands
// "main.xml.gz" with gzip_expand; gzip_compress writes that form.

#include <QByteArray>

#include <cstdint>
#include <optional>

// Continues a CRC-32 over more bytes: feeding data in pieces gives the same
// result as feeding it whole. A negative count counts as none.
uint32_t update_crc(uint32_t crc, const unsigned char* bytes, int32_t count);
// The CRC-32 of the bytes, from 0.
uint32_t crc(const unsigned char* bytes, int32_t count);
// The CRC-32 of all the bytes of the data, from 0.
uint32_t crc32(const QByteArray& data);

// A gzip member (no file name, time 0, operating system Unix) holding the data
// deflated; empty data comes back unchanged; none when zlib fails.
std::optional<QByteArray> gzip_compress(const QByteArray& data);

// Appends a gzip member's trailer: the CRC-32 of the contents and their
// length modulo 2^32, each little-endian. For callers that write the header
// and the deflate data themselves, such as a zip entry handed on as gzip.
void gzip_append_trailer(QByteArray& member, uint32_t crc, uint32_t length);

// The contents of one gzip member, as written by gzip_compress or by the
// standard tools (optional header fields such as a stored file name are
// skipped). None for anything that is not one complete, intact member: a bad
// header, a damaged or truncated deflate stream, a trailer whose CRC-32 or
// length disagrees with the expanded bytes, or bytes after the trailer. Empty
// data comes back unchanged.
std::optional<QByteArray> gzip_expand(const QByteArray& data);

// The bound of gzip_expand's contents (1 GiB, as for one zip entry): a small hostile
// member must not make a read allocate without bound.
inline constexpr qsizetype VXGzipMaximumExpandedSize = qsizetype(1) << 30;
// The same with a bound of the caller's: contents longer than it give none,
// and inflating stops at the first byte past it; *tooLarge (when given)
// says whether that was the reason.
std::optional<QByteArray> gzip_expand(const QByteArray& data, qsizetype maximumSize, bool* tooLarge = nullptr);
