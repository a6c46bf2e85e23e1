#pragma once
// One planned page of a document in the paged document view: the page (or,
// in compact view, its content area) scaled into the view's frame and
// aligned to its top, the annotations pane's room at its left when shown,
// the rendered page made when first needed and kept until the page or the
// marks shown change, tracking guides and extra drawers over it. The view
// grows upwards, as pages do.

#include "window/fields/VXHooterEditingOverlay.h"
#include "window/pages/VXPageEditorView.h"
#include "window/pages/VXPageViewOwner.h"

#include "object-editing/guides/VXTrackingGuideLocation.h"
#include "object-editing/trackers/VXTracker.h"
#include "text-editing/accessors/VXDocumentPageContainer.h"

#include "document/flow/VXPlannedPage.h"
#include "text/locations/VXDocumentTextRange.h"
#include "document/flow/VXRenderedPage.h"
#include "attributes/colors/VXFColor.h"
#include "pf/ui/Events.h"
#include "pf/ui/Timer.h"
#include "pf/ui/View.h"

#include "rendering/annotations/VXAnnotationsPaneOwner.h"

#include "strikes/features/VXViewFeatureZone.h"

#include <memory>
#include <optional>
#include <vector>

class VXAnnotationLocation;
class VXAnnotationsPane;
struct VXAnnotationsPaneElementSpec;
class VXCursorMap;
class VXGhostInlineIndicator;
class VXRenderingDelegate;
class VXTarsinDocumentModel;
class VXPageView;

inline const QString VXPageViewDidChangeAnnotationBubbleViewOptions =
    QStringLiteral("VXPageViewDidChangeAnnotationBubbleViewOptions");

// What the pointer is over in a page view: its annotations pane or an
// indicator of hidden inline objects, with its rectangle in the view.
struct VXPageViewMouseOverInfo {
    pf::Ref<pf::Object> targetObject;
    pf::Rect targetRect{};
    bool operator==(const VXPageViewMouseOverInfo& other) const
    {
        return targetObject == other.targetObject && targetRect == other.targetRect;
    }
};

// Where the page and the annotations pane lie in a page view.
struct VXPageViewMeasurements {
    pf::Rect visiblePageRect{};
    pf::Rect wholePageRect{};
    double pageScale = 0;
    pf::Rect annotationsPaneRect{};
    double annotationsPaneScale = 0;
    double annotationsPanePageOffset = 0;
};

