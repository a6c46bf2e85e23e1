// Parse throughput of four kinds of input through the tokenizer and event
// parser with a delegate that does nothing, beside libxml2's SAX2 parser with
// callbacks that do nothing, on the same bytes:
//  - archive:     a large generated archive shaped like a document's;
//  - real-files:  XML files that Debian packages install (the freedesktop
//                 MIME database, the ISO code lists, fontconfig's files), each
//                 parsed on its own;
//  - attributes:  empty elements with 5 to 40 attributes each;
//  - references:  text and attribute values dense with entity and character
//                 references.
// The repetitions of all eight benchmarks run interleaved in random order, so
// a busy machine slows both parsers alike; at the end the program prints the
// ratio of the median throughputs, ours over libxml2's, for each kind.

#include "bench/Libxml2Parse.h"
#include "foundation/xml/VXXMLBuffer.h"
#include "foundation/xml/VXXMLParserImp.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// An archive shaped like a document's: pooled styles with attributes and
// value elements, then paragraphs of runs whose text mixes ASCII, entities
// and UTF-8 of every length.
QByteArray generateArchive(qsizetype targetSize)
{
    std::mt19937 rng(2024);
    static const char* const words[] = {"the", "archive", "paragraph", "style", "and", "of", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
                                        "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "\xE4\xB8\xAD\xE6\x96\x87", "\xF0\x9F\x98\x80",
                                        "caf\xC3\xA9", "x<y", "a&b", "\"quoted\""};
    auto text = [&](int count) {
        QString s;
        for (int i = 0; i < count; ++i) {
            if (i)
                s += QLatin1Char(' ');
            s += QString::fromUtf8(words[rng() % std::size(words)]);
        }
        return s;
    };

    auto buffer = VXXMLBuffer::create();
    buffer->addXMLDeclaration();
    buffer->openElement("archive");
    buffer->addStringAttributeValue("creator", "Tarsin");
    buffer->addIntegerAttributeValue("writer-version", 24);
    buffer->addIntegerAttributeValue("compatibility-version", 18);
    buffer->openElement("pooled-objects");
    for (int i = 0; i < 2000; ++i) {
        buffer->openElement("character-style");
        buffer->addStringAttributeValue("ref", QByteArray("cs-" + QByteArray::number(i)).constData());
        buffer->addStringAttributeValue("name", text(2).toUtf8().constData());
        buffer->openElement("font-size");
        buffer->addFloatAttributeValue("value", 9 + (rng() % 100) / 8.0);
        buffer->closeElement("font-size");
        buffer->openElement("bold");
        buffer->addStringAttributeValue("value", (i % 3) ? "no" : "yes");
        buffer->closeElement("bold");
        buffer->openElement("font");
        buffer->pushString(QStringLiteral("Noto Serif"));
        buffer->closeElement("font");
        buffer->closeElement("character-style");
    }
    buffer->closeElement("pooled-objects");
    buffer->openElement("root");
    buffer->openElement("text");
    while (qsizetype(buffer->logicalSize()) < targetSize) {
        buffer->openElement("paragraph");
        buffer->addStringAttributeValue("paragraph-style", QByteArray("ps-" + QByteArray::number(rng() % 40)).constData());
        for (int r = 1 + int(rng() % 5); r > 0; --r) {
            buffer->openElement("run");
            buffer->addStringAttributeValue("cs", QByteArray("cs-" + QByteArray::number(rng() % 2000)).constData());
            buffer->addIntegerAttributeValue("location", rng() % 100000);
            buffer->pushString(text(4 + int(rng() % 20)));
            buffer->closeElement("run");
        }
        buffer->pushCString("\n");
        buffer->closeElement("paragraph");
    }
    buffer->closeElement("text");
    buffer->closeElement("root");
    buffer->closeElement("archive");
    return buffer->detacheData();
}

// Empty elements with 5 to 40 attributes each, names drawn from a vocabulary
// of 60, values short words, numbers and some non-ASCII text.
QByteArray generateAttributeHeavy(qsizetype targetSize)
{
    std::mt19937 rng(7);
    static const char* const values[] = {"0",     "1",   "yes",  "no",      "12.5", "left", "right",
                                         "Noto Serif", "#ff8000", "caf\xC3\xA9", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
                                         "-0.25", "none", "auto"};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<items>\n";
    while (xml.size() < targetSize) {
        const int count = 5 + int(rng() % 36);
        const int first = int(rng() % 60);
        xml += "  <item";
        for (int a = 0; a < count; ++a) {
            xml += " attribute-" + QByteArray::number((first + a) % 60) + "=\"";
            xml += values[rng() % std::size(values)];
            if (rng() % 3 == 0)
                xml += QByteArray::number(int(rng() % 100000));
            xml += '"';
        }
        xml += "/>\n";
    }
    xml += "</items>\n";
    return xml;
}

