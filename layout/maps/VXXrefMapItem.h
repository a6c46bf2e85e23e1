#pragma once
// One entry of the cross-reference map: where a target or a reference stood
// in the last flow (its text location in its document part) and what the
// pass learnt of its place.

#include "paragraph/shaping/VXInlineGlypherMaker.h"

#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/Object.h"

// Item types.
enum : int32_t {
    VXXRefItemTypeReference = 1,
    VXXRefItemTypeVirtualTarget = 2,
    VXXRefItemTypeBookmark = 3,
    VXXRefItemTypeAutotitle = 4,
    VXXRefItemTypeInlineImage = 5,
    VXXRefItemTypeWrappedImage = 6,
    VXXRefItemTypeFloatingElement = 7,
};

class VXXrefMapItem : public pf::Object, public VXXRefItemInterface {
public:
    VXTextLocation textLocation() const { return textLocation_; }
    void setTextLocation(VXTextLocation location) { textLocation_ = location; }
    VXDocumentPart* documentPart() const { return documentPart_.get(); }
    void setDocumentPart(pf::Ref<VXDocumentPart> part) { documentPart_ = std::move(part); }

    // Each kind answers these; the base logs and answers nothing.
    pf::Object* kimboaInfo() const override;
    virtual int32_t xRefItemType() const;
    virtual bool isPotentiallyProblemetaicReference() const;
    virtual void setIsPotentiallyProblematicReference(bool problematic);

    const char* className() const override { return "VXXrefMapItem"; }

private:
    VXTextLocation textLocation_ = VXTextLocationMakePlain(0);
    pf::Ref<VXDocumentPart> documentPart_;
};
