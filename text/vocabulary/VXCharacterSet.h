#pragma once
// Small sets of UTF-16 units that text searches look for (breaks, index
// marks, the placeholders a search enters), and the shared sets of them.

#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextView.h"

#include "pf/Geometry.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class VXCharacterSet {
public:
    VXCharacterSet() = default;
    VXCharacterSet(std::initializer_list<char16_t> members);

    void add(char16_t c);
    bool contains(char16_t c) const;
    bool isEmpty() const { return members_.empty(); }
    // The members in ascending order.
    const std::vector<char16_t>& members() const { return members_; }
    bool operator==(const VXCharacterSet& other) const { return members_ == other.members_; }

private:
    std::vector<char16_t> members_;
};

// {U+F501, U+F502}.
const VXCharacterSet& sectionBreaksCharacterSet();
// {U+F703}.
const VXCharacterSet& indexMarkCharacterSet();
// U+F6FE, with U+F600 when notes and U+F401 when tables are entered.
VXCharacterSet citationScanCharacterSetWithDigInNotesDigInTables(bool digInNotes, bool digInTables);
// The placeholder of every bit of the mask. Masks use eleven bits; a larger
// one is refused with an error line and answers the empty set.
const VXCharacterSet& diggingPlacesCharacterSetWithDiggingPlaceType(VXDiggingPlaceType mask);

// The first member of the set within the range of the text, searching
// forwards (or backwards); location pf::NotFound when there is none.
pf::Range rangeOfCharacterFromSet(VXTextView text, const VXCharacterSet& set, pf::Range within, bool backwards);
// The first index within the range of a member of the set or of `extra`
// (0: none), searching forwards; pf::NotFound when there is none.
uint64_t firstIndexInSetOrCharacter(VXTextView text, const VXCharacterSet& set, char16_t extra, pf::Range within);
