#pragma once
// The image well of a panel: it holds the picture data of a document
// object, invites a drop or a click while empty, shows the picture cropped
// to fill it, offers small buttons to hide, show and delete it, and on a
// click shows a magnified copy in a popover window. Dropped and chosen
// pictures are read only from local files or the drop's own bytes,
// recognised by their bytes and decoded within the image codec's limits.

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/images/VXImageRaster.h"
#include "controls/popovers/VXPopoverWindow.h"

#include "attributes/values/VXImageData.h"
#include "pf/ui/View.h"

#include <functional>
#include <memory>

class VXImageView : public pf::ui::View, public VXPopoverWindowDelegate {
public:
    using Action = std::function<void(VXImageView& sender)>;

    explicit VXImageView(const pf::Rect& frame);
    ~VXImageView() override;

    VXImageData* imageData() const { return imageData_.get(); }
    void setImageData(pf::Ref<VXImageData> data) { setImageDataNotify(std::move(data), false); }
    // With notify the action is sent: the user changed the picture.
    void setImageDataNotify(pf::Ref<VXImageData> data, bool notify);
    bool hideImage() const { return hideImage_; }
    void setHideImage(bool hide);
    bool enableHiding() const { return enableHiding_; }
    void setEnableHiding(bool enable);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool clickHilight() const { return clickHilight_; }
    void setClickHilight(bool hilight);
    bool dragIndication() const { return dragIndication_; }
    void setDragIndication(bool indication);
    void setAction(Action action) { action_ = std::move(action); }
    // Told when the picture is hidden or shown by its buttons.
    void setVisibilityChanged(Action changed) { visibilityChanged_ = std::move(changed); }
    // Chooses the file for a click on the empty well; the desktop's open
    // panel unless set (tests).
    void setFileChooser(std::function<QString()> chooser) { fileChooser_ = std::move(chooser); }

    pf::Rect showImageButtonFrame() const;
    pf::Rect hideImageButtonFrame() const;
    pf::Rect deleteImageButtonFrame() const;
    // The buttons now shown (none may be).
    VXBlockBasedButton* showImageButton() const { return showImageButton_; }
    VXBlockBasedButton* hideImageButton() const { return hideImageButton_; }
    VXBlockBasedButton* deleteButton() const { return deleteButton_; }
    void setupButtons();
    void toggleShowImageAction();
    void deleteButtonAction();
    void browseForImage();

    pf::Rect screenFrame() const;
    pf::Size sizeForMagnifiedImage() const;
    void showMagnificationWindow();
    void dismissPopover();
    VXPopoverWindow* popoverWindow() const { return popoverWindow_.get(); }
    void popoverWindowWillHide(VXPopoverWindow& window) override;

    void frameDidChange() override;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    // The answer of the drag's entry holds over its moves: the drag is
    // not read again at every move.
    pf::ui::DragOperation draggingUpdated(const pf::ui::Pasteboard&, pf::Point) override { return dragAnswer_; }
    void draggingExited() override;
    bool performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

private:
    VXBlockBasedButton* addButton(const QString& imageName, const pf::Rect& frame, std::function<void()> action);
    void removeButtons();
    void drawPrompt(pf::GraphicsContext& context, bool rtl, bool drawDisabled, bool dark) const;
    // Runs the work once the present event has been handled, if the view
    // still stands then.
    void later(std::function<void()> work);

    Action action_;
    Action visibilityChanged_;
    bool clickHilight_ = false;
    bool dragIndication_ = false;
    pf::ui::DragOperation dragAnswer_ = pf::ui::DragOperation::None;
    QStringList dragFiles_;   // the local files the drag named at its entry
    bool hideImage_ = false;
    bool enabled_ = true;
    pf::Ref<VXImageData> imageData_;
    std::unique_ptr<VXPopoverWindow> popoverWindow_;
    // The magnified window, hidden, waits here until it has finished.
    std::unique_ptr<VXPopoverWindow> closedPopoverWindow_;
    VXBlockBasedButton* deleteButton_ = nullptr;
    VXBlockBasedButton* hideImageButton_ = nullptr;
    VXBlockBasedButton* showImageButton_ = nullptr;
    bool enableHiding_ = true;
    std::function<QString()> fileChooser_;
    VXImageRaster raster_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
