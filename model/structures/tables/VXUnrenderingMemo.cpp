/*
 * Remembers the answer worked out for an immutable attribute set under the set's address, so that
 * later requests for it skip the work.
 */
#include "model/structures/tables/VXUnrenderingMemo.h"

pf::Ref<pf::Dictionary> VXUnrenderingMemo::answer(Answers& answers, pf::Dictionary* set, const Work& work)
{
    // A mutable set can change behind its address, so it is worked out each time.
    if (!set || pf::as<pf::MutableDictionary>(set))
        return work(set);
    auto found = answers.find(set);
    if (found != answers.end())
        return found->second.result;
    pf::Ref<pf::Dictionary> result = work(set);
    // The answer holds the set, which keeps its address from being reused.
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
