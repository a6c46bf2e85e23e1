#include "window/container/VXTarsinDocumentWindow.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/settings/VXAspectConfiguration.h"

#include <cmath>

// The window's content: the menu bar along the top, the window container
// below it.
class VXTarsinDocumentWindowContentView : public pf::ui::View {
public:
    std::function<void()> didResize;
    void frameDidChange() override
    {
        if (didResize)
            didResize();
    }
};

VXTarsinDocumentWindow::VXTarsinDocumentWindow(VXTarsinDocumentWindowOwner* owner, const pf::Rect& contentRect)
    : owner_(owner),
      window_(std::make_unique<pf::ui::Window>(contentRect, pf::ui::Window::Titled | pf::ui::Window::Closable
                                                                | pf::ui::Window::Resizable))
{
    auto content = std::make_unique<VXTarsinDocumentWindowContentView>();
    content->didResize = [this] { layOutContent(); };
    pf::ui::View* root = window_->setContentView(std::move(content));
    menuBar_ = static_cast<pf::ui::MenuBar*>(root->addSubview(std::make_unique<pf::ui::MenuBar>(pf::makeRect(0, 0, 10, 10))));
    VXTarsinDocumentSplit::Parts parts;
    auto container = std::make_unique<VXSplitView>(pf::makeRect(0, 0, 10, 10));
    aspectContainer_ = container.get();
    aspectContainer_->limitPair = [](double total, double& a, double& b) { limitSplitWithTotal(total, a, b); };
    parts.aspectContainerView = std::move(container);
    split_ = static_cast<VXTarsinDocumentSplit*>(
        root->addSubview(std::make_unique<VXTarsinDocumentSplit>(pf::makeRect(0, 0, 10, 10), std::move(parts), false)));
    split_->setDelegate(this);
    window_->shouldClose = [this] { return !owner_ || owner_->windowShouldClose(); };
    window_->didClose = [this] {
        if (owner_)
            owner_->windowDidClose();
    };
    layOutContent();
    updateTitle();
}

VXTarsinDocumentWindow::~VXTarsinDocumentWindow()
{
    window_->shouldClose = nullptr;
    window_->didClose = nullptr;
    scanAspects([](VXDocumentAspect& aspect) { aspect.close(); });
}

void VXTarsinDocumentWindow::layOutContent()
{
    const pf::Rect bounds = window_->contentView()->bounds();
    const double bar = std::ceil(menuBar_->preferredHeight());
    menuBar_->setFrame(pf::makeRect(0, bounds.size.height - bar, bounds.size.width, bar));
    split_->setFrame(pf::makeRect(0, 0, bounds.size.width, std::max(0.0, bounds.size.height - bar)));
}

void VXTarsinDocumentWindow::show() { window_->makeKeyAndShow(); }

void VXTarsinDocumentWindow::updateTitle() { window_->setTitle(owner_ ? owner_->displayNameForWindow() : QString()); }

std::unique_ptr<VXDocumentAspect> VXTarsinDocumentWindow::makeAspect(uint64_t index, bool rendered)
{
    auto aspect = std::make_unique<VXDocumentAspect>(index, owner_ ? owner_->documentModelForWindow() : nullptr, this);
    aspectContainer_->addPane(aspect->takeRootView());
    aspect->loadUIAndViewSettings();
    if (rendered)
        aspect->textWasRendered();
    return aspect;
}

void VXTarsinDocumentWindow::configureAspects(bool rendered)
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    if (!primaryAspect_) {
        primaryAspect_ = makeAspect(0, rendered);
        currentAspect_ = primaryAspect_.get();
    }
    if (!model || model->aspectCount() < 2) {
        if (secondaryAspect_) {
            secondaryAspect_->close();
            aspectContainer_->removePane(secondaryAspect_->rootView());
            secondaryAspect_.reset();
        }
        currentAspect_ = primaryAspect_.get();
        return;
    }
    if (!secondaryAspect_) {
        secondaryAspect_ = makeAspect(1, rendered);
        aspectContainer_->adjustSubviews();
    }
    placeDivider();
}

void VXTarsinDocumentWindow::placeDivider()
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    VXAspectConfiguration* first = model ? model->aspectConfigurationAtIndex(0) : nullptr;
    double share = first ? first->viewSize() : 0;
    double halfDivider = 0;
    if (share == 0 || share == 1) {
        share = 0.5;
        halfDivider = std::ceil(aspectContainer_->dividerThickness() / 2);
    }
    const pf::Size size = aspectContainer_->bounds().size;
    aspectContainer_->setPositionOfDivider(share * (aspectContainer_->isVertical() ? size.width : size.height)
                                           - halfDivider);
}

std::vector<VXDocumentAspect*> VXTarsinDocumentWindow::allAspects() const
{
    std::vector<VXDocumentAspect*> aspects;
    if (primaryAspect_)
        aspects.push_back(primaryAspect_.get());
    if (secondaryAspect_)
        aspects.push_back(secondaryAspect_.get());
    return aspects;
}

void VXTarsinDocumentWindow::scanAspects(const std::function<void(VXDocumentAspect&)>& block) const
{
    for (VXDocumentAspect* aspect : allAspects())
        block(*aspect);
}

void VXTarsinDocumentWindow::textWasRendered()
{
    scanAspects([](VXDocumentAspect& aspect) { aspect.textWasRendered(); });
}

void VXTarsinDocumentWindow::syncViewOptions()
{
    scanAspects([](VXDocumentAspect& aspect) { aspect.syncDocumentViewToViewOptions(); });
}

void VXTarsinDocumentWindow::limitSplitWithTotal(double total, double& widthA, double& widthB)
{
    widthA = std::max(widthA, kMinimumPaneWidth);
    widthB = std::max(widthB, kMinimumPaneWidth);
    const double sum = widthA + widthB;
    if (sum > total) {
        // The larger pane gives way.
        if (widthA > widthB)
            widthA = total - widthB;
        else
            widthB = total - widthA;
    } else if (sum < total) {
        // The smaller pane grows.
        if (widthB > widthA)
            widthA = total - widthB;
        else
            widthB = total - widthA;
    }
}

void VXTarsinDocumentWindow::aspectDidBecameCurrent(VXDocumentAspect& aspect)
{
    currentAspect_ = &aspect;
    scanAspects([&aspect](VXDocumentAspect& other) {
        if (&other != &aspect)
            other.resignCurrentAspect();
    });
    aspect.becomeCurrentAspect();
}

QString VXTarsinDocumentWindow::documentDisplayNameForDocumentAspect(VXDocumentAspect&)
{
    return owner_ ? owner_->displayNameForWindow() : QString();
}

bool VXTarsinDocumentWindow::confirmOpeningAddressForDocumentAspect(VXDocumentAspect&, const QString& address,
                                                                    const QString& scheme)
{
    return owner_ && owner_->confirmOpeningAddress(address, scheme);
}

uint64_t VXTarsinDocumentWindow::minDocViewWidthForDocumentSplit(VXTarsinDocumentSplit&)
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model && model->trackChangesMode() != 0 ? 480 : 455;
}
