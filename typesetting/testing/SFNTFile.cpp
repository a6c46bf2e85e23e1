/*
 * Finds a table by its tag with a linear walk over the directory of a font file held in memory.
 * Both copying methods go through tableSpan, so they agree on which tables exist and how long they
 * are.
 */
#include "typesetting/testing/SFNTFile.h"

#include <cstring>

namespace {
constexpr size_t kDirectoryHeader = 12;
constexpr size_t kDirectoryRecord = 16;
} // namespace

pf::Ref<VXSFNTFile> VXSFNTFile::initWithFileData(const QByteArray& file)
{
    return pf::Ref<VXSFNTFile>(new VXSFNTFile(file));
}

VXFontTableSpan VXSFNTFile::tableSpan(uint32_t tag) const
{
    const VXFontTableSpan file(reinterpret_cast<const uint8_t*>(file_.constData()), size_t(file_.size()));
    const uint16_t count = file.u16(4);
    // Only the records that the file really holds are read.
    for (size_t i = 0; i < count && file.contains(kDirectoryHeader + i * kDirectoryRecord, kDirectoryRecord); ++i) {
        // Record 2 starts at 12 + 2 * 16 = 44, with its offset field at 52 and its length at 56.
        const size_t record = kDirectoryHeader + i * kDirectoryRecord;
        if (file.u32(record) != tag)
            continue;
        const uint32_t offset = file.u32(record + 8);
        const uint32_t length = file.u32(record + 12);
        return file.sub(offset, length);
    }
    return {};
}

uint64_t VXSFNTFile::getTableBuffer(uint32_t tag, void* destination) const
{
    const VXFontTableSpan table = tableSpan(tag);
    // A null destination only asks for the length, so a caller can size its buffer first.
    if (destination && !table.empty())
        std::memcpy(destination, table.data(), table.size());
    return table.size();
}

QByteArray VXSFNTFile::copyTableAsData(uint32_t tag) const
{
    const VXFontTableSpan table = tableSpan(tag);
    return QByteArray(reinterpret_cast<const char*>(table.data()), qsizetype(table.size()));
}
