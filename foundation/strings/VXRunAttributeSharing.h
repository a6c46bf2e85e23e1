#pragma once
// Makes runs whose attribute sets are equal hold one and the same set.
//
// A text read from a file gets a fresh attribute set for every paragraph or
// table cell, although most of them are equal to one read before; a large
// document held tens of thousands of copies. Sharing them costs one hash and
// one comparison per run, and later changes of a whole range (a section's
// attributes added to all its paragraphs) then meet few distinct sets, which
// they change once each.
//
// Two sets are alike when they hold the same keys with the very same value
// objects (styles, pooled overrides and enumerated values are shared by the
// reader), so sharing never puts one object where an equal other stood: an
// index mark or a note stays the one that was read. The sets seen are kept
// until the sharing object is cleared or goes: one per text or table read.

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <unordered_set>

class VXRunAttributeSharing {
public:
    // Each run of the range takes the set equal to its own seen first.
    void shareInRange(pf::MutableAttributedString* text, pf::Range range);
    void share(pf::MutableAttributedString* text) { shareInRange(text, pf::makeRange(0, text ? text->length() : 0)); }
    // The set alike to the one given that was seen first: the one given,
    // when none was. For a reader that shares each set as it makes it.
    pf::Ref<pf::Dictionary> shared(const pf::Ref<pf::Dictionary>& attributes);
    void clear() { seen_.clear(); }

private:
    struct SameEntriesHash {
        size_t operator()(const pf::Ref<pf::Dictionary>& d) const;
    };
    struct SameEntries {
        bool operator()(const pf::Ref<pf::Dictionary>& a, const pf::Ref<pf::Dictionary>& b) const;
    };
    std::unordered_set<pf::Ref<pf::Dictionary>, SameEntriesHash, SameEntries> seen_;
};
