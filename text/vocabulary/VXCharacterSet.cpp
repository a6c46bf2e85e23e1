/*
 * Keeps small sets of UTF-16 units as sorted vectors and searches text for their members. Shared
 * sets are built on first use and handed out by reference, while the citation scan set is built
 * anew for each call. Both public searches clamp the range to the text before scanning. Forward
 * scans share one helper, which skips units outside the span from lowest to highest member and
 * tests only the rest for membership; backward scans test through contains() directly.
 */
#include "text/vocabulary/VXCharacterSet.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

VXCharacterSet::VXCharacterSet(std::initializer_list<char16_t> members)
{
    for (char16_t c : members)
        add(c);
}

void VXCharacterSet::add(char16_t c)
{
    // Inserting at the lower bound keeps members_ ascending and free of duplicates, whatever the
    // order of the calls. The binary search, the span taken from front() and back(), and
    // operator== rely on this.
    auto at = std::lower_bound(members_.begin(), members_.end(), c);
    if (at == members_.end() || *at != c)
        members_.insert(at, c);
}

bool VXCharacterSet::contains(char16_t c) const
{
    // Sets hold marks and controls; most characters of a text fall outside
    // their span, which two comparisons tell (texts are scanned whole).
    if (members_.empty() || c < members_.front() || c > members_.back())
        return false;
    return std::binary_search(members_.begin(), members_.end(), c);
}

const VXCharacterSet& sectionBreaksCharacterSet()
{
    static const VXCharacterSet set{VXPageStyleBreakCharacter, VXSectionBreakCharacter};
    return set;
}

const VXCharacterSet& indexMarkCharacterSet()
{
    static const VXCharacterSet set{VXIndexMarkCharacter};
    return set;
}

VXCharacterSet citationScanCharacterSetWithDigInNotesDigInTables(bool digInNotes, bool digInTables)
{
    VXCharacterSet set{VXCitationCharacter};
    if (digInNotes)
        set.add(VXNoteCharacter);
    if (digInTables)
        set.add(VXTableRowGroupCharacter);
    return set;
}

const VXCharacterSet& diggingPlacesCharacterSetWithDiggingPlaceType(VXDiggingPlaceType mask)
{
    static const VXCharacterSet empty;
    // The mask is used as an index into sets, which has VXDiggingPlaceTypeAll + 1 slots, so the
    // full mask itself is still valid.
    if (mask > VXDiggingPlaceTypeAll) {
        VXLog_imp(1, "diggingPlacesCharacterSetWithDiggingPlaceType: mask %lu beyond the digging places",
                  uint64_t(mask));
        return empty;
    }
    // Every set is made once; the documents of the preview tools are read off
    // the main thread, so the table is filled under a lock.
    static std::array<std::unique_ptr<VXCharacterSet>, VXDiggingPlaceTypeAll + 1> sets;
    static std::mutex lock;
    std::lock_guard guard(lock);
    auto& slot = sets[mask];
    // A filled slot is not replaced or changed again, so the returned reference stays usable after
    // the lock is released. Mask 0 gets an empty set of its own.
    if (!slot) {
        static constexpr std::pair<VXDiggingPlaceType, char16_t> bits[] = {
            {VXDiggingPlaceTableRowGroup, VXTableRowGroupCharacter}, {VXDiggingPlaceNote, VXNoteCharacter},
            {VXDiggingPlaceAutotitle, VXAutotitleCharacter},         {VXDiggingPlaceCitation, VXCitationCharacter},
            {VXDiggingPlaceHyperlink, VXHyperlinkCharacter},         {VXDiggingPlaceLiveLocator, VXLiveLocatorCharacter},
            {VXDiggingPlaceTableFormula, VXTableFormulaCharacter},   {VXDiggingPlaceStoryPoint, VXStoryPointCharacter},
            {VXDiggingPlaceDate, VXDateCharacter},                   {VXDiggingPlaceReference, VXReferenceCharacter},
            {VXDiggingPlaceInlineElement, VXInlineElementCharacter},
        };
        slot = std::make_unique<VXCharacterSet>();
        for (auto [bit, character] : bits)
            if (mask & bit)
                slot->add(character);
    }
    return *slot;
}

