// Reads arbitrary bytes as the update description an update address
// answers: the reading ends in a description or a refusal, never a crash or
// a hang, and a description it accepts is complete.

#include "app/network/VXTarsinUpdateInfo.h"
#include "app/network/VXUpdateVersion.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VXTarsinUpdateInfo info;
    const bool read = info.readFromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (read != info.isComplete())
        std::abort();
    (void)info.isActuallyAnUpdate();
    (void)VXLocalizedFullVersionString(info.fullVersion);
    (void)VXLocalizedBasicVersionString(info.fullVersion);
    return 0;
}
