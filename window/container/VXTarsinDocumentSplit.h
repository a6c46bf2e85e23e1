#pragma once
// The root view of a document window's content: the side pane (left, or
// right in a right-to-left interface), a one-point divider, and the document
// area, which stacks from the bottom up the bottom bar, the find strip, the
// editing panes' container and the track-changes strip. In full screen a
// column at the right edge is kept for the palettes. The document drives it;
// the split does the geometry, the divider dragging and the drawing.
//
// Coordinates grow upwards: "top" is the larger y.

#include "find-ui/strip/VXFindStripControllerOwner.h"

#include "pf/ui/View.h"

#include <cstdint>
#include <memory>

class VXTarsinDocumentSplit;

// All optional.
class VXTarsinDocumentSplitDelegate {
public:
    virtual ~VXTarsinDocumentSplitDelegate() = default;
    virtual void splitDidResizeViews(VXTarsinDocumentSplit&) {}
    virtual void splitDidChangeAuxVisibility(VXTarsinDocumentSplit&) {}
    virtual void splitWillShowFindStrip(VXTarsinDocumentSplit&) {}
    // 0: the default of 100 points.
    virtual uint64_t minAuxViewWidthForDocumentSplit(VXTarsinDocumentSplit&) { return 0; }
    virtual uint64_t minDocViewWidthForDocumentSplit(VXTarsinDocumentSplit&) { return 0; }
};

class VXTarsinDocumentSplit : public pf::ui::View, public VXFindStripContainer {
public:
    // The views the window is made of; the split keeps those it takes out
    // of the tree (side pane, strips) for when they come back.
    struct Parts {
        std::unique_ptr<pf::ui::View> auxView;
        std::unique_ptr<pf::ui::View> aspectContainerView;
        std::unique_ptr<pf::ui::View> trackChangesStrip;
        std::unique_ptr<pf::ui::View> findStrip;
        std::unique_ptr<pf::ui::View> documentBottomBar;
    };

    VXTarsinDocumentSplit(const pf::Rect& frame, Parts parts, bool rtlInterface);
    ~VXTarsinDocumentSplit() override;

    void setDelegate(VXTarsinDocumentSplitDelegate* delegate) { delegate_ = delegate; }
    pf::ui::View* documentView() const { return documentView_; }
    pf::ui::View* aspectContainerView() const { return aspectContainerView_; }
    pf::ui::View* auxView() const { return auxView_; }

    void adjustSubviews();
    pf::Rect dividerRect() const;
    int64_t constrainAuxWidth(int64_t requested, int64_t boundsWidth) const;
    double minAuxWidth() const;
    double minDocWidth() const;
    double minWidth() const;

    bool auxVisible() const { return auxVisible_; }
    void setAuxVisible(bool visible);
    void toggleAuxDisplay();
    int64_t auxWidth() const { return auxWidth_; }
    void setAuxWidth(int64_t width);
    void adjustForChangeInMinWidth();

    bool trackChangesStripVisible() const;
    void setTrackChangesStripVisible(bool visible);
    bool findStripVisible() const;
    void setFindStripVisible(bool visible);
    void findStripWillChangeHeight(double height);
    // The find strip's container.
    void findStripWillChangeHeight(VXFindStripController&, double height) override { findStripWillChangeHeight(height); }
    void findStripWantsToClose(VXFindStripController&, bool) override { setFindStripVisible(false); }
    bool bottomBarVisible() const;
    void setBottomBarVisible(bool visible);

    void setToolbarVisible(bool visible);
    bool toolbarVisible() const { return toolbarVisible_; }
    // The palettes' column in full screen.
    void setPaletteSpacerVisible(bool visible, double paletteWidth = 0);
    int64_t spacerWidth() const { return spacerWidth_; }
    void setFullScreen(bool fullScreen);
    bool fullScreen() const { return fullScreen_; }

    void frameDidChange() override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    // Moves a kept view into the document area, or back into keeping.
    void attachToDocumentView(std::unique_ptr<pf::ui::View>& kept, pf::ui::View*& shown);
    void detachFromDocumentView(std::unique_ptr<pf::ui::View>& kept, pf::ui::View*& shown);
    void setContainerFrame(const pf::Rect& frame);
    void resized();

    VXTarsinDocumentSplitDelegate* delegate_ = nullptr;
    pf::ui::View* documentView_ = nullptr;
    pf::ui::View* aspectContainerView_ = nullptr;
    // Each view is either shown (its pointer) or kept (owned here).
    pf::ui::View* auxView_ = nullptr;
    std::unique_ptr<pf::ui::View> keptAux_;
    pf::ui::View* trackChangesStrip_ = nullptr;
    std::unique_ptr<pf::ui::View> keptTrackChangesStrip_;
    pf::ui::View* findStrip_ = nullptr;
    std::unique_ptr<pf::ui::View> keptFindStrip_;
    pf::ui::View* bottomBar_ = nullptr;
    std::unique_ptr<pf::ui::View> keptBottomBar_;

    bool rtlInterface_;
    bool auxVisible_ = false;
    int64_t auxWidth_ = 100;
    int64_t dividerWidth_ = 1;
    int64_t spacerWidth_ = 0;
    bool spacerVisible_ = false;
    bool toolbarVisible_ = false;
    bool fullScreen_ = false;
    pf::Size lastSize_{};
};
