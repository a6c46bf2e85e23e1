#pragma once
// What the story pane asks of the window that shows it.

class VXEditorController;
class VXStoryPaneViewController;
class VXTarsinDocumentModel;

class VXStoryPaneViewControllerOwner {
public:
    virtual ~VXStoryPaneViewControllerOwner() = default;
    virtual VXTarsinDocumentModel* documentModelForStoryPaneViewController(VXStoryPaneViewController& pane) = 0;
    virtual void minWidthChangedForStoryPaneViewController(VXStoryPaneViewController& pane) = 0;
    virtual VXEditorController* editorControllerForStoryPaneViewController(VXStoryPaneViewController& pane) = 0;
};
