// The page view's overlay over the header or footer being edited on its
// page: made while the page shows that text in place and the pane wants
// editing controls, placed on the header's (or footer's) box, and the
// overlay's questions and changes passed to the pane.

#include "window/pages/VXPageView.h"

#include "rendering/pages/page/VXRenderedHooterColumn.h"
#include "model/attributes/styles/page/VXPageBackgroundImage.h"
#include "rendering/pages/page/VXRenderedPageImp.h"

#include <cmath>

void VXPageView::adjustHooterOverlay()
{
    VXPlannedPage* plan = pagePlan_.get();
    const bool header = plan && plan->showsHooterOverride(true);
    const bool footer = plan && !header && plan->showsHooterOverride(false);
    VXRenderedHooterColumn* box = nullptr;
    VXRenderedPageImp* rendered = nullptr;
    if ((header || footer) && owner_ && owner_->pageShouldDisplayHooterEditingUI(*this)) {
        rendered = dynamic_cast<VXRenderedPageImp*>(documentPageRendering());
        box = rendered ? (header ? rendered->headerFrame() : rendered->footerFrame()) : nullptr;
    }
    if (!box) {
        hooterOverlay_.reset();
        return;
    }
    // The header's and footer's boxes stand in the content area's space.
    const pf::Point content = rendered->contentBounds().origin;
    const pf::Rect inPage = pf::offsetRect(box->box(), content.x, content.y);
    if (!hooterOverlay_)
        hooterOverlay_ = std::make_unique<VXHooterEditingOverlay>(this, this);
    hooterOverlay_->setIsHeaderHooterRectScale(header, pageRectToView(inPage), measurements().pageScale);
    setNeedsDisplay();
}

void VXPageView::setHooterOverrideHeightAutoHeight(double height, bool autoHeight)
{
    if (owner_)
        owner_->setHooterOverrideHeightAutoHeight(height, autoHeight);
}

// What the text needs, in whole points upwards.
double VXPageView::fittingHooterHeight()
{
    auto* rendered = dynamic_cast<VXRenderedPageImp*>(documentPageRendering());
    const bool header = pagePlan_ && pagePlan_->showsHooterOverride(true);
    VXRenderedHooterColumn* box = rendered ? (header ? rendered->headerFrame() : rendered->footerFrame()) : nullptr;
    return box ? std::ceil(float(box->unadjustedHeight())) : 0;
}

void VXPageView::acceptHooter()
{
    if (owner_)
        owner_->acceptHooter();
}

void VXPageView::rejectHooter()
{
    if (owner_)
        owner_->rejectHooter();
}
