#include "pf/TextSegments.h"

#include <QString>

#include <algorithm>
#include <iterator>

namespace pf::detail {

namespace {

// The room a segment is given when it is cut: typing fills it only after
// sixteen thousand characters, and the room is memory the first edit in
// the segment maps in (a quarter of each would be megabytes for a book).
constexpr uint64_t RoomWhenCut = 16384;

// Moves the starts from `first` on by `change` (modulo 2^64, so a shrink
// adds its complement): one add each, which the compiler does several at
// a time.
void shiftFrom(std::vector<uint64_t>& starts, size_t first, uint64_t change)
{
    for (size_t k = first, total = starts.size(); k < total; ++k)
        starts[k] += change;
}

} // namespace

TextSegments::TextSegments(const GapBlock& whole)
{
    cutInto(0, whole.length(), [&](QChar* out, uint64_t from, uint64_t count) { whole.copyTo(out, from, count); });
    starts_.assign(1, 0);
    recountFrom(0);
}

TextSegments::TextSegments(const TextSegments& other)
    : blocks_(other.blocks_),
      starts_(other.starts_),
      edited_(other.edited_),
      lastFound_(other.lastFound_.load(std::memory_order_relaxed))
{
}

size_t TextSegments::search(uint64_t index) const
{
    const size_t last = blocks_.size() - 1;
    const auto first = starts_.begin() + 1;
    const size_t found = static_cast<size_t>(std::upper_bound(first, starts_.begin() + 1 + last, index) - first);
    lastFound_.store(found, std::memory_order_relaxed);
    return found;
}

QStringView TextSegments::pieceFrom(uint64_t start, uint64_t end) const
{
    const size_t i = find(start);
    const uint64_t base = starts_[i];
    return blocks_[i].pieceFrom(start - base, std::min(end, starts_[i + 1]) - base);
}

bool TextSegments::holds(QStringView text) const
{
    return std::any_of(blocks_.begin(), blocks_.end(), [&](const GapBlock& block) { return block.holds(text); });
}

bool TextSegments::sameBlocksAs(const TextSegments& other) const
{
    return std::equal(blocks_.begin(), blocks_.end(), other.blocks_.begin(), other.blocks_.end(),
                      [](const GapBlock& a, const GapBlock& b) { return a.sameBlockAs(b); });
}

// ---- editing -------------------------------------------------------------------

// `text` may be a view of one of the segments. An edit within one segment
// hands it to that segment, which copies a view of itself first; an edit
// across segments uses it up in the first segment before any other is
// changed or dropped. Only a replacement of the same length written over
// several segments must copy it before it begins.
void TextSegments::replace(uint64_t start, uint64_t count, QStringView text)
{
    if (count == static_cast<uint64_t>(text.size())) {
        overwrite(start, text);
        return;
    }
    const size_t i = find(start);
    if (start + count <= starts_[i + 1]) {
        const uint64_t before = blocks_[i].length();
        blocks_[i].replace(start - starts_[i], count, text);
        shiftFrom(starts_, i + 1, blocks_[i].length() - before);
    } else {
        replaceAcross(i, start, count, text);
        recountFrom(i);
        keepInBounds(i + 1);   // may have lost its first characters
    }
    edited_ = i;
    keepInBounds(std::min(i, blocks_.size() - 1));
    edited_ = std::min(edited_, blocks_.size() - 1);
}

// A replacement of the same length is written where it stands, segment by
// segment, so no gap moves and no segment changes its length.
void TextSegments::overwrite(uint64_t start, QStringView text)
{
    const uint64_t end = start + static_cast<uint64_t>(text.size());
    if (const size_t i = find(start); end <= starts_[i + 1]) {
        blocks_[i].replace(start - starts_[i], static_cast<uint64_t>(text.size()), text);
        return;
    }
    if (holds(text)) {
        const QString copy = text.toString();
        overwrite(start, copy);
        return;
    }
    for (uint64_t at = start; at < end;) {
        const size_t i = find(at);
        const uint64_t count = std::min(end, starts_[i + 1]) - at;
        blocks_[i].overwrite(at - starts_[i], text.sliced(static_cast<qsizetype>(at - start),
                                                          static_cast<qsizetype>(count)));
        at += count;
    }
}

// A range that runs past segment `first`: that segment takes the text in
// place of its part, the segments the range covers go, and the one where
// it ends loses its first characters.
void TextSegments::replaceAcross(size_t first, uint64_t start, uint64_t count, QStringView text)
{
    const uint64_t local = start - starts_[first];
    uint64_t rest = start + count - starts_[first + 1];
    blocks_[first].replace(local, blocks_[first].length() - local, text);
    size_t end = first + 1;
    while (end < blocks_.size() && blocks_[end].length() <= rest)
        rest -= blocks_[end++].length();
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(first + 1),
                  blocks_.begin() + static_cast<std::ptrdiff_t>(end));
    if (rest > 0)
        blocks_[first + 1].replace(0, rest, {});
}

void TextSegments::recountFrom(size_t first)
{
    starts_.resize(blocks_.size() + 1);
    for (size_t k = first; k < blocks_.size(); ++k)
        starts_[k + 1] = starts_[k] + blocks_[k].length();
}

void TextSegments::keepInBounds(size_t i)
{
    if (i >= blocks_.size())
        return;
    const uint64_t length = blocks_[i].length();
    if (length > Most)
        cut(i);
    else if (length < Least && blocks_.size() > 1)
        join(i);
}

void TextSegments::cut(size_t i)
{
    const GapBlock old = std::move(blocks_[i]);
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
    cutInto(i, old.length(), [&](QChar* out, uint64_t from, uint64_t count) { old.copyTo(out, from, count); });
    recountFrom(i);
}

// Joins segment `i` with its shorter neighbour; what they hold together is
// cut again if it is more than one segment's worth.
void TextSegments::join(size_t i)
{
    size_t first = i == 0 ? 0 : i - 1;
    if (i > 0 && i + 1 < blocks_.size() && blocks_[i + 1].length() < blocks_[i - 1].length())
        first = i;
    const GapBlock a = std::move(blocks_[first]), b = std::move(blocks_[first + 1]);
    const auto at = blocks_.begin() + static_cast<std::ptrdiff_t>(first);
    blocks_.erase(at, at + 2);
    const uint64_t split = a.length();
    cutInto(first, split + b.length(), [&](QChar* out, uint64_t from, uint64_t count) {
        const uint64_t fromA = from < split ? std::min(count, split - from) : 0;
        a.copyTo(out, from, fromA);
        b.copyTo(out + fromA, from + fromA - split, count - fromA);
    });
    recountFrom(first);
}

// Puts `length` characters, which `read` copies out, at segment `at` as
// segments of about `Size` each.
template <class Read> void TextSegments::cutInto(size_t at, uint64_t length, Read read)
{
    const uint64_t pieces = std::max<uint64_t>(1, (length + Size - 1) / Size);
    std::vector<GapBlock> made;
    made.reserve(pieces);
    for (uint64_t k = 0, from = 0; k < pieces; ++k) {
        const uint64_t count = length / pieces + (k < length % pieces ? 1 : 0);
        made.push_back(GapBlock::filled(count, RoomWhenCut, [&](QChar* out) { read(out, from, count); }));
        from += count;
    }
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(made.begin()),
                   std::make_move_iterator(made.end()));
}

void TextSegments::squeeze()
{
    for (GapBlock& block : blocks_)
        block.squeeze();
}

void TextSegments::makeRoomForEditing()
{
    for (GapBlock& block : blocks_)
        block.makeRoomForEditing(RoomWhenCut);
}

} // namespace pf::detail
