/*
 * Translates offsets by binary search over two parallel lists, the pieces and their starts in the
 * shown text, which the constructor fills together and no other method changes. Single offsets go
 * through shownOffset and textOffset, ranges pair those two, and shownString first widens its
 * range to whole pieces, builds their characters and then cuts out what was asked for.
 */
#include "window/accessibility/VXShownTextMap.h"

#include <algorithm>

VXShownTextMap::VXShownTextMap(std::vector<VXShownPiece> pieces, uint64_t textLength) : textLength_(textLength)
{
    uint64_t textEnd = 0;
    int64_t delta = 0;   // shown minus text before the piece
    for (VXShownPiece& piece : pieces) {
        // The location is checked against the text's length first, so the subtraction after it
        // cannot wrap below zero.
        if (piece.length == 0 || piece.location < textEnd || piece.location > textLength
            || piece.length > textLength - piece.location)
            continue;
        // This start counts only the pieces before it, so it is stored before delta takes in this
        // one. delta is signed because a piece may show fewer characters than it covers.
        shownStarts_.push_back(uint64_t(int64_t(piece.location) + delta));
        delta += int64_t(piece.shown.size()) - int64_t(piece.length);
        textEnd = piece.location + piece.length;
        pieces_.push_back(std::move(piece));
    }
}

uint64_t VXShownTextMap::shownLength() const
{
    if (pieces_.empty())
        return textLength_;
    const VXShownPiece& last = pieces_.back();
    return shownStarts_.back() + uint64_t(last.shown.size()) + (textLength_ - last.location - last.length);
}

ptrdiff_t VXShownTextMap::pieceAtOrBeforeText(uint64_t textOffset) const
{
    auto after = std::upper_bound(pieces_.begin(), pieces_.end(), textOffset,
                                  [](uint64_t offset, const VXShownPiece& piece) { return offset < piece.location; });
    return (after - pieces_.begin()) - 1;
}

ptrdiff_t VXShownTextMap::pieceAtOrBeforeShown(uint64_t shownOffset) const
{
    // A piece that shows nothing shares its start with what follows, so starts may repeat;
    // upper_bound then settles on the last of the equal ones.
    auto after = std::upper_bound(shownStarts_.begin(), shownStarts_.end(), shownOffset);
    return (after - shownStarts_.begin()) - 1;
}

uint64_t VXShownTextMap::shownOffset(uint64_t textOffset) const
{
    textOffset = std::min(textOffset, textLength_);
    const ptrdiff_t at = pieceAtOrBeforeText(textOffset);
    if (at < 0)
        return textOffset;
    const VXShownPiece& piece = pieces_[size_t(at)];
    const uint64_t end = piece.location + piece.length;
    // With a piece at 2 of length 1 showing "12.3", text offset 2 gives 2 and text offset 3 gives
    // 2 + 4 + 0 = 6.
    if (textOffset < end)
        return shownStarts_[size_t(at)];
    return shownStarts_[size_t(at)] + uint64_t(piece.shown.size()) + (textOffset - end);
}

uint64_t VXShownTextMap::textOffset(uint64_t shownOffset, bool roundUp) const
{
    shownOffset = std::min(shownOffset, shownLength());
    const ptrdiff_t at = pieceAtOrBeforeShown(shownOffset);
    if (at < 0)
        return shownOffset;
    const VXShownPiece& piece = pieces_[size_t(at)];
    const uint64_t inside = shownOffset - shownStarts_[size_t(at)];
    const uint64_t shown = uint64_t(piece.shown.size());
    if (inside == 0)
        return piece.location;
    if (inside < shown)
        return roundUp ? piece.location + piece.length : piece.location;
    return piece.location + piece.length + (inside - shown);
}

pf::Range VXShownTextMap::shownRange(pf::Range textRange) const
{
    const uint64_t from = shownOffset(textRange.location);
    const uint64_t to = textRange.length == 0 ? from : std::max(from, shownOffset(pf::maxRange(textRange)));
    return pf::makeRange(from, to - from);
}

pf::Range VXShownTextMap::textRange(pf::Range shownRange) const
{
    // The start rounds down and the end up, so a range that cuts into a piece takes in all of it.
    const uint64_t from = textOffset(shownRange.location, false);
    const uint64_t to = std::max(from, textOffset(pf::maxRange(shownRange), true));
    return pf::makeRange(from, to - from);
}

QString VXShownTextMap::shownString(pf::Range range, const std::function<QString(pf::Range)>& textOf) const
{
    const pf::Range covering = textRange(range);
    const uint64_t textEnd = pf::maxRange(covering);
    QString shown;
    uint64_t at = covering.location;
    ptrdiff_t piece = std::max<ptrdiff_t>(0, pieceAtOrBeforeText(at));
    for (; at < textEnd;) {
        // The piece found by its start may already have ended before this offset.
        while (size_t(piece) < pieces_.size() && pieces_[size_t(piece)].location + pieces_[size_t(piece)].length <= at)
            ++piece;
        const bool inPiece = size_t(piece) < pieces_.size() && pieces_[size_t(piece)].location <= at;
        if (inPiece) {
            const VXShownPiece& p = pieces_[size_t(piece)];
            shown += p.shown;
            at = p.location + p.length;
            ++piece;
            continue;
        }
        const uint64_t until =
            size_t(piece) < pieces_.size() ? std::min(textEnd, pieces_[size_t(piece)].location) : textEnd;
        shown += textOf(pf::makeRange(at, until - at));
        at = until;
    }
    const uint64_t shownStart = shownOffset(covering.location);
    // The built string begins at the covering range's shown start, so the surplus in front is cut
    // here. With "12.3" shown for the one character at 2, shown range (3, 4) covers text 2 to 4;
    // five characters are built and mid(1, 4) drops the "1".
    return shown.mid(qsizetype(range.location - shownStart), qsizetype(range.length));
}
