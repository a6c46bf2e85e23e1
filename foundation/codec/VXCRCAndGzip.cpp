/*
 * Computes CRC-32 checksums and packs or unpacks a gzip member held whole in memory. zlib handles
 * only the raw deflate data here; the header and trailer are written and checked by hand around
 * it. Both directions run the same kind of loop: hand zlib a slice of input when it has none left,
 * make room for output, call it, and count what it produced. Expanding gives out contents only
 * after the bound, the end position, the checksum and the length have all been checked.
 */
#include "foundation/codec/VXCRCAndGzip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// zlib counts in 32-bit units; larger inputs are fed in slices of this size.
constexpr qsizetype kSlice = qsizetype(1) << 30;

constexpr unsigned char kGzipHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03};

// Header flags of a gzip member.
enum : uint8_t { FHCRC = 0x02, FEXTRA = 0x04, FNAME = 0x08, FCOMMENT = 0x10, FRESERVED = 0xE0 };

// Lowest byte first: 0x12345678 is appended as 78 56 34 12.
void appendLittleEndian32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

uint32_t readLittleEndian32(const unsigned char* p)
{
    // Each byte is widened before its shift; left as an int, a high fourth byte would be shifted
    // into the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The offset of the deflate data after the member header, or -1 when the
// header is not one of a deflate member or runs past the end.
qsizetype deflateDataOffset(const unsigned char* p, qsizetype size)
{
    if (size < 10 || p[0] != 0x1F || p[1] != 0x8B || p[2] != 0x08)
        return -1;
    const uint8_t flags = p[3];
    if (flags & FRESERVED)
        return -1;
    // The optional fields follow the ten fixed bytes in a set order (extra, name, comment, header
    // CRC), so they must be skipped in that order for the position to be right.
    qsizetype pos = 10;
    if (flags & FEXTRA) {
        if (size - pos < 2)
            return -1;
        // Two length bytes, low one first, then that many bytes: 04 01 means 260, so the position
        // goes from 10 to 272. It may now lie past the end, which the later tests catch.
        pos += 2 + (qsizetype(p[pos]) | qsizetype(p[pos + 1]) << 8);
    }
    for (uint8_t zeroTerminated : {uint8_t(FNAME), uint8_t(FCOMMENT)}) {
        if (!(flags & zeroTerminated))
            continue;
        // A string without its zero stops at size and is then stepped to size + 1, so the final
        // comparison refuses it. A name of five characters at 10 has its zero at 15 and leaves the
        // position at 16.
        while (pos < size && p[pos] != 0)
            ++pos;
        ++pos;   // the terminating zero
    }
    if (flags & FHCRC) {
        if (size - pos < 2)
            return -1;
        // The stored value is the low 16 bits of the CRC-32 over every header byte before it,
        // which is why it is checked last.
        const uint32_t headerCRC = uint32_t(::crc32(0, p, uInt(pos))) & 0xFFFF;
        if (headerCRC != (uint32_t(p[pos]) | uint32_t(p[pos + 1]) << 8))
            return -1;
        pos += 2;
    }
    return pos <= size ? pos : -1;
}

} // namespace

uint32_t update_crc(uint32_t crc, const unsigned char* bytes, int32_t count)
{
    // Beyond negative counts, which would turn into huge unsigned ones, this keeps the running
    // value when a null pointer comes with count 0; zlib would answer a null pointer with its
    // starting value.
    if (count <= 0)
        return crc;
    return uint32_t(::crc32(crc, bytes, uInt(count)));
}

uint32_t crc(const unsigned char* bytes, int32_t count)
{
    return update_crc(0, bytes, count);
}

uint32_t crc32(const QByteArray& data)
{
    uLong c = ::crc32(0, nullptr, 0);
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    for (qsizetype done = 0; done < data.size();) {
        const qsizetype n = std::min(kSlice, data.size() - done);
        c = ::crc32(c, p + done, uInt(n));
        done += n;
    }
    return uint32_t(c);
}

