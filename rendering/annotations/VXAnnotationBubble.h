#pragma once
// One comment or tracked change shown beside its page: a box 168 points wide
// with up to two title lines (the author's name, the date), the comment's
// text laid out by our own typesetting (and editable in place, so the
// bubble is a strike container) or the change's description, a reject
// (close) and an accept button shown under the mouse, and a line to the
// place of the text on the page.
//
// The frame lies in the space of the bubble page that holds the bubble
// (x always 0, y up); everything else of the bubble is bubble-local, with
// the origin at its bottom-left.

#include "strikes/base/VXStrike.h"
#include "strikes/base/VXStrikeContainer.h"
#include "strikes/features/VXViewFeatureZone.h"

#include "document/flow/VXLayoutProcessOwner.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXAnnotationLocation;
class VXRenderingDelegate;

// What a point of a bubble or of the pane names.
using VXAnnotationsPaneElementType = int32_t;
enum : VXAnnotationsPaneElementType {
    VXAnnotationsPaneElementNone = 0,
    VXAnnotationsPaneElementBubble = 1,
    VXAnnotationsPaneElementReject = 2,
    VXAnnotationsPaneElementAccept = 3,
    VXAnnotationsPaneElementPageUp = 4,
    VXAnnotationsPaneElementPageDown = 5,
};

// Render option bits the bubbles and the pane read.
enum : uint32_t {
    VXAnnotationRenderFills = 0x1,
    VXAnnotationRenderDelegateDraws = 0x2,
    VXAnnotationRenderMarkup = 0x4,
    VXAnnotationRenderOnScreen = 0x40,
    VXAnnotationRenderDark = 0x400,
    VXAnnotationRenderAuthorColors = 0x1000,
};

