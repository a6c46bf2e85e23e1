#pragma once
// The citations of a text as a list of single references, for the windows
// that list them: alphabetically, each reference once (a group's members
// apart, in their canonical form), or in order of appearance, a group split
// into its members, each marked as first, middle or last of its group. An
// item names the citation it came from by its place in the text's list.

#include "structures/citations/VXExternalCitation.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"

#include <QString>

#include <cstdint>
#include <vector>

struct VXCitationListItem {
    QString tempCitation;   // this member's temporary citation
    QString recordID;       // its record number or key; empty when none
    uint64_t mapLocation = 0;   // index of its citation in the text's list
    int32_t groupPosition = 0;  // 0 alone; 1 first, 2 middle, 3 last of a group
    // What lists show: the record number cut.
    QString presentationString() const;
};

class VXCitationList {
public:
    // The citations in the order of the text.
    VXCitationList(const std::vector<const VXExternalCitation*>& citations, bool sortAlphabetically);

    const std::vector<VXCitationListItem>& items() const { return items_; }
    bool isAlphabetical() const { return alphabetical_; }

private:
    std::vector<VXCitationListItem> items_;
    bool alphabetical_;
};

// The citations of the text's own characters in their order, with their
// ranges (notes and cells are not entered).
struct VXTextCitation {
    pf::Ref<VXExternalCitation> citation;
    pf::Range range;
};
std::vector<VXTextCitation> VXCitationsOfText(const pf::AttributedString* text);
