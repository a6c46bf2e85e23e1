#pragma once
// The characters of an attributed string, kept in a gap buffer.
//
// Why a gap buffer: an editor changes text at one place at a time, and the
// next change is nearly always close to the last one. The characters sit in
// one block with a hole (the gap) where the last edit was. Typing there
// fills the gap and deleting there widens it; no other character moves. An
// edit somewhere else first moves the gap, which moves only the characters
// between the old place and the new one. So typing costs the same in a text
// of ten thousand characters as in one of ten million, where a plain string
// moves its whole tail at every keystroke. Reading stays as cheap as in a
// plain string: a character is one comparison with the gap and one load, and
// any range is at most two contiguous pieces.
//
// A replacement by text of the same length is written in place and leaves
// the gap where it is, so rewriting one character far away (the end-of-text
// mark, which is refreshed after each edit) does not drag the gap there and
// back.
//
// What it does not make cheap: edits that keep alternating between two
// distant places move the characters between them each time. A piece table
// or a rope would avoid that, at the price of a tree walk for every character
// read; nothing in the editor edits that way.
//
// The block is a QString. A buffer without a gap shares it with the QString
// it was made from and hands it back without copying, and copies of a buffer
// share the block until one of them is edited (the first edit of a shared
// block copies it, as a QString does). Immutable attributed strings never
// have a gap.
//
// The gap grows by a quarter of the text when it runs out, so appending is
// amortised constant time, and shrinks when it has become larger than half
// the text (plus a few pages), so a text that lost most of its characters
// gives back its memory.
//
// Const members only read, and keep no cache: several threads may read one
// buffer while nobody edits it.

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>

namespace pf::detail {

class TextBuffer {
public:
    TextBuffer() = default;
    explicit TextBuffer(const QString& text) : buffer_(text) {}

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
    // All characters: the block itself when there is no gap, else a copy.
    QString toString() const;
    // The same characters without a gap (a copy when there is one).
    TextBuffer withoutGap() const;

    // Replaces [start, start + count) by `text`, which may be a view of this
    // very buffer.
    void replace(uint64_t start, uint64_t count, QStringView text);

    // Gives back the room kept for insertions.
    void squeeze();
    // A block of its own with room for insertions (a copy when the block is
    // shared or has too little room).
    void makeRoomForEditing();

    bool equals(const TextBuffer& other) const;
    // Depends on the characters only, not on where the gap is.
    size_t hash() const;

    // For tests: where the gap is and how many units it holds.
    uint64_t gapStart() const { return gapStart_; }
    uint64_t gapLength() const { return gapLength_; }

private:
    static uint64_t roomFor(uint64_t length);
    bool holds(QStringView text) const;
    void overwrite(uint64_t start, QStringView text);
    void moveGapOver(uint64_t start, uint64_t count);
    void growAtEnd(uint64_t start, uint64_t count, QStringView text);
    void rebuild(uint64_t start, uint64_t count, QStringView text, uint64_t gap);

    QString buffer_;          // the characters with the gap among them
    uint64_t gapStart_ = 0;   // meaningless while gapLength_ is 0
    uint64_t gapLength_ = 0;
};

} // namespace pf::detail
