/*
 * Shows an image, reports clicks on it and, while editable, takes an image file dropped on it. A
 * drag is judged as it enters, where its files are also remembered, and the drop then loads the
 * first file, stores the picture and runs the action block; setImage called from code runs no
 * block. Clicks are reported on release, so a double click normally runs the click block for its
 * first release and the double-click block for its second.
 */
#include "controls/views/VXSimpleImageView.h"

#include "controls/images/VXImageFileReading.h"

#include <cmath>

VXSimpleImageView::VXSimpleImageView(const pf::Rect& frame) : View(frame)
{
    // Registered whether or not the view is editable; the drag handlers test editable_ themselves,
    // so it can be switched at any time.
    registerForDraggedTypes({pf::ui::PasteboardTypeURL});
}

void VXSimpleImageView::setEditable(bool editable)
{
    if (editable_ == editable)
        return;
    editable_ = editable;
    setNeedsDisplay();
}

void VXSimpleImageView::setImage(pf::Ref<VXImage> image)
{
    image_ = std::move(image);
    setNeedsDisplay();
}

void VXSimpleImageView::setDragIndication(bool indication)
{
    if (dragIndication_ == indication)
        return;
    dragIndication_ = indication;
    setNeedsDisplay();
}

void VXSimpleImageView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const pf::Rect b = bounds();
    if (image_ && scaleToFit_) {
        raster_.drawImageInRectFittingType(context, image_.get(), b, 0);
    } else if (image_) {
        // Centred at its own size, with the origin rounded to whole points: an image 25 wide in a
        // view 100 wide starts at 38 rather than 37.5. A larger image gets an origin outside the
        // bounds.
        const pf::Size size = image_->size();
        raster_.drawImageInRect(context, image_.get(),
                                pf::makeRect(std::round(pf::midX(b) - size.width / 2),
                                             std::round(pf::midY(b) - size.height / 2), size.width, size.height));
    }
    if (editable_) {
        context.setStrokeColor(0.5, 0.5, 0.5, 1);
        context.setLineWidth(1);
        context.beginPath();
        context.addRect(pf::makeRect(0.5, 0.5, b.size.width - 1, b.size.height - 1));
        context.strokePath();
    }
    if (dragIndication_) {
        context.setFillColor(0, 0, 0, 0.25);
        context.fillRect(b);
    }
}

void VXSimpleImageView::mouseDown(const pf::ui::MouseEvent& event) { doubleClick_ = event.clickCount == 2; }

void VXSimpleImageView::mouseUp(const pf::ui::MouseEvent& event)
{
    if (event.clickCount == 1) {
        if (clickBlock_)
            clickBlock_(*this);
    } else if (doubleClick_ && doubleClickBlock_) {
        doubleClickBlock_(*this);
    }
    // Cleared on each release, so a later one needs its own double press before it counts.
    doubleClick_ = false;
}

pf::ui::DragOperation VXSimpleImageView::draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point)
{
    // Reset first, so a refused drag does not keep the Copy answer of an earlier one.
    dragAnswer_ = pf::ui::DragOperation::None;
    // Taken afresh at each entry, replacing the names left by a drag that went away without
    // dropping.
    dragFiles_ = VXLocalFilesOfPasteboard(pasteboard);
    if (!editable_ || !VXPasteboardOffersLocalImageFile(pasteboard))
        return dragAnswer_;
    setDragIndication(true);
    return dragAnswer_ = pf::ui::DragOperation::Copy;
}

void VXSimpleImageView::draggingExited()
{
    if (editable_)
        setDragIndication(false);
}

bool VXSimpleImageView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point)
{
    if (!editable_)
        return false;
    setDragIndication(false);
    // A drop from another program can come without its data on X; the
    // files its drag named at the entry stand then.
    QStringList files = VXLocalFilesOfPasteboard(pasteboard);
    if (files.isEmpty())
        files = dragFiles_;
    // Used up by this drop, so a later one cannot fall back on old names.
    dragFiles_.clear();
    if (files.isEmpty())
        return false;
    // A file that does not load leaves the picture as it was; the drop
    // itself was taken.
    if (pf::Ref<VXImageData> data = VXImageDataFromLocalFile(files.first(), nullptr)) {
        // The picture is stored before the block runs, so the block finds the new one in the view.
        setImage(data->image());
        if (actionBlock_)
            actionBlock_(*this);
    }
    return true;
}
