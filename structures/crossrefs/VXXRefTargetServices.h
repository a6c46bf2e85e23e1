#pragma once
// What layout tells the model about cross-reference targets: the
// information a reference shows about an autotitle or another target (an
// image) it points to, and the length of a reference's run for that
// information and its format. Layout renders references and registers these
// services at start-up.
//
// Until they are registered, the information of a target is the target
// itself and no length can be computed, so references keep the length they
// have.

#include "foundation/services/VXServiceSlot.h"
#include "pf/Object.h"

#include <optional>

class VXAutotitle;
class VXAutotitleConfiguration;
class VXReferenceFormat;

class VXXRefTargetServices {
public:
    virtual ~VXXRefTargetServices() = default;
    virtual pf::Ref<pf::Object> kimboaInfoWithAutotitle(const VXAutotitle* autotitle) const = 0;
    // A target that is not an autotitle (an object's xrefTarget); services
    // that render only autotitles hand the target on as it is.
    virtual pf::Ref<pf::Object> kimboaInfoWithXRefTarget(const pf::Object* target) const
    {
        return pf::Ref<pf::Object>(const_cast<pf::Object*>(target));
    }
    // None when the information is of a kind the layout does not know.
    virtual std::optional<uint64_t> calculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(
        const pf::Object* targetInfo, const VXReferenceFormat* format,
        const VXAutotitleConfiguration* configuration) const = 0;

    static VXXRefTargetServices* registeredServices();
    // Not owned; it must outlive every use.
    static void registerServices(VXXRefTargetServices* services);
    // What programs install, and what a document activates for its own work on
    // this thread (the document's services; see VXServiceSlot).
    using Slot = VXServiceSlot<VXXRefTargetServices*, VXXRefTargetServices>;
    static Slot& slot();
};

// Through the registered services, or the autotitle itself.
pf::Ref<pf::Object> VXXRefKimboaInfoWithAutotitle(const VXAutotitle* autotitle);
// Through the registered services, or the target itself.
pf::Ref<pf::Object> VXXRefKimboaInfoWithXRefTarget(const pf::Object* target);
// Through the registered services; none without them.
std::optional<uint64_t> VXReferenceCalculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(
    const pf::Object* targetInfo, const VXReferenceFormat* format, const VXAutotitleConfiguration* configuration);
