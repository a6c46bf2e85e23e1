#pragma once
// One laid-out page as drawn: its background, the flachtas stacked under the
// header, the footer at the foot of the text area and the floating elements
// over everything. It draws itself into image and PDF contexts (with the
// PDF destinations and links of its text) and names the text at a point.
//
// Coordinates are y-up. The page's bounds lie in the caller's space, the
// content bounds in the page's, flachtas and the header and footer boxes in
// the content area's, floating elements in the page's.

#include "rendering/flachtas/VXRenderedFlachta.h"
#include "rendering/flachtas/VXRevisionMarksInfoProvider.h"
#include "rendering/flachtas/VXSuperContainer.h"
#include "rendering/page/VXRenderedHooterColumn.h"
#include "rendering/page/VXTextShowingPage.h"

#include "document/flow/VXRenderedPage.h"
#include "attributes/colors/VXColor.h"

#include "pf/Array.h"

#include <QString>

class VXFloatingElementRendering;
class VXPageBackgroundImage;

// Render options the page reads for its frame guides.
enum : uint32_t {
    VXRenderOptionEditingHeader = 0x8,   // no guide between the header and the text
    VXRenderOptionEditingFooter = 0x10,  // no guide between the footer and the text
    VXRenderOptionCompactView = 0x20,    // no guide around the text area
};

// What the view shows, as bits of the delegate's document view options.
enum : uint32_t {
    VXViewOptionPageMargins = 0x80000000,
    VXViewOptionHeaderFooterFrames = 0x10000000,
};

struct VXRenderedPagePlace {
    uint64_t pageIndex = 0;
    uint64_t indexInPageRange = 0;
    uint64_t pageRangeStart = 0;
    int32_t pageType = 0;   // the header and footer variant
};

class VXRenderedPageImp : public VXRenderedPage, public VXSuperContainer, public VXTextShowingPage {
public:
    // Flachtas (VXRenderedFlachta) top to bottom; floating elements
    // (VXFloatingElementRendering) in stacking order, the last topmost.
    static pf::Ref<VXRenderedPageImp> initWithPageBoundsContentBoundsBackgroundColorPlaceHeaderFooterFlachtasFloatingElements(
        pf::Rect pageBounds, pf::Rect contentBounds, pf::Ref<VXColor> backgroundColor, VXRenderedPagePlace place,
        pf::Ref<VXRenderedHooterColumn> header, pf::Ref<VXRenderedHooterColumn> footer, pf::Ref<pf::Array> flachtas,
        pf::Ref<pf::Array> floatingElements);

    pf::Rect bounds() const override { return pageBounds_; }
    pf::Rect contentBounds() const { return contentBounds_; }
    void setPageBoundsOrigin(pf::Point origin) { pageBounds_.origin = origin; }
    const VXRenderedPagePlace& place() const { return place_; }
    VXRenderedHooterColumn* headerFrame() const { return header_.get(); }
    VXRenderedHooterColumn* footerFrame() const { return footer_.get(); }
    const pf::Array* flachtas() const { return flachtas_.get(); }
    VXRenderedFlachta* flachtaAtIndex(uint64_t index) const;
    const pf::Array* floatingElements() const { return floatingElements_.get(); }
    VXFloatingElementRendering* floatingElementWithID(const QString& identification) const;

    // The first flachta's offset (0 without); the flachtas' lengths summed.
    uint64_t logicalOffset() const override;
    uint64_t logicalLength() const override;
    // From the content area's space, and from the page's, to the caller's.
    VXAffineTransform contentTransform() const;
    VXAffineTransform floatingContentTransform() const override;

