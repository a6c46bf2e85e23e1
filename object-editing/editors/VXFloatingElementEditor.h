#pragma once
// The current editor while the selection is one floating element: a graphic
// object placed on a page of a page range, outside the flow of text. It
// draws the element's handles, moves it between pages and page ranges,
// resizes it, changes its stacking order and fits a text box to its text.
// While a drag or a resize runs every change goes to the document's one
// override element, which layout shows in place of the stored one; the
// stored element changes once, when the drag ends, so one undo step.

#include "object-editing/editors/VXElementEditorFocus.h"
#include "object-editing/editors/VXFloatingElementEditorOwner.h"
#include "object-editing/graphics/VXGraphicObjectEditor.h"
#include "text-editing/attributes/VXRenderedPageContainer.h"

#include "structures/objects/VXFloatingElement.h"
#include "structures/shared/VXContextualActionItem.h"
#include "text/commands/VXCommand.h"
#include "text/locations/VXDocumentTextRange.h"

class VXFloatingElementDocumentModel;
class VXPasteboard;
class VXFloatingElementEditor;
class VXTextShowingPage;

class VXFloatingElementEditor : public pf::Object,
                                public VXGraphicObjectEditor,
                                public VXElementEditorFocus,
                                public VXContextualActionTarget {
public:
    enum StackingOption : int32_t { BringForward = 1, BringToFront = 2, SendBackward = 3, SendToBack = 4 };

    explicit VXFloatingElementEditor(VXFloatingElementEditorOwner* owner);
    static pf::Ref<VXFloatingElementEditor> initWithOwner(VXFloatingElementEditorOwner* owner)
    {
        return pf::make<VXFloatingElementEditor>(owner);
    }

    void setPageRangeStartFloatingElementID(uint64_t pageRangeStart, const QString& identification);
    void adjustPageRangeStart(uint64_t pageRangeStart) { pageRangeStart_ = pageRangeStart; }
    uint64_t pageRangeStart() const { return pageRangeStart_; }
    const QString& floatingElementID() const { return floatingElementID_; }
    VXFloatingElementDocumentModel* documentModel();
    VXTextShowingPage* renderedPage();
    // The stored element (outside a drag) or the override (inside one).
    pf::Ref<VXFloatingElement> element();

    // ---- geometry ----
    VXEditorView* getObjectFrameAndView(pf::Rect* frame) override;
    VXTransformAndView elementRootContainerTransformAndView() override;
    pf::Rect elementFrameInRootContainer() override;
    uint64_t elementPageIndex() override;
    std::optional<QString> floatingObjectID() override { return floatingElementID_; }
    bool wantsToPinMouseWhenTrackingCorner() override { return false; }
    bool isFloatingImageEditor() override { return true; }
    bool shouldConstrainProportions() override;
    pf::Size snapToSizeForRectPart(VXGraphicObjectRectPart part) override;

    // ---- manipulation ----
    void beginDirectManipulationSession() override;
    void endDirectManipulationSession() override;
    bool inDirectManipulationSession() const { return inSession_; }
    void dragElementToPageIndexOrigin(uint64_t pageIndex, pf::Point origin) override;
    void setElementFrameInRootContainer(pf::Rect frame) override;
    void setElementOffsetFromOrigin(pf::Point offset);
    void fitSizeToAccomodateWidth(double width);
    void fitWidth() { fitSizeToAccomodateWidth(0); }
    void fitHeight();

    // ---- stacking order ----
    bool validateCommand(VXCommand command);
    void bringForward() { rearrange(BringForward); }
    void bringToFront() { rearrange(BringToFront); }
    void sendBackward() { rearrange(SendBackward); }
    void sendToBack() { rearrange(SendToBack); }

    // ---- actions ----
    void deleteElement() { clear(); }
    pf::Range clear();
    void editElement();
    void insertEnter() { editElement(); }
    // The new object keeps the centre of the old frame.
    bool pasteFromPasteboardSelect(VXPasteboard* pasteboard, bool select);
    void copyToPasteboard(VXPasteboard* pasteboard);
    int beeps() const { return beeps_; }
    pf::Ref<pf::Array> overlayContextActions() override;
    // The overlay's actions on the element.
    bool respondsToContextualCommand(VXCommand command) const override;
    bool performContextualCommandWithItem(VXCommand command, VXContextualActionItem* item) override;

    // ---- drawing ----
    void drawForegroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object, pf::GraphicsContext* context,
                                                                      uint32_t renderOptions,
                                                                      const VXDocumentTextRange* location);
    void addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                     pf::Point translation);
    void invalidateSelection() override;
    // Behaviour 2 brings the element into view even when it is partly
    // shown; any other only when it is not shown.
    void scrollToShowSelection(int32_t behavior)
    {
        scrollToShowBehavior_ = behavior;
        triggerScrollToSelection();
    }

    const char* className() const override { return "VXFloatingElementEditor"; }

protected:
    const char* triggerNestingMessage() const override
    {
        return "VXFloatingElementEditor: Illigal trigger nesting level";
    }
    void adjustOwnerToStatus() override;
    void doScrollToSelection() override;
    void didStopWorking() override { invalidateSelection(); }

private:
    VXRenderedPageContainer* container();
    pf::Ref<VXFloatingElement> storedElement();
    // Puts a changed override in place (and lays the pages out anew).
    void setOverride(pf::Ref<VXFloatingElement> element);
    void rearrange(int32_t option);
    std::vector<pf::Ref<VXFloatingElement>> elementsOfItsPage();

    VXFloatingElementEditorOwner* owner_;
    uint64_t pageRangeStart_ = 0;
    QString floatingElementID_;
    bool inSession_ = false;
    bool changedInSession_ = false;
    int beeps_ = 0;
    int32_t scrollToShowBehavior_ = 0;
};
