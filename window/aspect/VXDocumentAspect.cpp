#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "model/text/locations/VXDocumentTextRange.h"
#include "document/settings/VXAspectConfiguration.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "model/attributes/colors/VXColor.h"
#include "model/attributes/enums/VXParagraphEnums.h"
#include "model/attributes/enums/VXSettingsEnums.h"

#include "pf/ui/ScrollView.h"
#include "pf/ui/Window.h"

#include <cmath>

// The pane's root view: the scroll view fills it.
class VXDocumentAspectRootView : public pf::ui::View {
public:
    pf::ui::ScrollView* scrollView = nullptr;
    std::function<void()> didResize;

    void frameDidChange() override
    {
        if (scrollView)
            scrollView->setFrame(bounds());
        if (didResize)
            didResize();
    }
};

VXDocumentAspect::VXDocumentAspect(uint64_t aspectIndex, VXTarsinDocumentModel* documentModel,
                                   VXDocumentAspectOwner* owner)
    : aspectIndex_(aspectIndex), documentModel_(documentModel), owner_(owner)
{
    hyperlinkOpener_.confirm = [this](const QString& address, const QString& scheme) {
        return owner_ && owner_->confirmOpeningAddressForDocumentAspect(*this, address, scheme);
    };
    makeEditorController();
}

VXDocumentAspect::~VXDocumentAspect()
{
    if (documentView_)
        documentView_->stop();
    // The controller may be held beyond the pane (by a delegate's drawing).
    if (editorController_)
        editorController_->setOwner(nullptr);
}

void VXDocumentAspect::buildViews()
{
    auto root = std::make_unique<VXDocumentAspectRootView>();
    auto scroll = std::make_unique<pf::ui::ScrollView>(pf::makeRect(0, 0, 100, 100));
    scrollView_ = scroll.get();
    root->scrollView = static_cast<pf::ui::ScrollView*>(root->addSubview(std::move(scroll)));
    documentView_ = static_cast<VXTextDocumentView*>(scrollView_->setDocumentView(std::make_unique<VXTextDocumentView>()));
    documentView_->setOwner(this);
    documentView_->setEnclosingScrollView(scrollView_);
    documentView_->documentViewScrolled = [this] { documentViewScrolled(); };
    documentView_->becameFirstResponder = [this] { textViewBecameFirstResponder(*documentView_); };
    root->didResize = [this] {
        if (owner_)
            syncDocumentViewToViewOptions();
    };
    rootView_ = root.get();
    ownedRootView_ = std::move(root);
}

std::unique_ptr<pf::ui::View> VXDocumentAspect::takeRootView()
{
    if (!rootView_)
        buildViews();
    return std::move(ownedRootView_);
}

void VXDocumentAspect::documentViewScrolled()
{
    if (owner_)
        owner_->updatePageIndicatorForDocumentAspect(*this);
}

void VXDocumentAspect::loadUIAndViewSettings()
{
    if (editorController_ && documentModel_) {
        pf::Ref<VXDocumentTextRange> kept = documentModel_->aspectSelectionAtAspectIndex(aspectIndex_);
        if (!kept)
            kept = VXDocumentTextRange::plainRange(pf::makeRange(0, 0));
        editorController_->selectDocumentTextRangeScrollMakeFirstResponder(kept.get(), 1, false);
    }
    syncDocumentViewToViewOptions();
    adjustStatusWithOptions(1);
}

void VXDocumentAspect::textWasRendered()
{
    if (!rootView_)
        buildViews();
    documentView_->reloadPages();
    syncDocumentViewToViewOptions();
}

VXAspectConfiguration* VXDocumentAspect::aspectConfiguration() const
{
    return documentModel_ ? documentModel_->aspectConfigurationAtIndex(aspectIndex_) : nullptr;
}

void VXDocumentAspect::setAspectConfiguration(pf::Ref<VXAspectConfiguration> configuration)
{
    if (!documentModel_)
        return;
    documentModel_->setAspectConfigurationAtIndex(std::move(configuration), aspectIndex_);
    syncDocumentViewToViewOptions();
}

void VXDocumentAspect::setNominalZoomValue(double value)
{
    if (VXAspectConfiguration* configuration = aspectConfiguration())
        setAspectConfiguration(configuration->aspectConfigurationBySettingNominalZoomValue(value));
}

void VXDocumentAspect::setSpreadMode(int32_t value)
{
    if (VXAspectConfiguration* configuration = aspectConfiguration())
        setAspectConfiguration(configuration->aspectConfigurationBySettingSpreadMode(VXSpreadMode::spreadModeWithValue(value)));
}

