#pragma once
// Where the characters an input method is still composing stand in one
// text part, whether the composition replaced text, and the background that
// shows them. The editor inserts and replaces the characters themselves.

#include "pf/GraphicsContext.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

class VXStrikeContainer;

class VXMarkedTextOwner {
public:
    virtual ~VXMarkedTextOwner() = default;
    virtual void markedTextOwnerRefreshRenderingInRange(pf::Range range) = 0;
};

class VXMarkedText : public pf::Object {
public:
    static pf::Ref<VXMarkedText> initWithOwner(VXMarkedTextOwner* owner);

    // A range of length 0 is no marked text.
    void setRangeIsReplace(pf::Range range, bool isReplace);
    // (NotFound, 0) without marked text.
    pf::Range range() const;
    bool isReplace() const { return isReplace_; }
    bool hasRange() const { return range_.length != 0; }
    void reset();
    void setIsWorking(bool working);
    bool isWorking() const { return isWorking_; }
    void invalidate();
    void disableRendering();
    void enableRendering();
    bool isRelevantToContainerRange(pf::Range range) const;
    // In the container's space.
    void drawBackgroundForContainerContextRenderOptions(const VXStrikeContainer* container,
                                                        pf::GraphicsContext* context, uint32_t renderOptions);

    const char* className() const override { return "VXMarkedText"; }

private:
    VXMarkedTextOwner* owner_ = nullptr;
    pf::Range range_{pf::NotFound, 0};
    bool isReplace_ = false;
    bool isWorking_ = false;
    int64_t disableingNestingLevel_ = 0;
};
