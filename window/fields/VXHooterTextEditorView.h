#pragma once
// The editing surface of the header and footer dialog: a strip of the page,
// as wide as the page and as tall as the header (or footer) area with the
// margin beside it, torn on the side of the body text; inside it the text in
// a rich-text field at its place between the page margins, a margin ruler
// above, along the box's inner edge a border line that drags the height,
// and left of the strip a measure whose number shows the height and takes
// drags, typed values and the arrow keys. The view answers the field, the
// ruler and the measure as their owner.
//
// Coordinates grow upwards. The height is kept as given; what is shown and
// dragged is at most a third of the page between its top and bottom
// margins, so a strange page style never makes a panel taller than the
// screen.

#include "window/controls/VXMarginRulerViewDelegate.h"
#include "window/controls/VXParagraphUIOwner.h"
#include "window/fields/VXHooterViewOwner.h"
#include "window/fields/VXPageWidgetBorder.h"
#include "window/fields/VXPageWidgetMeasure.h"

#include "foundation/records/VXSmallRecords.h"

#include "pf/AttributedString.h"
#include "pf/ui/View.h"

class VXAutotitleConfiguration;
class VXDocumentStyleEnvironment;
class VXHooterView;
class VXMarginRulerView;
class VXTabWell;
class VXSnippetExpander;

class VXHooterTextEditorView;

class VXHooterTextEditorViewOwner {
public:
    virtual ~VXHooterTextEditorViewOwner() = default;
    // Where the text's styles resolve; none keeps the text's own.
    virtual VXDocumentStyleEnvironment* styleEnvironment() = 0;
    // What resolves the text's autotitles; none resolves none.
    virtual const VXAutotitleConfiguration* autotitleConfigurationForHooterTextEditorView(VXHooterTextEditorView&)
    {
        return nullptr;
    }
    // What expands the abbreviations typed in the text; none expands none.
    virtual VXSnippetExpander* snippetExpanderForHooterTextEditorView(VXHooterTextEditorView&) { return nullptr; }
};

