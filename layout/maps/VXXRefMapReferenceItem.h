#pragma once
// A reference in the cross-reference map: its container in a line (which
// holds the reference and the reference's own kimboa info) and whether the
// flows gave up on settling it.

#include "layout/maps/VXXrefMapItem.h"

#include "strikes/lines/VXReferenceStrikeContainer.h"

class VXXRefMapReferenceItem : public VXXrefMapItem {
public:
    explicit VXXRefMapReferenceItem(pf::Ref<VXReferenceStrikeContainer> rendering)
        : referenceRendering_(std::move(rendering))
    {
    }
    VXReferenceStrikeContainer* referenceRendering() const { return referenceRendering_.get(); }
    VXReference* reference() const { return referenceRendering_->reference(); }

    pf::Object* kimboaInfo() const override { return referenceRendering_->kimboaInfo(); }
    int32_t xRefItemType() const override { return VXXRefItemTypeReference; }
    bool isPotentiallyProblemetaicReference() const override { return problematic_; }
    void setIsPotentiallyProblematicReference(bool problematic) override { problematic_ = problematic; }
    // Its text depends on where the reference itself lies.
    bool isRelative() const;

    QString description() const override;
    const char* className() const override { return "VXXRefMapReferenceItem"; }

private:
    pf::Ref<VXReferenceStrikeContainer> referenceRendering_;
    bool problematic_ = false;
};