std::optional<QByteArray> gzip_compress(const QByteArray& data)
{
    if (data.isEmpty())
        return data;
    z_stream z{};
    // Negative window bits ask zlib for bare deflate data with no wrapper of its own, since the
    // header is already laid down by hand.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;

    QByteArray out(reinterpret_cast<const char*>(kGzipHeader), sizeof kGzipHeader);
    qsizetype produced = out.size();
    const auto* in = reinterpret_cast<const unsigned char*>(data.constData());
    qsizetype consumed = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // `consumed` counts bytes handed to zlib, not bytes it has used; new input is given only
        // once the previous slice is used up.
        if (z.avail_in == 0 && consumed < data.size()) {
            const qsizetype n = std::min(kSlice, data.size() - consumed);
            z.next_in = const_cast<unsigned char*>(in + consumed);
            z.avail_in = uInt(n);
            consumed += n;
        }
        if (out.size() - produced < 16384)
            out.resize(produced + std::max<qsizetype>(16384, qsizetype(deflateBound(&z, z.avail_in))));
        // The output pointer is set anew on every pass, because the resize may have moved the
        // array.
        const qsizetype room = std::min(kSlice, out.size() - produced);
        z.next_out = reinterpret_cast<unsigned char*>(out.data()) + produced;
        z.avail_out = uInt(room);
        // Z_FINISH starts with the call that gets the last slice and stays on until the stream
        // ends, since `consumed` no longer changes.
        status = deflate(&z, consumed == data.size() ? Z_FINISH : Z_NO_FLUSH);
        produced += room - qsizetype(z.avail_out);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            deflateEnd(&z);
            return std::nullopt;
        }
    }
    deflateEnd(&z);
    // Cuts off the unused room first, so that the trailer lands directly behind the deflate data.
    out.resize(produced);
    gzip_append_trailer(out, crc32(data), uint32_t(data.size()));
    return out;
}

void gzip_append_trailer(QByteArray& member, uint32_t crc, uint32_t length)
{
    appendLittleEndian32(member, crc);
    appendLittleEndian32(member, length);
}

std::optional<QByteArray> gzip_expand(const QByteArray& data)
{
    return gzip_expand(data, VXGzipMaximumExpandedSize);
}

std::optional<QByteArray> gzip_expand(const QByteArray& data, qsizetype maximumSize, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    // A negative bound becomes 0, and the top value is left out so that adding one for the
    // capacity cannot overflow.
    maximumSize = std::clamp<qsizetype>(maximumSize, 0, std::numeric_limits<qsizetype>::max() - 1);
    if (data.isEmpty())
        return data;
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    const qsizetype start = deflateDataOffset(p, size);
    // Ten header bytes and eight trailer bytes are the least a member can have; the last test
    // keeps eight bytes free after a longer header too.
    if (size < 18 || start < 0 || size - start < 8)
        return std::nullopt;

    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out;
    // One byte more than the bound is room enough to see that the contents
    // pass it.
    const qsizetype capacity = maximumSize + 1;
    out.resize(std::min(std::max<qsizetype>(size + size / 2, 1024), capacity));
    qsizetype produced = 0;
    qsizetype consumed = start;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (z.avail_in == 0 && consumed < size) {
            const qsizetype n = std::min(kSlice, size - consumed);
            z.next_in = const_cast<unsigned char*>(p + consumed);
            z.avail_in = uInt(n);
            consumed += n;
        }
        // Must come before the growth below: at full capacity the array cannot grow, and zlib
        // would be called with no room. With a bound of 100 the capacity is 101, and a 101st byte
        // ends the work here.
        if (produced > maximumSize) {
            inflateEnd(&z);
            if (tooLarge)
                *tooLarge = true;
            return std::nullopt;
        }
        if (produced == out.size()) {
            // Doubling keeps large expansions linear.
            out.resize(std::min(out.size() * 2, capacity));
        }
        const qsizetype room = std::min(kSlice, out.size() - produced);
        z.next_out = reinterpret_cast<unsigned char*>(out.data()) + produced;
        z.avail_out = uInt(room);
        status = inflate(&z, Z_NO_FLUSH);
        produced += room - qsizetype(z.avail_out);
        // With room for output, no progress means the input is used up.
        const bool stalled = status == Z_BUF_ERROR && z.avail_out != 0;
        if ((status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) || stalled) {
            // A damaged stream, or input that ends before the stream does:
            // nothing partial is handed out.
            inflateEnd(&z);
            return std::nullopt;
        }
    }
    // Input that zlib was given but left unused begins at the trailer: for a member of 1000 bytes,
    // 1000 handed over and 8 left give offset 992.
    const qsizetype trailer = consumed - qsizetype(z.avail_in);
    inflateEnd(&z);
    // The stream can end in the same call that wrote the byte past the bound, and then the loop's
    // own test doesn't run again.
    if (produced > maximumSize) {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    }
    // Exactly eight bytes also keeps both reads below inside the data; a second member joined on
    // is refused here.
    if (size - trailer != 8)
        return std::nullopt;   // a cut trailer, or bytes after it
    out.resize(produced);
    // The length is compared modulo 2^32, as the trailer stores it, and the checksum needs the
    // array already cut to the bytes produced.
    if (readLittleEndian32(p + trailer) != crc32(out) || readLittleEndian32(p + trailer + 4) != uint32_t(produced))
        return std::nullopt;
    return out;
}
