#pragma once
// A target in the cross-reference map and the references to it. A target
// that references name but no laid-out element carries is virtual: it has
// no rendering.

#include "layout/maps/VXXRefMapReferenceItem.h"

#include "paragraph/chunks/VXWrapableInlineElement.h"

#include <vector>

class VXXRefMapTargetItem : public VXXrefMapItem {
public:
    // The rendering object (a bookmark, an autotitle container, an image);
    // it must also be a VXXRefTargetRendering.
    pf::Object* targetRenderingObject() const { return renderingObject_.get(); }
    VXXRefTargetRendering* targetRendering() const { return rendering_; }
    bool isVirtual() const { return !rendering_; }
    // A target laid out twice keeps the later one (and says so).
    void setRendering(pf::Object* rendering);

    const std::vector<pf::Ref<VXXRefMapReferenceItem>>& references() const { return references_; }
    void addReference(pf::Ref<VXXRefMapReferenceItem> reference) { references_.push_back(std::move(reference)); }

    pf::Object* kimboaInfo() const override { return rendering_ ? rendering_->kimboaInfo() : nullptr; }
    int32_t xRefItemType() const override { return rendering_ ? rendering_->xRefItemType() : VXXRefItemTypeVirtualTarget; }
    bool isPotentiallyProblemetaicReference() const override { return false; }
    void setIsPotentiallyProblematicReference(bool) override {}

    QString description() const override;
    const char* className() const override { return "VXXRefMapTargetItem"; }

private:
    pf::Ref<pf::Object> renderingObject_;
    VXXRefTargetRendering* rendering_ = nullptr;
    std::vector<pf::Ref<VXXRefMapReferenceItem>> references_;
};
