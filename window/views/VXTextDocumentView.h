#pragma once
// The paged view of one editing pane: the document's planned pages as a
// column of page views, placed by a page positioning map, over a background
// that shows between and behind them. It keeps the reading position when the
// zoom or the spread changes, scrolls to pages and slots, and finds the page
// under a point. The view is flipped: y grows downwards from the first slot.
//
// It reaches the document only through its owner, the pane.

#include "window/controls/VXCursorMap.h"
#include "window/pages/VXPagePositioningMap.h"
#include "window/views/VXDocumentViewOwner.h"
#include "window/views/VXCommandTable.h"

#include "document/flow/VXPagesChange.h"
#include "document/flow/VXRenderedPage.h"

#include "object-editing/trackers/VXTracker.h"
#include "text-editing/accessors/VXDocumentPageContainer.h"

#include "attributes/colors/VXFColor.h"
#include "text/commands/VXCommand.h"
#include "text/locations/VXDocumentTextRange.h"
#include "pf/Array.h"
#include "pf/ui/View.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class VXDocumentTextRange;
class VXEditorController;
class VXMultipartEditor;
class VXPageView;
class VXTextDocumentView;
class VXTrackingGuideLocation;
class VXTextDocumentViewAccessibility;
class VXEditorAccessibility;
class VXTextEditor;
class VXPasteboard;
class VXTextFrameAccessor;
class VXMarginRulerView;
class VXValuePopupBox;

namespace pf::ui {
class Menu;
class Pasteboard;
class ScrollView;
class Timer;
}

// A place of the pages and where it stands in the visible part, kept across
// a zoom so that the same place of the same page comes back under the
// pointer.
struct VXDocumentViewZoomAnchor {
    uint64_t pageIndex = pf::NotFound;
    // From the page's frame origin, at the old scale.
    pf::Point inPage{};
    // From the visible part's top left.
    pf::Point inVisible{};
    double scale = 0;
};

