// Reads arbitrary bytes as a file of the reference-format library, as a file
// copied in from elsewhere arrives: a format named after its file, or none,
// never a crash.

#include "libraries/xrefformats/VXXrefFormatManager.h"

#include "document/format/VXTarsinDocumentFormat.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool formatReady = (VXTarsinDocumentFormat::registerShared(), true);
    (void)formatReady;
    auto format = VXXrefFormatManager::referenceFormatWithData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                                               QStringLiteral("file"));
    if (format && format->formatName() != QStringLiteral("file"))
        std::abort();
    return 0;
}
