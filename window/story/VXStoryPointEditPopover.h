#pragma once
// The story point form of the story points list, over a story point in the
// page: name, characters, locations, importance, comment, tags and marker,
// and a Delete button. Each committed field gives its host a new story
// point and marker at once (the host puts them in the text, one undo step
// each); closing the popover, by Escape, Return or a click elsewhere,
// writes what the fields still hold. Delete has the host remove the point.
// Shown once: the host makes a new popover for every edit.

#include "controls/popovers/VXPopover.h"
#include "window/story/VXStoryPointEditCellController.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"

#include "pf/Object.h"
#include "pf/ui/Events.h"

#include <functional>
#include <memory>

class VXStoryPointEditPopover : public pf::Object,
                                public VXPopoverController,
                                public VXStoryPointEditCellControllerOwner {
public:
    static constexpr double ButtonHeight = 24;
    static constexpr double Margin = 6;

    VXStoryPointEditPopover(pf::Ref<VXStoryPoint> storyPoint, pf::Ref<VXMarkerType> marker, pf::Ref<VXStory> story);
    ~VXStoryPointEditPopover() override;
    static pf::Ref<VXStoryPointEditPopover> create(pf::Ref<VXStoryPoint> storyPoint, pf::Ref<VXMarkerType> marker,
                                                   pf::Ref<VXStory> story)
    {
        return pf::make<VXStoryPointEditPopover>(std::move(storyPoint), std::move(marker), std::move(story));
    }

    // Called with the popover each time the fields give another point.
    void setCommitBlock(std::function<void(VXStoryPointEditPopover&)> block) { commitBlock_ = std::move(block); }

    // Once only; the name field takes the keyboard, its text selected.
    void showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect);
    void deleteAction();
    bool doDelete() const { return doDelete_; }
    // Escape and Return close the popover; the fields are written.
    bool handleKey(const pf::ui::KeyEvent& event);

    VXStoryPoint* storyPoint() const { return form_->storyPoint(); }
    VXMarkerType* marker() const { return form_->marker(); }
    VXStoryPointEditCellController* form() const { return form_.get(); }

    // ---- VXStoryPointEditCellControllerOwner ----
    void storyPointModifiedForStoryPointEditCellController(VXStoryPointEditCellController&) override;
    void storyPointEditControllerCollapse(VXStoryPointEditCellController&) override { dismiss(); }

    const char* className() const override { return "VXStoryPointEditPopover"; }

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    void didShowPopover() override;
    void willCallCompletion() override;

private:
    // Goes before the popover's views, which it lets go of first.
    std::unique_ptr<VXStoryPointEditCellController> form_;
    std::function<void(VXStoryPointEditPopover&)> commitBlock_;
    pf::Rect rectInParent_{};
    bool doDelete_ = false;
    bool closing_ = false;
};