    // The header at the top of the text area, the footer at its foot and the
    // flachtas stacked down from under the header.
    void positionSubContainers() override;
    void renderInRectContextRenderOptionsRenderingDelegate(pf::Rect rect, pf::GraphicsContext* context,
                                                           uint32_t renderOptions,
                                                           VXRenderingDelegate* delegate) override;
    // The translation moves the page's space to the context's.
    void setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(pf::GraphicsContext* context,
                                                                        pf::Point translation,
                                                                        VXRenderingDelegate* delegate) override;
    // Points in the caller's space; the topmost floating element under the
    // point takes it.
    pf::Ref<VXDocumentTextRange> documentLocationAtPoint(pf::Point point) const override;
    // The point relative to the page's origin.
    pf::Ref<VXDocumentTextRange> documentLocationIgnoringFloatersAtPoint(pf::Point point) const override;
    // Header, main text and notes, footer, then text boxes of floating elements.
    pf::Ref<pf::Array> collectTextRanges() const override;
    // Where the caret of a location stands on this page, with its descent
    // and ascent (each pointer may be none); false when the location is not
    // shown here. Main text, notes, header and footer answer relative to the
    // page's origin, text boxes of floating elements in the caller's space.
    bool pointDescentAscentForDocumentLocation(pf::Point* point, double* descent, double* ascent,
                                               const VXDocumentTextRange* location) const;
    // Places each annotation location (VXAnnotationLocation) at the start of
    // its text and leaves out those not shown on this page; the extra
    // location is kept as it is. The caller's array is never changed: the
    // answer is that array when nothing was left out, else a new one.
    pf::Ref<pf::Array> positionAndFilterAnnotationLocationsExtraLocation(const pf::Array* locations,
                                                                         const pf::Object* extraLocation) const override;
    void clearSpellingMarksRendering() override;
    // Zones of the footer, the header, the flachtas, then the floating
    // elements; the translation moves the caller's space into the view's.
    void addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones, pf::Point viewTranslation,
                                                             VXRenderingDelegate* delegate) override;
    // The flachtas' main frames in reading order; none when there are none.
    pf::Ref<pf::Array> mainFlowContainers() const override;

    // The bars of tracked changes beside the header, the main text and
    // notes, and the footer, asked of the provider for the text each box
    // shows; drawn under the revision-bar render option.
    void renderRevisionMarks(VXRevisionMarksInfoProvider* provider);
    void clearRevisionMarks();

    // The dots of the index marks (VXGhostInlineIndicator) drawn over the
    // page on screen, in the page's space; none when there are none.
    const pf::Array* indexMarkIndicators() const { return indexMarkIndicators_.get(); }
    void setIndexMarkIndicators(const pf::Array* indicators);
    void renderGhostInlineIndicators();

    // The box of text showing the location (header, footer, main text, a
    // note, a text box), with the transform from its space to the caller's
    // when one is asked for; none when the page does not show it.
    VXStrikeContainer* strikeContainerForDocumentTextLocationTransform(const VXDocumentTextRange* location,
                                                                       VXAffineTransform* transform) const override;
    // The box of the same kind (main text, or the same note) in the column
    // before the one of the given box; with the flag clear, the last such
    // box of the page.
    VXStrikeContainer* strikeContainerPreceedingStrikeContainerTransformShouldContainStrikeContainer(
        const VXStrikeContainer* container, VXAffineTransform* transform, bool shouldContainContainer) const override;
    // ---- VXTextShowingPage
    pf::Rect textPageBounds() const override { return pageBounds_; }
    uint64_t textPageIndex() const override { return place_.pageIndex; }
    uint64_t textPageLogicalOffset() const override { return logicalOffset(); }
    pf::Rect textPageContentBounds() const override { return contentBounds_; }
    uint64_t textPageRangeStart() const override { return place_.pageRangeStart; }
    uint64_t textPageIndexInPageRange() const override { return place_.indexInPageRange; }
    const pf::Array* textPageFloatingElements() const override { return floatingElements_.get(); }
    const pf::Array* textPageIndexMarkIndicators() const override { return indexMarkIndicators_.get(); }
    std::vector<pf::Rect> textPageColumnRects() const override;
    bool textPageHooterBoxUnadjustedHeight(bool isHeader, pf::Rect* box, double* unadjustedHeight) const override;

    // The image behind the page; none, or the shared null image, draws none.
    VXPageBackgroundImage* backgroundImage() const { return backgroundImage_.get(); }
    void setBackgroundImage(pf::Ref<VXPageBackgroundImage> image) { backgroundImage_ = std::move(image); }
    // Where the image goes on the page: for a tiled image its first tile,
    // the one at the top left.
    static pf::Rect getBackgroundImageRectInPageBoundsRect(const VXPageBackgroundImage* image, pf::Rect pageRect);
    // Draws the image at its opacity, tiles clipped to the page.
    static void drawBackgroundImageInPageBoundsRectContext(const VXPageBackgroundImage* image, pf::Rect pageRect,
                                                           pf::GraphicsContext* context);
    // The guides of the text area and of the header and footer, in the
    // content's coordinates, stroked at the context's line width.
    void drawFrameGuides(pf::GraphicsContext* context, uint32_t viewOptions, bool compactMode, bool blockHeaderLine,
                         bool blockFooterLine, uint32_t renderOptions) const;

    bool showsOnlyItsPlannedText() const override;
    // Only a page that shows nothing but its planned text follows, and only
    // when no column holds wrapped objects (their renderings keep the
    // offsets of their lines).
    bool moveTextOffsetsBy(int64_t delta) override;

    const char* className() const override { return "VXRenderedPageImp"; }

    VXRenderedPageImp(pf::Rect pageBounds, pf::Rect contentBounds, pf::Ref<VXColor> backgroundColor,
                      VXRenderedPagePlace place, pf::Ref<VXRenderedHooterColumn> header,
                      pf::Ref<VXRenderedHooterColumn> footer, pf::Ref<pf::Array> flachtas,
                      pf::Ref<pf::Array> floatingElements);

