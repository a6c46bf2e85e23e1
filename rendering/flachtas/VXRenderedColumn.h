#pragma once
// One column of a page's flachta as drawn: the main text's strike box at the
// top, the note frames under it (footnotes at the column's foot), the
// column background, and hit tests that pick between main text and notes.
// Coordinates are y-up; the column's bounds lie in its flachta's space and
// its boxes in the column's.

#include "rendering/flachtas/VXRenderedNoteFrame.h"
#include "rendering/flachtas/VXRevisionMarksInfoProvider.h"
#include "rendering/flachtas/VXSuperContainer.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "text/locations/VXDocumentTextRange.h"
#include "strikes/box/VXStrikeBox.h"

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <array>
#include <optional>
#include <cstdint>

class VXRenderingDelegate;
class VXLineNumberingAttributes;
namespace pf {
class GraphicsContext;
}

// Column flags.
inline constexpr uint32_t VXRenderedColumnBibliography = 0x1;
inline constexpr uint32_t VXRenderedColumnRightToLeft = 0x2;
inline constexpr uint32_t VXRenderedColumnHasLinks = 0x4;

// A column's note frames by where their notes stand; each array may be none
// and holds VXRenderedNoteFrame.
struct VXColumnNoteFrames {
    pf::Ref<pf::Array> footnoteFrames{};
    pf::Ref<pf::Array> bottomnoteFrames{};
    pf::Ref<pf::Array> sectionNoteFrames{};
    pf::Ref<pf::Array> pageRangeNoteFrames{};
    pf::Ref<pf::Array> documentNoteFrames{};
};

class VXRenderedColumn : public pf::Object, public VXSuperContainer {
public:
    static pf::Ref<VXRenderedColumn> initWithBoundsFlagsBackgroundColorMainFrameNoteFrames(
        pf::Rect bounds, uint32_t flags, pf::Ref<VXBackgroundColor> backgroundColor,
        pf::Ref<VXMainColumnStrikeBox> mainFrame, const VXColumnNoteFrames& noteFrames, uint64_t nominalLogicalOffset);

    pf::Rect bounds() const { return bounds_; }
    void setBoundsOrigin(pf::Point origin) { bounds_.origin = origin; }
    uint32_t flags() const { return flags_; }
    VXMainColumnStrikeBox* mainFrame() const { return mainFrame_.get(); }
    void setMainFrame(pf::Ref<VXMainColumnStrikeBox> frame) { mainFrame_ = std::move(frame); }
    // Footnotes, bottom notes, section notes, page-range notes, document
    // notes: the order of drawing, hit tests and traversals.
    const std::array<pf::Ref<pf::Array>, 5>& allNoteFrameArrays() const { return noteFrames_; }
    VXRenderedNoteFrame* noteFrameForNoteRuntimeID(uint64_t runtimeID) const;
    VXAffineTransform contentTransform() const;

    // The main frame's range, unless the column was told its text range:
    // a page column's lines keep their offsets in the whole text, so its
    // frame's strike tree starts at offset 0.
    uint64_t logicalOffset() const override;
    uint64_t logicalLength() const override;
    void setMainTextRange(pf::Range range);
    // Whether the column can follow its text moved by an edit before it:
    // not when its main text holds wrapped objects, whose renderings keep
    // their lines' offsets.
    bool canMoveTextOffsets() const;
    // The column's offsets, its main frame's with them; the lines and the
    // note frames count in texts of their own.
    void moveTextOffsetsBy(int64_t delta);

