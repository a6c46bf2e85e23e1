#pragma once
// The characters of a long text as consecutive segments, each a gap block
// of its own (pf/TextBuffer.h says why).
//
// A segment holds from a quarter of `Size` to twice it: one that grows
// past that is cut into segments near `Size`, one that shrinks under it
// joins a neighbour. Where each segment starts is kept in a small array
// (a few dozen entries for a book), searched to find the segment of an
// index and counted again from the edited segment on after each edit.
//
// The segment a read found last is remembered for the next read near it.
// Several threads may read one text at once, so the memory of it is a
// relaxed atomic: a reader takes it only as a guess, checks it against the
// starts and searches when it is wrong, so whichever thread wrote it last
// never matters.

#include "pf/GapBlock.h"

#include <QStringView>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pf::detail {

class TextSegments {
public:
    static constexpr uint64_t Size = uint64_t(1) << 18;   // units a segment is cut to
    static constexpr uint64_t Most = 2 * Size;
    static constexpr uint64_t Least = Size / 4;

    // The characters of `whole` cut into segments, each with room to edit.
    explicit TextSegments(const GapBlock& whole);
    TextSegments(const TextSegments& other);
    TextSegments& operator=(const TextSegments&) = delete;

    uint64_t length() const { return starts_.back(); }
    size_t count() const { return blocks_.size(); }

    QChar at(uint64_t index) const
    {
        const size_t i = find(index);
        return blocks_[i].at(index - starts_[i]);
    }
    // The longest contiguous piece of [start, end) that begins at `start`;
    // it ends at the end of the gap or of the segment.
    QStringView pieceFrom(uint64_t start, uint64_t end) const;
    bool holds(QStringView text) const;
    bool sameBlocksAs(const TextSegments& other) const;

    void replace(uint64_t start, uint64_t count, QStringView text);
    void squeeze();
    void makeRoomForEditing();
    // The only segment left, once the text fits one block again.
    GapBlock takeOnly() { return std::move(blocks_.front()); }

    // The gap of the segment edited last, in the text's indexes.
    uint64_t gapStart() const { return starts_[edited_] + blocks_[edited_].gapStart(); }
    uint64_t gapLength() const { return blocks_[edited_].gapLength(); }

private:
    TextSegments() = default;
    // The segment that holds `index` (the last for the text's end).
    size_t find(uint64_t index) const
    {
        const size_t guess = lastFound_.load(std::memory_order_relaxed);
        if (guess < blocks_.size() && starts_[guess] <= index && index < starts_[guess + 1])
            return guess;
        return search(index);
    }
    size_t search(uint64_t index) const;
    void overwrite(uint64_t start, QStringView text);
    void replaceAcross(size_t first, uint64_t start, uint64_t count, QStringView text);
    void recountFrom(size_t first);
    void keepInBounds(size_t i);
    void cut(size_t i);
    void join(size_t i);
    template <class Read> void cutInto(size_t at, uint64_t length, Read read);

    std::vector<GapBlock> blocks_;
    std::vector<uint64_t> starts_;   // one per segment and the text's length after them
    size_t edited_ = 0;
    mutable std::atomic<size_t> lastFound_{0};
};

} // namespace pf::detail
