#pragma once
// The pages of the last flow in pieces, each following a shift of its own:
// a piece holds the pages from its first index up to the next piece's. A
// page follows the shift of the piece that holds it, or none. An edit
// adds its change of length to the shift of the piece its kept pages
// begin in and to every later one, so that no kept page is visited to
// move and no page before the edit has to stop following, but the pages of
// that one piece before the edit (at most a piece's length).

#include "foundation/records/VXOffsetShift.h"

#include <cstdint>
#include <vector>

class VXShiftPieces {
public:
    // Pages laid out by a flow begin to follow a shift of their own in
    // pieces of this many.
    static constexpr uint64_t kPagesPerPiece = 64;
    // Pages that follow no shift join a neighbouring piece while it stays
    // at most this long, so that edits at many places add no pieces.
    static constexpr uint64_t kMostPagesPerPiece = 2 * kPagesPerPiece;

    struct Piece {
        pf::Ref<VXOffsetShift> shift;   // none: its pages follow no shift
        uint64_t first = 0;
        // The pages its shift counts as following it are all its own: no
        // page that left the list since may still follow it. A piece that
        // lost pages at its end to a flow does not know so any longer.
        bool countsItsPagesAlone = true;
    };

    // The shift the page at the index may follow (none when it may not).
    VXOffsetShift* shiftAt(uint64_t index) const;
    // The first index of the piece that holds the index.
    uint64_t pieceStartAt(uint64_t index) const;
    // Every page from the index on may follow a shift: a piece begins at
    // the index when the one holding it has none or none holds it, and
    // each later piece without one is given its own.
    void giveShiftsFrom(uint64_t index);
    // The pieces holding the index and every later one move by delta.
    void moveFrom(uint64_t index, int64_t delta);
    // After a flow that kept the first `keptBefore` pages and the pages
    // from oldIndex on, which now stand from newIndex up to `end`: the
    // pieces before hold the pages kept before, the piece of oldIndex and
    // the later ones move to the new indices, and nothing follows between
    // them (those pages join a neighbouring piece when it stays short).
    void keep(uint64_t keptBefore, uint64_t oldIndex, uint64_t newIndex, uint64_t end);
    // After a flow that kept the first `keptBefore` pages alone: the later
    // pieces are dropped (no later edit moves the pages that follow them).
    void keepBefore(uint64_t keptBefore);
    // The flow ended at `count` pages and may have taken pages out at its
    // end: the piece holding its last page and the later ones no longer
    // know that their shifts count their own pages alone.
    void flowEndedAt(uint64_t count);
    // Fresh pieces for the pages from `from` up to `to`, each with a shift
    // of its own (the pieces must end before `from`). Answers their shifts
    // in order, one for every kPagesPerPiece pages.
    std::vector<VXOffsetShift*> addPieces(uint64_t from, uint64_t to);
    const std::vector<Piece>& pieces() const { return pieces_; }
    void clear() { pieces_.clear(); }

private:
    // The position of the piece holding the index; pieces_.size() when none does.
    size_t positionAt(uint64_t index) const;
    // The first piece that holds the index or begins after it.
    size_t positionFrom(uint64_t index) const;

    // Adds to `kept` the pieces from `first` on, after `previous` (none:
    // the stretch is the first).
    static void joinUnfollowed(const Piece* previous, std::vector<Piece>& kept, uint64_t first, uint64_t next,
                               uint64_t nextEnd, const pf::Ref<VXOffsetShift>& nextShift);

    std::vector<Piece> pieces_;
};
