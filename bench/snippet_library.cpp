// The snippet library at 50,000 snippets: writing every snippet as the
// library stores it (its own file, put in place whole under the library's
// lock) and reading them all back into snippets, beside a plain loop that
// writes the same bytes to the same number of files with QSaveFile and
// reads them back with QFile, in the same run and the same kind of folder.
//
// BM_LibraryStoresSnippets / BM_PlainLoopWritesFiles: files per second, at
// 2,000, 10,000 and 50,000 snippets.
// BM_LibraryLoadsSnippets / BM_PlainLoopReadsFiles: 50,000 files per
// second; the library also parses each file into a snippet. The library's
// files are put in place by the plain loop, with the bytes the library
// writes.

#include "libraries/snippets/VXExpansionSnippetLibrary.h"

#include "document/format/VXTarsinDocumentFormat.h"

#include "pf/FileWrapper.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <vector>

namespace {

constexpr int64_t kSnippets = 50000;

// The user's data folder of the run, in a scratch folder removed at exit.
const QString& dataHome()
{
    static const QTemporaryDir folder;
    static const QString path = [] {
        qputenv("XDG_DATA_HOME", folder.path().toUtf8());
        VXTarsinDocumentFormat::registerShared();
        return folder.path();
    }();
    return path;
}

std::vector<pf::Ref<VXExpansionSnippet>> makeSnippets(int64_t count)
{
    std::vector<pf::Ref<VXExpansionSnippet>> snippets;
    for (int64_t i = 0; i < count; ++i)
        snippets.push_back(VXExpansionSnippet::initWithIdentificationAbbreviationLabelText(
            QStringLiteral("AES-bench-%1").arg(i), QStringLiteral("s%1").arg(i), QString(),
            QStringLiteral("Snippet number %1,\nwith a second line.").arg(i)));
    return snippets;
}

QString libraryFolder() { return dataHome() + QStringLiteral("/tarsin/Library/Auto Expansion Snippet Sets/version.2"); }
QString plainFolder() { return dataHome() + QStringLiteral("/plain"); }

void emptyFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

void storeAll(VXExpansionSnippetLibrary& library, const std::vector<pf::Ref<VXExpansionSnippet>>& snippets)
{
    for (const auto& snippet : snippets)
        library.storeSnippet(snippet.get());
}

// The bytes the library writes for each snippet.
std::vector<QByteArray> archives(const std::vector<pf::Ref<VXExpansionSnippet>>& snippets)
{
    std::vector<QByteArray> bytes;
    for (const auto& snippet : snippets)
        bytes.push_back(VXDocumentFormat::shared().archivedFileWrapperWithRootObject(snippet.get(), true)->regularFileContents());
    return bytes;
}

void writePlainInto(const QString& folder, const std::vector<QByteArray>& bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        QSaveFile file(folder + QStringLiteral("/AES-bench-%1.snippet").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes[i]) != bytes[i].size() || !file.commit())
            std::abort();
    }
}

void writePlain(const std::vector<QByteArray>& bytes) { writePlainInto(plainFolder(), bytes); }

void BM_LibraryStoresSnippets(benchmark::State& state)
{
    dataHome();
    const auto snippets = makeSnippets(state.range(0));
    auto library = pf::make<VXExpansionSnippetLibrary>();
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(libraryFolder());
        state.ResumeTiming();
        storeAll(*library, snippets);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainLoopWritesFiles(benchmark::State& state)
{
    dataHome();
    const auto bytes = archives(makeSnippets(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(plainFolder());
        state.ResumeTiming();
        writePlain(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LibraryLoadsSnippets(benchmark::State& state)
{
    dataHome();
    auto library = pf::make<VXExpansionSnippetLibrary>();
    emptyFolder(libraryFolder());
    writePlainInto(libraryFolder(), archives(makeSnippets(state.range(0))));
    for (auto _ : state) {
        auto loaded = library->loadSnippets();
        if (int64_t(loaded.size()) != state.range(0))
            state.SkipWithError("snippets lost");
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainLoopReadsFiles(benchmark::State& state)
{
    dataHome();
    emptyFolder(plainFolder());
    writePlain(archives(makeSnippets(state.range(0))));
    for (auto _ : state) {
        int64_t read = 0;
        for (const QString& name : QDir(plainFolder()).entryList(QDir::Files)) {
            QFile file(plainFolder() + QLatin1Char('/') + name);
            if (file.open(QIODevice::ReadOnly))
                read += file.readAll().isEmpty() ? 0 : 1;
        }
        if (read != state.range(0))
            state.SkipWithError("files lost");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LibraryStoresSnippets)->Arg(2000)->Arg(10000)->Arg(kSnippets)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoopWritesFiles)->Arg(2000)->Arg(10000)->Arg(kSnippets)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryLoadsSnippets)->Arg(kSnippets)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoopReadsFiles)->Arg(kSnippets)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
