// Reads arbitrary bytes as a palette file of the colour library, as a file
// copied in from elsewhere arrives: the answer is a list of colours or an
// error with its reason, never both, never neither, never a crash. The same
// bytes dropped on a colour table as a colour read as a colour or as none.

#include "libraries/colors/VXColorListManager.h"

#include "document/format/VXTarsinDocumentFormat.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool formatReady = (VXTarsinDocumentFormat::registerShared(), true);
    (void)formatReady;
    pf::Ref<pf::Error> error;
    auto colors = VXColorListManager::colorPaletteFromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    if (bool(colors) == bool(error))
        std::abort();
    pf::Ref<VXColor> dropped = VXColorListManager::colorFromPasteboardData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (dropped && (!colors || colors->count() == 0))
        std::abort();
    return 0;
}
