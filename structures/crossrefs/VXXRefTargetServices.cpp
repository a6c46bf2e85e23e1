/*
 * Routes the model's questions about cross-reference targets to whatever services the one shared
 * slot currently yields. The slot is read again on each call, so a change of services takes effect
 * with the next question. Without services the two information functions hand back the object they
 * were given, and the length function answers none.
 */
#include "structures/crossrefs/VXXRefTargetServices.h"

#include "structures/autotitles/VXAutotitle.h"

VXXRefTargetServices::Slot& VXXRefTargetServices::slot()
{
    // Built on the first call, so registering works even from another file's static initialiser.
    static Slot installedAndActive;
    return installedAndActive;
}

VXXRefTargetServices* VXXRefTargetServices::registeredServices()
{
    return slot().current();
}

void VXXRefTargetServices::registerServices(VXXRefTargetServices* services)
{
    slot().install(services);
}

pf::Ref<pf::Object> VXXRefKimboaInfoWithAutotitle(const VXAutotitle* autotitle)
{
    if (!autotitle)
        return nullptr;
    if (VXXRefTargetServices* services = VXXRefTargetServices::registeredServices())
        return services->kimboaInfoWithAutotitle(autotitle);
    // The same object, not a copy: the cast only drops const, because the reference holds a
    // mutable object.
    return pf::Ref<pf::Object>(const_cast<VXAutotitle*>(autotitle));
}

pf::Ref<pf::Object> VXXRefKimboaInfoWithXRefTarget(const pf::Object* target)
{
    if (!target)
        return nullptr;
    if (VXXRefTargetServices* services = VXXRefTargetServices::registeredServices())
        return services->kimboaInfoWithXRefTarget(target);
    return pf::Ref<pf::Object>(const_cast<pf::Object*>(target));
}

std::optional<uint64_t> VXReferenceCalculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(
    const pf::Object* targetInfo, const VXReferenceFormat* format, const VXAutotitleConfiguration* configuration)
{
    if (VXXRefTargetServices* services = VXXRefTargetServices::registeredServices())
        return services->calculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(targetInfo, format,
                                                                                            configuration);
    return std::nullopt;
}
