/*
 * Passes each cursor request to the installed maker and answers none without one. Installing and
 * asking may happen on different threads, as one lock guards the shared pointer.
 */
#include "attributes/interface/VXInterfaceCursors.h"

#include <mutex>

namespace {

std::mutex& makerLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<const VXCursorMaker>& installedMaker()
{
    static std::shared_ptr<const VXCursorMaker> maker;
    return maker;
}

} // namespace

void VXSetCursorMaker(std::shared_ptr<const VXCursorMaker> maker)
{
    std::lock_guard<std::mutex> guard(makerLock());
    installedMaker() = std::move(maker);
}

pf::Ref<pf::Object> VXCursorWithImageHotSpot(const VXInterfaceImage* image, pf::Point hotSpot)
{
    std::shared_ptr<const VXCursorMaker> maker;
    {
        // The copy keeps the maker alive if another replaces it during the call below.
        std::lock_guard<std::mutex> guard(makerLock());
        maker = installedMaker();
    }
    return maker && image ? maker->cursorWithImageHotSpot(image, hotSpot) : nullptr;
}
