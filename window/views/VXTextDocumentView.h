#pragma once
// The paged view of one editing pane: the document's planned pages as a
// column of page views, placed by a page positioning map, over a background
// that shows between and behind them. It keeps the reading position when the
// zoom or the spread changes, scrolls to pages and slots, and finds the page
// under a point. The view is flipped: y grows downwards from the first slot.
//
// It reaches the document only through its owner, the pane.

#include "window/pages/VXPagePositioningMap.h"
#include "window/pages/VXPageView.h"

#include "editing/text/accessors/VXDocumentPageContainer.h"

#include "model/attributes/colors/VXFColor.h"
#include "pf/Array.h"
#include "pf/ui/View.h"

#include <functional>
#include <vector>

class VXDocumentTextRange;
class VXEditorController;
class VXMultipartEditor;
class VXTextDocumentView;

namespace pf::ui {
class ScrollView;
}

class VXDocumentViewOwner : public VXPageViewOwner {
public:
    virtual const pf::Array* plannedPagesForTextDocumentView(VXTextDocumentView& view) = 0;
    // Pages of right-to-left documents fill their slots from the right.
    virtual bool documentBindingRTL() { return false; }

    // ---- editing: the pane's editor and what the view's events ask of it ----
    // None while the pane has no editor.
    virtual VXEditorController* editorControllerForDocumentView(VXTextDocumentView&) { return nullptr; }
    virtual VXMultipartEditor* multipartEditorForDocumentView(VXTextDocumentView&) { return nullptr; }
    // The view took or gave up the keyboard.
    virtual void textViewBecameFirstResponder(VXTextDocumentView&) {}
    virtual void textViewResignedFirstResponder(VXTextDocumentView&) {}
    virtual bool canUndoForDocumentView(VXTextDocumentView&) { return false; }
    virtual bool canRedoForDocumentView(VXTextDocumentView&) { return false; }
    virtual void undoForDocumentView(VXTextDocumentView&) {}
    virtual void redoForDocumentView(VXTextDocumentView&) {}
    // A function key typed: its number.
    virtual void functionKeyForDocumentView(uint32_t number, VXTextDocumentView&) { (void)number; }
    virtual bool editingEnabledForDocumentView(VXTextDocumentView&) { return true; }
    // A click on an inline object; true when the pane acted on it.
    virtual bool handleInlineClickClickCountModifiers(const VXDocumentTextRange* location, uint64_t clickCount,
                                                      uint64_t modifiers)
    {
        (void)location;
        (void)clickCount;
        (void)modifiers;
        return false;
    }
    virtual double actualZoomPercentForDocumentView(VXTextDocumentView&) { return 100; }
    // Only the current pane shows the object overlays.
    virtual bool documentViewShouldDisplayEditingOverlays(VXTextDocumentView&) { return true; }
};

class VXTextDocumentView : public pf::ui::View, public VXDocumentPageContainer {
public:
    VXTextDocumentView();
    ~VXTextDocumentView() override;

    // The pane, once before any page exists; none when it goes away. Page
    // views made earlier forget theirs.
    void setOwner(VXDocumentViewOwner* owner);
    VXDocumentViewOwner* owner() const { return owner_; }
    // Forgets the owner, here and in every page view.
    void stop();
    // The scroll view the pane puts this view in.
    void setEnclosingScrollView(pf::ui::ScrollView* scrollView);
    pf::ui::ScrollView* enclosingScrollView() const { return scrollView_; }

    // Page views follow the owner's planned pages, reused by position.
    void reloadPages();
    void positionPages();
    // New view options; the same part of the same slot stays at the top of
    // the visible area.
    void setSpreadMode(int32_t spreadMode, double nominalZoomPercent, bool compactViewMode,
                       bool annotationsPaneVisible, bool revisionMarksVisible, bool sideMarksVisible,
                       pf::Size fittingSize);
    pf::Size nominalSlotSize() const { return map_.nominalSlotSize(); }
    const VXPagePositioningMap& pagePositioningMap() const { return map_; }

