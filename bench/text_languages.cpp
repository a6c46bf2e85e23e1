// Opening a document that declares many text languages: each pooled
// <text-language> element is made from its attributes and looked up in the
// process's registry of languages. The document holds what it read until it
// closes. The peer is the floor of that work: the same identifiers put in a
// plain hash. Both should grow linearly with the count. One run each: the
// registry outlives a run, so a second would meet the first one's languages.

#include "attributes/language/VXTextLanguage.h"

#include "pf/Dictionary.h"
#include "pf/String.h"

#include <QHash>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The attributes of the pooled elements of one document, under fresh
// identifiers (the registry remembers those of earlier runs).
std::vector<pf::Ref<pf::Dictionary>> pooledLanguageAttributes(int64_t count)
{
    std::vector<pf::Ref<pf::Dictionary>> elements;
    elements.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        auto attributes = pf::MutableDictionary::create();
        attributes->setObjectForKey(pf::str(VXTextLanguage::generateUniqueIdentifier()), "unique-id");
        attributes->setObjectForKey(pf::str(QStringLiteral("Language %1").arg(i)), "name");
        attributes->setObjectForKey(pf::str(QStringLiteral("ARA ")), "open-type-language-tag");
        attributes->setObjectForKey(pf::str(QStringLiteral("ar")), "spelling-language");
        elements.push_back(attributes);
    }
    return elements;
}

// Reads a document's languages, then closes it.
void OpenDocumentLanguages(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto elements = pooledLanguageAttributes(state.range(0));
        std::vector<pf::Ref<pf::Object>> document;
        document.reserve(elements.size());
        state.ResumeTiming();
        for (const auto& attributes : elements)
            document.push_back(VXTextLanguage::initWithVXXMLCoderAttributes(nullptr, attributes.get()));
        benchmark::DoNotOptimize(document.data());
        state.PauseTiming();
        document.clear();
        elements.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The peer: each identifier read from its attributes and put in a hash.
void PeerHashOfIdentifiers(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto elements = pooledLanguageAttributes(state.range(0));
        QHash<QString, pf::Ref<pf::Object>> registry;
        state.ResumeTiming();
        for (const auto& attributes : elements)
            registry.insert(pf::stringValue(attributes->objectForKey("unique-id")), attributes);
        benchmark::DoNotOptimize(registry.size());
        state.PauseTiming();
        registry.clear();
        elements.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(OpenDocumentLanguages)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PeerHashOfIdentifiers)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);
