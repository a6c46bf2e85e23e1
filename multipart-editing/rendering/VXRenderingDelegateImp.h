#pragma once
// The rendering delegate of a document pane. While a page is drawn it
// follows which part, box, table and cell is being drawn, lets the pane's
// editor draw its selection, caret and marked text behind and over each
// box, and answers from the document what the drawing asks: the view and
// print options, the colours of change authors, the comments of a box.

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "text/locations/VXDocumentTextRange.h"

class VXMultipartEditor;
class VXTarsinDocumentModel;

class VXRenderingDelegateImp : public pf::Object, public VXRenderingDelegate {
public:
    // What the drawing under way has told of where it is.
    struct State {
        pf::Ref<VXDocumentPart> documentPart;
        pf::Range containerRange{0, 0};
        int64_t containerOffsetCorrection = 0;
        bool inTable = false;
        uint64_t tableOffset = 0;
        uint64_t tableCellIndex = 0;
        pf::Range tableCellRange{0, 0};
    };

    VXRenderingDelegateImp(VXTarsinDocumentModel* documentModel, VXMultipartEditor* editor);
    static pf::Ref<VXRenderingDelegateImp> initWithDocumentModelEditor(VXTarsinDocumentModel* documentModel,
                                                                       VXMultipartEditor* editor);

    const State& renderingDelegateState() const { return state_; }
    // The cell being drawn, named in the part being drawn; none outside a
    // cell's box.
    pf::Ref<VXDocumentTextRange> composedRangeForObject(pf::Object* object) const;

    // ---- VXRenderingDelegate ----
    uint32_t documentViewOptions() override;
    uint32_t documentPrintOptions() override;
    std::optional<int> authorColorForChangeAuthorID(uint64_t authorID) override;
    void willRenderDocumentPart(VXDocumentPart* part) override;
    void didRenderDocumentPart(VXDocumentPart* part) override;
    void willRenderContainerWithRangeContainerOffsetCorrection(pf::Range range, int64_t correction) override;
    void willRenderTableAtOffset(uint64_t offset) override;
    void didRenderTable() override;
    void willRenderTableCellOfIndex(uint64_t index) override;
    std::vector<VXStrikeAnnotationMarkupRange> annotationLevelsForObject(pf::Object* container) override;
    void drawBackgroundForObjectContextRenderOptions(pf::Object* container, pf::GraphicsContext* context,
                                                     uint32_t renderOptions) override;
    void drawForegroundForObjectContextRenderOptions(pf::Object* container, pf::GraphicsContext* context,
                                                     uint32_t renderOptions) override;
    void addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                     pf::Point translation) override;

    const char* className() const override { return "VXRenderingDelegateImp"; }

private:
    // The cell's location with the cell box's range, in the part's text.
    VXTextLocationRange cellLocationRange() const;

    State state_;
    // Held: the delegate may outlive a page drawing that keeps it.
    pf::Ref<VXMultipartEditor> editor_;
    pf::Ref<VXTarsinDocumentModel> documentModel_;
};