class VXPageView : public pf::ui::View,
                   public VXDocumentPage,
                   public VXExtraDrawingView,
                   public VXAnnotationsPaneOwner,
                   public VXHooterEditingOverlayOwner {
public:
    // What a page always draws: background, floating elements, content,
    // the ghost inline indicators and frame guides.
    // What comment bubbles show: the author's name and the date (on unless
    // turned off), and whether they take the author's colour. Each setter
    // posts VXPageViewDidChangeAnnotationBubbleViewOptions.
    static bool showAnnotationBubbleUserName();
    static void setShowAnnotationBubbleUserName(bool show);
    static bool showAnnotationBubbleDate();
    static void setShowAnnotationBubbleDate(bool show);
    static bool useAuthorColorForAnnotationBubbles();
    static void setUseAuthorColorForAnnotationBubbles(bool use);
    static constexpr uint32_t BaseRenderOptions = 0x1 | 0x2 | 0x4 | 0x40 | 0x80;
    // Gives the page the bars beside the tracked changes of its texts as the
    // document's display mode marks them up now (takes them away when it
    // marks nothing up); done before each drawing.
    static void markChangesOnPage(VXRenderedPage* page, VXTarsinDocumentModel* model);

    static pf::Size nominalPageViewSize(pf::Size pageSize, pf::Size contentSize, bool annotationsPaneVisible,
                                        bool marksStripVisible, bool compactViewMode);
    static VXPageViewMeasurements measurementsForViewSize(pf::Size viewSize, pf::Size pageSize,
                                                          const pf::Rect& contentBounds, bool annotationsPaneVisible,
                                                          bool marksStripVisible, bool compactViewMode);

    VXPageView(pf::Ref<VXPlannedPage> pagePlan, VXPageViewOwner* owner);
    ~VXPageView() override;

    VXPlannedPage* pagePlan() const { return pagePlan_.get(); }
    // A new page drops the rendered page.
    void setPagePlan(pf::Ref<VXPlannedPage> pagePlan);
    // The same without asking for a redraw: for a page out of sight, which
    // is drawn afresh when it comes into sight.
    void setPagePlanWithoutRedraw(pf::Ref<VXPlannedPage> pagePlan);
    // The page of a new flow, without a redraw. The rendered page stays,
    // its offsets moved as the page's text moved, when the flow kept the
    // page as it was and the rendering shows nothing but the page's own
    // text (no header or footer, which show the page count, autotitles and
    // fields; no line numbers); otherwise it goes as with
    // setPagePlanWithoutRedraw. Answers whether the rendering may stay:
    // that is settled when it is next asked for.
    bool takePagePlanOfNewFlow(pf::Ref<VXPlannedPage> pagePlan);
    // Settles now whether a rendering the new flow let stay still shows
    // the plan, its offsets moved; answers whether the view keeps one (a
    // view without one draws its page afresh).
    bool settleKeptRendering();
    VXPageViewOwner* owner() const { return owner_; }
    void setOwner(VXPageViewOwner* owner) { owner_ = owner; }

    bool compactViewMode() const { return compactViewMode_; }
    void setCompactViewMode(bool flag);
    bool annotationsPaneVisible() const { return annotationsPaneVisible_; }
    void setAnnotationsPaneVisible(bool flag);
    // The marks change what the page draws: a new rendered page follows.
    void setRevisionMarksVisible(bool flag);
    void setSideMarksVisible(bool flag);

    VXPageViewMeasurements measurements() const;
    pf::Size nominalContentSize() const;
    // Made when first needed and kept.
    VXRenderedPage* documentPageRendering();
    bool hasRendering() const { return pageRendering_ != nullptr; }
    void clearSpellingMarksRendering();
    // The rendering this view keeps is made again from its plan when next
    // drawn (the plan's lines carry marks the kept rendering lacks).
    void renderAgainFromPlan();
    // Page coordinates into the view's: a point of the page at p shows at
    // transform(p).
    pf::Point pagePointToView(pf::Point pagePoint) const;
    pf::Point viewPointToPage(pf::Point viewPoint) const;
    pf::Rect pageRectToView(const pf::Rect& pageRect) const;
    // The page's position among the document's pages (0 for the first),
    // set by the view that arranges the pages; the page's number as it
    // shows is its page model's.
    uint64_t pageIndex() const { return pageIndex_; }
    void setPageIndex(uint64_t index) { pageIndex_ = index; }

    // ---- the page as the editing engine finds text on it ----
    VXEditorView* documentPageView() const override { return editorView_.get(); }
    VXPageEditorView* editorView() const { return editorView_.get(); }
    // The rendered page, made when first asked for.
    VXTextShowingPage* documentPageRendering() const override;
    // Page space (y up from the page's bottom) into the view's: as the page
    // is drawn.
    VXAffineTransform documentPageRenderingTransform() const override;
    // The text at a point of the superview.
    pf::Ref<VXDocumentTextRange> documentLocationAtPoint(pf::Point pointInSuperview);

    // ---- the annotations pane beside the page (VXPageViewAnnotations.cpp) ----
    // The bubbles of the page's comments and changes, made when first
    // needed while the pane shows; none while it is hidden.
    VXAnnotationsPane* documentPageAnnotationsPane() const override;
    // The pane's space into the view's.
    VXAffineTransform documentPageAnnotationsPaneTransform() const override;
    VXAnnotationsPane* annotationsPaneIfMade() const { return annotationsPane_.get(); }
    // Drops the pane; it is made again from the page's annotations.
    void clearAnnotationPane();
    void refreshAnnotationPane();
    pf::Ref<VXDocumentTextRange> currentDocumentTextRange() override;
    void refreshRectForAnnotationsPaneRect(pf::Rect rect) override;
    void refreshViewForAnnotationPane() override { setNeedsDisplay(); }
    uint64_t pageIndexForAnnotaionsPane() override { return pageIndex(); }

    // The page's comments and changes in the order of their bubbles, placed
    // on the page; a probe location is put among them where its text
    // starts, and always kept.
    pf::Ref<pf::Array> annotationLocations() { return annotationLocationsWithExtraLocation(nullptr); }
    pf::Ref<pf::Array> annotationLocationsWithExtraLocation(VXAnnotationLocation* extra);
    // Where a text range stands among the page's bubbles; *exactMatch
    // when the bubble there has that very range. 0 (logged) when the range
    // is not on the page.
    uint64_t indexOfAnnotationLocationCorrespondingToDocumentTextRangeExactMatch(VXDocumentTextRange* range,
                                                                                 bool* exactMatch);
    pf::Point convertPointToAnnotationPane(pf::Point viewPoint) const;
    VXAnnotationsPaneElementSpec hitTestAnnotationsPaneWithViewPoint(pf::Point viewPoint) const;

    // ---- the pointer (VXPageViewPointer.cpp) ----
    // A press the page takes itself, before the text under it: a pending
    // indicator popup, the header or footer overlay, the bubbles and the
    // pane's buttons. The event stands in the coordinates of the view that
    // receives the page's events (the document view); true when taken.
    bool checkAndHandleDirectClickClick(const pf::ui::MouseEvent& event);
    // The pointer over the view (its coordinates): a bubble under it in the
    // pane shows its buttons, an indicator under it lights up. Clearing
    // takes every such highlight off.
    void mouseOverUpdateWithPoint(pf::Point viewPoint);
    std::optional<VXPageViewMouseOverInfo> mouseOverInfoWithPoint(pf::Point viewPoint);
    void updateMouseOverTargetWithPoint(pf::Point viewPoint);
    void clearMouseOverTracking();
    const std::optional<VXPageViewMouseOverInfo>& mouseOverInfo() const { return mouseOverInfo_; }
    // The indicator's popup half a second after it lit up.
    static constexpr double kGhostInlinePopupDelay = 0.5;
    void scheduleGhostInlineIndicatorPopup(VXGhostInlineIndicator* indicator);
    void cancelScheduledGhostInlineIndicatorPopup();
    void popupGhostInlineIndicator(VXGhostInlineIndicator* indicator);
    VXGhostInlineIndicator* scheduledGhostInlineIndicator() const { return scheduledGhostInlineIndicator_.get(); }
    pf::Rect convertGhostInlineIndicatorFrame(pf::Rect pageFrame) const;
    // Whether the window is the key window: only there an indicator pops up.
    virtual bool isInKeyWindow() const;

    // The guides a dragged object snaps to, drawn over the page (page
    // coordinates).
    void setTrackingGuides(std::vector<pf::Ref<VXTrackingGuideLocation>> guides);
    const std::vector<pf::Ref<VXTrackingGuideLocation>>& trackingGuides() const { return trackingGuides_; }
    // Extra drawing over the page, after the page itself.
    void setExtraDrawingHandler(VXExtraDrawingHandler* handler) override;
    void removeExtraDrwingHandler(VXExtraDrawingHandler* handler) override;
    void refreshExtraDrawingInRect(pf::Rect rect) override { setNeedsDisplayInRect(rect); }

    // ---- the header or footer edited in place (VXPageViewHooterOverlay.cpp) ----
    // The overlay over it while the page shows one and the owner wants it.
    VXHooterEditingOverlay* hooterOverlay() const { return hooterOverlay_.get(); }
    void adjustHooterOverlay();
    void setHooterOverrideHeightAutoHeight(double height, bool autoHeight) override;
    double fittingHooterHeight() override;
    void acceptHooter() override;
    void rejectHooter() override;
    void performHooterInsertAction(const QString& action, const QString& argument) override;
    void frameDidChange() override
    {
        tooltipsValid_ = false;
        adjustHooterOverlay();
    }

    // The tooltip zones of the page and of the pane, in the view's space,
    // made again after drawing only once something made them invalid.
    void setupTooltips();
    bool tooltipsValid() const { return tooltipsValid_; }
    const std::vector<pf::Ref<VXTooltipRect>>& tooltipRects() const { return tooltipRects_; }
    // The text of the tooltip zone at a point of the view (a link's
    // address, a change's description; empty for a zone whose owner gives
    // none) with the zone's rectangle; nothing outside every zone. Zones
    // made invalid since the last drawing are made again first.
    std::optional<PointToolTip> toolTipAtPoint(pf::Point viewPoint) override;

    // The options the page is rendered with now.
    uint32_t renderOptions();
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    bool isOpaque() const { return true; }
    QString description() const;

private:
    pf::Rect contentBoundsOfPage() const;
    // The part of the page (in its rendering's space, within pageRect) that
    // a redraw of the view's dirty rectangle needs; null when none.
    pf::Rect pageRectToRedraw(const pf::Rect& dirtyRect, const VXPageViewMeasurements& m, const pf::Rect& pageRect) const;
    // Whether the rendering of a plan a flow kept still shows it, its
    // offsets moved as the page's text moved.
    bool renderingFollowsItsPlan();
    void drawAnnotationsPane(pf::GraphicsContext& context, const VXPageViewMeasurements& m, uint32_t options);
    // A comment's text at a point of the view inside the pane; none
    // elsewhere, and on a change's bubble.
    pf::Ref<VXDocumentTextRange> commentLocationAtViewPoint(pf::Point viewPoint);

    pf::Ref<VXPlannedPage> pagePlan_;
    uint64_t pageIndex_ = 0;
    VXPageViewOwner* owner_;
    pf::Ref<VXPageEditorView> editorView_;
    pf::Ref<VXRenderedPage> pageRendering_;
    // What the plan was when the rendering was made (or last followed it).
    uint64_t renderingLayoutStamp_ = 0;
    uint64_t renderingLogicalOffset_ = 0;
    bool renderingShowsOnlyItsPlannedText_ = false;
    // A flow kept the plan since: the rendering follows it, or goes, when
    // next asked for.
    bool renderingMayHaveMoved_ = false;
    std::vector<VXExtraDrawingHandler*> extraDrawingHandlers_;
    std::vector<pf::Ref<VXTrackingGuideLocation>> trackingGuides_;
    bool compactViewMode_ = false;
    bool annotationsPaneVisible_ = false;
    bool revisionMarksVisible_ = false;
    bool sideMarksVisible_ = false;
    mutable pf::Ref<VXAnnotationsPane> annotationsPane_;
    uint64_t lastAnnotationPaneBubblePageIndex_ = 0;
    std::unique_ptr<VXHooterEditingOverlay> hooterOverlay_;
    std::optional<VXPageViewMouseOverInfo> mouseOverInfo_;
    pf::Ref<VXGhostInlineIndicator> scheduledGhostInlineIndicator_;
    std::unique_ptr<pf::ui::Timer> ghostInlinePopupTimer_;
    bool tooltipsValid_ = false;
    std::vector<pf::Ref<VXTooltipRect>> tooltipRects_;
    // The zones' owners (links of the rendering, bubbles of the pane), kept
    // while their zones stand: a tooltip asked for before the next drawing
    // never reaches an owner the page or the pane has let go.
    std::vector<pf::Ref<pf::Object>> tooltipOwners_;
    // Drops the rendering, and with it the tooltips that name its links.
    void dropRendering()
    {
        pageRendering_ = nullptr;
        tooltipsValid_ = false;
    }
    // A button of the pane pressed: follows the press until its release.
    bool trackAnnotationsPaneButton(VXAnnotationsPaneElementSpec element);
    pf::Rect annotationsPaneRectToView(pf::Rect paneRect) const;
};
