// Reading packages and zip archives.
//
// BM_AccessorReadsEveryEntry: one VXZipAccessor reads every entry of an
// archive of N small entries (as a DOCX importer does); the time per entry
// should not grow with N.
//
// BM_PeakMemoryOfReadingADocument: the peak memory of reading a package whose
// main document holds one large text, as a multiple of the text's size in
// UTF-8 ("ratio"). Each read runs in a child process made for it, which
// reports its high-water mark of resident memory above what it started with.
// The package is a folder holding "main.xml.gz", or a zipped folder holding
// "main.xml"; the text is ASCII, Hebrew (two bytes a letter in UTF-8, one
// unit in UTF-16), or damaged: ASCII with a byte that is not UTF-8 in every
// word, which the reader salvages.

#include "foundation/codec/VXCRCAndGzip.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLUnarchiver.h"
#include "foundation/zip/VXZipAccessor.h"
#include "foundation/zip/VXZipWriter.h"
#include "foundation/zip/VXZippedFileWrappers.h"

#include "pf/FileWrapper.h"
#include "pf/String.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QString scratchFolder()
{
    static const QTemporaryDir folder;   // removed with everything in it at exit
    return folder.path();
}

void BM_AccessorReadsEveryEntry(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const QString archive = scratchFolder() + QStringLiteral("/entries-%1.zip").arg(count);
    QStringList names;
    {
        auto writer = VXZipWriter::zipWriterWithDestFilePath(archive);
        for (int64_t i = 0; i < count; ++i) {
            names << QStringLiteral("word/part-%1.xml").arg(i);
            writer->addFileDataCompress(names.back(), QByteArray("<part n='") + QByteArray::number(i) + "'/>", true);
        }
        writer->close();
    }
    for (auto _ : state) {
        auto accessor = VXZipAccessor::initWithZipArchivePath(archive);
        qsizetype bytes = 0;
        for (const QString& name : names)
            bytes += accessor->fileWithPathError(name, nullptr).value_or(QByteArray()).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * count);
    QFile::remove(archive);
}
BENCHMARK(BM_AccessorReadsEveryEntry)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

long memoryStatusKB(const char* key)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, key, std::strlen(key)) == 0)
            value = std::atol(line + std::strlen(key));
    }
    std::fclose(status);
    return value;
}

enum Form { GzipInFolder, ZippedFolder };

// Writes the package to disk and answers its path.
QString writePackage(Form form, const QByteArray& text)
{
    QByteArray xml = "<?xml version='1.0'?>\n<archive writer-version='0' compatibility-version='0'><pooled-objects/><root>";
    xml += text;
    xml += "</root></archive>";
    auto package = pf::FileWrapper::directoryWithFileWrappers({});
    if (form == GzipInFolder)
        package->addRegularFileWithContents(*gzip_compress(xml), QStringLiteral("main.xml.gz"));
    else
        package->addRegularFileWithContents(xml, QStringLiteral("main.xml"));
    xml.clear();
    const QString path = scratchFolder() + (form == GzipInFolder ? "/package" : "/package.zip");
    pf::Ref<pf::FileWrapper> stored = form == GzipInFolder ? package : fileWrapperByZipping(package.get());
    // A benchmark of a package that is not there would time nothing.
    if (!stored->writeToPath(path, nullptr)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    return path;
}

// Reads the document as the program would; answers the length of its text.
qsizetype readPackage(Form form, const QString& path)
{
    pf::Ref<pf::FileWrapper> wrapper = pf::FileWrapper::readFromPath(path, nullptr);
    if (wrapper && form == ZippedFolder)
        wrapper = fileWrapperByUnzipping(wrapper.get());
    auto root = VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<VXXMLUnarchiver>(
        wrapper.get(), VXXMLNSStringBuilder::builder(), nullptr);
    return root ? pf::stringValue(root.get()).size() : -1;
}

void BM_PeakMemoryOfReadingADocument(benchmark::State& state)
{
    const auto form = static_cast<Form>(state.range(0));
    static const char* const units[] = {"words of text ", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ", "words\xFF of text "};
    const QByteArray unit(units[state.range(1)]);
    const qsizetype size = qsizetype(state.range(2)) << 20;
    const QString path = writePackage(form, unit.repeated(size / unit.size()));
    long peakKB = 0;
    for (auto _ : state) {
        int report[2];
        if (::pipe(report) != 0)
            state.SkipWithError("no pipe");
        pid_t child = ::fork();
        if (child == 0) {
            const long startKB = memoryStatusKB("VmRSS:");
            long result[2] = {0, long(readPackage(form, path))};
            result[0] = memoryStatusKB("VmHWM:") - startKB;
            (void)!::write(report[1], result, sizeof result);
            ::_exit(0);
        }
        long result[2] = {0, -1};
        (void)!::read(report[0], result, sizeof result);
        ::waitpid(child, nullptr, 0);
        ::close(report[0]);
        ::close(report[1]);
        if (result[1] <= 0)
            state.SkipWithError("the document was not read");
        peakKB = result[0];
    }
    state.counters["peak_MiB"] = double(peakKB) / 1024;
    state.counters["ratio"] = double(peakKB) * 1024 / double(size);
    QDir(path).removeRecursively();
    QFile::remove(path);
}
BENCHMARK(BM_PeakMemoryOfReadingADocument)
    ->ArgNames({"zipped", "text", "MiB"})
    ->ArgsProduct({{GzipInFolder, ZippedFolder}, {0, 1, 2}, {64, 512}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
