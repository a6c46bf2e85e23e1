#include "pf/GapBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pf::detail {

namespace {

void copyUnits(QChar* to, const QChar* from, uint64_t count)
{
    if (count > 0)
        std::memcpy(to, from, count * sizeof(QChar));
}

void moveUnits(QChar* to, const QChar* from, uint64_t count)
{
    if (count > 0)
        std::memmove(to, from, count * sizeof(QChar));
}

// Units of slack that a shrunken text may keep before its gap is given back.
constexpr uint64_t SlackBeforeShrinking = 4096;

} // namespace

uint64_t GapBlock::roomFor(uint64_t length) { return std::max<uint64_t>(32, length / 4); }

QStringView GapBlock::pieceFrom(uint64_t start, uint64_t end) const
{
    const QChar* units = buffer_.constData();
    if (start < gapStart_)
        return QStringView(units + start, static_cast<qsizetype>(std::min(end, gapStart_) - start));
    return QStringView(units + start + gapLength_, static_cast<qsizetype>(end - start));
}

void GapBlock::copyTo(QChar* out, uint64_t start, uint64_t count) const
{
    for (uint64_t at = start, end = start + count; at < end;) {
        QStringView piece = pieceFrom(at, end);
        copyUnits(out, piece.data(), static_cast<uint64_t>(piece.size()));
        out += piece.size();
        at += static_cast<uint64_t>(piece.size());
    }
}

QString GapBlock::substring(uint64_t start, uint64_t count) const
{
    if (count == 0)
        return QString();
    if (gapLength_ == 0 && start == 0 && count == length())
        return buffer_;
    QString result(static_cast<qsizetype>(count), Qt::Uninitialized);
    copyTo(result.data(), start, count);
    return result;
}

bool GapBlock::holds(QStringView text) const
{
    auto first = reinterpret_cast<std::uintptr_t>(buffer_.constData());
    auto at = reinterpret_cast<std::uintptr_t>(text.data());
    return !text.isEmpty() && at >= first && at < first + static_cast<std::uintptr_t>(buffer_.size()) * sizeof(QChar);
}

// ---- editing -------------------------------------------------------------------

void GapBlock::replace(uint64_t start, uint64_t count, QStringView text)
{
    if (holds(text)) {
        QString copy = text.toString();
        replace(start, count, copy);
        return;
    }
    const uint64_t inserted = static_cast<uint64_t>(text.size());
    if (inserted == count) {
        overwrite(start, text);
        return;
    }
    // A block shared with another buffer or string is never written: copying
    // it is needed anyway, so the copy also makes the gap.
    if (gapLength_ + count < inserted || !buffer_.isDetached()) {
        if (buffer_.isDetached() && start + count == length())
            growAtEnd(start, count, text);
        else
            rebuild(start, count, text, roomFor(length() - count + inserted));
        return;
    }
    moveGapOver(start, count);
    copyUnits(buffer_.data() + gapStart_, text.data(), inserted);
    gapStart_ += inserted;
    gapLength_ -= inserted;
    const uint64_t remaining = length();
    if (gapLength_ > remaining / 2 + SlackBeforeShrinking)
        rebuild(gapStart_, 0, {}, roomFor(remaining));
}

void GapBlock::overwrite(uint64_t start, QStringView text)
{
    if (text.isEmpty())
        return;
    QChar* units = buffer_.data();   // copies a shared block first
    const QChar* from = text.data();
    for (uint64_t at = start, end = start + static_cast<uint64_t>(text.size()); at < end;) {
        QStringView piece = pieceFrom(at, end);
        copyUnits(units + (piece.data() - buffer_.constData()), from, static_cast<uint64_t>(piece.size()));
        from += piece.size();
        at += static_cast<uint64_t>(piece.size());
    }
}

// Moves the gap to `start` and widens it over the `count` characters that
// follow, moving only the characters between the old gap and that range.
void GapBlock::moveGapOver(uint64_t start, uint64_t count)
{
    if (gapLength_ == 0)
        gapStart_ = start;   // an empty gap can stand anywhere
    QChar* units = buffer_.data();
    const uint64_t end = start + count;
    if (gapStart_ < start)
        moveUnits(units + gapStart_, units + gapStart_ + gapLength_, start - gapStart_);
    else if (gapStart_ > end)
        moveUnits(units + end + gapLength_, units + end, gapStart_ - end);
    gapStart_ = start;
    gapLength_ += count;
}

// Text that replaces the end of a block of our own makes the block longer
// where it is: realloc can lengthen a large block without copying it, where
// a new block would hold the old characters and the new ones at once (a
// text read in many pieces peaked at more than twice its size).
void GapBlock::growAtEnd(uint64_t start, uint64_t count, QStringView text)
{
    moveGapOver(start, count);   // the gap now runs to the end of the block
    const uint64_t inserted = static_cast<uint64_t>(text.size());
    const uint64_t total = start + inserted + roomFor(start + inserted);
    buffer_.reserve(static_cast<qsizetype>(total));   // exactly that, not the next doubling
    buffer_.resize(static_cast<qsizetype>(total));
    copyUnits(buffer_.data() + start, text.data(), inserted);
    gapStart_ = start + inserted;
    gapLength_ = total - gapStart_;
}

// A large block of our own whose gap ends it shrinks where it is (realloc
// gives the tail back without copying); any other is copied without its
// gap, which leaves no hole behind a small one: a reader squeezing text after
// text then reuses the block the last one left.
void GapBlock::squeeze()
{
    constexpr uint64_t kShrunkInPlaceFrom = 32768;   // units
    if (gapLength_ == 0)
        return;
    if (buffer_.isDetached() && gapStart_ + gapLength_ == static_cast<uint64_t>(buffer_.size()) &&
        gapStart_ >= kShrunkInPlaceFrom) {
        buffer_.resize(static_cast<qsizetype>(gapStart_));
        buffer_.squeeze();
        gapLength_ = 0;
        return;
    }
    rebuild(gapStart_, 0, {}, 0);
}

void GapBlock::makeRoomForEditing(uint64_t mostRoom)
{
    const uint64_t room = std::min(roomFor(length()), mostRoom);
    if (buffer_.isDetached() && gapLength_ >= room)
        return;
    rebuild(length(), 0, {}, std::max(gapLength_, room));
}

// Copies the characters into a new block, replacing [start, start + count)
// by `text` on the way and leaving a gap of `gap` units after it.
void GapBlock::rebuild(uint64_t start, uint64_t count, QStringView text, uint64_t gap)
{
    const uint64_t inserted = static_cast<uint64_t>(text.size());
    const uint64_t tail = length() - start - count;
    QString fresh(static_cast<qsizetype>(start + inserted + gap + tail), Qt::Uninitialized);
    QChar* units = fresh.data();
    copyTo(units, 0, start);
    copyUnits(units + start, text.data(), inserted);
    copyTo(units + start + inserted + gap, start + count, tail);
    buffer_ = std::move(fresh);
    gapStart_ = start + inserted;
    gapLength_ = gap;
}

} // namespace pf::detail