    const std::vector<VXPageView*>& pageViews() const { return pageViews_; }
    uint64_t pageCount() const { return pageViews_.size(); }
    // None beyond the last page (logged).
    VXPageView* getPageViewWithIndex(uint64_t pageIndex) const;
    // The page view under a point of this view; with rounding, the nearest
    // page of the slot under it when the point lies beside the pages.
    VXPageView* pageViewAtLocalPoint(pf::Point point, bool roundToNearest) const;
    // Slots from the first touched, the length counting those after it.
    pf::Range slotRangeForRect(const pf::Rect& rect) const;
    pf::Range pageIndexRangeInRect(const pf::Rect& rect) const;
    pf::Range visiblePageIndexesRange() const;
    std::vector<VXPageView*> visibleSubviews() const;
    uint64_t visibleSlotIndex() const;
    uint64_t getVisiblePageIndex() const;

    // Colours.
    void adjustScrollBackgroundColorForIsCompact(bool force);
    void setScreenBackgroundColor(VXFColor color);
    VXFColor screenBackgroundColor() const { return screenBackgroundColor_; }
    VXFColor backgroundColor() const { return backgroundColor_; }
    void refreshAllPages();
    void clearSpellingMarksRendering();
    bool inhibitPageRefresh() const { return inhibitPageRefresh_; }
    void setInhibitPageRefresh(bool flag) { inhibitPageRefresh_ = flag; }
    void setTrackingGuides(uint64_t pageIndex, std::vector<pf::Ref<VXTrackingGuideLocation>> guides);

    // Scrolling.
    void scrollToPage(uint64_t pageIndex);
    void scrollToSlot(uint64_t slotIndex);
    void actualPageUp();
    void actualPageDown();
    void screenUp();
    void screenDown();
    void pageUp();
    void pageDown();
    void scrollPageUp();
    void scrollPageDown();
    void scrollToBeginningOfDocument();
    void scrollToEndOfDocument();
    // Whether Page Up and Down move a screen (the default) or a slot.
    static bool reveresePageUpAndDownMethod();
    static void setReveresePageUpAndDownMethod(bool flag);
    // Sent after the visible part moved ("VXDocumentViewScrolled").
    std::function<void()> documentViewScrolled;

    // The pane finds the text here, as the page shows it.
    const pf::Array* documentPlannedPages() const override;
    // The page view of the index; none beyond the last page.
    VXDocumentPage* documentPageForIndex(uint64_t index) const override;
    VXRenderedPage* renderedPageWithIndex(uint64_t pageIndex) const;
    pf::Range textRangeOfPageAtIndex(uint64_t pageIndex) const;

    bool isFlipped() const override { return true; }
    bool isOpaque() const { return true; }
    bool acceptsFirstResponder() const override { return true; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void keyDown(const pf::ui::KeyEvent& event) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void windowDidChangeMainStatus() override { refreshAllPages(); }
    // Sent when the view takes the keyboard (the pane becomes current).
    std::function<void()> becameFirstResponder;

private:
    pf::Rect visibleRect() const;
    void boundsChanged();
    void drawPageShadows(pf::GraphicsContext& context, const pf::Rect& visible) const;
    void drawCompactDividers(pf::GraphicsContext& context, const pf::Rect& visible) const;

    VXDocumentViewOwner* owner_ = nullptr;
    pf::ui::ScrollView* scrollView_ = nullptr;
    VXPagePositioningMap map_;
    std::vector<VXPageView*> pageViews_;
    VXFColor screenBackgroundColor_;
    VXFColor backgroundColor_;
    bool cacheLastIsCompact_ = false;
    bool inhibitPageRefresh_ = false;
    uint64_t trackingGuidesPageIndexPlusOne_ = 0;
    std::vector<pf::Ref<VXTrackingGuideLocation>> trackingGuides_;
};
