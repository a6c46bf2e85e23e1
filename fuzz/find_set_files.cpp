// Reads arbitrary bytes as a packed find set, a stored find action file and
// a stored find set file, as files from elsewhere arrive: a packed set whose
// every identifier is a safe file name, an action, a set, or a refusal;
// never a crash or a hang.

#include "libraries/assets/VXAssetNames.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSetManager.h"
#include "libraries/findsets/VXPackedFindSet.h"

#include "document/format/VXTarsinDocumentFormat.h"

#include "pf/Dictionary.h"
#include "pf/String.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool formatReady = (VXTarsinDocumentFormat::registerShared(), true);
    (void)formatReady;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    pf::Ref<pf::Error> error;
    if (auto set = VXPackedFindSet::packedFindSetWithDataError(bytes, &error)) {
        for (const auto& member : *set->findActions()) {
            const QString identifier = pf::stringValue(pf::as<pf::Dictionary>(member.get())->objectForKey(VXPackedFindSet::kIDKey));
            if (!VXAssetNameIsSafe(identifier + QStringLiteral(".nfa")))
                std::abort();
        }
    } else if (!error) {
        std::abort();
    }
    if (auto storage = VXFindActionManager::findActionStorageWithData(bytes))
        if (!storage->findAction())
            std::abort();
    if (auto storage = VXFindSetManager::findSetStorageWithData(bytes))
        if (!storage->findSet())
            std::abort();
    return 0;
}
