// The page view's overlay over the header or footer being edited on its
// page: made while the page shows that text in place and the pane wants
// editing controls, placed on the header's (or footer's) box, and the
// overlay's questions and changes passed to the pane.

#include "window/pages/VXPageView.h"

#include "rendering/page/VXTextShowingPage.h"

#include <cmath>

void VXPageView::adjustHooterOverlay()
{
    VXPlannedPage* plan = pagePlan_.get();
    const bool header = plan && plan->showsHooterOverride(true);
    const bool footer = plan && !header && plan->showsHooterOverride(false);
    pf::Rect inPage{};
    VXTextShowingPage* rendered = nullptr;
    if ((header || footer) && owner_ && owner_->pageShouldDisplayHooterEditingUI(*this))
        rendered = static_cast<const VXPageView*>(this)->documentPageRendering();
    if (!rendered || !rendered->textPageHooterBoxUnadjustedHeight(header, &inPage, nullptr)) {
        hooterOverlay_.reset();
        return;
    }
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
    VXTextShowingPage* rendered = static_cast<const VXPageView*>(this)->documentPageRendering();
    const bool header = pagePlan_ && pagePlan_->showsHooterOverride(true);
    double height = 0;
    if (!rendered || !rendered->textPageHooterBoxUnadjustedHeight(header, nullptr, &height))
        return 0;
    return std::ceil(float(height));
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

void VXPageView::performHooterInsertAction(const QString& action, const QString& argument)
{
    if (owner_)
        owner_->performHooterInsertAction(action, argument);
}
