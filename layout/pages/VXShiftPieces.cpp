#include "layout/pages/VXShiftPieces.h"

#include <algorithm>
#include <iterator>

size_t VXShiftPieces::positionAt(uint64_t index) const
{
    const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), index,
                                        [](uint64_t at, const Piece& piece) { return at < piece.first; });
    return after == pieces_.begin() ? pieces_.size() : size_t(after - pieces_.begin()) - 1;
}

size_t VXShiftPieces::positionFrom(uint64_t index) const
{
    const size_t at = positionAt(index);
    return at < pieces_.size() ? at : 0;   // (none holds it: every piece begins after it)
}

VXOffsetShift* VXShiftPieces::shiftAt(uint64_t index) const
{
    const size_t at = positionAt(index);
    return at < pieces_.size() ? pieces_[at].shift.get() : nullptr;
}

uint64_t VXShiftPieces::pieceStartAt(uint64_t index) const
{
    const size_t at = positionAt(index);
    return at < pieces_.size() ? pieces_[at].first : index;
}

void VXShiftPieces::giveShiftsFrom(uint64_t index)
{
    size_t at = positionAt(index);
    if (at == pieces_.size() || !pieces_[at].shift) {
        at = at == pieces_.size() ? 0 : at + 1;
        pieces_.insert(pieces_.begin() + int64_t(at), {VXOffsetShift::create(), index});
        if (at > 0 && pieces_[at - 1].first == index)   // the piece without a shift began there
            pieces_.erase(pieces_.begin() + int64_t(--at));
    }
    for (++at; at < pieces_.size(); ++at)
        if (!pieces_[at].shift)
            pieces_[at].shift = VXOffsetShift::create();
}

void VXShiftPieces::moveFrom(uint64_t index, int64_t delta)
{
    for (size_t at = positionFrom(index); at < pieces_.size(); ++at)
        if (pieces_[at].shift)
            pieces_[at].shift->add(delta);
}

// The pieces are changed in place: those before the edit stay, those
// after it only move to their new first indices, and only the few between
// are replaced, so that an edit copies no shift of the book's pieces.
void VXShiftPieces::keep(uint64_t keptBefore, uint64_t oldIndex, uint64_t newIndex, uint64_t end)
{
    const size_t holding = positionAt(oldIndex);
    const size_t from = positionFrom(oldIndex);
    size_t before = 0;   // the pieces of the pages kept before stand up to here
    for (; before < from && pieces_[before].first < keptBefore; ++before)
        // Its pages from keptBefore on were laid out anew: the old ones may
        // still follow its shift while they live.
        if (before + 1 >= pieces_.size() || pieces_[before + 1].first > keptBefore)
            pieces_[before].countsItsPagesAlone = false;
    // The piece the kept pages begin in may hold pages before them too,
    // which stopped following it, and the pages laid out anew follow
    // nothing: together they are a stretch whose pages follow no shift.
    uint64_t unfollowed = newIndex;
    if (holding < pieces_.size() && pieces_[holding].first < keptBefore)
        unfollowed = pieces_[holding].first;
    else if (keptBefore < newIndex)
        unfollowed = keptBefore;
    const size_t later = holding < pieces_.size() ? holding + 1 : from;
    const uint64_t holdingEnd = later < pieces_.size() ? pieces_[later].first - oldIndex + newIndex : end;
    const pf::Ref<VXOffsetShift> holdingShift = holding < pieces_.size() ? pieces_[holding].shift : nullptr;
    const bool holdingAlone = holding < pieces_.size() ? pieces_[holding].countsItsPagesAlone : true;
    std::vector<Piece> between;
    if (unfollowed < newIndex)
        joinUnfollowed(before > 0 ? &pieces_[before - 1] : nullptr, between, unfollowed, newIndex, holdingEnd, holdingShift);
    else
        between.push_back({holdingShift, newIndex});
    between.back().countsItsPagesAlone = between.back().countsItsPagesAlone && holdingAlone;
    size_t after = later;   // the pieces after the edit stand from here
    while (after < pieces_.size() && pieces_[after].first <= oldIndex)
        ++after;
    for (size_t at = after; at < pieces_.size(); ++at)
        pieces_[at].first = pieces_[at].first - oldIndex + newIndex;
    pieces_.erase(pieces_.begin() + int64_t(before), pieces_.begin() + int64_t(after));
    pieces_.insert(pieces_.begin() + int64_t(before), std::make_move_iterator(between.begin()),
                   std::make_move_iterator(between.end()));
}

// Pages that follow no shift may stand in any piece: only the pages that
// follow one must follow their piece's, and a kept page that follows none
// begins to follow its piece's as moved. So the stretch [first, next)
// whose pages follow nothing joins the piece before it or else the one
// after it, as long as the piece joined stays at most kMostPagesPerPiece
// long: an edit stops the pages of its piece before it, so a piece's
// length bounds what an edit visits. The piece before comes first, so
// that the piece after still begins at the kept pages and another edit
// at the same place stops none. No page is visited.
void VXShiftPieces::joinUnfollowed(const Piece* previous, std::vector<Piece>& kept, uint64_t first, uint64_t next,
                                   uint64_t nextEnd, const pf::Ref<VXOffsetShift>& nextShift)
{
    if (previous && next - previous->first <= kMostPagesPerPiece) {
        kept.push_back({nextShift, next});
        return;
    }
    const bool joinsNext = nextEnd - first <= kMostPagesPerPiece;
    kept.push_back({joinsNext ? nextShift : nullptr, first});
    if (!joinsNext)
        kept.push_back({nextShift, next});
}

void VXShiftPieces::keepBefore(uint64_t keptBefore)
{
    while (!pieces_.empty() && pieces_.back().first >= keptBefore)
        pieces_.pop_back();
    if (!pieces_.empty())   // the old pages after keptBefore may still follow its shift
        pieces_.back().countsItsPagesAlone = false;
}

void VXShiftPieces::flowEndedAt(uint64_t count)
{
    for (size_t at = positionFrom(count > 0 ? count - 1 : 0); at < pieces_.size(); ++at)
        pieces_[at].countsItsPagesAlone = false;
}

std::vector<VXOffsetShift*> VXShiftPieces::addPieces(uint64_t from, uint64_t to)
{
    std::vector<VXOffsetShift*> shifts;
    for (uint64_t first = from; first < to; first += kPagesPerPiece) {
        pieces_.push_back({VXOffsetShift::create(), first});
        shifts.push_back(pieces_.back().shift.get());
    }
    return shifts;
}
