// Reads arbitrary bytes as HTML put on a pasteboard by another program,
// into the system's text, as a paste does. Nothing the HTML names may be
// loaded: every resource the reader asked for and was given must be inline
// image data, and the text made holds no picture placeholders. Anything
// else (a crash, a sanitizer report, unbounded time or memory) is a finding.

#include "text-editing/pasteboard/VXHTMLPasteReader.h"

#include "preview/startup/VXPreviewStartUp.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n"
           "leak:QGuiApplication\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = [] {
        static int argc = 1;
        static char name[] = "fuzz_html_paste";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);   // lives as long as the program
        VXPreviewStartUp();
        return true;
    }();
    (void)prepared;
    if (size > 64 * 1024)
        return 0;
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList refused;
    pf::Ref<pf::MutableAttributedString> text =
        VXHTMLPasteReader::attributedStringWithHTMLTypingAttributes(html, nullptr, &refused);
    for (const QString& url : refused)
        if (VXHTMLPasteReader::mayLoadResource(QUrl(url)))
            std::abort();   // refused what it may load: the two rules disagree
    if (text && text->string().contains(QChar(0xFFFC)))
        std::abort();
    return 0;
}
