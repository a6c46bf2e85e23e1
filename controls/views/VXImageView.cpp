/*
 * Runs an image well whose buttons, drawing and clicks all follow from three pieces of state: the
 * picture data, whether it is hidden, and whether hiding is allowed. A picture arrives by drop, by
 * file choice or from the owner, and each way ends in setImageDataNotify, which stores it,
 * rebuilds the buttons and tells the owner if asked. Work started by a button or by a click on the
 * magnified copy is put off through later, because it may destroy the very object that called it.
 */
#include "controls/views/VXImageView.h"

#include "controls/buttons/VXButtonTracking.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/images/VXControlImage.h"
#include "controls/images/VXImageFileReading.h"
#include "controls/views/VXSimpleImageView.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/Dispatch.h"
#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/FilePanel.h"
#include "pf/ui/Window.h"

#include <cmath>

namespace {

// Interface colour roles: the well's ground, its rim, the prompt's text
// and the drop's focus ring; the dark flag.
constexpr int32_t WellFillRole = 28;
constexpr int32_t WellRimRole = 27;
constexpr int32_t PromptTextRole = 10;
constexpr int32_t FocusRingRole = 17;

// An unknown name gives a zero size, so the frames computed from it collapse to an empty rectangle
// instead of failing.
pf::Size imageSize(const QString& name)
{
    auto image = VXControlImage::named(name);
    return image ? image->size() : pf::Size{0, 0};
}

QString promptText() { return QStringLiteral("Drag Image Here"); }

} // namespace

VXImageView::VXImageView(const pf::Rect& frame) : View(frame)
{
    registerForDraggedTypes({pf::ui::PasteboardTypePNG, pf::ui::PasteboardTypeTIFF, pf::ui::PasteboardTypePDF,
                             pf::ui::PasteboardTypeURL});
}

VXImageView::~VXImageView() = default;

void VXImageView::later(std::function<void()> work)
{
    // Callers capture the bare view pointer in their work, so it may run only while alive_ exists.
    // The weak reference does not keep the view standing; once the view is destroyed it expires
    // and the work is dropped.
    std::weak_ptr<int> alive = alive_;
    pf::dispatchAsyncMain([alive, work = std::move(work)] {
        if (!alive.expired())
            work();
    });
}

void VXImageView::setImageDataNotify(pf::Ref<VXImageData> data, bool notify)
{
    imageData_ = std::move(data);
    setupButtons();
    setNeedsDisplay();
    // The action goes last, so the owner finds the new data and buttons already in place. It may
    // be sent with null data, which is how a deletion is reported.
    if (notify && action_)
        action_(*this);
}

void VXImageView::setHideImage(bool hide)
{
    if (hideImage_ == hide)
        return;
    // The flag must change before setupButtons, which reads it to choose between the show button
    // and the hide and delete pair. The visibility callback is not sent from here, only from
    // toggleShowImageAction, so an owner setting the state does not hear its own change back.
    hideImage_ = hide;
    setNeedsDisplay();
    setupButtons();
}

void VXImageView::setEnableHiding(bool enable)
{
    if (enableHiding_ == enable)
        return;
    enableHiding_ = enable;
    setupButtons();
}

void VXImageView::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void VXImageView::setClickHilight(bool hilight)
{
    if (clickHilight_ == hilight)
        return;
    clickHilight_ = hilight;
    setNeedsDisplay();
}

void VXImageView::setDragIndication(bool indication)
{
    if (dragIndication_ == indication)
        return;
    dragIndication_ = indication;
    setNeedsDisplay();
}

pf::Rect VXImageView::showImageButtonFrame() const
{
    const pf::Size s = imageSize("image_view_show");
    const pf::Rect b = bounds();
    return pf::makeRect(pf::midX(b) - s.width / 2, pf::midY(b) - s.height / 2, s.width, s.height);
}

pf::Rect VXImageView::hideImageButtonFrame() const
{
    const pf::Size s = imageSize("image_view_hide");
    const pf::Rect b = bounds();
    // With hiding enabled, the hide and delete buttons stand 3 to either side of the middle. In a
    // well 200 wide with buttons 20 wide, hide spans 77 to 97 and delete 103 to 123.
    return pf::makeRect(pf::midX(b) - s.width - 3, pf::maxY(b) - s.height - 7, s.width, s.height);
}

