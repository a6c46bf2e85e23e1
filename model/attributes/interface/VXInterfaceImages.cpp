#include "VXInterfaceImages.h"

#include <mutex>

namespace {

std::mutex& providerLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<const VXInterfaceImages>& installedProvider()
{
    static std::shared_ptr<const VXInterfaceImages> provider;
    return provider;
}

std::shared_ptr<const VXInterfaceImages> currentProvider()
{
    std::lock_guard<std::mutex> guard(providerLock());
    return installedProvider();
}

} // namespace

void VXSetInterfaceImages(std::shared_ptr<const VXInterfaceImages> provider)
{
    std::lock_guard<std::mutex> guard(providerLock());
    installedProvider() = std::move(provider);
}

pf::Ref<pf::Object> VXImageNamed(const QString& name)
{
    auto provider = currentProvider();
    return provider ? provider->imageNamed(name) : nullptr;
}

pf::Ref<pf::Object> VXDynamicImageNamed(const QString& name)
{
    auto provider = currentProvider();
    return provider ? provider->dynamicImageNamed(name) : nullptr;
}

pf::Size VXImageSize(const pf::Object* image)
{
    auto provider = currentProvider();
    return provider && image ? provider->imageSize(image) : pf::Size{};
}

pf::Ref<pf::Object> VXCursorWithImage(const pf::Object* image, pf::Point hotSpot)
{
    auto provider = currentProvider();
    return provider && image ? provider->cursorWithImage(image, hotSpot) : nullptr;
}
