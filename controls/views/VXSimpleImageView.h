#pragma once
// A plain view of a picture: fitted to the view or at its own size, framed
// when editable, and then taking a picture file dropped on it. Clicks,
// double clicks and drops are told through blocks.

#include "controls/images/VXImageRaster.h"

#include "pf/ui/View.h"

#include <QStringList>

#include <functional>

class VXSimpleImageView : public pf::ui::View {
public:
    using Block = std::function<void(VXSimpleImageView& view)>;

    explicit VXSimpleImageView(const pf::Rect& frame);

    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool scaleToFit() const { return scaleToFit_; }
    void setScaleToFit(bool scale) { scaleToFit_ = scale; }
    VXImage* image() const { return image_.get(); }
    void setImage(pf::Ref<VXImage> image);
    bool dragIndication() const { return dragIndication_; }
    void setDragIndication(bool indication);
    // Called after a dropped picture became the image.
    void setActionBlock(Block block) { actionBlock_ = std::move(block); }
    void setClickBlock(Block block) { clickBlock_ = std::move(block); }
    void setDoubleClickBlock(Block block) { doubleClickBlock_ = std::move(block); }

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseUp(const pf::ui::MouseEvent& event) override;
    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    // The answer of the drag's entry holds over its moves: the drag is
    // not read again at every move.
    pf::ui::DragOperation draggingUpdated(const pf::ui::Pasteboard&, pf::Point) override { return dragAnswer_; }
    void draggingExited() override;
    bool performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;

private:
    bool editable_ = false;
    bool scaleToFit_ = true;
    pf::Ref<VXImage> image_;
    bool dragIndication_ = false;
    pf::ui::DragOperation dragAnswer_ = pf::ui::DragOperation::None;
    QStringList dragFiles_;   // the local files the drag named at its entry
    Block actionBlock_;
    Block clickBlock_;
    Block doubleClickBlock_;
    bool doubleClick_ = false;
    VXImageRaster raster_;
};
