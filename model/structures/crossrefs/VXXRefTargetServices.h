#pragma once
// What layout tells the model about cross-reference targets: the
// information a reference shows about an autotitle it points to, and the
// length of a reference's run for that information and its format. Layout
// renders references and registers these services at start-up.
//
// Until they are registered, the information of an autotitle is the
// autotitle itself and no length can be computed, so references keep the
// length they have.

#include "pf/Object.h"

#include <optional>

class VXAutotitle;
class VXAutotitleConfiguration;
class VXReferenceFormat;

class VXXRefTargetServices {
public:
    virtual ~VXXRefTargetServices() = default;
    virtual pf::Ref<pf::Object> kimboaInfoWithAutotitle(const VXAutotitle* autotitle) const = 0;
    // None when the information is of a kind the layout does not know.
    virtual std::optional<uint64_t> calculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(
        const pf::Object* targetInfo, const VXReferenceFormat* format,
        const VXAutotitleConfiguration* configuration) const = 0;

    static VXXRefTargetServices* registeredServices();
    // Not owned; it must outlive every use.
    static void registerServices(VXXRefTargetServices* services);
};

// Through the registered services, or the autotitle itself.
pf::Ref<pf::Object> VXXRefKimboaInfoWithAutotitle(const VXAutotitle* autotitle);
// Through the registered services; none without them.
std::optional<uint64_t> VXReferenceCalculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(
    const pf::Object* targetInfo, const VXReferenceFormat* format, const VXAutotitleConfiguration* configuration);
