#pragma once
// What layout tells the model about cross-reference targets: the kimboa info
// a target shows before it is laid out, and the length of a reference's run
// for a target's info and the reference's format. Layout registers it when it
// registers itself.

#include "structures/crossrefs/VXXRefTargetServices.h"

class VXXRefKimboaServices : public VXXRefTargetServices {
public:
    pf::Ref<pf::Object> kimboaInfoWithAutotitle(const VXAutotitle* autotitle) const override;
    pf::Ref<pf::Object> kimboaInfoWithXRefTarget(const pf::Object* target) const override;
    std::optional<uint64_t> calculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(
        const pf::Object* targetInfo, const VXReferenceFormat* format,
        const VXAutotitleConfiguration* configuration) const override;

    static VXXRefKimboaServices* shared();
};
