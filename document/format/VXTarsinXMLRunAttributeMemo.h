#pragma once
// The attributes the text reader gave the last runs it appended, kept by the
// reader of one archive.
//
// The cells of a table and the paragraphs of a book mostly repeat the span
// and paragraph attributes of the one before, yet each text read froze its
// own copies of them and merged the two again: about a fifth of the
// allocations of reading a table cell. Alike sets now share the copies made
// the last time, and the merge of two shared copies is made once. Sets
// count as alike only with the same keys in the same order and equal values,
// so that what is shared is what would have been made.

#include "pf/Dictionary.h"

class VXTarsinXMLRunAttributeMemo {
public:
    // An immutable dictionary alike to the span's attributes.
    pf::Ref<pf::Dictionary> frozenSpan(const pf::Dictionary* attributes) { return frozen(span_, attributes); }
    // An immutable dictionary alike to the attributes of the levels around
    // the span.
    pf::Ref<pf::Dictionary> frozenEnclosing(const pf::Dictionary* attributes) { return frozen(enclosing_, attributes); }
    // The span's attributes with the enclosing ones added over them, made
    // once for the same two sets while they are among the last few merged.
    pf::Ref<pf::Dictionary> merged(const pf::Ref<pf::Dictionary>& span, const pf::Ref<pf::Dictionary>& enclosing);

    // Same keys in the same order, with equal values.
    static bool alike(const pf::Dictionary* a, const pf::Dictionary* b);

private:
    static pf::Ref<pf::Dictionary> frozen(pf::Ref<pf::Dictionary>& kept, const pf::Dictionary* attributes);

    pf::Ref<pf::Dictionary> span_;
    pf::Ref<pf::Dictionary> enclosing_;
    // The last merges, by their two sets (held, so known by address): a
    // note's runs inside a paragraph and the paragraph's own runs after it
    // take turns.
    struct Merge {
        pf::Ref<pf::Dictionary> span;
        pf::Ref<pf::Dictionary> enclosing;
        pf::Ref<pf::Dictionary> merged;
    };
    static constexpr size_t kMerges = 4;
    Merge merges_[kMerges];
    size_t nextMerge_ = 0;
};
