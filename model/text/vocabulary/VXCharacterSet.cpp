/*
 * Keeps small sets of characters as sorted lists, builds the sets used to find breaks, marks and
 * places that hold nested content, and searches a stretch of text for a member. The fixed sets are
 * made on first use and handed out by reference for the rest of the program. The citation set
 * depends on its flags and is returned by value. A search passes each character to the set's
 * membership test, which relies on the order that adding keeps.
 */
#include "model/text/vocabulary/VXCharacterSet.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

// Going through add lets the members come in any order and with duplicates.
VXCharacterSet::VXCharacterSet(std::initializer_list<char16_t> members)
{
    for (char16_t c : members)
        add(c);
}

void VXCharacterSet::add(char16_t c)
{
    // Inserts at the sorted place and skips a character already there; contains needs this order
    // for its span check and its binary search.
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
    // Static, because a reference to it is returned.
    static const VXCharacterSet empty;
    // The mask is also the index into the table below, so a larger one must not get past this
    // point.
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
    // Once filled, a slot is never replaced, so the reference returned stays good after the lock
    // is released.
    auto& slot = sets[mask];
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
        // Each bit in the mask adds its character: note and date together give a set of two, and a
        // mask of 0 gives an empty set.
        for (auto [bit, character] : bits)
            if (mask & bit)
                slot->add(character);
    }
    return *slot;
}

// Returns the range of the first member, or of the last when searching backwards, always one
// character long, or NotFound with length 0.
pf::Range rangeOfCharacterFromSet(VXTextView text, const VXCharacterSet& set, pf::Range within, bool backwards)
{
    // The range may reach past the text: location 6 and length 8 in a text of 10 characters is
    // searched from 6 up to 10.
    const uint64_t end = std::min<uint64_t>(within.location + within.length, text.length());
    if (within.location >= end)
        return pf::makeRange(pf::NotFound, 0);
    auto member = [&set](char16_t c) { return set.contains(c); };
    if (backwards) {
        const uint64_t found = text.lastIndexWhere(within.location, end, member);
        return pf::makeRange(found, found == pf::NotFound ? 0 : 1);
    }
    const uint64_t found = text.firstIndexWhere(within.location, end, member);
    return found < end ? pf::makeRange(found, 1) : pf::makeRange(pf::NotFound, 0);
}
