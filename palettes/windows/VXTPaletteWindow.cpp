#include "palettes/windows/VXTPaletteWindow.h"

#include "controls/colors/VXInterfaceColors.h"
#include "palettes/windows/VXTPaletteHeapView.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXDrawingHelpers.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr int32_t kPaletteBaseColor = 12;

// The window's ground: flipped, so that the first heap sits at the top.
class PaletteWindowBaseView : public pf::ui::View {
public:
    using pf::ui::View::View;
    bool isFlipped() const override { return true; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        context.saveGState();
        VXFColorSetFillIn(&context,
                          VXFColor_InterfaceColor(kPaletteBaseColor, pf::ui::Appearance::isDark() ? uint32_t(VXInterfaceColorDark) : 0u));
        VXContextSetPathToRoundRect(&context, 4, bounds());
        context.fillPath();
        context.restoreGState();
    }
};

// Heap views that left a window and are not yet in another: kept out of
// sight until a window takes them or their heap has gone.
pf::ui::View& paletteHeapViewPool()
{
    // Made once and kept to the end: it must not outlive the application's
    // widgets at exit.
    static pf::ui::View* pool = new pf::ui::View;
    return *pool;
}

void sweepPaletteHeapViewPool()
{
    pf::ui::View& pool = paletteHeapViewPool();
    std::vector<pf::ui::View*> gone;
    for (const auto& view : pool.subviews())
        if (!static_cast<VXTPaletteHeapView*>(view.get())->heap())
            gone.push_back(view.get());
    for (pf::ui::View* view : gone)
        view->removeFromSuperview();
}

void sweepPaletteHeapViewPoolLater()
{
    if (pf::ui::Application* application = pf::ui::Application::shared())
        application->performLater([] { sweepPaletteHeapViewPool(); });
}

} // namespace

VXTPaletteWindow::VXTPaletteWindow(VXTPaletteHeapGroup& group) : group_(group)
{
    window_ = std::make_unique<pf::ui::Window>(group.frame(), pf::ui::Window::Floating | pf::ui::Window::Resizable);
    // Resizable only so that the window can follow its heaps: it has no frame to drag.
    window_->setTransparentBackground(true);
    const pf::Rect frame = group.frame();
    auto base = std::make_unique<PaletteWindowBaseView>(pf::makeRect(0, 0, frame.size.width, frame.size.height));
    base_ = base.get();
    window_->contentView()->addSubview(std::move(base));
    groupDidChangeHeaps();
}

VXTPaletteWindow::~VXTPaletteWindow()
{
    killAnimation();
    // Heap views still in the window go with it, letting their heaps go.
    window_->orderOut();
    window_.reset();
    sweepPaletteHeapViewPoolLater();
}

void VXTPaletteWindow::installAsGroupWindows()
{
    VXTPaletteHeapGroup::setWindowMaker(
        [](VXTPaletteHeapGroup& group) { return std::make_unique<VXTPaletteWindow>(group); });
}

void VXTPaletteWindow::groupDidShow(bool fade)
{
    killAnimation();
    window_->setAlphaValue(fade ? 0 : 1);
    window_->show();
    if (fade)
        fadeTo(1);
}

void VXTPaletteWindow::groupDidHide()
{
    killAnimation();
    window_->orderOut();
    window_->setAlphaValue(1);
}

void VXTPaletteWindow::groupDidFadeOut() { fadeTo(0); }

void VXTPaletteWindow::groupDidChangeFrame()
{
    const pf::Rect frame = group_.frame();
    window_->setContentRect(frame);
    window_->contentView()->setFrame(pf::makeRect(0, 0, frame.size.width, frame.size.height));
    base_->setFrame(pf::makeRect(0, 0, frame.size.width, frame.size.height));
}

void VXTPaletteWindow::groupDidChangeHeaps()
{
    // Views of heaps that left this group wait in the pool for their new
    // window; those of the heaps that came are taken from wherever they are.
    std::vector<pf::ui::View*> leaving;
    for (const auto& view : base_->subviews()) {
        VXTPaletteHeap* heap = static_cast<VXTPaletteHeapView*>(view.get())->heap();
        if (!heap || heap->group() != &group_)
            leaving.push_back(view.get());
    }
    for (pf::ui::View* view : leaving)
        paletteHeapViewPool().addSubview(view->removeFromSuperview());
    double y = 0;
    for (const auto& heap : group_.heaps()) {
        VXTPaletteHeapView* view = VXTPaletteHeapView::viewForHeap(heap.get());
        if (!view)
            view = static_cast<VXTPaletteHeapView*>(base_->addSubview(std::make_unique<VXTPaletteHeapView>(heap.get())));
        else if (view->superview() != base_)
            base_->addSubview(view->removeFromSuperview());
        const pf::Size size = heap->size();
        view->setFrame(pf::makeRect(0, y, size.width, size.height));
        view->sync();
        y += size.height;
    }
    groupDidChangeFrame();
    base_->setNeedsDisplay();
    if (!leaving.empty())
        sweepPaletteHeapViewPoolLater();
}

void VXTPaletteWindow::fadeTo(double alpha)
{
    killAnimation();
    fade_ = std::make_unique<QVariantAnimation>();
    fade_->setDuration(int(FadeDuration * 1000));
    fade_->setEasingCurve(QEasingCurve::InOutQuad);
    fade_->setStartValue(window_->alphaValue());
    fade_->setEndValue(alpha);
    QObject::connect(fade_.get(), &QVariantAnimation::valueChanged,
                     [this](const QVariant& value) { window_->setAlphaValue(value.toDouble()); });
    fade_->start();
}

void VXTPaletteWindow::killAnimation()
{
    if (!fade_)
        return;
    // Stopped early, the window takes the alpha the fade was going to.
    const double end = fade_->endValue().toDouble();
    fade_->stop();
    fade_.reset();
    window_->setAlphaValue(end);
}
