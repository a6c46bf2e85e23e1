/*
 * Looks up pictures by name and makes cursors, passing the work to a process-wide maker when one
 * is installed. The maker sits in a static slot behind a mutex.
 */
#include "VXInterfaceImages.h"

#include <mutex>

namespace {

std::mutex& makerLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<const VXInterfacePictureMaker>& installedMaker()
{
    static std::shared_ptr<const VXInterfacePictureMaker> maker;
    return maker;
}

std::shared_ptr<const VXInterfacePictureMaker> currentMaker()
{
    std::lock_guard<std::mutex> guard(makerLock());
    // The returned copy keeps the maker alive for its caller even if another is installed
    // meanwhile, and the lock is not held while the maker runs.
    return installedMaker();
}

} // namespace

void VXSetInterfacePictureMaker(std::shared_ptr<const VXInterfacePictureMaker> maker)
{
    std::lock_guard<std::mutex> guard(makerLock());
    installedMaker() = std::move(maker);
}

pf::Ref<VXInterfaceImage> VXImageNamed(const QString& name)
{
    return VXInterfaceServices::shared().imageNamed(name);
}

pf::Ref<VXInterfaceImage> VXDynamicImageNamed(const QString& name)
{
    auto maker = currentMaker();
    return maker ? maker->dynamicImageNamed(name) : VXImageNamed(name);
}

pf::Ref<pf::Object> VXCursorWithImageHotSpot(const VXInterfaceImage* image, pf::Point hotSpot)
{
    auto maker = currentMaker();
    return maker && image ? maker->cursorWithImageHotSpot(image, hotSpot) : nullptr;
}
