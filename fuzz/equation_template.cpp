// Reads arbitrary bytes as a file of the equation-template library, as a
// file copied in from elsewhere arrives: a template or none, never a crash.

#include "libraries/equations/VXEquationTemplateLibrary.h"

#include "document/format/VXTarsinDocumentFormat.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool formatReady = (VXTarsinDocumentFormat::registerShared(), true);
    (void)formatReady;
    auto read = VXEquationTemplateLibrary::templateFromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (read)
        (void)read->equationCode().size();
    return 0;
}
