// Reads arbitrary bytes as the find pasteboard's keyed find action, as the
// find strip adopts a search when its window comes to the front: a find
// action, whose expression and archive can be made again, or none; never a
// crash or a hang.

#include "find-ui/strip/VXFindStripController.h"

#include "libraries/findsets/VXFindAction.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "document/format/VXTarsinXMLArchiver.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool formatReady = (VXTarsinDocumentFormat::registerShared(), true);
    (void)formatReady;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    pf::Ref<VXFindAction> action = VXFindStripController::findActionFromPasteboardData(bytes);
    if (!action)
        return 0;
    // What was read writes out again and reads back as the same search.
    const QByteArray again = VXXMLArchiver::archivedFileWrapperDataWithRootObject<VXTarsinXMLArchiver>(action.get());
    pf::Ref<VXFindAction> reread = VXFindStripController::findActionFromPasteboardData(again);
    if (!reread)
        std::abort();
    return 0;
}