pf::Rect VXImageView::deleteImageButtonFrame() const
{
    const pf::Size s = imageSize("image_view_delete");
    const pf::Rect b = bounds();
    if (enableHiding_)
        return pf::makeRect(pf::midX(b) + 3, pf::maxY(b) - s.height - 7, s.width, s.height);
    // Without a hide button beside it, delete is centred. Rounding keeps an odd size off half
    // positions: in a well 201 wide, a button 20 wide would start at 90.5 and is moved to 91.
    return pf::makeRect(std::round(pf::midX(b) - s.width / 2), std::round(pf::maxY(b) - s.height - 7), s.width,
                        s.height);
}

void VXImageView::frameDidChange()
{
    // The frames are computed from the bounds, so each button present must be placed again after a
    // resize. Null pointers mark buttons not shown.
    if (showImageButton_)
        showImageButton_->setFrame(showImageButtonFrame());
    if (hideImageButton_)
        hideImageButton_->setFrame(hideImageButtonFrame());
    if (deleteButton_)
        deleteButton_->setFrame(deleteImageButtonFrame());
}

VXBlockBasedButton* VXImageView::addButton(const QString& imageName, const pf::Rect& frame,
                                           std::function<void()> action)
{
    auto button = std::make_unique<VXBlockBasedButton>(frame);
    // The name is captured by value because the block outlives this call. The appearance is asked
    // for at each drawing, so the button picks up a change without being rebuilt.
    button->setDrawBlock([imageName](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        VXDrawButtonImageNamed(&context, imageName, {pf::midX(rect), pf::midY(rect)},
                               state == VXBlockButtonDrawStatePressed ? 2 : 1, pf::ui::Appearance::isDark());
        return true;
    });
    // The button may take itself away (a delete rebuilds the buttons): the
    // work runs once its press has returned.
    button->setAction([this, action = std::move(action)](VXBlockBasedButton&) { later(action); });
    // The view tree owns the button; the pointer returned is only borrowed and holds until
    // removeButtons takes the button out.
    return static_cast<VXBlockBasedButton*>(addSubview(std::move(button)));
}

void VXImageView::removeButtons()
{
    // Walks over the addresses of the members so that each one is nulled along with the removal. A
    // pointer left behind would be used by the next frameDidChange.
    for (VXBlockBasedButton** button : {&deleteButton_, &hideImageButton_, &showImageButton_}) {
        if (*button)
            (*button)->removeFromSuperview();
        *button = nullptr;
    }
}

void VXImageView::setupButtons()
{
    // Starting from none makes repeated calls harmless. An empty well keeps no buttons, a hidden
    // picture gets at most the show button, and a visible one gets delete, with hide as well when
    // hiding is enabled.
    removeButtons();
    if (!imageData_)
        return;
    if (hideImage_) {
        if (enableHiding_)
            showImageButton_ = addButton("image_view_show", showImageButtonFrame(), [this] { toggleShowImageAction(); });
        return;
    }
    if (enableHiding_)
        hideImageButton_ = addButton("image_view_hide", hideImageButtonFrame(), [this] { toggleShowImageAction(); });
    deleteButton_ = addButton("image_view_delete", deleteImageButtonFrame(), [this] { deleteButtonAction(); });
}

void VXImageView::toggleShowImageAction()
{
    setHideImage(!hideImage_);
    if (visibilityChanged_)
        visibilityChanged_(*this);
}

void VXImageView::deleteButtonAction() { setImageDataNotify(nullptr, true); }

void VXImageView::browseForImage()
{
    QString path;
    if (fileChooser_) {
        path = fileChooser_();
    } else {
        pf::ui::OpenPanelOptions options;
        options.types = {{QStringLiteral("Image"), {"png", "jpeg", "jpg", "tiff", "tif", "pdf", "eps"}}};
        path = pf::ui::runOpenPanel(window(), options);
    }
    // An empty path means nothing was chosen. A file that yields no image data likewise leaves the
    // present picture and its owner undisturbed.
    if (path.isEmpty())
        return;
    if (pf::Ref<VXImageData> data = VXImageDataFromLocalFile(path, nullptr))
        setImageDataNotify(data, true);
}

pf::Rect VXImageView::screenFrame() const
{
    if (!window())
        return pf::makeRect(0, 0, 0, 0);
    // The visible area of the main screen, less a margin of 10 on each side. Without a window the
    // rectangle is empty, which makes sizeForMagnifiedImage come out as zero for a picture of
    // positive size.
    const pf::Rect v = pf::ui::Application::mainScreen().visibleFrame;
    return pf::makeRect(v.origin.x + 10, v.origin.y + 10, v.size.width - 20, v.size.height - 20);
}

