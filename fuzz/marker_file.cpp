// Reads arbitrary bytes as a file of the markers library, as a file copied
// in from elsewhere arrives: a name and a colour, or none, never a crash.

#include "libraries/markers/VXMarkerInfo.h"

#include "document/format/VXTarsinDocumentFormat.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool formatReady = (VXTarsinDocumentFormat::registerShared(), true);
    (void)formatReady;
    auto info = VXMarkerInfo::markerInfoWithData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (info && !info->color())
        std::abort();
    return 0;
}