class VXHooterTextEditorView : public pf::ui::View,
                               public VXParagraphUIOwner,
                               public VXMarginRulerViewDelegate,
                               public VXHooterViewOwner,
                               public VXPageWidgetMeasureOwner {
public:
    // A drag within this many points of the text's height takes it.
    static constexpr double SnapDistance = 3;
    static constexpr double RulerHeight = 29;
    // The measure stands this far left of the frame, this wide.
    static constexpr double MeasureOffset = 18;
    static constexpr double MeasureWidth = 12;

    explicit VXHooterTextEditorView(const pf::Rect& frame);
    ~VXHooterTextEditorView() override;

    void setOwner(VXHooterTextEditorViewOwner* owner) { owner_ = owner; }
    VXHooterTextEditorViewOwner* owner() const { return owner_; }

    void setIsHeaderPageSizeMarginsInnerSideOnLeft(bool isHeader, pf::Size pageSize, VXPageMargins margins,
                                                   bool innerSideOnLeft);
    // The height is rounded to a whole point.
    void setHooterTextHooterHeightAutoHeight(const pf::AttributedString* text, double height, bool autoHeight);
    // The field's text without spelling marks.
    pf::Ref<pf::AttributedString> hooterText() const;
    double hooterHeight() const { return hooterHeight_; }
    bool autoHeight() const { return autoHeight_; }
    // The height the text needs.
    double fittingHeight() const;

    // The field takes the keys; deactivated, it takes none.
    void activate();
    void deactivate();

    // ---- geometry ----
    double maxHooterHeight() const;
    double effectiveHooterHeight() const;
    pf::Rect pageRect() const;
    pf::Rect hooterRect() const;
    pf::Rect outerFrame() const;
    pf::Rect rulerFrame() const;
    pf::Rect innerFrame() const;
    void positionElements();
    // The view's size becomes the outer frame's far corner.
    void resizeToFitPage();

    bool isHeader() const { return isHeader_; }
    VXHooterView* hooterView() const { return hooterView_; }
    VXMarginRulerView* ruler() const { return ruler_; }
    // The well whose selected type a click on the ruler makes, and which a
    // double click fills the ruler with; it stands where the panel puts it
    // (not owned: whoever holds both unhooks it before either goes).
    // Without one the ruler makes regular tabs.
    void setTabWell(VXTabWell* well);
    VXTabWell* tabWell() const { return tabWell_; }
    const VXPageWidgetBorder& border() const { return border_; }
    const VXPageWidgetMeasure& measure() const { return measure_; }

    // The height the border at the reference point gives; snaps to the
    // text's height unless told not to.
    void sendBorderChangeWithReferencePointMaySnap(pf::Point point, bool maySnap);

    // ---- View ----
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void frameDidChange() override { positionElements(); }
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void keyDown(const pf::ui::KeyEvent& event) override;
    bool acceptsFirstResponder() const override { return true; }
    void didResignFirstResponder() override;
    void invalidateCursorMap() override;
    // The vertical-resize pointer over the border's grip.
    void mouseMoved(const pf::ui::MouseEvent& event) override;

    // ---- VXParagraphUIOwner ----
    VXParagraphAttributesUIClient* getParagraphAttributesEditor() override;
    VXListAttributesUIClient* getListAttributesEditor() override;
    double getViewZoomPercent() override { return 100; }
    pf::ui::View* getRulerOverlayTargetAndRect(pf::Rect* rect) override;
    // ---- VXMarginRulerViewDelegate ----
    VXParagraphUIOwner* paragraphUIOwnerForMarginRuler(VXMarginRulerView&) override { return this; }
    int32_t defaultTabTypeForMarginRuler(VXMarginRulerView&) override;
    void setDefaultTabForMarginRuler(int32_t type, VXMarginRulerView&) override;
    // ---- VXHooterViewOwner ----
    void hooterViewAdjustUI(VXHooterView&) override;
    void hooterViewTextDidChange(VXHooterView&) override;
    VXDocumentStyleEnvironment* hooterViewStyleEnvironment(VXHooterView&) override;
    const VXAutotitleConfiguration* autotitleConfigurationForHooterView(VXHooterView&) override;
    VXSnippetExpander* snippetExpanderForHooterView(VXHooterView&) override
    {
        return owner_ ? owner_->snippetExpanderForHooterTextEditorView(*this) : nullptr;
    }

    // ---- VXPageWidgetMeasureOwner ----
    pf::ui::View* view() override { return this; }
    void deselectAllButMe(VXPageWidgetMeasure&) override;
    void setFirstMeasureValueSecondMeasureValueForMeasure(double first, double second,
                                                          VXPageWidgetMeasure&) override;
    void refreshRenderingForMeasure(VXPageWidgetMeasure&) override { setNeedsDisplay(); }

private:
    static constexpr int32_t kMeasurePatternColorRole = 42;

    void setHeightAutoHeight(double height, bool autoHeight);
    void trackBorder(const pf::ui::MouseEvent& event);
    void clipToTornStrip(pf::GraphicsContext& context, const pf::Rect& strip) const;
    void drawGuideLines(pf::GraphicsContext& context, bool dark) const;
    double leftMargin() const;

    VXHooterTextEditorViewOwner* owner_ = nullptr;   // not owned
    VXHooterView* hooterView_ = nullptr;             // a subview
    VXMarginRulerView* ruler_ = nullptr;             // a subview
    VXTabWell* tabWell_ = nullptr;                   // not owned
    int32_t defaultTabType_ = 2;
    VXPageWidgetBorder border_{true};
    // Its start bar, hatched, is the box's height.
    VXPageWidgetMeasure measure_{false, true, kMeasurePatternColorRole, this};
    bool isHeader_ = true;
    pf::Size pageSize_{595, 842};
    VXPageMargins margins_;
    bool innerSideOnLeft_ = true;
    double hooterHeight_ = 0;
    bool autoHeight_ = false;
};