pf::Size VXImageView::sizeForMagnifiedImage() const
{
    const pf::Size S = screenFrame().size;
    const pf::Size I = imageData_ ? imageData_->image()->size() : pf::Size{0, 0};
    const pf::Size F = frame().size;
    // Guards the divisions below against an empty well or a picture without extent.
    if (I.width <= 0 || I.height <= 0)
        return I;
    const pf::Size minimum{F.width * 2, F.height * 2};
    pf::Size size = I;
    if (minimum.width > I.width || minimum.height > I.height) {
        // The larger ratio makes both sides reach twice the well's size while keeping the
        // proportions. For a 100 by 100 well and a 50 by 100 picture the minimum is 200 by 200,
        // the ratios are 4 and 2, and the result is 200 by 400.
        const double k = std::max(minimum.width / I.width, minimum.height / I.height);
        size = {I.width * k, I.height * k};
    }
    if ((size.width > S.width || size.height > S.height) && size.width > 0 && size.height > 0) {
        // The screen limit comes second and so wins over the minimum. If 1000 by 300 is available,
        // 200 by 400 is scaled by the smaller ratio, 0.75, to 150 by 300.
        const double k = std::min(S.width / size.width, S.height / size.height);
        size = {size.width * k, size.height * k};
    }
    return size;
}

void VXImageView::showMagnificationWindow()
{
    // One magnified copy at a time: a click while one is showing does nothing. The window is
    // needed both as the popover's parent and for the coordinates below.
    if (!imageData_ || popoverWindow_ || !window())
        return;
    closedPopoverWindow_.reset();
    const pf::Size size = sizeForMagnifiedImage();
    auto view = std::make_unique<VXSimpleImageView>(pf::makeRect(0, 0, size.width, size.height));
    view->setImage(imageData_->image());
    // The click comes from a view inside the popover, so the dismissal waits until that click has
    // been handled.
    view->setClickBlock([this](VXSimpleImageView&) { later([this] { dismissPopover(); }); });
    popoverWindow_ = std::make_unique<VXPopoverWindow>(std::move(view), window());
    popoverWindow_->setDelegate(this);
    popoverWindow_->setShowAnimationSourceFrame(
        [this] {
            // The well's screen rectangle is made relative to the parent window's content origin,
            // so the popover grows out of the well itself.
            const pf::Rect r = convertRectToScreen(bounds());
            const pf::Rect content = window()->contentRect();
            return pf::makeRect(r.origin.x - content.origin.x, r.origin.y - content.origin.y, r.size.width,
                                r.size.height);
        }());
    popoverWindow_->setAnimateShowHide(true);
    const pf::Rect screen = screenFrame();
    const pf::Rect content = window()->contentRect();
    // Centres the copy on the screen, not on the window, then converts to the parent's
    // coordinates. With a screen middle of 700, a width of 400 and content starting at 300, x is
    // 500 on screen and 200 in the parent.
    const pf::Point onScreen{pf::midX(screen) - size.width / 2, pf::midY(screen) - size.height / 2};
    popoverWindow_->setDisplayedOriginInParent(true, {onScreen.x - content.origin.x, onScreen.y - content.origin.y});
}

void VXImageView::dismissPopover()
{
    if (popoverWindow_)
        popoverWindow_->setDisplayedOriginInParent(false, pf::ZeroPoint);
}

void VXImageView::popoverWindowWillHide(VXPopoverWindow&)
{
    // The window is hiding itself: it is let go of here and taken down later.
    closedPopoverWindow_ = std::move(popoverWindow_);
}

void VXImageView::drawPrompt(pf::GraphicsContext& context, bool rtl, bool drawDisabled, bool dark) const
{
    pf::TextLabel::Run run = VXInterfaceTextAttributes(10);
    VXSetTextColor(run, VXFColor_InterfaceColor(PromptTextRole, dark ? VXInterfaceColorDark : 0));
    const QString text = promptText();
    run.length = int(text.size());
    const pf::TextLabel label(text, {run}, {});
    const pf::Size textSize = label.size();
    const QString name = dark ? VXControlImage::darkImageNameForImageName("image_view_prompt") : "image_view_prompt";
    auto image = VXControlImage::named(name);
    const pf::Size imageSize = image ? image->size() : pf::Size{0, 0};
    const pf::Rect b = bounds();
    // Text and icon are centred as one group with a gap of 2, the icon last in left-to-right and
    // first in right-to-left. In a well 200 wide with a 78 wide text and a 20 wide icon, the group
    // takes 100 from x 50: the text is at 50 and the icon at 130, or the icon at 50 and the text
    // at 72.
    const double groupWidth = imageSize.width + 2 + textSize.width;
    const double left = pf::midX(b) - groupWidth / 2;
    const double textX = rtl ? left + groupWidth - textSize.width : left;
    const double imageX = std::round(rtl ? left : left + groupWidth - imageSize.width);
    const double imageY = std::round(pf::midY(b) - imageSize.height / 2);
    if (image)
        image->drawAsButtonImageInRect(context, pf::makeRect(imageX, imageY, imageSize.width, imageSize.height),
                                       drawDisabled ? 0 : 1, dark);
    label.draw(&context, {textX, pf::midY(b) + textSize.height / 2});
}

