// Reads arbitrary bytes as a file of the snippet library, as a file copied
// in from another machine arrives: a snippet or none, never a crash; what a
// snippet read so offers for typing is only text.

#include "libraries/snippets/VXExpansionSnippetLibrary.h"

#include "document/format/VXTarsinDocumentFormat.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool formatReady = (VXTarsinDocumentFormat::registerShared(), true);
    (void)formatReady;
    auto snippet = VXExpansionSnippetLibrary::snippetFromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (snippet)
        (void)(snippet->textForTyping().size() + snippet->visualLabel().size() + snippet->visualAbbreviaion().size());
    return 0;
}
