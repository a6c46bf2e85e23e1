#pragma once
// The few attribute sets a document's paragraphs and runs have, shared.
// Most paragraphs of a long document have the properties of one before
// them, so the readers give them the set they made then: equal sets are one
// dictionary, neighbouring runs coalesce without comparing their entries,
// and adding one set over another is done once per pair of sets instead of
// once per run. Only frozen dictionaries are kept (nobody changes them), and
// only a few of each kind, so what is kept does not grow with the text.

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <array>
#include <cstddef>

class VXDXIAttributeSharing {
public:
    // An equal set met lately, else `attributes` itself (kept for later).
    pf::Ref<pf::Dictionary> shared(const pf::Ref<pf::Dictionary>& attributes);

    // `current` with `added` over it, as adding attributes to a run gives
    // it: `current` itself when it holds them already.
    pf::Ref<pf::Dictionary> merged(pf::Dictionary* current, const pf::Dictionary* added);

    // MutableAttributedString::addAttributesRange, with the runs' new sets
    // taken from what the same pair gave before.
    void addAttributesRange(pf::MutableAttributedString* output, const pf::Dictionary* added, pf::Range range);
    // addAttributesRange of `first` (merged by `firstSharing`) and then of
    // `second` over the same range, in one pass: each run is restyled once.
    // Both sets hold attributes.
    void addTwoSetsRange(pf::MutableAttributedString* output, VXDXIAttributeSharing& firstSharing, const pf::Dictionary* first,
                         const pf::Dictionary* second, pf::Range range);

private:
    // More than the sets a run or paragraph alternates between in a row.
    static constexpr size_t kKept = 8;
    struct Merge {
        pf::Ref<pf::Dictionary> current;
        pf::Ref<pf::Dictionary> added;
        pf::Ref<pf::Dictionary> result;
    };
    std::array<pf::Ref<pf::Dictionary>, kKept> sharedSets_;
    size_t nextShared_ = 0;
    std::array<Merge, kKept> merges_;
    size_t nextMerge_ = 0;
};
