#pragma once
// What the bookmark form in an outline row tells the pane that shows it: the
// bookmark changed, or the row is to close.

class VXBookmarkEditCellController;

class VXBookmarkEditCellControllerOwner {
public:
    virtual ~VXBookmarkEditCellControllerOwner() = default;
    virtual void bookmarkModifiedForBookmarkEditCellController(VXBookmarkEditCellController& controller) = 0;
    virtual void bookmarkEditCellControllerCollapse(VXBookmarkEditCellController& controller) = 0;
};
