#pragma once
// Read access to the UTF-16 units of a text without copying it: the range
// finders and the editable text part look at a few characters around an
// offset, so they must never take the whole text as one string (attributed
// text hands out its whole string only by copying it). A view is a few words
// and is passed by value; it is valid while the text it looks at stays
// unchanged.

#include "pf/AttributedString.h"

#include <QString>

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Breaks and controls: every character below U+0020 or from U+F500 to
// U+F50F. The scans for paragraph, section and page-style breaks pass over
// everything else eight units at a time.
constexpr bool VXIsBreakOrControlCandidate(char16_t c)
{
    return c < 0x20 || (c & 0xFFF0) == 0xF500;
}

namespace vxtextview {

#ifdef __SSE2__
// The lanes of eight units that hold candidates, all bits set.
inline __m128i candidateLanes(const char16_t* units)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    const __m128i control = _mm_cmpeq_epi16(_mm_subs_epu16(x, _mm_set1_epi16(0x1F)), _mm_setzero_si128());
    const __m128i block = _mm_cmpeq_epi16(_mm_and_si128(x, _mm_set1_epi16(short(0xFFF0))), _mm_set1_epi16(short(0xF500)));
    return _mm_or_si128(control, block);
}

// Whether any of 32 units is a candidate: a paragraph of ordinary text is
// passed over with one test per 32 units.
inline bool candidateAmong32(const char16_t* units)
{
    const __m128i lanes = _mm_or_si128(_mm_or_si128(candidateLanes(units), candidateLanes(units + 8)),
                                       _mm_or_si128(candidateLanes(units + 16), candidateLanes(units + 24)));
    return _mm_movemask_epi8(lanes) != 0;
}
#endif

// The index of the first unit from `low` to `high` in units[0, count);
// count when none.
inline size_t firstUnitBetween(const char16_t* units, size_t count, char16_t low, char16_t high)
{
    size_t i = 0;
#ifdef __SSE2__
    // A unit minus `low` is at most the span (unsigned) only for the units wanted.
    const __m128i from = _mm_set1_epi16(short(low)), span = _mm_set1_epi16(short(high - low));
    for (; i + 8 <= count; i += 8) {
        const __m128i x = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i)), from);
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(x, span), _mm_setzero_si128())))
            return i + size_t(__builtin_ctz(unsigned(mask))) / 2;
    }
#endif
    for (; i < count; ++i)
        if (units[i] >= low && units[i] <= high)
            return i;
    return count;
}

// The index of the first candidate in units[0, count); count when none.
inline size_t firstCandidate(const char16_t* units, size_t count)
{
    size_t i = 0;
#ifdef __SSE2__
    while (i + 32 <= count && !candidateAmong32(units + i))
        i += 32;
    for (; i + 8 <= count; i += 8)
        if (_mm_movemask_epi8(candidateLanes(units + i)))
            break;
#endif
    for (; i < count; ++i)
        if (VXIsBreakOrControlCandidate(units[i]))
            return i;
    return count;
}

// The index of the last candidate in units[0, count); count when none.
inline size_t lastCandidate(const char16_t* units, size_t count)
{
    size_t end = count;
#ifdef __SSE2__
    while (end >= 32 && !candidateAmong32(units + end - 32))
        end -= 32;
    for (; end >= 8; end -= 8)
        if (_mm_movemask_epi8(candidateLanes(units + end - 8)))
            break;
#endif
    for (; end > 0; --end)
        if (VXIsBreakOrControlCandidate(units[end - 1]))
            return end - 1;
    return count;
}

} // namespace vxtextview

class VXTextView {
public:
    VXTextView(const QString& s) : units_(reinterpret_cast<const char16_t*>(s.constData())), length_(uint64_t(s.size())) {}
    // Attributed text is read unit by unit: its characters need not lie in
    // one block.
    explicit VXTextView(const pf::AttributedString& s) : text_(&s), length_(s.length()) {}

