/*
 * Holds the one registered services pointer and gives each query its own fallback while that
 * pointer is null.
 */
#include "VXXRefTargetServices.h"

#include "VXAutotitle.h"

#include <atomic>

namespace {

// Atomic, so it can be set and read from different threads; that covers the pointer, not the
// object behind it.
std::atomic<VXXRefTargetServices*> registeredXRefTargetServices{nullptr};

} // namespace

VXXRefTargetServices* VXXRefTargetServices::registeredServices()
{
    return registeredXRefTargetServices.load();
}

void VXXRefTargetServices::registerServices(VXXRefTargetServices* services)
{
    // Registering null brings the fallbacks back.
    registeredXRefTargetServices.store(services);
}

pf::Ref<pf::Object> VXXRefKimboaInfoWithAutotitle(const VXAutotitle* autotitle)
{
    if (!autotitle)
        return nullptr;
    if (VXXRefTargetServices* services = VXXRefTargetServices::registeredServices())
        return services->kimboaInfoWithAutotitle(autotitle);
    // The Ref needs a non-const pointer; it refers to the caller's own autotitle, not to a copy.
    return pf::Ref<pf::Object>(const_cast<VXAutotitle*>(autotitle));
}

std::optional<uint64_t> VXReferenceCalculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(
    const pf::Object* targetInfo, const VXReferenceFormat* format, const VXAutotitleConfiguration* configuration)
{
    if (VXXRefTargetServices* services = VXXRefTargetServices::registeredServices())
        return services->calculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(targetInfo, format,
                                                                                            configuration);
    return std::nullopt;
}
