#pragma once
// A read-only view of the bytes of one font table (or a part of one): a
// pointer and a length. Every read is checked against the length, so code
// that follows offsets and counts read from a font can never leave the
// table. Reads that do not fit answer 0 and sub-spans that do not fit are
// empty; parsers test `contains` first wherever a short table must be told
// apart from a zero value.
//
// A span does not own its bytes. Spans handed out by a platform font stay
// valid for the life of that font.

#include <cstddef>
#include <cstdint>

// The four-character tag of a table, big-endian letters read as a number.
constexpr uint32_t VXFontTag(const char (&text)[5])
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

class VXFontTableSpan {
public:
    constexpr VXFontTableSpan() = default;
    constexpr VXFontTableSpan(const uint8_t* bytes, size_t length) : bytes_(length ? bytes : nullptr), length_(bytes ? length : 0) {}

    const uint8_t* data() const { return bytes_; }
    size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }

    // Whether count bytes from offset lie inside the span (no overflow).
    bool contains(size_t offset, size_t count) const { return offset <= length_ && count <= length_ - offset; }
    // Whether count records of recordSize bytes from offset lie inside.
    bool containsArray(size_t offset, size_t count, size_t recordSize) const
    {
        if (offset > length_)
            return false;
        return recordSize == 0 || count <= (length_ - offset) / recordSize;
    }

    uint8_t u8(size_t offset) const { return contains(offset, 1) ? bytes_[offset] : 0; }
    uint16_t u16(size_t offset) const
    {
        return contains(offset, 2) ? uint16_t((bytes_[offset] << 8) | bytes_[offset + 1]) : 0;
    }
    int16_t s16(size_t offset) const { return int16_t(u16(offset)); }
    uint32_t u32(size_t offset) const
    {
        if (!contains(offset, 4))
            return 0;
        return (uint32_t(bytes_[offset]) << 24) | (uint32_t(bytes_[offset + 1]) << 16) |
               (uint32_t(bytes_[offset + 2]) << 8) | uint32_t(bytes_[offset + 3]);
    }
    int32_t s32(size_t offset) const { return int32_t(u32(offset)); }

    // The count bytes from offset; empty when they do not all fit.
    VXFontTableSpan sub(size_t offset, size_t count) const
    {
        return contains(offset, count) ? VXFontTableSpan(bytes_ + offset, count) : VXFontTableSpan();
    }
    // Everything from offset to the end; empty when offset lies past the end.
    VXFontTableSpan from(size_t offset) const
    {
        return offset < length_ ? VXFontTableSpan(bytes_ + offset, length_ - offset) : VXFontTableSpan();
    }
    // At most count bytes from offset (as many as there are).
    VXFontTableSpan clampedSub(size_t offset, size_t count) const
    {
        VXFontTableSpan rest = from(offset);
        return rest.size() > count ? VXFontTableSpan(rest.bytes_, count) : rest;
    }

private:
    const uint8_t* bytes_ = nullptr;
    size_t length_ = 0;
};