    uint64_t length() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    // The unit at an index below the length.
    char16_t at(uint64_t index) const { return text_ ? text_->characterAtIndex(index).unicode() : units_[index]; }
    // The last unit; 0 for an empty text.
    char16_t last() const { return length_ ? at(length_ - 1) : 0; }
    // The first index in [from, to) whose unit satisfies the test; `to`
    // when there is none. Long stretches are read block by block.
    template <class Test> uint64_t firstIndexWhere(uint64_t from, uint64_t to, Test test) const
    {
        if (!text_) {
            for (uint64_t i = from; i < to; ++i)
                if (test(units_[i]))
                    return i;
            return to;
        }
        uint64_t found = to;
        visitPiecesForward(from, to, [&](QStringView piece, uint64_t start) {
            const char16_t* units = reinterpret_cast<const char16_t*>(piece.data());
            for (qsizetype k = 0; k < piece.size(); ++k)
                if (test(units[k])) {
                    found = start + uint64_t(k);
                    return true;
                }
            return false;
        });
        return found;
    }
    // The same, the test given a block of units at a time and answering the
    // index of the first unit found in it, or the block's length.
    template <class BlockTest> uint64_t firstIndexWhereBlocks(uint64_t from, uint64_t to, BlockTest test) const
    {
        if (!text_) {
            const size_t at = test(units_ + from, size_t(to - from));
            return from + uint64_t(at);
        }
        return firstIndexInPieces(from, to, test);
    }
    // The last index in [from, to) whose unit satisfies the test; pf::NotFound
    // when there is none.
    template <class Test> uint64_t lastIndexWhere(uint64_t from, uint64_t to, Test test) const
    {
        if (!text_) {
            for (uint64_t i = to; i > from; --i)
                if (test(units_[i - 1]))
                    return i - 1;
            return pf::NotFound;
        }
        uint64_t found = pf::NotFound;
        visitPiecesBackward(from, to, [&](QStringView piece, uint64_t start) {
            const char16_t* units = reinterpret_cast<const char16_t*>(piece.data());
            for (qsizetype k = piece.size(); k > 0; --k)
                if (test(units[k - 1])) {
                    found = start + uint64_t(k - 1);
                    return true;
                }
            return false;
        });
        return found;
    }
    // The first index in [from, to) of a unit from `low` to `high`, or `to`.
    uint64_t firstUnitBetween(uint64_t from, uint64_t to, char16_t low, char16_t high) const
    {
        return firstIndexInPieces(from, to, [&](const char16_t* units, size_t count) {
            return vxtextview::firstUnitBetween(units, count, low, high);
        });
    }
    // The same for tests that can only hold for breaks and controls
    // (VXIsBreakOrControlCandidate), with the other units passed over in
    // blocks.
    template <class Test> uint64_t firstBreakWhere(uint64_t from, uint64_t to, Test test) const
    {
        return firstIndexInPieces(from, to, [&](const char16_t* units, size_t count) -> size_t {
            for (size_t k = 0; k < count;) {
                const size_t candidate = k + vxtextview::firstCandidate(units + k, count - k);
                if (candidate == count || test(units[candidate]))
                    return candidate;
                k = candidate + 1;
            }
            return count;
        });
    }
    template <class Test> uint64_t lastBreakWhere(uint64_t from, uint64_t to, Test test) const
    {
        return lastIndexInPieces(from, to, [&](const char16_t* units, size_t count) -> size_t {
            for (size_t end = count; end > 0;) {
                const size_t candidate = vxtextview::lastCandidate(units, end);
                if (candidate == end)
                    return count;
                if (test(units[candidate]))
                    return candidate;
                end = candidate;
            }
            return count;
        });
    }
    QString substring(uint64_t location, uint64_t length) const
    {
        if (text_)
            return text_->substringWithRange(pf::makeRange(location, length));
        return QString(reinterpret_cast<const QChar*>(units_ + location), qsizetype(length));
    }

private:
    // Runs `find` (units, count -> index or count) over the blocks of
    // [from, to), first block first; the index found, or `to`.
    template <class Find> uint64_t firstIndexInPieces(uint64_t from, uint64_t to, Find find) const
    {
        if (from >= to)
            return to;
        if (!text_) {
            const size_t found = find(units_ + from, size_t(to - from));
            return from + found;
        }
        uint64_t found = to;
        visitPiecesForward(from, to, [&](QStringView piece, uint64_t start) {
            const size_t at = find(reinterpret_cast<const char16_t*>(piece.data()), size_t(piece.size()));
            if (at == size_t(piece.size()))
                return false;
            found = start + uint64_t(at);
            return true;
        });
        return found;
    }
    // The same from the last block back; pf::NotFound when nothing is found.
    template <class Find> uint64_t lastIndexInPieces(uint64_t from, uint64_t to, Find find) const
    {
        if (from >= to)
            return pf::NotFound;
        if (!text_) {
            const size_t found = find(units_ + from, size_t(to - from));
            return found < size_t(to - from) ? from + found : pf::NotFound;
        }
        uint64_t found = pf::NotFound;
        visitPiecesBackward(from, to, [&](QStringView piece, uint64_t start) {
            const size_t at = find(reinterpret_cast<const char16_t*>(piece.data()), size_t(piece.size()));
            if (at == size_t(piece.size()))
                return false;
            found = start + uint64_t(at);
            return true;
        });
        return found;
    }

    // Attributed text hands out its pieces of a range by looking up every
    // segment the range meets first, so a walk asks for a window at a time,
    // each twice the last: a unit found near where the walk begins (the
    // end of a paragraph, the break before it) costs one window however
    // far the range reaches. `visit(piece, its start)` answers whether to
    // stop.
    static constexpr uint64_t kFirstWindow = 4096;

    template <class Visit> void visitPiecesForward(uint64_t from, uint64_t to, Visit visit) const
    {
        for (uint64_t at = from, window = kFirstWindow; at < to; window *= 2) {
            const uint64_t end = to - at > window ? at + window : to;
            for (QStringView piece : text_->characterChunksInRange(pf::makeRange(at, end - at))) {
                if (visit(piece, at))
                    return;
                at += uint64_t(piece.size());
            }
        }
    }
    template <class Visit> void visitPiecesBackward(uint64_t from, uint64_t to, Visit visit) const
    {
        for (uint64_t end = to, window = kFirstWindow; end > from; window *= 2) {
            const uint64_t start = end - from > window ? end - window : from;
            const pf::CharacterChunks pieces = text_->characterChunksInRange(pf::makeRange(start, end - start));
            for (const QStringView* piece = pieces.end(); piece != pieces.begin();) {
                --piece;
                end -= uint64_t(piece->size());
                if (visit(*piece, end))
                    return;
            }
        }
    }

    const char16_t* units_ = nullptr;
    const pf::AttributedString* text_ = nullptr;
    uint64_t length_;
};
