#include "structures/tables/VXUnrenderingMemo.h"

pf::Ref<pf::Dictionary> VXUnrenderingMemo::answer(Answers& answers, pf::Dictionary* set, const Work& work)
{
    if (!set)
        return work(set);
    // Only immutable sets are kept, and held: a set found by its address is
    // the one kept.
    auto found = answers.find(set);
    if (found != answers.end())
        return found->second.result;
    if (pf::as<pf::MutableDictionary>(set))
        return work(set);
    pf::Ref<pf::Dictionary> result = work(set);
    answers.emplace(set, Answer{pf::Ref<pf::Dictionary>(set), result});
    return result;
}

pf::Ref<pf::Dictionary> VXUnrenderingMemo::runAnswer(pf::Dictionary* run, const Work& work)
{
    if (!sharing_)
        return answer(runs_, run, work);
    return answer(runs_, run, [&](pf::Dictionary* set) {
        pf::Ref<pf::Dictionary> result = work(set);
        return result ? sharing_->shared(result) : result;
    });
}

pf::Ref<pf::Dictionary> VXUnrenderingMemo::sharedRunAnswer(pf::Dictionary* run, const Work& work)
{
    if (!sharing_ || !run || run->isEmpty())
        return runAnswer(run, work);
    // Only a set the sharing met first is ever answered under its address,
    // so finding one here is what sharing it would find.
    // The last copy is never a set the sharing keeps, so never a key of
    // the answers: asked first, it spares the cells after it a hash.
    if (run == lastCopy_.set.get())
        return lastCopy_.result;
    if (auto found = runs_.find(run); found != runs_.end())
        return found->second.result;
    pf::Ref<pf::Dictionary> shared = sharing_->shared(pf::Ref<pf::Dictionary>(run));
    pf::Ref<pf::Dictionary> result = runAnswer(shared.get(), work);
    if (shared.get() == run)
        return result;
    if (!result)
        result = shared;
    // A mutable set could change behind the memo: never kept.
    if (!pf::as<pf::MutableDictionary>(run))
        lastCopy_ = Answer{pf::Ref<pf::Dictionary>(run), result};
    return result;
}
