#pragma once
// Offsets of a text and of the text as the page shows it, side by side. The
// page shows most characters as they are; pieces of the text (the
// placeholders of a heading's number and title, of a field, of a note's
// reference, of a table) show other characters, more or fewer. A piece
// shows as a whole: an offset inside one stands for its start or its end.

#include "pf/Geometry.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct VXShownPiece {
    uint64_t location = 0;   // in the text
    uint64_t length = 0;
    QString shown;
};

class VXShownTextMap {
public:
    VXShownTextMap() = default;
    // Pieces in increasing order that do not overlap, are not empty and lie
    // in the text of the length; others are left out.
    VXShownTextMap(std::vector<VXShownPiece> pieces, uint64_t textLength);

    uint64_t textLength() const { return textLength_; }
    uint64_t shownLength() const;
    const std::vector<VXShownPiece>& pieces() const { return pieces_; }

    // Where a text offset shows: inside a piece, its shown start.
    uint64_t shownOffset(uint64_t textOffset) const;
    // The text offset shown at the offset: inside a piece's shown text, the
    // piece's start, or its end when rounding up.
    uint64_t textOffset(uint64_t shownOffset, bool roundUp) const;
    pf::Range shownRange(pf::Range textRange) const;
    // The text range that covers the shown range (whole pieces).
    pf::Range textRange(pf::Range shownRange) const;
    // The shown characters of the shown range; textOf gives the text's own
    // characters of a text range.
    QString shownString(pf::Range shownRange, const std::function<QString(pf::Range)>& textOf) const;

private:
    // The last piece that starts at or before the text offset; -1 for none.
    ptrdiff_t pieceAtOrBeforeText(uint64_t textOffset) const;
    ptrdiff_t pieceAtOrBeforeShown(uint64_t shownOffset) const;

    std::vector<VXShownPiece> pieces_;
    std::vector<uint64_t> shownStarts_;   // each piece's start in the shown text
    uint64_t textLength_ = 0;
};
