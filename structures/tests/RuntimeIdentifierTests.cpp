// Runtime identifiers of notes, autotitles, citations and story points stay
// unique when documents are read on several threads at once (the preview
// and thumbnail tools read off the main thread), and never become 0.

#include "structures/testing/StructuresTestSupport.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/shared/VXRuntimeIdentifierCounter.h"
#include "structures/story/VXStoryPoint.h"

#include <functional>
#include <set>
#include <thread>
#include <vector>

using namespace structurestest;

namespace {

// Makes `perThread` objects on each of four threads at once and answers all
// their identifiers.
std::vector<uint64_t> identifiersMadeConcurrently(const std::function<uint64_t()>& make, int perThread)
{
    constexpr int kThreads = 4;
    std::vector<std::vector<uint64_t>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                made[size_t(t)].push_back(make());
        });
    for (auto& thread : threads)
        thread.join();
    std::vector<uint64_t> all;
    for (const auto& list : made)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

TEST(RuntimeIdentifiers, CountersStartAgainAtOneAfterTheLargestValue)
{
    VXRuntimeIdentifierCounter counter(UINT64_MAX - 1);
    EXPECT_EQ(counter.take(), UINT64_MAX - 1);
    EXPECT_EQ(counter.take(), UINT64_MAX);
    EXPECT_EQ(counter.take(), 1u);
    EXPECT_EQ(VXRuntimeIdentifierCounter(0).take(), 1u);
}

TEST(RuntimeIdentifiers, StayUniqueAcrossThreads)
{
    const struct {
        const char* kind;
        std::function<uint64_t()> make;
    } kinds[] = {
        {"autotitle", [] { return VXAutotitle::initWithValues({})->identification(); }},
        {"citation", [] { return VXExternalCitation::create()->identification(); }},
        {"story point", [] { return VXStoryPoint::initWithValuesRuntimeIdentification({}, 0)->runtimeIdentification(); }},
        {"note", [] { return VXNote::generateRuntimeID(); }},
    };
    for (const auto& kind : kinds) {
        const std::vector<uint64_t> identifiers = identifiersMadeConcurrently(kind.make, 2000);
        const std::set<uint64_t> distinct(identifiers.begin(), identifiers.end());
        EXPECT_EQ(distinct.size(), identifiers.size()) << kind.kind;
        EXPECT_EQ(distinct.count(0), 0u) << kind.kind;
    }
}

} // namespace
