#include "foundation/zip/VXZipEntryAsGzip.h"

namespace {

// ID1 ID2, deflate, FEXTRA; no time, no extra flags, Unix; an extra field of
// four bytes: one subfield "Vz" of no data.
constexpr char kHeader[] = {'\x1f', '\x8b', '\x08', '\x04', 0, 0, 0, 0, 0, '\x03', 4, 0, 'V', 'z', 0, 0};

void appendGzipTrailerWord(QByteArray& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
}

} // namespace

QByteArray VXGzipMemberOfZipEntry(const VXZipEntryLeftDeflated& entry)
{
    QByteArray member;
    member.reserve(qsizetype(sizeof kHeader) + entry.deflated.size() + 8);
    member.append(kHeader, qsizetype(sizeof kHeader));
    member.append(entry.deflated);
    appendGzipTrailerWord(member, entry.crc);
    appendGzipTrailerWord(member, uint32_t(entry.size & 0xFFFFFFFFu));
    return member;
}

bool VXIsGzipMemberOfZipEntry(const QByteArray& member)
{
    return member.startsWith(QByteArray::fromRawData(kHeader, qsizetype(sizeof kHeader)));
}
