#pragma once
// One block of characters with a hole (the gap) where the last edit was:
// the whole of a short text, or one segment of a long one (pf/TextBuffer.h
// says why).
//
// Typing at the gap fills it and deleting there widens it; no other
// character moves. An edit somewhere else first moves the gap, which moves
// only the characters between the old place and the new one. A replacement
// by text of the same length is written in place and leaves the gap where
// it is, so rewriting one character far away (the end-of-text mark, which
// is refreshed after each edit) does not drag the gap there and back.
//
// The block is a QString. A block without a gap is shared with the QString
// it was made from and handed back without copying, and copies share the
// block until one of them is edited (the first edit of a shared block copies
// it, as a QString does).
//
// The gap grows by a quarter of the characters when it runs out, so
// appending is amortised constant time, and shrinks when it has become
// larger than half the characters (plus a few pages), so a block that lost
// most of its characters gives back its memory.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <utility>

namespace pf::detail {

class GapBlock {
public:
    GapBlock() = default;
    explicit GapBlock(const QString& text) : buffer_(text) {}
    GapBlock(const GapBlock&) = default;
    GapBlock& operator=(const GapBlock&) = default;
    // A block moved from is left empty, never with a gap over no units.
    GapBlock(GapBlock&& other) noexcept
        : buffer_(std::move(other.buffer_)),
          gapStart_(std::exchange(other.gapStart_, 0)),
          gapLength_(std::exchange(other.gapLength_, 0))
    {
    }
    GapBlock& operator=(GapBlock&& other) noexcept
    {
        buffer_ = std::move(other.buffer_);
        gapStart_ = std::exchange(other.gapStart_, 0);
        gapLength_ = std::exchange(other.gapLength_, 0);
        return *this;
    }
    // `count` characters that `fill` writes, followed by `room` units of gap.
    template <class Fill> static GapBlock filled(uint64_t count, uint64_t room, Fill fill)
    {
        GapBlock block;
        block.buffer_ = QString(static_cast<qsizetype>(count + room), Qt::Uninitialized);
        fill(block.buffer_.data());
        block.gapStart_ = count;
        block.gapLength_ = room;
        return block;
    }

    uint64_t length() const { return static_cast<uint64_t>(buffer_.size()) - gapLength_; }

    // index < length().
    QChar at(uint64_t index) const
    {
        const QChar* units = buffer_.constData();
        return index < gapStart_ ? units[index] : units[index + gapLength_];
    }

    // The longest contiguous piece of [start, end) that begins at `start`;
    // start < end <= length().
    QStringView pieceFrom(uint64_t start, uint64_t end) const;

    void copyTo(QChar* out, uint64_t start, uint64_t count) const;
    QString substring(uint64_t start, uint64_t count) const;

    // Whether `text` points into this block.
    bool holds(QStringView text) const;
    // Whether both read the same units of one shared block.
    bool sameBlockAs(const GapBlock& other) const
    {
        return buffer_.constData() == other.buffer_.constData() && gapStart_ == other.gapStart_ &&
               gapLength_ == other.gapLength_ && buffer_.size() == other.buffer_.size();
    }

    // Replaces [start, start + count) by `text`, which may be a view of this
    // very block.
    void replace(uint64_t start, uint64_t count, QStringView text);
    // The same for a replacement of the same length, written in place.
    void overwrite(uint64_t start, QStringView text);

    // Gives back the room kept for insertions.
    void squeeze();
    // A block of its own with room for insertions, at most `mostRoom` units
    // unless the gap is already larger (a copy when the block is shared or
    // has too little room).
    void makeRoomForEditing(uint64_t mostRoom);

    static uint64_t roomFor(uint64_t length);

    uint64_t gapStart() const { return gapStart_; }
    uint64_t gapLength() const { return gapLength_; }

private:
    void moveGapOver(uint64_t start, uint64_t count);
    void growAtEnd(uint64_t start, uint64_t count, QStringView text);
    void rebuild(uint64_t start, uint64_t count, QStringView text, uint64_t gap);

    QString buffer_;          // the characters with the gap among them
    uint64_t gapStart_ = 0;   // meaningless while gapLength_ is 0
    uint64_t gapLength_ = 0;
};

} // namespace pf::detail