void VXImageView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const pf::ui::Window* w = window();
    // Only a window that could be main but is not counts as inactive, so the prompt icon is not
    // dimmed in panels that never become main.
    const bool inactive = w && w->canBecomeMain() && !w->isMainWindow();
    const bool dark = pf::ui::Appearance::isDark();
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const pf::Rect b = bounds();
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(WellFillRole, dark ? VXInterfaceColorDark : 0));
    context.fillRect(b);
    VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(WellRimRole, dark ? VXInterfaceColorDark : 0));
    context.setLineWidth(1);
    context.beginPath();
    // A stroke lies half to each side of its path; the offset of 0.5 puts the whole 1 wide rim
    // inside the bounds.
    context.addRect(pf::makeRect(0.5, 0.5, b.size.width - 1, b.size.height - 1));
    context.strokePath();
    if (!imageData_) {
        drawPrompt(context, rtl, inactive, dark);
        if (clickHilight_) {
            context.setFillColor(dark ? 1 : 0, dark ? 1 : 0, dark ? 1 : 0, 0.1);
            context.fillRect(b);
        }
    } else if (!hideImage_) {
        const pf::Rect inset = pf::makeRect(3, 3, b.size.width - 6, b.size.height - 6);
        context.saveGState();
        // The picture is drawn to fill the inset and may overhang it, so the clip keeps it off the
        // rim. The saved state must be restored, or the drag ring below would be clipped too.
        context.clipToRect(inset);
        raster_.drawImageInRectFittingType(context, imageData_->image().get(), inset, 1);
        context.restoreGState();
    }
    if (dragIndication_) {
        VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(FocusRingRole, dark ? VXInterfaceColorDark : 0));
        context.setLineWidth(3);
        context.beginPath();
        // Drawn last to lie over the picture. At 3 wide around an offset of 2 it covers 0.5 to 3.5
        // from the edge.
        context.addRect(pf::makeRect(2, 2, b.size.width - 4, b.size.height - 4));
        context.strokePath();
    }
}

void VXImageView::mouseDown(const pf::ui::MouseEvent&)
{
    if (!enabled_)
        return;
    const bool inside = VXTrackPress(
        *this, [this](pf::Point p) { return pf::rectContainsPoint(bounds(), p); },
        [this](bool pressed) { setClickHilight(pressed); });
    if (!inside)
        return;
    // A hidden picture answers to neither branch: the click neither reveals it nor opens the file
    // chooser.
    if (imageData_ && !hideImage_)
        showMagnificationWindow();
    else if (!imageData_)
        browseForImage();
}

pf::ui::DragOperation VXImageView::draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point)
{
    // The answer and file list of an earlier drag are cleared first, so a refusal below cannot
    // leave them standing for draggingUpdated.
    dragAnswer_ = pf::ui::DragOperation::None;
    dragFiles_.clear();
    if (!enabled_)
        return dragAnswer_;
    // A file is looked at by its first bytes before the drop is offered.
    dragFiles_ = VXLocalFilesOfPasteboard(pasteboard);
    const bool files = !dragFiles_.isEmpty();
    // Files take precedence: when the drag names any, they alone decide, even if image bytes are
    // offered as well. The bytes count only for a drag without local files.
    const bool offered = files ? VXPasteboardOffersLocalImageFile(pasteboard)
                               : !pasteboard.availableTypeFromArray({pf::ui::PasteboardTypePNG, pf::ui::PasteboardTypeTIFF,
                                                                     pf::ui::PasteboardTypePDF})
                                      .isEmpty();
    if (!offered)
        return dragAnswer_;
    setDragIndication(true);
    return dragAnswer_ = pf::ui::DragOperation::Copy;
}

void VXImageView::draggingExited()
{
    if (enabled_)
        setDragIndication(false);
}

bool VXImageView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point)
{
    if (!enabled_)
        return false;
    setDragIndication(false);
    // Uses the files noted at the drag's entry, so what was judged there is what gets read. If no
    // image data results, the drop is refused and the present picture stays.
    pf::Ref<VXImageData> data = VXImageDataFromPasteboard(pasteboard, nullptr, dragFiles_);
    dragFiles_.clear();
    if (!data)
        return false;
    setImageDataNotify(data, true);
    return true;
}
