// Reads arbitrary bytes as an OPML outline into a new document's text, as
// opening an OPML file does. Input must either read or fail with an error;
// the text always ends with its end-of-text character. Anything else (a
// crash, an exception, a sanitizer report, unbounded time or memory) is a
// finding.

#include "plain-formats/opml/VXOPMLDocumentBuilder.h"
#include "plain-formats/opml/VXOPMLParser.h"

#include "preview/startup/VXPreviewStartUp.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"

#include <cstdlib>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = [] {
        VXPreviewStartUp();
        return true;
    }();
    (void)prepared;
    auto configuration = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    auto builder = VXOPMLDocumentBuilder::initWithStyleSetAutotitleConfigurationInitialAttributes(nullptr, configuration.get(),
                                                                                                  nullptr);
    auto parser = VXOPMLParser::initWithOPMLDataDocumentBuilder(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), builder.get());
    if (!parser->parseOPML() && !parser->error())
        std::abort();
    const QString text = builder->documentText()->string();
    if (text.isEmpty() || text.back() != QChar(0x0003))
        std::abort();
    return 0;
}
