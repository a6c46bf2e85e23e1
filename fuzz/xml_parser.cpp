// Feeds arbitrary bytes to the tokenizer and event parser. A delegate that
// hands a sub-reader in and out and keeps some attribute maps makes the
// parser's delegate routing and attribute reuse part of what is explored.
// Every run must end in success or in a failure that the parser can explain.

#include "foundation/xml/VXXMLParserImp.h"

#include <QByteArray>

#include <cstdlib>
#include <vector>

namespace {

class Reader : public VXEXMParserDelegate {
public:
    Reader* child = nullptr;
    std::vector<pf::Ref<pf::Dictionary>> kept;
    size_t events = 0;

    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override
    {
        ++events;
        if (attributes && kept.size() < 8)
            kept.emplace_back(attributes);
        if (child && name.size() % 2)
            parser->setDelegate(child);
        return !name.startsWith(QLatin1String("refuse"));
    }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return ++events, true; }
    bool parserFoundCharacters(VXXMLParser*, const QString& s) override { return ++events, !s.isEmpty(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader inner, outer;
    outer.child = &inner;
    auto parser = VXXMLParserImp::initWithData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    parser->setDelegate(&outer);
    const bool ok = parser->parse();
    if (ok && parser->lastOffset() != 0)
        std::abort();   // success leaves no stop offset behind
    for (const auto& attributes : outer.kept)
        if (attributes->isEmpty())
            std::abort();   // a kept map was reused under its reader
    return 0;
}