// Paragraphs whose text and attribute values are dense with named entities
// and decimal and hexadecimal character references.
QByteArray generateReferenceHeavy(qsizetype targetSize)
{
    std::mt19937 rng(11);
    static const char* const pieces[] = {"&amp;",  "&lt;",     "&gt;",     "&quot;",    "&apos;", "&#233;",
                                         "&#x5D0;", "&#x1F600;", "&#1488;",  "&#x2014;",  "word",   " ",
                                         "caf\xC3\xA9", "R&amp;D", "a &lt; b"};
    auto text = [&](int count) {
        QByteArray s;
        for (int i = 0; i < count; ++i)
            s += pieces[rng() % std::size(pieces)];
        return s;
    };
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<text>\n";
    while (xml.size() < targetSize) {
        xml += "<p title=\"" + text(1 + int(rng() % 6)) + "\">";
        for (int r = 1 + int(rng() % 4); r > 0; --r)
            xml += "<r>" + text(4 + int(rng() % 24)) + "</r>";
        xml += "</p>\n";
    }
    xml += "</text>\n";
    return xml;
}

// Takes out a DOCTYPE's internal subset (which our reader does not read, and
// libxml2 would act on), so both parsers get the same plain document.
QByteArray withoutInternalSubset(QByteArray xml)
{
    const qsizetype doctype = xml.indexOf("<!DOCTYPE");
    if (doctype < 0)
        return xml;
    const qsizetype open = xml.indexOf('[', doctype);
    const qsizetype close = xml.indexOf(">", doctype);
    if (open < 0 || (close >= 0 && close < open))
        return xml;
    const qsizetype end = xml.indexOf("]>", open);
    if (end >= 0)
        xml.remove(doctype, end + 2 - doctype);
    return xml;
}

std::vector<QByteArray> readRealFiles()
{
    QStringList paths = {"/usr/share/mime/packages/freedesktop.org.xml", "/usr/share/xml/iso-codes/iso_639-3.xml",
                         "/usr/share/xml/iso-codes/iso_639-2.xml", "/usr/share/xml/iso-codes/iso_4217.xml",
                         "/etc/fonts/fonts.conf"};
    for (const QString& name : QDir("/usr/share/fontconfig/conf.avail").entryList({"*.conf"}, QDir::Files, QDir::Name))
        paths << "/usr/share/fontconfig/conf.avail/" + name;
    std::vector<QByteArray> files;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "missing %s (see scripts/packages.txt)\n", qPrintable(path));
            continue;
        }
        files.push_back(withoutInternalSubset(file.readAll()));
    }
    return files;
}

enum Kind { Archive, RealFiles, Attributes, References, KindCount };
const char* const kKindNames[] = {"archive", "real-files", "attributes", "references"};

// Made on first use, so a run of some of the benchmarks makes only theirs.
const std::vector<QByteArray>& documents(int kind)
{
    switch (kind) {
    case Archive: {
        static const std::vector<QByteArray> archive = {generateArchive(64 * 1024 * 1024)};
        return archive;
    }
    case RealFiles: {
        static const std::vector<QByteArray> files = readRealFiles();
        return files;
    }
    case Attributes: {
        static const std::vector<QByteArray> attributes = {generateAttributeHeavy(32 * 1024 * 1024)};
        return attributes;
    }
    default: {
        static const std::vector<QByteArray> references = {generateReferenceHeavy(32 * 1024 * 1024)};
        return references;
    }
    }
}

int64_t totalSize(const std::vector<QByteArray>& docs)
{
    int64_t total = 0;
    for (const QByteArray& d : docs)
        total += d.size();
    return total;
}

class NoOpDelegate : public VXEXMParserDelegate {
public:
    bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override { return true; }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
};

void BM_Tarsin(benchmark::State& state)
{
    const auto& docs = documents(int(state.range(0)));
    for (auto _ : state) {
        for (const QByteArray& bytes : docs) {
            NoOpDelegate delegate;
            auto parser = VXXMLParserImp::initWithData(bytes);
            parser->setDelegate(&delegate);
            if (!parser->parse())
                state.SkipWithError("parse failed");
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * totalSize(docs));
    state.SetLabel(kKindNames[state.range(0)]);
}

void BM_Libxml2SAX(benchmark::State& state)
{
    const auto& docs = documents(int(state.range(0)));
    xmlSAXHandler sax{};
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                            const xmlChar**) {};
    sax.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
    sax.characters = [](void*, const xmlChar*, int) {};
    sax.ignorableWhitespace = sax.characters;
    sax.comment = nullptr;
    sax.processingInstruction = nullptr;
    sax.startDocument = nullptr;
    sax.endDocument = nullptr;
    for (auto _ : state) {
        for (const QByteArray& bytes : docs)
            if (!libxml2Parses(&sax, bytes))
                state.SkipWithError("libxml2 failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * totalSize(docs));
    state.SetLabel(kKindNames[state.range(0)]);
}

BENCHMARK(BM_Tarsin)->DenseRange(0, KindCount - 1)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);
BENCHMARK(BM_Libxml2SAX)->DenseRange(0, KindCount - 1)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);

// Prints as usual and keeps the median throughput of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name][run.report_label] = run.counters.at("bytes_per_second");
    }
    std::map<std::string, std::map<std::string, double>> medians;
};

} // namespace

int main(int argc, char** argv)
{
    // Interleaved unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nthroughput ours/libxml2 (medians):\n");
    for (const char* kind : kKindNames) {
        const double ours = reporter.medians["BM_Tarsin"][kind];
        const double theirs = reporter.medians["BM_Libxml2SAX"][kind];
        if (ours > 0 && theirs > 0)
            std::printf("  %-11s %.2f  (%.0f vs %.0f MB/s)\n", kind, ours / theirs, ours / 1e6, theirs / 1e6);
    }
    benchmark::Shutdown();
    return 0;
}
