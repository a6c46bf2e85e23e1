#pragma once
// What unrendering cells with one style-only resolution made of each set met:
// the attribute sets of text runs and the cells' override sets.
//
// Cells that stand alike in a table read from a file bring the same sets:
// their runs' sets are shared (VXRunAttributeSharing) and alike cells hold one
// immutable override set. Answering a set met before from here spares the
// copies, key lookups and value comparisons of working it out again. Sets are
// known by their address and held, so that none can go and leave its address
// to another; a mutable set could change behind the memo and is never kept.

#include "foundation/strings/VXRunAttributeSharing.h"
#include "pf/Dictionary.h"

#include <functional>
#include <unordered_map>

class VXUnrenderingMemo {
public:
    using Work = std::function<pf::Ref<pf::Dictionary>(pf::Dictionary*)>;

    // `given`: the cell attributes overrides are compared with, those of the
    // resolution; a cell compared with others is never answered from here.
    // With `sharing`, each set a run is given is the one equal to it that
    // the sharing met first, so that the cells' texts need no second pass
    // to share them.
    explicit VXUnrenderingMemo(pf::Ref<pf::Dictionary> given, VXRunAttributeSharing* sharing = nullptr)
        : given_(std::move(given)), sharing_(sharing)
    {
    }

    // What unrendering makes of a run's set: none when it stays as it is.
    pf::Ref<pf::Dictionary> runAnswer(pf::Dictionary* run, const Work& work);
    // The set a run of a cell's text holds once it is shared and
    // unrendered: none when it keeps its own. A set answered before is
    // known by its address without being hashed to be shared.
    pf::Ref<pf::Dictionary> sharedRunAnswer(pf::Dictionary* run, const Work& work);
    // What is left of a cell's overrides compared with `given`.
    pf::Ref<pf::Dictionary> overridesAnswer(pf::Dictionary* overrides, const pf::Dictionary* given, const Work& work)
    {
        return given == given_.get() ? answer(overrides_, overrides, work) : work(overrides);
    }

private:
    struct Answer {
        pf::Ref<pf::Dictionary> set;
        pf::Ref<pf::Dictionary> result;
    };
    using Answers = std::unordered_map<const pf::Dictionary*, Answer>;
    static pf::Ref<pf::Dictionary> answer(Answers& answers, pf::Dictionary* set, const Work& work);

    pf::Ref<pf::Dictionary> given_;
    VXRunAttributeSharing* sharing_;
    Answers runs_;
    Answers overrides_;
    // The last run set met that was not the one the sharing keeps, with
    // what it became. The text reader hands the cells of one table one set,
    // but a set made anew for each table, equal to the one the sharing met
    // in the first: answered by its address, it needs no hash and no
    // comparison for each cell. Held, so that its address names no other.
    Answer lastCopy_;
};
