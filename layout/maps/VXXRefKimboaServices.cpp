/*
 * Answers the model's questions about cross-reference targets by passing them on to
 * VXXRefKimboaInfo and to the length function for reference formats.
 */
#include "layout/maps/VXXRefKimboaServices.h"

#include "document/maps/VXReferenceFormatRendering.h"
#include "document/maps/VXXRefKimboaInfo.h"
#include "structures/objects/VXFloatingElement.h"

pf::Ref<pf::Object> VXXRefKimboaServices::kimboaInfoWithAutotitle(const VXAutotitle* autotitle) const
{
    return VXXRefKimboaInfo::kimboaInfoWithAutotitle(autotitle);
}

pf::Ref<pf::Object> VXXRefKimboaServices::kimboaInfoWithXRefTarget(const pf::Object* target) const
{
    // Floating elements have a factory of their own, so they are picked out before the general
    // one.
    if (const auto* element = pf::as<VXFloatingElement>(target))
        return VXXRefKimboaInfo::kimboaInfoWithFloatingElement(element);
    return VXXRefKimboaInfo::kimboaInfoWithXRefTarget(target);
}

std::optional<uint64_t> VXXRefKimboaServices::calculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(
    const pf::Object* targetInfo, const VXReferenceFormat* format, const VXAutotitleConfiguration* configuration) const
{
    // Null is measured as a missing info; an object of another class gives no length, instead of
    // passing for null below.
    if (targetInfo && !pf::as<VXXRefKimboaInfo>(targetInfo))
        return std::nullopt;
    return VXReferenceFormatRenderedLength(format, pf::as<VXXRefKimboaInfo>(targetInfo), configuration);
}

VXXRefKimboaServices* VXXRefKimboaServices::shared()
{
    static VXXRefKimboaServices services;
    return &services;
}