class VXTextDocumentView : public pf::ui::View,
                           public VXDocumentPageContainer,
                           public VXExtraDrawingHandler,
                           public VXCommandResponder {
public:
    VXTextDocumentView();
    ~VXTextDocumentView() override;

    // The pane, once before any page exists; none when it goes away. Page
    // views made earlier forget theirs.
    void setOwner(VXDocumentViewOwner* owner);
    VXDocumentViewOwner* owner() const { return owner_; }
    // Forgets the owner, here and in every page view.
    void stop();
    // What assistive technologies read of the view: the pane tells it when
    // the current editor changes.
    VXEditorAccessibility& accessibility() const;
    // The scroll view the pane puts this view in.
    void setEnclosingScrollView(pf::ui::ScrollView* scrollView);
    pf::ui::ScrollView* enclosingScrollView() const { return scrollView_; }

    // Page views follow the owner's planned pages. Only the pages a flow
    // changed are asked for their geometry; views are made only for the
    // pages in and near the visible part (and for any page asked for), and
    // dropped once they are far from it.
    void reloadPages();
    void positionPages();
    // New view options; the same part of the same slot stays at the top of
    // the visible area.
    void setSpreadMode(int32_t spreadMode, double nominalZoomPercent, bool compactViewMode,
                       bool annotationsPaneVisible, bool revisionMarksVisible, bool sideMarksVisible,
                       pf::Size fittingSize);
    pf::Size nominalSlotSize() const { return map_.nominalSlotSize(); }
    const VXPagePositioningMap& pagePositioningMap() const { return map_; }

    // The anchor of a point of this view (no page: no anchor), and the
    // scroll that brings it back to the same place of the visible part
    // after the scale changed (VXTextDocumentViewZoom.cpp).
    VXDocumentViewZoomAnchor zoomAnchorAtPoint(pf::Point point) const;
    void scrollToZoomAnchor(const VXDocumentViewZoomAnchor& anchor);
    // With Control the wheel zooms, through the pane; otherwise it scrolls.
    void scrollWheel(const pf::ui::WheelEvent& event) override;

    // The pages of the flow the views were last set from.
    uint64_t pageCount() const { return map_.pageCount(); }
    // The page views made now, in page order.
    std::vector<VXPageView*> madePageViews() const;
    // The page view of an index, made when it is not; none beyond the last
    // page (logged).
    VXPageView* getPageViewWithIndex(uint64_t pageIndex) const;
    VXPageView* pageViewIfMade(uint64_t pageIndex) const;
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
    // Behind the pages in full screen the user's full-screen background
    // shows, else the document background (each the view's own grey while
    // the user keeps the default).
    void setFullScreen(bool fullScreen);
    bool fullScreen() const { return fullScreen_; }
    VXFColor screenBackgroundColor() const { return screenBackgroundColor_; }
    VXFColor backgroundColor() const { return backgroundColor_; }
    void refreshAllPages();
    void clearSpellingMarksRendering();
    // Every page is drawn again from the last flow's plan.
    void renderPagesAgainFromPlans();
    // The comments or changes changed: every page's annotations pane is
    // made again. The selection moved: the bubbles in sight mark it.
    void refreshAnnotationPane();
    void refreshAnnotationPaneSelection();
    bool inhibitPageRefresh() const { return inhibitPageRefresh_; }
    void setInhibitPageRefresh(bool flag) { inhibitPageRefresh_ = flag; }
    void setTrackingGuides(uint64_t pageIndex, std::vector<pf::Ref<VXTrackingGuideLocation>> guides);
    uint64_t trackingGuidesPageIndexPlusOne() const { return trackingGuidesPageIndexPlusOne_; }

    // ---- the object overlay (VXTextDocumentViewObjectOverlay.cpp) ----
    // While a picture, equation, text box or table is selected as an object
    // and this pane shows overlays, a bar of the object's actions stands
    // below it (or on the roomiest side inside its page view). Called after
    // every selection change, reload and option change.
    void adjustObjectOverlay();
    // The bar for these actions beside the rectangle (this view's
    // coordinates) inside the page view of the index; none removes it. The
    // same actions again only move the bar.
    void setObjectOverlayActionsForRectPageIndex(pf::Ref<pf::Array> actions, pf::Rect rect, uint64_t pageIndex);
    // The selected object's frame in this view's coordinates; zero when no
    // object is selected or it is not laid out. Popovers over it follow it.
    pf::Rect selectedObjectRect();
    // While a drag changes the object the bar is hidden; calls nest.
    void blockObjectOverlay();
    void unblockObjectOverlay();
    pf::ui::View* objectOverlayView() const { return objectOverlayView_; }
    // Counts the bars built: a new bar has a later number, though it may take
    // the old one's place in memory.
    uint64_t objectOverlayGeneration() const { return objectOverlayGeneration_; }
    const pf::Array* objectOverlayActions() const { return objectOverlayActions_.get(); }

    // Scrolling.
    void scrollToPage(uint64_t pageIndex);
    // With putCursor, the caret also goes to the main text nearest the
    // page's top left corner: the start of the page's text when its first
    // line runs left to right.
    void scrollToPagePutCursor(uint64_t pageIndex, bool putCursor);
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
    // Page Up and Down: the view scrolls a screen and the caret (the
    // selection's moving end, with extend) goes a screen up or down in its
    // text, where it stood on the screen. Only scrolls without an editor.
    void moveScreenExtend(bool down, bool extend);
    // Control+Page Up and Down: the caret to the top of the page before or
    // after the caret's; the view shows that page.
    void moveToNeighbourPageExtend(bool next, bool extend);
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

    // ---- the mouse (VXTextDocumentViewMouse.cpp) ----
    // A press goes, in this order, to the object selected, the floating
    // element, the note symbol, the table, the inline object and at last the
    // text under it; every change is asked of the pane's editor.
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void rightMouseDown(const pf::ui::MouseEvent& event) override;
    void mouseMoved(const pf::ui::MouseEvent& event) override;
    void mouseExited(const pf::ui::MouseEvent& event) override;
    void invalidateCursorMap() override;
    // The tooltip of the page under the pointer (a link's address, a
    // change's bubble); none elsewhere.
    std::optional<PointToolTip> toolTipAtPoint(pf::Point point) override;
    // The text at a point of this view. With a limit, only the frames of the
    // limit's own text (the main text across columns and pages, else the
    // note, cell, header or text box it lies in) are hit, so that a drag
    // stays in the text it began in.
    pf::Ref<VXDocumentTextRange> documentLocationAtPointLimitingLocation(pf::Point point,
                                                                        const VXDocumentTextRange* limit);
    // The context menu of a right click at the point; none when there is
    // nothing to offer.
    std::unique_ptr<pf::ui::Menu> menuForEvent(const pf::ui::MouseEvent& event);
    // Scrolls towards a point outside the visible part; whether it moved.
    bool autoscroll(const pf::ui::MouseEvent& event);
    // The pointer kind at a point of this view, from the cursor zones of the
    // page under it; -1 where no zone is.
    int32_t cursorTypeAtPoint(pf::Point point);
    void windowDidChangeMainStatus() override { refreshAllPages(); }
    // Sent when the view takes the keyboard (the pane becomes current).
    std::function<void()> becameFirstResponder;

    // ---- dragging (VXTextDocumentViewDragging.cpp) ----
    // A press in the selection that moved or was held: the selection is
    // copied into a platform drag with its picture. False when there is no
    // text selection to drag.
    bool dragSelectedTextFromPress(const pf::ui::MouseEvent& press, const VXDocumentTextRange* at,
                                   VXMultipartEditor& editor);
    // What the pages take from a drag: rich text, RTF, HTML and plain text,
    // text boxes and tables; pictures (their bytes, or local files that are
    // pictures by their first bytes), which become floating pictures where
    // they are dropped; local files that are documents by their first bytes
    // (RTF, a zipped package or DOCX), which open in windows of their own;
    // addresses, inserted as their text. Files of other machines are never
    // read, nor addresses followed.
    static QStringList draggedTypes();
    // What opens the documents of one drop, given all at once (the
    // application sets it; without one they are refused).
    static void setDroppedDocumentOpener(std::function<void(const QStringList& paths)> opener);
    // The kind of drag now over the view.
    enum class DropKind { None, Text, Picture, Documents, Address };
    DropKind dropKind() const { return dropKind_; }
    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    pf::ui::DragOperation draggingUpdated(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    void draggingExited() override;
    bool performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    // Where a drop would land now; none outside a drag over the pages.
    const VXDocumentTextRange* dropSpotLocation() const { return dropSpot_.get(); }
    // The spot is a picture the dragged picture would replace.
    bool dropSpotForImage() const { return dropSpotForImage_; }
    // What the drag now over the view carries (kVXDragContent flags).
    int32_t dragContentFlags() const { return dragContentFlags_; }
    // A citation dragged from a reference manager goes in shortly after the
    // drop, through the private pasteboard; that drop handled now.
    void invokeCitationDrop(const QString& string, const QString& sourceFlavour,
                            pf::Ref<VXDocumentTextRange> dropLocation);
    // The insertion line shown there while a drag is over the pages, in the
    // coordinates of the view that draws it (a page view); zero when none.
    pf::Rect dropSpotIndicatorRect() const { return dropSpotIndicatorRect_; }
    VXExtraDrawingView* dropSpotIndicatorView() const { return dropSpotView_; }
    void extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext* context, bool darkMode) override;
    // The view's one value box: the one a double click on a table's line
    // opens, with the line's size to type over, or the one a tracker shows
    // its value in while the button is down; none before the first.
    VXValuePopupBox* valueBox() const { return valueBox_.get(); }
    // A new box closes the one before (none closes it too).
    void setValuePopupBox(std::unique_ptr<VXValuePopupBox> box);
    // Whether the view's own selection is being dragged.
    bool isDraggingSelection() const { return draggingSelection_; }
    // Starts the platform drag of the selection; a test sets its own to see
    // the contents and drop them itself (beginDragging when empty).
    std::function<void(const pf::ui::Pasteboard& contents, const pf::GraphicsContext* image, pf::Point hotSpot)>
        startDrag;

    // ---- keyboard and text input (VXTextDocumentViewKeyboard.cpp) ----
    // A key: the insertion shortcuts, the function keys, then the key
    // bindings, which either type the key's text or name a command.
    void keyDown(const pf::ui::KeyEvent& event) override;
    // While the view has the keyboard: Control+L and Control+Shift+L switch
    // the input language, other shortcuts go to the current editor.
    bool performKeyEquivalent(const pf::ui::KeyEvent& event) override;
    // The pane hears when the view takes the keyboard or gives it up;
    // typing held back goes to the editor first.
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    // Text from the keyboard or an input method's commit; a replacement
    // range of location NotFound types at the selection.
    void insertText(const QString& text) override;
    void insertTextReplacementRange(const QString& text, pf::Range replacement);
    // A command of the key bindings or the insertion shortcuts.
    void doCommandBySelector(const QString& selector);
    VXCommandContext commandContext() const override { return VXCommandContextTextView; }
    bool performCommand(VXCommand command) override;
    // An input method's composition, shown underlined until committed.
    void setMarkedText(const QString& text, pf::Range selected) override;
    void setMarkedTextSelectedRangeReplacementRange(const QString& text, pf::Range selected, pf::Range replacement);
    void unmarkText() override;
    bool hasMarkedText() const override;
    pf::Range markedRange() const;
    pf::Range selectedRange() const;
    pf::Rect firstRectForMarkedText() const override;
    // The current text over the range, cut to the text; none when nothing
    // of it lies in the text.
    QString substringForProposedRange(pf::Range range, pf::Range* actualRange) const;
    // Drops a composition that no longer lies inside the selection (the
    // pane calls it on every selection change).
    void validateMarkedText();
    void resetMarkedText();
    // Typing merged into one editor call while keys are waiting.
    void bufferInsertedText(const QString& text);
    void bufferDeletion(bool forward);
    void flushKeyBuffer();
    // Kinds: 0 buffered text, 1 backward deletion, 2 forward deletion, 3
    // marked text.
    void wrapTypingChangeWithType(int32_t kind, const std::function<void()>& block);
    // Directions 1 right, 2 left, 3 up, 4 down; granularities 0 character,
    // 1 word, 2 line, 3 paragraph, 4 document (in a table cell, its text).
    void moveSelectionEndInDirectionGranularityExtend(int32_t direction, int32_t granularity, bool extend);
    void insertLineBreak();
    void insertPageBreak();
    void insertDirectionBreakingSpace();
    void insertSoftHyphen();
    // Whether another key press is already waiting (then the text of this
    // one stays in the buffer for the next); the window system answers by
    // default.
    std::function<bool()> keyDownIsWaiting;

    // ---- where text stands on the pages (VXTextDocumentViewLocationRects.cpp) ----
    // One piece of a text location's rectangles: in its page view's space.
    struct VXLocationRect {
        VXPageView* pageView = nullptr;
        pf::Rect rect{};
    };
    // A location's rectangles on the page views, united in this view's
    // space: a caret's; for a range, one per column piece — the lines' own
    // rectangles, or with `forRefresh` all their drawing may cover. Each
    // piece also goes into `region` when one is given. The zero rectangle
    // for a location that is not text or not laid out.
    pf::Rect boundingRectForLocation(const VXDocumentTextRange* location, std::vector<VXLocationRect>* region,
                                     bool forRefresh);
    // The first rectangle of a range of the current editor's text, on the
    // screen; the zero rectangle when it is not shown or not in a window.
    pf::Rect firstRectForCharacterRange(pf::Range range, pf::Range* actualRange) const;
    pf::Rect pageViewRectToDocumentView(const VXPageView& pageView, const pf::Rect& rect) const;

    // ---- the redraw of a typing change (VXTextDocumentViewRedraw.cpp) ----
    // The rectangle of the paragraph around the caret, null while the
    // selection is not a caret in ordinary text.
    pf::Rect currTypingParagraphRect(bool forRefresh);

private:
    // The paragraph a typing change starts in, and what may carry a change
    // of its layout beyond it.
    struct VXTypingParagraph {
        bool valid = false;
        pf::Ref<VXDocumentTextRange> caret;
        pf::Range paragraph{};
        pf::Rect rect{};
        std::vector<VXLocationRect> pieces;
        bool hasAnnotations = false;
        bool inlinesAbort = false;
        // Every one of the inlines is a note (so too when there are none).
        bool inlinesAreNotes = true;
        std::vector<pf::Ref<pf::Object>> inlines;
    };
    // The text and layout of a page in sight before a typing change.
    struct VXTypingPageState {
        uint64_t pageIndex = 0;
        uint64_t offset = 0;
        uint64_t length = 0;
    };
    VXTypingParagraph typingParagraph(bool forRefresh);
    std::vector<VXTypingPageState> typingPageStates() const;
    uint64_t mainTextEndOfPlannedPages() const;
    // After the change: the parts of the pages in sight the change drew
    // differently; false when only a whole redraw will do.
    bool redrawAfterTypingChange(int32_t kind, const VXTypingParagraph& before, bool endFlag,
                                 const std::vector<VXTypingPageState>& pagesBefore, uint64_t pagesBeforeCount,
                                 uint64_t mainEndBefore);
    bool typingPagesShowTheSameText(const VXTypingParagraph& before, const std::vector<VXTypingPageState>& pagesBefore,
                                    uint64_t pageCountBefore, uint64_t mainEndBefore) const;
    bool redrawTypingPageFromParagraphDown(VXPageView& page, const VXTypingParagraph& before,
                                           const VXTypingParagraph& after, bool pageTextChanged);
    pf::Rect rectForCharacterRangeInView(pf::Range range, pf::Range* actualRange) const;

private:
    friend class VXTextDocumentViewAccessibility;
    std::unique_ptr<VXTextDocumentViewAccessibility> accessibility_;

    VXMultipartEditor* keyboardEditor() const;
    void insertKeyText(const QString& text) override { insertText(text); }
    void passKeyOn(const pf::ui::KeyEvent& event) override;
    bool performEditorCommand(VXCommand command);
    void insertBreakCharacter(char16_t character);

    QString keyBufferInsert_;
    uint64_t keyBufferDeleteCount_ = 0;
    bool keyBufferIsForward_ = false;
    bool doBufferKeys_ = false;
    QString overridingSelector_;
    int64_t inhibitMarkedTextValidation_ = 0;

    pf::Rect visibleRect() const;
    void boundsChanged();
    // The views of the changed stretch of pages take their new plans, those
    // after it their new indexes; views of pages gone are dropped.
    // Answers the views whose drawing the flow changed (a new plan, or a
    // rendering that could not stay).
    std::vector<VXPageView*> takePlansOfNewFlow(const pf::Array* planned, uint64_t first, uint64_t oldEnd,
                                                uint64_t newEnd);
    // The pages in sight the flow changed are drawn again; all of them when
    // any moved or the annotations pane shows (its bubbles follow every edit).
    void refreshPagesAfterFlow(const std::vector<VXPageView*>& changed,
                               const std::vector<std::pair<VXPageView*, pf::Rect>>& framesInSight);
    VXPageView* makePageView(uint64_t pageIndex) const;
    void dropPageView(VXPageView* page);
    // Views for the pages in and near sight; the others are dropped.
    void tilePages();
    void placePageView(VXPageView& page, bool rtl) const;
    void drawPageShadows(pf::GraphicsContext& context, const pf::Rect& visible) const;
    void drawCompactDividers(pf::GraphicsContext& context, const pf::Rect& visible) const;
    // Mouse handling (VXTextDocumentViewMouse.cpp).
    // The cell a press selected its table from; text typed while that table
    // stays selected as an object goes into the cell, at the press.
    pf::Ref<VXDocumentTextRange> tableObjectPressedCell_;
    VXTextEditor* enterPressedTableCell(VXMultipartEditor& editor);
    bool mouseDownOnce(const pf::ui::MouseEvent& event, VXMultipartEditor& editor, bool& mouseWentUp);
    // A press on the strip of a header or footer being edited; whether a
    // control of the strip took it.
    bool pressHooterOverlayControl(const pf::ui::MouseEvent& event);
    void clearMouseOverPage();
    pf::Ref<pf::Array> allTextFramesAtPointLimitingLocation(pf::Point point, const VXDocumentTextRange* limit);
    bool handleTextClickAtLocation(const VXDocumentTextRange* location, bool mouseWentUp,
                                   const pf::ui::MouseEvent& event, VXMultipartEditor& editor);
    void followTextDrag(const pf::ui::MouseEvent& event, const VXDocumentTextRange* limit, VXMultipartEditor& editor);
    bool selectTextBoxAtItsEdge(const pf::ui::MouseEvent& event, VXMultipartEditor& editor);
    int32_t handleFloatingElementClick(const pf::ui::MouseEvent& event, pf::Ref<VXDocumentTextRange>& location,
                                       bool& mouseWentUp, VXMultipartEditor& editor);
    VXCursorMap* cursorMapForPageView(VXPageView* pageView);
    // The press on a line of a table's grid (the page hit it as a table);
    // a double click opens the value box on it.
    void handleTableEdgePress(const pf::ui::MouseEvent& event, const VXDocumentTextRange* location,
                              VXMultipartEditor& editor);
    void openTableEdgeValueBox(const pf::ui::MouseEvent& event, const VXDocumentTextRange* location);

    VXDocumentViewOwner* owner_ = nullptr;
    pf::ui::ScrollView* scrollView_ = nullptr;
    // The binding the pages were last placed for.
    bool positionedRTL_ = false;
    VXPagePositioningMap map_;
    // The planned pages the map and the views were last set from, where the
    // owner cannot tell what a flow changed: a flow's pages are compared
    // with them to find the stretch. Otherwise the flow they came from.
    pf::Ref<pf::Array> shownPlans_;
    uint64_t shownFlow_ = 0;
    const pf::Array* shownPages() const;
    // The pages at either end that the last flows left as they were.
    VXPagesChange keptEndsOfFlow(const pf::Array* planned, uint64_t flow) const;
    // The page views made, by page index. Made on demand, also while a
    // caller only looks (hence mutable).
    mutable std::map<uint64_t, VXPageView*> madePages_;
    VXFColor screenBackgroundColor_;
    VXFColor backgroundColor_;
    bool cacheLastIsCompact_ = false;
    bool fullScreen_ = false;
    // The display colours' change notice: the background and every page
    // are drawn again with the new colours.
    uint64_t colorChangedToken_ = 0;
    bool inhibitPageRefresh_ = false;
    uint64_t trackingGuidesPageIndexPlusOne_ = 0;
    // The object overlay: the bar (a subview), what it shows and where.
    pf::ui::View* objectOverlayView_ = nullptr;
    uint64_t objectOverlayGeneration_ = 0;
    // The bar taken down last, kept until the next one goes: a press on one
    // of its buttons may be what took it down.
    std::unique_ptr<pf::ui::View> retiredObjectOverlay_;
    pf::Ref<pf::Array> objectOverlayActions_;
    pf::Rect objectOverlayFocusRect_{};
    uint64_t objectOverlayPageIndex_ = 0;
    int64_t objectOverlayBlockLevel_ = 0;
    void removeObjectOverlayView();
    void buildObjectOverlayView(const pf::Rect& frame);
    std::vector<pf::Ref<VXTrackingGuideLocation>> trackingGuides_;
    // The pointer zones of the page under the mouse, made on first need.
    VXPageView* cursorMapPage_ = nullptr;
    // The page the pointer was last over; compared, and used only while made.
    VXPageView* mouseOverPage_ = nullptr;
    std::unique_ptr<VXCursorMap> cursorMap_;
    // Dragging (VXTextDocumentViewDragging.cpp).
    pf::Ref<VXDocumentTextRange> dropSpot_;
    bool draggingSelection_ = false;
    std::unique_ptr<VXValuePopupBox> valueBox_;
    VXExtraDrawingView* dropSpotView_ = nullptr; // the page view that draws the indicator
    pf::Rect dropSpotIndicatorRect_{};
    DropKind dropKind_ = DropKind::None;
    QStringList dropFiles_;   // the local files the drag named at its entry
    int32_t dragContentFlags_ = 0;
    bool dropSpotForImage_ = false;
    void showImageDropSpot();
    void selectDroppedTableAsObject(VXMultipartEditor& editor);
    std::shared_ptr<pf::ui::Timer> citationDropTimer_;
    pf::Ref<VXDocumentTextRange> dropSpotAtPoint(pf::Point location, VXMultipartEditor& editor);
    bool dropPictureOntoPicture(const pf::ui::Pasteboard& pasteboard, const QStringList& filesAtEntry,
                                const VXDocumentTextRange* target, pf::Point location, VXMultipartEditor& editor);
    bool dropTextAtSpot(VXPasteboard* contents, const VXDocumentTextRange* q, int32_t flags, bool movesSelection,
                        VXMultipartEditor& editor);
    void setDropSpotLocation(pf::Ref<VXDocumentTextRange> location, pf::Point point);
    DropKind dropKindOfPasteboard(const pf::ui::Pasteboard& pasteboard);
    bool dropPictureAtPoint(const pf::ui::Pasteboard& pasteboard, const QStringList& filesAtEntry, pf::Point location,
                            VXMultipartEditor& editor);
    bool dropAddressAtSpot(const pf::ui::Pasteboard& pasteboard, const VXDocumentTextRange* spot, VXMultipartEditor& editor);
};

// Hides the view's object overlay for as long as it lives: a drag that
// resizes or moves the object. Views other than a document view are left.
class VXObjectOverlayBlock {
public:
    explicit VXObjectOverlayBlock(pf::ui::View& view) : view_(dynamic_cast<VXTextDocumentView*>(&view))
    {
        if (view_)
            view_->blockObjectOverlay();
    }
    ~VXObjectOverlayBlock()
    {
        if (view_)
            view_->unblockObjectOverlay();
    }
    VXObjectOverlayBlock(const VXObjectOverlayBlock&) = delete;
    VXObjectOverlayBlock& operator=(const VXObjectOverlayBlock&) = delete;

private:
    VXTextDocumentView* view_;
};
