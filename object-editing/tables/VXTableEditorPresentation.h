#pragma once
// What the table editor shows on the pages that draw its table, and the
// table as an object: in cell mode the selected cells are tinted as each
// cell is drawn; in object mode every laid-out section of the table (its
// share in one text frame) gets the resize handles and their cursor zones.
// The presentation tells the views what to redraw when the selection
// changes, answers the selection's bounds in a view, describes each section
// for the table object tracker and applies the size dragged in a view as
// new column widths and row heights, in one undoable change.
//
// The multipart editor that owns the table editor makes one beside it and
// hands it the text frames of the edited part; a frame's strike container
// is the object each drawing call is made for.

#include "object-editing/graphics/VXGraphicObjectEditor.h"
#include "object-editing/tables/VXTableSectionInfo.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"

#include <functional>
#include <optional>
#include <vector>

class VXTableEdgeTracker;
class VXTableEditor;
class VXStrikeContainer;

class VXTableEditorPresentation : public pf::Object, public VXTableObjectEditor, public VXObjectEditor {
public:
    // The owner's text frame accessor provider for the table range; none
    // while the table is not laid out.
    using ProviderSource = std::function<pf::Ref<VXTextFrameAccessorProvider>()>;

    VXTableEditorPresentation(VXTableEditor* editor, ProviderSource provider)
        : editor_(editor), provider_(std::move(provider))
    {
    }

    // The tint of selected cells: black at 10 % in the light appearance,
    // white at 20 % in the dark one.
    static void selectionTint(bool dark, double rgba[4]);

    bool isRelevantContainer(pf::Object* object) const;
    // The union of the container's row groups of the table, in container
    // coordinates; zero when it shows none.
    pf::Rect tableSectionRectInContainer(const VXStrikeContainer* container) const;

    // Called for each table cell as it is drawn: its cell rendering and its
    // location.
    void drawBackgroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object, pf::GraphicsContext* context,
                                                                      uint32_t renderOptions,
                                                                      const VXDocumentTextRange* location);
    // Called for each strike container.
    void drawForegroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object, pf::GraphicsContext* context,
                                                                      uint32_t renderOptions,
                                                                      const VXDocumentTextRange* location);
    void addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                     pf::Point translation);

    // What the table editor's selection refresh runs.
    void doRefreshSelection();
    pf::Rect selectionBoundsInView(const VXEditorView* view) const;

    // ---- the table as an object ----
    pf::Ref<VXTableSectionInfo> infoForTableSectionInTextFrameAccessor(const VXTextFrameAccessor* accessor) const;
    // A length in view units as text frame units, with its sign.
    double translateDimentionForSectionInfo(double length, const VXTableSectionInfo* info) const;
    // One rendered height per row of the whole table; none when a row group
    // is not drawn as a table.
    std::optional<std::vector<double>> effectiveRowHeights() const;
    void setTableSizeInViewForSectionInfo(pf::Size size, const VXTableSectionInfo* info) override;
    // The edge tracker's completion: the dragged line's new size (or the
    // leading space) applied to the table in one undoable change.
    void applyTableEdgeTracker(const VXTableEdgeTracker* tracker);

    // The focused section's rectangle and view (the first section without a
    // focus hint inside the table).
    VXEditorView* getObjectFrameAndView(pf::Rect* frame) const;
    VXEditorView* getObjectFrameAndView(pf::Rect* frame) override
    {
        return static_cast<const VXTableEditorPresentation*>(this)->getObjectFrameAndView(frame);
    }
    // The object overlay of the table: delete it, edit its attributes; the
    // table editor performs them.
    pf::Ref<pf::Array> overlayContextActions() override;
    // The page of the focused section; 0 while the table is not shown.
    uint64_t elementPageIndex() override;

    const char* className() const override { return "VXTableEditorPresentation"; }

private:
    bool triggersDisabled() const;
    pf::Range tableFineRange() const;
    bool isLastSection(pf::Range logicalRange) const;

    VXTableEditor* editor_;
    ProviderSource provider_;
};
