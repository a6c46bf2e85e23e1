#pragma once
// The characters of an attributed string, kept in gap blocks.
//
// Why a gap buffer: an editor changes text at one place at a time, and the
// next change is nearly always close to the last one. The characters sit in
// a block with a hole (the gap) where the last edit was (pf/GapBlock.h).
// Typing there fills the gap and deleting there widens it; no other
// character moves. An edit somewhere else first moves the gap, which moves
// only the characters between the old place and the new one.
//
// Why segments: in one block, the first edit after opening a book moved the
// gap from the end, where reading left it, to the edit: tens of megabytes.
// So a text longer than a segment's most (pf/TextSegments.h) is kept as
// consecutive segments of about 256 Ki units, each a gap block of its own,
// and an edit moves only the gap of its own segment: a jump of the edit
// point costs at most one segment's characters at any length. A short text
// (table cells, notes, most strings) stays one block, and reads as fast as
// a plain string; a long one finds the segment of an index by the segment
// it found last, else by a search over a few dozen starts. Any range is a
// few contiguous pieces: at most two in a short text, two per segment it
// covers in a long one.
//
// What it does not make cheap: edits that keep alternating between two
// distant places within one segment move the characters between them each
// time (at most a segment's worth). A piece table or a rope would avoid
// that, at the price of a tree walk for every character read; nothing in
// the editor edits that way.
//
// A text made from a QString shares its block until it is edited, and
// copies of a buffer share their blocks until one of them is edited (the
// first edit of a shared block copies that block, a segment of a long text).
// Immutable attributed strings never have a gap: they hold one block.
//
// Const members only read. Several threads may read one buffer while nobody
// edits it; the one thing a read remembers (a long text's last segment
// found) is a relaxed atomic taken only as a guess.

#include "pf/GapBlock.h"
#include "pf/TextSegments.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pf::detail {

class TextBuffer {
public:
    TextBuffer() = default;
    explicit TextBuffer(const QString& text) : whole_(text) {}
    TextBuffer(const TextBuffer& other);
    TextBuffer& operator=(const TextBuffer& other);
    TextBuffer(TextBuffer&&) noexcept = default;
    TextBuffer& operator=(TextBuffer&&) noexcept = default;

    uint64_t length() const { return segments_ ? segments_->length() : whole_.length(); }

    // index < length().
    QChar at(uint64_t index) const { return segments_ ? segments_->at(index) : whole_.at(index); }

    // The longest contiguous piece of [start, end) that begins at `start`;
    // start < end <= length().
    QStringView pieceFrom(uint64_t start, uint64_t end) const
    {
        return segments_ ? segments_->pieceFrom(start, end) : whole_.pieceFrom(start, end);
    }

    void copyTo(QChar* out, uint64_t start, uint64_t count) const;
    QString substring(uint64_t start, uint64_t count) const;
    // All characters: the block itself when there is one without a gap, else
    // a copy.
    QString toString() const;
    // The same characters in one block without a gap (a copy when there is a
    // gap or more than one block).
    TextBuffer withoutGap() const;

    // Replaces [start, start + count) by `text`, which may be a view of this
    // very buffer.
    void replace(uint64_t start, uint64_t count, QStringView text);

    // Gives back the room kept for insertions.
    void squeeze();
    // Blocks of its own with room for insertions (copies of the blocks that
    // are shared or have too little room). A long text is cut into segments
    // here, so that its first edit moves a segment's characters at most.
    void makeRoomForEditing();

    bool equals(const TextBuffer& other) const;
    // Depends on the characters only, not on where the gaps and segments are.
    size_t hash() const;

    // For tests: how many segments hold the text (1 for one block), and the
    // gap of the block edited last, in the text's indexes.
    size_t segmentCount() const { return segments_ ? segments_->count() : 1; }
    uint64_t gapStart() const { return segments_ ? segments_->gapStart() : whole_.gapStart(); }
    uint64_t gapLength() const { return segments_ ? segments_->gapLength() : whole_.gapLength(); }

private:
    void cutIfLong();

    GapBlock whole_;                          // a short text; empty while segments_ holds it
    std::unique_ptr<TextSegments> segments_;  // a long text
};

} // namespace pf::detail