    // Main frame at the top, footnotes up from the bottom, the other notes
    // stacked down under the main frame.
    void positionSubContainers() override;
    // The caller saves and restores the state around it.
    void renderInRectContextRenderOptionsRenderingDelegate(pf::Rect rect, pf::GraphicsContext* context,
                                                           uint32_t renderOptions, VXRenderingDelegate* delegate);
    // The point is in the flachta's space.
    pf::Ref<VXDocumentTextRange> documentLocationAtPoint(pf::Point point) const override;
    void collectDocumentTextRanges(pf::MutableArray* ranges) const;
    // Where the caret of a main-text or note location stands (in the
    // flachta's space, before the column's own origin is added by the
    // flachta), with its descent and ascent; false when it is not here.
    bool pointDescentAscentForDocumentLocation(pf::Point* point, double* descent, double* ascent,
                                               const VXDocumentTextRange* location) const;
    // Only columns whose lines hold links or targets pass the translation on.
    void setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(pf::GraphicsContext* context,
                                                                        pf::Point translation,
                                                                        VXRenderingDelegate* delegate) override;
    void clearSpellingMarksRendering() override;
    // Zones and ghost dots of the main text, then of each note frame; the
    // translation moves from the flachta's space to the view's.
    void addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones, pf::Point viewTranslation,
                                                             VXRenderingDelegate* delegate) override;
    void renderGhostInlineIndicatorsWithTranslation(pf::Point translation, pf::Ref<pf::MutableArray>& indicators);
    // The main frame alone; none without one.
    pf::Ref<pf::Array> mainFlowContainers() const override;

    // Each box asks the provider for the tracked changes of the text it
    // shows; clearing takes every box's bars away.
    void renderRevisionMarks(VXRevisionMarksInfoProvider* provider);
    void clearRevisionMarks();

    // The note frame or main frame showing the location, with the column's
    // translation put in front of the transform (which may be none).
    VXStrikeContainer* strikeContainerForDocumentTextLocationTransform(const VXDocumentTextRange* location,
                                                                       VXAffineTransform* transform) const;
    // This column's box of the same kind as the given one (main text, or
    // the same note). With the flag set, boxes are passed over up to the
    // given one itself, where the flag is cleared: searching columns from
    // last to first so finds the box before it.
    VXStrikeContainer* strikeContainerPreceedingStrikeContainerTransformShouldContainStrikeContainer(
        const VXStrikeContainer* container, VXAffineTransform* transform, bool* shouldContainContainer) const;

    // The numbers of the main text's numbered lines, placed beside it on the
    // side the attributes' position gives for this column (VXLineNumberRendering,
    // in the column's space). Made on the first call and kept: later calls
    // answer the same array whatever they pass.
    pf::Array* lineNumberRenderingsIsLastColumnIsEvenColumn(const VXLineNumberingAttributes* attributes,
                                                           bool isLastColumn, bool isEvenColumn);
    // The numbers and the separator lines; the caller saves and restores the state.
    void drawLineNumbersInRectContextLineNumberAttributesIsLastColumnIsEvenColumnRenderOptions(
        pf::Rect rect, pf::GraphicsContext* context, const VXLineNumberingAttributes* attributes, bool isLastColumn,
        bool isEvenColumn, uint32_t renderOptions);

    const char* className() const override { return "VXRenderedColumn"; }

    VXRenderedColumn(pf::Rect bounds, uint32_t flags, pf::Ref<VXBackgroundColor> backgroundColor,
                     pf::Ref<VXMainColumnStrikeBox> mainFrame, std::array<pf::Ref<pf::Array>, 5> noteFrames,
                     uint64_t nominalLogicalOffset);

private:
    enum NoteKind { Footnotes, Bottomnotes, SectionNotes, PageRangeNotes, DocumentNotes };
    template <typename Visit> void forEachNoteFrame(Visit visit) const;
    void drawBackground(pf::GraphicsContext* context, uint32_t renderOptions);
    void drawBibliographyMark(pf::GraphicsContext* context, uint32_t renderOptions);

    void placeLineNumbers(pf::MutableArray* renderings, const VXLineNumberingAttributes* attributes,
                          bool isLastColumn, bool isEvenColumn) const;
    void drawLineNumberSeparator(pf::GraphicsContext* context, const VXLineNumberingAttributes* attributes,
                                 bool beforeSide, uint32_t renderOptions) const;

    pf::Rect bounds_;
    uint32_t flags_;
    pf::Ref<VXBackgroundColor> backgroundColor_;
    pf::Ref<VXMainColumnStrikeBox> mainFrame_;
    uint64_t nominalLogicalOffset_;
    std::optional<pf::Range> mainTextRange_;
    std::array<pf::Ref<pf::Array>, 5> noteFrames_;
    pf::Ref<pf::MutableArray> lineNumberRenderings_;
};