class VXAnnotationBubble : public pf::Object,
                           public VXStrikeContainer,
                           public VXLayoutProcessOwner,
                           public VXTooltipOwner {
public:
    static constexpr double kWidth = 168;
    static constexpr double kTextFrameWidth = 158;
    static constexpr double kTextOriginX = 5;
    static constexpr double kTitleLineHeight = 11;
    static constexpr double kMinimumHeight = 20;
    // The connection line leaves the bubble this far below its top.
    static constexpr double kConnectionDrop = 10;

    static pf::Ref<VXAnnotationBubble> initWithLocationDrawUserNameDrawDate(pf::Ref<VXAnnotationLocation> location,
                                                                            bool drawUserName, bool drawDate);
    VXAnnotationBubble(pf::Ref<VXAnnotationLocation> location, bool drawUserName, bool drawDate);
    ~VXAnnotationBubble() override;

    VXAnnotationLocation* location() const { return location_.get(); }
    bool isComment() const;
    pf::Rect frame() const { return frame_; }
    void setFrame(pf::Rect frame) { frame_ = frame; }
    // (0, 0, 168, h): the title lines, the text and a margin of 5, at least 20.
    pf::Rect calculateFrame();
    int titleLineCount() const { return int(drawUserName_) + int(drawDate_); }

    // The comment's text laid out at the text frame's width and placed in
    // the bubble (none for a revision or an empty comment), kept when asked.
    pf::Ref<VXStrike> annotationTextStrike(bool keep);
    // The text hangs 11n + 2 below the bubble's top, 5 from its left.
    void positionStrike(VXStrike* strike) const;

    pf::Rect textContentRect() const;
    pf::Rect rejectButtonRect() const;
    pf::Rect acceptButtonRect() const;

    // The title's date: the medium date and the short time of the
    // system's locale, from a time stamp in seconds since 2001 (GMT).
    class DateFormatter {
    public:
        QString stringFromTimeStamp(double secondsSince2001) const;
    };
    // Shared by every bubble.
    static const DateFormatter& dateFormatter();

    // The bubble is drawn at the rectangle's origin, as wide as it.
    void renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect, pf::GraphicsContext* context,
                                                           uint32_t renderOptions,
                                                           VXRenderingDelegate* delegate) override;
    void drawTitleButtonInContextRectImageHilightedAuthorColorRenderOptions(pf::GraphicsContext* context,
                                                                           const pf::Rect& rect,
                                                                           const QString& image, bool hilighted,
                                                                           int authorColor, uint32_t renderOptions);
    // The line from the pane's edge, level with the bubble, to the start of
    // its text on the page, in view coordinates (see the source).
    void drawConnectionsInContext(pf::GraphicsContext* context, pf::Rect pageRectInView, double pageScaling,
                                  pf::Rect bubblePageFrameInView, double bubblePageScaling, double pageLeftMargin,
                                  bool compactViewMode, uint32_t renderOptions);
    // The corner points of that line, before they are put on pixel centres.
    std::vector<pf::Point> connectionPoints(pf::Rect pageRectInView, double pageScaling,
                                            pf::Rect bubblePageFrameInView, double bubblePageScaling,
                                            double pageLeftMargin, bool compactViewMode) const;

    // A point of the bubble page: nothing outside the frame, else the reject
    // or accept button (whether shown or not), else the bubble's body.
    VXAnnotationsPaneElementType hitTestPoint(pf::Point point) const;
    // Rectangles in the bubble page's space.
    pf::Rect rectForElementType(VXAnnotationsPaneElementType type) const;
    pf::Rect setHilightForElementType(bool hilight, VXAnnotationsPaneElementType type);
    bool hilightForElementType(VXAnnotationsPaneElementType type) const;
    // Each answers whether the flag changed.
    bool setSelected(bool selected);
    bool setBubbleMouseOver(bool mouseOver);
    bool selected() const { return selected_; }
    bool mouseOver() const { return mouseOver_; }

    bool isEqualToAnnotationBubble(const VXAnnotationBubble* other) const;
    bool isEqual(const pf::Object* other) const override;

    // ---- the comment's text as a strike container (offsets in the text)
    VXAffineTransform contentTransform() const override;
    VXCharacterEdge hitTestContainerPoint(pf::Point point) const override;
    std::optional<std::vector<pf::Rect>> getSelectionRectsForRangeLeadingEdgeUnifyHeight(
        pf::Range range, bool leadingEdge, bool unifyHeight) const override;
    pf::Rect refreshRectForRange(pf::Range range) const override;
    pf::Point getGlyphOriginAtOffset(uint64_t offset) const override;
    VXCharacterEdge hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const override;
    uint64_t logicalOffset() const override { return 0; }
    uint64_t logicalLength() const override;
    pf::Range logicalRange() const override { return {0, logicalLength()}; }
    pf::Point getOrigin() const override { return frame_.origin; }
    pf::Size getBounds() const override { return frame_.size; }
    pf::Size getMaxBounds() const { return frame_.size; }
    VXStrike* strikeAtOffset(uint64_t offset) const override;
    VXLineStrike* lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset, int64_t* offsetCorrection,
                                                                     int64_t* lengthCorrection) const override;
    uint64_t lineIndexForOffset(uint64_t offset) const override;
    VXLineStrike* lineStrikeForLineIndex(uint64_t index) const override;
    bool pointDescentAscentForTextLocation(pf::Point*, double*, double*, VXTextLocation) const override
    {
        return false;
    }
    void setDrawingAttchment(VXStrikeContainerDrawingAttachment* attachment) override { attachment_ = attachment; }

    // ---- what the layout of the comment's text asks of its owner
    uint64_t lastFlowPageCount() const override { return 1; }
    VXAutotitleMap* autotitleMap() const override { return nullptr; }
    VXNoteStreamContainer* noteStreamContainer() const override { return nullptr; }

    // A revision's tooltip over the frame; for a comment the delegate's
    // zones and the I-beam over the text area. The translation moves the
    // bubble page's space into the view's.
    void addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones, pf::Point translation,
                                                             VXRenderingDelegate* delegate);
    // The tooltip: the revision's description, empty for a comment.
    QString viewStringForToolTipPointUserData(pf::Point point, void* userData) const override;

    const char* className() const override { return "VXAnnotationBubble"; }
    QString description() const override;

private:
    double textHeight();
    pf::Ref<VXStrike> layoutCommentText() const;
    // The strike the container operations ask: the kept one, made on demand.
    VXStrike* keptStrike() const;
    int authorColorValue() const;
    void drawBackground(pf::GraphicsContext* context, const pf::Rect& r, uint32_t renderOptions);
    void drawTitleLines(pf::GraphicsContext* context, double height, uint32_t renderOptions);
    void drawText(pf::GraphicsContext* context, uint32_t renderOptions, VXRenderingDelegate* delegate);
    void drawDecorations(pf::GraphicsContext* context, const pf::Rect& r, uint32_t renderOptions);
    pf::Rect buttonRect(double rightInset) const;

    pf::Rect frame_;
    pf::Ref<VXAnnotationLocation> location_;
    bool rejectHilight_ = false;
    bool acceptHilight_ = false;
    bool selected_ = false;
    bool mouseOver_ = false;
    bool drawUserName_;
    bool drawDate_;
    pf::Ref<VXStrike> cache_strike_;
    VXStrikeContainerDrawingAttachment* attachment_ = nullptr;   // not owned
};
