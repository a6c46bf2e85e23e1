#pragma once
// What the outline pane asks of the window that shows it.

class VXEditorController;
class VXOutlinePaneViewController;
class VXTarsinDocumentModel;

class VXOutlinePaneViewControllerOwner {
public:
    virtual ~VXOutlinePaneViewControllerOwner() = default;
    virtual VXEditorController* editorControllerForOutlinePaneViewController(VXOutlinePaneViewController& pane) = 0;
    virtual VXTarsinDocumentModel* documentModelForOutlinePaneViewController(VXOutlinePaneViewController& pane) = 0;
    virtual void minWidthChangedForOutlinePaneViewController(VXOutlinePaneViewController& pane) = 0;
};
