// Reads arbitrary bytes as RTF into the system's text, as opening an RTF
// file does: the reader, the document builder and the style building after
// it. Input must either read or fail with the reader's own exception;
// anything else (a crash, another exception, a sanitizer report, unbounded
// time or memory) is a finding.

#include "rtf/rtfimport/VXRTFIDocumentBuilder.h"
#include "rtf/rtfimport/VXRTFParser.h"

#include "preview/startup/VXPreviewStartUp.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNote.h"
#include "structures/testing/StructuresTestSupport.h"

#include "pf/Error.h"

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
        VXNote::setConcreteSubclass(&structurestest::TestNote::make);
        return true;
    }();
    (void)prepared;
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    VXRTFIDocumentBuilder builder(nullptr, nullptr);
    builder.setBlockFontMatchingPanel(true);
    try {
        VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(rtf, &builder, nullptr)->parseRTF();
    } catch (const pf::Exception& e) {
        if (e.name() != VXRTFInvalid)
            std::abort();
        return 0;
    }
    // A text that was read always ends its last section.
    const QString text = builder.text()->string();
    if (text.isEmpty() || text.back() != QChar(0x0003))
        std::abort();
    builder.buildStyles(nullptr);
    // The headings as the programs make them, in a configuration of their own.
    builder.makeHeadingsAutotitles(
        VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get()).get());
    if (builder.text()->length() == 0 || builder.text()->string().back() != QChar(0x0003))
        std::abort();
    return 0;
}
