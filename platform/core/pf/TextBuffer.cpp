/*
 * Holds a text either in one gap block or, once it grows too long, in a list of segments. A
 * non-null segments_ decides which form is current, and whole_ is then empty. Edits go to the
 * current form and may switch it afterwards, while comparing and hashing read piece by piece and
 * give the same result for either form.
 */
#include "pf/TextBuffer.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace pf::detail {

TextBuffer::TextBuffer(const TextBuffer& other)
    : whole_(other.whole_), segments_(other.segments_ ? std::make_unique<TextSegments>(*other.segments_) : nullptr)
{
}

TextBuffer& TextBuffer::operator=(const TextBuffer& other)
{
    if (this != &other) {
        whole_ = other.whole_;
        // The segment list has a single owner, so the copy gets its own list instead of sharing
        // the pointer.
        segments_ = other.segments_ ? std::make_unique<TextSegments>(*other.segments_) : nullptr;
    }
    return *this;
}

void TextBuffer::copyTo(QChar* out, uint64_t start, uint64_t count) const
{
    if (!segments_) {
        whole_.copyTo(out, start, count);
        return;
    }
    // Each piece is a contiguous run that may stop before end, at a gap or a segment border, so
    // the loop advances by what it actually got.
    for (uint64_t at = start, end = start + count; at < end;) {
        QStringView piece = segments_->pieceFrom(at, end);
        std::memcpy(out, piece.data(), static_cast<size_t>(piece.size()) * sizeof(QChar));
        out += piece.size();
        at += static_cast<uint64_t>(piece.size());
    }
}

QString TextBuffer::substring(uint64_t start, uint64_t count) const
{
    if (!segments_)
        return whole_.substring(start, count);
    if (count == 0)
        return QString();
    // Left uninitialized because copyTo overwrites all count characters.
    QString result(static_cast<qsizetype>(count), Qt::Uninitialized);
    copyTo(result.data(), start, count);
    return result;
}

QString TextBuffer::toString() const { return substring(0, length()); }

TextBuffer TextBuffer::withoutGap() const
{
    return !segments_ && whole_.gapLength() == 0 ? *this : TextBuffer(toString());
}

// ---- editing -------------------------------------------------------------------

void TextBuffer::replace(uint64_t start, uint64_t count, QStringView text)
{
    if (!segments_) {
        whole_.replace(start, count, text);
        cutIfLong();
        return;
    }
    segments_->replace(start, count, text);
    // A text that has shrunk to one segment returns to the single block; segments_ must be reset,
    // or whole_ would be ignored.
    if (segments_->count() == 1) {
        whole_ = segments_->takeOnly();
        segments_.reset();
    }
}

// A text that has grown past a segment's most is cut into segments, once:
// from then on each edit moves at most its own segment's characters.
void TextBuffer::cutIfLong()
{
    if (whole_.length() <= TextSegments::Most)
        return;
    // The segments are built from whole_ before it is emptied.
    segments_ = std::make_unique<TextSegments>(whole_);
    whole_ = GapBlock();
}

void TextBuffer::squeeze()
{
    if (segments_)
        segments_->squeeze();
    else
        whole_.squeeze();
}

void TextBuffer::makeRoomForEditing()
{
    if (segments_) {
        segments_->makeRoomForEditing();
        return;
    }
    cutIfLong();
    // cutIfLong() may just have created segments, leaving whole_ empty, hence the second test.
    if (!segments_)
        whole_.makeRoomForEditing(TextSegments::Size);
}

// ---- comparing -----------------------------------------------------------------

bool TextBuffer::equals(const TextBuffer& other) const
{
    const uint64_t total = length();
    if (total != other.length())
        return false;
    // Shared blocks prove equality without reading the text; differing blocks prove nothing, so
    // the walk below decides.
    if (!segments_ && !other.segments_ && whole_.sameBlockAs(other.whole_))
        return true;
    if (segments_ && other.segments_ && segments_->sameBlocksAs(*other.segments_))
        return true;
    for (uint64_t at = 0; at < total;) {
        QStringView mine = pieceFrom(at, total), theirs = other.pieceFrom(at, total);
        // The two texts may be split differently. With pieces of 300 and 200, 200 characters are
        // compared and the next round starts at 200.
        qsizetype size = std::min(mine.size(), theirs.size());
        if (std::memcmp(mine.data(), theirs.data(), static_cast<size_t>(size) * sizeof(QChar)) != 0)
            return false;
        at += static_cast<uint64_t>(size);
    }
    return true;
}

size_t TextBuffer::hash() const
{
    // Hashed in blocks at fixed offsets, so that where the gaps and segments
    // split the text does not change the result.
    constexpr uint64_t Block = 512;
    QChar joined[Block];
    const uint64_t total = length();
    size_t seed = qHash(total);
    for (uint64_t at = 0; at < total; at += Block) {
        const uint64_t end = std::min(at + Block, total);
        QStringView block = pieceFrom(at, end);
        // A block broken by a gap or border is joined first. In a text of 700 split at 300, the
        // first piece has 300 of 512 characters, and hashing it alone would differ from the
        // unsplit text.
        if (static_cast<uint64_t>(block.size()) < end - at) {
            copyTo(joined, at, end - at);
            block = QStringView(joined, static_cast<qsizetype>(end - at));
        }
        // Each block's hash seeds the next, so the order of the blocks counts.
        seed = qHash(block, seed);
    }
    return seed;
}

} // namespace pf::detail
