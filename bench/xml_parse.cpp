// Parse throughput of a large generated archive (about 64 MB) through the
// tokenizer and event parser with a delegate that does nothing, beside
// libxml2's SAX2 parser with callbacks that do nothing, on the same bytes in
// the same run. Both report bytes per second; the ratio is ours over theirs.

#include "VXXMLBuffer.h"
#include "VXXMLParserImp.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <QByteArray>
#include <QString>

#include <random>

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

const QByteArray& archive()
{
    static const QByteArray bytes = generateArchive(64 * 1024 * 1024);
    return bytes;
}

class NoOpDelegate : public VXEXMParserDelegate {
public:
    bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override { return true; }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
};

void BM_TarsinParser(benchmark::State& state)
{
    const QByteArray& bytes = archive();
    for (auto _ : state) {
        NoOpDelegate delegate;
        auto parser = VXXMLParserImp::initWithData(bytes);
        parser->setDelegate(&delegate);
        if (!parser->parse())
            state.SkipWithError("parse failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

void BM_Libxml2SAX(benchmark::State& state)
{
    const QByteArray& bytes = archive();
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
        if (xmlSAXUserParseMemory(&sax, nullptr, bytes.constData(), int(bytes.size())) != 0)
            state.SkipWithError("libxml2 failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// The machine may be shared: compare the medians of several repetitions.
BENCHMARK(BM_TarsinParser)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5);
BENCHMARK(BM_Libxml2SAX)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5);

} // namespace