private:
    void drawBackground(pf::GraphicsContext* context, uint32_t renderOptions);
    void drawHooterGuides(pf::GraphicsContext* context, bool blockHeaderLine, bool blockFooterLine,
                          uint32_t renderOptions) const;
    void drawHooterOutlines(pf::GraphicsContext* context, bool blockHeaderLine, bool blockFooterLine) const;
    void drawContent(pf::Rect rect, pf::GraphicsContext* context, uint32_t renderOptions,
                     VXRenderingDelegate* delegate);
    void drawFloatingElements(pf::Rect rect, pf::GraphicsContext* context, uint32_t renderOptions,
                              VXRenderingDelegate* delegate);
    void drawGhostInlineIndicators(pf::Rect rect, pf::GraphicsContext* context, uint32_t renderOptions,
                                   VXRenderingDelegate* delegate);
    pf::Ref<VXDocumentPart> hooterPart(const VXRenderedHooterColumn* hooter) const;
    pf::Ref<VXDocumentTextRange> hooterTextRange(const VXRenderedHooterColumn* hooter) const;
    VXFloatingElementRendering* floatingElementAtIndex(uint64_t index) const;
    pf::Ref<VXDocumentTextRange> hooterLocation(const VXRenderedHooterColumn* hooter, pf::Point q) const;
    bool hooterPoint(const VXRenderedHooterColumn* hooter, pf::Point* point, double* descent, double* ascent,
                     const VXDocumentTextRange* location) const;
    bool floatingElementPoint(pf::Point* point, double* descent, double* ascent,
                              const VXDocumentTextRange* location) const;

    pf::Rect pageBounds_;
    pf::Rect contentBounds_;
    pf::Ref<VXColor> backgroundColor_;
    VXRenderedPagePlace place_;
    pf::Ref<VXRenderedHooterColumn> header_;
    pf::Ref<VXRenderedHooterColumn> footer_;
    pf::Ref<pf::Array> flachtas_;
    pf::Ref<pf::Array> floatingElements_;
    pf::Ref<VXPageBackgroundImage> backgroundImage_;
    pf::Ref<pf::Array> indexMarkIndicators_;
};
