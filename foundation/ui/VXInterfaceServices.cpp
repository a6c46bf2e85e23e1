/*
 * Keeps the process-wide choice of interface services and implements the headless fallback.
 * Callers go through shared(), which reads one atomic pointer and turns to the headless object
 * while that pointer is null. Images from the headless registry hand each drawing back to it as a
 * record.
 */
#include "foundation/ui/VXInterfaceServices.h"

#include "foundation/ui/VXHeadlessInterfaceServices.h"

#include <atomic>

namespace {

// The release store and acquire load pair up: a thread that sees the pointer also sees the
// services as they were set up before being installed.
std::atomic<VXInterfaceServices*> installed{nullptr};

VXHeadlessInterfaceServices& headless()
{
    // Built on the first call that needs it; C++ makes that initialisation happen once even with
    // several threads.
    static VXHeadlessInterfaceServices services;
    return services;
}

// A named image of the headless registry: drawing is only recorded.
class HeadlessImage : public VXInterfaceImage {
public:
    HeadlessImage(VXHeadlessInterfaceServices* owner, QString name, pf::Size size)
        : owner_(owner), name_(std::move(name)), size_(size)
    {
    }
    pf::Size size() const override { return size_; }
    void drawInRectFromRectAlpha(pf::Rect destination, pf::Rect source, double alpha) override
    {
        owner_->recordDrawing({name_, destination, source, alpha});
    }

private:
    // Not retained, so the registry must still exist whenever the image is drawn.
    VXHeadlessInterfaceServices* owner_;
    QString name_;
    pf::Size size_;
};

} // namespace

VXInterfaceServices& VXInterfaceServices::shared()
{
    VXInterfaceServices* s = installed.load(std::memory_order_acquire);
    return s ? *s : headless();
}

void VXInterfaceServices::setShared(VXInterfaceServices* services)
{
    installed.store(services, std::memory_order_release);
}

pf::Ref<VXInterfaceImage> VXHeadlessInterfaceServices::imageNamed(const QString& name)
{
    auto it = images_.find(name);
    if (it == images_.end())
        return nullptr;
    return pf::make<HeadlessImage>(this, name, it->second);
}

void VXHeadlessInterfaceServices::forgetImageNamed(const QString& name)
{
    // The headless registry holds only sizes; there is nothing to let go of.
    Q_UNUSED(name);
}

QString VXHeadlessInterfaceServices::translateKeyWithCommand(uint16_t keyCode, bool shift) const
{
    // Shift is part of the lookup key: an entry stored without it does not answer a request with
    // it.
    auto it = keys_.find({keyCode, shift});
    return it == keys_.end() ? QString() : it->second;
}