namespace {

// The index of the first unit of units[0, count) in [low, high]; count
// when none.
size_t firstUnitInSpan(const char16_t* units, size_t count, char16_t low, char16_t high)
{
    // A unit lies in [low, high] when c - low, wrapping, is at most high - low.
    const auto span = uint16_t(high - low);
    size_t i = 0;
#ifdef __SSE2__
    const __m128i lowest = _mm_set1_epi16(short(low)), width = _mm_set1_epi16(short(span));
    for (; i + 8 <= count; i += 8) {
        const __m128i x = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i)), lowest);
        // The saturating subtraction gives 0 just where x is at most the width. For the span
        // U+F501 to U+F502 the width is 1: U+F503 gives 2 - 1 = 1 and is passed over, U+F502 gives
        // 0 and stops the loop.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(x, width), _mm_setzero_si128())))
            break;
    }
#endif
    // Finds the exact unit within the block that stopped the loop above, and covers a tail of
    // fewer than eight units.
    for (; i < count; ++i)
        if (uint16_t(units[i] - low) <= span)
            return i;
    return count;
}

uint64_t firstIndexInSetOrOf(VXTextView text, const VXCharacterSet& set, char16_t extra, uint64_t from, uint64_t to)
{
    const bool hasExtra = extra != 0;
    const std::vector<char16_t>& members = set.members();
    // With nothing to look for there is no span, and front() must not be called on an empty
    // vector. Returning `to` means none found.
    if (members.empty() && !hasExtra)
        return to;
    char16_t low = members.empty() ? extra : members.front();
    char16_t high = members.empty() ? extra : members.back();
    // The span must take in `extra`, or the skip would pass over it. A distant one weakens the
    // skip: U+000A beside U+F703 puts most text inside the span.
    if (hasExtra) {
        low = std::min(low, extra);
        high = std::max(high, extra);
    }
    auto member = [&](char16_t c) { return (hasExtra && c == extra) || set.contains(c); };
    // Members are marks and controls, which most text lies outside of: the
    // units outside their span are passed over eight at a time.
    return text.firstIndexWhereBlocks(from, to, [&](const char16_t* units, size_t count) {
        size_t i = 0;
        // A unit in the span need not be a member: with U+F401 and U+F6FE in the set, U+F501 stops
        // the skip, fails the test and the scan resumes behind it. When no unit is left, the skip
        // adds count - i, which ends the loop.
        while ((i += firstUnitInSpan(units + i, count - i, low, high)) < count) {
            if (member(units[i]))
                return i;
            ++i;
        }
        return count;
    });
}

} // namespace

uint64_t firstIndexInSetOrCharacter(VXTextView text, const VXCharacterSet& set, char16_t extra, pf::Range within)
{
    const uint64_t end = std::min<uint64_t>(within.location + within.length, text.length());
    if (within.location >= end)
        return pf::NotFound;
    const uint64_t found = firstIndexInSetOrOf(text, set, extra, within.location, end);
    // The helper reports a miss as `end`, which is turned into pf::NotFound here.
    return found < end ? found : pf::NotFound;
}

pf::Range rangeOfCharacterFromSet(VXTextView text, const VXCharacterSet& set, pf::Range within, bool backwards)
{
    const uint64_t end = std::min<uint64_t>(within.location + within.length, text.length());
    if (within.location >= end)
        return pf::makeRange(pf::NotFound, 0);
    if (backwards) {
        const uint64_t found = text.lastIndexWhere(within.location, end, [&set](char16_t c) { return set.contains(c); });
        return pf::makeRange(found, found == pf::NotFound ? 0 : 1);
    }
    // An extra of 0 means none, so U+0000 is found only if the set itself holds it.
    const uint64_t found = firstIndexInSetOrOf(text, set, 0, within.location, end);
    return found < end ? pf::makeRange(found, 1) : pf::makeRange(pf::NotFound, 0);
}