void VXDocumentAspect::syncDocumentViewToViewOptions()
{
    if (!documentView_ || !documentModel_)
        return;
    VXAspectConfiguration* configuration = aspectConfiguration();
    const double zoom = configuration ? configuration->nominalZoomValue() : 100;
    const int32_t spread = configuration && configuration->spreadMode() ? configuration->spreadMode()->value() : 0;
    const bool annotations = documentModel_->annotationsPaneVisible();
    const bool revisionMarks = !annotations && documentModel_->trackChangesMode() != 0;
    const bool sideMarks = owner_ && owner_->sideMarksVisibleForDocumentAspect(*this);
    // The room the scroll view's frame leaves beside its vertical bar, which
    // pages that do not fit the height need.
    const pf::Size fitting =
        scrollView_ ? scrollView_->contentSizeForFrameSize(scrollView_->frame().size, true, false) : pf::ZeroSize;
    documentView_->setSpreadMode(spread, zoom, documentModel_->compactViewMode(), annotations, revisionMarks, sideMarks,
                                 fitting);
    documentView_->setScreenBackgroundColor(screenBackgroundColor());
    documentView_->setNeedsDisplay();
}

double VXDocumentAspect::actualZoomPercent() const
{
    VXAspectConfiguration* configuration = aspectConfiguration();
    const double nominal = configuration ? configuration->nominalZoomValue() : 100;
    if (nominal != 1 && nominal != 2)
        return nominal;
    if (!documentView_ || documentView_->pageViews().empty())
        return 100;
    return documentView_->pageViews().front()->measurements().pageScale * 100;
}

VXDocumentAspectViewState VXDocumentAspect::viewState() const
{
    VXDocumentAspectViewState state;
    if (!scrollView_ || !documentView_)
        return state;
    const pf::Rect v = scrollView_->documentVisibleRect();
    const pf::Size size = documentView_->bounds().size;
    // Without a selection to keep in sight, the top middle of what is shown.
    state.anchorPoint = {0.5, 0};
    state.referencePoint = {size.width > 0 ? (v.origin.x + v.size.width / 2) / size.width : 0,
                            size.height > 0 ? v.origin.y / size.height : 0};
    return state;
}

void VXDocumentAspect::setViewState(const VXDocumentAspectViewState& state)
{
    if (!scrollView_ || !documentView_)
        return;
    const pf::Rect v = scrollView_->documentVisibleRect();
    const pf::Size size = documentView_->bounds().size;
    const double x = std::floor(state.referencePoint.x * size.width - state.anchorPoint.x * v.size.width);
    const double y = std::floor(state.referencePoint.y * size.height - state.anchorPoint.y * v.size.height);
    scrollView_->scrollPoint({x, y});
}

void VXDocumentAspect::focus()
{
    if (documentView_ && documentView_->makeFirstResponder())
        textViewBecameFirstResponder(*documentView_);
}

bool VXDocumentAspect::documentIsFocused() const
{
    return documentView_ && documentView_->isFirstResponder() && documentView_->window()
           && documentView_->window()->isKeyWindow();
}

void VXDocumentAspect::close()
{
    cancelFollowingHyperlink();
    owner_ = nullptr;
    if (VXMultipartEditor* editor = multipartEditor())
        editor->stopCurrentEditor(false);
    if (documentView_)
        documentView_->stop();
}

void VXDocumentAspect::followHyperlink(const QString& address)
{
    followTimer_ = pf::ui::Timer::scheduled(kHyperlinkFollowDelay, false, [this, address] {
        followTimer_.reset();
        doFollowHyperlink(address);
    });
}

void VXDocumentAspect::cancelFollowingHyperlink() { followTimer_.reset(); }

bool VXDocumentAspect::doFollowHyperlink(const QString& address) { return hyperlinkOpener_.openAddress(address); }

const pf::Array* VXDocumentAspect::plannedPagesForTextDocumentView(VXTextDocumentView&)
{
    return documentModel_ ? documentModel_->plannedPages() : nullptr;
}

bool VXDocumentAspect::documentBindingRTL()
{
    VXTarsinDocumentSetup* setup = documentModel_ ? documentModel_->documentSetup() : nullptr;
    return setup && setup->bindingDirection() && setup->bindingDirection()->isRTL();
}

VXFColor VXDocumentAspect::screenBackgroundColor()
{
    VXTarsinDocumentSetup* setup = documentModel_ ? documentModel_->documentSetup() : nullptr;
    if (setup && setup->backgroundColorOn() && setup->backgroundColor())
        return setup->backgroundColor()->fColor();
    return VXFColorWhite();
}
