// Reads arbitrary bytes as RTF. Input must either read or fail with the
// reader's own exception; anything else (a crash, another exception, a
// sanitizer report, unbounded time or memory) is a finding.

#include "exchange/rtf-html-pdf/rtfimport/VXRTFParser.h"

#include "pf/Error.h"

#include <cstdlib>

namespace {

// Counts what it is told and checks that groups balance.
class CountingRTFSink : public VXRTFParserOutput {
public:
    void pushRTFCharactersLength(const char*, size_t length) override
    {
        if (length == 0)
            std::abort();
    }
    void pushGroup() override { ++depth_; }
    void popGroup() override
    {
        if (--depth_ < 0)
            std::abort();
    }
    void keywordDispatchParameterParameterUsed(const char* word, int32_t, bool) override
    {
        if (!word || !word[0])
            std::abort();
    }
    void finishedParsing() override
    {
        if (depth_ != 0)
            std::abort();
    }
    void setBinaryBufferLength(const char*, size_t) override {}
    bool ignoringInput() const override { return false; }

private:
    int64_t depth_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    CountingRTFSink sink;
    try {
        VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(rtf, &sink, nullptr)->parseRTF();
    } catch (const pf::Exception& e) {
        if (e.name() != VXRTFInvalid)
            std::abort();
    }
    return 0;
}
